// Tuner enables on the bench: the exhaust and inlet controllers' start, stop
// and accept, the extraction controller's 40 ms part, the auxiliary tuner
// texts and the combined ratio tuning.
#include <gtest/gtest.h>

#include <string>

#include "tests/application/tuning_bench.h"

namespace {

constexpr RateGroup R40 = RateGroup::R40, R80 = RateGroup::R80;

// Number of 40 ms passes a timer of `seconds` runs, in single precision.
int passes_of(float seconds) {
  int n = 0;
  for (float t = 0.0f; t < seconds; t += 0.04f) ++n;
  return n;
}

struct Exhaust : ::testing::Test {
  TuningBench b;
  void SetUp() override {
    b.set("IFACE_IN_EXH.FEEDBACK1.B_NAME", 1);  // the PID is in control
    b.set("EXH_CTRL.LEARN.IN_1", 1);
    b.set("EXH_CTRL.ENA_OPTI.RST_3", 0);
    b.set("EXH_CTRL.PROC_MULT.MULTIPLY", 50);
    b.set("EXH_CTRL.DROOP_MULT.MULTIPLY", 4);
    b.set("IFACE_IN_EXH.OPID_PRC_MV.A_NAME", 2);
    b.set("IFACE_IN_EXH.OPID_DRP_MV.A_NAME", 10);
    b.pass(R40);
  }
  double get(const std::string& n) { return b.get("EXH_CTRL." + n); }
  void command(int k) { b.write("IFACE_IN_EXH.ANLYZ.IN_" + std::to_string(k), 1); }
  // Passes until the start command has expired.
  void start() {
    command(1);
    b.pass(R40, 30);
  }
};

TEST_F(Exhaust, StartEnablesTheTunerAndSamplesTheLimits) {
  command(1);
  b.pass(R40);
  EXPECT_EQ(get("LEARN.AND"), 1);
  EXPECT_EQ(get("ENA_OPTI.B_ACTION"), 1);
  EXPECT_EQ(get("ENA_OPTI_DELAY.DELAY"), 0);  // the tuner enable, 0.1 s later
  EXPECT_FLOAT_EQ(get("PRC_MV_LMT.MULTIPLY"), 1.0f);  // 2 x 0.01 x 50
  EXPECT_FLOAT_EQ(get("DRP_MV_LMT.MULTIPLY"), 0.4f);  // 10 x 0.01 x 4
  b.set("EXH_CTRL.PROC_MULT.MULTIPLY", 80);  // sampled at the enable only
  b.pass(R40, 2);
  EXPECT_EQ(get("ENA_OPTI_DELAY.DELAY"), 0);
  b.pass(R40);
  EXPECT_EQ(get("ENA_OPTI_DELAY.DELAY"), 1);  // the fourth pass
  EXPECT_FLOAT_EQ(get("PRC_MV_LMT.MULTIPLY"), 1.0f);
  EXPECT_EQ(get("ENA_OPTI.ACT_OUT"), 8);
}

TEST_F(Exhaust, DefaultsAndResetsKeepTheTunerOff) {
  struct Case {
    const char* what;
    const char* pin;
    double value;
  };
  const Case cases[] = {
      {"reset 3 at its default", "EXH_CTRL.ENA_OPTI.RST_3", 1},
      {"PID not in control", "IFACE_IN_EXH.FEEDBACK1.B_NAME", 0},
      {"learning not allowed", "EXH_CTRL.LEARN.IN_1", 0},
      {"tuner fault reset", "EXH_CTRL.OPTI_FLT.AND", 1},
      {"pulse reset", "EXH_CTRL.ONE_SHOT.ONE_SHOT", 1},
  };
  for (const Case& c : cases) {
    TuningBench t;
    t.set("IFACE_IN_EXH.FEEDBACK1.B_NAME", 1);
    t.set("EXH_CTRL.LEARN.IN_1", 1);
    t.set("EXH_CTRL.ENA_OPTI.RST_3", 0);
    t.set(c.pin, c.value);
    t.pass(R40);
    t.write("IFACE_IN_EXH.ANLYZ.IN_1", 1);
    int on = 0;
    for (int k = 0; k < 30; ++k) {
      t.pass(R40);
      on += static_cast<int>(t.get("EXH_CTRL.ENA_OPTI.B_ACTION"));
    }
    EXPECT_EQ(on, 0) << c.what;
  }
}

TEST_F(Exhaust, TimeLimitAndRestart) {
  b.set("EXH_CTRL.ENA_OPTI.D_TIME", 10);
  start();
  EXPECT_EQ(get("ENA_OPTI.B_ACTION"), 1);
  b.pass(R40, passes_of(10) - 30);  // the enable stands for the passes that reach the time
  EXPECT_EQ(get("ENA_OPTI.B_ACTION"), 1);
  b.pass(R40);
  EXPECT_EQ(get("ENA_OPTI.B_ACTION"), 0);
  EXPECT_FLOAT_EQ(get("ENA_OPTI.R_TIME"), 0);
  // A second start without a reset does nothing; after a stop it acts.
  start();
  EXPECT_EQ(get("ENA_OPTI.B_ACTION"), 0);
  command(2);
  b.pass(R40);
  EXPECT_EQ(get("ENA_OPTI.E_TIME"), 0);
  b.pass(R40, 30);
  start();
  EXPECT_EQ(get("ENA_OPTI.B_ACTION"), 1);
  // The stop command ends a run.
  command(2);
  b.pass(R40);
  EXPECT_EQ(get("ENA_OPTI.B_ACTION"), 0);
  EXPECT_EQ(get("ENA_OPTI_DELAY.DELAY"), 0);
}

TEST_F(Exhaust, AcceptOnlyWhileTheSupervisionReportsCompletion) {
  command(3);
  b.pass(R40, 30);
  EXPECT_EQ(get("ACPT_OPTI.AND"), 0);
  EXPECT_EQ(get("OPTI_OFF.DELAY"), 0);
  // Completion: status 16 of the exhaust tuner, seen by the 80 ms domain.
  b.set("EXH_CTRL.EXH_PID.OPTI_STATUS", 16);
  b.pass(R80);
  EXPECT_EQ(get("OPTI_STATUS.OPTI_CMPLT_EQ"), 1);
  command(3);
  int accept = 0, off = 0, first_off = -1;
  for (int k = 0; k < 40; ++k) {
    b.pass(R40);
    accept += static_cast<int>(get("ACPT_OPTI.AND"));
    off += static_cast<int>(get("OPTI_OFF.DELAY"));
    if (first_off < 0 && get("OPTI_OFF.DELAY") == 1) first_off = k;
  }
  EXPECT_EQ(accept, passes_of(1));  // for as long as the command stands
  EXPECT_EQ(first_off, 3);           // three passes (0.12 s) after the accept
  EXPECT_EQ(off, accept - 3);
}

TEST(Inlet, SameLogicOnItsOwnSheets) {
  TuningBench b;
  b.set("IFACE_IN_INL.FEEDBACK1.B_NAME", 1);
  b.set("INL_CTRL.LEARN.IN_1", 1);
  b.pass(R40);
  b.write("IFACE_IN_INL.ANLYZ.IN_1", 1);
  b.pass(R40);
  EXPECT_EQ(b.get("INL_CTRL.ENA_OPTI.B_ACTION"), 0);  // RST_3 true by default
  b.set("INL_CTRL.ENA_OPTI.RST_3", 0);
  b.pass(R40);
  EXPECT_EQ(b.get("INL_CTRL.ENA_OPTI.B_ACTION"), 1);
  EXPECT_EQ(b.get("EXH_CTRL.ENA_OPTI.B_ACTION"), 0);
}

TEST(Extraction, EnabledByItsLearnOrTheRatioPulseAndDelayed) {
  TuningBench b;
  b.set("EXT_CTRL.PROC_MULT.MULTIPLY", 200);
  b.set("IFACE_IN_EXT.OPID_PRC_MV.A_NAME", 5);
  b.pass(R40);
  b.set("EXT_CTRL.LEARN.AND", 1);
  b.pass(R40);
  EXPECT_EQ(b.get("EXT_CTRL.ENA_OPTI.B_ACTION"), 1);
  EXPECT_FLOAT_EQ(b.get("EXT_CTRL.ENA_OPTI.D_TIME"), 400);
  // The test enable (from the 10 ms group) samples the limits; the tuner
  // enable follows 0.1 s later.
  b.set("EXT_CTRL.ENA_OPTI_TEST.B_NAME", 1);
  b.pass(R40);
  EXPECT_FLOAT_EQ(b.get("EXT_CTRL.EXT_MV_LMT.MULTIPLY"), 10);  // 5 x 0.01 x 200
  EXPECT_EQ(b.get("EXT_CTRL.ENA_OPTI_DELAY.DELAY"), 0);
  b.pass(R40, 2);
  EXPECT_EQ(b.get("EXT_CTRL.ENA_OPTI_DELAY.DELAY"), 0);
  b.pass(R40);
  EXPECT_EQ(b.get("EXT_CTRL.ENA_OPTI_DELAY.DELAY"), 1);
  // The ratio stop command is one of its resets.
  b.set("EXT_CTRL.LEARN.AND", 0);
  b.write("IFACE_IN_RATIO.ANLYZ.IN_2", 1);
  b.pass(R40);
  EXPECT_EQ(b.get("EXT_CTRL.ENA_OPTI.B_ACTION"), 0);
  EXPECT_EQ(b.get("EXT_CTRL.RST_OPTIRATIO.OR"), 0);
  b.write("IFACE_IN_EXT.ANLYZ.IN_2", 1);
  b.pass(R40);
  EXPECT_EQ(b.get("EXT_CTRL.RST_OPTIRATIO.OR"), 1);
}

TEST(AuxTexts, InterfaceTablesOfTheAuxiliaryTuner) {
  TuningBench b;
  struct Row {
    const char* pin;
    const char* out;
    int value;
    const char* text;
  };
  const Row rows[] = {
      {"OPTI_ALARM", "OPID_ALMS.I_TO_STR", 0, "No Alarms"},
      {"OPTI_ALARM", "OPID_ALMS.I_TO_STR", 3, "Process didn't reach ref on test step"},
      {"OPTI_ALARM", "OPID_ALMS.I_TO_STR", 6, "High process movement in Droop"},
      {"OPTI_ALARM", "OPID_ALMS.I_TO_STR", 7, "No Alarms"},
      {"OPTI_FAULT", "OPID_FLTS.I_TO_STR", 1, "RESET_PID toggled"},
      {"OPTI_FAULT", "OPID_FLTS.I_TO_STR", 18, "TYPE_VAR_1 changed"},
      {"OPTI_FAULT", "OPID_FLTS.I_TO_STR", 21, "None"},
      {"OPTI_STATUS", "OPID_STATUS.I_TO_STR", 0, "OFF"},
      {"OPTI_STATUS", "OPID_STATUS.I_TO_STR", 2, "Settling"},
      {"OPTI_STATUS", "OPID_STATUS.I_TO_STR", 10, "Complete - Using New OPID Gains"},
      {"OPTI_STATUS", "OPID_STATUS.I_TO_STR", 16, "OFF"},
  };
  for (const Row& r : rows) {
    b.set(std::string("AUX_CTRL.AUX_PID.") + r.pin, r.value);
    b.pass(R40);
    EXPECT_EQ(b.text(std::string("IFACE_OUT_AUX.") + r.out), r.text) << r.pin << " " << r.value;
  }
  b.set("AUX_CTRL.AUX_PID.OPTI_FAULT", 4);
  b.set("AUX_CTRL.AUX_PID.OPTI_STATUS", 9);
  b.pass(R40);
  EXPECT_EQ(b.get("IFACE_OUT_AUX.FLT_FLAG.GT"), 1);
  EXPECT_EQ(b.get("IFACE_OUT_AUX.OPTIDYN_ON.GT"), 1);
}

// The combined ratio tuning.
struct Ratio : ::testing::Test {
  TuningBench b;
  double get(const std::string& n) { return b.get("OPTI_RATIO." + n); }
  void start() {
    b.write("IFACE_IN_RATIO.ANLYZ.IN_1", 1);
    b.pass(R40);
  }
};

TEST_F(Ratio, FirstPassResetsUnlessBothAreTuned) {
  b.pass(R40);
  EXPECT_EQ(get("RST_OPTI_RATIO_S.B_ACTION"), 1);
  EXPECT_EQ(get("RST_OPTI_RATIO_P.B_ACTION"), 1);
  EXPECT_EQ(get("RST_OPTI_RATIO_S.ACT_OUT"), 5);
  b.pass(R40);
  EXPECT_EQ(get("RST_OPTI_RATIO_S.B_ACTION"), 0);

  TuningBench tuned;
  tuned.set("OPTI_RATIO.TUNED_BOTH.AND", 1);
  tuned.pass(R40);
  EXPECT_EQ(tuned.get("OPTI_RATIO.RST_OPTI_RATIO_S.B_ACTION"), 0);
  EXPECT_EQ(tuned.get("OPTI_RATIO.RST_OPTI_RATIO_P.B_ACTION"), 0);
}

TEST_F(Ratio, StartPulsesBothTunersForOneSecond) {
  b.pass(R40);
  start();
  EXPECT_EQ(get("TUNE_BOTH.B_NAME"), 1);
  EXPECT_EQ(get("ENBL_BOTH_NOT.NOT"), 0);
  EXPECT_EQ(b.get("EXT_CTRL.ENA_OPTI.B_ACTION"), 1);  // the pulse activates the extraction tuner
  int pulse = 1;
  for (int k = 0; k < 40; ++k) {
    if (k == 4) b.write("IFACE_IN_RATIO.ANLYZ.IN_2", 1);  // stopped early: the pulse runs on
    b.pass(R40);
    pulse += static_cast<int>(get("TUNE_BOTH_OS.ONE_SHOT"));
  }
  EXPECT_EQ(get("TUNE_BOTH.B_NAME"), 0);
  EXPECT_EQ(pulse, 25);
}

TEST_F(Ratio, NoRunWhileRatioControlIsOff) {
  b.set("IFACE_OUT_RATIO.OFF_RATIO.B_NAME", 1);
  b.pass(R40);
  start();
  EXPECT_EQ(get("TUNE_BOTH.B_NAME"), 0);
}

TEST_F(Ratio, RunEndsAtItsTimeLimitAndNeedsAReset) {
  b.set("OPTI_RATIO.ENA_OPTI.D_TIME", 10);
  b.pass(R40);
  start();
  b.pass(R40, passes_of(10) - 1);
  EXPECT_EQ(get("TUNE_BOTH.B_NAME"), 1);
  b.pass(R40);
  EXPECT_EQ(get("TUNE_BOTH.B_NAME"), 0);
  start();
  b.pass(R40, 30);
  EXPECT_EQ(get("TUNE_BOTH.B_NAME"), 0);
  // The extraction tuner, requested by the first run's pulse, now tunes on
  // its own, which keeps a new run reset; its own stop command ends it.
  EXPECT_EQ(get("TUNE_P_ONLY_Z.ZMINUS1_B"), 1);
  b.write("IFACE_IN_EXT.ANLYZ.IN_2", 1);
  b.pass(R40, 30);
  EXPECT_EQ(get("TUNE_P_ONLY_Z.ZMINUS1_B"), 0);
  b.set("OPTI_RATIO.ENA_TO.A_EQUAL", 1);  // the time-out from the 80 ms group resets
  b.pass(R40);
  b.set("OPTI_RATIO.ENA_TO.A_EQUAL", 0);
  start();
  EXPECT_EQ(get("TUNE_BOTH.B_NAME"), 1);
  // A single-loop tuning seen through its unit delay ends the run.
  b.set("OPTI_RATIO.TUNE_S_ONLY_Z.ZMINUS1_B", 1);
  b.pass(R40);
  EXPECT_EQ(get("TUNE_BOTH.B_NAME"), 0);
}

}  // namespace
