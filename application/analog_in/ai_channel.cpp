/*
 * Declares the blocks of one 4-20 mA channel in two halves that exchange values by pin name. The
 * fast half scales the current with MIN and MAX, replaces the value by an older one during a
 * masked spike, and filters it. The slow half turns user parameters into what the fast half reads:
 * the range, CH_FILTR, MASK_ON and CH_ENABL. Function number and range are not used as typed; they
 * pass through sampled blocks fed by SAMPLE_PULSE and CNFG_ENBL. The callers choose the place of
 * each piece, and a block placed before its source reads the value of an earlier pass.
 */
#include "application/analog_in/ai_channel.h"

#include <cstdint>

#include "application/analog_in/channel_enums.h"
#include "blocks/analog_in.h"
#include "blocks/arith.h"
#include "blocks/compare.h"
#include "blocks/lags.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/select.h"
#include "blocks/texts.h"
#include "blocks/tunables.h"
#include "blocks/unit_delay.h"

// Position is the function number: entry 6, "Cascade Input", is function 6. Inserting a text in
// the middle would change the meaning of numbers already saved. The array size does not check the
// list: with fewer than 50 texts it still compiles and the last entries are null pointers.
const std::array<const char*, 50> kAiFunctionTexts = {
    "--- Not Used ---",
    "Remote Speed Setpoint",
    "Synchronizing Input",
    "Sync / Load Share",
    "Generator Load Input",
    "Cascade Input",
    "Remote Cascade Setpoint",
    "Auxiliary Input",
    "Remote Auxiliary Setpoint",
    "Spare 10",
    "Spare 11",
    "Inlet Pressure Input",
    "I/H Actuator 1 Feedback",
    "I/H Actuator 2 Feedback",
    "Speed Feed-Forward",
    "Remote Droop",
    "Remote Load Setpoint",
    "Exhaust Pressure Input",
    "Spare 19",
    "HP Valve Feedback Position",
    "HP2 Valve Feedback Position",
    "Isolated PID PV",
    "Remote SP for Isolated PV",
    "Signal Monitoring #1",
    "Signal Monitoring #2",
    "Signal Monitoring #3",
    "Start Temperature 1",
    "Start Temperature 2",
    "Extraction/Admission Input",
    "Remote Extr/Adm Setpoint",
    "Remote Manual Extr/Adm (P) Demand",
    "Remote Exhaust Pressure Setpoint",
    "Remote Inlet Pressure Setpoint",
    "LP Valve Position Feedback",
    "Spare_35",
    "Spare_36",
    "Spare_37",
    "Spare_38",
    "Spare_39",
    "Spare_40",
    "Vibration Signal #1",
    "Vibration Signal #2",
    "Vibration Signal #3",
    "Vibration Signal #4",
    "Vibration Signal #5",
    "Vibration Signal #6",
    "Vibration Signal #7",
    "Vibration Signal #8",
    "Spare_49",
    "Spare_50",
};

namespace {

using channel_enums::kNotConfigured;
// Range limits of the engineering values: 1e38 in single precision.
constexpr double kRangeLimit = 1e38;
// Wide limits of the sampling block itself; the working range of 1 to 50 is set on its TUNE pin.
constexpr double kFunctionLimit = 10000000;

// Its five labels must keep the order of the five factors wired to AI_MOD_SCALE, or the service
// tool would show another factor than the one used.
const EnumDecl kModbusEnum = channel_enums::modbus_scale_enum("QT_MODAI_X_Enum");

void text_param(SheetDecl& c, PinC& pin, const std::string& text, const char* item, std::int16_t level) {
  c.tune(pin, Tune{.saved = true, .write_level = level, .item = item, .text = text});
}

// A sampled real tunable of the range (MAX or MIN) loaded from `from`.
SampledTune& sampled_range(SheetDecl& c, PassSeq& q, const char* name, const char* from, double init) {
  // RANGE_HI or RANGE_LO is only the offered value. Scaling reads the output of this block, so an
  // edited limit does not reach the signal until it has been sampled.
  auto& t = c.add<SampledTune>(name, q,
                               {init, 0, -kRangeLimit, kRangeLimit, "SAMPLE_PULSE.B_NAME", from, "CNFG_ENBL.B_NAME"});
  c.tunable(t.TUNE, init, -kRangeLimit, kRangeLimit);
  return t;
}

}  // namespace

