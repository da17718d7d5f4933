// The feed-forward, ratio tuning, S/P feedback and extraction simulator
// sheets in the whole application: the stubs they still read, where their
// pieces run, and their tunables.
//
// The extraction simulator on the bench: the lag of the simulated S, the
// off-line speed curve and its adjusted points, the low-speed cut-off, the
// generator speed and load with the breakers closed (from the lagged S, or
// from the lagged HP valve position where no steam map is used), and the
// process values over their setpoint ranges.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "support/link_checks.h"
#include "tests/application/ratio/ratio.h"

namespace {

using Tc13Whole = test_support::WholeAppLink;

TEST_F(Tc13Whole, PiecesRunInTheirTaskFunctionsInPassOrder) {
  ASSERT_TRUE(report.ok());
  test_support::expect_in_order({
      {"_R10_TASK_14", {"RATIO_LIM.RATIO_LIM2", "IFACE_OUT_RATIO.S_TERM", "IFACE_OUT_RATIO.P_TERM",
                        "OPTI_RATIO.RUN_OPTI_RATIO._C_FUNC", "OPTI_RATIO.NO_ORATIO_FLT", "OPTI_RATIO.ORATIO_FLT",
                        "OPTI_RATIO.OPTI_RATIO_STATUS", "IFACE_OUT_RATIO.HP_DMD"}},
      {"_R10_TASK_20", {"IFACE_OUT_VLV.LP_SD_LSS", "RATIO_LIM.FDBK_CALC._C_FUNC", "IFACE_OUT_RATIO.S_FDBK_XFER",
                        "IFACE_IN_SPEED.S_FDBK_CNFG"}},
      {"_R10_TASK_27", {"EXTRACT_SIM.REV_MAP_SIM._C_FUNC", "EXTRACT_SIM.SPD_LAG", "EXTRACT_SIM.SPD_LAG_LAG_2",
                        "EXTRACT_SIM.OFFLINE_SPEED", "EXTRACT_SIM.A_SW_A_MAX", "EXTRACT_SIM.GEN_LOAD_S",
                        "EXTRACT_SIM.SAMP_HOLD", "EXTRACT_SIM.GEN_LOAD", "EXTRACT_SIM.GEN_LOAD_A_SW"}},
      {"_R10_TASK_28", {"EXTRACT_SIM.EXH", "EXTRACT_SIM.EXT", "EXTRACT_SIM.INL", "EXTRACT_SIM.SPEED_SIM"}},
      {"_R40_TASK_15", {"SPD_CTRL.ENA_OPTI", "OPTI_RATIO.ENA_OPTI_Z_OR", "OPTI_RATIO.TUNE_S_ONLY"}},
      {"_R40_TASK_19", {"FORWARD.RAT_LIM", "FORWARD.SW_DPC_FW", "FORWARD_EN.AI_FLT"}},
      {"_R80_TASK_29", {"FORWARD.ABS_DMD", "FORWARD.FWRD_CF:LAG_BOOST", "FORWARD_EN.CONTACT"}},
      {"_R80_TASK_44", {"FORWARD_EN.FWRD_CF:BI_ON", "FORWARD_EN.OR_DISABLE", "FORWARD_EN.FWRD_CF:ENABLED",
                        "FORWARD.SPD_STEP", "FORWARD_EN.IH_FW", "FORWARD_EN.FWRD_CF:ACTIVE", "FORWARD.SW_LAG2",
                        "FORWARD.DIRECT", "FORWARD.FWRD_CF:LIM_DCPL", "FORWARD.NOT_ACT", "FORWARD_EN.EMERGCY_EN",
                        "FORWARD.SW_LAGEM", "FORWARD_EN.SH_RST", "FORWARD_EN.OFF_PLS"}},
      {"_R80_TASK_45", {"OPTI_RATIO.COMPLETE", "OPTI_RATIO.DELAY", "OPTI_RATIO.ENA_TO", "OPTI_RATIO.SUCCESS"}},
      {"_R160_TASK_89", {"IFACE_IN_LOAD.FWRD_CF", "FORWARD.NO_DIRECT", "FORWARD_EN.ENBLE_EMRG", "FORWARD.MIN_RATE",
                         "FORWARD.FWRD_CF:SPAN", "FORWARD.FWRD_CF:LINE", "FORWARD.ENBLE_EMRG:DELTA",
                         "FORWARD.SPEED_ATMX", "FORWARD_EN.IH_CAS"}},
      {"_R160_TASK_112", {"OPTI_RATIO.OPTI_RATIO_STAT", "OPTI_RATIO.COMPLETED"}},
      {"_R160_TASK_117", {"EXTRACT_SIM.EXT_RANGE", "EXTRACT_SIM.MAX_SPD", "EXTRACT_SIM.ZERO_S_VAL"}},
  });
}

TEST_F(Tc13Whole, TunablesAndSavedInputs) {
  ASSERT_TRUE(report.ok());
  const auto pins = test_support::linked_pins();
  test_support::expect_saved_tunables(pins, {
      {"FORWARD.LAG_BOOST.LAG_TAU", 0.5, 0, 5},          {"FORWARD.LAG2_FW.LAG_TAU", 0.5, 0.1, 10},
      {"FORWARD.BOOST_LAG.IN_2", 3, 1, 10},              {"OPTI_RATIO.ENA_OPTI.ACT_Q", 8, 1, 8},
      {"OPTI_RATIO.ENA_OPTI.D_TIME", 500, 10, 1000},     {"EXTRACT_SIM.SPD_LAG.LAG_TAU", 0.2, 0.1, 10},
      {"EXTRACT_SIM.SPD_LAG_LAG_2.LAG_TAU", 0.5, 0.1, 10}, {"EXTRACT_SIM.OFFLINE_SPEED_LAG.LAG_TAU", 0.2, 0.1, 10},
      {"EXTRACT_SIM.OFFLINE_SPEED_LAG_2.LAG_TAU", 0.5, 0.1, 10}, {"EXTRACT_SIM.EXT_LAG.LAG_TAU", 0.5, 0.1, 100},
      {"EXTRACT_SIM.EXH_LAG_LAG_2.LAG_TAU", 0.5, 0.1, 100}, {"EXTRACT_SIM.INL_LAG_LAG_2.LAG_TAU", 0.5, 0.1, 100},
      {"EXTRACT_SIM.INL_SCALE.IN_4", 0.25, -1e38, 1e38}, {"EXTRACT_SIM.GEN_LOAD_A_SW.NC", 0.1, 0, 1000},
      {"EXTRACT_SIM.LOW_SPD.IN_1", 1, 0, 1000},          {"EXTRACT_SIM.ZERO_S_VAL.IN", 10, 0, 100},
      {"EXTRACT_SIM.MAX_SPD.NO", 0, -1e38, 1e38},
  });
}

}  // namespace

