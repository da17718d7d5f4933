/*
 * Builds an analog output channel from named blocks: the function in force selects a signal, which
 * is scaled over MIN..MAX, clamped to the channel's current limits and then possibly replaced by a
 * forced current. The fast functions do this work; ao_slow_half supplies the sampled range,
 * limits, forcing latch, setpoint ramp and texts they read by pin name. Entries travel from the
 * fast AO_SW into FUNCTION in the slow half and back to the fast selector, so a channel needs both
 * halves. declare_node_ao_channel assembles a complete channel and fixes its place in the task
 * order.
 */
#include "application/analog_out/ao_channel.h"

#include <vector>

#include "application/analog_out/forcing.h"
#include "blocks/action_n.h"
#include "blocks/ao_channel.h"
#include "blocks/compare.h"
#include "blocks/hmi.h"
#include "blocks/latches.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/select.h"
#include "blocks/texts.h"
#include "blocks/timers.h"
#include "blocks/tunables.h"
#include "blocks/unit_delay.h"

// Function n has its text at index n - 1, and the same n picks input LIST_n of the selector.
// Inserting or moving a text would therefore mislabel the signals after it, here and in the
// actuator channels' readout, which share this table.
const std::array<const char*, 55> kAoFunctionTexts = {
    "--- Not Used ---",
    "Actual Shaft Speed",
    "Speed Reference Setpoint",
    "Remote Speed Setpoint",
    "Load Share Input",
    "Synchronizing Input",
    "Generator Load",
    "Cascade Input Signal",
    "Cascade Setpoint",
    "Remote Cascade Setpoint",
    "Auxiliary Input Signal",
    "Auxiliary Setpoint",
    "Remote Auxiliary Setpoint",
    "Spare 14",
    "Spare 15",
    "Spare 16",
    "Valve Limiter Setpoint",
    "LSS Value",
    "HP Valve Demand",
    "HP2 Valve Demand",
    "Inlet Pressure Input",
    "I/H Actuator 1 Feedback Readout",
    "I/H Actuator 2 Feedback Readout",
    "Isolated PID Dmd Output",
    "Isolated PID PV Input Signal",
    "Isolated PID Setpoint",
    "Remote Isolated PID Setpoint",
    "Remote KW Setpoint",
    "Exhaust Pressure Input",
    "HP Valve Feedback Position",
    "HP2 Valve Feedback Position",
    "Signal Monitoring #1",
    "Signal Monitoring #2",
    "Signal Monitoring #3",
    "Start Temperature 1",
    "Start Temperature 2",
    "LP Valve Demand",
    "LP Valve Limiter Setpoint",
    "Extraction/Admission Input",
    "Extraction/Admission Setpoint",
    "Exhaust Pressure Setpoint",
    "Inlet Pressure Setpoint",
    "Speed/Load Demand (S Demand)",
    "Extraction/Admission Demand (P Demand)",
    "Inlet Pressure Demand (Q Demand)",
    "Exhaust Pressure Demand (R Demand)",
    "Spare_47",
    "Spare_48",
    "Spare_49",
    "Spare_50",
    "Spare_51",
    "Spare_52",
    "Spare_53",
    "Spare_54",
    "Spare_55",
};

namespace {

constexpr double kBig = 1.0e38;
constexpr double kIntBound = 10000000.0;

EnumDecl function_enum() {
  EnumDecl e{"QT_AO_FUNCT_Enum", {}, "Not Used"};
  for (int n = 1; n <= 55; ++n) e.elements.emplace_back(n, kAoFunctionTexts[static_cast<std::size_t>(n - 1)]);
  return e;
}

// The text is marked as saved, and item is the name under which it is declared for the operator;
// callers add the alias themselves.
void text_tunable(SheetDecl& ch, PinC& pin, const std::string& text, const std::string& item) {
  ch.tune(pin, Tune{.saved = true, .item = item, .text = text});
}

}  // namespace

