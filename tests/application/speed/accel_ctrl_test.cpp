// Acceleration limiter: measurement, setpoint, PID against the select, soft
// withdrawal and switch-off, on the bench stepped in whole frames.
#include <gtest/gtest.h>

#include "tests/application/speed/speed.h"

namespace {

constexpr RateGroup R10 = RateGroup::R10, R40 = RateGroup::R40, R80 = RateGroup::R80, R160 = RateGroup::R160;

// Both probes healthy, overspeed-test limit 4000 rpm, start rate 10 rpm/s.
// Nothing runs before the test does.
struct Accel : ::testing::Test {
  SpeedBench b;
  void SetUp() override {
    b.set("VANTAT92_IO.TSS_01.TSS_VANTA", 3000);
    b.set("VANTAT92_IO.TSS_02.TSS_VANTA", 3000);
    b.set("CNFG_SETPT.OST_LIMIT.A_NAME", 4000);
    b.set("CNFG_START.RATE_MIN_SPD.A_NAME", 10);
  }
  void accel(float rpm_s) {
    b.set("VANTAT92_IO.TSS_01.DERIV", rpm_s);
    b.set("VANTAT92_IO.TSS_02.DERIV", rpm_s);
  }
  // Limiter used, a start sequence configured and the chart moving to idle 1:
  // the 160 ms use flag and the 80 ms phase gate have reached the 10 ms group.
  void in_start_phase() {
    b.set("IFACE_IN_ACCEL.ACCEL_USED.IN", 1);
    b.set("SPDC.A01_STEP.SFC_STEP", 1);
    b.run_ms(500);
    ASSERT_EQ(b.get("ACCEL_CTRL.NOR.NOR"), 0);
    ASSERT_EQ(b.get("ACCEL_CTRL.SOFT_DISABLE.OR"), 0);
  }
  // Setpoint ramp settled at the start rate.
  void setpoint_settled() {
    b.run_ms(1000);
    ASSERT_FLOAT_EQ(b.get("ACCEL_SETPT.ACCEL_SETPT.A_NAME"), 10);
  }
  double demand() const { return b.get("ACCEL_CTRL.ACCEL_DIS_SW.A_SW"); }
  // Start-up completed: the 80 ms copy of the chart step reaches the 10 ms
  // group at the next 80 ms frame start, the 8th 10 ms pass after the 80 ms
  // pass. Answers the demand of the last 10 ms pass before the withdrawal.
  double complete_start_up() {
    b.set("SPDC.A08_STEP.SFC_STEP", 1);
    b.run_passes(R80);
    b.run_passes(R10, 7);
    EXPECT_EQ(b.get("ACCEL_CTRL.SOFT_DISABLE.OR"), 0);
    return demand();
  }
};

TEST_F(Accel, AsDeliveredTheDemandIsAlways101) {
  accel(30);
  for (int k = 0; k < 50; ++k) {
    b.run_passes(R10);
    ASSERT_EQ(demand(), 101);
    ASSERT_EQ(b.get("IFACE_OUT_ACCEL.ACCEL_PID_LSS.A_NAME"), 101);
  }
  EXPECT_NEAR(b.get("ACCEL_CTRL.ACCEL_PV.A_NAME"), 30, 1e-3);
  EXPECT_EQ(b.get("ACCEL_CTRL.NO_ACCEL.AND"), 1);
}

TEST_F(Accel, ZeroLagTimeConstantStillFilters) {
  accel(10);
  b.run_passes(R10);  // the first pass, from rest
  EXPECT_NEAR(b.get("ACCEL_CTRL.ACCEL_PV.A_NAME"), 4.398, 1e-3);  // k = 0.01 / (0.02 / 3.14 x 2 + 0.01)
  EXPECT_NEAR(b.get("ACCEL_CTRL.SS_DERIV_FILT.DERIV"), 439.8, 0.1);
}

TEST_F(Accel, FailedOrAbsentChannelCountsAsZero) {
  struct Case {
    bool probe1_failed, probe2_absent;
    float d1, d2, used;
  } cases[] = {
      {false, false, 20, 30, 30},
      {true, false, -100, -50, 0},  // decelerating with probe 1 failed
      {false, true, -30, 25, 0},    // probe 2 not configured
      {false, true, 40, 25, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.used);
    b.set("VANTAT92_IO.TSS_01.TSS_VANTA", c.probe1_failed ? 0 : 3000);
    b.set("CONF_VAL_2.NO_MPU2.NOT", c.probe2_absent);
    b.set("VANTAT92_IO.TSS_01.DERIV", c.d1);
    b.set("VANTAT92_IO.TSS_02.DERIV", c.d2);
    b.run_passes(R10);
    EXPECT_EQ(b.get("ACCEL_CTRL.SS_DERIV_MAX.A_MAX"), c.used);
  }
}

TEST_F(Accel, SetpointRampsToTheStartRateInPercentOfTheLimit) {
  // The start rate and the ramp rate, computed in the 160 ms group's first
  // pass, arrive at its first frame start (170 ms); the target goes through
  // the 10 ms group, so the 40 ms ramp first moves in its pass at 210 ms.
  b.run_ms(170);
  EXPECT_EQ(b.get("ACCEL_SETPT.ACCEL_SETPT.A_NAME"), 0);
  EXPECT_EQ(b.get("ACCEL_SETPT.START_REF.A_SW"), 10);
  b.run_ms(40);  // 4000 x 0.01 x 0.5 = 20 rpm/s per s: 0.8 per 40 ms
  EXPECT_FLOAT_EQ(b.get("ACCEL_SETPT.ACCEL_SETPT.A_NAME"), 0.8f);
  EXPECT_EQ(b.get("ACCEL_SETPT.ACCEL_REF.MOVING_UP"), 1);
  EXPECT_EQ(b.get("ACCEL_SETPT.ACCEL_REF.POS_SEL"), 3);
  setpoint_settled();
  EXPECT_EQ(b.get("ACCEL_SETPT.ACCEL_REF.P_LIM_3"), 1);
  EXPECT_FLOAT_EQ(b.get("ACCEL_CTRL.ACCEL_SP_PCT.MULTIPLY"), 0.25f);
}

TEST_F(Accel, CriticalBandTargetIsTheLargerOfStartRateAndMarginRate) {
  b.set("IFACE_IN_START.SET_LOW1.A_NAME", 3000);
  b.set("IFACE_IN_START.SET_HIGH1.A_NAME", 3200);
  b.set("CNFG_CHECK.CRIT_BAND1.B_NAME", 1);
  b.set("SPDC.Z_SETPOINT.ZMINUS1", 3100);
  b.set("CNFG_SETPT.CRIT_SPD_RATE.A_NAME", 50);
  const struct {
    float start_rate, target;
  } cases[] = {{10, 100}, {120, 120}};
  for (const auto& c : cases) {
    b.set("CNFG_START.RATE_MIN_SPD.A_NAME", c.start_rate);
    b.run_passes(R160, 2);  // computed at 160 ms, taken by the 10 ms group at the next frame
    EXPECT_EQ(b.get("ACCEL_CTRL.IN_CRIT_BAND.OR"), 1);
    EXPECT_EQ(b.get("ACCEL_SETPT.START_REF.A_SW"), c.target);
  }
  b.set("SPDC.Z_SETPOINT.ZMINUS1", 2000);  // out of the band: back to the start rate
  b.run_ms(80);
  EXPECT_EQ(b.get("ACCEL_SETPT.START_REF.A_SW"), 120);
  EXPECT_EQ(b.get("ACCEL_CTRL.IN_CRIT_BAND.OR"), 0);
}

TEST_F(Accel, PidTakesNoPartUntilAccelerationExceedsTheSetpoint) {
  in_start_phase();
  setpoint_settled();
  b.set("HP_DRIVER.S_LSS.LSS_BUS", 60);
  accel(0);  // error 0.25 % above the threshold, not in control
  b.run_passes(R10, 5);
  EXPECT_EQ(b.get("ACCEL_CTRL.SOFT_DISABLE.OR"), 0);
  EXPECT_EQ(b.get("ACCEL_CTRL.ACCEL_PID.PID_2"), 101);
  EXPECT_EQ(demand(), 101);
  accel(100);  // 2.5 % per s against 0.25 %
  b.run_passes(R10, 50);
  const double pid = b.get("ACCEL_CTRL.ACCEL_PID.PID_2");
  EXPECT_GE(pid, 0);
  EXPECT_LE(pid, 100);
  EXPECT_EQ(demand(), pid);  // unramped while the limiter is in its phase
  EXPECT_EQ(b.get("ACCEL_CTRL.ACCEL_EN.P_LIM_2"), 1);
}

// The demand of a PID in control, then a soft withdrawal at R_SP_1 per second.
TEST_F(Accel, SoftWithdrawalRampsUpTo101) {
  in_start_phase();
  setpoint_settled();
  b.set("HP_DRIVER.S_LSS.SEL_5", 1);
  b.set("HP_DRIVER.LSS_SEL_5_Z.ZMINUS1_B", 1);
  b.set("HP_DRIVER.S_LSS.LSS_BUS", 40);
  accel(10);  // at the setpoint
  b.run_passes(R10, 500);
  const double start = complete_start_up();
  ASSERT_LT(start, 100);
  b.run_passes(R10);
  EXPECT_NEAR(demand(), start + 0.05, 1e-3);
  b.run_passes(R10, 99);
  EXPECT_NEAR(demand(), start + 5, 1e-3);
  EXPECT_EQ(b.get("ACCEL_CTRL.ACCEL_EN.MOVING_UP"), 1);
  const int passes_to_101 = static_cast<int>((101 - start) / 5 * 100);
  b.run_passes(R10, passes_to_101 - 101);
  EXPECT_LT(demand(), 101);
  b.run_passes(R10, 3);
  EXPECT_EQ(demand(), 101);
  EXPECT_EQ(b.get("ACCEL_CTRL.ACCEL_EN.P_LIM_1"), 1);
}

TEST_F(Accel, ZeroWithdrawalRateKeepsTheDemand) {
  in_start_phase();
  setpoint_settled();
  b.set("HP_DRIVER.S_LSS.SEL_5", 1);
  b.set("HP_DRIVER.S_LSS.LSS_BUS", 40);
  accel(10);
  b.run_passes(R10, 500);
  b.set("ACCEL_CTRL.ACCEL_EN.R_SP_1", 0);
  const double start = complete_start_up();
  b.run_ms(3000);
  EXPECT_EQ(b.get("ACCEL_CTRL.SOFT_DISABLE.OR"), 1);
  EXPECT_EQ(demand(), start);
}

// Switch-off: after winning the select for more than 20 s the demand ramps
// until another input wins; after less it is 101 at once.
TEST_F(Accel, SwitchOffDependsOnHowLongTheLimiterHasWon) {
  const struct {
    int seconds_won;
    bool ramps;
  } cases[] = {{25, true}, {10, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seconds_won);
    SpeedBench& bench = b;
    in_start_phase();
    setpoint_settled();
    bench.set("HP_DRIVER.S_LSS.SEL_5", 1);
    bench.set("HP_DRIVER.LSS_SEL_5_Z.ZMINUS1_B", 1);
    bench.set("HP_DRIVER.S_LSS.LSS_BUS", 40);
    accel(10);
    bench.run_passes(R10, c.seconds_won * 100);
    EXPECT_EQ(bench.get("ACCEL_CTRL.NO_CTRL_DELAY.DELAY"), !c.ramps);
    // The use flag is cleared in a 160 ms pass and reaches the 10 ms group at
    // the next frame start, the 16th 10 ms pass after it.
    bench.set("IFACE_IN_ACCEL.ACCEL_USED.IN", 0);
    bench.run_passes(R160);
    bench.run_passes(R10, 15);
    const double before = demand();
    bench.run_passes(R10);
    if (c.ramps) {
      EXPECT_NEAR(demand(), before + 0.05, 1e-3);
      bench.set("HP_DRIVER.LSS_SEL_5_Z.ZMINUS1_B", 0);  // another input wins
      bench.run_passes(R10);
    }
    EXPECT_EQ(demand(), 101);
    // Back to the initial state for the next case.
    bench.set("HP_DRIVER.LSS_SEL_5_Z.ZMINUS1_B", 0);
    bench.run_ms(21000);
  }
}

TEST_F(Accel, SetpointMessage) {
  const struct {
    bool online, isoch;
    int index;
    const char* text;
  } cases[] = {{false, false, 0, "Offline Setpoint"},
               {true, false, 1, "Offline Setpoint"},
               {false, true, 2, "Isochronous Setpoint"},
               {true, true, 1, "Offline Setpoint"}};
  b.set("ACCEL_SETPT.ONLINE_DELAY.NEG_DTIME", 0);
  b.set("ACCEL_SETPT.ISOCH_DELAY.NEG_DTIME", 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    b.set("SPD_DYN.HI_GAINS.OR", c.online);
    b.set("IFACE_OUT_LOAD.ISOCH_CTRL.B_NAME", c.isoch);
    // 10 ms copies, the 40 ms delays (a delay of 0 drops in the first pass
    // after its input), the 160 ms message at its next frame.
    b.run_passes(R160, 2);
    EXPECT_EQ(b.get("IFACE_OUT_ACCEL.ACCEL_SP_MESS.MSG_SEL"), c.index);
    EXPECT_EQ(b.text("IFACE_OUT_ACCEL.ACCEL_SP_MESS.B_TO_STR"), c.text);
  }
}

TEST_F(Accel, MessageDelayHoldsTheOnlineFlagForItsTime) {
  b.set("SPD_DYN.HI_GAINS.OR", 1);
  b.run_ms(100);
  ASSERT_EQ(b.get("ACCEL_SETPT.ONLINE_DELAY.DELAY"), 1);
  b.set("SPD_DYN.HI_GAINS.OR", 0);
  b.run_passes(R40, 125);  // 5 s
  EXPECT_EQ(b.get("ACCEL_SETPT.ONLINE_DELAY.DELAY"), 1);
  b.run_passes(R40, 2);
  EXPECT_EQ(b.get("ACCEL_SETPT.ONLINE_DELAY.DELAY"), 0);
}

TEST_F(Accel, ZeroOvertestLimitSaturatesTheNormalisation) {
  b.set("CNFG_SETPT.OST_LIMIT.A_NAME", 0);
  b.run_passes(R160);
  EXPECT_FLOAT_EQ(b.get("ACCEL_CTRL.INV_MX_SPD.DIVIDE"), 1e34f);
  EXPECT_EQ(b.get("ACCEL_SETPT.RAMP_RATE.MULTIPLY"), 0);
}

}  // namespace
