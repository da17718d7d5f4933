// Critical-speed bands: maximum times, band boundaries, stuck indication and
// the force-to-minimum pulse, on the bench stepped in whole frames.
#include <gtest/gtest.h>

#include "tests/application/speed/speed.h"

namespace {

constexpr RateGroup R10 = RateGroup::R10, R40 = RateGroup::R40, R160 = RateGroup::R160;

// Band 1 = 3000 ... 3200 rpm at 100 rpm/s, defaults for the rest; the speed
// comes from probe 1, past the start-up clamp.
void setup_band(SpeedBench& b) {
  b.set("IFACE_IN_START.SET_LOW1.A_NAME", 3000);
  b.set("IFACE_IN_START.SET_HIGH1.A_NAME", 3200);
  b.set("CNFG_CHECK.CRIT_BAND1.B_NAME", 1);
  b.set("CNFG_SETPT.CRIT_SPD_RATE.A_NAME", 100);
  b.set("CNFG_SPEED.SPD1_MAXSPD.A_NAME", 5000);
  b.run_ms(2100);
}

void set_speed(SpeedBench& b, float rpm) {
  b.set("VANTAT92_IO.TSS_01.TSS_VANTA", rpm);
  b.set("VANTAT92_IO.TSS_01.MONITOR", rpm);
  b.run_passes(R10);
  ASSERT_EQ(b.get("MPU.TURB_SPD.A_NAME"), rpm);
}

struct Band : ::testing::Test {
  SpeedBench b;
  void SetUp() override { setup_band(b); }
  void speed(float rpm) { set_speed(b, rpm); }
};

TEST_F(Band, MaximumTimeDuringStartUpAndOnceRunning) {
  EXPECT_FLOAT_EQ(b.get("CRIT_SPD.MAX_MIN_1.SUBTRACT"), 199.5f);
  EXPECT_FLOAT_EQ(b.get("CRIT_SPD.CRITRATEX3.DIVIDE"), 20);
  EXPECT_FLOAT_EQ(b.get("CRIT_SPD.MAXTIME1.DIVIDE"), 9.975f);
  EXPECT_FLOAT_EQ(b.get("CRIT_SPD.MINTIME1.A_MAX"), 15);
  EXPECT_FLOAT_EQ(b.get("CRIT_SPD.MAXTIME_1.A_SW"), 15);
  // Running: the setpoint at minimum governor for 10 s with the run command.
  b.set("START.SP_MIN_NOT.NOT", 1);
  b.set("START.RUN_CMD.LATCH_R", 1);
  b.run_passes(R160, 63);
  EXPECT_EQ(b.get("CRIT_SPD.RST_STRT.AND"), 0);
  b.run_passes(R160);
  EXPECT_EQ(b.get("CRIT_SPD.RST_STRT.AND"), 1);
  EXPECT_FLOAT_EQ(b.get("CRIT_SPD.MAXTIME_1.A_SW"), 5);
}

TEST_F(Band, IdlingOrStoppingUsesTheLargerFactor) {
  b.set("SPDC.Z01_STEP.SFC_STEP", 1);
  b.run_passes(R160);
  EXPECT_FLOAT_EQ(b.get("CRIT_SPD.CRITRATEX3.DIVIDE"), 2);
  EXPECT_FLOAT_EQ(b.get("CRIT_SPD.MAXTIME_1.A_SW"), 99.75f);
}

TEST_F(Band, ZeroRateNeverTimesOutDuringStartUp) {
  b.set("CNFG_SETPT.CRIT_SPD_RATE.A_NAME", 0);
  b.run_passes(R160);
  EXPECT_FLOAT_EQ(b.get("CRIT_SPD.MAXTIME_1.A_SW"), 1e34f);
  // A crossed band gives a negative width and the 15 s floor.
  b.set("IFACE_IN_START.SET_LOW1.A_NAME", 3300);
  b.run_passes(R160);
  EXPECT_FLOAT_EQ(b.get("CRIT_SPD.MAXTIME_1.A_SW"), 15);
}

TEST_F(Band, BoundariesOfSpeedAndReference) {
  b.set("START.RUN_CMD.LATCH_R", 1);
  const struct {
    float rpm;
    bool speed_in, ref_in;
  } cases[] = {
      {2999.9f, false, false}, {3000, true, true},    {3199.5f, true, true},
      {3199.6f, false, true},  {3200, false, true},   {3200.1f, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rpm);
    b.set("SPDC.Z_SETPOINT.ZMINUS1", c.rpm);
    b.run_passes(R40);
    EXPECT_EQ(b.get("CRIT_SPD.CRIT_BAND.OR"), c.ref_in);
    EXPECT_EQ(b.get("IFACE_IN_ACCEL.CRIT_BAND.B_NAME"), c.ref_in);
    // The reference out of the band again; the 10 ms group takes the cleared
    // band flag at the following 40 ms frame start.
    b.set("SPDC.Z_SETPOINT.ZMINUS1", 0);
    b.run_passes(R40, 2);
    speed(c.rpm);
    EXPECT_EQ(b.get("CRIT_SPD.CRIT_PROB1.AND"), c.speed_in);
    EXPECT_EQ(b.get("CRIT_SPD.CRIT.OR"), c.speed_in);
    EXPECT_EQ(b.get("IFACE_OUT_START.IN_CRIT.B_NAME"), c.speed_in);
    EXPECT_EQ(b.get("IFACE_IN_ACCEL.IN_CRIT.B_NAME"), c.speed_in);
  }
}

TEST_F(Band, NoTimingWithoutTheRunCommandOrForAnUnusedBand) {
  speed(3100);
  EXPECT_EQ(b.get("CRIT_SPD.CRIT_PROB1.AND"), 0);
  b.run_passes(R160, 200);
  EXPECT_EQ(b.get("CRIT_SPD.IN_CRIT.OR"), 0);
  // Band 3 set up while band 2 is not in use: its configuration flag is false.
  b.set("START.RUN_CMD.LATCH_R", 1);
  b.set("IFACE_IN_START.SET_LOW3.A_NAME", 3000);
  b.set("IFACE_IN_START.SET_HIGH3.A_NAME", 3200);
  b.run_passes(R160);
  speed(3100);
  EXPECT_EQ(b.get("CRIT_SPD.CRIT_PROB3.AND"), 0);
}

TEST_F(Band, StuckInBandGivesOnePulseOutsideTheFirstChartSteps) {
  b.set("START.RUN_CMD.LATCH_R", 1);
  speed(3100);
  b.run_passes(R160, 10);
  EXPECT_EQ(b.get("CRIT_SPD.MAXTIMEZ.ZMINUS1"), 13);  // whole seconds left of 15
  b.run_passes(R160, 84);  // 15 s start-up maximum
  EXPECT_EQ(b.get("CRIT_SPD.IN_CRIT.OR"), 0);
  b.run_passes(R160);
  EXPECT_EQ(b.get("CRIT_SPD.IN_CRIT.OR"), 1);
  EXPECT_EQ(b.get("CRIT_SPD.FRC_TOMIN.B_ACTION"), 1);
  b.run_passes(R160);
  EXPECT_EQ(b.get("CRIT_SPD.FRC_TOMIN.B_ACTION"), 1);
  b.run_passes(R160);
  EXPECT_EQ(b.get("CRIT_SPD.FRC_TOMIN.B_ACTION"), 0);  // 0.32 s
  b.run_passes(R160, 10);
  EXPECT_EQ(b.get("CRIT_SPD.IN_CRIT.OR"), 1);
  EXPECT_EQ(b.get("CRIT_SPD.FRC_TOMIN.B_ACTION"), 0);
  // Leaving the band ends the indication.
  speed(2900);
  b.run_passes(R160);
  EXPECT_EQ(b.get("CRIT_SPD.IN_CRIT.OR"), 0);
}

TEST(BandAtStart, StuckAtTheFirstChartStepsGivesNoPulse) {
  for (const char* step : {"SPDC.Z00_STEP.SFC_STEP", "SPDC.A00_STEP.SFC_STEP"}) {
    SCOPED_TRACE(step);
    SpeedBench fresh;
    setup_band(fresh);
    fresh.set("START.RUN_CMD.LATCH_R", 1);
    fresh.set(step, 1);
    set_speed(fresh, 3100);
    bool pulse = false;
    for (int k = 0; k < 100; ++k) {
      fresh.run_passes(R160);
      pulse = pulse || fresh.get("CRIT_SPD.FRC_TOMIN.B_ACTION") != 0;
    }
    EXPECT_EQ(fresh.get("CRIT_SPD.IN_CRIT.OR"), 1);
    EXPECT_FALSE(pulse);
  }
}

}  // namespace
