// Speed selection, probe failure, failed-speed overrides, speed levels and
// the acceleration hold, on the bench stepped in whole frames.
//
// Where the speed sheets run: each task function's resolved order, as the
// link lists it, against the step order of the speed sheets; and no read of a
// pin written later in the same task function unless it is marked.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "executive/registry.h"
#include "support/app_bench.h"
#include "tests/application/speed/speed.h"

namespace {

constexpr RateGroup R10 = RateGroup::R10, R80 = RateGroup::R80, R160 = RateGroup::R160;

void set_probe(SpeedBench& b, int n, float vanta, float monitor, bool min_speed = false) {
  const std::string ch = n == 1 ? "VANTAT92_IO.TSS_01." : "VANTAT92_IO.TSS_02.";
  b.set(ch + "TSS_VANTA", vanta);
  b.set(ch + "MONITOR", monitor);
  b.set(ch + "MIN_SPEED", min_speed);
}

// Both probes configured with 5000 rpm maximum and a 200 rpm failed-speed
// level, probe 2 used in the selection. Nothing runs before the test does.
struct Probes : ::testing::Test {
  SpeedBench b;
  void SetUp() override {
    b.set("CNFG_SPEED.SPD1_MAXSPD.A_NAME", 5000);
    b.set("CNFG_SPEED.SPD2_MAXSPD.A_NAME", 5000);
    b.set("CNFG_SPEED.SPD1_LOW_SP.A_NAME", 200);
    b.set("CNFG_SPEED.SPD2_LOW_SP.A_NAME", 200);
    b.set("CNFG_CHECK.USE_MPU2.B_NAME", 1);
    b.set("SHUTDOWNS.NOT_SD.NOT", 1);
  }
  void probe(int n, float vanta, float monitor, bool min_speed = false) {
    set_probe(b, n, vanta, monitor, min_speed);
  }
  // 2.1 s after start: past the start-up clamp, the 160 ms values in place.
  void past_clamp() { b.run_ms(2100); }
};

TEST_F(Probes, SpeedIsZeroForTheFirstTwoSeconds) {
  probe(1, 3000, 3000);
  probe(2, 3000, 3000);
  b.run_passes(R10);  // the first pass, when the gate opens
  EXPECT_EQ(b.get("MPU.PWR_UP_DLY.R_TIME"), 1);
  b.run_passes(R10, 198);
  EXPECT_EQ(b.get("MPU.TURB_SPD.A_NAME"), 0);
  EXPECT_EQ(b.get("IFACE_IN_START.TURB_SPEED.A_NAME"), 0);
  EXPECT_EQ(b.get("MPU.TURB_SPEED.HI_LIM_I"), 1);
  EXPECT_EQ(b.get("MPU.TURB_SPEED.LO_LIM_I"), 1);  // the high limit 0 also meets the low one
  EXPECT_EQ(b.get("MPU.TURB_SPEED.SEL_1"), 1);
  b.run_passes(R10, 3);  // 2 s counted in 0.01 s steps of single precision
  EXPECT_EQ(b.get("MPU.TURB_SPD.A_NAME"), 3000);
  EXPECT_EQ(b.get("MPU.TURB_SPEED.HI_LIM_I"), 0);
  EXPECT_EQ(b.get("MPU.TURB_SPEED.LO_LIM_I"), 0);
  EXPECT_EQ(b.get("IFACE_IN_START.TURB_SPEED.A_NAME"), 3000);
}

TEST_F(Probes, SelectionTakesTheHighestAndKeepsTheLowerInputOnATie) {
  struct Case {
    float p1, p2, sim;
    bool use2;
    float speed;
    int sel;
  } cases[] = {
      {3000, 3000, 0, true, 3000, 1},     // tie keeps probe 1
      {2990, 3000, 0, true, 3000, 2},     //
      {2990, 3000, 0, false, 2990, 1},    // probe 2 not used reads 0
      {100, 100, 1500, true, 1500, 3},    // simulated speed
      {6000, 0, 0, true, 5000, 1},        // limited to the maximum speed
  };
  past_clamp();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    probe(1, c.p1, c.p1);
    probe(2, c.p2, c.p2);
    b.set("SPEED_SIM.ENA_SIMSPD.A_SW", c.sim);
    b.set("CNFG_CHECK.USE_MPU2.B_NAME", c.use2);
    b.run_passes(R10);
    EXPECT_EQ(b.get("MPU.TURB_SPD.A_NAME"), c.speed);
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(b.get("MPU.TURB_SPEED.SEL_" + std::to_string(k)), k == c.sel);
  }
}

