// Manual valve demands: the enable latch and its permissives, raise, lower
// and go-to, the soft disable and the automatic disable, on the bench stepped
// in whole frames.
#include <gtest/gtest.h>

#include "tests/application/speed/speed.h"

namespace {

constexpr RateGroup R10 = RateGroup::R10, R160 = RateGroup::R160;

// Start complete at 3000 rpm inside a 2500 ... 3500 rpm governor range, no
// ratio transfer, manual demand configured; the HP select stands at 40 %.
struct Manual : ::testing::Test {
  Tc9Bench b{Tc9Bench::manual_sheets()};
  void SetUp() override {
    b.set("SPDC.A08_STEP.SFC_STEP", 1);
    b.set("MPU.TURB_SPD.A_NAME", 3000);
    b.set("CNFG_SETPT.MIN_GOV.A_NAME", 2500);
    b.set("CNFG_SETPT.MAX_GOV.A_NAME", 3500);
    b.set("RATIO_XFER.RATIO_XFER.P_LIM_1", 1);
    b.set("IFACE_IN_HP_MAN.USE_MAN_DMD.IN", 1);
    b.set("IFACE_OUT_VLV.HP_LSS_OUT.A_NAME", 40);
    b.run_ms(500);
  }
  bool enabled() const { return b.get("MAN_ENBL.ENABLED.LATCH_R") != 0; }
  double hp_demand() const { return b.get("HP_MAN_RAMP.MAN_DMD.RAMP"); }
  void press_enable() {
    b.set("IFACE_IN_HP_MAN.ENABLE.IN", 0);
    b.run_ms(320);
    b.set("IFACE_IN_HP_MAN.ENABLE.IN", 1);
    b.run_ms(480);
  }
};

TEST_F(Manual, OffItTracksTheSelectAndLeavesIt) {
  EXPECT_FALSE(enabled());
  EXPECT_FLOAT_EQ(hp_demand(), 40);
  EXPECT_EQ(b.get("IFACE_OUT_MAN.HP_MAN_OUT.A_NAME"), 101);
  EXPECT_EQ(b.get("IFACE_OUT_MAN.LP_MAN_OUT.A_NAME"), 101);
  EXPECT_EQ(b.get("IFACE_OUT_MAN.DISABLED.B_NAME"), 1);
}

TEST_F(Manual, EnableDuringARatioTransferIsLost) {
  b.set("RATIO_XFER.RATIO_XFER.P_LIM_1", 0);  // the transfer ramp between its ends
  b.set("IFACE_IN_HP_MAN.ENABLE.IN", 1);
  b.run_ms(640);
  EXPECT_FALSE(enabled());
  b.set("RATIO_XFER.RATIO_XFER.P_LIM_1", 1);
  b.run_ms(640);
  EXPECT_FALSE(enabled());
  press_enable();
  EXPECT_TRUE(enabled());
  EXPECT_EQ(b.get("IFACE_OUT_MAN.ENABLED.B_NAME"), 1);
  // Enabled, the demand starts where it tracked and the entered value takes it.
  EXPECT_FLOAT_EQ(hp_demand(), 40);
  EXPECT_FLOAT_EQ(b.get("HP_MAN_RAMP.ENTR_SETPT.SAMP_TUNE"), 40);
  EXPECT_FLOAT_EQ(b.get("IFACE_OUT_MAN.HP_MAN_OUT.A_NAME"), 40);
}

TEST_F(Manual, DisableConditionsDropTheLatch) {
  const struct {
    const char* pin;
    double value;
  } cases[] = {{"IFACE_IN_HP_MAN.DISABLE.IN", 1},        {"IFACE_IN_HP_MAN.USE_MAN_DMD.IN", 0},
               {"SHUTDOWNS.ANY_SD.B_NAME", 1},           {"SPDC.A08_STEP.SFC_STEP", 0},
               {"MPU.TURB_SPD.A_NAME", 2490},            {"MPU.TURB_SPD.A_NAME", 3500},
               {"CNFG_CHECK.USE_GEN.B_NAME", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.pin) + " " + std::to_string(c.value));
    press_enable();
    ASSERT_TRUE(enabled());
    const double before = b.get(c.pin);
    b.set(c.pin, c.value);
    b.run_ms(480);
    EXPECT_FALSE(enabled());
    EXPECT_EQ(b.get("IFACE_OUT_MAN.DISABLE.B_NAME"), 1);
    b.set(c.pin, before);
    b.run_ms(480);
  }
}

TEST_F(Manual, SpeedFiveBelowMinimumGovernorKeepsItsState) {
  press_enable();
  b.set("MPU.TURB_SPD.A_NAME", 2505);
  b.run_ms(100);
  EXPECT_EQ(b.get("MAN_ENBL.LT_MIN_GOV.A_COMPARE"), 0);
  b.set("MPU.TURB_SPD.A_NAME", 2490);
  b.run_ms(20);
  EXPECT_EQ(b.get("MAN_ENBL.LT_MIN_GOV.A_COMPARE"), 1);
  b.set("MPU.TURB_SPD.A_NAME", 2495);
  b.run_ms(100);
  EXPECT_EQ(b.get("MAN_ENBL.LT_MIN_GOV.A_COMPARE"), 1);
}