namespace {

constexpr RateGroup R10 = RateGroup::R10;

// A turbine with a steam map, K = (1, 0, 0, 0, -1, 0): S is the HP valve
// position, P minus the LP position. Rated 3000 rpm, overspeed-test limit
// 3300 rpm.
struct Tc13Sim : ::testing::Test {
  Tc13Bench b{Tc13Bench::simulator_sheets()};
  void SetUp() override {
    const double k[6] = {1, 0, 0, 0, -1, 0};
    for (int n = 0; n < 6; ++n) b.set("IFACE_OUT_RATIO.K" + std::to_string(n + 1) + "_SEL.A_NAME", k[n]);
    b.set("IFACE_OUT_RATIO.STEAM_MAP_USED.B_NAME", 1);
    b.set("CNFG_SETPT.RATED.A_NAME", 3000);
    b.set("CNFG_SETPT.OST_LIMIT.A_NAME", 3300);
    b.set("IFACE_IN_SPEED.MAX_LOAD.A_NAME", 10000);
    b.run_ms(160);
  }
  void valve(double pct) { b.set("SPEED_SIM.VLV_PERCENT.ZMINUS1", pct); }
  double curve() const { return b.get("EXTRACT_SIM.OFFLINE_SPEED.CURVES_2"); }
};

TEST_F(Tc13Sim, LagOfTheSimulatedS) {
  b.set("EXTRACT_SIM.SPD_LAG.LAG_TAU", 0.5);
  valve(100);
  b.run_passes(R10);
  EXPECT_NEAR(b.get("EXTRACT_SIM.REV_MAP_SIM.S"), 100, 1e-4);
  EXPECT_NEAR(b.get("EXTRACT_SIM.SPD_LAG.LAG_2"), 0.990, 1e-3);
  b.run_passes(R10, 49);
  EXPECT_NEAR(b.get("EXTRACT_SIM.SPD_LAG.LAG_2"), 62.84, 0.02);
  b.run_passes(R10, 50);
  EXPECT_NEAR(b.get("EXTRACT_SIM.SPD_LAG.LAG_2"), 86.33, 0.02);
  // A time constant below 2T/pi uses 2T/pi.
  const double y0 = b.get("EXTRACT_SIM.SPD_LAG.LAG_2");
  b.set("EXTRACT_SIM.SPD_LAG.LAG_TAU", 0.001);
  valve(0);
  b.run_passes(R10);
  const double k = 0.01 / (2 * 0.01 / 1.57 + 0.01);
  EXPECT_NEAR(b.get("EXTRACT_SIM.SPD_LAG.LAG_2"), y0 + (0 + 100 - 2 * y0) * k, 1e-2);
  // A singular map gives S = 0 to the lag.
  b.set("IFACE_OUT_RATIO.K1_SEL.A_NAME", 0);
  valve(50);
  b.run_passes(R10);
  EXPECT_EQ(b.get("EXTRACT_SIM.REV_MAP_SIM.S"), 0);
  EXPECT_EQ(b.get("EXTRACT_SIM.REV_MAP_SIM.EXH"), 0);
}

TEST_F(Tc13Sim, OfflineSpeedCurve) {
  // Z = 10: half rated at 5 %, rated at 10 %, the limit at 100 %; below 0 %
  // the first segment goes on.
  const std::pair<double, double> points[] = {{5, 1500}, {10, 3000}, {100, 3300}, {-2, -600}};
  for (auto [x, y] : points) {
    valve(x);
    b.run_passes(R10);
    EXPECT_NEAR(curve(), y, 1e-2) << x;
  }
  EXPECT_EQ(b.get("EXTRACT_SIM.OFFLINE_SPEED.LIMIT_ALM"), 0);
  // Z at 100: the point moves to 99.999.
  b.set("EXTRACT_SIM.ZERO_S_VAL.IN", 100);
  valve(99.999);
  b.run_ms(320);
  EXPECT_EQ(b.get("EXTRACT_SIM.OFFLINE_SPEED.LIMIT_ALM"), 1);
  EXPECT_EQ(b.get("EXTRACT_SIM.OFFLINE_SPEED.FIRST_X_A"), 2);
  EXPECT_NEAR(curve(), 3000, 1);  // rated at 99.999 %
  // Z at 0: the first point moves below it; rated from 0 % on.
  b.set("EXTRACT_SIM.ZERO_S_VAL.IN", 0);
  valve(0);
  b.run_ms(320);
  EXPECT_EQ(b.get("EXTRACT_SIM.OFFLINE_SPEED.LIMIT_ALM"), 1);
  EXPECT_EQ(b.get("EXTRACT_SIM.OFFLINE_SPEED.FIRST_X_A"), 1);
  EXPECT_NEAR(curve(), 3000, 1);
}

TEST_F(Tc13Sim, SpeedOfADriveAndOfAGeneratorSet) {
  // A mechanical drive: the lagged S in percent of the overspeed-test limit.
  valve(50);
  b.run_ms(10000);
  EXPECT_NEAR(b.get("EXTRACT_SIM.SPEED_SIM.A_NAME"), 1650, 0.5);
  // At or below 1 rpm the simulated speed is 0.
  valve(-0.01);
  b.run_ms(10000);
  EXPECT_LE(b.get("EXTRACT_SIM.SPD.A_SW"), 1);
  EXPECT_EQ(b.get("EXTRACT_SIM.SPEED_SIM.A_NAME"), 0);

  // A generator set with both breakers closed runs at rated at once.
  b.set("CNFG_OPERATE.USE_GEN.B_NAME", 1);
  b.set("BI_MUX.GEN_BRKR_CONT.B_NAME", 1);
  b.set("BI_MUX.UTL_BRKR_CONT.B_NAME", 1);
  b.run_passes(R10);
  EXPECT_EQ(b.get("EXTRACT_SIM.A_SW_A_MAX.A_SW"), 3000);
}

TEST_F(Tc13Sim, GeneratorLoadFromTheSAtBreakerClosure) {
  b.set("CNFG_OPERATE.USE_GEN.B_NAME", 1);
  valve(60);
  b.run_ms(10000);
  EXPECT_NEAR(b.get("EXTRACT_SIM.KW_LOAD_SIM.A_NAME"), 0.1, 1e-6);  // a breaker open
  b.set("BI_MUX.GEN_BRKR_CONT.B_NAME", 1);
  b.set("BI_MUX.UTL_BRKR_CONT.B_NAME", 1);
  b.run_passes(R10);
  EXPECT_NEAR(b.get("EXTRACT_SIM.SAMP_HOLD.OUT_1"), 60, 1e-2);
  for (auto [s, load] : {std::pair{60.0, 0.0}, {80.0, 5000.0}, {100.0, 10000.0}, {110.0, 12500.0}}) {
    valve(s);
    b.run_ms(10000);
    EXPECT_NEAR(b.get("EXTRACT_SIM.KW_LOAD_SIM.A_NAME"), load, 2) << s;
  }
}

// The generator load with the speed simulator's valve lags and the turbine-type
// flags on the bench: the HP demand reaches both simulators as in the
// controller. Breakers closed at one HP demand, then the demand raised.
struct LoadCase {
  const char* what;
  int turbine_type;
  double k[6];
  double hp_at_closure, s_at_closure;            // the S the load curve starts from
  std::vector<std::pair<double, double>> raise;  // HP demand, load
};

TEST(Tc13SimLoad, FromBreakerClosureToTheMaximumLoad) {
  constexpr double kMaxLoad = 5000;
  const LoadCase cases[] = {
      // No steam map: the coefficients at their limits give an S of the
      // order of 1e5 %; the load follows the lagged HP valve position.
      {"single valve",
       0,
       {0.001, 0.001, -100, 0.001, -100, -100},
       40,
       40,
       {{70, 2500}, {100, kMaxLoad}}},
      // Extraction turbine, K = (2, 0, 0, 0, -1, 0): S = HP / 2, the load
      // curve of the lagged S from 30 % to 100 %.
      {"steam map", 1, {2, 0, 0, 0, -1, 0}, 60, 30, {{80, kMaxLoad * 10 / 70}, {100, kMaxLoad * 20 / 70}}},
  };
  for (const LoadCase& c : cases) {
    SCOPED_TRACE(c.what);
    Tc13Bench b{sheets_named({"EXTRACT_SIM", "SPEED_SIM", "IFACE_OUT_RATIO"})};
    b.set("IFACE_IN_RATIO.TURBINE_TYPE.I_NAME", c.turbine_type);
    for (int n = 0; n < 6; ++n) b.set("IFACE_OUT_RATIO.K" + std::to_string(n + 1) + "_SEL.A_NAME", c.k[n]);
    b.set("CNFG_SETPT.RATED.A_NAME", 3000);
    b.set("CNFG_SETPT.OST_LIMIT.A_NAME", 3300);
    b.set("IFACE_IN_SPEED.MAX_LOAD.A_NAME", kMaxLoad);
    b.set("CNFG_OPERATE.USE_GEN.B_NAME", 1);
    b.set("IFACE_OUT_VLV.HP_DMD.A_NAME", c.hp_at_closure);
    b.run_ms(10000);
    EXPECT_EQ(b.get("IFACE_OUT_RATIO.STEAM_MAP_USED.B_NAME"), c.turbine_type != 0);
    if (c.turbine_type == 0) {
      EXPECT_GT(b.get("EXTRACT_SIM.REV_MAP_SIM.S"), 1e4);
    }

    b.set("BI_MUX.GEN_BRKR_CONT.B_NAME", 1);
    b.set("BI_MUX.UTL_BRKR_CONT.B_NAME", 1);
    b.run_passes(R10);
    EXPECT_NEAR(b.get("EXTRACT_SIM.SAMP_HOLD.OUT_1"), c.s_at_closure, 1e-2);
    EXPECT_NEAR(b.get("EXTRACT_SIM.KW_LOAD_SIM.A_NAME"), 0, 1e-3);
    EXPECT_EQ(b.get("EXTRACT_SIM.SPEED_SIM.A_NAME"), 3000);

    double highest = 0;
    for (auto [hp, load] : c.raise) {
      b.set("IFACE_OUT_VLV.HP_DMD.A_NAME", hp);
      for (int pass = 0; pass < 1000; ++pass) {
        b.run_passes(R10);
        highest = std::max(highest, b.get("EXTRACT_SIM.KW_LOAD_SIM.A_NAME"));
      }
      const double now = b.get("EXTRACT_SIM.KW_LOAD_SIM.A_NAME");
      EXPECT_GT(now, 0) << hp;
      EXPECT_LE(now, kMaxLoad) << hp;
      EXPECT_NEAR(now, load, 1) << hp;
    }
    EXPECT_LE(highest, kMaxLoad);
  }
}

TEST_F(Tc13Sim, ProcessValuesOverTheirRanges) {
  b.set("CNFG_EXTRACT.MIN_SP.A_NAME", 100);
  b.set("CNFG_EXTRACT.MAX_SP.A_NAME", 300);
  b.set("CNFG_EXHAUST.MIN_SP.A_NAME", 10);
  b.set("CNFG_EXHAUST.MAX_SP.A_NAME", 20);
  b.set("CNFG_INLET.MIN_SP.A_NAME", 0);
  b.set("CNFG_INLET.MAX_SP.A_NAME", 40);
  b.set("RATIO_CALC.LP_CALC_A_MIN.A_MIN", 30);  // P = -30 with this map
  valve(80);
  b.run_ms(20000);
  EXPECT_NEAR(b.get("EXTRACT_SIM.SIM_EXT.A_NAME"), 100 - 0.3 * 200, 0.01);
  EXPECT_NEAR(b.get("EXTRACT_SIM.SIM_EXH.A_NAME"), 10 + 0.3 * 10, 0.01);
  EXPECT_NEAR(b.get("EXTRACT_SIM.SIM_INL.A_NAME"), 0.25 * 0.2 * 40, 0.01);
}

}  // namespace
