/*
 * Declares the blocks of one RTD temperature channel: settings, temperature in both units,
 * function number with use and fault flags, and texts. Settings and results leave through aliases,
 * while the measured temperature and the fault latch come in from the blocks of `node`. The text
 * part reads RTD_USED and FUN_NUM, which rtd_channel_function declares, so an instance needs both
 * functions, with the function part first if the texts are to follow in the same pass.
 */
#include "application/analog_in/rtd_channel.h"

#include <cstdint>

#include "application/analog_in/c_to_f.h"
#include "application/analog_in/channel_enums.h"
#include "blocks/convert.h"
#include "blocks/logic.h"
#include "blocks/compare.h"
#include "blocks/names.h"
#include "blocks/rtd_node.h"
#include "blocks/select.h"
#include "blocks/texts.h"
#include "blocks/tunables.h"

// The place in the list is the function number: entry 4, "Inlet Steam Temperature Input", is
// function 4. New functions belong in the spare places, since shifting entries would give saved
// numbers another meaning. The limit 20 also stands in FUNCT, WIZ_FUNCT, FUN_NUM and FUN_STRG.
const std::array<const char*, 20> kRtdFunctionTexts = {
    "--- Not Used ---",
    "Start Temperature 1",
    "Start Temperature 2",
    "Inlet Steam Temperature Input",
    "Extraction Steam Temperature Input",
    "Exhaust Steam Temperature Input",
    "Lube Oil Temperature",
    "Casing Temperature",
    "Bearing Temperature 1",
    "Bearing Temperature 2",
    "Temperature Monitoring #1",
    "Temperature Monitoring #2",
    "Temperature Monitoring #3",
    "Temperature Monitoring #4",
    "Temperature Monitoring #5",
    "Temperature Monitoring #6",
    "Temperature Monitoring #7",
    "Temperature Monitoring #8",
    "Spare_19",
    "Spare_20",
};

namespace {

using channel_enums::kNotConfigured;
constexpr double kFunctionLimit = 10000000;

const EnumDecl kModbusEnum = channel_enums::modbus_scale_enum("QT_MODRTD_X_Enum");

// A real parameter copied into its working pin, with its external names.
void real_param(SheetDecl& c, PassSeq& q, const char* name, double init, double lo, double hi, const char* item,
                std::int16_t level, const char* in_alias, const char* out_alias) {
  // The parameter sits on the input pin and the rest of the program can read the copy at the
  // output, so one alias serves for writing and the other for reading.
  auto& a = c.add<AName>(name, q);
  c.tunable(a.IN, init, lo, hi, {.item = item, .write_level = level});
  c.alias(in_alias, a.IN);
  c.alias(out_alias, a.A_NAME);
}

void text_param(SheetDecl& c, PassSeq& q, const char* name, const std::string& text, const char* item,
                std::int16_t level, const char* in_alias, const char* out_alias) {
  auto& t = c.add<SName>(name, q);
  // An SName input holds text, so it is set through a Tune record; numbers go through `tunable`
  // with initial value and limits.
  c.tune(t.IN, Tune{.saved = true, .write_level = level, .item = item, .text = text});
  c.alias(in_alias, t.IN);
  c.alias(out_alias, t.S_NAME);
}

}  // namespace

const EnumDecl& rtd_function_enum() {
  static const EnumDecl e = channel_enums::function_enum("QT_RTD_FUNCT_Enum", kRtdFunctionTexts);
  return e;
}

