// Speed-control sheet. 40 ms part: the selection of the speed-reference
// tracking rate, the reference handed to the display, and their copies into
// the speed interface sheet. 80 ms part: the start-sequence chart, which takes
// the turbine from shutdown through the idle levels to rated speed, holds and
// resumes the sequence, lowers back to idle, runs the overspeed test and
// follows a controlled stop; with its gate, idle hold timers, compares and
// delays.
#include <string>
#include <utility>
#include <vector>

#include "blocks/action_n.h"
#include "blocks/arith.h"
#include "blocks/charts.h"
#include "blocks/compare.h"
#include "blocks/enabled_group.h"
#include "blocks/latches.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/select.h"
#include "blocks/timers.h"
#include "blocks/unit_delay.h"
#include "executive/registry.h"

namespace {

// The start chart's transition conditions are action blocks with the constant
// qualifier 1: B_ACTION = (any set term) and not (any reset term). A term ""
// is an input the chart leaves unwired: a saved constant false that the
// service tool may set to force the condition on or off.
template <int NA, int NR>
void add_condition(SheetDecl& s, const std::string& name, PassSeq* seq, BlockGroup* group,
                   const std::vector<std::string>& set, const std::vector<std::string>& reset) {
  auto& c = seq ? s.add<BActionN<NA, NR>>(name, *seq, {1, 0}) : s.add<BActionN<NA, NR>>(name, *group, {1, 0});
  for (int k = 0; k < NA; ++k) {
    auto& in = c.IN[static_cast<std::size_t>(k)];
    if (set[static_cast<std::size_t>(k)].empty())
      s.constant(in, 0);
    else
      s.wire(in, set[static_cast<std::size_t>(k)]);
  }
  for (int k = 0; k < NR; ++k) {
    auto& rst = c.RST[static_cast<std::size_t>(k)];
    if (reset[static_cast<std::size_t>(k)].empty())
      s.constant(rst, 0);
    else
      s.wire(rst, reset[static_cast<std::size_t>(k)]);
  }
}

// The condition block `name`: evaluated in its place in the pass (seq), or
// only while the chart's gate is open (group).
void condition(SheetDecl& s, const std::string& name, PassSeq* seq, BlockGroup* group,
               const std::vector<std::string>& set, const std::vector<std::string>& reset = {}) {
  using Fn = void (*)(SheetDecl&, const std::string&, PassSeq*, BlockGroup*, const std::vector<std::string>&,
                      const std::vector<std::string>&);
  static const Fn table[3][6] = {
      {add_condition<1, 0>, add_condition<1, 1>, add_condition<1, 2>, add_condition<1, 3>, add_condition<1, 4>,
       add_condition<1, 5>},
      {add_condition<2, 0>, add_condition<2, 1>, add_condition<2, 2>, add_condition<2, 3>, add_condition<2, 4>,
       add_condition<2, 5>},
      {add_condition<3, 0>, add_condition<3, 1>, add_condition<3, 2>, add_condition<3, 3>, add_condition<3, 4>,
       add_condition<3, 5>},
  };
  table[set.size() - 1][reset.size()](s, name, seq, group, set, reset);
}

// A chart step whose transitions take the conditions in priority order and
// enter the given steps.
template <int N>
void chart_step(SheetDecl& s, const char* name, PassSeq& q, const std::vector<std::string>& conditions,
                const std::vector<std::string>& enters, bool initial = false) {
  auto& step = s.add<SfcStep<N>>(name, q);
  for (int k = 0; k < N; ++k) s.wire(step.IN[static_cast<std::size_t>(k)], conditions[static_cast<std::size_t>(k)]);
  s.step(step, initial, enters);
}

void declare_start_chart(SheetDecl& s);

void declare_SPDC(AppDecl& app) {
  SheetDecl& s = app.sheet("SPDC");
  SheetDecl& out = app.sheet("IFACE_OUT_SPEED");
  PassSeq q{RateGroup::R40, 20, 100};

  auto& rate = s.add<AMuxHss<8>>("TRACK_RATE", q);
  const char* conditions[] = {"ENTR_SETPT.IN_OVRSPD.B_SW", "REMOTE.REM_SEL_SW.B_SW", "REMOTE.N_MTCH_RTE.LATCH",
                              "IFACE_OUT_SPEED.CASCADE_ENABLED.B_NAME", "CASC_RATE.N_MATCHED.LATCH",
                              "IFACE_OUT_AUX.AUX_EN_CTL.B_NAME"};
  const char* values[] = {"SPDC.SW_ENTRD_O.A_SW", "REMOTE.RMT_RATE_SW.A_SW", "REMOTE.RMT_N_MTCH_RATE.A_SW",
                          "CNFG_CASC.SPD_MAX_RATE.A_NAME", "CASC_RATE.N_MTCHD.SAMP_TUNE"};
  for (std::size_t k = 0; k < 6; ++k) s.wire(rate.SEL[k], conditions[k]);
  for (std::size_t k = 0; k < 5; ++k) s.wire(rate.IN[k], values[k]);
  s.tunable(rate.IN[5], 200, 0.0099, 500);
  s.tunable(rate.SEL[6], false);
  s.tunable(rate.IN[6], 200, 0.0099, 500);
  s.wire(rate.SEL[7], "IFACE_OUT_MAN.ENABLED.B_NAME");
  s.tunable(rate.IN[7], 200, 0.0099, 500);
  s.add<ICompare>("RMT_MAX_RATE_SEL", q, {"TRACK_RATE.INT_SEL", 2});
  s.add<ICompare>("RMT_N_MTCH_RATE_SEL", q, {"TRACK_RATE.INT_SEL", 3});
  s.add<ASw>("SPD_REF", q, {"IFACE_OUT_LOAD.GEN_OP_OS.B_NAME", "MIN_REF.A_MIN", "SPEED_REF.RAMP"});
  auto& z_sp = s.block<ZMinus1>("Z_SETPOINT", RateGroup::R40);
  s.wire(z_sp.IN, "SPD_REF.A_SW");
  auto& z_rate = s.block<ZMinus1>("ZRATETRACK", RateGroup::R40);
  s.wire(z_rate.IN, "TRACK_RATE.A_MUX_HSS");

  out.add<BName>("RMT_MAX_RATE_SEL", q, {"SPDC.RMT_MAX_RATE_SEL.EQ"});
  out.add<BName>("RMT_N_MTCH_RATE_SEL", q, {"SPDC.RMT_N_MTCH_RATE_SEL.EQ"});
  out.add<AName>("SPD_REF", q, {"SPDC.SPD_REF.A_SW"});

  // The low-limit flag of the reference, with the other interface copies
  // after the limiter lags and the matched flags.
  PassSeq copies{RateGroup::R40, 20, 180};
  out.add<BName>("REF_LOW_LMT", copies, {"SPDC.SPEED_REF.P_LIM_8"});

  declare_start_chart(s);
}


// Names the chart's conditions read.
constexpr const char* ANY_SD = "SHUTDOWNS.ANY_SD.B_NAME";
constexpr const char* REF = "IFACE_OUT_SPEED.SPD_REF.A_NAME";
constexpr const char* IDLE_1 = "IFACE_IN_SPEED.IDLE_1.A_NAME";
constexpr const char* IDLE_2 = "IFACE_IN_SPEED.IDLE_2.A_NAME";
constexpr const char* IDLE_3 = "IFACE_IN_SPEED.IDLE_3.A_NAME";
constexpr const char* MIN_GOV = "IFACE_IN_SPEED.MIN_GOV.A_NAME";
constexpr const char* A08 = "A08_STEP.SFC_STEP";
constexpr const char* STOP = "IFACE_OUT_START.CSD_SEQ_ENABLED.B_NAME";
constexpr const char* HALT = "AUTO_SEQ.HALT.AND";
constexpr const char* NO_AUTO = "IFACE_IN_START.AUTO_SEQ_NOT.NOT";
constexpr const char* FORCE_MIN = "CRIT_SPD.FRC_TOMIN.B_ACTION";
constexpr const char* NO_IDLE = "NO_IDLE.AND";
constexpr const char* IDLE = "IDLE_RATE.IDLE.AND";
constexpr const char* IDLE_PLS = "IDLE_RATE.IDLE_PLS.OR";
constexpr const char* RATED_PLS = "IDLE_RATE.RATED_PLS.OR";
constexpr const char* NO_RBACK = "IDLE_RATE.NO_RBACK.B_NAME";
constexpr const char* GEN_BRKR = "IFACE_IN_SPEED.GEN_BRKR.B_NAME";
constexpr const char* USE_IDLE_2 = "IFACE_IN_SPEED.USE_IDLE_2.B_NAME";
constexpr const char* USE_IDLE_2_3 = "IFACE_IN_SPEED.USE_IDLE_2_3.B_NAME";
constexpr const char* SD_OR_RST = "TURB_TIME.SD_OR_RST.OR";

std::string cmp(const char* block) { return std::string(block) + ".A_COMPARE"; }
std::string eq(const char* block) { return std::string(block) + ".A_EQUAL"; }

// Idle hold timer of idle level n: latched once the reference and the speed
// have reached the level (until a shutdown or reset), it counts the hold time
// whatever step is active, and is cleared by a shutdown or reset with the
// speed below the level.
// The idle-1 timer runs only while the chart's gate is open.
void hold_timer(SheetDecl& s, PassSeq& q, int n, const char* reached, const char* hold_time,
                const char* below_level) {
  const std::string t = "A0" + std::to_string(2 * n);
  const std::string d = std::to_string(n);
  s.add<Or<2>>(t + "_OR", q, {eq(reached), cmp(reached)});
  s.add<LatchR>(t + "_LTCH", q, {t + "_OR.OR", SD_OR_RST});
  s.add<AName>("S3" + t + "_TMR", q, {hold_time});
  s.add<And<2>>("RST_IDLE_" + d, q, {SD_OR_RST, below_level});
  // Qualifier 6: stored and time-delayed.
  if (n == 1) {
    auto& gate = s.add<EnabledGroup>("TMR_GATE", q, {"ST_ENABLE.NOT"});
    s.add<BActionN<1, 1>>(t + "_TMR", gate.members, {6, "S3" + t + "_TMR.A_NAME", t + "_LTCH.LATCH_R", "RST_IDLE_" + d + ".AND"});
  } else {
    auto& tmr = s.add<BActionN<1, 2>>(t + "_TMR", q, {6, "S3" + t + "_TMR.A_NAME", t + "_LTCH.LATCH_R"});
    s.constant(tmr.RST[0], 0);
    s.wire(tmr.RST[1], "RST_IDLE_" + d + ".AND");
  }
}

void declare_start_chart(SheetDecl& s) {
  // _R80_TASK_19: the shutdown step, left 0.5 s after the shutdown flag has
  // cleared; the shutdown tag of the ready step; speed against the restart
  // threshold.
  PassSeq z00{RateGroup::R80, 19, 100};
  s.add<Delay>("DLY_Z00_C1", z00, {ANY_SD, 0, 0.5});
  s.add<BActionN<1, 1>>("Z00_C1", z00, {1, 0, 1, "DLY_Z00_C1.DELAY"});
  chart_step<1>(s, "Z00_STEP", z00, {"Z00_C1.B_ACTION"}, {"A00_STEP"}, true);
  s.add<BName>("A00_SD", z00, {ANY_SD});
  s.add<ACompare>("SPD_GT_IDL", z00, {"IFACE_IN_SPEED.SPEED.A_NAME", "MPU_OVRD.MIN_LVL_1.ADD"});
  s.add<Not>("SPD_LE_IDL", z00, {"SPD_GT_IDL.A_COMPARE"});

  // _R80_TASK_20, first: the ready step. A start pulse below the restart
  // threshold starts the sequence, one at or above it restarts a turning
  // turbine.
  PassSeq a00{RateGroup::R80, 20, 100};
  s.add<And<2>>("STRT", a00, {"START.PULSE.ONE_SHOT", "SPD_LE_IDL.NOT"});
  condition(s, "A00_C2", &a00, nullptr, {"STRT.AND"}, {"IFACE_OUT_START.STRT_INH.B_NAME", ""});
  s.add<And<2>>("RSTRT", a00, {"START.PULSE.ONE_SHOT", "SPD_GT_IDL.A_COMPARE"});
  condition(s, "A00_C3", &a00, nullptr, {"RSTRT.AND"}, {"IFACE_OUT_START.STRT_INH.B_NAME", ""});
  chart_step<3>(s, "A00_STEP", a00, {"A00_SD.B_NAME", "A00_C2.B_ACTION", "A00_C3.B_ACTION"},
                {"Z00_STEP", "A01_STEP", "A00ASTEP"});

  // _R80_TASK_27: the gate, compares and delays the conditions use.
  PassSeq q{RateGroup::R80, 27, 100};
  // Conditions marked gated freeze from the fourth pass of A08_STEP on.
  s.add<Delay>("DLY_BEAN", q, {A08, 0.2, 0});
  s.add<Not>("ST_ENABLE", q, {"DLY_BEAN.DELAY"});
  s.add<ACompare>("GT_L1", q, {REF, IDLE_1});
  s.add<ACompare>("LT_MIN_GOV", q, {MIN_GOV, REF});
  s.add<ACompare>("LT_L2", q, {IDLE_2, REF});
  s.add<ACompare>("GT_L2", q, {REF, IDLE_2});
  s.add<ACompare>("LT_L3", q, {IDLE_3, REF});
  s.add<Or<2>>("OR_OSPD", q, {"A09_STEP.SFC_STEP", "A10_STEP.SFC_STEP"});
  s.add<OneShot>("OR_OSPD_OS", q, {"OR_OSPD.OR", 0.2});
  s.add<Or<3>>("MV_REF", q, {"SPD_R_L.RSE_LWR.OR", "SPDC.ENTR_RESET.ONE_SHOT", "OR_OSPD_OS.ONE_SHOT"});
  s.add<Delay>("DLY_QUIT", q, {"IFACE_OUT_START.CSD_DISABLED.B_NAME", 0.2, 0});
  s.add<ACompare>("CP_MINCTRL", q, {IDLE_1, REF});
  s.add<Add<2>>("ADD_OFSET", q, {REF, 0.1});
  s.add<ACompare>("COMP_MN", q, {IDLE_1, "ADD_OFSET.ADD"});
  s.add<ACompare>("COMP_L2", q, {IDLE_2, REF});
  s.add<ACompare>("COMP_L3", q, {IDLE_3, REF});
  s.add<ACompare>("COMP_MINGO", q, {MIN_GOV, REF});
  s.add<Delay>("DLY_MOVE", q, {"MV_REF.OR", 0, 0.5});
  s.add<Delay>("DLY_ILDE", q, {IDLE, 0.2, 0});
  s.add<And<2>>("AND_NORBAC", q, {IDLE, NO_RBACK});
  s.add<Not>("NOPERM", q, {"B00_STEP.SFC_STEP"});
  s.add<ACompare>("SR__GE_MXG", q, {"IFACE_IN_SPEED.MAX_GOV.A_NAME", REF});
  s.add<Or<2>>("HHOR_EQUAL", q, {cmp("SR__GE_MXG"), eq("SR__GE_MXG")});
  s.add<Delay>("DLY_OFF", q, {"IFACE_OUT_SPEED.OSPD_TEST_EN.B_NAME", 0, 1.0});
  s.add<Or<2>>("LT_L2_OR", q, {cmp("LT_L2"), eq("LT_L2")});
  s.add<Or<2>>("LT_L3_OR", q, {cmp("LT_L3"), eq("LT_L3")});
  s.add<Or<2>>("LT_MG_OR", q, {cmp("LT_MIN_GOV"), eq("LT_MIN_GOV")});

  // _R80_TASK_31: the shutdown tags, the idle hold timers, their permissives,
  // the conditions and the steps.
  PassSeq c{RateGroup::R80, 31, 100};
  for (const char* tag : {"A01_SD", "A02_SD", "A03_SD", "A04_SD", "A05_SD", "A06_SD", "A07_SD", "A08_SD", "A09_SD",
                          "A10_SD", "A11_SD", "A12_SD", "Z01_SD", "A00ASD", "A02ASD"})
    s.add<BName>(tag, c, {ANY_SD});
  hold_timer(s, c, 1, "SR__GE_L1", "IFACE_OUT_START.LO_DLY_SEC.A_NAME", "SPD_LT_L1.NOT");
  hold_timer(s, c, 2, "SR__GE_L2", "IFACE_OUT_START.HI_DLY_SEC.A_NAME", "SPD_LT_L2.NOT");
  hold_timer(s, c, 3, "SR__GE_L3", "IFACE_OUT_START.HH_DLY_SEC.A_NAME", "SPD_LT_L3.NOT");
  constexpr const char* READY_1 = "START_TEMP.IDLE1_READY_USED.B_SW";
  constexpr const char* READY_2 = "START_TEMP.IDLE2_READY_USED.B_SW";
  constexpr const char* READY_3 = "START_TEMP.IDLE3_READY_USED.B_SW";
  s.add<And<3>>("A02_LVL_2", c, {"A02_TMR.B_ACTION", USE_IDLE_2, READY_1});
  s.add<And<3>>("A02_LVL_3", c, {"A02_TMR.B_ACTION", USE_IDLE_2_3, READY_1});
  s.add<And<2>>("A02_RATED", c, {"A02_TMR.B_ACTION", READY_1});
  s.add<And<3>>("A04_LVL_3", c, {"A04_TMR.B_ACTION", USE_IDLE_2_3, READY_2});
  s.add<And<2>>("A04_RATED", c, {"A04_TMR.B_ACTION", READY_2});
  s.add<And<2>>("A06_RATED", c, {"A06_TMR.B_ACTION", READY_3});
  s.add<And<3>>("A12_LVL_2", c, {"A02_TMR.B_ACTION", USE_IDLE_2, READY_1});
  s.add<And<3>>("A12_LVL_3", c, {"A04_TMR.B_ACTION", USE_IDLE_2_3, READY_2});
  s.add<BSw>("AS_2_IDLES", c, {USE_IDLE_2, "A04_TMR.B_ACTION", "A02_TMR.B_ACTION"});
  s.add<BSw>("AS_3_IDLES", c, {USE_IDLE_2_3, "A06_TMR.B_ACTION", "AS_2_IDLES.B_SW"});
  s.add<And<2>>("A12_RATED", c, {"AS_3_IDLES.B_SW", READY_3});
  s.add<And<3>>("LT_L2_GT_L1_TMR", c, {"A12_LVL_2.AND", "LT_L2_OR.OR", cmp("GT_L1")});
  s.add<And<3>>("LT_L3_GT_L2_TMR", c, {"A12_LVL_3.AND", "LT_L3_OR.OR", cmp("GT_L2")});
  s.add<And<2>>("LT_MG_GT_L3_TMR", c, {"LT_MG_OR.OR", "A12_RATED.AND"});

  // The conditions, step by step; those marked gated run only while the gate
  // is open and otherwise keep their value.
  auto& gate = s.add<EnabledGroup>("ST_GATE", c, {"ST_ENABLE.NOT"});
  BlockGroup* g = &gate.members;
  PassSeq* every = &c;
  auto gated = [&](const char* n, std::vector<std::string> set, std::vector<std::string> rst) {
    condition(s, n, nullptr, g, set, rst);
  };
  auto always = [&](const char* n, std::vector<std::string> set, std::vector<std::string> rst = {}) {
    condition(s, n, every, nullptr, set, rst);
  };
  const std::string L1 = "SR__GE_L1", L2 = "SR__GE_L2", L3 = "SR__GE_L3", MNG = "SR__GE_MNG", RAT = "SR__GE_RAT";
  auto reached = [](const std::string& x) { return std::vector<std::string>{x + ".A_COMPARE", x + ".A_EQUAL"}; };

  gated("A00AC2", {STOP}, {A08});
  gated("A00AC3", {"DLY_ON.DELAY"}, {A08, "DLY_OUT.DELAY"});

  gated("A01_C2", reached(L1), {"Z_HPRP.ZMINUS1_B", NO_IDLE, A08});
  gated("A01_C3", reached(L1), {"Z_HPRP.ZMINUS1_B", "AUTO_SEQ.CONTINUE.LATCH_R", NO_IDLE, NO_AUTO, A08});
  gated("A01_C4", {STOP}, {A08});
  gated("A01_C5", {NO_IDLE, "AND_RATED.AND"}, {A08, "A00_STEP.SFC_STEP"});

  gated("A02_C2", {"A02_LVL_2.AND"}, {NO_AUTO, A08, HALT});
  gated("A02_C3", {"A02_LVL_3.AND"}, {NO_AUTO, A08, HALT});
  gated("A02_C4", {"A02_RATED.AND"}, {NO_AUTO, A08});
  gated("A02_C5", {HALT}, {NO_AUTO, A08});
  gated("A02_C6", {STOP}, {"", A08});
  gated("A02_C7", {"IDLE_RATE.RATED.LATCH_R"}, {A08});
  gated("A02_C8", {"ENTR_SETPT.IN_OVRSPD.B_SW", "MV_REF.OR", ""}, {A08});
  gated("A02_C9", {NO_IDLE}, {A08});

  gated("A02AC2", reached(MNG), {A08});
  gated("A02AC3A", reached("CP_MINCTRL"), {A08, NO_AUTO, HALT});
  gated("A02AC3B", {cmp("COMP_MN")}, {A08});
  gated("A02AC4", reached("COMP_L2"), {"NO_L2.NOT", HALT, NO_AUTO, A08});
  gated("A02AC5", reached("COMP_L3"), {"NO_L3.NOT", HALT, NO_AUTO, A08});
  gated("A02AC6", reached("COMP_MINGO"), {IDLE, HALT, A08});
  gated("A02AC7", {STOP}, {A08});
  gated("A02AC9", {IDLE_PLS}, {NO_RBACK, A08, "DLY_MOVE.DELAY"});
  always("A02AC10", {FORCE_MIN});

  // Moving to idle 2 and to idle 3.
  for (const auto& [step, level] : {std::pair{"A03", L2}, std::pair{"A05", L3}}) {
    const std::string n = step;
    gated((n + "_C2").c_str(), reached(level), {A08});
    gated((n + "_C3").c_str(), {HALT}, {A08});
    gated((n + "_C4").c_str(), {"", STOP}, {A08});
    always((n + "_C6").c_str(), {FORCE_MIN});
  }

  gated("A04_C2", {"A04_LVL_3.AND"}, {A08});
  gated("A04_C3", {"A04_RATED.AND"}, {A08});
  gated("A04_C4", {HALT}, {A08});
  gated("A04_C5", {STOP}, {A08});
  always("A04_C7", {FORCE_MIN});

  gated("A06_C2", {"A06_RATED.AND"}, {A08});
  gated("A06_C3", {HALT}, {A08});
  gated("A06_C4", {"", STOP}, {A08});
  always("A06_C6", {FORCE_MIN});

  gated("A07_C2", {"", STOP}, {A08});
  always("A07_C3", reached(RAT), {A08, "AND_NO_IDL.AND"});
  always("A07_C4", {"MV_REF.OR", HALT, "AND_NORB.AND"}, {"SR__LT_MNG.NOT", A08, "AND_NO_IDL.AND"});
  always("A07_C5", {"DLY_ILDE.DELAY"}, {NO_RBACK, A08});
  gated("A07_C7", {HALT}, {A08, cmp("SR__GE_MNG")});
  always("A07_C8", {"AND_NORBAC.AND", "MV_REF.OR"}, {A08, cmp("SR__GE_MNG")});
  always("A07_C9", {FORCE_MIN});

  always("A08_C2", {"OSPD.OSPD_PLS.B_ACTION"}, {"OSPD.REF_CHK.AND", "NOPERM.NOT", "OSPD.OR_DISABLE.OR"});
  always("A08_C3", {"", STOP}, {""});
  always("A08_C5", {IDLE_PLS}, {"IDLE_RATE.NO_PRIOR.NOT", "DLY_MOVE.DELAY"});
  always("A08_C6", {IDLE_PLS}, {NO_RBACK, "REM_ACT.NOT", GEN_BRKR, "DLY_MOVE.DELAY"});
  always("A08_C7", {RATED_PLS}, {"REM_ACT.NOT", GEN_BRKR, cmp("SR__GE_RAT")});
  always("A08_C8", {FORCE_MIN});

  always("A09_C2", {""}, {""});  // never true: the test step leaves by shutdown, end of test or stop
  always("A09_C3", {"OSPD.DISABLED.NOT", "OSPD.OR_DISABLE.OR"}, {""});
  always("A09_C4", {"", STOP}, {""});

  always("A10_C2", {"HHOR_EQUAL.OR"}, {""});
  always("A10_C3", {"", STOP}, {""});
  always("A10_C5", {"OSPD.OSPD_PLS.B_ACTION"}, {"OSPD.REF_CHK.AND", "DLY_OFF.DELAY", "OSPD.OR_DISABLE.OR"});

  gated("A11_C2", {"", STOP}, {A08});
  gated("A11_C3", {"MV_REF.OR"}, {A08});
  gated("A11_C4", {RATED_PLS}, {A08});
  gated("A11_C6", {eq(L1.c_str())}, {A08});
  gated("A11_C7", {NO_IDLE}, {"CRIT_SPD.CRIT_BAND.OR"});

  gated("A12_C2", {"", STOP}, {A08});
  gated("A12_C3", {HALT}, {A08});
  always("A12AC10", {FORCE_MIN});
  gated("A12_C5", {"LT_L2_GT_L1_TMR.AND"}, {"NO_L2_W.NOT", HALT, NO_AUTO, A08});
  gated("A12_C6", {"LT_L3_GT_L2_TMR.AND"}, {"NO_L3_W.NOT", HALT, NO_AUTO, A08});
  gated("A12_C7", {"LT_MG_GT_L3_TMR.AND"}, {IDLE, HALT, A08});

  always("Z01_C2", {"CNTRL_STOP.Z_HPRPLIM.ZMINUS1_B", ""}, {""});
  always("Z01_C3", {"DLY_QUIT.DELAY"}, {""});

  // The steps: the shutdown transition first, then the conditions in priority order.
  auto b = [](const std::string& x) { return x + ".B_ACTION"; };
  chart_step<3>(s, "A00ASTEP", c, {"A00ASD.B_NAME", b("A00AC2"), b("A00AC3")}, {"Z00_STEP", "Z01_STEP", "A02ASTEP"});
  chart_step<5>(s, "A01_STEP", c, {"A01_SD.B_NAME", b("A01_C2"), b("A01_C3"), b("A01_C4"), b("A01_C5")},
                {"Z00_STEP", "A02_STEP", "A02ASTEP", "Z01_STEP", "A07_STEP"});
  chart_step<9>(s, "A02_STEP", c,
                {"A02_SD.B_NAME", b("A02_C2"), b("A02_C3"), b("A02_C4"), b("A02_C5"), b("A02_C6"), b("A02_C7"),
                 b("A02_C8"), b("A02_C9")},
                {"Z00_STEP", "A03_STEP", "A05_STEP", "A07_STEP", "A02ASTEP", "Z01_STEP", "A07_STEP", "A02ASTEP",
                 "A07_STEP"});
  chart_step<10>(s, "A02ASTEP", c,
                 {"A02ASD.B_NAME", b("A02AC2"), b("A02AC3A"), b("A02AC3B"), b("A02AC4"), b("A02AC5"), b("A02AC6"),
                  b("A02AC7"), b("A02AC9"), b("A02AC10")},
                 {"Z00_STEP", "A08_STEP", "A01_STEP", "A01_STEP", "A12_STEP", "A12_STEP", "A12_STEP", "Z01_STEP",
                  "A11_STEP", "A11_STEP"});
  chart_step<5>(s, "A03_STEP", c, {"A03_SD.B_NAME", b("A03_C2"), b("A03_C3"), b("A03_C4"), b("A03_C6")},
                {"Z00_STEP", "A04_STEP", "A02ASTEP", "Z01_STEP", "A11_STEP"});
  chart_step<6>(s, "A04_STEP", c, {"A04_SD.B_NAME", b("A04_C2"), b("A04_C3"), b("A04_C4"), b("A04_C5"), b("A04_C7")},
                {"Z00_STEP", "A05_STEP", "A07_STEP", "A02ASTEP", "Z01_STEP", "A11_STEP"});
  chart_step<5>(s, "A05_STEP", c, {"A05_SD.B_NAME", b("A05_C2"), b("A05_C3"), b("A05_C4"), b("A05_C6")},
                {"Z00_STEP", "A06_STEP", "A02ASTEP", "Z01_STEP", "A11_STEP"});
  chart_step<5>(s, "A06_STEP", c, {"A06_SD.B_NAME", b("A06_C2"), b("A06_C3"), b("A06_C4"), b("A06_C6")},
                {"Z00_STEP", "A07_STEP", "A02ASTEP", "Z01_STEP", "A11_STEP"});
  chart_step<8>(s, "A07_STEP", c,
                {"A07_SD.B_NAME", b("A07_C2"), b("A07_C3"), b("A07_C4"), b("A07_C5"), b("A07_C7"), b("A07_C8"),
                 b("A07_C9")},
                {"Z00_STEP", "Z01_STEP", "A08_STEP", "A08_STEP", "A11_STEP", "A02ASTEP", "A02ASTEP", "A11_STEP"});
  chart_step<7>(s, "A08_STEP", c,
                {"A08_SD.B_NAME", b("A08_C2"), b("A08_C3"), b("A08_C5"), b("A08_C6"), b("A08_C7"), b("A08_C8")},
                {"Z00_STEP", "A09_STEP", "Z01_STEP", "A11_STEP", "A11_STEP", "A07_STEP", "A11_STEP"});
  chart_step<4>(s, "A09_STEP", c, {"A09_SD.B_NAME", b("A09_C2"), b("A09_C3"), b("A09_C4")},
                {"Z00_STEP", "Z00_STEP", "A10_STEP", "Z01_STEP"});
  chart_step<4>(s, "A10_STEP", c, {"A10_SD.B_NAME", b("A10_C2"), b("A10_C3"), b("A10_C5")},
                {"Z00_STEP", "A08_STEP", "Z01_STEP", "A09_STEP"});
  chart_step<6>(s, "A11_STEP", c,
                {"A11_SD.B_NAME", b("A11_C2"), b("A11_C3"), b("A11_C4"), b("A11_C6"), b("A11_C7")},
                {"Z00_STEP", "Z01_STEP", "A02ASTEP", "A07_STEP", "A02_STEP", "A02ASTEP"});
  chart_step<7>(s, "A12_STEP", c,
                {"A12_SD.B_NAME", b("A12_C2"), b("A12_C3"), b("A12AC10"), b("A12_C5"), b("A12_C6"), b("A12_C7")},
                {"Z00_STEP", "Z01_STEP", "A02ASTEP", "A11_STEP", "A03_STEP", "A05_STEP", "A07_STEP"});
  chart_step<3>(s, "Z01_STEP", c, {"Z01_SD.B_NAME", b("Z01_C2"), b("Z01_C3")}, {"Z00_STEP", "A00_STEP", "A02ASTEP"});
}

}  // namespace

TC_REGISTER_SHEET(SPDC, "speed", declare_SPDC);
