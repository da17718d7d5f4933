// HP, HP2 and LP valve drivers, the driver switches, the adjustment points and
// the actuator-channel select of analog output 1, on the bench.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/application/speed/speed.h"

namespace {

constexpr RateGroup R10 = RateGroup::R10, R160 = RateGroup::R160;

struct Drivers : ::testing::Test {
  Tc1Bench b;
  void SetUp() override {
    b.neutral();
    b.run_ms(400);  // the 160 ms settings have reached the 10 ms group
  }
  // The HP demand before the HP select is the ratio limiter's HP demand.
  void hp_demand(double d) {
    b.set("RATIO_XFER.RATIO_XFER_SW.A_SW", 1);
    b.set("IFACE_OUT_RATIO.HP_DMD.A_NAME", d);
  }
  void split_valve(double offset) {
    b.set("CNFG_DRIVER.HP2_USED.B_NAME", 1);
    b.set("CNFG_DRIVER.HP2_OFFSET.A_NAME", offset);
    b.run_ms(400);
  }
};

TEST_F(Drivers, SSelectLowestWinsTiesToTheLowerInputAndClampsTo0To100) {
  const struct {
    float in[5];
    float s;
    int winner, hi, lo;
  } cases[] = {
      {{101, 101, 101, 101, 101}, 100, 1, 1, 0},  // nobody takes part
      {{101, 40, 30, 30, 101}, 30, 3, 0, 0},      // equal lowest: the lower-numbered
      {{60, 101, 101, 101, 55}, 55, 5, 0, 0},
      {{20, -3, 101, 101, 101}, 0, 2, 0, 1},
  };
  const char* inputs[] = {"IFACE_IN_VLV.SPD_PID.A_NAME", "IFACE_IN_VLV.AUX_USE.A_NAME", "IFACE_IN_VLV.INL_USE.A_NAME",
                          "IFACE_IN_VLV.EXH_USE.A_NAME", "ACCEL_CTRL.ACCEL_DIS_SW.A_SW"};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.s);
    for (int k = 0; k < 5; ++k) b.set(inputs[k], c.in[k]);
    ASSERT_TRUE(b.bench().run_task_function(R10, 13));
    EXPECT_EQ(b.get("HP_DRIVER.S_LSS.LSS_BUS"), c.s);
    for (int k = 1; k <= 5; ++k) EXPECT_EQ(b.get("HP_DRIVER.S_LSS.SEL_" + std::to_string(k)), k == c.winner) << k;
    EXPECT_EQ(b.get("HP_DRIVER.S_LSS.HI_LIM_I"), c.hi);
    EXPECT_EQ(b.get("HP_DRIVER.S_LSS.LO_LIM_I"), c.lo);
    EXPECT_EQ(b.get("IFACE_OUT_VLV.LSS_OUT.A_NAME"), c.s);
    EXPECT_EQ(b.get("IFACE_OUT_VLV.ACT_LSS_SEL_1.B_NAME"), c.winner == 1);
  }
}

TEST_F(Drivers, WithoutTransferTheHpDemandIsS) {
  b.set("IFACE_IN_VLV.SPD_PID.A_NAME", 101);
  b.set("IFACE_IN_VLV.AUX_USE.A_NAME", 35);
  b.set("IFACE_OUT_RATIO.HP_DMD.A_NAME", 80);
  b.set("RATIO_XFER.RATIO_XFER_SW.A_SW", 0);
  // The select and the HP path on their own: the speed PID's copy is set here.
  const auto hp_path = [&] {
    b.set("IFACE_IN_VLV.SPD_PID.A_NAME", 101);
    b.bench().run_task_function(R10, 13);
    b.bench().run_task_function(R10, 15);
  };
  hp_path();
  EXPECT_EQ(b.get("HP_DRIVER.XT_S_BIAS.ADD"), 35);
  b.set("RATIO_XFER.RATIO_XFER_SW.A_SW", 0.5);
  hp_path();
  EXPECT_FLOAT_EQ(b.get("HP_DRIVER.XT_S_BIAS.ADD"), 57.5);
}