// Every setting has its own alias pair and none depends on another here, so their order matters
// only within a choice, where the number comes before its text.
void rtd_channel_settings(SheetDecl& c, PassSeq& q) {
  // A choice of two (1 or 2, saved) and its text.
  const auto choice = [&](const std::string& name, const char* item, const char* text_name,
                          std::array<const char*, 2> texts, const char* text_out) {
    auto& n = c.add<IName>(name, q);
    c.tunable(n.IN, 1, 1, 2, {.item = item});
    c.alias(name + "_IN", n.IN);
    auto& text = c.add<TextChoice<2>>(text_name, q, {name + ".I_NAME"});
    // The array order is the numbering: choice 1 shows the first text and 2 the second, so OHM_C
    // at 2 reads "200". Exchanging two texts would mislabel saved choices without changing the
    // number sent on.
    text.text = texts;
    c.alias(text_out, text.S_MUX_N_1);
  };
  choice("CURVE_C", "QT_CURVE", "CURVE_TYPE", {"E", "A"}, "CURV_OUT");
  choice("OHM_C", "QT_OHM", "OHM_VAL", {"100", "200"}, "OHM_OUT");
  real_param(c, q, "OFFSET", 0, -100, 100, "QT_RTD_OFFSET", 2, "OFFSET_S", "OFFSET_OUT");
  real_param(c, q, "GAIN", 1, 0.8, 1.2, "QT_RTD_GAIN", 2, "GAIN_S", "GAIN_OUT");
  real_param(c, q, "RANGE_LO", 0, -10000, 10000, "QT_RTD_LOW", 3, "RANGE_LO_C", "LO_SP_OUT");
  real_param(c, q, "RANGE_HI", 1500, -10000, 10000, "QT_RTD_HI", 3, "RANGE_HI_C", "HI_SP_OUT");
  real_param(c, q, "CH_FILTR", 0, -100, 100, "QT_RTD_LAG", 2, "CH_FILTR_C", "LAG_OUT");
}

// Both units are worked out on every pass, whichever one is selected for display. The steps run in
// data order from the node's reading, for example 100 in TEMP_C giving 1.8 * 100 + 32 = 212 in
// TEMP_F.
void rtd_channel_temps(SheetDecl& c, PassSeq& q, const std::string& node) {
  c.add<AName>("TEMP_IN", q, {node + ".KO_RTD"});
  auto& celsius = c.add<AName>("TEMP_C", q, {"TEMP_IN.A_NAME"});
  c.alias("TEMP_C_OUT", celsius.A_NAME);
  c.add<CToF>("C_TO_F", q, {"TEMP_C.A_NAME"});
  auto& fahrenheit = c.add<AName>("TEMP_F", q, {"C_TO_F.OUT_1"});
  c.alias("TEMP_F_OUT", fahrenheit.A_NAME);
}

// The sequence follows the data: node fault and configuration signals, the offered function, the
// sampled function, the use flag, and last the fault gated by that flag. Moving CH_ENABL behind
// RTD_FLT would gate the fault with the flag of the pass before.
void rtd_channel_function(SheetDecl& c, PassSeq& q, const std::string& node) {
  c.add<BName>("CHN_FLT", q, {node + ".LATCH_OR"});
  c.add<BName>("CNFG_ENBL", q, {"CNFG_CAN2.CNFG_KORV.B_NAME"});
  auto& wiz_ena = c.add<BName>("WIZ_ENA", q);
  c.tunable(wiz_ena.IN, false, {.item = "WIZ_ENA_IN"});
  c.alias("WIZ_ENA_IN", wiz_ena.IN);
  auto& funct = c.add<IName>("FUNCT", q);
  c.app().enumeration(rtd_function_enum());
  c.tunable(funct.IN, 1, 1, 20, {.item = "QT_RTD_FUNCT", .enumeration = rtd_function_enum().name, .write_level = 3});
  c.alias("FUNCT_C", funct.IN);
  auto& wiz_funct = c.add<IName>("WIZ_FUNCT", q);
  c.tunable(wiz_funct.IN, 1, 1, 20, {.item = "WIZ_FUNCT_C"});
  c.alias("WIZ_FUNCT_C", wiz_funct.IN);
  // The wizard's number replaces FUNCT only while WIZ_ENA is true; FUNCT itself is not overwritten
  // and applies again afterwards.
  c.add<ISw>("I_SW", q, {"WIZ_ENA.B_NAME", "WIZ_FUNCT.I_NAME", "FUNCT.I_NAME"});
  c.add<BName>("SAMPLE_PULSE", q, {"CNFG_CAN2.SAMPL_LIVE.AND"});
  // Loads the offered function (limited to 1 ... 20) on a rising sample pulse,
  // and runs only while node configuration is enabled.
  auto& fun_num = c.add<SampledITune>("FUN_NUM", q,
                                      {1, 0, -kFunctionLimit, kFunctionLimit, "SAMPLE_PULSE.B_NAME", "I_SW.I_SW",
                                       "CNFG_ENBL.B_NAME"});
  c.tunable(fun_num.TUNE, 1, 1, 20);
  c.alias("FUNCT_INT_OUT", fun_num.OUT);
  // One compare gives both flags: number 1 sets EQ, which rtd_channel_texts uses for CH_DISAB, and
  // numbers from 2 set GT for CH_ENABL.
  c.add<ICompare>("RTD_USED", q, {"FUN_NUM.SAMP_ITUNE", 1});
  auto& used = c.add<BName>("CH_ENABL", q, {"RTD_USED.GT"});
  c.alias("CH_ENBL_OUT", used.B_NAME);
  // A sensor fault on a channel without a function stays out of CHN_FLT_OUT; the ungated fault
  // remains on CHN_FLT.
  c.add<And<2>>("RTD_FLT", q, {"CHN_FLT.B_NAME", "CH_ENABL.B_NAME"});
  auto& flt = c.add<BName>("CHNL_FLT", q, {"RTD_FLT.AND"});
  c.alias("CHN_FLT_OUT", flt.B_NAME);
}

