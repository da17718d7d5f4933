// A small application for the service tests: values of every type, read-only
// outputs, tunables with limits and write levels, a sampled tunable, a tunable
// whose write is re-derived, a momentary command input and the change-token
// boolean.
#pragma once
#include "executive/declare.h"
#include "executive/toy_app.h"

namespace svc {

// Named connections of every type, as the executive's toy application has them.
using RealOut = toy::AName;
using BoolOut = toy::BName;
using IntOut = toy::IName;
using TextOut = toy::SName;
using TimerOut = toy::TName;

// Lag whose coefficient follows its time constant.
struct Lag {
  static constexpr const char* type_name = "LAG";
  PinR LAG, LAG_TAU, IN, k;
  void pins(PinList& p) {
    p.out(LAG, "LAG");
    p.in(LAG_TAU, "LAG_TAU", PIN_REDERIVE);
    p.in(IN, "IN");
    p.hidden(k, "K");
  }
  void rederive() {}
};

// Real sampled tunable.
struct SampTune {
  static constexpr const char* type_name = "SAMP_TUNE";
  PinR SAMP_TUNE;
  PinB EN_ENT_OUT;
  PinR TUNE;
  void pins(PinList& p) {
    p.out(SAMP_TUNE, "SAMP_TUNE");
    p.out(EN_ENT_OUT, "EN_ENT_OUT");
    p.in(TUNE, "TUNE");
    p.sampled_tune(TUNE, EN_ENT_OUT);
  }
};

// Momentary command with one input.
struct Momentary {
  static constexpr const char* type_name = "HMI_VAL";
  PinB HMI_VAL, IN_1, OUT_1;
  void pins(PinList& p) {
    p.out(HMI_VAL, "HMI_VAL");
    p.in(IN_1, "IN_1", PIN_REDERIVE);
    p.out(OUT_1, "OUT_1");
  }
  void rederive() {}
};

// Sheet TW: the values the tests use, by name:
//   TW.SPEED.IN       real tunable 3000 [0, 6000], write level 0
//   TW.GAIN.IN        real tunable 100 [0, 200]
//   TW.ZERO.IN        real tunable 0 [-1, 1]
//   TW.SPEED.A_NAME   real output (read-only)
//   TW.ENABLE.IN      boolean tunable 1
//   TW.LOCK_WRITE.IN  boolean tunable: the change-token value
//   TW.MODE.IN        integer tunable 3 [1, 50]
//   TW.PROT.IN        integer tunable 5 [0, 10], write level 2, read level 0
//   TW.SECRET.IN      integer tunable 7, read level 11
//   TW.CFG.IN         integer tunable 1 [0, 9], writable only while locked (set by the test)
//   TW.LABEL.IN       text tunable "PUMP A"
//   TW.STAMP.IN       timer tunable [0, 2000000000]
//   TW.LAG_1.LAG_TAU  real tunable 0.5 [0, 100], re-derived
//   TW.ALM_SP.TUNE    real sampled tunable 80 [0, 100]; TW.ALM_SP.EN_ENT_OUT its enter flag
//   TW.CMDS.IN_1      momentary command input (re-derived)
//   TW.PUMP           user-block instance: LEVEL.IN real tunable 50 [0, 100],
//                     write level 2; interface pin LEVEL_OUT = LEVEL.A_NAME
//   TW.PUMP.VALVE     user-block instance inside TW.PUMP: ALM_SP1.IN real tunable
//                     90 [0, 100]; interface pin ALM_OUT = ALM_SP1.A_NAME
//   _SYS_VARS.Product Name   text "SERVICE TEST"
//   TW.MODE.IN names the enumeration TW_ENUMS.MODES
void declare_TW(AppDecl& app);

// Links the TW sheet and starts it from cleared memory; throws on a link error.
void link_service_app();

}  // namespace svc