TEST_F(Drivers, HpSelectLimitAtOrBelowZeroGivesZeroWithBothFlags) {
  for (float lift : {0.0f, -5.0f}) {
    b.set("IFACE_IN_VLV.HP_MAX_LIFT.A_NAME", lift);
    hp_demand(40);
    b.run_passes(R10);
    EXPECT_EQ(b.get("HP_DRIVER.HP_LSS.LSS_BUS"), 0) << lift;
    EXPECT_EQ(b.get("HP_DRIVER.HP_LSS.HI_LIM_I"), 1) << lift;
    EXPECT_EQ(b.get("HP_DRIVER.HP_LSS.LO_LIM_I"), 1) << lift;
  }
  b.set("IFACE_IN_VLV.HP_MAX_LIFT.A_NAME", 30);
  b.run_passes(R10);
  EXPECT_EQ(b.get("HP_DRIVER.HP_LSS.LSS_BUS"), 30);
  EXPECT_EQ(b.get("HP_DRIVER.HP_LSS.LO_LIM_I"), 0);
}

TEST_F(Drivers, ShutdownClosesHpAndLpInTheSamePassAndLpReopensAtTheFastRate) {
  hp_demand(60);
  b.run_ms(2000);  // the LP shutdown limit has opened to 101
  for (bool reverse : {false, true}) {
    SCOPED_TRACE(reverse);
    b.set("IFACE_IN_VLV.ANY_SD.B_NAME", 0);
    b.set("IFACE_IN_VLV.INVERT_HP_DMD.B_NAME", reverse);
    b.run_ms(20000);
    EXPECT_NEAR(b.get("IFACE_OUT_VLV.HP_DMD.A_NAME"), reverse ? 40 : 60, 1e-3);
    b.set("IFACE_IN_VLV.ANY_SD.B_NAME", 1);
    b.run_passes(R10);
    EXPECT_EQ(b.get("HP_DRIVER.HP_LSS.SEL_5"), 1);
    EXPECT_EQ(b.get("HP_DRIVER.HP_MAX.A_MIN"), 0);
    EXPECT_EQ(b.get("IFACE_OUT_VLV.HP_DMD.A_NAME"), reverse ? 100 : 0);
    EXPECT_EQ(b.get("LP_DRIVER.LP_SD.LSS_BUS"), -1);
    EXPECT_EQ(b.get("LP_DRIVER.LP_SD.SEL_2"), 1);
    EXPECT_EQ(b.get("LP_DRIVER.LIM_MIN_RATE.RATE_LIMIT"), 0);
  }
  // Released: the shutdown limit rises at 10 %/s from -1.
  b.set("IFACE_IN_VLV.ANY_SD.B_NAME", 0);
  b.run_passes(R10, 10);
  EXPECT_NEAR(b.get("LP_DRIVER.SD_RATE.RATE_LIMIT"), 0, 1e-4);
  EXPECT_NEAR(b.get("LP_DRIVER.LP_SD.LSS_BUS"), 0, 1e-4);
}

TEST_F(Drivers, SplitValveOffsetSetsGainAndOpeningPoint) {
  const struct {
    float offset, gain, demand, v1, v1b;
  } cases[] = {
      {20, 1.2f, 83.3333f, 100, 80},  {20, 1.2f, 16.6667f, 20, 0}, {20, 1.2f, 100, 100, 100},
      {0, 1, 40, 40, 40},            {100, 2, 50, 100, 0},        {100, 2, 75, 100, 50},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.offset << " " << c.demand);
    split_valve(c.offset);
    EXPECT_FLOAT_EQ(b.get("HP2_DRIVER.GAIN.DIVIDE"), c.gain);
    hp_demand(c.demand);
    b.run_passes(R10);
    EXPECT_NEAR(b.get("HP_DRIVER.HP_MAX.A_MIN"), c.v1, 1e-3);
    EXPECT_NEAR(b.get("HP2_DRIVER.V1B_MAX.A_MIN"), c.v1b, 1e-3);
    EXPECT_NEAR(b.get("IFACE_OUT_VLV.HP2_DMD.A_NAME"), c.v1b, 1e-3);
  }
  EXPECT_NEAR(b.get("HP2_DRIVER.OFF_CALC.DIVIDE"), 50, 1e-4);
  EXPECT_NEAR(b.get("HP2_DRIVER.V1B_OFFSET.SUBTRACT"), 50, 1e-4);
}