TEST_F(Probes, BelowMinimumMeasurableSpeedTheLowerOfFloorAndMeasurement) {
  past_clamp();
  probe(1, 100, 40, true);  // floor 100, measured 40
  b.run_passes(R10);
  EXPECT_EQ(b.get("MPU.TSS_01.A_SW"), 40);
  probe(1, 100, 150, true);
  b.run_passes(R10);
  EXPECT_EQ(b.get("MPU.TSS_01.A_SW"), 100);
  probe(1, 100, 40, false);
  b.run_passes(R10);
  EXPECT_EQ(b.get("MPU.TSS_01.A_SW"), 100);
}

TEST_F(Probes, FailureAtOrBelowTheLevelOrBelowMinimumSpeedUnlessOverridden) {
  struct Case {
    float vanta;
    bool min_speed, power_up;
    bool failed;
  } cases[] = {
      {200, false, false, true},  // exactly the failed-speed level
      {201, false, false, false},
      {3000, true, false, true},  // below minimum measurable speed
      {100, false, true, false},  // power-up pulse overrides
  };
  past_clamp();
  probe(2, 3000, 3000);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.vanta);
    probe(1, c.vanta, c.vanta, c.min_speed);
    b.set("SD_LOGIC.PWR_UP_SD.ONE_SHOT", c.power_up);
    b.run_passes(R10);
    EXPECT_EQ(b.get("MPU_OVRD.SS1_FLD.B_SW"), c.failed);
    EXPECT_EQ(b.get("IFACE_IN_ACCEL.SS1_FLD.B_NAME"), c.failed);
    EXPECT_EQ(b.get("MPU_OVRD.OVRD1_OR.OR"), c.power_up);
    EXPECT_EQ(b.get("S_MPU_OVRD.S3.B_NAME"), c.power_up);
  }
}

TEST_F(Probes, DisconnectedProbe2FailsButTheTurbineFollowsProbe1) {
  past_clamp();
  probe(1, 3000, 3000);
  probe(2, 100, 0, true);  // floor value
  b.run_passes(R10, 2);
  EXPECT_EQ(b.get("MPU.TURB_SPD.A_NAME"), 3000);
  EXPECT_EQ(b.get("MPU_OVRD.SS2_FLD.B_SW"), 1);
  EXPECT_EQ(b.get("MPU_OVRD.MPU2_SD_L.OR"), 1);
  EXPECT_EQ(b.get("MPU_OVRD.B_MPUS_FLD.AND"), 0);
}

TEST_F(Probes, UnconfiguredProbe2IsOverriddenSoProbe1AloneFailsAll) {
  b.set("CONF_VAL_2.NO_MPU2.NOT", 1);
  b.set("CNFG_CHECK.USE_MPU2.B_NAME", 0);
  past_clamp();
  probe(1, 150, 150);
  probe(2, 0, 0, true);
  b.run_passes(R10, 2);  // the no-shutdown flag arrives through its unit delay
  EXPECT_EQ(b.get("MPU.SPEED_SW.A_SW"), 0);
  EXPECT_EQ(b.get("MPU_OVRD.SS2_FLD.B_SW"), 0);
  EXPECT_EQ(b.get("MPU_OVRD.MPU2_SD_L.OR"), 1);
  EXPECT_EQ(b.get("MPU_OVRD.B_MPUS_FLD.AND"), 1);
  // A shutdown in the previous pass suppresses the all-failed flag.
  b.set("SHUTDOWNS.NOT_SD.NOT", 0);
  b.run_passes(R10, 2);
  EXPECT_EQ(b.get("MPU_OVRD.B_MPUS_FLD.AND"), 0);
}