TEST_F(Manual, RaiseAndLowerTogetherLower) {
  press_enable();
  b.write("IFACE_IN_HP_MAN.RSE_LWR.IN_1", 1);
  b.write("IFACE_IN_HP_MAN.RSE_LWR.IN_2", 1);
  b.run_ms(1280);
  EXPECT_EQ(b.get("HP_MAN_RAMP.LOWER.B_ACTION"), 1);
  EXPECT_EQ(b.get("HP_MAN_RAMP.RAISE.B_ACTION"), 0);
  EXPECT_EQ(b.get("HP_MAN_RAMP.LOWER.ACT_OUT"), 2);
  EXPECT_LT(hp_demand(), 40);
  EXPECT_GT(hp_demand(), 39.6);  // 0.25 %/s
  b.write("IFACE_IN_HP_MAN.RSE_LWR.IN_2", 0);
  b.run_ms(640);
  EXPECT_EQ(b.get("HP_MAN_RAMP.RAISE.B_ACTION"), 1);
  EXPECT_EQ(b.get("HP_MAN_RAMP.MAN_DMD.MOVING_UP"), 1);
}

TEST_F(Manual, GoToThePresentDemandEndsByItself) {
  press_enable();
  b.set("HP_MAN_RAMP.GOTO_OS.TRIGGER", 1);
  int passes = 0;
  for (int k = 0; k < 8; ++k) {
    b.run_passes(R160);
    passes += static_cast<int>(b.get("HP_MAN_RAMP.GOTO_CMD.B_ACTION"));
  }
  // The ramp stands on the go-to value as soon as it sees the go-to; its flag
  // reaches the commands through the 10 ms and 160 ms transfers.
  EXPECT_EQ(passes, 2);
  EXPECT_FLOAT_EQ(hp_demand(), 40);
}

TEST_F(Manual, SoftDisableRampsUpAtHalfTheRateUntilTheSelectIsLost) {
  b.set("HP_DRIVER.HP_LSS_SEL_3_Z.ZMINUS1_B", 1);  // manual holds the HP select
  press_enable();
  b.set("IFACE_IN_HP_MAN.DISABLE.IN", 1);
  b.run_ms(480);
  ASSERT_FALSE(enabled());
  EXPECT_EQ(b.get("HP_MAN_RAMP.SOFT_DIS.B_NAME"), 1);
  const double from = hp_demand();
  EXPECT_GE(from, 40);
  b.run_passes(R10, 100);
  EXPECT_NEAR(hp_demand() - from, 0.125, 5e-4);  // 0.125 %/s
  EXPECT_EQ(b.get("HP_MAN_RAMP.MAN_DMD.POS_SEL"), 1);
  EXPECT_LT(b.get("IFACE_OUT_MAN.HP_MAN_OUT.A_NAME"), 101);
  // The automatic demand takes the select: out of the select, tracking again.
  b.set("HP_DRIVER.HP_LSS_SEL_3_Z.ZMINUS1_B", 0);
  b.run_passes(R10);
  EXPECT_EQ(b.get("IFACE_OUT_MAN.HP_MAN_OUT.A_NAME"), 101);
  EXPECT_FLOAT_EQ(hp_demand(), 40);
}

TEST_F(Manual, NoCommandsForTheDelayDisablesThroughAOneSecondPulse) {
  b.set("IFACE_IN_HP_MAN.NOMOV_DLY.IN", 10);
  press_enable();
  int waited = 0;
  while (b.get("MAN_ENBL.SH_OFF.ONE_SHOT") == 0 && waited < 100) {
    ASSERT_TRUE(enabled());
    b.run_passes(R160);
    ++waited;
  }
  EXPECT_GE(waited, 60);  // 10 s of 0.16 s passes
  int pulse = 0;
  while (b.get("MAN_ENBL.SH_OFF.ONE_SHOT") != 0 && pulse < 20) {
    ++pulse;
    b.run_passes(R160);
  }
  EXPECT_EQ(pulse, 7);
  EXPECT_FALSE(enabled());
  EXPECT_EQ(b.get("MAN_ENBL.DLY_NOMOV.DELAY"), 1);
  EXPECT_EQ(b.get("IFACE_OUT_MAN.DIS_TIMEOUT.I_NAME"), 0);

  // Suppressed: it stays enabled.
  b.set("MAN_ENBL.SH_OFF.RST", 1);
  press_enable();
  b.run_ms(12000);
  EXPECT_TRUE(enabled());
}

TEST_F(Manual, StatusStaysOnNineteenPassesAfterDisable) {
  press_enable();
  EXPECT_EQ(b.get("MAN_ENBL.QT_STATUS.DELAY"), 1);
  b.set("IFACE_IN_HP_MAN.DISABLE.IN", 1);
  while (enabled()) b.run_passes(R10);
  int held = 0;
  for (int k = 0; k < 30; ++k) {
    b.run_passes(R160);
    held += static_cast<int>(b.get("MAN_ENBL.QT_STATUS.DELAY"));
  }
  EXPECT_EQ(held, 19);  // 3.04 s
}

}  // namespace