// list_prefix must end just before the number: "AO_MUX.SEL_OUTS.LIST_" with n = 19 gives LIST_19.
// Scaling comes before the clamp, so a signal outside MIN..MAX still ends within CHAN_LO..CHAN_HI,
// by default 0 to 25 mA.
void ao_fast_select(SheetDecl& ch, PassSeq& q, const std::string& list_prefix) {
  auto& sel = ch.add<AMuxN1<55>>("SEL", q);
  ch.wire(sel.SEL, "FUNCTION.SAMP_ITUNE");
  for (int n = 1; n <= 55; ++n) ch.wire(sel.IN[static_cast<std::size_t>(n - 1)], list_prefix + std::to_string(n));
  ch.add<AoScale>("OUTPUT", q, {"SEL.A_MUX_N_1", "MIN.SAMP_TUNE", "MAX.SAMP_TUNE"});
  ch.add<AoClamp>("CHAN", q, {"OUTPUT.CALCULATE", "CHAN_LO.A_NAME", "CHAN_HI.A_NAME"});
}

// Forcing acts after the clamp, so the setpoint does not pass through CHAN_LO and CHAN_HI; its
// bounds come from the ramp's own range. release_step is stored as a float in the block's step,
// and MA_SIGNAL carries the result, forced or not.
void ao_fast_force(SheetDecl& ch, PassSeq& q, double release_step) {
  auto& force = ch.add<AoForce>("FORCE", q,
                                {"CHAN.A_LIMITER", "FRC_ENBL.LATCH_R", "FORCE_FINH.B_NAME", "FORCE_SETPT.RAMP"});
  force.step = static_cast<float>(release_step);
  auto& out = ch.add<AName>("MA_SIGNAL", q, {"FORCE.AO_FORCE"});
  ch.alias("MA_SIGNAL_OUT", out.A_NAME);
}

// A fault is reported when all three hold: the operator has enabled it, the hardware reports it
// and the function is greater than 1. An unused output thus raises no fault even with the enable
// on.
void ao_fast_fault(SheetDecl& ch, PassSeq& q, Src hardware_fault) {
  ch.add<BName>("CHN_RDBK_FLT", q, {std::move(hardware_fault)});
  ch.add<And<3>>("RDBK_FLT_ENBL", q, {"ENBL_RDBK_FLT.B_NAME", "CHN_RDBK_FLT.B_NAME", "USED.GT"});
  auto& flt = ch.add<BName>("DBK_FLT", q, {"RDBK_FLT_ENBL.AND"});
  ch.alias("RDBK_FLT_OUT", flt.B_NAME);
}

// The two sequences let a caller put the function choice and the value copy in different tasks.
// VAL copies the selected signal before scaling, so VALUE_OUT is in the signal's own units, not in
// mA.
void ao_fast_end(SheetDecl& ch, PassSeq& sw, PassSeq& val) {
  ch.add<ISw>("AO_SW", sw, {"WIZ_ENA.B_NAME", "WIZ_FUNCT.I_NAME", "FUNCT.I_NAME"});
  auto& v = ch.add<AName>("VAL", val, {"SEL.A_MUX_N_1"});
  ch.alias("VALUE_OUT", v.A_NAME);
}

// AO_SW offers the function, and the pulse loads it while configuration is enabled; the stored
// value stays within 1..55. With with_copy false the caller must place FUNCT_INT itself, as
// ao_slow_half does for a node channel, where the copy runs later than the function.
void ao_function(SheetDecl& ch, PassSeq& q, const AoChannelWiring& w, bool with_copy) {
  auto& f = ch.add<SampledITune>("FUNCTION", q);
  ch.tunable(f.TUNE, 1, 1, 55);
  ch.wire(f.ENBL_ENTER, 1);
  ch.wire(f.LO_LIM, -kIntBound);
  ch.wire(f.HI_LIM, kIntBound);
  ch.wire(f.LOAD, w.sample_pulse);
  ch.wire(f.LOAD_VAL, "AO_SW.I_SW");
  ch.wire(f.ENABLE, w.cnfg_enable);
  if (!with_copy) return;
  auto& fi = ch.add<IName>("FUNCT_INT", q, {"FUNCTION.SAMP_ITUNE"});
  ch.alias("FUNCT_INT_OUT", fi.I_NAME);
}

void forcing_commands(SheetDecl& ch, SplitPlace& at) { forcing::commands(ch, at.at("COMMANDS"), 2); }