// Override after a stop: set by the not-started pulse, reset once running
// above the level plus margin (250 rpm).
TEST_F(Probes, StopOverrideLastsUntilRunningAboveTheLevel) {
  past_clamp();
  probe(1, 100, 100);
  b.set("START.NOT_STRTD.NOT", 1);
  b.run_ms(320);
  b.set("START.NOT_STRTD.NOT", 0);
  b.run_ms(320);
  EXPECT_EQ(b.get("MPU_OVRD.OVRD_1.LATCH"), 1);
  EXPECT_EQ(b.get("MPU_OVRD.OVRD1_OR.OR"), 1);
  EXPECT_EQ(b.get("MPU_OVRD.SS1_FLD.B_SW"), 0);
  b.set("START.RUN_CMD.LATCH_R", 1);
  b.run_ms(320);
  EXPECT_EQ(b.get("MPU_OVRD.OVRD_1.LATCH"), 1);  // still below 250 rpm
  probe(1, 250, 250);
  b.run_ms(480);  // the level compare of _R160_TASK_125 reaches the latch a pass later
  EXPECT_EQ(b.get("MPU_OVRD.OVRD_1.LATCH"), 0);
  EXPECT_EQ(b.get("MPU_OVRD.OVRD1_OR.OR"), 0);
  probe(1, 180, 180);
  b.run_passes(R10);
  EXPECT_EQ(b.get("MPU_OVRD.SS1_FLD.B_SW"), 1);
}

TEST_F(Probes, TimedOverrideOfZeroEndsInTheFirstPassAfterTheRunCommand) {
  past_clamp();
  b.set("IFACE_IN_START.USE_MPU_OVRD_TIME.B_NAME", 1);
  b.set("BI_MUX.OVRD_MPU_CONT.B_NAME", 1);
  b.run_passes(R160);
  EXPECT_EQ(b.get("MPU_OVRD.OVRD_MPU_1.B_SW"), 1);
  b.set("START.RUN_CMD.LATCH_R", 1);
  b.run_passes(R160);
  EXPECT_EQ(b.get("MPU_OVRD.OVRD_MPU_1.B_SW"), 0);
  EXPECT_EQ(b.get("MPU_OVRD.OVRD_MPU_2.B_SW"), 0);
  EXPECT_EQ(b.get("MPU_OVRD.USE_TMR.OR"), 1);
}

TEST_F(Probes, TimedOverrideShowsTheRemainingWholeSeconds) {
  b.set("IFACE_IN_START.MPU_OVRD_TIME.A_NAME", 600);
  b.set("START.RUN_CMD.LATCH_R", 1);
  b.run_passes(R160);
  EXPECT_EQ(b.get("IFACE_OUT_START.MPU_OVRD_TIME_REM.I_NAME"), 599);
}

TEST_F(Probes, ControlledStopOverrideNeedsTwoSecondsAndOutlastsByPointThreeTwo) {
  probe(1, 100, 100);
  b.set("SPDC.Z01_STEP.SFC_STEP", 1);
  b.set("SPDC.CP_MINCTRL.A_EQUAL", 1);
  // Below the level (speed 0) from the first pass; the off-delays of
  // _R160_TASK_2 see the terms of _R160_TASK_125 a pass later.
  b.run_passes(R160, 14);
  EXPECT_EQ(b.get("MPU_OVRD.DLY_CTRL1.DELAY"), 0);
  b.run_passes(R160);  // 2 s below the level
  EXPECT_EQ(b.get("MPU_OVRD.DLY_CTRL1.DELAY"), 1);
  EXPECT_EQ(b.get("MPU_OVRD.DLY_CTRL2.DELAY"), 1);
  EXPECT_EQ(b.get("MPU_OVRD.OVRD1_OR.OR"), 0);  // the 10 ms group sees it from the next frame
  b.run_passes(R160);
  EXPECT_EQ(b.get("MPU_OVRD.OVRD1_OR.OR"), 1);
  b.set("SPDC.Z01_STEP.SFC_STEP", 0);
  b.run_passes(R160, 3);
  EXPECT_EQ(b.get("MPU_OVRD.DLY_CTRL1.DELAY"), 1);
  b.run_passes(R160);
  EXPECT_EQ(b.get("MPU_OVRD.DLY_CTRL1.DELAY"), 0);
}

