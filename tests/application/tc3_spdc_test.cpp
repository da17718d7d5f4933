// The speed reference of SPDC on the bench: which target wins, which rate
// the start sequence selects, the critical-band direction rule, the step
// test's one-pass pulse, the generator-opening reference, the minimum-speed
// detection, and the 80 ms sequence targets.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "tests/application/tc3_bench.h"

namespace {

constexpr RateGroup R10 = RateGroup::R10, R40 = RateGroup::R40, R80 = RateGroup::R80;

struct Spdc : ::testing::Test {
  Tc3Bench b{sheets_named({"SPDC"})};
  void set(const std::string& n, double v) { b.set(n, v); }
  double get(const std::string& n) const { return b.get("SPDC." + n); }
  // One 80 ms pass and the 40 ms passes that follow it, so the 40 ms group
  // has taken the 80 ms values.
  void settle() {
    b.run_passes(R80, 1);
    b.run_passes(R40, 2);
  }
  // Started up at rated, past the power-up pulses (the droop one-shot fires
  // on the not-isochronous flag that is true from power-up).
  void at_rated() {
    b.chart_step("A08_STEP");
    set("IFACE_IN_SPEED.MAX_GOV.A_NAME", 3800);
    b.run_ms(1000);
  }
};

// The stubs that turn each target condition on (position, stub).
const std::pair<int, const char*> kConditions[] = {
    {6, "SPD_CTRL.SP_DLY.DELAY"},
    {7, "IFACE_OUT_LOAD.RTD_LTCH.B_NAME"},
    {8, "SPD_R_L.LWR.AND"},
    {9, "SPD_R_L.SPD_RSE.AND"},
    {10, "LOAD.A01_STEP.SFC_STEP"},
    {11, "REMOTE.REM_SEL_SW.B_SW"},
    {12, "ENTR_SETPT.IN_OVRSPD.B_SW"},
    {13, "IFACE_OUT_SPEED.CASCADE_ENABLED.B_NAME"},
};

TEST_F(Spdc, LowestActivePositionSetsTheTarget) {
  at_rated();  // no sequence target, nothing to track
  settle();
  // No target: the reference holds at 0, where the constant preset 2 sees it.
  EXPECT_EQ(get("SPEED_REF.POS_SEL"), 0);
  EXPECT_EQ(get("SPEED_REF.RAMP"), 0);
  EXPECT_EQ(get("SPEED_REF.P_LIM_2"), 1);
  EXPECT_EQ(get("SPEED_REF.MOVING_UP") + get("SPEED_REF.MOVING_DN"), 0);
  // Conditions from `lowest` up are on: `lowest` wins.
  for (int lowest = 13; lowest >= 6; --lowest) {
    for (const auto& [pos, stub] : kConditions) set(stub, pos >= lowest);
    settle();
    EXPECT_EQ(get("SPEED_REF.POS_SEL"), lowest);
  }
  // A load-sharing change beats them all but a shutdown.
  set("LOAD_SHARE.LS_PLS.ONE_SHOT", 1);
  settle();
  EXPECT_EQ(get("SPEED_REF.POS_SEL"), 5);
  set("SHUTDOWNS.ANY_SD.B_NAME", 1);
  b.run_passes(R40, 1);
  EXPECT_EQ(get("SPEED_REF.POS_SEL"), 1);
  EXPECT_EQ(get("SPEED_REF.P_SP_1"), -1);
}

TEST_F(Spdc, TargetsAndRatesReachTheRamp) {
  at_rated();
  // Minimum load without tracking or a step rate: the default rate, 4 rpm
  // per pass.
  set("CNFG_SETPT.SLOW_RATE_OFFLINE.A_NAME", 100);  // the offline rate without fast raise
  b.run_ms(400);
  set("SPD_REF.MIN_LOAD.ADD", 3000);
  set("LOAD.A01_STEP.SFC_STEP", 1);
  settle();
  double r = get("SPEED_REF.RAMP");
  b.run_passes(R40, 1);
  EXPECT_EQ(get("SPEED_REF.POS_SEL"), 10);
  EXPECT_FLOAT_EQ(get("SPEED_REF.RAMP") - r, 4);
  EXPECT_EQ(get("SPEED_REF.MOVING_UP"), 1);
  EXPECT_EQ(get("SPEED_REF.P_LIM_10"), 0);
  // The remote setpoint tracks: the rate is the tracking rate of the
  // previous pass, remote (100 rpm/s) and then manual demand (input 8, 200).
  set("RMT_SETPT.RMT_DEAD.A_DEADBAND", 3000);
  set("REMOTE.RMT_RATE_SW.A_SW", 100);
  set("REMOTE.REM_SEL_SW.B_SW", 1);
  settle();
  EXPECT_EQ(get("TRACK_REM.OR"), 1);
  EXPECT_EQ(get("SPEED_REF.POS_SEL"), 10);
  set("LOAD.A01_STEP.SFC_STEP", 0);
  settle();
  EXPECT_EQ(get("SPEED_REF.POS_SEL"), 11);
  r = get("SPEED_REF.RAMP");
  b.run_passes(R40, 1);
  EXPECT_FLOAT_EQ(get("SPEED_REF.RAMP") - r, 4);
  EXPECT_EQ(get("RMT_MAX_RATE_SEL.EQ"), 1);
  set("IFACE_OUT_MAN.ENABLED.B_NAME", 1);
  b.run_passes(R40, 2);
  EXPECT_EQ(get("RMT_MAX_RATE_SEL.EQ"), 0);
  r = get("SPEED_REF.RAMP");
  b.run_passes(R40, 1);
  EXPECT_FLOAT_EQ(get("SPEED_REF.RAMP") - r, 8);
  b.run_ms(16000);
  EXPECT_EQ(get("SPEED_REF.RAMP"), 3000);
  EXPECT_EQ(get("SPEED_REF.P_LIM_11"), 1);
  EXPECT_EQ(get("SPEED_REF.MOVING_UP"), 0);
  // A shutdown moves at the instant rate, 1300 rpm per pass, to -1 rpm.
  set("SHUTDOWNS.ANY_SD.B_NAME", 1);
  r = get("SPEED_REF.RAMP");
  b.run_passes(R40, 1);
  EXPECT_FLOAT_EQ(r - get("SPEED_REF.RAMP"), 1300);
  EXPECT_EQ(get("SPEED_REF.MOVING_DN"), 1);
  b.run_passes(R40, 2);
  EXPECT_EQ(get("SPEED_REF.RAMP"), -1);
  EXPECT_EQ(get("SPEED_REF.P_LIM_1"), 1);
  EXPECT_EQ(get("SPEED_REF.MOVING_DN"), 0);
}

TEST_F(Spdc, HighestActiveStartStepSetsTheStepRate) {
  const std::pair<const char*, double> rates[] = {
      {"CNFG_START.RATE_MIN_SPD.A_NAME", 11}, {"S_AUTOSTRT.S2.A_NAME", 13},  {"S_AUTOSTRT.S4.A_NAME", 15},
      {"RATE_TIME.NO_IDLE.A_SW", 17},         {"IFACE_IN_SPEED.TIE_OPEN_SPD_RATE.A_NAME", 19},
      {"SPDC.OSPD_RTE.TUNE", 22}};
  for (const auto& [stub, v] : rates) set(stub, v);
  // The automatic sequence configured and the lagged speed far below every
  // level: the steps set here stay.
  set("CNFG_CHECK.AUTO_SEQX.AND", 1);
  set("SPDC.LAG_SPEED.LAG_TAU", 0);
  set("IFACE_IN_SPEED.SPEED.A_NAME", -5000);
  struct Row {
    std::vector<const char*> steps;
    bool rtd_ltch, ospd_test;
    int input;
    double rate;
  };
  const Row rows[] = {
      {{"A08_STEP"}, false, false, 0, 0},
      {{"A01_STEP"}, false, false, 1, 11},
      {{"A02_STEP"}, false, false, 2, 0},
      {{"A03_STEP", "A05_STEP"}, false, false, 5, 15},
      {{"A01_STEP", "A07_STEP"}, false, false, 7, 17},
      {{"A07_STEP", "A11_STEP"}, false, false, 8, 17},
      {{"A01_STEP"}, true, false, 9, 19},
      {{"A07_STEP"}, true, true, 12, 22},
  };
  for (const Row& row : rows) {
    for (const char* st : Tc3Bench::kSteps) set(std::string("SPDC.") + st + ".SFC_STEP", 0);
    for (const char* st : row.steps) set(std::string("SPDC.") + st + ".SFC_STEP", 1);
    set("IFACE_OUT_LOAD.RTD_LTCH.B_NAME", row.rtd_ltch);
    set("IFACE_OUT_SPEED.OSPD_TEST_EN.B_NAME", row.ospd_test);
    settle();
    EXPECT_EQ(get("RP_PV.INT_SEL"), row.input) << row.steps[0];
    EXPECT_EQ(get("RP_PV.A_MUX_HSS"), row.rate) << row.steps[0];
    EXPECT_EQ(get("CP_RATE.GT"), row.input > 0);
    EXPECT_EQ(get("ACTIV_RATE.NAND"), row.input > 0);
  }
}

// At idle (A02ASTEP) inside a critical band, with no step rate and nothing
// tracking, the reference keeps going the way it last moved, at the
// critical-band rate.
TEST_F(Spdc, CriticalBandKeepsTheLastDirection) {
  for (const bool up : {true, false}) {
    Tc3Bench t(sheets_named({"SPDC"}));
    // Idle/rated configured and the lagged speed far below every level: the
    // idle step stays.
    t.set("CNFG_CHECK.IDLE_RTD.B_NAME", 1);
    t.set("SPDC.LAG_SPEED.LAG_TAU", 0);
    t.set("IFACE_IN_SPEED.SPEED.A_NAME", -5000);
    t.chart_step("A02ASTEP");
    // Idle levels far below, so the idle step's compares stay false.
    for (const char* lvl : {"IFACE_IN_SPEED.IDLE_1.A_NAME", "IFACE_IN_SPEED.IDLE_2.A_NAME",
                            "IFACE_IN_SPEED.IDLE_3.A_NAME", "IFACE_IN_SPEED.MIN_GOV.A_NAME"})
      t.set(lvl, -1000);
    t.set("IFACE_IN_START.AUTO_SEQ_NOT.NOT", 1);
    t.set("IFACE_IN_SPEED.MAX_GOV.A_NAME", 3800);
    t.set("CNFG_SETPT.CRIT_SPD_RATE.A_NAME", 50);  // 2 rpm per pass
    t.set("REMOTE.RMT_RATE_SW.A_SW", 100);
    // First move by remote setpoint: up to 1000 rpm, or back down from it.
    t.set("RMT_SETPT.RMT_DEAD.A_DEADBAND", 1000);
    t.set("REMOTE.REM_SEL_SW.B_SW", 1);
    t.run_ms(12000);
    ASSERT_EQ(t.get("SPDC.SPEED_REF.RAMP"), 1000);
    if (up) {
      t.set("RMT_SETPT.RMT_DEAD.A_DEADBAND", 2000);
    } else {
      t.set("RMT_SETPT.RMT_DEAD.A_DEADBAND", 500);
    }
    t.run_passes(R80, 1);
    t.run_passes(R40, 2);
    ASSERT_EQ(t.get("SPDC.SPEED_REF.MOVING_UP"), up);
    t.set("REMOTE.REM_SEL_SW.B_SW", 0);
    t.set("CRIT_SPD.CRIT_BAND.OR", 1);
    t.run_passes(R80, 1);
    t.run_passes(R40, 2);
    EXPECT_EQ(t.get("SPDC.SPEED_REF.POS_SEL"), up ? 9 : 8);
    EXPECT_EQ(t.get("SPDC.ACTIV_RATE.NAND"), 1);
    EXPECT_EQ(t.get("SPDC.SW_RATE.A_SW"), 50);
    const double r = t.get("SPDC.SPEED_REF.RAMP");
    t.run_passes(R40, 1);
    EXPECT_FLOAT_EQ(t.get("SPDC.SPEED_REF.RAMP") - r, up ? 2 : -2);
    EXPECT_EQ(t.get("SPDC.L_CRIT_FRC.AND"), !up);
  }
}

TEST_F(Spdc, StepTestPulseLastsOnePass) {
  at_rated();
  set("MOD_SPD_SP.STEP_SP_LMT.A_LIMITER", 3000);
  set("IFACE_IN_SPEED.ENA_STEPTEST.B_ACTION", 1);
  settle();
  set("IFACE_IN_SPEED.GO_STEP_SP.OUT_1", 1);
  int pulses = 0;
  for (int n = 0; n < 6; ++n) {
    b.run_passes(R40, 1);
    pulses += static_cast<int>(get("SPDSTEP_OS.ONE_SHOT"));
    if (n == 0) {
      EXPECT_EQ(get("SPEED_REF.POS_SEL"), 14);
      EXPECT_EQ(get("SPEED_REF.RAMP"), 1300);  // a step above 1300 rpm needs more passes
    }
  }
  EXPECT_EQ(pulses, 1);
  EXPECT_EQ(get("SPEED_REF.RAMP"), 1300);  // no target afterwards: holds
}

TEST_F(Spdc, GeneratorOpeningShowsTheMinimumReference) {
  b.chart_step("A08_STEP");
  set("IFACE_IN_SPEED.MAX_GOV.A_NAME", 3800);
  set("REMOTE.RMT_RATE_SW.A_SW", 100);
  set("RMT_SETPT.RMT_DEAD.A_DEADBAND", 3000);
  set("REMOTE.REM_SEL_SW.B_SW", 1);
  set("SPD_SETPT.BELOW_SYNC.SAMP_TUNE", 500);  // the set-back speed
  set("DROOP.RATED_USED.MULTIPLY", 3600);
  b.run_ms(8000);
  set("IFACE_OUT_LOAD.GEN_OP_OS.B_NAME", 1);
  b.run_ms(200);
  EXPECT_EQ(get("GENOPN_SP.A_SW"), 500);
  EXPECT_EQ(get("MIN_REF.A_MIN"), 500);
  EXPECT_EQ(get("SPD_REF.A_SW"), 500);
  const double r = get("SPEED_REF.RAMP");
  EXPECT_GT(r, 500);
  b.run_passes(R40, 1);
  EXPECT_GT(get("SPEED_REF.RAMP"), r);  // the ramp continues
  set("IFACE_OUT_LOAD.GEN_OP_OS.B_NAME", 0);
  b.run_ms(100);
  EXPECT_EQ(get("SPD_REF.A_SW"), get("SPEED_REF.RAMP"));
  EXPECT_EQ(get("GENOPN_SP.A_SW"), 3600);
}

TEST_F(Spdc, MinimumSpeedDetectionWithHysteresis) {
  b.chart_step("A08_STEP");
  set("SPDC.MIN_LVL.TUNE", 1000);
  b.run_ms(400);
  const std::pair<double, int> speeds[] = {{999, 0}, {1000, 1}, {950, 1}, {900, 1}, {899.5, 0}, {950, 0}, {1000, 1}};
  for (const auto& [speed, on] : speeds) {
    set("MPU.TURB_SPD.A_NAME", speed);
    b.run_passes(R10, 1);
    EXPECT_EQ(get("SPD_GT_MIN.A_COMPARE"), on) << speed;
  }
  // Above the level for 3 s: the delayed flag and the latch, which only
  // ready-to-start clears.
  b.run_passes(R10, 280);
  EXPECT_EQ(get("SPD_GT_MIN_DELAY.DELAY"), 0);
  b.run_passes(R10, 40);
  EXPECT_EQ(get("SPD_GT_MIN_DELAY.DELAY"), 1);
  EXPECT_EQ(get("MIN_SPEED_REACHED.LATCH_R"), 1);
  set("MPU.TURB_SPD.A_NAME", 0);
  b.run_ms(200);
  EXPECT_EQ(get("SPD_GT_MIN_DELAY.DELAY"), 0);
  EXPECT_EQ(get("MIN_SPEED_REACHED.LATCH_R"), 1);
  set("SHUTDOWNS.ANY_SD.B_NAME", 1);  // the chart goes through shutdown to ready
  b.run_ms(500);
  EXPECT_EQ(get("MIN_SPEED_REACHED.LATCH_R"), 1);
  set("SHUTDOWNS.ANY_SD.B_NAME", 0);
  b.run_ms(2000);
  EXPECT_EQ(get("A00_STEP.SFC_STEP"), 1);
  EXPECT_EQ(get("MIN_SPEED_REACHED.LATCH_R"), 0);
}

// 80 ms targets.
TEST_F(Spdc, TrackSpeedPulseOnTheWayBackToIdle) {
  for (const bool cancel : {false, true}) {
    Tc3Bench t(sheets_named({"SPDC"}));
    t.chart_step("A08_STEP");
    t.set("SPD_REF.CP_DEV.A_COMPARE", !cancel);  // outside the deviation limit: cancel
    t.run_ms(400);
    t.chart_step("A11_STEP");
    int n = 0;
    for (int k = 0; k < 8; ++k) {
      t.run_passes(R80, 1);
      n += static_cast<int>(t.get("SPDC.PLS_SPD.ONE_SHOT"));
      EXPECT_EQ(t.get("SPDC.OR_TRCK_SP.OR"), t.get("SPDC.PLS_SPD.ONE_SHOT"));
    }
    EXPECT_EQ(n, cancel ? 0 : 4);
  }
}

TEST_F(Spdc, SequenceTargetSelection) {
  b.chart_step("A08_STEP");
  set("IFACE_IN_SPEED.OST_LIMIT.A_NAME", 3950);
  set("CNFG_SETPT.RATED.A_NAME", 3600);
  set("IFACE_OUT_SPEED.Z_SETPOINT.A_NAME", 3000);
  // No sequence and no idle/rated configured (the configuration flags stay 0).
  set("MPU_OVRD.MIN_LVL_1.ADD", 3100);  // the low idle without idles configured
  // Overspeed test: the test limit is shown, but the sequence owns the
  // reference only while raise is pressed.
  set("IFACE_OUT_SPEED.OSPD_TEST_EN.B_NAME", 1);
  b.run_passes(R80, 1);
  EXPECT_EQ(get("SEL_SP.INT_SEL"), 10);
  EXPECT_EQ(get("SEL_SP.A_MUX_HSS"), 3950);
  EXPECT_EQ(get("STRT_SEQ.OR"), 0);
  set("SPD_R_L.SPD_RSE.AND", 1);
  b.run_passes(R80, 1);
  EXPECT_EQ(get("STRT_SEQ.OR"), 1);
  set("SPD_R_L.SPD_RSE.AND", 0);
  b.run_passes(R80, 1);
  EXPECT_EQ(get("STRT_SEQ.OR"), 0);
  set("IFACE_OUT_SPEED.OSPD_TEST_EN.B_NAME", 0);
  // Rated latched after a tie opening, then a controlled stop: 13 beats 11,
  // and the stop target is the lower of idle 1 and the previous setpoint.
  set("IFACE_OUT_LOAD.RTD_LTCH.B_NAME", 1);
  b.run_passes(R80, 1);
  EXPECT_EQ(get("SEL_SP.INT_SEL"), 11);
  EXPECT_EQ(get("SEL_SP.A_MUX_HSS"), 3600);
  b.chart_step("Z01_STEP");
  b.run_passes(R80, 1);
  EXPECT_EQ(get("SEL_SP.INT_SEL"), 13);
  EXPECT_EQ(get("SEL_SP.A_MUX_HSS"), 3000);
  EXPECT_EQ(get("STRT_SEQ.OR"), 1);
  set("IFACE_OUT_SPEED.Z_SETPOINT.A_NAME", 3100);  // equal: the previous setpoint
  b.run_passes(R80, 1);
  EXPECT_EQ(get("SEL_MIN.A_MIN"), 3100);
  // Nothing selected: the previous setpoint, number 0.
  set("IFACE_OUT_LOAD.RTD_LTCH.B_NAME", 0);
  b.chart_step("A08_STEP");
  b.run_passes(R80, 1);
  EXPECT_EQ(get("SEL_SP.INT_SEL"), 0);
  EXPECT_EQ(get("SEL_SP.A_MUX_HSS"), 3100);
  EXPECT_EQ(get("STRT_SEQ.OR"), 0);
}

TEST_F(Spdc, EmergencyMinimumAndLowerLimit) {
  b.chart_step("A08_STEP");
  set("CNFG_SETPT.MIN_GOV.A_NAME", 3000);
  set("IFACE_IN_SPEED.IDLE_1.A_NAME", 1000);
  set("IFACE_IN_SPEED.MAX_GOV.A_NAME", 3000);  // maximum equals minimum governor
  b.run_passes(R80, 1);
  EXPECT_EQ(get("LOWER_SP.A_SW"), 3000);  // started up: minimum governor
  EXPECT_EQ(get("LOW_SP_MIN_LOAD.IN_1"), 1);
  EXPECT_EQ(get("RATIO.DIVIDE"), -1e34f);  // reference 0 below minimum governor, range 0
  set("BI_MUX.INST_MIN_CONT.B_NAME", 1);
  set("SYNC.MECHANICAL.NOT", 1);
  b.run_passes(R80, 1);
  EXPECT_EQ(get("EM_MINGOV.AND"), 1);
  EXPECT_EQ(get("EMERG_MIN.OR"), 1);
  EXPECT_EQ(get("SEL_SP.INT_SEL"), 12);
  EXPECT_EQ(get("STRT_SEQ.OR"), 1);
  EXPECT_EQ(get("ONLINE.AND"), 0);
  b.chart_step("A02_STEP");
  b.run_passes(R80, 1);
  EXPECT_EQ(get("EMERG_MIN.OR"), 0);
  EXPECT_EQ(get("LOWER_SP.A_SW"), 1000);  // below rated: idle 1
}

}  // namespace
