// The auxiliary setpoint on the bench: tracking, raise with the fast rate,
// the power-up step and re-derivation of the rates, the step test and the
// entered setpoint from the display and from Modbus link 1.
#include <gtest/gtest.h>

#include <vector>

#include "tests/application/aux_control/aux_control.h"

namespace {

constexpr RateGroup R80 = RateGroup::R80, R160 = RateGroup::R160;
constexpr const char* SP = "AUX_SETPT.SETPT.RAMP";

struct AuxSetpoint : ::testing::Test {
  AuxBench b;
  double sp() const { return b.get(SP); }
  // The setpoint's change in each of n 80 ms passes.
  std::vector<double> steps(int n) {
    std::vector<double> d;
    for (int k = 0; k < n; ++k) {
      const double before = sp();
      b.run_passes(R80);
      d.push_back(sp() - before);
    }
    return d;
  }
  // Runs 80 ms passes until the setpoint starts moving (at most n).
  void until_moving(int n = 40) {
    for (int k = 0; k < n; ++k) {
      const double before = sp();
      b.run_passes(R80);
      if (sp() != before) return;
    }
    FAIL() << "the setpoint never moved";
  }
};

TEST_F(AuxSetpoint, NotConfiguredTheSetpointIsZero) {
  b.set("AI_MUX.AUX_PV.A_NAME", 50);
  b.set("CNFG_AUX.CONFIG_A.LIST_1", 10);
  b.run_ms(2000);
  EXPECT_EQ(sp(), 0);
  EXPECT_EQ(b.get("IFACE_OUT_AUX.AUX_SP.A_NAME"), 0);
}

TEST_F(AuxSetpoint, ControllerModeNotActiveTracksAt75TimesTheRate) {
  b.configure(true);
  b.set("AI_MUX.AUX_PV.A_NAME", 70);
  until_moving();
  EXPECT_FLOAT_EQ(sp(), 30);  // 5 x 3 x 25 = 375 units/s, 30 per 80 ms pass
  EXPECT_EQ(b.get("AUX_SETPT.SETPT.MOVING_UP"), 1);
  const auto d = steps(2);
  EXPECT_FLOAT_EQ(d[0], 30);
  EXPECT_FLOAT_EQ(d[1], 10);
  EXPECT_EQ(b.get("AUX_SETPT.SETPT.P_LIM_1"), 1);
  EXPECT_EQ(b.get("AUX_SETPT.SETPT.MOVING_UP"), 0);
  b.set("AI_MUX.AUX_PV.A_NAME", 500);  // limited to the maximum
  b.run_ms(1000);
  EXPECT_EQ(sp(), 100);
  b.run_ms(320);
  EXPECT_EQ(b.get("AUX_SETPT.RAMP_RATE.INT_SEL"), 5);
  EXPECT_EQ(b.get("AUX_SETPT.RAMP_RATE.A_MUX_HSS"), 375);
}

TEST_F(AuxSetpoint, RaiseMovesAtTheSetpointRateThenFastAndStopsAtTheMaximum) {
  b.configure(false, 0, 20);
  b.run_ms(500);
  b.set("MOD_BW.BW_CMD.SEL_34", 1);  // Modbus raise held
  until_moving();
  EXPECT_NEAR(steps(1)[0], 0.4, 1e-5);  // 5 units/s
  b.run_ms(2000);
  EXPECT_NEAR(steps(1)[0], 0.4, 1e-5);
  b.run_ms(1200);
  EXPECT_NEAR(steps(1)[0], 0.8, 1e-5);  // fast rate 10 units/s after 3 s
  EXPECT_EQ(b.get("AUX_SETPT.RAMP_RATE.INT_SEL"), 1);
  b.run_ms(30000);
  EXPECT_EQ(sp(), 20);
  EXPECT_EQ(b.get("AUX_SETPT.SETPT.P_LIM_5"), 1);
}

TEST_F(AuxSetpoint, RaiseContactActsUntilAnotherSourceTakesOver) {
  b.configure(false, 0, 1000);
  b.set("RMT_LOCAL.SEL_CONT.B_SW", 1);
  b.run_ms(500);
  b.set("BI_MUX.AUX_RAISE_CONT.B_NAME", 1);
  b.run_ms(800);
  EXPECT_EQ(b.get("AUX_R_L.RAISE.OR"), 1);
  b.set("MOD_BW.BW_CMD.SEL_33", 1);  // Modbus lower ends the contact's action
  b.run_ms(240);
  b.set("MOD_BW.BW_CMD.SEL_33", 0);
  b.run_ms(400);
  EXPECT_EQ(b.get("AUX_R_L.RAISE.OR"), 0);
  b.set("BI_MUX.AUX_RAISE_CONT.B_NAME", 0);  // opened and closed again
  b.run_ms(400);
  b.set("BI_MUX.AUX_RAISE_CONT.B_NAME", 1);
  b.run_ms(400);
  EXPECT_EQ(b.get("AUX_R_L.RAISE.OR"), 1);
  b.set("RMT_AUX_EN.ENABLED.LATCH_R", 1);  // ignored while the remote setpoint is enabled
  b.run_ms(160);
  EXPECT_EQ(b.get("AUX_R_L.AND_RAISE.AND"), 0);
}

TEST_F(AuxSetpoint, PowerUpStepsToTheInitialSetpointAndDerivesTheRates) {
  for (bool hold : {false, true}) {
    SCOPED_TRACE(hold);
    AuxBench bench;
    bench.configure(false, 0, 10000);
    bench.set("CNFG_AUX.CONFIG_A.LIST_3", 6000);
    bench.set("IFACE_IN_AUX.HOLD_CHANGES.IN", hold);
    bench.run_ms(400);
    bench.set("RESET.PWR_UP_RST.ONE_SHOT", 1);
    std::vector<double> d;
    for (int k = 0; k < 25; ++k) {
      const double before = bench.get(SP);
      bench.run_passes(R80);
      if (bench.get(SP) != before) d.push_back(bench.get(SP) - before);
    }
    ASSERT_EQ(d.size(), 3u);
    EXPECT_FLOAT_EQ(d[0], 2600);  // 32500 units/s
    EXPECT_FLOAT_EQ(d[1], 2600);
    EXPECT_FLOAT_EQ(d[2], 800);
    EXPECT_EQ(bench.get(SP), 6000);
    EXPECT_EQ(bench.get("AUX_SETPT.RAMP_RATE.INT_SEL"), 6);
    // The rates and the rated setpoint taken from the configuration, unless held.
    EXPECT_FLOAT_EQ(bench.get("AUX_RATE.ENTR_RATE.SAMP_TUNE"), hold ? 2.5 : 5);
    EXPECT_FLOAT_EQ(bench.get("AUX_RATE.FST_RATE.SAMP_TUNE"), hold ? 10 : 15);
    EXPECT_FLOAT_EQ(bench.get("AUX_RATE.N_MTCH_RMT.SAMP_TUNE"), 5);
    EXPECT_FLOAT_EQ(bench.get("AUX_CTRL.RTD_SETPT.SAMP_TUNE"), hold ? 0 : 10000);
    bench.set("RESET.PWR_UP_RST.ONE_SHOT", 0);
    bench.run_ms(1000);
    EXPECT_EQ(bench.get(SP), 6000);  // held
  }
}

TEST_F(AuxSetpoint, StepTestIsLimitedToAQuarterOfTheRangeAndStartsAtZero) {
  b.configure(false, 0, 100);
  b.set("CNFG_AUX.CONFIG_A.LIST_3", 40);
  b.set("IFACE_OUT_VLV.ACT_LSS_SEL_2.B_NAME", 1);
  b.run_ms(400);
  b.set("RESET.PWR_UP_RST.ONE_SHOT", 1);
  b.run_ms(800);
  b.set("RESET.PWR_UP_RST.ONE_SHOT", 0);
  b.run_ms(800);
  ASSERT_EQ(sp(), 40);
  b.all_groups_ran();
  b.set("AUX_R_L.SP_STEP.TUNE", 7);
  b.write("AUX_R_L.GO_STEP_SP.IN_2", 1);  // enable
  b.run_ms(400);
  ASSERT_EQ(b.get("AUX_R_L.IFENA_STEPTEST.B_ACTION"), 1);
  EXPECT_EQ(b.get("AUX_R_L.SP_STEP.SAMP_TUNE"), 0);
  EXPECT_EQ(b.get("AUX_R_L.SP_STEP.EN_ENT_OUT"), 1);
  b.set("AUX_R_L.SP_STEP.TUNE", 40);
  b.run_ms(400);
  EXPECT_EQ(b.get("AUX_R_L.SP_STEP.SAMP_TUNE"), 25);
  b.write("AUX_R_L.GO_STEP_SP.IN_1", 1);  // step
  until_moving();
  EXPECT_EQ(sp(), 65);  // in one pass
  b.run_ms(1000);
  EXPECT_EQ(sp(), 65);
  // Losing the select ends the test; enabling it again starts from 0.
  b.set("IFACE_OUT_VLV.ACT_LSS_SEL_2.B_NAME", 0);
  b.run_ms(400);
  EXPECT_EQ(b.get("AUX_R_L.IFENA_STEPTEST.B_ACTION"), 0);
  b.set("IFACE_OUT_VLV.ACT_LSS_SEL_2.B_NAME", 1);
  b.run_ms(400);
  b.write("AUX_R_L.GO_STEP_SP.IN_2", 1);
  b.run_ms(400);
  EXPECT_EQ(b.get("AUX_R_L.SP_STEP.SAMP_TUNE"), 0);
}

TEST_F(AuxSetpoint, EnteredValueIsTakenWithinTheLimitsAndAnInvalidOneWithdrawn) {
  b.configure(false, 0, 100);
  b.run_ms(400);
  b.set("AUX_ENTRD.ENTR_AUX_SP.TUNE", 10);
  b.set("IFACE_IN_AUX.AUX_TUN_OK.IN", 1);
  // The reset of the previous pass gives way once the go pulse has reached
  // the 80 ms group and back: the latch sets within the 0.5 s pulse.
  b.run_passes(R160, 4);
  b.set("IFACE_IN_AUX.AUX_TUN_OK.IN", 0);
  EXPECT_EQ(b.get("IFACE_OUT_AUX.EN_ENTR_SETPT.B_NAME") + b.get("AUX_SETPT.ENTER_SP.OR"), 2);
  until_moving();
  EXPECT_NEAR(steps(1)[0], 0.2, 1e-5);  // entered rate 2.5 units/s
  b.run_ms(6000);
  EXPECT_EQ(sp(), 10);
  b.run_ms(400);
  EXPECT_EQ(b.get("AUX_SETPT.ENTER_SP.OR"), 0);  // ended on reaching the target

  b.set("AUX_ENTRD.ENTR_AUX_SP.TUNE", 150);  // outside the limits: no go
  b.set("IFACE_IN_AUX.AUX_TUN_OK.IN", 1);
  b.run_ms(2400);
  EXPECT_EQ(b.get("IFACE_OUT_AUX.INVALID_SP.B_NAME"), 1);
  EXPECT_EQ(b.get("AUX_ENTRD.ENTR_AUX_SP.TUNE"), 150);
  EXPECT_EQ(b.get("AUX_SETPT.ENTER_SP.OR"), 0);
  b.run_ms(1200);  // withdrawn after 3 s
  EXPECT_EQ(b.get("AUX_ENTRD.ENTR_AUX_SP.TUNE"), 10);
  EXPECT_EQ(sp(), 10);
}

// A Modbus value becomes the target once it has stood 2 s, or at once on the
// go-to coil.
TEST_F(AuxSetpoint, ModbusValueIsTakenAfterItsDelayOrAtOnceOnTheCoil) {
  for (bool coil : {false, true}) {
    SCOPED_TRACE(coil);
    AuxBench bench;
    bench.configure(false, 0, 100);
    bench.set("RMT_LOCAL.ANY_MOD_EN.OR", 1);
    bench.set("MOD.AW_DLY.A_NAME", coil ? 100 : 2);
    bench.run_ms(800);
    bench.set("MOD_SCALE.AUX_MOD1.DIVIDE", 30);
    if (coil) bench.set("MOD_BW.BW_CMD.SEL_37", 1);
    int passes = 0;
    while (bench.get("AUX_ENTRD.GOTO_M1_SP.LATCH_R") == 0 && passes < 40) {
      bench.run_passes(R160);
      ++passes;
    }
    if (coil)
      EXPECT_LE(passes, 5);
    else
      // Not before 2 s, then within the passes the go pulse takes to clear the
      // entered-mode reset (as the display's go pulse does).
      EXPECT_TRUE(passes >= 13 && passes <= 18) << passes;  // 2 s and the passes around it
    bench.set("MOD_BW.BW_CMD.SEL_37", 0);
    bench.run_ms(15000);
    EXPECT_EQ(bench.get("AUX_ENTRD.M1_SMP_TUN.SAMP_TUNE"), 30);
    EXPECT_EQ(bench.get(SP), 30);
  }
}

TEST_F(AuxSetpoint, ScaleChangeCancelsTheEnteredModeForItsPulse) {
  b.configure(false, 0, 100);
  b.run_ms(400);
  b.set("AUX_ENTRD.ENTR_AUX_SP.TUNE", 90);
  b.set("IFACE_IN_AUX.AUX_TUN_OK.IN", 1);
  b.run_ms(800);
  ASSERT_EQ(b.get("AUX_SETPT.ENTER_SP.OR"), 1);
  b.set("MOD_SCALE.AUX_CHG_OS.ONE_SHOT", 1);
  b.run_ms(480);
  EXPECT_EQ(b.get("AUX_SETPT.ENTER_SP.OR"), 0);
  const double held = sp();
  b.set("IFACE_IN_AUX.AUX_TUN_OK.IN", 0);
  b.run_ms(400);
  b.set("IFACE_IN_AUX.AUX_TUN_OK.IN", 1);  // a new go while the scale change stands
  b.run_ms(2000);
  EXPECT_EQ(b.get("AUX_SETPT.ENTER_SP.OR"), 0);
  EXPECT_EQ(sp(), held);
  b.set("MOD_SCALE.AUX_CHG_OS.ONE_SHOT", 0);
  b.set("IFACE_IN_AUX.AUX_TUN_OK.IN", 0);
  b.run_ms(400);
  b.set("IFACE_IN_AUX.AUX_TUN_OK.IN", 1);
  b.run_ms(800);
  EXPECT_EQ(b.get("AUX_SETPT.ENTER_SP.OR"), 1);
}

}  // namespace