TEST_F(Probes, SelfPoweredActuatorOverridesBelowItsThreshold) {
  past_clamp();
  probe(1, 300, 300);
  b.set("DRVR_SCALE.SELFPWRACT_OK.AND", 1);
  b.set("IFACE_IN_VLV.SLFPWR_MPUOVR.B_NAME", 1);
  b.set("DRVR_SCALE.SLF_PWR_PCT.MULTIPLY", 305);
  b.run_passes(R160);  // the 160 ms enable is set ...
  b.run_passes(R10, 15);
  EXPECT_EQ(b.get("MPU_OVRD.SELFPWRED.B_SW"), 0);
  b.run_passes(R10);  // ... and reaches the 10 ms group at the next frame start
  EXPECT_EQ(b.get("MPU_OVRD.SELFPWRED.B_SW"), 1);  // at the threshold minus 5
  EXPECT_EQ(b.get("MPU_OVRD.OVRD1_OR.OR"), 0);  // seen through the unit delay
  b.run_passes(R10);
  EXPECT_EQ(b.get("MPU_OVRD.OVRD1_OR.OR"), 1);
  EXPECT_EQ(b.get("MPU_OVRD.OVRD_MPU2.OR"), 1);
  probe(1, 303, 303);  // between: holds
  b.run_passes(R10);
  EXPECT_EQ(b.get("MPU_OVRD.SELFPWRED.B_SW"), 1);
  probe(1, 306, 306);
  b.run_passes(R10);
  EXPECT_EQ(b.get("MPU_OVRD.SELFPWRED.B_SW"), 0);
}

TEST(SpeedLevels, IdleLevelWithNegativeHysteresis) {
  SpeedBench b;
  b.set("CNFG_SPEED.SPD1_MAXSPD.A_NAME", 5000);
  b.set("IFACE_IN_SPEED.IDLE_1.A_NAME", 1000);
  b.run_ms(2100);  // past the start-up clamp
  const struct {
    float speed;
    bool above;
  } steps[] = {{1000, true}, {995, true}, {994.9f, false}, {999, false}, {1000, true}};
  for (const auto& s : steps) {
    SCOPED_TRACE(s.speed);
    set_probe(b, 1, s.speed, s.speed);
    b.run_passes(R80);  // the speed of the last 10 ms pass before the frame
    ASSERT_EQ(b.get("MPU.TURB_SPD.A_NAME"), s.speed);
    EXPECT_EQ(b.get("MPU.SPD_GT_IDL.A_COMPARE"), s.above);
    EXPECT_EQ(b.get("MPU.SPD_LT_IDL.NOT"), !s.above);
  }
}

TEST(SpeedLevels, EnteredMinimumByPriority) {
  SpeedBench b;
  b.set("CNFG_SETPT.MIN_GOV.A_NAME", 2000);
  b.set("IFACE_IN_SPEED.IDLE_1.A_NAME", 1000);
  b.set("SPD_REF.MIN_LOAD.ADD", 2500);
  b.set("CNFG_CHECK.OTHR_STRT.OR", 1);
  b.set("IFACE_OUT_SPEED.Z_SETPOINT.A_NAME", 1500);
  b.run_passes(R160);
  EXPECT_EQ(b.get("MPU.MIN_ENTR.INT_SEL"), 0);
  b.run_passes(R80);  // speed 0 and setpoint at or below minimum governor
  b.run_passes(R160);
  EXPECT_EQ(b.get("MPU.IDLE_MIN.AND"), 1);
  EXPECT_EQ(b.get("MPU.MIN_ENTR.A_MUX_HSS"), 1000);
  b.set("SPD_REF.USE_MIN_LD.AND", 1);
  b.run_passes(R160);
  EXPECT_EQ(b.get("MPU.MIN_ENTR.INT_SEL"), 2);
  EXPECT_EQ(b.get("MPU.MIN_ENTR.A_MUX_HSS"), 2500);
}

TEST(SpeedDiagnostics, FailedLevelTooCloseToTheFloorAndFrequencyRange) {
  SpeedBench b;
  b.set("CNFG_SPEED.SPD1_MAXSPD.A_NAME", 5000);
  b.set("CNFG_SPEED.SPD1_LOW_SP.A_NAME", 102);  // 5000 x 0.02 x 1.02
  b.set("CNFG_SPEED.SPD1_TEETH.I_NAME", 60);
  b.set("CNFG_SPEED.SPD1_GEAR.A_NAME", 7);
  b.run_passes(R160);
  EXPECT_EQ(b.get("MPU.SP1_MN_CHK.A_COMPARE"), 1);
  EXPECT_EQ(b.get("MPU.SPD1_GT_MAX.A_COMPARE"), 1);  // 5000 x 7 Hz
  b.set("CNFG_SPEED.SPD1_LOW_SP.A_NAME", 103);
  b.set("CNFG_SPEED.SPD1_GEAR.A_NAME", 6.9f);
  b.run_passes(R160);
  EXPECT_EQ(b.get("MPU.SP1_MN_CHK.A_COMPARE"), 0);
  EXPECT_EQ(b.get("MPU.SPD1_GT_MAX.A_COMPARE"), 0);
}