// The inhibit works on both sides of the latch: it blocks FRC_EN and raises FRC_DIS, so forcing
// cannot start under it and a running force is dropped. Once it clears, forcing stays off until
// FORCE_EN is given, since the latch has been reset.
void forcing_enable(SheetDecl& ch, SplitPlace& at, const std::string& inhibit, const ForcingRange& r) {
  auto& en = ch.add<BName>("FORCE_EN", at.at("FORCE_EN"));
  ch.tunable(en.IN, false, {.item = "QT_FORCE_EN", .write_level = 2});
  ch.alias("FORCE_EN_IN", en.IN);
  ch.add<BName>("FORCE_FINH", at.at("FORCE_FINH"), {inhibit});
  ch.add<Not>("NOT_INH", at.at("NOT_INH"), {"FORCE_FINH.B_NAME"});
  ch.add<And<2>>("FRC_EN", at.at("FRC_EN"), {"FORCE_EN.B_NAME", "NOT_INH.NOT"});
  auto& dis = ch.add<BName>("FORCE_DIS", at.at("FORCE_DIS"));
  ch.tunable(dis.IN, false, {.item = "QT_FORCE_DIS", .write_level = 2});
  ch.alias("FORCE_DIS_IN", dis.IN);
  ch.add<Or<2>>("FRC_DIS", at.at("FRC_DIS"), {"FORCE_FINH.B_NAME", "FORCE_DIS.B_NAME"});
  ch.add<LatchR>("FRC_ENBL", at.at("FRC_ENBL"), {"FRC_EN.AND", "FRC_DIS.OR"});
  // The go-to value restarts at the low bound each time forcing is enabled.
  forcing::entry(ch, at.at("ENTR_SETPT"), {4, r.goto_lo, r.goto_hi, "FRC_ENBL.LATCH_R"});
  // The one-shot precedes the taken entry because the entry is accepted on that pulse;
  // forcing_ramp later uses the same pulse to start the move.
  forcing::go_pulse(ch, at.at("GOTO_VAL_SAMP"), "GOTO_VAL_SAMP");
  forcing::taken_entry(ch, at.at("ENTR_SETPT_A_SW"), "GOTO_VAL_SAMP.ONE_SHOT");
}

// The lambda looks up the place of each action block by its name, so the ramp's blocks can fall on
// either side of the split. Call it after forcing_enable, whose latch and go-to pulse it reads.
void forcing_ramp(SheetDecl& ch, SplitPlace& at, const ForcingRange& r) {
  ch.add<AName>("FORCE_RATE", at.at("FORCE_RATE"), {r.rate});
  forcing::actions(ch, [&](const char* name) -> PassSeq& { return at.at(name); },
                   {"FRC_ENBL.LATCH_R", "GOTO_VAL_SAMP.ONE_SHOT", r.low_pos, r.high_pos});
  forcing::delays(ch);
}