TEST_F(Drivers, OutputsNotConfiguredHoldTheirLastValues) {
  EXPECT_EQ(b.get("HP2_DRIVER.GAIN.DIVIDE"), 1);  // no split valve
  EXPECT_EQ(b.get("HP2_DRIVER.OFF_CALC.DIVIDE"), 0);
  EXPECT_EQ(b.get("IFACE_OUT_VLV.HP2_DMD.A_NAME"), 0);
  split_valve(20);
  hp_demand(100);
  b.set("IFACE_IN_VLV.LP_LIM_MIN.A_NAME", 30);
  b.run_ms(5000);
  EXPECT_NEAR(b.get("IFACE_OUT_VLV.HP2_DMD.A_NAME"), 100, 1e-3);
  EXPECT_NEAR(b.get("IFACE_OUT_VLV.LP_DMD.A_NAME"), 30, 1e-3);
  // Taken out of use first (on the bench the LP flag reaches the action
  // block at once and its 160 ms copy a frame later), then moved.
  b.set("CNFG_DRIVER.HP2_USED.B_NAME", 0);
  b.set("IFACE_IN_VLV.LP_USED.B_NAME", 0);
  b.run_ms(400);
  const double lp_held = b.get("IFACE_OUT_VLV.LP_DMD.A_NAME");
  hp_demand(10);
  b.set("IFACE_IN_VLV.LP_LIM_MIN.A_NAME", 50);
  b.run_ms(2000);
  EXPECT_NEAR(b.get("IFACE_OUT_VLV.HP2_DMD.A_NAME"), 100, 1e-3);
  EXPECT_EQ(b.get("IFACE_OUT_VLV.LP_DMD.A_NAME"), lp_held);
  EXPECT_EQ(b.get("HP2_DRIVER.FORWRD_REV.PROP"), 0);
  EXPECT_EQ(b.get("LP_DRIVER.FORWRD_REV.PROP"), 0);
  EXPECT_NEAR(b.get("HP2_DRIVER.OFF_CALC.DIVIDE"), 83.333, 1e-3);  // kept from the split valve
}

TEST_F(Drivers, ForwardAndReverseAction) {
  b.set("IFACE_IN_VLV.LP_LIM_MIN.A_NAME", 30);
  hp_demand(70);
  const struct {
    bool reverse;
    float hp, lp;
  } cases[] = {{false, 70, 30}, {true, 30, 70}};
  for (const auto& c : cases) {
    b.set("IFACE_IN_VLV.INVERT_HP_DMD.B_NAME", c.reverse);
    b.set("IFACE_IN_VLV.INVERT_LP_DMD.B_NAME", c.reverse);
    b.run_ms(5000);
    EXPECT_NEAR(b.get("IFACE_OUT_VLV.HP_DMD.A_NAME"), c.hp, 1e-3) << c.reverse;
    EXPECT_NEAR(b.get("IFACE_OUT_VLV.LP_DMD.A_NAME"), c.lp, 1e-3) << c.reverse;
    EXPECT_EQ(b.get("HP_DRIVER.REV_GAIN.A_SW"), c.reverse ? 1 : -1);
    EXPECT_EQ(b.get("LP_DRIVER.REV_SP.A_SW"), c.reverse ? 100 : 0);
  }
}