// The acceleration hold, with the filter's input held until it settles.
TEST(AccelHold, MaximumHeldUntilResetThenRestartsFromThePresentValue) {
  SpeedBench b;
  b.set("VANTAT92_IO.TSS_01.TSS_VANTA", 3000);  // both probes healthy
  b.set("VANTAT92_IO.TSS_02.TSS_VANTA", 3000);
  auto settle = [&](float accel) {
    b.set("VANTAT92_IO.TSS_01.DERIV", accel);
    b.set("VANTAT92_IO.TSS_02.DERIV", accel);
    b.run_passes(R10, 100);
  };
  settle(50);
  EXPECT_NEAR(b.get("ACCEL_CTRL.ACCEL_PV.A_NAME"), 50, 1e-3);
  settle(10);
  EXPECT_NEAR(b.get("ACCEL.MAX_RATE.A_NAME"), 50, 1e-3);
  EXPECT_NEAR(b.get("ACCEL.PEAK.A_NAME"), 50, 1e-3);
  // The 160 ms reset reaches the 10 ms group at the next frame start and holds
  // the maximum at 0 for that whole frame.
  b.set("IFACE_IN_SPEED.RESET_HOLD.B_NAME", 1);
  b.run_passes(R160);
  b.set("IFACE_IN_SPEED.RESET_HOLD.B_NAME", 0);
  b.run_passes(R160, 2);
  EXPECT_NEAR(b.get("ACCEL.MAX_RATE.A_NAME"), 10, 1e-3);
  EXPECT_NEAR(b.get("ACCEL.PEAK.A_NAME"), 50, 1e-3);
  settle(-20);
  EXPECT_EQ(b.get("ACCEL.MAX_RATE.A_NAME"), 10);  // never below 0 after a reset
  b.set("X_RESET.BLINK_RST2.ONE_SHOT", 1);
  b.run_passes(R10);
  b.set("X_RESET.BLINK_RST2.ONE_SHOT", 0);
  b.run_passes(R10);
  EXPECT_NEAR(b.get("ACCEL.PEAK.A_NAME"), 0, 1e-3);  // max(0 after reset, -20)
}

}  // namespace

