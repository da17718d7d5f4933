// Droop: rated speed and droop scale, the kW path with its failure curve, the
// no-load sample at breaker closure, the deadband and load-setpoint reference
// values and the megawatt selection, on the bench stepped in whole frames.
//
// The gain, droop and control-mode sheets in the whole application: the stubs
// they still read, the task functions and order of their pieces, and their
// tunables and fixed inputs with the sheets' initial values and limits.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "support/link_checks.h"
#include "tests/application/speed/speed.h"

namespace {

// The kW loss test steps single passes of this group, because a feedback jump lasting one pass
// would go unseen if only the end of a longer run were checked.
constexpr RateGroup R10 = RateGroup::R10;
using Settings = std::vector<std::pair<const char*, double>>;

// Fixture for the droop tests. Tests that use `b` continue from the state left by their own
// earlier steps. Tests that loop over independent cases build a local bench instead, so that a
// held frequency, a sampled value or a lag from one case cannot colour the next.
struct Droop : ::testing::Test {
  // S_DROOP and GENERAL_MESS are here for the megawatt test; the local benches in the other tests
  // do with the DROOP sheet alone.
  Tc4Bench b{sheets_named({"DROOP", "S_DROOP", "GENERAL_MESS"})};
  // Writes the pins in list order without running a pass, so the whole set is in place before the
  // next run. When a pin is set twice, the later value stands.
  void apply(const Settings& settings) {
    for (const auto& [pin, v] : settings) b.set(pin, v);
  }
  // kW droop configured and selected, kW input healthy, 100 % = 100 kW.
  void kw_droop(double kw) {
    // With a maximum load of 100 the kW number is also the percentage. No pass runs here, so the
    // caller must step the bench, and a test that needs another maximum load has to set it after
    // this call.
    apply({{"CNFG_OPERATE.USE_KW_DROOP.B_NAME", 1}, {"CNFG_CHECK.KW1_SIG_USED.B_NAME", 1},
           {"IFACE_IN_SPEED.USE_KW_DROOP.B_NAME", 1}, {"IFACE_IN_SPEED.MAX_LOAD.A_NAME", 100},
           {"AI_MUX.KW_PV.A_NAME", kw}});
  }
  // Load in percent as the droop term uses it: the kW signal while kW droop is active, otherwise a
  // value derived from the speed demand.
  double feedback() const { return b.get("DROOP.DROOP_PV_SW.A_SW"); }
};

// Rated speed follows the frequency offset, and the droop scale follows the rated speed in use,
// not the configured one. The scale is in rpm per percent of load.
TEST_F(Droop, RatedSpeedUsedAndDroopScale) {
  // rated_used is rated x (standard Hz + offset) / standard Hz: 3000 x 50.5 / 50 = 3030.
  // rpm_per_pct is rated_used x droop % / 100, spread over 100 % load: 3030 x 4 % = 121.2 rpm, or
  // 1.212 per percent.
  struct Case {
    double freq_sel, rated, offset, droop;
    double rated_used, rpm_per_pct;
  } cases[] = {
      {2, 3600, 0, 5, 3600, 1.8},     // 60 Hz
      {1, 3000, 0.5, 4, 3030, 1.212},  // 50 Hz, +0.5 Hz moves rated by 30 rpm
  };
  for (const Case& c : cases) {
    // A new bench for each case, since the frequency selection holds its last valid value and
    // would otherwise carry over.
    Tc4Bench t{sheets_named({"DROOP"})};
    t.set("CNFG_OPERATE.FREQ.I_NAME", c.freq_sel);
    t.set("CNFG_SETPT.RATED.A_NAME", c.rated);
    t.set("IFACE_IN_SPEED.FREQ_OFFSET.A_NAME", c.offset);
    t.set("DROOP_SEL.DROOP_SETPOINT.RAMP", c.droop);
    t.set("SPD_SETPT.H_BL_SYNC.B_SW", 1);  // power-up preset of the minimum-load bias
    // The rated speed and the droop scale are worked out in the 160 ms group, so 400 ms leaves
    // room for two of its periods.
    t.run_ms(400);
    EXPECT_NEAR(t.get("DROOP.RATED_USED.MULTIPLY"), c.rated_used, 1e-3) << c.rated;
    EXPECT_NEAR(t.get("DROOP.RATED.A_NAME"), c.rated_used, 1e-3) << c.rated;
    EXPECT_NEAR(t.get("DROOP.DRP_SCALE.MULTIPLY"), c.rpm_per_pct, 1e-5) << c.rated;
    // The minimum-load bias is sampled as three percent of load in rpm: 5.4 rpm for the first
    // case, 3.636 rpm for the second. Both differ from the tunable's initial 10, so a missed
    // preset would show.
    EXPECT_NEAR(t.get("DROOP.F_MIN_LOAD.SAMP_TUNE"), 3 * c.rpm_per_pct, 1e-5) << c.rated;
    // A selection other than 1 or 2 keeps the frequency in use.
    const double hz = t.get("DROOP.STD_FREQ.A_MUX_N_1");
    // 3 is outside the two valid selections. The frequency was read before this change, so the
    // comparison shows that the old value is held and not replaced by a default.
    t.set("CNFG_OPERATE.FREQ.I_NAME", 3);
    t.run_ms(400);
    EXPECT_EQ(t.get("DROOP.STD_FREQ.A_MUX_N_1"), hz);
  }
}

// The droop term is the load percentage times the rpm per percent. 5 % droop of 3600 rpm is 180
// rpm for full load, or 1.8 rpm per percent.
TEST_F(Droop, KwDroopTermAtHalfLoad) {
  apply({{"CNFG_OPERATE.FREQ.I_NAME", 2}, {"CNFG_SETPT.RATED.A_NAME", 3600}, {"DROOP_SEL.DROOP_SETPOINT.RAMP", 5}});
  kw_droop(50);
  b.run_ms(1000);
  EXPECT_EQ(b.get("DROOP.KW_DROOP.AND"), 1);
  EXPECT_FLOAT_EQ(feedback(), 50);
  // 50 % x 1.8 rpm per percent = 90 rpm.
  EXPECT_NEAR(b.get("DROOP.DROOP.MULTIPLY"), 90, 1e-3);
  // Nothing limits a kW signal above maximum load.
  b.set("AI_MUX.KW_PV.A_NAME", 120);
  // 100 ms is enough here, because the kW steps run in the 20 ms group and the droop term in the
  // 10 ms group; the slower droop scale has not changed.
  b.run_ms(100);
  // 120 % x 1.8 = 216 rpm, more than the 180 rpm of full load, so a clamp at 100 % added to the kW
  // path would fail here.
  EXPECT_NEAR(b.get("DROOP.DROOP.MULTIPLY"), 216, 1e-3);
}

// A division by zero gives 1e34 with the sign of the dividend, and a dividend of zero counts as
// positive. Scaled to percent this becomes 1e36 for 0 kW and -1e36 for -5 kW.
TEST_F(Droop, ZeroMaximumLoadDividesByTheRule) {
  struct Case {
    // `pct` is the percentage before the lower limit, `floored` the value after it. The limit is
    // 0, so the negative result becomes 0 while the positive one passes through unchanged.
    double kw, pct, floored;
  } cases[] = {{0, 1e36, 1e36}, {-5, -1e36, 0}};
  for (const Case& c : cases) {
    kw_droop(c.kw);
    // Must follow kw_droop(), which sets the maximum load back to 100 in every round of the loop.
    b.set("IFACE_IN_SPEED.MAX_LOAD.A_NAME", 0);
    b.run_ms(100);
    EXPECT_FLOAT_EQ(b.get("DROOP.KW_PCT.MULTIPLY"), c.pct) << c.kw;
    EXPECT_FLOAT_EQ(b.get("DROOP.MIN_DROOP.A_MAX"), c.floored) << c.kw;
  }
}

// The kW signal is lost (or kW droop deselected) at 60 % kW with a
// speed-demand load of 55 %: the feedback goes on at 60 and follows the
// kW-fail curve through (55, 60) from 0 at no load to 100 at full load.
TEST_F(Droop, LeavingKwDroopContinuesWithoutAJump) {
  // Two ways out of kW droop: a fault of the signal and a deselection by the operator setting.
  // Both have to take the same samples and end on the same curve.
  const std::pair<const char*, double> ends[] = {{"AI_MUX.KWLOAD_PV_FLT.B_NAME", 1},
                                                 {"IFACE_IN_SPEED.USE_KW_DROOP.B_NAME", 0}};
  for (const auto& [pin, value] : ends) {
    Tc4Bench t{sheets_named({"DROOP"})};
    t.set("CNFG_OPERATE.USE_KW_DROOP.B_NAME", 1);
    t.set("CNFG_CHECK.KW1_SIG_USED.B_NAME", 1);
    t.set("IFACE_IN_SPEED.USE_KW_DROOP.B_NAME", 1);
    t.set("IFACE_IN_SPEED.MAX_LOAD.A_NAME", 100);
    t.set("AI_MUX.KW_PV.A_NAME", 60);
    // The breaker closes while the speed demand is still 0, which makes the no-load sample 0 and
    // the span the full 100 %. Setting the demand to 55 first would sample 55 as no load, and the
    // load would then read 0.
    t.set("IFACE_IN_SPEED.GEN_BRKR.B_NAME", 1);  // no-load demand sampled at 0
    t.run_ms(100);
    t.set("IFACE_OUT_VLV.LSS_OUT.A_NAME", 55);
    // Long enough for the 0.5 s lags in the droop path to settle, so that the load is at 55 within
    // the narrow tolerance below.
    t.run_ms(15000);
    // The two sources must disagree before the switch, 55 % from the demand and 60 % from kW; with
    // equal values a missing correction could not be seen.
    ASSERT_NEAR(t.get("DROOP.LSS_LOAD.MULTIPLY"), 55, 1e-3);
    ASSERT_FLOAT_EQ(t.get("DROOP.DROOP_PV_SW.A_SW"), 60);
    t.set(pin, value);
    // 30 passes are 300 ms, which takes in the 20 ms group that drops kW droop and at least one
    // period of the 160 ms group. A change to the uncorrected demand would show as 55, far outside
    // the 0.01 tolerance.
    for (int k = 0; k < 30; ++k) {
      t.run_passes(R10);
      ASSERT_NEAR(t.get("DROOP.DROOP_PV_SW.A_SW"), 60, 1e-2) << pin << " pass " << k;
    }
    EXPECT_EQ(t.get("DROOP.KW_DROOP.AND"), 0) << pin;
    // The two samples form the middle point of the curve: demand load 55 against kW load 60, both
    // held from the moment kW droop ended.
    EXPECT_NEAR(t.get("DROOP.LSS_LD_AT_FAIL_ADJ.SAMP_TUNE"), 55, 1e-3) << pin;
    EXPECT_FLOAT_EQ(t.get("DROOP.KW_AT_FAIL_ADJ.SAMP_TUNE"), 60) << pin;
    // Points 1/2 and 4/5 coincide by construction: the curve is always repaired from point 1.
    EXPECT_EQ(t.get("DROOP.ACT_CRV_AT_KW_FAIL.LIMIT_ALM"), 1) << pin;
    // The alarm together with first point 1 is the expected state here, not a sign of a bad
    // sample.
    EXPECT_EQ(t.get("DROOP.ACT_CRV_AT_KW_FAIL.FIRST_X_A"), 1) << pin;
    // Both ends of the curve and a point on its lower part: 27.5 is half of 55, so the feedback is
    // half of 60. The no-load sample is still 0, so demand and load percentage are the same
    // number.
    for (const auto& [demand, fb] : {std::pair{0.0, 0.0}, std::pair{27.5, 30.0}, std::pair{100.0, 100.0}}) {
      t.set("IFACE_OUT_VLV.LSS_OUT.A_NAME", demand);
      t.run_ms(15000);
      EXPECT_NEAR(t.get("DROOP.DROOP_PV_SW.A_SW"), fb, 1e-2) << pin << " at " << demand;
    }
  }
}

// The demand at breaker closure becomes the zero point of the load, but a short opening must not
// move it, since the breaker may reclose while the machine is still loaded.
TEST_F(Droop, NoLoadDemandSampledOnlyAfterALongOpening) {
  b.set("IFACE_OUT_VLV.LSS_OUT.A_NAME", 20);
  // Lets the demand settle at 20 and also outlasts the 5 s off-delay, so that the first closure
  // takes a sample.
  b.run_ms(15000);
  EXPECT_FLOAT_EQ(b.get("DROOP.LSS_LOAD.MULTIPLY"), 0);  // breaker open
  b.set("IFACE_IN_SPEED.GEN_BRKR.B_NAME", 1);
  b.run_ms(100);
  EXPECT_NEAR(b.get("DROOP.ZERO_S_VAL.SAMP_TUNE"), 20, 1e-3);
  b.set("IFACE_OUT_VLV.LSS_OUT.A_NAME", 40);
  b.run_ms(15000);
  EXPECT_NEAR(b.get("DROOP.LSS_LOAD.MULTIPLY"), 25, 1e-3);  // (40 - 20) of the 80 % span
  // Open for less than the off-delay of 5 s: the sample stays.
  b.set("IFACE_IN_SPEED.GEN_BRKR.B_NAME", 0);
  b.run_ms(2000);
  // The load goes to 0 as soon as the breaker is open; the off-delay holds back only the new
  // sample.
  EXPECT_FLOAT_EQ(b.get("DROOP.LSS_LOAD.MULTIPLY"), 0);
  b.set("IFACE_IN_SPEED.GEN_BRKR.B_NAME", 1);
  b.run_ms(100);
  // The demand is 40 by now, so a sample taken at this closure would read 40 instead of 20.
  EXPECT_NEAR(b.get("DROOP.ZERO_S_VAL.SAMP_TUNE"), 20, 1e-3);
  // Open for longer: the next closure samples again.
  b.set("IFACE_IN_SPEED.GEN_BRKR.B_NAME", 0);
  // One second beyond the off-delay, which arms the sampling for the next closure.
  b.run_ms(6000);
  b.set("IFACE_IN_SPEED.GEN_BRKR.B_NAME", 1);
  b.run_ms(100);
  EXPECT_NEAR(b.get("DROOP.ZERO_S_VAL.SAMP_TUNE"), 40, 1e-3);
}

// A no-load sample of 100 % leaves a span of 0 to divide by, and the result is the large
// substitute value, not an infinity.
TEST_F(Droop, NoLoadDemandOfFullLoadGivesTheDivideRule) {
  b.set("IFACE_IN_SPEED.GEN_BRKR.B_NAME", 1);
  b.run_ms(100);
  // Written after the closure has taken its sample; set before it, the value would be overwritten
  // by the demand.
  b.set("DROOP.ZERO_S_VAL.TUNE", 100);  // as the service tool may set it
  b.run_ms(20);
  EXPECT_FLOAT_EQ(b.get("DROOP.SET_SPAN.DIVIDE"), 1e34);
}

// Deadband limits: 0.5 Hz x 3000 / 50 = 30 rpm for a generator. A mechanical drive keeps its
// reference one deadband inside the governor range: 2000 rpm is raised to 2500 + 10 = 2510, and
// 4000 rpm is lowered to 3200 - 10 = 3190.
TEST_F(Droop, DeadbandAndLoadSetpointReferences) {
  struct Case {
    const char* what;
    // Pins not listed keep the bench's initial values; the zero-droop cases rely on this by
    // leaving out the droop setpoint.
    Settings settings;
    // Load setpoint: 90 rpm / 1.8 = 50 %, and 50 % of 5000 is 2500. Below rated the result is
    // negative and is floored at 0. With zero droop the division gives 1e34 percent, hence 1e34 x
    // 5000 / 100 = 5e35, or -1e34 and then 0 when the setpoint is below rated.
    std::vector<std::pair<const char*, double>> expect;
  } cases[] = {
      {"generator: frequency deadband around rated speed",
       {{"SYNC.GENSET.B_NAME", 1}, {"CNFG_OPERATE.FREQ.I_NAME", 1}, {"CNFG_SETPT.RATED.A_NAME", 3000},
        {"IFACE_IN_SPEED.FREQ_DB.IN", 0.5}, {"IFACE_IN_SPEED.ONLINE_DB.IN", 10}},
       {{"DROOP.SPD_DB2.A_SW", 30}, {"DROOP.SW_REF.A_SW", 3000}, {"IFACE_IN_SPEED.FREQ_DB.A_NAME", 0.5}}},
      {"mechanical drive: backlash deadband within the governor range",
       {{"IFACE_IN_SPEED.ONLINE_DB.IN", 10}, {"CNFG_SETPT.MIN_GOV.A_NAME", 2500},
        {"IFACE_IN_SPEED.MAX_GOV.A_NAME", 3200}, {"SPD_CTRL.SPD_DB.A_DEADBAND", 2000}},
       {{"DROOP.SPD_DB2.A_SW", 10}, {"DROOP.SW_REF.A_SW", 2510}, {"IFACE_IN_SPEED.ONLINE_DB.A_NAME", 10}}},
      {"mechanical drive, speed above the range",
       {{"IFACE_IN_SPEED.ONLINE_DB.IN", 10}, {"CNFG_SETPT.MIN_GOV.A_NAME", 2500},
        {"IFACE_IN_SPEED.MAX_GOV.A_NAME", 3200}, {"SPD_CTRL.SPD_DB.A_DEADBAND", 4000}},
       {{"DROOP.SW_REF.A_SW", 3190}}},
      {"setpoint 90 rpm above rated at 1.8 rpm per %",
       {{"CNFG_OPERATE.FREQ.I_NAME", 2}, {"CNFG_SETPT.RATED.A_NAME", 3600}, {"DROOP_SEL.DROOP_SETPOINT.RAMP", 5},
        {"IFACE_IN_SPEED.MAX_LOAD.A_NAME", 5000}, {"SPD_CTRL.SPD_SETPT.A_NAME", 3690}},
       {{"DROOP.SCALE.DIVIDE", 50}, {"DROOP.LD_SETPT.A_MAX", 2500}}},
      {"setpoint below rated",
       {{"CNFG_OPERATE.FREQ.I_NAME", 2}, {"CNFG_SETPT.RATED.A_NAME", 3600}, {"DROOP_SEL.DROOP_SETPOINT.RAMP", 5},
        {"IFACE_IN_SPEED.MAX_LOAD.A_NAME", 5000}, {"SPD_CTRL.SPD_SETPT.A_NAME", 3500}},
       {{"DROOP.LD_SETPT.A_MAX", 0}}},
      {"zero droop, setpoint above rated",
       {{"CNFG_OPERATE.FREQ.I_NAME", 2}, {"CNFG_SETPT.RATED.A_NAME", 3600}, {"IFACE_IN_SPEED.MAX_LOAD.A_NAME", 5000},
        {"SPD_CTRL.SPD_SETPT.A_NAME", 3690}},
       {{"DROOP.SCALE.DIVIDE", 1e34}, {"DROOP.LD_SETPT.A_MAX", 5e35}, {"DROOP.DROOP.MULTIPLY", 0}}},
      {"zero droop, setpoint below rated",
       {{"CNFG_OPERATE.FREQ.I_NAME", 2}, {"CNFG_SETPT.RATED.A_NAME", 3600}, {"IFACE_IN_SPEED.MAX_LOAD.A_NAME", 5000},
        {"SPD_CTRL.SPD_SETPT.A_NAME", 3500}},
       {{"DROOP.SCALE.DIVIDE", -1e34}, {"DROOP.LD_SETPT.A_MAX", 0}}},
      {"no rated speed", {{"IFACE_IN_SPEED.SPEED.A_NAME", -3}}, {{"DROOP.DIV_RATED.DIVIDE", -1e34}}},
      {"kW droop allowed and configured",
       {{"CNFG_OPERATE.USE_KW_DROOP.B_NAME", 1}},
       {{"DROOP.KW_DROOP_USED_AND.AND", 1}, {"IFACE_IN_SPEED.KW_DROOP_USED.B_NAME", 1}}},
  };
  for (const Case& c : cases) {
    Tc4Bench t{sheets_named({"DROOP"})};
    for (const auto& [pin, v] : c.settings) t.set(pin, v);
    t.run_ms(400);
    // The float comparison is relative to the size of the value, so it suits 1e34 as well as 30.
    // The case text and the pin name tell which row failed.
    for (const auto& [pin, v] : c.expect) EXPECT_FLOAT_EQ(t.get(pin), v) << c.what << ": " << pin;
  }
}

// The first saved value follows the droop setpoint, while the fifth is a constant 0 that the
// megawatt selection copies.
TEST_F(Droop, MegawattSelectionIsAFixedSavedValue) {
  b.set("DROOP_SEL.DROOP_SETPOINT.RAMP", 4);
  b.run_ms(400);
  EXPECT_FLOAT_EQ(b.get("S_DROOP.S1.A_NAME"), 4);
  EXPECT_EQ(b.get("GENERAL_MESS.SEL_MW.B_NAME"), 0);
  b.set("S_DROOP.S5.IN", 1);  // the bench may change what the service tool cannot
  // One full period of the 160 ms group is enough for both values, because the saved value runs
  // before the selection in the same task function.
  b.run_ms(200);
  EXPECT_EQ(b.get("S_DROOP.S5.B_NAME"), 1);
  EXPECT_EQ(b.get("GENERAL_MESS.SEL_MW.B_NAME"), 1);
}

}  // namespace

