// Speed PID tuning requests and tuner settings, on the bench stepped in whole
// frames.
#include <gtest/gtest.h>

#include <vector>

#include "tests/application/tc9_bench.h"

namespace {

constexpr RateGroup R10 = RateGroup::R10, R40 = RateGroup::R40, R160 = RateGroup::R160;
constexpr const char* REQUEST = "OPTI_RATIO.TUNE_BOTH_OS.ONE_SHOT";
constexpr const char* RESET = "FORWARD_EN.ACTIVE.B_ACTION";
constexpr const char* ENABLE = "SPD_CTRL.ENA_OPTI.B_ACTION";

// Tuning permitted; nothing else happens. The end pulse that the run time of
// 0 at power-up starts has passed.
struct Tuning : ::testing::Test {
  Tc9Bench b{Tc9Bench::tuning_sheets()};
  void SetUp() override {
    b.set("IFACE_IN_SPEED.OPTI_GAINS.B_NAME", 1);
    b.run_ms(1600);
    ASSERT_EQ(b.get("SPD_CTRL.ONE_SHOT.ONE_SHOT"), 0);
  }
};

TEST_F(Tuning, RequestBlockFollowsItsQualifier) {
  const std::vector<int> request = {0, 1, 1, 0, 0, 1, 1};
  const std::vector<int> reset = {0, 0, 0, 0, 1, 0, 1};
  const struct {
    int q;
    std::vector<int> enable;
  } cases[] = {
      {1, {0, 1, 1, 0, 0, 1, 0}},  // follows the request, drops with a reset
      {2, {0, 1, 1, 1, 0, 1, 0}},  // stored
      {5, {0, 1, 0, 0, 0, 1, 0}},  // one pass on each rising request
      {8, {0, 1, 1, 1, 0, 1, 0}},  // stored, within its run time
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.q);
    b.set("SPD_CTRL.ENA_OPTI.ACT_Q", c.q);
    for (std::size_t k = 0; k < request.size(); ++k) {
      b.set(REQUEST, request[k]);
      b.set(RESET, reset[k]);
      b.run_passes(R40);
      EXPECT_EQ(b.get(ENABLE), c.enable[k]) << "pass " << k;
      EXPECT_EQ(b.get("SPD_CTRL.ENA_OPTI.ACT_OUT"), c.q);
    }
  }
  // A qualifier outside 1 ... 8 leaves the output as it stands.
  b.set("SPD_CTRL.ENA_OPTI.ACT_Q", 2);
  b.set(RESET, 0);
  b.set(REQUEST, 1);
  b.run_passes(R40);
  b.set("SPD_CTRL.ENA_OPTI.ACT_Q", 0);
  b.set(RESET, 1);
  b.run_passes(R40);
  EXPECT_EQ(b.get(ENABLE), 1);
  EXPECT_EQ(b.get("SPD_CTRL.ENA_OPTI.ACT_OUT"), 0);
}

TEST_F(Tuning, ExpiredRunIsNotRestartedUntilTheEndPulseClearsIt) {
  b.set("SPD_CTRL.ENA_OPTI.D_TIME", 10);
  b.set(REQUEST, 1);  // held throughout
  b.run_passes(R40);
  ASSERT_EQ(b.get(ENABLE), 1);
  int passes = 1;
  while (b.get(ENABLE) != 0 && passes < 400) {
    b.run_passes(R40);
    ++passes;
  }
  EXPECT_NEAR(passes, 251, 1);  // 10 s of 0.04 s passes
  EXPECT_EQ(b.get("SPD_CTRL.ENA_OPTI.R_TIME"), 0);
  for (int k = 0; k < 5; ++k) {
    b.run_passes(R40);
    EXPECT_EQ(b.get(ENABLE), 0);
  }
  EXPECT_EQ(b.get("SPD_CTRL.ONE_SHOT.ONE_SHOT"), 1);
  b.run_ms(1600);  // the 1 s end pulse has cleared the block: the held request runs again
  EXPECT_EQ(b.get(ENABLE), 1);
  EXPECT_GT(b.get("SPD_CTRL.ENA_OPTI.R_TIME"), 9);  // a new 10 s window
}