namespace {

struct TaskOrder {
  const char* task;
  std::vector<std::string> steps;
};

// The blocks of the speed sheets (and the interface copies they publish) in
// the order they must run, per task function. Other sheets may place blocks
// between them; these must keep this order.
const TaskOrder kOrder[] = {
    {"_R10_TASK_1",
     {"MPU_OVRD.OVRD1_OR", "MPU_OVRD.SPD1_FLD", "MPU_OVRD.INHIB_MIN1", "MPU_OVRD.SPD1FLD", "MPU_OVRD.SS1_FLD",
      "IFACE_IN_ACCEL.SS1_FLD", "MPU_OVRD.OVRD_MPU2", "MPU_OVRD.SPD2_FLD", "MPU_OVRD.INHIB_MIN2",
      "MPU_OVRD.SPD2FLD", "MPU_OVRD.SS2_FLD", "MPU_OVRD.MPU2_SD_L", "IFACE_IN_ACCEL.MPU2_SD_L",
      "IFACE_IN_ACCEL.SS1_DERIV", "IFACE_IN_ACCEL.SS2_DERIV", "IFACE_IN_ACCEL.ACCEL_CTRL",
      "IFACE_OUT_VLV.ACT_LSS_SEL_5", "ACCEL_CTRL.SS1_DERIV_USED", "ACCEL_CTRL.SS2_DERIV_USED",
      "ACCEL_CTRL.SS_DERIV_MAX", "ACCEL_CTRL.SS_DERIV_FILT", "ACCEL_CTRL.ACCEL_PV", "ACCEL.ACCEL_HOLD", "ACCEL.A_MAX",
      "ACCEL.HOLD_RST", "ACCEL.MAX_RATE", "ACCEL.PEAK", "ACCEL.RESET", "ACCEL_CTRL.ACCEL_CTRL_NOT",
      "ACCEL_CTRL.NOT_USED", "ACCEL_CTRL.NO_CTRL_DELAY", "ACCEL_CTRL.NO_ACCEL"}},
    {"_R10_TASK_2",
     {"MPU.PWR_UP_DLY", "MPU.MAXSPD_DLY", "MPU.MON01_LO", "MPU.MON01_OK", "MPU.TSS_01", "MPU.MON02_LO",
      "MPU.MON02_OK", "MPU.TSS_02", "MPU.SPEED_SW", "MPU.TURB_SPEED", "MPU.TURB_SPD", "IFACE_IN_START.TURB_SPEED",
      "CRIT_SPD.SPD_MAX1", "CRIT_SPD.SPD_MIN1", "CRIT_SPD.CRIT_PROB1", "CRIT_SPD.SPD_MAX2", "CRIT_SPD.SPD_MIN2",
      "CRIT_SPD.CRIT_PROB2", "CRIT_SPD.SPD_MAX3", "CRIT_SPD.SPD_MIN3", "CRIT_SPD.CRIT_PROB3", "CRIT_SPD.CRIT",
      "IFACE_OUT_START.IN_CRIT", "IFACE_IN_ACCEL.IN_CRIT", "ACCEL_CTRL.IN_CRIT_BAND", "ACCEL_CTRL.IN_CRIT_BAND_AND",
      "ACCEL_CTRL.SOFT_DISABLE", "ACCEL_CTRL.ACCEL_PCT", "ACCEL_CTRL.ACCEL_PID", "ACCEL_CTRL.ACCEL_EN",
      "ACCEL_CTRL.ACCEL_DIS_SW", "ACCEL_SETPT.START_REF"}},
    {"_R10_TASK_10",
     {"MPU_OVRD.B_MPUS_FLD", "MPU_OVRD.MPU_COMP", "MPU_OVRD.OR_NOTSTRP", "MPU_OVRD.SELFPWRED", "S_MPU_OVRD.S3",
      "IFACE_OUT_ACCEL.ACCEL_PID_LSS"}},
    {"_R10_TASK_38", {"IFACE_IN_ACCEL.ISOCH", "IFACE_IN_ACCEL.LSS_OUT", "IFACE_IN_ACCEL.ONLINE"}},
    {"_R40_TASK_9",
     {"CRIT_SPD.HIGH_LIM_1", "CRIT_SPD.LOW_LIM_1", "CRIT_SPD.CRIT_BAND1", "CRIT_SPD.HIGH_LIM_2", "CRIT_SPD.LOW_LIM_2",
      "CRIT_SPD.CRIT_BAND2", "CRIT_SPD.HIGH_LIM_3", "CRIT_SPD.LOW_LIM_3", "CRIT_SPD.CRIT_BAND3", "CRIT_SPD.CRIT_BAND",
      "IFACE_IN_ACCEL.CRIT_BAND", "ACCEL_SETPT.ACCEL_REF", "ACCEL_SETPT.ACCEL_SETPT", "ACCEL_CTRL.ACCEL_SP_PCT",
      "ACCEL_SETPT.ISOCH_DELAY", "ACCEL_SETPT.ONLINE_DELAY"}},
    {"_R80_TASK_10", {"MPU.SPD_LT_MIN", "MPU.SPD_GT_MIN", "MPU.SETPT_MIN", "MPU.SPD_GT_IDL", "MPU.SPD_LT_IDL"}},
    {"_R80_TASK_1",
     {"IFACE_IN_ACCEL.START_TO_L1", "IFACE_IN_ACCEL.START_TO_L1_OVRD", "IFACE_IN_ACCEL.START_TO_RTD",
      "IFACE_IN_ACCEL.START_TO_RTD_OVRD", "ACCEL_CTRL.NOR"}},
    {"_R80_TASK_12", {"IFACE_IN_ACCEL.START_COMP", "IFACE_IN_ACCEL.OST_ACTIVE", "IFACE_IN_ACCEL.OST_ABORTED"}},
    {"_R160_TASK_2",
     {"ACCEL.RST_HOLD",
      "MPU_OVRD.MIN_SPD_1", "MPU_OVRD.MIN_SPD_2", "S_MPU_OVRD.SELFPWRACT",
      "MPU_OVRD.MIN_LVL_2", "MPU_OVRD.OVRD_OFF_2", "MPU_OVRD.MIN_LVL_1", "MPU_OVRD.OVRD_TIME", "MPU_OVRD.STRT_DLY_1",
      "IFACE_OUT_START.MPU_OVRD_TIME_REM", "MPU_OVRD.DLY_CTRL1", "MPU_OVRD.DLY_CTRL2", "MPU_OVRD.RST_OVRD1", "MPU_OVRD.OVRD_OFF_P", "MPU_OVRD.OVRD_1",
      "MPU_OVRD.OVRD_ON_1", "MPU_OVRD.N_TIME_1", "MPU_OVRD.EN_OVRD_1", "MPU_OVRD.RST_OVRD2", "MPU_OVRD.OVD2_OFF_P",
      "MPU_OVRD.OVRD_2", "MPU_OVRD.OVRD_ON_2", "MPU_OVRD.EN_OVRD_2", "MPU_OVRD.MPU2_OVRD", "MPU_OVRD.NOSD",
      "MPU_OVRD.NSTR_SH", "MPU_OVRD.USE_TMR", "MPU_OVRD.OVRD_MPU_1", "MPU_OVRD.OVRD_MPU_2", "MPU_OVRD.SLFPWR_MPUOVR"}},
    {"_R160_TASK_125",
     {"MPU.SPDDIV2", "MPU.SPD_MONTOR", "MPU.SPD_DRV", "MPU.SPEED", "MPU.IDLE_MIN", "MPU.MAX_SPD", "MPU.MIN_ENTR",
      "MPU_OVRD.OVRD_OFF_1", "MPU_OVRD.SPD1LTMIN", "MPU_OVRD.SPD1LT_MIN", "MPU_OVRD.OR_ATMIN",
      "MPU_OVRD.CSTOPOVRD1", "MPU_OVRD.SPD2LTMIN", "MPU_OVRD.SPD2LT_MIN", "MPU_OVRD.CSTOP_OVRD"}},
    {"_R160_TASK_49",
     {"MPU.OST_LIM_GT_MAX_SPD1", "MPU.RATIO1", "MPU.TEETH1", "MPU.HZ_TO_RPM1", "MPU.HZ_RPM_RAT1", "MPU.MAX_SPD_HZ1",
      "MPU.SPD1_GT_MAX", "MPU.OST_LIM_GT_MAX_SPD2", "MPU.MAX_SPD2_USED", "MPU.OST_LIM_GT_MAX_SPD", "MPU.RATIO2",
      "MPU.TEETH2", "MPU.HZ_TO_RPM2", "MPU.HZ_RPM_RAT2", "MPU.MAX_SPD_HZ2", "MPU.SPD2_GT", "MPU.SPD2_GT_MAX",
      "MPU.BUFFER", "MPU.MIN_SPD_CK1", "MPU.SP1_MN_CHK", "MPU.MIN_SPD_CK2", "MPU.SP2_MN_CHK", "MPU.SP2_MINERR"}},
    {"_R160_TASK_76",
     {"CRIT_SPD.AT_MIN_GOV", "CRIT_SPD.IDLE_STOP", "CRIT_SPD.SWITCHTIME", "CRIT_SPD.MAX_TIMEX",
      "CRIT_SPD.CRITRATEX3", "CRIT_SPD.RST_STRT", "CRIT_SPD.SET_HIGH1_SUB", "CRIT_SPD.MAX_MIN_1",
      "CRIT_SPD.MAXTIME1", "CRIT_SPD.MINTIME1", "CRIT_SPD.MAXTIME_1", "CRIT_SPD.CRIT_DLY1",
      "CRIT_SPD.SET_HIGH2_SUB", "CRIT_SPD.MAX_MIN_2", "CRIT_SPD.MAXTIME_2", "CRIT_SPD.MINTIME2"}},
    {"_R160_TASK_77",
     {"CRIT_SPD.MAX_TIME_2", "CRIT_SPD.SET_HIGH3_SUB", "CRIT_SPD.MAX_MIN_3", "CRIT_SPD.MAXTIME_3",
      "CRIT_SPD.MINTIME3", "CRIT_SPD.MAX_TIME_3", "CRIT_SPD.CRIT_DLY2", "CRIT_SPD.CRIT_DLY3", "CRIT_SPD.IN_CRIT",
      "CRIT_SPD.SH_STUCK", "CRIT_SPD.FRC_TOMIN", "CRIT_SPD.RTIME", "CRIT_SPD.R_TIMEMAX23", "CRIT_SPD.R_TIMEMAX",
      "IFACE_IN_ACCEL.OST_LIMIT", "IFACE_IN_ACCEL.CRIT_SPD_RATE", "IFACE_IN_ACCEL.RATE_MIN_SPD",
      "IFACE_IN_ACCEL.ACCEL_USED", "IFACE_IN_ACCEL.NO_START_SEQ", "IFACE_IN_ACCEL.IR_AUTO_SEQ",
      "IFACE_IN_ACCEL.P_GAIN", "IFACE_IN_ACCEL.I_GAIN", "IFACE_IN_ACCEL.SDR", "IFACE_IN_ACCEL.ONLINE_SP",
      "IFACE_IN_ACCEL.ISOCH_SP", "ACCEL_CTRL.INV_MX_SPD", "ACCEL_SETPT.CRIT_RATE_MARGIN", "ACCEL_SETPT.MAX_OFF_RATE",
      "ACCEL_SETPT.RAMP_RATE"}},
};

// Pieces that run right after a block of another sheet: nothing may come
// between them.
const std::pair<const char*, const char*> kRightAfter[] = {
    {"MPU_OVRD.SS1_FLD", "IFACE_IN_ACCEL.SS1_FLD"},
    {"MPU_OVRD.MPU2_SD_L", "IFACE_IN_ACCEL.MPU2_SD_L"},
    {"ACCEL_CTRL.ACCEL_PV", "ACCEL.ACCEL_HOLD"},
    {"IFACE_IN_START.TURB_SPEED", "CRIT_SPD.SPD_MAX1"},
    {"IFACE_OUT_START.IN_CRIT", "IFACE_IN_ACCEL.IN_CRIT"},
    {"IFACE_IN_ACCEL.IN_CRIT", "ACCEL_CTRL.IN_CRIT_BAND"},
    {"ACCEL_CTRL.ACCEL_DIS_SW", "ACCEL_SETPT.START_REF"},
    {"MPU_OVRD.SELFPWRED", "S_MPU_OVRD.S3"},
    {"CRIT_SPD.CRIT_BAND", "IFACE_IN_ACCEL.CRIT_BAND"},
    {"ACCEL_SETPT.ACCEL_SETPT", "ACCEL_CTRL.ACCEL_SP_PCT"},
    {"IFACE_IN_ACCEL.START_TO_RTD_OVRD", "ACCEL_CTRL.NOR"},
};

// The listing as task function -> steps in pass order.
std::map<std::string, std::vector<std::string>> pass_order() {
  std::map<std::string, std::vector<std::string>> order;
  std::istringstream in(link_listing_pass_order());
  for (std::string line; std::getline(in, line);) {
    std::istringstream f(line);
    std::string task, index, what;
    std::getline(f, task, '\t');
    std::getline(f, index, '\t');
    std::getline(f, what, '\t');
    order[task].push_back(what);
  }
  return order;
}

class SpeedPlacement : public ::testing::Test {
 protected:
  AppBench bench{speed_pilot_sheets()};
};

TEST_F(SpeedPlacement, TaskFunctionsRunTheStepsInOrder) {
  const auto order = pass_order();
  for (const TaskOrder& t : kOrder) {
    SCOPED_TRACE(t.task);
    const std::set<std::string> wanted(t.steps.begin(), t.steps.end());
    std::vector<std::string> found;
    if (auto it = order.find(t.task); it != order.end())
      for (const std::string& what : it->second)
        if (wanted.count(what)) found.push_back(what);
    EXPECT_EQ(found, t.steps);
  }
}

TEST_F(SpeedPlacement, PiecesPlacedAfterABlockFollowItDirectly) {
  const auto order = pass_order();
  for (const auto& [before, after] : kRightAfter) {
    SCOPED_TRACE(after);
    bool seen = false;
    for (const auto& [task, steps] : order)
      for (std::size_t k = 0; k + 1 < steps.size(); ++k)
        if (steps[k] == before) {
          seen = true;
          EXPECT_EQ(steps[k + 1], after);
        }
    EXPECT_TRUE(seen) << before << " runs nowhere";
  }
}

TEST_F(SpeedPlacement, NoReadBeforeItsWriterUnlessMarked) {
  for (const std::string& w : bench.report().warnings) EXPECT_EQ(w.rfind("read before write", 0), std::string::npos) << w;
}

}  // namespace