const EnumDecl& ai_function_enum() {
  // Built on the first call and kept for the life of the program, so the returned reference stays
  // valid and all channels share one enumeration.
  static const EnumDecl e = channel_enums::function_enum("QT_AI_FUNCT_Enum", kAiFunctionTexts);
  return e;
}

void ai_channel_signal(SheetDecl& c, PassSeq& q, const std::string& ma_source, bool with_deriv) {
  auto& ma = c.add<AName>("MA", q, {ma_source});
  c.alias("MA_A_OUT", ma.A_NAME);
  c.add<AiScale>("SCALED", q, {"MA.A_NAME", "MIN.SAMP_TUNE", "MAX.SAMP_TUNE"});
  // Rate of the percentage: a lag whose time constant is a saved value of 0 s
  // with no variable entry (no tool reaches it), so it runs at its shortest
  // time constant; its coefficient is derived from the saved value at start.
  auto& rate = c.add<Lag>("SIG_DERIV", q);
  c.saved(rate.LAG_TAU);
  c.preset(rate.LAG_TAU, 0.0);
  c.wire(rate.IN, "SCALED.A_OUT_3");
  c.named(rate.DERIV);
  // The absolute value lets one limit catch fast rises and fast falls alike: rates of 250 and -250
  // both compare as 250 against the initial 200.
  c.add<Absolute>("ABSOL_DER", q, {"SIG_DERIV.DERIV"});
  auto& too_hi = c.add<ACompare>("TOO_HI", q, {"ABSOL_DER.ABSOLUTE", 200, 0});
  c.tunable(too_hi.IN_2, 200, 20, 1000);
  // A high rate alone changes nothing; the value is replaced only if MASK_ON, formed in the slow
  // half, is true as well.
  c.add<And<2>>("FLTR_MASK", q, {"TOO_HI.A_COMPARE", "MASK_ON.OR"});
  // While masked, the value of three passes ago goes on to the filter, about 60 ms old at 20 ms a
  // pass. The delays are fed from SCALED and not from this switch, so the substitute moves on with
  // the input and is not a frozen value: a step that is still masked three passes later comes
  // through.
  c.add<ASw>("A_SW", q, {"FLTR_MASK.AND", "ZMINUS3.ZMINUS1", "SCALED.A_OUT_1"});
  auto& value_lag = c.add<Lag2>("AI_LAG", q, {"CH_FILTR.A_NAME", "A_SW.A_SW"});
  c.named(value_lag.DERIV);
  auto& value = c.add<AName>("VALUE", q, {"AI_LAG.LAG_2"});
  c.alias("VALUE_OUT", value.A_NAME);
  // The percentage takes its input straight from SCALED, so the spike mask acts on the engineering
  // value only. Both filters share the time constant CH_FILTR.
  auto& pct_lag = c.add<Lag2>("AI_PCT_LAG", q, {"CH_FILTR.A_NAME", "SCALED.A_OUT_3"});
  c.named(pct_lag.DERIV);
  auto& pct = c.add<AName>("PCT", q, {"AI_PCT_LAG.LAG_2"});
  c.alias("PCT_OUT", pct.A_NAME);
  // If false, the caller may place DERIV itself; it has to run after AI_PCT_LAG to show the rate
  // of the same pass.
  if (with_deriv) ai_channel_deriv(c, q);

  // The scaled value of one, two and three passes before.
  auto& z1 = c.block<ZMinus1>("ZMINUS1", RateGroup::R20);
  c.wire(z1.IN, "SCALED.A_OUT_1");
  auto& z2 = c.block<ZMinus1>("ZMINUS2", RateGroup::R20);
  c.wire(z2.IN, "ZMINUS1.ZMINUS1");
  auto& z3 = c.block<ZMinus1>("ZMINUS3", RateGroup::R20);
  c.wire(z3.IN, "ZMINUS2.ZMINUS1");
}

