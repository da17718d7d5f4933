/*
 * Builds the actuator channel as named blocks that find each other through pin names such as
 * "ACT_FUNCTION.SAMP_ITUNE", with each function placing its blocks in the PassSeq it is handed.
 * Operator or wizard entries are sampled into values in force in configuration; the function in
 * force then picks both the demand and the shutdown. The 10 ms functions turn that demand, or a
 * scaled readout, into a forced or unforced output. They depend on pins declared by the 160 ms
 * functions, such as SAMPLE_PULSE, RO_LOW and FORCE_EN, so an instance needs both halves, and
 * renaming a block means changing its readers in both.
 */
#include "application/analog_out/act_channel.h"

#include <array>

#include "application/analog_out/ao_channel.h"
#include "application/analog_out/forcing.h"
#include "blocks/act_channel.h"
#include "blocks/action_n.h"
#include "blocks/ao_channel.h"
#include "blocks/arith.h"
#include "blocks/compare.h"
#include "blocks/cross_switch.h"
#include "blocks/hmi.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/select.h"
#include "blocks/texts.h"
#include "blocks/timers.h"
#include "blocks/tunables.h"
#include "blocks/unit_delay.h"

namespace {

// The two wide bounds stand for "no practical limit": where they are the running limits of a
// sampled value, the narrower tunable range does the limiting.
constexpr double kBig = 1.0e38;
constexpr double kIntBound = 10000000.0;

const std::array<const char*, 5> kActFunctionTexts = {"Not Used", "HP Demand", "HP2 Demand (Split Valve)", "Readout",
                                                      "LP Demand"};

// Pins of the parent sheet carry the channel number in the block name: ("WIZFUN_ACT", 2, "I_NAME")
// gives "CNFG_ACT.WIZFUN_ACT2.I_NAME".
std::string sheet_pin(const char* block, int n, const char* pin) {
  return std::string("CNFG_ACT.") + block + std::to_string(n) + "." + pin;
}

// A sampled tunable of the channel: range tlo..thi (a sampled value is
// limited to it), enable E, pulse P, value x, running limits lo..hi.
template <class T>
T& sampled(SheetDecl& ch, PassSeq& q, const char* name, double init, double tlo, double thi, Src e, Src p, Src x,
           double lo, double hi, bool enbl_enter) {
  // The two pairs of limits are easy to swap: tlo and thi bound the stored tunable, lo and hi go
  // to the LO_LIM and HI_LIM pins. The Src arguments are moved into the wires, so they are spent
  // after this call.
  auto& t = ch.add<T>(name, q);
  ch.tunable(t.TUNE, init, tlo, thi);
  ch.wire(t.ENBL_ENTER, enbl_enter ? 1 : 0);
  ch.wire(t.LO_LIM, lo);
  ch.wire(t.HI_LIM, hi);
  ch.wire(t.LOAD, std::move(p));
  ch.wire(t.LOAD_VAL, std::move(x));
  ch.wire(t.ENABLE, std::move(e));
  return t;
}

// Function n takes the text at index n - 1 of the table shared with the analog outputs, so a text
// changed there changes this list too.
EnumDecl readout_enum() {
  EnumDecl e{"QT_ACT_RO_FUNCT_Enum", {}, "Not Used"};
  for (int n = 1; n <= 55; ++n) e.elements.emplace_back(n, kAoFunctionTexts[static_cast<std::size_t>(n - 1)]);
  return e;
}

}  // namespace

void act_fast_force_sp(SheetDecl& ch, PassSeq& q) {
  ch.alias("FORCE_SP_OUT", ch.add<AName>("FORCE_SP", q, {"FORCE_SETPT.RAMP"}).A_NAME);
}

// The wizard's choice wins while WIZ_ENA is true, otherwise the operator's entry RO_FUNCT is
// offered. The offer becomes RO_FUNCTION through the sample pulse, so editing the entry alone does
// not switch the signal being read out.
void act_fast_readout_function(SheetDecl& ch, PassSeq& q) {
  ch.add<ISw>("RO_SW", q, {"WIZ_ENA.B_NAME", "WIZ_RO_FUNCT.I_NAME", "RO_FUNCT.I_NAME"});
  sampled<SampledITune>(ch, q, "RO_FUNCTION", 1, 1, 55, "CNFG_ENBL.B_NAME", "SAMPLE_PULSE.B_NAME", "RO_SW.I_SW",
                        -kIntBound, kIntBound, true);
}

