// Feed-forward on the bench: the normal path's washed-out step, the direct
// path, the emergency path through its rate limiter, the enable and disable
// lists with the input fault, the bounds, and the straight line of the
// configured ranges.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "tests/application/ratio/ratio.h"

namespace {

constexpr RateGroup R40 = RateGroup::R40, R80 = RateGroup::R80;

// Feed-forward configured with the default settings, start-up complete at
// 3600 rpm in a 3000 ... 3800 rpm governor range.
struct Tc13Forward : ::testing::Test {
  Tc13Bench b{Tc13Bench::forward_sheets()};
  void SetUp() override {
    const std::pair<const char*, double> cnfg[] = {
        {"FF_AND_MECH.AND", 1},           {"FF_OFFSET_AT_MIN.A_NAME", -100}, {"FF_OFFSET_AT_MAX.A_NAME", 100},
        {"FEED_FWD_MIN_RATE.A_NAME", -100}, {"FEED_FWD_MAX_RATE.A_NAME", 100}, {"FEED_FWD_DLY.A_NAME", 180},
        {"FF_SPD_DB.A_NAME", 0.1},        {"EFF_RATE_TO_ACT.A_NAME", 10},    {"EFF_MAX_RATE.A_NAME", 100},
        {"EFF_MX_SPD_OFFSET.A_NAME", 300}, {"EFF_MAX_SPD_RATE.A_NAME", 500}, {"EFF_DLY.A_NAME", 10},
    };
    for (const auto& [pin, v] : cnfg) b.set(std::string("CNFG_OPERATE.") + pin, v);
    b.set("SPDC.A08_STEP.SFC_STEP", 1);
    b.set("IFACE_OUT_SPEED.SPD_REF.A_NAME", 3600);
    b.set("CNFG_SETPT.MIN_GOV.A_NAME", 3000);
    b.set("IFACE_IN_SPEED.MAX_GOV.A_NAME", 3800);
    b.run_ms(400);
  }
  double bias() const { return b.get("FORWARD.SW_DPC_FW.A_SW"); }
  bool active() const { return b.get("FORWARD_EN.ACTIVE.B_ACTION") != 0; }
  bool enabled() const { return b.get("FORWARD_EN.ENABLED.LATCH_R") != 0; }
  // A Modbus enable held for one 80 ms pass.
  void enable() {
    b.set("MOD_BW.BW_CMD.SEL_72", 1);
    b.run_passes(R80);
    b.set("MOD_BW.BW_CMD.SEL_72", 0);
    b.run_ms(160);
  }
};

TEST_F(Tc13Forward, StepOfTheInputGivesABiasThatWashesOut) {
  EXPECT_FLOAT_EQ(b.get("FORWARD.A_CV.DIVIDE"), 1);
  EXPECT_FLOAT_EQ(b.get("FORWARD.B_CV.SUBTRACT"), 0);
  enable();
  ASSERT_TRUE(active());
  EXPECT_EQ(bias(), 0);
  b.set("AI_MUX.SPD_FEED_FWD_PCT.A_NAME", 20);
  double peak = 0;
  for (int k = 0; k < 60; ++k) {
    b.run_ms(50);
    peak = std::max(peak, bias());
  }
  EXPECT_GT(peak, 19.5);
  EXPECT_LE(peak, 19.9 + 1e-4);  // less the 0.1 rpm dead band
  EXPECT_EQ(b.get("FORWARD.DB_MSG_ACTIVE.NOT"), 1);
  EXPECT_EQ(b.get("FORWARD.DB_SEL.A_COMPARE"), 1);
  // One time constant later about 1/e of the step is left.
  b.run_ms(177000);
  EXPECT_NEAR(bias(), 20 * std::exp(-1.0) - 0.1, 0.3);
}

TEST_F(Tc13Forward, DirectPathMapsTheLevel) {
  b.set("CNFG_OPERATE.DIRECT_FEED_FWD.B_NAME", 1);
  b.set("AI_MUX.SPD_FEED_FWD_PCT.A_NAME", 75);
  enable();
  b.run_ms(15000);
  EXPECT_NEAR(b.get("FORWARD.DIRECT.A_SW"), 50, 1e-3);
  EXPECT_NEAR(bias(), 49.9, 1e-3);
  b.set("AI_MUX.SPD_FEED_FWD_PCT.A_NAME", 150);
  b.run_ms(15000);
  EXPECT_NEAR(b.get("FORWARD.DIRECT.A_SW"), 100, 1e-3);
  EXPECT_NEAR(bias(), 99.9, 1e-3);
  // Near maximum governor the room left bounds the bias, never below 0.
  b.set("IFACE_OUT_SPEED.SPD_REF.A_NAME", 3760);
  b.run_ms(320);
  EXPECT_NEAR(bias(), 40, 1e-3);
  b.set("IFACE_OUT_SPEED.SPD_REF.A_NAME", 3900);
  b.run_ms(320);
  EXPECT_EQ(bias(), 0);
}

TEST_F(Tc13Forward, EmergencyPathThroughItsRateLimiter) {
  b.set("CNFG_OPERATE.USE_EMERGENCY_FF.B_NAME", 1);
  b.run_ms(320);
  enable();
  ASSERT_EQ(b.get("FORWARD_EN.EMERGCY_EN.AND"), 1);
  EXPECT_FLOAT_EQ(b.get("FORWARD.DELTA.SUBTRACT"), 90);
  // A change at or below the activation level adds nothing.
  b.set("AI_MUX.SPD_FEED_FWD_PCT.A_NAME", 8);
  b.run_ms(3000);
  EXPECT_EQ(b.get("FORWARD.RAT_LIM.RATE_LIMIT"), 0);
  // A fast full-scale rise: at most 500 rpm/s toward the full offset.
  b.set("AI_MUX.SPD_FEED_FWD_PCT.A_NAME", 100);
  double prev = b.get("FORWARD.RAT_LIM.RATE_LIMIT"), top = prev;
  for (int k = 0; k < 50; ++k) {
    b.run_passes(R40);
    const double now = b.get("FORWARD.RAT_LIM.RATE_LIMIT");
    EXPECT_LE(now - prev, 20 + 1e-3);
    top = std::max(top, now);
    prev = now;
  }
  EXPECT_GT(top, 200);
  EXPECT_LE(top, 300);
  EXPECT_EQ(b.get("FORWARD.HOLD_EMEG.A_COMPARE"), 1);
}

TEST_F(Tc13Forward, EnableDisableAndInhibit) {
  // The contact closing under remote control enables nothing, then or later.
  b.set("REMOTE.REMOTE.B_NAME", 1);
  b.set("BI_MUX.FEED_FWD_ENBL_CONT.B_NAME", 1);
  b.run_ms(320);
  b.set("REMOTE.REMOTE.B_NAME", 0);
  b.run_ms(320);
  EXPECT_FALSE(enabled());
  // Enable and disable in the same pass: disabled.
  b.set("MOD_BW.BW_CMD.SEL_73", 1);
  enable();
  EXPECT_FALSE(enabled());
  b.set("MOD_BW.BW_CMD.SEL_73", 0);
  enable();
  EXPECT_TRUE(enabled());
  EXPECT_TRUE(active());

  // An input fault disables and inhibits; the fault gone, it stays disabled.
  b.set("AI_MUX.SPD_FF_FLT.B_NAME", 1);
  b.run_ms(160);
  EXPECT_FALSE(enabled());
  EXPECT_EQ(b.get("FORWARD_EN.IH_FW.OR"), 1);
  EXPECT_FALSE(active());
  EXPECT_EQ(b.get("FORWARD_EN.OFF_PLS.AND"), 1);  // active ended with start-up complete
  EXPECT_EQ(bias(), 0);
  b.set("AI_MUX.SPD_FF_FLT.B_NAME", 0);
  b.run_ms(1600);
  EXPECT_FALSE(enabled());
  EXPECT_EQ(b.get("FORWARD_EN.OFF_PLS.AND"), 0);  // a 1 s pulse

  // Each further disable clears the latch.
  for (const char* pin : {"SHUTDOWNS.SD_SHOOT.ONE_SHOT", "IFACE_IN_LOAD.FORWARD_DIS.IN", "SPDC.Z01_STEP.SFC_STEP",
                          "IFACE_OUT_SPEED.OSPD_TEST_EN.B_NAME", "SPDC.A10_STEP.SFC_STEP", "SPDC.EM_MINGOV.AND",
                          "FORWARD_EN.OR_DISABLE.IN_4"}) {
    enable();
    ASSERT_TRUE(enabled()) << pin;
    b.set(pin, 1);
    b.run_ms(160);
    EXPECT_FALSE(enabled()) << pin;
    b.set(pin, 0);
  }
  // Inhibits keep the latch but take feed-forward out of use.
  enable();
  for (const char* pin : {"SPDC.SR__LT_MNG.NOT", "SHUTDOWNS.ANY_SD.B_NAME"}) {
    b.set(pin, 1);
    b.run_ms(160);
    EXPECT_TRUE(enabled()) << pin;
    EXPECT_FALSE(active()) << pin;
    b.set(pin, 0);
    b.run_ms(160);
    EXPECT_TRUE(active()) << pin;
  }
  b.set("SPDC.A08_STEP.SFC_STEP", 0);
  b.run_ms(160);
  EXPECT_FALSE(active());
  b.set("SPDC.A07_STEP.SFC_STEP", 1);
  b.run_ms(160);
  EXPECT_TRUE(active());
  b.set("CNFG_OPERATE.FF_CASCADE_ONLY.B_NAME", 1);
  b.run_ms(480);
  EXPECT_FALSE(active());
  b.set("IFACE_OUT_SPEED.CASCADE_ENABLED.B_NAME", 1);
  b.run_ms(160);
  EXPECT_TRUE(active());
}

TEST_F(Tc13Forward, StraightLineOfTheConfiguredRanges) {
  struct Case {
    double off_min, off_max, rate_min, rate_max, slope, intercept;
  };
  // Equal rates: the divide rule's 1e34 (its sign from the offset span), the
  // intercept following in single precision.
  const Case cases[] = {{0, 50, 10, 60, 1.0, -10},
                        {-100, 100, 20, 20, 1e34, static_cast<double>(-100.0f - 1e34f * 20.0f)},
                        {0, -10, 20, 20, -1e34, static_cast<double>(0.0f + 1e34f * 20.0f)}};
  for (const Case& c : cases) {
    b.set("CNFG_OPERATE.FF_OFFSET_AT_MIN.A_NAME", c.off_min);
    b.set("CNFG_OPERATE.FF_OFFSET_AT_MAX.A_NAME", c.off_max);
    b.set("CNFG_OPERATE.FEED_FWD_MIN_RATE.A_NAME", c.rate_min);
    b.set("CNFG_OPERATE.FEED_FWD_MAX_RATE.A_NAME", c.rate_max);
    b.run_ms(320);
    EXPECT_FLOAT_EQ(b.get("FORWARD.A_CV.DIVIDE"), c.slope);
    EXPECT_FLOAT_EQ(b.get("FORWARD.B_CV.SUBTRACT"), c.intercept);
  }
  // Not configured: the constants keep their values.
  b.set("CNFG_OPERATE.FF_AND_MECH.AND", 0);
  b.set("CNFG_OPERATE.FEED_FWD_MIN_RATE.A_NAME", 10);
  b.run_ms(320);
  EXPECT_FLOAT_EQ(b.get("FORWARD.A_CV.DIVIDE"), -1e34);
}

}  // namespace