void ai_channel_deriv(SheetDecl& c, PassSeq& q) {
  auto& deriv = c.add<AName>("DERIV", q, {"AI_PCT_LAG.DERIV"});
  c.alias("DERIV_OUT", deriv.A_NAME);
}

void ai_channel_fault(SheetDecl& c, PassSeq& q, const Src& fault_source) {
  c.add<BName>("CHN_FLT", q, {fault_source});
  // A channel without a function often has nothing connected, so its input fault is held back
  // until CH_ENABL is true.
  c.add<And<2>>("AI_FLT", q, {"CHN_FLT.B_NAME", "CH_ENABL.B_NAME"});
  auto& flt = c.add<BName>("CHNL_FLT", q, {"AI_FLT.AND"});
  c.alias("CHN_FLT_OUT", flt.B_NAME);
}

void ai_channel_function(SheetDecl& c, PassSeq& q, const AiFamily& f, int first, int last) {
  // Both ends are included, so a chain cut in two continues at the next number, for example 1 to 5
  // and then 6 to 9.
  const auto step = [&](int n) { return n >= first && n <= last; };
  if (step(1)) {
    auto& generic = c.add<BName>("GENERIC_INPUT", q);
    c.tunable(generic.IN, false, {.item = "QT_GENERIC_INPUT", .write_level = 3});
    c.alias("GENERIC_INPUT_IN", generic.IN);
  }
  if (step(2)) c.add<BName>("CNFG_ENBL", q, {f.cnfg_enbl});
  if (step(3)) {
    auto& wiz_ena = c.add<BName>("WIZ_ENA", q);
    // An empty source name gives the instance its own adjustable pin and outside name; otherwise
    // the pin is wired and has neither. WIZ_FUNCT and HW_FLTR_MASK follow the same rule.
    if (f.wiz_ena.empty()) {
      c.tunable(wiz_ena.IN, false, {.item = "WIZ_ENA_IN"});
      c.alias("WIZ_ENA_IN", wiz_ena.IN);
    } else {
      c.wire(wiz_ena.IN, f.wiz_ena);
    }
  }
  if (step(4)) {
    auto& funct = c.add<IName>("FUNCT", q);
    c.app().enumeration(ai_function_enum());
    c.tunable(funct.IN, 1, 1, 50,
              {.item = "QT_AI_FUNCT", .enumeration = ai_function_enum().name, .write_level = 3});
    c.alias("FUNCT_C", funct.IN);
  }
  if (step(5)) {
    auto& wiz_funct = c.add<IName>("WIZ_FUNCT", q);
    if (f.wiz_funct.empty()) {
      c.tunable(wiz_funct.IN, 1, 1, 50, {.item = "WIZ_FUNCT_C"});
      c.alias("WIZ_FUNCT_C", wiz_funct.IN);
    } else {
      c.wire(wiz_funct.IN, f.wiz_funct);
    }
  }
  // With the wizard enabled its function is offered, otherwise the operator's FUNCT. This is still
  // a proposal: FUN_NUM decides when it is taken over.
  if (step(6)) c.add<ISw>("I_SW", q, {"WIZ_ENA.B_NAME", "WIZ_FUNCT.I_NAME", "FUNCT.I_NAME"});
  if (step(7)) c.add<BName>("SAMPLE_PULSE", q, {f.sample_pulse});
  if (step(8)) {
    auto& fun_num = c.add<SampledITune>("FUN_NUM", q,
                                        {1, 0, -kFunctionLimit, kFunctionLimit, "SAMPLE_PULSE.B_NAME", "I_SW.I_SW",
                                         "CNFG_ENBL.B_NAME"});
    c.tunable(fun_num.TUNE, 1, 1, 50);
  }
  if (step(9)) {
    // A generic input is forced to function 1 whatever FUN_NUM holds, so a sampled 6 cannot also
    // make it the cascade input. The blocks behind must therefore read this output and not
    // FUN_NUM.
    auto& in_effect = c.add<ISw>("FORCE_NOT_CONFIG", q, {"GENERIC_INPUT.B_NAME", 1, "FUN_NUM.SAMP_ITUNE"});
    c.alias("FUNCT_INT_OUT", in_effect.OUT);
  }
}