void act_fast_demand_inputs(SheetDecl& ch, PassSeq& q, const ActWiring& w) {
  ch.add<AName>("HP_DMD", q, {w.hp_dmd});
  ch.add<AName>("HP2_DMD", q, {w.hp2_dmd});
  ch.add<AName>("LP_DMD", q, {w.lp_dmd});
}

// The multiplexer inputs are wired so that the function number equals the list number: readout
// function 19 reads LIST_19, whose text is "HP Valve Demand". MIN and MAX are sampled from RO_LOW
// and RO_HI before OUTPUT uses them, so the scaling works on the values sampled in this pass.
void act_fast_demand(SheetDecl& ch, PassSeq& q) {
  auto& sel = ch.add<AMuxN1<55>>("SEL", q);
  ch.wire(sel.SEL, "RO_FUNCTION.SAMP_ITUNE");
  for (int n = 1; n <= 55; ++n)
    ch.wire(sel.IN[static_cast<std::size_t>(n - 1)], "AO_MUX.SEL_OUTS.LIST_" + std::to_string(n));
  sampled<SampledTune>(ch, q, "MIN", 0, -kBig, kBig, "CNFG_ENBL.B_NAME", "SAMPLE_PULSE.B_NAME", "RO_LOW.A_NAME",
                       -kBig, kBig, false);
  sampled<SampledTune>(ch, q, "MAX", 100, -kBig, kBig, "CNFG_ENBL.B_NAME", "SAMPLE_PULSE.B_NAME", "RO_HI.A_NAME",
                       -kBig, kBig, false);
  ch.add<ActReadout>("OUTPUT", q, {"SEL.A_MUX_N_1", "MIN.SAMP_TUNE", "MAX.SAMP_TUNE"});
  // The demand of the channel's function: 1 none, 2 HP, 3 HP2, 4 the readout, 5 LP.
  ch.add<AMuxN1<5>>("ACT1_MUX", q,
                    {"ACT_FUNCTION.SAMP_ITUNE", 0, "HP_DMD.A_NAME", "HP2_DMD.A_NAME", "OUTPUT.CALCULATE", "LP_DMD.A_NAME"});
}

// CNFG_AS_ACT is true when forcing is enabled and the function is not the readout. It sets the
// cross switch that deals the demand and the force setpoint to the two signal inputs of ACT_FORCE.
// DEMAND_OUT is taken after the override, so its readers see the forced value.
void act_fast_force(SheetDecl& ch, PassSeq& q) {
  auto& lin = ch.add<CrossSw>("FRC_LIN", q);
  ch.wire(lin.CTRL, "CNFG_AS_ACT.AND");
  ch.wire(lin.IN_1, "ACT1_MUX.A_MUX_N_1");
  ch.wire(lin.IN_2, "FORCE_SETPT.RAMP");
  auto& force = ch.add<ActForce>("ACT_FORCE", q,
                                 {"FRC_LIN.NC", "FRC_LIN.NO", "FORCE_EN.B_NAME", "FORCE_FINH.B_NAME"});
  ch.tunable(force.RATE, 1000, 0.25, 10000);
  ch.alias("DEMAND_OUT", ch.add<AName>("DEMAND", q, {"ACT_FORCE.AO_FORCE"}).A_NAME);
}

// SD_SW is selected by the same function number as ACT1_MUX and keeps the same input order. Change
// the two together, or a channel would follow the demand of one valve and the shutdown of another.
void act_fast_shutdown(SheetDecl& ch, PassSeq& q, const ActWiring& w) {
  ch.add<BName>("HP_SD", q, {w.hp_sd});
  ch.add<BName>("HP2_SD", q, {w.hp2_sd});
  ch.add<BName>("LP_SD", q, {w.lp_sd});
  // A channel that is not used is always shut down; a readout never.
  ch.add<BMuxN1<5>>("SD_SW", q, {"ACT_FUNCTION.SAMP_ITUNE", 1, "HP_SD.B_NAME", "HP2_SD.B_NAME", 0, "LP_SD.B_NAME"});
  ch.alias("SD_OUT", ch.add<BName>("SD", q, {"SD_SW.B_MUX_N_1"}).B_NAME);
}

void act_fast_text(SheetDecl& ch, PassSeq& q) {
  auto& t = ch.add<IToStr<55>>("ACT_RO_FUNCT_STRG", q, {"RO_FUNCTION.SAMP_ITUNE"});
  t.text = kAoFunctionTexts;
  t.dflt = "Not Used";
}

