// The control-mode chart and the 160 ms reference logic of the speed-control
// sheet: every transition with its priority, the rate tunables reloaded at
// power-up and held within their limits, the lagged speed and underspeed.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/application/tc4_bench.h"

namespace {

constexpr RateGroup R160 = RateGroup::R160;

struct Mode : ::testing::Test {
  Tc4Bench b{sheets_named({"SPDC"})};
  void condition(const std::string& step, int k, bool on) {
    b.set("RCTRL." + step.substr(0, 3) + "_C" + std::to_string(k) + ".B_ACTION", on);
  }
};

// Each step's transitions in priority order and the step each one enters.
const std::vector<std::pair<std::string, std::vector<std::string>>> kChart = {
    {"B00_STEP", {"B01_STEP", "B02_STEP", "B04_STEP", "B06_STEP", "B08_STEP"}},
    {"B01_STEP", {"B00_STEP", "B04_STEP", "B02_STEP", "B00_STEP", "B06_STEP", "B08_STEP"}},
    {"B02_STEP", {"B00_STEP", "B01_STEP", "B04_STEP", "B03_STEP", "B00_STEP", "B06_STEP", "B08_STEP"}},
    {"B03_STEP", {"B00_STEP", "B01_STEP", "B04_STEP", "B00_STEP", "B02_STEP", "B06_STEP", "B08_STEP"}},
    {"B04_STEP", {"B00_STEP", "B01_STEP", "B02_STEP", "B05_STEP", "B00_STEP", "B06_STEP", "B08_STEP"}},
    {"B05_STEP", {"B00_STEP", "B01_STEP", "B02_STEP", "B00_STEP", "B04_STEP", "B06_STEP", "B08_STEP"}},
    {"B06_STEP", {"B00_STEP", "B01_STEP", "B02_STEP", "B07_STEP", "B00_STEP", "B04_STEP", "B08_STEP"}},
    {"B07_STEP", {"B00_STEP", "B01_STEP", "B02_STEP", "B00_STEP", "B06_STEP", "B04_STEP", "B08_STEP"}},
    {"B08_STEP", {"B00_STEP", "B01_STEP", "B02_STEP", "B09_STEP", "B00_STEP", "B04_STEP", "B06_STEP"}},
    {"B09_STEP", {"B00_STEP", "B01_STEP", "B02_STEP", "B00_STEP", "B00_STEP", "B04_STEP", "B06_STEP"}},
};

TEST_F(Mode, StartsInSpeedControlAndStaysWithoutConditions) {
  b.run_ms(1000);
  EXPECT_EQ(b.active_mode(), "B00_STEP");
  EXPECT_EQ(b.get("SPDC.REM_ACT.NOT"), 0);
  EXPECT_NEAR(b.get("SPDC.B00_STEP.ACTIVETIME"), 0.16 * b.bench().passes(R160), 1e-3);
}

TEST_F(Mode, EachTransitionEntersItsStep) {
  b.run_ms(0);
  for (const auto& [step, enters] : kChart)
    for (std::size_t k = 1; k <= enters.size(); ++k) {
      b.mode_step(step);
      condition(step, static_cast<int>(k), true);
      b.run_passes(R160);
      EXPECT_EQ(b.active_mode(), enters[k - 1]) << step << " TRAN_" << k;
      EXPECT_EQ(b.get("SPDC." + step + ".TRAN_" + std::to_string(k)), 1) << step << " TRAN_" << k;
      condition(step, static_cast<int>(k), false);
    }
}

TEST_F(Mode, FirstTrueTransitionWins) {
  b.run_ms(0);
  // Remote selected and cascade enabled at once: remote.
  b.mode_step("B00_STEP");
  condition("B00_STEP", 1, true);
  condition("B00_STEP", 2, true);
  b.run_passes(R160);
  EXPECT_EQ(b.active_mode(), "B01_STEP");
  condition("B00_STEP", 1, false);
  condition("B00_STEP", 2, false);
  // Stop or start-up incomplete leaves every other mode, whatever else holds.
  for (const auto& [step, enters] : kChart) {
    if (step == "B00_STEP") continue;
    b.mode_step(step);
    for (std::size_t k = 1; k <= enters.size(); ++k) condition(step, static_cast<int>(k), true);
    b.run_passes(R160);
    EXPECT_EQ(b.active_mode(), "B00_STEP") << step;
    EXPECT_EQ(b.get("SPDC.REM_ACT.NOT"), 1) << step;  // the step of this pass
    for (std::size_t k = 1; k <= enters.size(); ++k) condition(step, static_cast<int>(k), false);
  }
}

TEST_F(Mode, PowerUpPulseReloadsTheRates) {
  struct Case {
    bool hold;
    std::vector<std::pair<const char*, double>> expect;
  } cases[] = {
      {false,
       {{"ENT_RATEOF", 10}, {"ENTRATEON", 20}, {"FSPD_OFLIN", 30}, {"FSPD_ONLIN", 60}, {"OSPD_RTE", 10},
        {"UNDERSPEED", 2900}, {"MIN_LVL", 3000}}},
      // Held: the saved values stand, the fast rates pulled up to the slow
      // rates they may not fall below; the minimum level still reloads.
      {true,
       {{"ENT_RATEOF", 5}, {"ENTRATEON", 5}, {"FSPD_OFLIN", 10}, {"FSPD_ONLIN", 20}, {"OSPD_RTE", 10},
        {"UNDERSPEED", 0}, {"MIN_LVL", 3000}}},
  };
  for (const Case& c : cases) {
    Tc4Bench t{sheets_named({"SPDC"})};
    t.set("CNFG_SETPT.SLOW_RATE_OFFLINE.A_NAME", 10);
    t.set("CNFG_SETPT.SLOW_RATE_ONLINE.A_NAME", 20);
    t.set("CNFG_SETPT.MIN_GOV.A_NAME", 3000);
    t.set("CNFG_SETPT.MAX_GOV.A_NAME", 3600);
    // Neither sequence nor idle/rated configured: the minimum control speed
    // is minimum governor.
    t.set("CNFG_CHECK.AUTO_SEQX.AND", 0);
    t.set("CNFG_CHECK.IDLE_RTD.B_NAME", 0);
    t.set("IFACE_IN_SPEED.HOLD_CHANGES.B_NAME", c.hold);
    t.set("RESET.PWR_UP_RST.ONE_SHOT", 1);
    t.run_ms(400);
    for (const auto& [pin, v] : c.expect)
      EXPECT_FLOAT_EQ(t.get(std::string("SPDC.") + pin + ".SAMP_TUNE"), v) << pin << (c.hold ? " held" : "");
    EXPECT_EQ(t.get("SPDC.UNDERSPEED.LIMITED"), c.hold);  // a value equal to a limit counts as limited
  }
}

TEST_F(Mode, FastRatesBelowTheSlowRatesOnlyWhileLocked) {
  b.set("CNFG_SETPT.SLOW_RATE_OFFLINE.A_NAME", 10);
  b.set("CNFG_SETPT.SLOW_RATE_ONLINE.A_NAME", 20);
  b.set("MASTER.IO_LOCK.B_NAME", 1);
  b.run_ms(400);
  b.set("SPDC.FSPD_OFLIN.TUNE", 5);
  b.set("SPDC.FSPD_ONLIN.TUNE", 6);
  b.run_ms(400);
  EXPECT_FLOAT_EQ(b.get("SPDC.FSPD_OFLIN.SAMP_TUNE"), 5);
  EXPECT_FLOAT_EQ(b.get("SPDC.FSPD_ONLIN.SAMP_TUNE"), 6);
  EXPECT_FLOAT_EQ(b.get("SPDC.FSPD_ONLIN.LO_LIM_OUT"), 0);
  b.set("MASTER.IO_LOCK.B_NAME", 0);
  b.run_ms(400);
  EXPECT_FLOAT_EQ(b.get("SPDC.FSPD_OFLIN.SAMP_TUNE"), 10);
  EXPECT_FLOAT_EQ(b.get("SPDC.FSPD_ONLIN.SAMP_TUNE"), 20);
  EXPECT_EQ(b.get("SPDC.FSPD_ONLIN.LIMITED"), 1);
  // A slow rate above 500 raises the high limit with it.
  b.set("CNFG_SETPT.SLOW_RATE_ONLINE.A_NAME", 600);
  b.run_ms(400);
  EXPECT_FLOAT_EQ(b.get("SPDC.FSPD_ONLIN.HI_LIM_OUT"), 600);
  EXPECT_FLOAT_EQ(b.get("SPDC.FSPD_ONLIN.SAMP_TUNE"), 600);
}

TEST_F(Mode, LaggedSpeedWithTheShortestTimeConstant) {
  b.set("SPDC.LAG_SPEED.LAG_TAU", 0);
  b.set("IFACE_IN_SPEED.SPEED.A_NAME", -30);  // lag input 0
  b.run_ms(0);
  ASSERT_FLOAT_EQ(b.get("SPDC.LAG_SPEED.LAG_2"), 0);
  b.set("IFACE_IN_SPEED.SPEED.A_NAME", 970);
  b.run_passes(R160);
  EXPECT_NEAR(b.get("SPDC.LAG_SPEED.LAG_2"), 1000 * 0.16 / 0.36382164, 0.05);
  EXPECT_NEAR(b.get("SPDC.LAG_SPEED.DERIV"), 1000 / 0.36382164, 0.5);
}

// The lower of reference (-1 rpm while shut down) and lagged speed (1000 rpm)
// against each level, and the lagged speed alone against the idle levels.
TEST_F(Mode, LevelCompares) {
  b.set("SPDC.LAG_SPEED.LAG_TAU", 0);
  b.set("IFACE_IN_SPEED.SPEED.A_NAME", 970);
  b.set("MPU_OVRD.MIN_LVL_1.ADD", -5);  // no idles configured: the low level is the restart threshold
  b.set("IFACE_IN_SPEED.IDLE_1.A_NAME", 2000);
  b.set("IFACE_IN_SPEED.IDLE_2.A_NAME", -1);
  b.set("IFACE_IN_SPEED.IDLE_3.A_NAME", 1001);
  b.set("IFACE_IN_SPEED.MIN_GOV.A_NAME", 0);
  b.set("CNFG_SETPT.MIN_GOV.A_NAME", -1);  // the rated target without idles
  b.run_ms(2000);
  ASSERT_FLOAT_EQ(b.get("SPDC.MIN_SP_PV.A_MIN"), -1);
  ASSERT_NEAR(b.get("SPDC.LAG_SPEED.LAG_2"), 1000, 1e-3);
  const struct {
    const char* compare;
    const char* below;
    int ge, eq;
  } levels[] = {{"SR__GE_L1", "SR_LT_L1", 1, 0},  {"SR__GE_L2", "SR__LT_L2", 1, 1}, {"SR__GE_L3", "SR__LT_L3", 0, 0},
                {"SR__GE_RAT", "SR__LT_RAT", 1, 1}, {"SR__GE_MNG", "SR__LT_MNG", 0, 0}};
  for (const auto& l : levels) {
    EXPECT_EQ(b.get(std::string("SPDC.") + l.compare + ".A_COMPARE"), l.ge) << l.compare;
    EXPECT_EQ(b.get(std::string("SPDC.") + l.compare + ".A_EQUAL"), l.eq) << l.compare;
    EXPECT_EQ(b.get(std::string("SPDC.") + l.below + ".NOT"), 1 - l.ge) << l.below;
  }
  for (const auto& [n, gt] : {std::pair{1, 1}, std::pair{2, 1}, std::pair{3, 0}}) {
    const std::string k = std::to_string(n);
    EXPECT_EQ(b.get("SPDC.SPD_GT_L" + k + ".A_COMPARE"), gt) << n;
    EXPECT_EQ(b.get("SPDC.SPD_LT_L" + k + ".NOT"), 1 - gt) << n;
  }
  // Idle 1 reached with no hold time: the hold completes, and counts as
  // completed while the reference is below the level again.
  EXPECT_EQ(b.get("SPDC.A02_TMR.B_ACTION"), 1);
  EXPECT_EQ(b.get("SPDC.IDLE_1_CMPL.AND"), 0);
  b.set("MPU_OVRD.MIN_LVL_1.ADD", 100);
  b.run_ms(400);
  EXPECT_EQ(b.get("SPDC.IDLE_1_CMPL.AND"), 1);
  EXPECT_EQ(b.get("SPDC.IDLE_2_CMPL.AND"), 0);  // idle 2 timer not run
  // With idle/rated configured the low level is idle 1.
  b.set("CNFG_CHECK.IDLE_RTD.B_NAME", 1);
  b.run_ms(400);
  EXPECT_FLOAT_EQ(b.get("SPDC.NO_LOW_IDL.A_SW"), 2000);
  EXPECT_EQ(b.get("SPDC.SPD_LT_L1.NOT"), 1);
}

TEST_F(Mode, RatedTargetAndUnderspeed) {
  b.set("SPDC.LAG_SPEED.LAG_TAU", 1);
  b.set("IFACE_IN_SPEED.SPEED.A_NAME", 2970);
  b.set("IFACE_IN_SPEED.IR_RATED_SP.A_NAME", 3600);
  b.set("CNFG_SETPT.MIN_GOV.A_NAME", 3000);
  b.set("SPDC.UNDERSPEED.TUNE", 3500);
  b.set("MPU.TURB_SPD.A_NAME", 3000);
  b.run_ms(20000);
  EXPECT_NEAR(b.get("SPDC.LAG_SPEED.LAG_2"), 3000, 1e-2);
  // Shut down: the reference stands at -1 rpm, below the lagged speed.
  EXPECT_FLOAT_EQ(b.get("SPDC.MIN_SP_PV.A_MIN"), -1);
  // Without a sequence or idle/rated configured the rated target is minimum governor.
  b.run_ms(200);
  EXPECT_EQ(b.get("SPDC.NO_IDLE.AND"), 1);
  EXPECT_FLOAT_EQ(b.get("SPDC.RATED_SELD.A_SW"), 3000);
  b.set("CNFG_CHECK.IDLE_RTD.B_NAME", 1);
  b.run_ms(200);
  EXPECT_EQ(b.get("SPDC.NO_IDLE.AND"), 0);
  EXPECT_FLOAT_EQ(b.get("SPDC.RATED_SELD.A_SW"), 3600);
  EXPECT_EQ(b.get("SPDC.SPD_UDRSPD.A_COMPARE"), 1);
  EXPECT_EQ(b.get("SPDC.UNDER_SPD.B_SW"), 0);  // only once started up
  // No rpm span for 100 % load: the minimum load by the divide rule.
  b.set("DROOP.F_MIN_LOAD.SAMP_TUNE", 10);
  b.run_ms(400);
  EXPECT_FLOAT_EQ(b.get("SPDC.MIN_LOAD_PCT.MULTIPLY"), 1e36);
}

}  // namespace