void ai_channel_enable(SheetDecl& c, PassSeq& q) {
  c.add<ICompare>("AI_USE", q, {"FORCE_NOT_CONFIG.I_SW", 1});
  // A generic input has function 1, so the compare alone would call it unused; the OR keeps it
  // enabled. Function 6 gives GT, a generic input gives the second term, and plain function 1
  // gives neither.
  c.add<Or<2>>("AI_USE_GT_OR", q, {"AI_USE.GT", "GENERIC_INPUT.B_NAME"});
  // ai_channel_texts declares the same three blocks when `board` is false, so an instance gets
  // them from one of the two functions, not from both.
  auto& used = c.add<BName>("CH_ENABL", q, {"AI_USE_GT_OR.OR"});
  c.alias("CH_ENBL_OUT", used.B_NAME);
}

void ai_channel_decimals(SheetDecl& c, PassSeq& q) {
  auto& decimals = c.add<IName>("QT_DECIMALS", q);
  c.tunable(decimals.IN, 1, 0, 3, {.item = "QT_DECIMAL_DISP"});
  c.alias("I_NAME_IN", decimals.IN);
  c.alias("QT_DECIMALS_OUT", decimals.I_NAME);
}

void ai_channel_unit(SheetDecl& c, PassSeq& q) {
  auto& unit = c.add<SName>("ENG_UNIT", q);
  text_param(c, unit.IN, "ENG Units", "QT_AI_ENG", 3);
  c.alias("ENG_UNIT_C", unit.IN);
  c.alias("ENG_UNIT_OUT", unit.S_NAME);
}

void ai_channel_max(SheetDecl& c, PassSeq& q) {
  auto& hi = c.add<AName>("RANGE_HI", q);
  c.tunable(hi.IN, 100, -kRangeLimit, kRangeLimit, {.item = "QT_AI_HI", .write_level = 3});
  c.alias("RANGE_HI_C", hi.IN);
  // RANGE_HI is declared first so that a sample in this pass takes the limit just copied.
  c.alias("MAX_OUT", sampled_range(c, q, "MAX", "RANGE_HI.A_NAME", 100).OUT);
}

void ai_channel_min(SheetDecl& c, PassSeq& q, PassSeq& block) {
  auto& lo = c.add<AName>("RANGE_LO", q);
  c.tunable(lo.IN, 0, -kRangeLimit, kRangeLimit, {.item = "QT_AI_LOW", .write_level = 3});
  c.alias("RANGE_LO_C", lo.IN);
  // Placed at `block`, which may be a later sequence than `q`; MIN still has to run after RANGE_LO
  // to sample the fresh copy.
  c.alias("MIN_OUT", sampled_range(c, block, "MIN", "RANGE_LO.A_NAME", 0).OUT);
}

void ai_channel_modbus(SheetDecl& c, PassSeq& q) {
  auto& code = c.add<IName>("AI_MOD_X", q);
  c.app().enumeration(kModbusEnum);
  c.tunable(code.IN, 3, 1, 5, {.item = "QT_MODAI_X", .enumeration = kModbusEnum.name, .write_level = 2});
  c.alias("AI_MOD_X_C", code.IN);
  // A code outside 1..5 leaves the multiplier as it was.
  c.add<AMuxN1<5>>("AI_MOD_SCALE", q, {"AI_MOD_X.I_NAME", 0.01, 0.1, 1, 10, 100});
  auto& mult = c.add<AName>("MOD_MULT", q, {"AI_MOD_SCALE.A_MUX_N_1"});
  c.alias("MOD_MULT_OUT", mult.A_NAME);
}