// Declares the enable, wizard flag and sample pulse that the readout, range and scaling pieces
// also read. The function passes from the entry (FUNCT or WIZ_FUNCT) through ACT_SW to
// ACT_FUNCTION, the value in force that the multiplexers and texts use.
void act_slow_function(SheetDecl& ch, PassSeq& q, int n) {
  ch.add<BName>("CNFG_ENBL", q, {"MASTER.IO_LOCK_OR_PWR.B_NAME"});
  ch.add<BName>("WIZ_ENA", q, {"CNFG_WIZ.WIZARD.B_NAME"});
  auto& funct = ch.add<IName>("FUNCT", q);
  // Channel 1 is offered as HP Demand and channel 2 as not used by default. These are entries; the
  // value in force, ACT_FUNCTION, has its own initial value of 1, for which the demand is 0 and
  // the shutdown is set.
  ch.tunable(funct.IN, n == 1 ? 2 : 1, 1, 5,
             {.item = "QT_ACT_FUNCT", .enumeration = "QT_ACT_FUNCT_Enum", .write_level = 3});
  ch.enumeration(funct.IN, EnumDecl{"QT_ACT_FUNCT_Enum",
                                    {{1, "---Not Used---"},
                                     {2, "HP Demand"},
                                     {3, "HP2 Demand (Split Valve)"},
                                     {4, "Readout"},
                                     {5, "LP Demand"}},
                                    "Not Used"});
  ch.alias("FUNCT_C", funct.IN);
  ch.add<IName>("WIZ_FUNCT", q, {sheet_pin("WIZFUN_ACT", n, "I_NAME")});
  ch.add<ISw>("ACT_SW", q, {"WIZ_ENA.B_NAME", "WIZ_FUNCT.I_NAME", "FUNCT.I_NAME"});
  ch.add<BName>("SAMPLE_PULSE", q, {"CALMODE.CFG_SAMPL_OK.B_NAME"});
  sampled<SampledITune>(ch, q, "ACT_FUNCTION", 1, 1, 5, "CNFG_ENBL.B_NAME", "SAMPLE_PULSE.B_NAME", "ACT_SW.I_SW",
                        -kIntBound, kIntBound, true);
  ch.alias("FUNCT_INT_OUT", ch.add<IName>("FUNCT_INT", q, {"ACT_FUNCTION.SAMP_ITUNE"}).I_NAME);
}

void act_slow_readout_function(SheetDecl& ch, PassSeq& q) {
  ch.alias("RO_FUNCT_INT_OUT", ch.add<IName>("ACT_RO_FUNCT_INT", q, {"RO_FUNCTION.SAMP_ITUNE"}).I_NAME);
}

