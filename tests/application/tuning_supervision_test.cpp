// The auto-tune supervision block on the bench: its texts and flags over a
// scripted tuning run, the settling and noise checks, the fault latch and the
// held fault code.
#include <gtest/gtest.h>

#include <string>

#include "tests/application/tuning_bench.h"

namespace {

constexpr RateGroup R10 = RateGroup::R10, R40 = RateGroup::R40, R80 = RateGroup::R80, R160 = RateGroup::R160;

// The speed controller's instance (10 ms fast domain) with its stubs.
struct Speed : ::testing::Test {
  TuningBench b;
  static constexpr const char* SUP = "SPD_CTRL.OPTI_STATUS.";

  void SetUp() override {
    b.set("MPU.TURB_SPD.A_NAME", 3000);
    b.set("IFACE_IN_SPEED.PRCMV_PCT.A_NAME", 2);    // 0.01 x 3000 x 2 x 0.1 = 6 rpm
    b.set("SPD_CTRL.DROOP_VAL.A_SW", 100);
    b.set("IFACE_IN_SPEED.DRPMV_PCT.A_NAME", 10);   // 0.01 x 100 x 10 x 0.1 = 1
    b.pass(R160);                                   // the settling time reaches the 40 ms domain
  }
  double out(const std::string& pin) { return b.get(SUP + pin); }
  std::string text(const std::string& pin) { return b.text(SUP + pin); }
  void status(int s) { b.set("SPD_CTRL.SPD_PID.OPTI_STATUS", s); }
  void fault(int f) { b.set("SPD_CTRL.SPD_PID.OPTI_FAULT", f); }
  void frames(double seconds) { b.frame40(R10, static_cast<int>(seconds / 0.04 + 0.5)); }
  // Passes of 40 ms until `pin` reads `value` (at most `limit` s); the time taken.
  double until(const std::string& pin, double value, double limit) {
    int n = 0;
    while (out(pin) != value && n * 0.04 < limit) {
      b.frame40(R10);
      ++n;
    }
    return n * 0.04;
  }
  // A reset pulse of one 10 ms pass.
  void reset_pulse() {
    b.set("SPD_CTRL.OPTI_FLT_RST.OR", 1);
    b.pass(R10);
    b.set("SPD_CTRL.OPTI_FLT_RST.OR", 0);
    b.pass(R10, 60);
  }
};

TEST_F(Speed, StatusTextsAndFlagsOverATuningRun) {
  struct Row {
    int status;
    const char* text;
    int ready, active, complete, gains_used;
  };
  const Row run[] = {
      {0, "OFF", 0, 0, 0, 0},
      {1, "Ready", 1, 0, 0, 0},
      {2, "Enabled / Settling", 0, 1, 0, 0},
      {3, "Step Up Analysis", 0, 1, 0, 0},
      {4, "Step Down Analysis", 0, 1, 0, 0},
      {5, "Step Up to Threshold", 0, 1, 0, 0},
      {6, "Step Down to Threshold", 0, 1, 0, 0},
      {7, "Calculating Gains", 0, 1, 0, 0},
      {8, "Using OPID Gains at Setpoint", 0, 1, 0, 0},
      {9, "Step Test 1 with OPID Gains", 0, 1, 0, 1},
      {10, "Step Test 1 with OPID Gains", 0, 1, 0, 1},
      {11, "Fault - Analysis Aborted", 0, 1, 0, 0},
      {12, "Using OPID Gains at Setpoint", 0, 1, 0, 1},
      {13, "Step Test 2 with OPID Gains", 0, 1, 0, 1},
      {15, "System Settling", 0, 1, 0, 1},
      {16, "Complete - Using New OPID Gains", 0, 0, 1, 1},
      {17, "OFF", 0, 0, 0, 1},
      {-1, "OFF", 0, 0, 0, 0},
  };
  for (const Row& r : run) {
    status(r.status);
    b.pass(R10);
    EXPECT_EQ(text("STATUS_STRING"), r.text) << r.status;
    EXPECT_EQ(out("OPTI_READY.B_NAME"), r.ready) << r.status;
    EXPECT_EQ(out("OPTI_ACTIVE_AND"), r.active) << r.status;
    EXPECT_EQ(out("OPTI_CMPLT_EQ"), r.complete) << r.status;
    EXPECT_EQ(out("OPTIDYN_USED"), r.gains_used) << r.status;
  }
}

TEST_F(Speed, AlarmTexts) {
  const std::pair<int, const char*> rows[] = {
      {0, "None"},
      {1, "Rate group not fast enough"},
      {3, "1, 2"},
      {5, "1, 4"},
      {32, "High process movement in Droop"},
      {63, "1, 2, 4, 8, 16, 32"},
      {64, "RESP_TM_LMT too short for response"},
      {65, "None"},
      {-64, "None"},
  };
  for (const auto& [alarm, txt] : rows) {
    b.set("SPD_CTRL.SPD_PID.OPTI_ALARM", alarm);
    b.pass(R10);
    EXPECT_EQ(text("ALMS_STRING"), txt) << alarm;
  }
}

TEST_F(Speed, SettlingForTheSettlingTimeAfterReady) {
  frames(40);  // setpoint steady for longer than the settling time
  EXPECT_EQ(out("SP_STEADY.DELAY"), 1);
  EXPECT_EQ(out("SP_SETTLING"), 0);
  status(1);
  b.frame40(R10, 2);
  EXPECT_EQ(out("SP_SETTLING"), 1);
  EXPECT_EQ(out("OPTI_TEST_CAUTION"), 1);
  EXPECT_NEAR(until("SP_SETTLING", 0, 40), 30, 0.1);

  // A moving setpoint is settling again, at once, and for the settling time
  // after it stops.
  frames(70);
  EXPECT_EQ(out("OPTI_TEST_CAUTION"), 0);
  b.set("SPD_CTRL.SP_MV.OR", 1);
  b.frame40(R10);
  EXPECT_EQ(out("SP_SETTLING"), 1);
  b.set("SPD_CTRL.SP_MV.OR", 0);
  EXPECT_NEAR(until("SP_SETTLING", 0, 40), 30, 0.1);

  // Settling is reported only while the tuner is ready.
  b.set("SPD_CTRL.SP_MV.OR", 1);
  status(2);
  b.frame40(R10, 2);
  EXPECT_EQ(out("SP_SETTLING"), 0);
}

TEST_F(Speed, TheReadyResetCutsTheSettlingPeriod) {
  frames(40);
  b.set(std::string(SUP) + "OPTI_STAT_RDY.RST", 1);
  status(1);
  b.frame40(R10, 2);
  EXPECT_EQ(out("SP_SETTLING"), 0);
}

TEST_F(Speed, HighProcessMovementWithinAWindow) {
  frames(40);
  status(1);
  frames(91);  // settled, and the first windows after ready have ended quietly
  EXPECT_EQ(out("SIGNAL_NOISE_HIGH"), 0);
  EXPECT_FLOAT_EQ(out("PROC_MV_LMT_MULTIPLY.MULTIPLY"), 6);

  // 10 rpm peak to peak within a window: above 6 rpm.
  b.set("MPU.TURB_SPD.A_NAME", 3010);
  b.frame40(R10);
  b.set("MPU.TURB_SPD.A_NAME", 3000);
  b.frame40(R10, 2);
  EXPECT_FLOAT_EQ(out("PROC_NOISE"), 10);
  EXPECT_EQ(out("SIGNAL_NOISE_HIGH"), 1);
  EXPECT_EQ(out("OPTI_TEST_CAUTION"), 1);
  // It clears at the end of the first window without high movement, that is
  // within two windows.
  const double t = until("SIGNAL_NOISE_HIGH", 0, 70);
  EXPECT_GT(t, 0.2);
  EXPECT_LE(t, 60.1);
  EXPECT_EQ(out("OPTI_TEST_CAUTION"), 0);
  EXPECT_FLOAT_EQ(out("PROC_NOISE"), 0);

  // Set again (a step within the window, not at its start), then cleared at
  // once when the tuner leaves ready.
  b.frame40(R10, 2);
  b.set("MPU.TURB_SPD.A_NAME", 3010);
  b.frame40(R10, 2);
  EXPECT_EQ(out("SIGNAL_NOISE_HIGH"), 1);
  status(2);
  b.frame40(R10, 2);
  EXPECT_EQ(out("SIGNAL_NOISE_HIGH"), 0);
  EXPECT_EQ(out("OPTI_TEST_CAUTION"), 0);
}

TEST_F(Speed, HighDroopMovementOnlyWithDroopInUse) {
  frames(40);
  status(1);
  frames(91);
  b.set("SPD_CTRL.DROOP_VAL.A_SW", 102);  // 2 above a limit of 1
  b.frame40(R10, 2);
  EXPECT_FLOAT_EQ(out("DROOP_NOISE"), 2);
  EXPECT_EQ(out("HI_DROOP_MV.A_COMPARE"), 1);
  EXPECT_EQ(out("SIGNAL_NOISE_HIGH"), 0);
  b.set("IFACE_IN_SPEED.DROOP_CTRL.B_NAME", 1);
  b.frame40(R10, 2);
  EXPECT_EQ(out("SIGNAL_NOISE_HIGH"), 1);
}

TEST_F(Speed, FaultLatchAndHeldCode) {
  // A fault captures its code, limited to 20.
  fault(25);
  b.pass(R10);
  EXPECT_EQ(out("FAULT_FLAG"), 1);
  EXPECT_EQ(out("HOLD_FLT.TUNE"), 20);
  EXPECT_EQ(text("FAULTS_STRING"), "DRP_MV_LMT changed");
  // A reset while the tuner still reports the fault: set dominates.
  reset_pulse();
  EXPECT_EQ(out("FAULT_FLAG"), 1);
  // The tuner clears its fault; a reset clears the latch but keeps the held
  // code through its pulse; a second reset captures the cleared code.
  fault(0);
  b.pass(R10);
  EXPECT_EQ(out("FAULT_FLAG"), 1);
  reset_pulse();
  EXPECT_EQ(out("FAULT_FLAG"), 0);
  EXPECT_EQ(text("FAULTS_STRING"), "DRP_MV_LMT changed");
  reset_pulse();
  EXPECT_EQ(out("HOLD_FLT.TUNE"), 0);
  EXPECT_EQ(text("FAULTS_STRING"), "None");

  // A negative code sets no fault and is held as 0.
  fault(-3);
  b.pass(R10);
  EXPECT_EQ(out("FAULT_FLAG"), 0);
  b.set(std::string(SUP) + "HOLD_FLT.TUNE", 5);
  reset_pulse();
  EXPECT_EQ(out("HOLD_FLT.TUNE"), 0);
}

TEST_F(Speed, ResetPulseLastsHalfASecond) {
  b.set("SPD_CTRL.OPTI_FLT_RST.OR", 1);
  int n = 0;
  for (int k = 0; k < 100; ++k) {
    b.pass(R10);
    n += static_cast<int>(out("FLT_SAMPL.ONE_SHOT"));
  }
  // 0.5 s of accumulated single-precision periods.
  int expected = 0;
  for (float t = 0.0f; t < 0.5f; t += 0.01f) ++expected;
  EXPECT_EQ(n, expected);
}

// The auxiliary instance (80 ms fast domain): droop check off until its own
// tunable is set.
TEST(AuxSupervision, DroopCheckNeedsItsTunable) {
  TuningBench b;
  const std::string sup = "AUX_CTRL.OPTI_INFO.";
  b.set("AUX_CTRL.AUX_DROOP.MULTIPLY", 50);
  b.set("IFACE_IN_AUX.OPID_DRP_MV.A_NAME", 5);
  b.pass(R160);
  b.frame40(R80, 1000);  // setpoint steady for 40 s
  b.set("AUX_CTRL.AUX_PID.OPTI_STATUS", 1);
  b.frame40(R80, 4);
  b.set("AUX_CTRL.AUX_DROOP.MULTIPLY", 60);
  b.frame40(R80, 4);
  EXPECT_EQ(b.get(sup + "HI_DROOP_MV.A_COMPARE"), 1);
  EXPECT_EQ(b.get(sup + "DROOP_N_RDY.AND"), 0);
  EXPECT_EQ(b.get(sup + "DROOP_ACTIVE"), 0);
  b.set(sup + "DROOP_N_RDY.IN_1", 1);
  b.frame40(R80, 4);
  EXPECT_EQ(b.get(sup + "DROOP_ACTIVE"), 1);
  EXPECT_EQ(b.get(sup + "DROOP_N_RDY.AND"), 1);
  EXPECT_EQ(b.get(sup + "SIGNAL_NOISE_HIGH"), 1);
  EXPECT_EQ(b.text(sup + "STATUS_STRING"), "Ready");
}

}  // namespace