TEST_F(Drivers, LinearisationRepairsPointsAndExtrapolatesPastTheLast) {
  EXPECT_EQ(b.get("HP_DRIVER.LINEARIZE.LIMIT_ALM"), 0);  // the initial points are the identity
  for (int k = 1; k <= 21; k += 2) b.set("ACT1ADJUST.S" + std::to_string(k) + ".IN", 50);
  // The last LP point raised: its segment from (90, 90) to (100, 110).
  b.set("ACTLPADJUST.S22.IN", 110);
  b.set("STRK_DRVR_LP.ENBL_STRK_LP.AND", 1);
  b.set("ACT_MUX.FRC_SEL.OUT_5", 110);
  b.run_ms(400);
  EXPECT_EQ(b.get("HP_DRIVER.LINEARIZE.LIMIT_ALM"), 1);
  EXPECT_EQ(b.get("HP_DRIVER.LINEARIZE.FIRST_X_A"), 1);
  EXPECT_EQ(b.get("IFACE_OUT_VLV.HP_HP2_LIN_ALM.OR"), 1);
  EXPECT_EQ(b.get("LP_DRIVER.LINEARIZE.LIMIT_ALM"), 0);
  EXPECT_EQ(b.get("LP_DRIVER.LP_ACT.A_NAME"), 130);  // not clamped to the last output
  EXPECT_EQ(b.get("LP_DRIVER.LP.A_LIMITER"), 100);
  // Inside the curve: one rounding of y + (u - x) * slope.
  for (float u : {91.7f, 93.33f, 97.01f}) {
    b.set("ACT_MUX.FRC_SEL.OUT_5", u);
    b.run_passes(R10);
    const float slope = (110.0f - 90.0f) / (100.0f - 90.0f);
    EXPECT_EQ(static_cast<float>(b.get("LP_DRIVER.LP_ACT.A_NAME")), std::fmaf(u - 90.0f, slope, 90.0f)) << u;
  }
}

TEST_F(Drivers, MaximumSProtectionRampsTheHpClampAndJumpsAtLeavingRatio) {
  b.set("RATIO_LIM.HP_MAX_S_LIM_Z.ZMINUS1", 60);
  b.run_ms(400);
  EXPECT_EQ(b.get("HP_DRIVER.HP_MAX_S_LIM.A_MIN"), 100);  // not permitted: follows 100 at once
  for (const char* on : {"SHUTDOWNS.NOT_SD.NOT", "IFACE_OUT_SPEED.MIN_SPD_REACHED.B_NAME",
                         "IFACE_OUT_EXT_DMD.NOT_F_DECUP.NOT", "IFACE_OUT_RATIO.STEAM_MAP_USED.B_NAME"})
    b.set(on, 1);
  b.run_ms(200);  // the 80 ms permissive has reached the 10 ms group
  ASSERT_EQ(b.get("HP_DRIVER.USE_MAX_S_PROT.AND"), 1);
  const double start = b.get("HP_DRIVER.MAX_HP_RATE_LIM.RATE_LIMIT");
  b.run_passes(R10, 100);  // 1 %/s down
  EXPECT_NEAR(start - b.get("HP_DRIVER.MAX_HP_RATE_LIM.RATE_LIMIT"), 1, 1e-3);
  EXPECT_EQ(b.get("HP_DRIVER.HP_MAX_S_LIM.A_MIN"), b.get("HP_DRIVER.MAX_HP_RATE_LIM.RATE_LIMIT"));
  // Leaving ratio control: one pass of the one-shot sets the limit at once.
  b.set("IFACE_OUT_RATIO.OFF_RATIO.B_NAME", 1);
  b.run_passes(R10);
  EXPECT_EQ(b.get("HP_DRIVER.OFF_RATIO_ONE_SHOT.ONE_SHOT"), 1);
  EXPECT_EQ(b.get("HP_DRIVER.MAX_HP_RATE_LIM.RATE_LIMIT"), 60);
  b.run_passes(R10);
  EXPECT_EQ(b.get("HP_DRIVER.OFF_RATIO_ONE_SHOT.ONE_SHOT"), 0);
}