// The range entry 1 or 2 becomes selection 0 or 1 and is sampled in configuration alone, while the
// currents are sampled in calibration as well. Example: entry 2 gives selection 1, ACT_CNFG_200
// turns true, and the RNG1 entries, by default 0 and 200 mA, are offered for sampling.
void act_slow_range(SheetDecl& ch, PassSeq& q, PassSeq& tail) {
  ch.add<ICompare>("RO_CNFG", q, {"ACT_FUNCTION.SAMP_ITUNE", 4});
  ch.add<BName>("CAL_ENBL", q, {"CALMODE.CALMODE.B_NAME"});
  ch.add<Or<2>>("CAL_OR_CNFG", q, {"CAL_ENBL.B_NAME", "CNFG_ENBL.B_NAME"});
  auto& hw = ch.add<IName>("HW_RANGE", q);
  ch.tunable(hw.IN, 1, 1, 2, {.item = "QT_ACT_CONF", .enumeration = "QT_ACT_CONF_Enum", .write_level = 3});
  ch.enumeration(hw.IN, EnumDecl{"QT_ACT_CONF_Enum", {{1, "4-20 ma Range"}, {2, "0-200 ma Range"}}, "Not Used"});
  ch.alias("RANGE_C", hw.IN);
  ch.add<ISubtract>("RNG_TO_CNFG", q, {"HW_RANGE.I_NAME", 1});
  // A readout offers selection 0, the 4-20 mA range, whatever the range entry says.
  ch.add<ISw>("RO_RNG_SW", q, {"RO_CNFG.EQ", 0, "RNG_TO_CNFG.I_SUBTRACT"});
  sampled<SampledITune>(ch, q, "ACT_RANGE_SEL", 1, 0, 1, "CNFG_ENBL.B_NAME", "SAMPLE_PULSE.B_NAME", "RO_RNG_SW.I_SW",
                        0, 1, false);
  ch.add<ICompare>("ACT_CNFG_200", q, {"ACT_RANGE_SEL.SAMP_ITUNE", 1});
  // Each range keeps its own pair of current entries, so changing the range and back does not
  // overwrite the other range's calibration.
  const auto current = [&](const char* block, double init, double lo, double hi, const char* item, const char* alias) {
    auto& b = ch.add<AName>(block, q);
    ch.tunable(b.IN, init, lo, hi, {.item = item, .write_level = 2});
    ch.alias(alias, b.IN);
  };
  current("MA_AT_0_RNG0", 4, 0, 25, "QT_MIN_RNG0", "MA_0_RNG0_C");
  current("MA_AT_0_RNG1", 0, -10, 220, "QT_MIN_RNG1", "MA_0_RNG1_C");
  current("MA_AT_100_RNG0", 20, 0, 25, "QT_MAX_RNG0", "MA_100_RNG0_C");
  current("MA_AT_100_RNG1", 200, -10, 220, "QT_MAX_RNG1", "MA_100_RNG1_C");
  ch.add<ASw>("MIN_MA", q, {"ACT_CNFG_200.EQ", "MA_AT_0_RNG1.A_NAME", "MA_AT_0_RNG0.A_NAME"});
  ch.add<ASw>("MAX_MA", q, {"ACT_CNFG_200.EQ", "MA_AT_100_RNG1.A_NAME", "MA_AT_100_RNG0.A_NAME"});
  ch.add<BName>("CAL_SMPL_PULSE", q, {"CALMODE.CAL_SAMPL_OK.B_NAME"});
  ch.add<Or<2>>("CAL_OR_CNFG_PLS", q, {"CAL_SMPL_PULSE.B_NAME", "SAMPLE_PULSE.B_NAME"});
  // The stored current is limited to -210..210 although the entries go up to 220: an entry of 220
  // is sampled as 210.
  sampled<SampledTune>(ch, q, "ACT_MIN_VAL", 4, -210, 210, "CAL_OR_CNFG.OR", "CAL_OR_CNFG_PLS.OR", "MIN_MA.A_SW",
                       -220, 220, false);
  // For a readout the fixed 4 mA, and 20 mA at RO_MAX, replace the sampled currents after
  // sampling, so calibrated values stay stored and apply again when the function changes back.
  ch.add<ASw>("RO_MIN", q, {"RO_CNFG.EQ", 4.0, "ACT_MIN_VAL.SAMP_TUNE"});
  ch.alias("MA_0_OUT", ch.add<AName>("MA_0", q, {"RO_MIN.A_SW"}).A_NAME);
  // These blocks read CAL_OR_CNFG, CAL_OR_CNFG_PLS and MAX_MA, all placed through q, so tail must
  // lie later in the pass than q to use this pass's values.
  sampled<SampledTune>(ch, tail, "ACT_MAX_VAL", 20, -210, 210, "CAL_OR_CNFG.OR", "CAL_OR_CNFG_PLS.OR", "MAX_MA.A_SW",
                       -220, 220, false);
  ch.add<ASw>("RO_MAX", tail, {"RO_CNFG.EQ", 20.0, "ACT_MAX_VAL.SAMP_TUNE"});
  ch.alias("MA_100_OUT", ch.add<AName>("MA_100", tail, {"RO_MAX.A_SW"}).A_NAME);
}

// Unlike the currents, the dither goes from its entry straight to the output pin with no sampling,
// so a change does not wait for configuration or calibration.
void act_slow_dither(SheetDecl& ch, PassSeq& q) {
  auto& d = ch.add<AName>("ACT_DITHER", q);
  ch.tunable(d.IN, 0, 0, 10, {.item = "QT_ACT_DITHER", .write_level = 2});
  ch.alias("DITHER_C", d.IN);
  ch.alias("DITHER_OUT", d.A_NAME);
}