void rtd_channel_texts(SheetDecl& c, PassSeq& q, int n, int first, int last) {
  // Unlike the piece ranges of the other channel type, `last` is included here: 1 to 11 declares
  // the whole half, and a cut after 4 continues at 5.
  const auto step = [&](int k) { return k >= first && k <= last; };
  if (step(1)) {
    auto& disabled = c.add<BName>("CH_DISAB", q, {"RTD_USED.EQ"});
    c.alias("CH_DSBL_OUT", disabled.B_NAME);
  }
  if (step(2)) c.add<BName>("SEL_DEG_F", q, {"CNFG_CAN2.USE_DEG_F.B_NAME"});
  if (step(3)) {
    auto& unit = c.add<TextSwitch>("S_DEG_SW", q, {"SEL_DEG_F.B_NAME"});
    // `no` is the text for a true SEL_DEG_F and `nc` the one for false. Only the unit text changes
    // here; the two temperatures are not touched.
    unit.no = "Deg F";
    unit.nc = "Deg C";
  }
  if (step(4)) {
    auto& unit = c.add<SName>("ENG_UNIT", q, {"S_DEG_SW.S_SW"});
    c.alias("ENG_UNIT_OUT", unit.S_NAME);
  }
  if (step(5)) {
    // Reads FUN_NUM, the function in effect, so a newly entered FUNCT is not shown before it has
    // been sampled.
    auto& text = c.add<IToStr<20>>("FUN_STRG", q, {"FUN_NUM.SAMP_ITUNE"});
    text.text = kRtdFunctionTexts;
    text.dflt = kNotConfigured;
    c.alias("FUN_STRG_OUT", text.I_TO_STR);
  }
  if (step(6)) {
    auto& code = c.add<IName>("RTD_MOD_X", q);
    c.app().enumeration(kModbusEnum);
    c.tunable(code.IN, 3, 1, 5, {.item = "QT_MODRTD_X", .enumeration = kModbusEnum.name, .write_level = 2});
    c.alias("RTD_MOD_X_C", code.IN);
  }
  // A code outside 1 ... 5 leaves the multiplier as it was.
  if (step(7)) c.add<AMuxN1<5>>("RTD_MOD_SCALE", q, {"RTD_MOD_X.I_NAME", 0.01, 0.1, 1, 10, 100});
  if (step(8)) {
    auto& mult = c.add<AName>("MOD_MULT", q, {"RTD_MOD_SCALE.A_MUX_N_1"});
    c.alias("MOD_MULT_OUT", mult.A_NAME);
  }
  if (step(9)) {
    auto& decimals = c.add<IName>("QT_DECIMALS", q);
    c.tunable(decimals.IN, 1, 0, 3, {.item = "QT_DECIMAL_DISP"});
    c.alias("DECIMALS_IN", decimals.IN);
    c.alias("QT_DECIMALS_OUT", decimals.I_NAME);
  }
  const std::string k = std::to_string(n);
  // `n` serves only for these first texts: channel 3 starts as "RTD_3" and "RTD_3 Description"
  // until the user enters others.
  if (step(10)) text_param(c, q, "TAG", "RTD_" + k, "QT_TAG", 1, "TAG_C", "TAG_OUT");
  if (step(11)) text_param(c, q, "USAGE", "RTD_" + k + " Description", "QT_USAGE", 3, "USAGE_C", "USAGE_OUT");
}