TEST_F(Drivers, StrokingOnlyWhileShutDownForTheEnablePulse) {
  hp_demand(30);
  b.set("ACT_MUX.FRC_SEL.OUT_2", 42);
  b.set("IFACE_IN_VLV.ANY_SD.B_NAME", 1);
  b.set("IFACE_IN_VLV.HP_STRK_ENBL.IN", 1);
  int pulse = 0;
  for (int k = 0; k < 40; ++k) {
    b.run_passes(RateGroup::R80);
    pulse += b.get("HP_DRIVER.YES_PLS.ONE_SHOT") == 1;
  }
  EXPECT_EQ(pulse, 19);  // 1.5 s in steps of 0.08 s
  EXPECT_EQ(b.get("IFACE_IN_VLV.HP_STRK_ENBL.B_NAME"), 1);
  EXPECT_EQ(b.get("HP_DRIVER.STRK_LTCH.LATCH_R"), 1);
  EXPECT_EQ(b.get("HP_DRIVER.HP_ACT.A_NAME"), 42);
  EXPECT_EQ(b.get("IFACE_OUT_VLV.HP_DMD.A_NAME"), 42);
  // The shutdown clears: stroking ends and the demand path returns.
  b.set("IFACE_IN_VLV.ANY_SD.B_NAME", 0);
  b.set("SHUTDOWNS.NOT_SD.NOT", 1);
  b.run_ms(400);
  EXPECT_EQ(b.get("HP_DRIVER.STRK_LTCH.LATCH_R"), 0);
  EXPECT_NEAR(b.get("IFACE_OUT_VLV.HP_DMD.A_NAME"), 30, 1e-3);
}

TEST_F(Drivers, AnalogOutputOneServesHp2AsChannel3) {
  EXPECT_EQ(b.get("ACT_MUX.HP2_AO.I_SW"), 1);
  b.set("CNFG_DRIVER.USE_AO1_HP2.AND", 1);
  b.run_passes(R160);
  EXPECT_EQ(b.get("ACT_MUX.HP2_AO.I_SW"), 3);
  b.set("CNFG_DRIVER.USE_AO1_HP2.AND", 0);
  b.run_passes(R160);
  EXPECT_EQ(b.get("ACT_MUX.HP2_AO.I_SW"), 1);
  EXPECT_EQ(b.get("C_DRIVER.C4B.I_NAME"), 5);
}

TEST_F(Drivers, AdjustmentSheetsShowTheDriverResultsOneFrameLater) {
  split_valve(20);
  hp_demand(50);
  b.set("IFACE_IN_VLV.LP_LIM_MIN.A_NAME", 40);
  b.run_ms(6000);
  b.run_passes(R160);
  hp_demand(80);
  b.set("IFACE_IN_VLV.LP_LIM_MIN.A_NAME", 45);  // rises at 10 %/s: moving every pass
  b.run_passes(R10);
  const double hp2 = b.get("HP2_DRIVER.HP2_ACT.A_NAME"), lp = b.get("LP_DRIVER.LP_ACT.A_NAME");
  EXPECT_NE(b.get("ACT2ADJUST.S24.A_NAME"), hp2);
  b.run_passes(R160);
  EXPECT_EQ(b.get("ACT2ADJUST.S23.A_NAME"), hp2);  // identity points
  EXPECT_EQ(b.get("ACT2ADJUST.S24.A_NAME"), hp2);
  EXPECT_GE(b.get("ACTLPADJUST.S24.A_NAME"), lp);  // the 10 ms passes up to the frame start
  EXPECT_EQ(b.get("ACTLPADJUST.S23.A_NAME"), b.get("ACTLPADJUST.S24.A_NAME"));
}

}  // namespace