void ai_channel_texts(SheetDecl& c, PassSeq& q, const AiFamily& f, const std::string& tag, const std::string& usage,
                      bool board, AiText from, AiText to) {
  const auto piece = [&](AiText t) { return t >= from && t < to; };
  if (piece(AiText::LoopPower)) {
    auto& loop = c.add<BName>("LOOP_PWR", q);
    c.tunable(loop.IN, false, {.item = "QT_LOOP_PWR", .write_level = 3});
    c.alias("LOOP_PWR_C", loop.IN);
    // Loop power on gives type 2, off gives type 1; the TypeOut piece passes the number on.
    c.add<ISw>("AI_TYPE_SEL", q, {"LOOP_PWR.B_NAME", 2, 1});
  }
  if (!board && piece(AiText::Use)) c.add<ICompare>("AI_USE", q, {"FORCE_NOT_CONFIG.I_SW", 1});
  if (piece(AiText::NotGeneric)) {
    c.add<Not>("NOT_GENERIC", q, {"GENERIC_INPUT.B_NAME"});
    // Function 1 has two meanings, unused and generic, and this AND keeps only the first. Despite
    // its name, AI_USED is therefore true for an unused channel and drives CH_DISAB.
    c.add<And<2>>("AI_USED", q, {"AI_USE.EQ", "NOT_GENERIC.NOT"});
  }
  if (!board && piece(AiText::GtOr)) c.add<Or<2>>("AI_USE_GT_OR", q, {"AI_USE.GT", "GENERIC_INPUT.B_NAME"});
  if (piece(AiText::Disable)) {
    auto& disabled = c.add<BName>("CH_DISAB", q, {"AI_USED.AND"});
    c.alias("CH_DSBL_OUT", disabled.B_NAME);
    if (!board) {
      auto& used = c.add<BName>("CH_ENABL", q, {"AI_USE_GT_OR.OR"});
      c.alias("CH_ENBL_OUT", used.B_NAME);
    }
  }
  if (piece(AiText::Filter)) {
    auto& filter = c.add<AName>("CH_FILTR", q);
    c.tunable(filter.IN, 0, 0, 100, {.item = "QT_AI_LAG", .write_level = 2});
    c.alias("CH_FILTR_C", filter.IN);
  }
  if (piece(AiText::Check)) c.add<AiControlCheck>("CNTRL_AI_CHK", q, {"FORCE_NOT_CONFIG.I_SW"});
  if (piece(AiText::FunText)) {
    auto& text = c.add<IToStr<50>>("FUN_STRG", q, {"FORCE_NOT_CONFIG.I_SW"});
    text.text = kAiFunctionTexts;
    text.dflt = kNotConfigured;
  }
  // A saved text and its outside names NAME_C and NAME_OUT.
  const auto text_setting = [&](const std::string& name, const std::string& text, const char* item,
                                std::int16_t level) {
    auto& n = c.add<SName>(name, q);
    text_param(c, n.IN, text, item, level);
    c.alias(name + "_C", n.IN);
    c.alias(name + "_OUT", n.S_NAME);
  };
  if (piece(AiText::Usage)) text_setting("USAGE", usage, "QT_USAGE", 0);
  if (piece(AiText::Shown)) {
    // A generic input shows the user's own description, because its forced function 1 would
    // otherwise read "--- Not Used ---".
    auto& shown =
        c.add<SSw>("FUN_STRG_S_SW", q, {"GENERIC_INPUT.B_NAME", "USAGE.S_NAME", "FUN_STRG.I_TO_STR"});
    c.alias("FUN_STRG_OUT", shown.OUT);
  }
  if (piece(AiText::Mask)) {
    auto& mask = c.add<BName>("HW_FLTR_MASK", q);
    if (f.mask.empty()) {
      c.tunable(mask.IN, false, {.item = "HW_FLTR_MASK_IN"});
      c.alias("HW_FLTR_MASK_IN", mask.IN);
    } else {
      c.wire(mask.IN, f.mask);
    }
  }
  // Either the outside request or the check of the function number switches the mask on. Both
  // sources come in earlier pieces, so the result is of the same pass.
  if (piece(AiText::MaskOn)) c.add<Or<2>>("MASK_ON", q, {"HW_FLTR_MASK.B_NAME", "CNTRL_AI_CHK.B_OUT_1"});
  if (piece(AiText::Tag)) text_setting("TAG", tag, "QT_TAG", 1);
  if (piece(AiText::TypeOut)) {
    auto& type = c.add<IName>("TYPE_SEL", q, {"AI_TYPE_SEL.I_SW"});
    c.alias("TYPE_SEL_OUT", type.I_NAME);
  }
}