// Blocks are placed in call order through SplitPlace, with split naming the block at which the
// sequence is cut, so moving a declaration can move it to the other task. With node true the
// function sampling and its copy are declared here; otherwise the caller has to add them through
// ao_function.
void ao_slow_half(SheetDecl& ch, PassSeq& first, PassSeq& second, const std::string& split,
                  const AoChannelWiring& w, bool node) {
  SplitPlace at{first, second, split};
  auto& hi = ch.add<AName>("CHAN_HI", at.at("CHAN_HI"));
  ch.tunable(hi.IN, 25, 0, 25);
  auto& lo = ch.add<AName>("CHAN_LO", at.at("CHAN_LO"));
  ch.tunable(lo.IN, 0, 0, 25);
  ch.add<BName>("CNFG_ENBL", at.at("CNFG_ENBL"), {w.cnfg_enable});
  forcing_commands(ch, at);
  if (node) ao_function(ch, at.at("FUNCTION"), w, false);
  // Function 1 means not used: it makes EQ true and disables the channel, while 2 to 55 make GT
  // true. GT also gates the readback fault in the fast half.
  ch.add<ICompare>("USED", at.at("USED"), {"FUNCTION.SAMP_ITUNE", 1});
  ch.alias("CHN_DISABLE_OUT", ch.add<BName>("DISABL", at.at("DISABL"), {"USED.EQ"}).B_NAME);
  ch.alias("CHN_ENABLE_OUT", ch.add<BName>("ENABL", at.at("ENABL"), {"USED.GT"}).B_NAME);
  auto& rdbk = ch.add<BName>("ENBL_RDBK_FLT", at.at("ENBL_RDBK_FLT"));
  ch.tunable(rdbk.IN, w.readback_enabled, {.item = "QT_ENBL_RDBK_FLT", .write_level = 3});
  ch.alias("ENBL_RDBK_FLT_C", rdbk.IN);
  auto& units = ch.add<SName>("ENG_UNITS", at.at("ENG_UNITS"));
  text_tunable(ch, units.IN, "Eng Units", "QT_ENG");
  ch.alias("ENG_UNITS_C", units.IN);
  ch.alias("ENG_UNITS_OUT", units.S_NAME);
  // Go-to values are held to 4..20 mA, while the ramp itself may travel over the wider 0..25 mA.
  const ForcingRange mA{4.0, 20.0, 0.0, 25.0, "CNFG_AO.AO_FORCE_RATE.SAMP_TUNE"};
  forcing_enable(ch, at, w.force_inhibit, mA);
  auto& text = ch.add<IToStr<55>>("FDBK", at.at("FDBK"), {"FUNCTION.SAMP_ITUNE"});
  text.text = kAoFunctionTexts;
  text.dflt = "Default";
  // Reports the flag of the FORCE block in the fast half, that is, what the override is doing
  // rather than what the latch asks for.
  ch.alias("FORCE_ACTIVE_OUT", ch.add<BName>("FORCE_ACTIVE", at.at("FORCE_ACTIVE"), {"FORCE.FRC"}).B_NAME);
  forcing_ramp(ch, at, mA);
  auto& funct = ch.add<IName>("FUNCT", at.at("FUNCT"));
  ch.tunable(funct.IN, 1, 1, 55, {.item = "QT_AO_FUNCT", .enumeration = "QT_AO_FUNCT_Enum", .write_level = 3});
  ch.enumeration(funct.IN, function_enum());
  ch.alias("FUNCT_C", funct.IN);
  if (node) {
    auto& fi = ch.add<IName>("FUNCT_INT", at.at("FUNCT_INT"), {"FUNCTION.SAMP_ITUNE"});
    ch.alias("FUNCT_INT_OUT", fi.I_NAME);
  }
  ch.alias("FUNCT_STRG_OUT", ch.add<SName>("FUNCT_STRG", at.at("FUNCT_STRG"), {"FDBK.I_TO_STR"}).S_NAME);
  // Declares an entry and the sampled value that follows it; pulse also places SAMPLE_PULSE
  // between the two. The range limits are open at both ends, and nothing here compares high with
  // low.
  const auto range = [&](const char* entry, const char* sampled, double init, const char* item, const char* alias,
                         bool pulse) {
    auto& in = ch.add<AName>(entry, at.at(entry));
    ch.tunable(in.IN, init, -kBig, kBig, {.item = item, .write_level = 3});
    ch.alias(alias, in.IN);
    if (pulse) ch.add<BName>("SAMPLE_PULSE", at.at("SAMPLE_PULSE"), {w.sample_pulse});
    auto& t = ch.add<SampledTune>(sampled, at.at(sampled));
    ch.tunable(t.TUNE, init, -kBig, kBig);
    ch.wire(t.ENBL_ENTER, 0);
    ch.wire(t.LO_LIM, -kBig);
    ch.wire(t.HI_LIM, kBig);
    // MAX runs before the pulse's copy of this pass: it sees the last pass's.
    ch.wire(t.LOAD, pulse ? Src("SAMPLE_PULSE.B_NAME") : prev("SAMPLE_PULSE.B_NAME"));
    ch.wire(t.LOAD_VAL, std::string(entry) + ".A_NAME");
    ch.wire(t.ENABLE, "CNFG_ENBL.B_NAME");
  };
  // The order matters: MAX comes first and uses the previous pass's pulse, MIN follows the fresh
  // copy. After one pulse MIN loads in that pass and MAX one pass, 160 ms, later, so for that pass
  // the scaling can combine the new low with the old high.
  range("RANGE_HI", "MAX", 100, "QT_AO_HI", "RANGE_HI_C", false);
  range("RANGE_LO", "MIN", 0, "QT_AO_LOW", "RANGE_LO_C", true);
  ch.alias("RANGE_HIGH_OUT", ch.add<AName>("RANGE_HIGH", at.at("RANGE_HIGH"), {"MAX.SAMP_TUNE"}).A_NAME);
  ch.alias("RANGE_LOW_OUT", ch.add<AName>("RANGE_LOW", at.at("RANGE_LOW"), {"MIN.SAMP_TUNE"}).A_NAME);
  auto& tag = ch.add<SName>("TAG", at.at("TAG"));
  text_tunable(ch, tag.IN, w.tag, "QT_AO_TAG");
  ch.alias("TAG_C", tag.IN);
  ch.alias("TAG_OUT", tag.S_NAME);
  auto& wiz = ch.add<BName>("WIZ_ENA", at.at("WIZ_ENA"));
  auto& wiz_f = ch.add<IName>("WIZ_FUNCT", at.at("WIZ_FUNCT"));
  // A node channel has its own wizard pins, open to be set from outside through the aliases; other
  // channels are wired to the sources in w. The AO_SW of the fast half reads both blocks in either
  // case.
  if (node) {
    ch.tunable(wiz.IN, false, {.item = "WIZ_ENA_IN"});
    ch.tunable(wiz_f.IN, 1, 1, 55, {.item = "WIZ_FUNCT_C"});
    ch.alias("WIZ_ENA_IN", wiz.IN);
    ch.alias("WIZ_FUNCT_C", wiz_f.IN);
  } else {
    ch.wire(wiz.IN, w.wiz_enable);
    ch.wire(wiz_f.IN, w.wiz_funct);
  }
}

