// The extraction simulator on the bench: the lag of the simulated S, the
// off-line speed curve and its adjusted points, the low-speed cut-off, the
// generator speed and load with the breakers closed, and the process values
// over their setpoint ranges.
#include <gtest/gtest.h>

#include <limits>

#include "tests/application/tc13_bench.h"

namespace {

constexpr RateGroup R10 = RateGroup::R10;

// Map K = (1, 0, 0, 0, -1, 0): S is the HP valve position, P minus the LP
// position. Rated 3000 rpm, overspeed-test limit 3300 rpm.
struct Tc13Sim : ::testing::Test {
  Tc13Bench b{Tc13Bench::simulator_sheets()};
  void SetUp() override {
    const double k[6] = {1, 0, 0, 0, -1, 0};
    for (int n = 0; n < 6; ++n) b.set("IFACE_OUT_RATIO.K" + std::to_string(n + 1) + "_SEL.A_NAME", k[n]);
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
