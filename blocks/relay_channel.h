// Relay output channel: the user block that decides whether one relay is
// energised. Its fast half (10 ms for a board relay, 40 ms for a node relay)
// selects the relay function's state from the relay-state list (function 36:
// the relay's own Modbus command) or runs a level switch on a value of the
// level-switch list, inverts it and applies forcing; its configuration half
// (160 ms) samples the relay and level-switch functions while configuration
// is enabled, keeps the invert latch, the forcing latch with its off-delay and
// the forced state, and builds the function, level-switch, feedback and tag
// texts. The halves meet only through the transfer slots.
//
// The steps are numbered as the two halves run them (fast 1-8, configuration
// 1-40) and each can be placed on its own, so that every instance states the
// task functions and order its sheet gives; every step must follow the steps
// whose results it reads.
#pragma once
#include <array>
#include <string>

#include "executive/declare.h"

// The texts of the relay functions 1 ... 80 and of the level-switch functions
// 1 ... 35, shared by every channel and by the service enumerations.
extern const std::array<const char*, 80> kRelayFunctionTexts;
extern const std::array<const char*, 35> kLevelSwitchTexts;
// The text of any number outside a list.
inline constexpr const char* kRelayListElseText = "Not Used";

// Text of relay function n (1 ... 80), else "Not Used".
const char* relay_function_text(int n);
// Text of level-switch function g (1 ... 35), else "Not Used".
const char* level_switch_text(int g);

// The service enumerations of one instance (named below the instance path).
EnumDecl relay_function_enumeration(const std::string& instance_path);
EnumDecl level_switch_enumeration(const std::string& instance_path);

// What differs between the instances: the fast half's rate group, the source
// of function 36 and the configuration half's outside signals and defaults.
struct RelayChannelWiring {
  RateGroup fast = RateGroup::R10;
  // The relay's Modbus command (function 36); empty: the instance's own saved
  // boolean RLY_SEL_STAT.IN_36, written only by the service tool.
  std::string modbus_command;
  std::string config_enable;   // configuration enabled
  std::string sample_pulse;    // configuration sample pulse
  std::string wizard_enable;   // the configuration wizard supplies the function
  std::string wizard_function; // the wizard's relay function for this relay
  std::string force_inhibit;   // forcing switched off from outside
  int function = 1;            // initial QT_RLY_FUNCT
  std::string tag;             // initial QT_RLY_TAG
};

// Declares fast steps first ... last (1 ... 8) of the instance at q.
void relay_fast_steps(SheetDecl& inst, const RelayChannelWiring& w, int first, int last, PassSeq& q);
// Declares configuration steps first ... last (1 ... 40) of the instance at q.
void relay_config_steps(SheetDecl& inst, const RelayChannelWiring& w, int first, int last, PassSeq& q);

// The whole fast half; part A (function selection and sampling, steps 1-12)
// and part B (steps 13-40) of the configuration half.
inline void relay_fast_half(SheetDecl& inst, const RelayChannelWiring& w, PassSeq& q) {
  relay_fast_steps(inst, w, 1, 8, q);
}
inline void relay_config_part_a(SheetDecl& inst, const RelayChannelWiring& w, PassSeq& q) {
  relay_config_steps(inst, w, 1, 12, q);
}
inline void relay_config_part_b(SheetDecl& inst, const RelayChannelWiring& w, PassSeq& q) {
  relay_config_steps(inst, w, 13, 40, q);
}