// Expects node and output to be 1 or 2, because k indexes the task table below. Example: node 2,
// output 1 gives k = 2, the fast key 3200, and tasks 183 and 184 for the slow half.
void declare_node_ao_channel(AppDecl& app, int node, int output) {
  const std::string sheet = "KO" + std::to_string(node) + "_AIO";
  SheetDecl& ch = app.sheet(sheet).instance("CNFG_AO_" + std::to_string(output));
  const int k = 2 * (node - 1) + (output - 1);  // 0 .. 3 in the order of the 20 ms pass
  // 20 ms: steps 1-6 of all four channels in _R20_TASK_14; step 7 and the end
  // of the pass in _R20_TASK_24 (node 1) or _R20_TASK_29/30 (node 2).
  PassSeq q{RateGroup::R20, 14, 3000 + 100 * k};
  ao_fast_select(ch, q, "AO_MUX.SEL_OUTS.LIST_");
  ao_fast_force(ch, q, 2000.0);
  const int fault_fn = node == 1 ? 24 : 30;
  PassSeq tail{RateGroup::R20, fault_fn, 3000 + 100 * k};
  // The constant 0 stands in the place of the hardware fault, so RDBK_FLT_OUT of a node channel
  // stays false whatever its enable says.
  ao_fast_fault(ch, tail, 0);
  // This channel's function choice runs in task 29, ahead of its fault and value copy in task 30;
  // the other three keep all of them in one task.
  if (node == 2 && output == 1) {
    PassSeq sw{RateGroup::R20, 29, 3000};
    ao_fast_end(ch, sw, tail);
  } else {
    ao_fast_end(ch, tail, tail);
  }
  // 160 ms: two consecutive task functions, split as the node sheets cut them.
  const int first_fn[4] = {178, 179, 183, 184};
  // Neighbouring channels share a task: in 179 the second piece of k = 0 has key 1000 and runs
  // before the first piece of k = 1 with key 5010. Keep the second keys below 5000 to preserve
  // that order.
  PassSeq first{RateGroup::R160, first_fn[k], 5000 + 10 * k};
  // Node 1 output 2's second piece precedes the text half of node 2 input 1
  // in _R160_TASK_180 (keys from 100).
  PassSeq second{RateGroup::R160, first_fn[k] + 1, k == 1 ? 90 : 1000 + 300 * k};
  // The same signal enables configuration and inhibits forcing, so a node output cannot be forced
  // while its settings can be sampled. The wizard sources are not read for node channels.
  const AoChannelWiring w{.cnfg_enable = "CNFG_CAN2.CNFG_KORV.B_NAME",
                          .sample_pulse = "CNFG_CAN2.SAMPL_LIVE.AND",
                          .force_inhibit = "CNFG_CAN2.CNFG_KORV.B_NAME",
                          .wiz_enable = "",
                          .wiz_funct = "",
                          .tag = "KO" + std::to_string(node) + "_AO_" + std::to_string(output),
                          .readback_enabled = false};
  ao_slow_half(ch, first, second, node == 1 ? "RANGE_HIGH" : "ENBL_RDBK_FLT", w, true);
}
