// The analog-input channel user block (AI_CHANNEL): one 4-20 mA input turned
// into a configured control signal. Its 20 ms half scales the current from the
// block in front, masks rate spikes, filters the value and the percentage and
// reports the channel fault; its 160 ms half holds the user parameters and
// derives the function number, range, filter, mask switch, use flags, texts,
// decimals, Modbus multiplier and loop-power type. The pieces are declared by
// the sheets that hold the instances, each placed where its sheet runs it.
#pragma once
#include <array>
#include <string>

#include "executive/declare.h"

// The 50 function texts (function n at index n - 1) and the service
// enumeration of the function parameters, whose other values read
// "Not Configured".
extern const std::array<const char*, 50> kAiFunctionTexts;
const EnumDecl& ai_function_enum();

// Where an instance takes its configuration signals from: source pin names,
// or an empty name where the instance has a parameter of its own.
struct AiFamily {
  std::string cnfg_enbl;     // configuration enabled
  std::string sample_pulse;  // configuration sample pulse
  std::string wiz_ena;       // wizard enable ("" : parameter WIZ_ENA.IN)
  std::string wiz_funct;     // wizard function ("" : parameter WIZ_FUNCT.IN)
  std::string mask;          // spike-mask request ("" : parameter HW_FLTR_MASK.IN)
};

// 20 ms half, steps 1 to 7: current `ma_source` into MA, scaling, rate
// measurement, spike mask, value and percent filters; with `with_deriv` the
// rate of the filtered percent into DERIV.A_NAME as well. Declares the unit
// delays of the scaled value.
void ai_channel_signal(SheetDecl& c, PassSeq& q, const std::string& ma_source, bool with_deriv);
// DERIV.A_NAME, where it runs apart from the rest of the half.
void ai_channel_deriv(SheetDecl& c, PassSeq& q);
// 20 ms half, step 8: the fault of the block in front, gated by the use flag.
void ai_channel_fault(SheetDecl& c, PassSeq& q, const Src& fault_source);

// 160 ms half, in its order: selection and function number; use compare and
// unit text; maximum; minimum; Modbus multiplier; texts and flags.
void ai_channel_function(SheetDecl& c, PassSeq& q, const AiFamily& f);
void ai_channel_use(SheetDecl& c, PassSeq& q);
void ai_channel_max(SheetDecl& c, PassSeq& q);
void ai_channel_min(SheetDecl& c, PassSeq& q);
void ai_channel_modbus(SheetDecl& c, PassSeq& q);
void ai_channel_texts(SheetDecl& c, PassSeq& q, const AiFamily& f, const std::string& tag, const std::string& usage);
// The whole 160 ms half in one sequence.
void ai_channel_config(SheetDecl& c, PassSeq& q, const AiFamily& f, const std::string& tag, const std::string& usage);