TEST_F(Tuning, FastSlowSettingMovesInWholeNumbers) {
  b.write("IFACE_IN_SPEED.ADJ_FAST_SLOW.IN_2", 1);  // faster
  b.run_passes(R160, 9);
  EXPECT_NEAR(b.get("SPD_CTRL.FAST_SLOW_RAMP.RAMP"), 52.88, 1e-4);  // 0.32 per pass from 50
  EXPECT_EQ(b.get("SPD_CTRL.FAST_SLOW.A_NAME"), 52);
  EXPECT_EQ(b.get("SPD_CTRL.FAST_SLOW_RAMP.POS_SEL"), 2);
  b.write("IFACE_IN_SPEED.ADJ_FAST_SLOW.IN_1", 1);  // slower as well: towards 0
  b.run_passes(R160);
  EXPECT_EQ(b.get("SPD_CTRL.FAST_SLOW_RAMP.POS_SEL"), 1);
  EXPECT_EQ(b.get("SPD_CTRL.FAST_SLOW_RAMP.MOVING_DN"), 1);
  b.run_passes(R160, 170);
  EXPECT_EQ(b.get("SPD_CTRL.FAST_SLOW.A_NAME"), 0);
  EXPECT_EQ(b.get("SPD_CTRL.FAST_SLOW_RAMP.P_LIM_1"), 1);
}

TEST_F(Tuning, ProcessTypeFromBreakersAndRatioControl) {
  const struct {
    bool both_brkrs, on_ratio;
    int type;
  } cases[] = {{false, false, 1}, {true, false, 2}, {false, true, 3}, {true, true, 4}};
  for (const auto& c : cases) {
    b.set("IFACE_IN_SPEED.BOTH_BRKRS.B_NAME", c.both_brkrs);
    b.set("IFACE_IN_SPEED.ON_RATIO.B_NAME", c.on_ratio);
    b.run_passes(R10);
    EXPECT_EQ(b.get("SPD_CTRL.PROCTYP_SW.I_SW"), c.type);
    EXPECT_EQ(b.get("SPD_CTRL.PROC_TYPE.OUT_1"), c.type);
  }
}

TEST_F(Tuning, TestStartSamplesTheDroopForTheReferenceAndTheMoveLimit) {
  b.set("FREQ.DROOP.OR", 1);
  b.set("DROOP.DROOP.MULTIPLY", 30);  // rpm
  b.set("CNFG_SETPT.OST_LIMIT.A_NAME", 4000);
  b.set("IFACE_IN_SPEED.DRPMV_PCT.A_NAME", 10);
  b.set("IFACE_IN_SPEED.BOTH_BRKRS.B_NAME", 1);
  b.run_ms(400);
  b.set("OPTI_RATIO.EN_S_Z.ZMINUS1_B", 1);  // the ratio tuner enables the speed test
  b.run_ms(80);
  EXPECT_EQ(b.get("SPD_CTRL.ENA_OPTI_TEST.B_NAME"), 1);
  EXPECT_FLOAT_EQ(b.get("SPD_CTRL.DRP_REF.A_SW"), 0.75f);  // 30 rpm x 100 / 4000
  EXPECT_FLOAT_EQ(b.get("SPD_CTRL.DRP_MVLMT.A_NAME"), 0.075f);
  b.run_ms(200);
  EXPECT_EQ(b.get("SPD_CTRL.ENA_OPTI_DELAY.DELAY"), 1);
  // The samples hold for the whole run.
  b.set("DROOP.DROOP.MULTIPLY", 60);
  b.run_ms(200);
  EXPECT_FLOAT_EQ(b.get("SPD_CTRL.DRP_REF.A_SW"), 0.75f);
  b.set("IFACE_IN_SPEED.BOTH_BRKRS.B_NAME", 0);
  b.run_passes(R10);
  EXPECT_EQ(b.get("SPD_CTRL.DRP_REF.A_SW"), 0);
}

}  // namespace