// Needs RO_CNFG from act_slow_range and ACT_FUNCTION from act_slow_function. The forcing enable is
// the stroke latch of HP_DRIVER, the same signal for both channels; what keeps a readout channel
// apart is RO_NOT in CNFG_AS_ACT.
void act_slow_forcing(SheetDecl& ch, PassSeq& q, int n) {
  // Texts and forcing enables.
  auto& text = ch.add<IToStr<5>>("ACT_FUNC_SEL_STRG", q, {"ACT_FUNCTION.SAMP_ITUNE"});
  text.text = kActFunctionTexts;
  text.dflt = "Not Used";
  ch.alias("IS_RO_OUT", ch.add<BName>("ACT_IS_RO", q, {"RO_CNFG.EQ"}).B_NAME);
  auto& tag = ch.add<SName>("ACT_TAG", q);
  ch.tune(tag.IN, Tune{.saved = true, .item = "QT_ACT_TAG", .text = n == 1 ? "ACT 01" : "ACT 02 Tag"});
  ch.alias("TAG_C", tag.IN);
  ch.alias("TAG_OUT", tag.S_NAME);
  ch.add<Not>("RO_NOT", q, {"RO_CNFG.EQ"});
  ch.add<BName>("FORCE_EN", q, {"HP_DRIVER.STRK_LTCH.LATCH_R"});
  ch.add<And<2>>("CNFG_AS_ACT", q, {"RO_NOT.NOT", "FORCE_EN.B_NAME"});
  forcing::commands(ch, q, 2);
  // Units.
  auto& units = ch.add<SName>("ENG_UNITS", q);
  ch.tune(units.IN, Tune{.saved = true,
                         .item = "QT_ACT_ENG_UNITS",
                         .text = n == 1 ? "ACT 01 RO Eng Units" : "ACT 02 RO Eng Units"});
  ch.alias("ENG_UNITS_C", units.IN);
  // A readout shows the operator's unit text; the valve demands are in percent, so every other
  // function shows "%".
  auto& usw = ch.add<SSw>("ENG_UNITS_SW", q);
  ch.wire(usw.CTRL, "RO_CNFG.EQ");
  ch.wire(usw.NO, "ENG_UNITS.S_NAME");
  ch.tune(usw.NC, Tune{.saved = true, .text = "%"});
  ch.alias("ENG_UNITS_OUT", usw.OUT);
  // Go-to value: restarts at 0 each time forcing becomes enabled.
  forcing::entry(ch, q, {0, 0, 100, "FORCE_EN.B_NAME"});
  // GOTO_OS comes before the two users of its one-shot, the taken entry and the actions, so that
  // one pulse both takes the go-to value and starts the move in the same pass.
  forcing::go_pulse(ch, q, "GOTO_OS");
  forcing::taken_entry(ch, q, "GOTO_OS.ONE_SHOT");
  ch.add<BName>("FORCE_FINH", q, {"CALMODE.NOTCALMODE.B_NAME"});
  ch.add<AName>("FORCE_RATE", q, {"CNFG_ACT.ACT_FORCE_RATE.SAMP_TUNE"});
  // Command conditioning, the three actions and the ramp, over 0 ... 100 %.
  forcing::actions(ch, forcing::in(q), {"FORCE_EN.B_NAME", "GOTO_OS.ONE_SHOT", 0.0, 100.0});
  // Outputs.
  ch.alias("FUNCT_STRG_OUT", ch.add<SName>("FUNCT_STRG", q, {"ACT_FUNC_SEL_STRG.I_TO_STR"}).S_NAME);
  ch.alias("RANGE_OUT", ch.add<IName>("RANGE", q, {"ACT_RANGE_SEL.SAMP_ITUNE"}).I_NAME);
  // This and the RO_HI and RO_LOW entries below are raw operator values. The 10 ms half samples
  // them into RO_FUNCTION, MAX and MIN, and those govern the output.
  auto& ro = ch.add<IName>("RO_FUNCT", q);
  ch.tunable(ro.IN, 1, 1, 55, {.item = "QT_ACT_RO_FUNCT", .enumeration = "QT_ACT_RO_FUNCT_Enum", .write_level = 3});
  ch.enumeration(ro.IN, readout_enum());
  ch.alias("RO_FUNCT_C", ro.IN);
  auto& hi = ch.add<AName>("RO_HI", q);
  ch.tunable(hi.IN, 100, -kBig, kBig, {.item = "QT_ACT_RO_HI", .write_level = 3});
  ch.alias("RO_HI_C", hi.IN);
  auto& lo = ch.add<AName>("RO_LOW", q);
  ch.tunable(lo.IN, 0, -kBig, kBig, {.item = "QT_ACT_RO_LOW", .write_level = 3});
  ch.alias("RO_LOW_C", lo.IN);
  auto& flt = ch.add<BName>("RO_RDBK_FLT_EN", q);
  ch.tunable(flt.IN, false, {.item = "QT_RO_RDBK_FLT", .write_level = 3});
  ch.alias("RO_RDBK_FLT_C", flt.IN);
  ch.alias("RO_RDBK_FLT_EN_OUT", flt.B_NAME);
  ch.alias("RO_STRING_OUT", ch.add<SName>("RO_STRING", q, {"ACT_RO_FUNCT_STRG.I_TO_STR"}).S_NAME);
  ch.add<IName>("WIZ_RO_FUNCT", q, {sheet_pin("RO_WIZFUN_ACT", n, "I_NAME")});
}

// Takes no PassSeq because the delays belong at the end of the pass, after the blocks whose flags
// they carry to the next one.
void act_slow_delays(SheetDecl& ch) { forcing::delays(ch); }
