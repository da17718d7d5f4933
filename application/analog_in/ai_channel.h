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

// 160 ms half. Each piece declares its blocks at the sequence it is given, so
// the sheet holding an instance places every piece (and every cut of a piece)
// where its task functions run it.

// Function number, steps 1 (generic-input copy) to 9 (function in effect):
// `first` .. `last` of them, for an instance whose chain is cut over two task
// functions. The service parameters of the chain are declared with its steps.
void ai_channel_function(SheetDecl& c, PassSeq& q, const AiFamily& f, int first = 1, int last = 9);
// Use compare of the function in effect with 1 and the channel-enabled flag
// (AI_USE, AI_USE_GT_OR, CH_ENABL); the board channels run it with their
// function number, the node channels inside their text half.
void ai_channel_enable(SheetDecl& c, PassSeq& q);
// Display decimals copy.
void ai_channel_decimals(SheetDecl& c, PassSeq& q);
// Engineering-unit text copy.
void ai_channel_unit(SheetDecl& c, PassSeq& q);
// Range-high copy and the sampled range maximum MAX.
void ai_channel_max(SheetDecl& c, PassSeq& q);
// Range-low copy, then the sampled range minimum MIN (at `block`, which may be
// the next task function).
void ai_channel_min(SheetDecl& c, PassSeq& q, PassSeq& block);
inline void ai_channel_min(SheetDecl& c, PassSeq& q) { ai_channel_min(c, q, q); }
// Modbus multiplier.
void ai_channel_modbus(SheetDecl& c, PassSeq& q);

// The blocks of the text half in their order. A board channel's text half
// leaves out the use compare and the enabled flag (ai_channel_enable).
enum class AiText : int {
  LoopPower,   // LOOP_PWR, AI_TYPE_SEL
  Use,         // AI_USE (node channels)
  NotGeneric,  // NOT_GENERIC, AI_USED
  GtOr,        // AI_USE_GT_OR (node channels)
  Disable,     // CH_DISAB, and CH_ENABL on a node channel
  Filter,      // CH_FILTR
  Check,       // CNTRL_AI_CHK
  FunText,     // FUN_STRG
  Usage,       // USAGE
  Shown,       // FUN_STRG_S_SW
  Mask,        // HW_FLTR_MASK
  MaskOn,      // MASK_ON
  Tag,         // TAG
  TypeOut,     // TYPE_SEL
  End,
};
// Texts and channel flags from `from` up to (not including) `to`. The tag
// and usage are the initial texts of the instance's parameters; `board`
// leaves the node-only blocks out.
void ai_channel_texts(SheetDecl& c, PassSeq& q, const AiFamily& f, const std::string& tag, const std::string& usage,
                      bool board, AiText from = AiText::LoopPower, AiText to = AiText::End);