namespace {

using Tc4Whole = test_support::WholeAppLink;

// Order matters because a step placed ahead of its source would work with the value of the
// previous pass. The load, for example, must be ready before the kW-fail curve, the curve before
// the feedback switch, and that before the droop term.
TEST_F(Tc4Whole, PiecesRunInTheirTaskFunctionsInPassOrder) {
  // Stops here if the application did not link, as the positions looked up next would then mean
  // nothing.
  ASSERT_TRUE(report.ok());
  const auto at = test_support::pass_order_positions();  // step -> task function, index
  test_support::expect_in_order(at, {
      // Dynamics and gains, then the droop, before the speed PID's deadband.
      {"_R10_TASK_10",
       {"SPD_DYN.SPD_GT_MIN", "SPD_DYN.ABOVE_MIN", "IFACE_IN_SPEED.BOTH_BRKRS", "SPD_DYN.HI_GAINS", "SPD_DYN.SW_DYN",
        "SPD_CTRL.ONLINE_DYN", "SPD_CTRL.P_SW", "SPD_CTRL.I_SW", "SPD_CTRL.D_SW", "SPD_CTRL.P_COMP",
        "DROOP.LIM_FDBK", "DROOP.SW_REF", "DROOP.ACTR_Z_A_SW", "DROOP.SPD_DP_LAG", "DROOP.SPD_DP_LAG_LAG",
        "DROOP.GEN_BRKR_DELAY", "DROOP.ZERO_S_VAL", "DROOP.LSSAMIN", "DROOP.LSS_MIN", "DROOP.MAX_MIN",
        "DROOP.SET_SPAN", "DROOP.LSS_LOAD", "DROOP.LSS_LOAD_VAL", "DROOP.LSS_LD_AT_FAIL_ADJ", "DROOP.LSS_LD_SW",
        "DROOP.LSS_LD_LIMIT", "DROOP.ACT_CRV_AT_KW_FAIL", "DROOP.LSS_LOAD_A_SW", "DROOP.DROOP_PV_SW",
        "DROOP.DROOP", "DROOP.LOAD_PCT_LAG", "SPD_CTRL.SW_DB", "SPD_CTRL.SPD_DB"}},
      {"_R20_TASK_11",
       {"DROOP.KW_DEC", "DROOP.KW_PCT", "DROOP.MIN_DROOP", "DROOP.KW_VAL", "IFACE_IN_SPEED.KW_LOAD_FLT",
        "DROOP.KW_N_FLT", "DROOP.KW_OK", "DROOP.USE_KW_DROOP", "DROOP.KW_DROOP", "DROOP.SAMPLE_KW",
        "DROOP.SAMPLE_KW_OR", "DROOP.KW_AT_FAIL_ADJ", "DROOP.KW_FAIL_A_SW", "DROOP.KW_LIMIT", "DROOP.NOT_KW_DROOP",
        "DROOP.SAMPLE_LSS_LD_OR"}},
      {"_R40_TASK_16", {"SPD_CTRL.SPD_SETPT", "SPD_GAINS.OPTI_CMPLT", "SPD_GAINS.USE_ACPT_PT1",
                        "SPD_GAINS.ACPT_OFFLINE", "SPD_GAINS.INIT_ONLINE", "SPD_GAINS.OPTI_OFF",
                        "SPD_GAINS.RST_OPTIRATIO", "SPD_GAINS.CURV_OFF_OS", "SPD_GAINS.ACCEPT_1_2",
                        "SPD_GAINS.INIT_P", "SPD_GAINS.ONLIN_SP1", "SPD_GAINS.ONLIN_DGAIN3", "SPD_GAINS.PGAIN_PT1",
                        "SPD_GAINS.PT1_MIN", "SPD_GAINS.LAST_XIN", "SPD_GAINS.PT3_Y_D", "SPD_GAINS.P_CURV",
                        "SPD_GAINS.D_CURV", "SPD_GAINS.RST_ENA", "SPD_GAINS.INIT_1"}},
      {"_R80_TASK_12", {"SPD_DYN.NOT_ONLINE", "SPD_CTRL.OFFLINE_DYN", "SPD_CTRL.ONLINE_RATIOLIM", "DROOP.PULSE"}},
      {"_R160_TASK_51", {"SPDC.SL_OFFLINE", "SPDC.SL_ONLINE", "SPDC.NO_IDLE", "SPDC.RATED_SPD", "SPDC.RATED_SELD"}},
      {"_R160_TASK_57",
       {"SPD_DYN.P_OFFLINE", "SPD_DYN.D_ONLINE", "SPD_DYN.CMPR_ONL_LVL", "SPD_DYN.P_GAIN_ADJ", "SPD_DYN.FORCE_GFACTOR",
        "SPD_DYN.P_GAIN_ADJ_A_SW", "SPD_GAINS.CURVE_USED", "SPD_GAINS.USE_3PT_AND", "DROOP.RATED_STD",
        "DROOP.STD_FREQ", "DROOP.DIV_HZ", "DROOP.RATED_USED", "DROOP.RATED", "DROOP.SPD_DRP", "DROOP.DRP_SCALE",
        "DROOP.MINLOADRPM", "DROOP.F_MIN_LOAD", "S_DROOP.S1"}},
      {"_R160_TASK_78",
       {"DROOP.DIV_RATED", "DROOP.ACTUAL_FRE", "IFACE_IN_SPEED.ONLINE_DB", "DROOP.RPM_DB", "DROOP.ADD_OFSET",
        "IFACE_IN_SPEED.KW_DROOP_USED", "DROOP.KW_DROOP_USED_AND", "DROOP.SP_RTD", "DROOP.SCALE", "DROOP.LOAD_CALC",
        "DROOP.LD_SETPT", "DROOP.MAX_CAP", "DROOP.MIN_CAP", "IFACE_IN_SPEED.FREQ_DB", "DROOP.SPD_DB",
        "DROOP.SPD_DB2", "DROOP.STEAM_MAP_USED", "DROOP.SUB_RPM2"}},
      {"_R160_TASK_89", {"S_DROOP.S5", "GENERAL_MESS.SEL_MW"}},
      {"_R160_TASK_107", {"SPDC.NO_MV", "SPDC.DLY_NOMOV", "SPDC.H_SPD_SET", "SPDC.ENT_RATEOF", "SPDC.SW_ENTRD_O",
                          "SPDC.LAG_SPEED", "SPDC.MIN_SP_PV", "SPDC.NO_LOW_IDL", "SPDC.SR__GE_L1",
                          "SPDC.SR__GE_MNG", "SPDC.SR_LT_L1", "SPDC.SR__LT_MNG", "SPDC.IDLE_1_CMPL",
                          "SPDC.IDLE_3_CMPL", "SPDC.RT_TO_MIN", "SPDC.AND_NORB", "SPDC.AND_RATED"}},
      {"_R160_TASK_108", {"SPDC.CF_MINGRTE", "SPDC.DLY_ON", "SPDC.DLY_OUT", "SPDC.ENTR_RESET", "SPDC.FSPD_OFLIN",
                          "SPDC.FST_OPSD", "SPDC.MIN_LOAD_PCT", "SPDC.MIN_LVL", "SPDC.N_HIGH_OR", "SPDC.ONLINE_FST",
                          "SPDC.RAMP_RATE", "SPDC.SH_OSPDOFF", "SPDC.SPD_GT_L1", "SPDC.SPD_GT_L3",
                          "SPDC.SPD_LT_L1", "SPDC.SPD_LT_L3", "SPDC.UNDERSPEED", "SPDC.UNDER_SPD",
                          "SPDC.SUB_1"}},
      {"_R160_TASK_118", {"SPDC.REM_ACT"}},
      {"_R160_TASK_133", {"SPDC.B00_STEP", "SPDC.B01_STEP", "SPDC.B05_STEP", "SPDC.B09_STEP"}},
  });
}

// The bench tests above depend on some of these values: the 5 s breaker off-delay, the zero floor
// of the kW percentage and the 0.5 s lags. A changed default should fail here too, where the cause
// is plain.
TEST_F(Tc4Whole, TunablesAndFixedInputs) {
  ASSERT_TRUE(report.ok());
  const auto pins = test_support::linked_pins();
  // Each row is the pin, its initial value, then its lower and upper limit. Limits of -1e38 and
  // 1e38 lie near the ends of the single-precision range and leave the entry practically free.
  test_support::expect_saved_tunables(pins, {
      {"SPD_DYN.P_OFFLINE.TUNE", 5, 0, 100},          {"SPD_DYN.I_OFFLINE.TUNE", 0.5, 0.0099, 50},
      {"SPD_DYN.D_ONLINE.TUNE", 5, 0.0099, 100},      {"SPD_DYN.CMPR_ONL_LVL.TUNE", 0, -1e38, 1e38},
      {"SPD_DYN.SPD_GT_MIN.HYSTER", -50, -500, 500},  {"SPD_DYN.FORCE_GFACTOR.NO", 1, 0.1, 2},
      {"SPD_GAINS.ONLIN_SP1.TUNE", 3600, 1000, 20000}, {"SPD_GAINS.ONLIN_SP3.TUNE", 3750, 1000, 20000},
      {"SPD_GAINS.ONLIN_PGAIN3.TUNE", 1, 0.01, 100},  {"SPD_GAINS.ONLIN_IGAIN2.TUNE", 0.5, 0.0099, 50},
      {"SPD_GAINS.ONLIN_DGAIN3.TUNE", 5, 0.0099, 100}, {"SPD_GAINS.OPTI_CMPLT.IN_2", 16, 7, 20},
      {"SPD_GAINS.INIT_ONLINE.ACT_Q", 3, 1, 8},       {"SPD_GAINS.INIT_ONLINE.D_TIME", 0.5, 0, 2},
      {"DROOP.F_MIN_LOAD.TUNE", 10, 0, 500},          {"DROOP.GEN_BRKR_DELAY.NEG_DTIME", 5, 0, 30},
      {"DROOP.KW_AT_FAIL_ADJ.TUNE", 0, 0, 100},       {"DROOP.LSS_LD_AT_FAIL_ADJ.TUNE", 0, 0, 100},
      {"DROOP.MIN_DROOP.IN_2", 0, -100000, 100000},   {"DROOP.ZERO_S_VAL.TUNE", 0, 0, 100},
      {"DROOP.SPD_DP_LAG.LAG_TAU", 0.5, 0, 100},      {"DROOP.SPD_DP_LAG_LAG.LAG_TAU", 0.5, 0, 100},
      {"DROOP.LOAD_PCT_LAG.LAG_TAU", 2.5, 0, 100},    {"IFACE_IN_SPEED.ONLINE_DB.IN", 0, 0, 20},
      {"IFACE_IN_SPEED.FREQ_DB.IN", 0, 0, 3},         {"SPDC.LAG_SPEED.LAG_TAU", 5, 0, 10},
      {"SPDC.DLY_NOMOV.DLY_TIME", 30, 0, 60},         {"SPDC.ENTRATEON.TUNE", 5, 0.0099, 100},
      {"SPDC.ENT_RATEOF.TUNE", 5, 0.0099, 100},       {"SPDC.FSPD_OFLIN.TUNE", 10, 0.0099, 500},
      {"SPDC.FSPD_ONLIN.TUNE", 10, 0.0099, 500},      {"SPDC.OSPD_RTE.TUNE", 10, 0.0099, 500},
      {"SPDC.MIN_LVL.TUNE", 0, -1e38, 1e38},          {"SPDC.UNDERSPEED.TUNE", 0, 0, 20000},
      {"SPDC.S3CONFORTE.IN", 10, 0, 500},
  });
  // Saved constants: kept with the saved values, not tunable.
  const std::pair<const char*, double> fixed[] = {
      {"SPD_DYN.FORCE_GFACTOR.CTRL", 1},        {"SPD_GAINS.INIT_ONLINE.IN_2", 0},
      {"SPD_GAINS.INIT_ONLINE.RST_2", 0},       {"SPD_GAINS.ONLIN_SP1.ENBL_ENTER", 0},
      {"SPD_GAINS.ONLIN_DGAIN3.ENBL_ENTER", 0}, {"DROOP.KW_DROOP_USED_AND.IN_2", 1},
      {"S_DROOP.S5.IN", 0},                 };
  for (const auto& [pin, value] : fixed) {
    const auto it = pins.find(pin);
    // Must be an assertion that ends the test, because the lines below dereference the iterator.
    ASSERT_NE(it, pins.end()) << pin;
    EXPECT_TRUE(it->second->saved) << pin;
    // Saved but not tunable is what keeps the megawatt selection at 0: its source, S_DROOP.S5.IN,
    // is stored with the tunables but is closed to the service tool.
    EXPECT_FALSE(it->second->tunable) << pin;
    EXPECT_EQ(it->second->init, value) << pin;
  }
}

}  // namespace
