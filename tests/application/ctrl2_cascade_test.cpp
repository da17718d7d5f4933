// The cascade controller on the bench: input scaling, deadband and the
// lower-only rule, the speed demand and its feedback, enabling, the inhibit
// texts, the step test, the entered setpoint, re-derivation of the rates and
// the matching of the speed reference.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/application/ctrl2_bench.h"

namespace {

constexpr RateGroup R80 = RateGroup::R80, R160 = RateGroup::R160;

struct Cascade : ::testing::Test {
  Ctrl2Bench b;
  bool enabled() const { return b.get("IFACE_OUT_CASC.ENABLED.B_NAME") != 0; }
  double setpoint() const { return b.get("CASC_SETPT.SETPT.RAMP"); }
  // The power-up pulse (2 s): the setpoint jumps to its initial value and the
  // sampled settings are derived again.
  void power_up() {
    b.set("RESET.PWR_UP_RST.ONE_SHOT", 1);
    b.run_ms(2000);
    b.set("RESET.PWR_UP_RST.ONE_SHOT", 0);
    b.run_ms(160);
  }
};

TEST_F(Cascade, PercentFactorFollowsTheInputSpanAndItsNegativeMinimum) {
  b.configure_cascade();
  const struct {
    double before, min, max, factor;
  } rows[] = {
      {0, -10, 90, 1.0},           // 100 / (90 + 10)
      {0, 10, 90, 100.0 / 90},     // a positive minimum is not subtracted
      {-10, -0.5, 90, 100 / 90.5}, // between -1 and 0 the offset stays in use ...
      {10, -0.5, 90, 100.0 / 90},  // ... or out of use
      {0, 0, 0, 1e34},             // no span
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.min);
    b.set("AI_MUX.CASC_MIN.A_NAME", row.before);
    b.set("AI_MUX.CASC_MAX.A_NAME", row.max);
    b.run_passes(R160, 2);
    b.set("AI_MUX.CASC_MIN.A_NAME", row.min);
    b.run_passes(R160, 2);
    EXPECT_FLOAT_EQ(b.get("CASC_CTRL.INV_MX_CAS.DIVIDE"), static_cast<float>(row.factor));
  }
}

TEST_F(Cascade, DeadbandTakesOutSmallErrorsAndTheSpeedPidNotInControlOnlyLowers) {
  b.configure_cascade();  // 0 ... 100: one unit is one percent
  b.set("AI_MUX.CASC_PV.A_NAME", 50);
  b.run_ms(320);
  ASSERT_FLOAT_EQ(b.get("CASC_CTRL.CASC_DB_CALC.MULTIPLY"), 0.1f);
  const struct {
    double setpoint;
    bool speed_pid_out;  // HP_LSS_SEL_2: the speed PID does not hold the valves
    double error;
  } rows[] = {
      {50.05, false, 0}, {51.1, false, 1.0}, {48.9, false, -1.0}, {51.1, true, 0}, {48.9, true, -1.0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.setpoint);
    b.set("CNFG_CASC.SP_INI.A_NAME", row.setpoint);
    b.set("IFACE_OUT_VLV.HP_LSS_SEL_2.B_NAME", row.speed_pid_out);
    power_up();
    ASSERT_FLOAT_EQ(setpoint(), static_cast<float>(row.setpoint));
    EXPECT_NEAR(b.get("CASC_CTRL.SP_MULT.MULTIPLY") - b.get("CASC_CTRL.CASC_DB.A_DEADBAND"), row.error, 1e-4);
  }
  // Lower only: with the error held at zero the output does not rise.
  b.set("CNFG_CASC.SP_INI.A_NAME", 60);
  power_up();
  const double out = b.get("CASC_CTRL.CASC_PID.PID_2");
  b.run_ms(2000);
  EXPECT_LE(b.get("CASC_CTRL.CASC_PID.PID_2"), out);
}

TEST_F(Cascade, EqualSpeedLimitsGiveTheMinimumAndTheFeedbackCappedAt101) {
  b.configure_cascade(0, 100, 3000, 3000);
  b.all_groups_ran();
  b.set("IFACE_OUT_SPEED.Z_SETPOINT.A_NAME", 3100);
  b.set("AI_MUX.CASC_PV.A_NAME", 10);
  b.set("CNFG_CASC.SP_INI.A_NAME", 90);  // the PID output moves
  power_up();
  ASSERT_EQ(b.get("CASC_CTRL.SPD_SP_MIN.SAMP_TUNE"), 3000);
  ASSERT_EQ(b.get("CASC_CTRL.SPD_SP_MAX.SAMP_TUNE"), 3000);
  b.run_ms(800);
  EXPECT_EQ(b.get("CASC_CTRL.CAS_TO_SPD.ADD"), 3000);
  EXPECT_FLOAT_EQ(b.get("CASC_CTRL.FD_BCK_D.DIVIDE"), 1e34f);
  EXPECT_EQ(b.get("CASC_CTRL.FDBK_LMT.A_MIN"), 101);
  b.set("IFACE_OUT_SPEED.Z_SETPOINT.A_NAME", 2900);
  b.run_ms(160);
  EXPECT_FLOAT_EQ(b.get("CASC_CTRL.FD_BCK_D.DIVIDE"), -1e34f);
  // With a span, 0 % and 100 % stand for the ends of the speed range.
  b.set("CASC_CTRL.SPD_SP_MAX.TUNE", 3600);
  b.run_ms(320);
  EXPECT_NEAR(b.get("CASC_CTRL.CAS_TO_SPD.ADD"), 3000 + 6 * b.get("CASC_CTRL.CASC_PID.PID_2"), 0.5);
  // The range is held within the governor limits; crossed limits hold it at
  // the lower one.
  b.set("CNFG_SETPT.MAX_GOV.A_NAME", 3500);
  b.run_ms(320);
  EXPECT_EQ(b.get("CASC_CTRL.SPD_SP_MAX.SAMP_TUNE"), 3500);
  b.set("CNFG_SETPT.MIN_GOV.A_NAME", 3550);
  b.run_ms(320);
  EXPECT_EQ(b.get("CASC_CTRL.SPD_SP_MIN.SAMP_TUNE"), 3550);
  EXPECT_EQ(b.get("CASC_CTRL.SPD_SP_MAX.SAMP_TUNE"), 3550);
}

TEST_F(Cascade, EnableAndDisableInOnePassLeaveItDisabled) {
  b.run_ms(320);
  b.write("IFACE_IN_CASC.CASC_ENBL.IN", 1);  // not configured: no latch
  b.run_ms(480);
  EXPECT_FALSE(enabled());
  b.write("IFACE_IN_CASC.CASC_ENBL.IN", 0);
  b.configure_cascade();
  b.run_ms(320);
  b.set("SHUTDOWNS.ANY_SD.B_NAME", 1);
  b.write("IFACE_IN_CASC.CASC_ENBL.IN", 1);
  b.run_ms(480);
  EXPECT_FALSE(enabled());
  b.write("IFACE_IN_CASC.CASC_ENBL.IN", 0);
  b.set("SHUTDOWNS.ANY_SD.B_NAME", 0);
  b.run_ms(320);
  b.write("IFACE_IN_CASC.CASC_ENBL.IN", 1);
  bool pulse = false;
  for (int k = 0; k < 8; ++k) {
    b.run_passes(R80);
    pulse = pulse || b.get("CASC_ENBL.PLS_ENABL.B_ACTION") != 0;
  }
  EXPECT_TRUE(enabled());
  EXPECT_TRUE(pulse);
  // Any disable condition clears it, here the auxiliary controller's enable pulse.
  b.set("IFACE_OUT_AUX.PLS_ENABL.B_NAME", 1);
  b.run_passes(R80);
  EXPECT_FALSE(enabled());
}

TEST_F(Cascade, InhibitTextShowsTheLowestNumberedCondition) {
  b.configure_cascade();
  const struct {
    const char* pin;
    const char* text;
  } rows[] = {
      {"", "Not Inhibited"},
      {"SPDC.Z01_STEP.SFC_STEP", "Normal SD in Progress"},
      {"SPD_DYN.NOT_ONLINE.NOT", "Not in ONLINE Speed Control"},
      {"SHUTDOWNS.ANY_SD.B_NAME", "Unit is TRIPPED"},
      {"CONF_VAL_1.NO_CASC.NOT", "No CASC Configured"},
  };
  for (const auto& row : rows) {
    if (*row.pin) b.set(row.pin, 1);  // each row adds a condition of lower number
    b.run_passes(R80);
    EXPECT_EQ(b.text("CASC_ENBL.WHY_INHIBIT.I_TO_STR"), row.text);
    EXPECT_EQ(b.get("CASC_ENBL.INHIBITED.LATCH1"), *row.pin ? 1 : 0);
  }
}

TEST_F(Cascade, StepIsClippedToAQuarterOfTheRangeAndJumpsAtTheInstantRate) {
  b.configure_cascade(0, 20000);
  b.all_groups_ran();
  b.set("CNFG_CASC.SP_INI.A_NAME", 10000);
  // At the instant rate a move of more than 2600 units takes more than one pass.
  b.set("RESET.PWR_UP_RST.ONE_SHOT", 1);
  double last = setpoint(), largest = 0;
  int moves = 0;
  for (int k = 0; k < 25; ++k) {
    b.run_passes(R80);
    if (setpoint() != last) ++moves;
    largest = std::max(largest, setpoint() - last);
    last = setpoint();
  }
  b.set("RESET.PWR_UP_RST.ONE_SHOT", 0);
  EXPECT_FLOAT_EQ(largest, 2600);
  EXPECT_EQ(moves, 4);
  ASSERT_FLOAT_EQ(setpoint(), 10000);

  b.configure_cascade(0, 200);  // step limit 50
  b.set("CNFG_CASC.SP_INI.A_NAME", 100);
  power_up();
  ASSERT_FLOAT_EQ(setpoint(), 100);
  b.set("SPDC.B02_STEP.SFC_STEP", 1);
  b.run_ms(320);
  b.write("CASC_R_L.GO_STEP_SP.IN_2", 1);  // arm
  b.run_ms(160);
  ASSERT_EQ(b.get("CASC_R_L.IFENA_STEPTEST.B_ACTION"), 1);
  b.write("CASC_R_L.SP_STEP.TUNE", 80);
  b.run_ms(160);
  EXPECT_EQ(b.get("CASC_R_L.SP_STEP.SAMP_TUNE"), 50);
  b.write("CASC_R_L.GO_STEP_SP.IN_1", 1);
  b.run_ms(240);
  EXPECT_FLOAT_EQ(setpoint(), 150);
}

TEST_F(Cascade, EnteredValueAboveTheMaximumIsRefusedAndWithdrawnAfterItsDelay) {
  b.configure_cascade(0, 100);
  b.run_ms(320);
  b.write("CASC_ENTRD.ENTR_CASC_SP.TUNE", 150);
  b.run_ms(160);
  EXPECT_EQ(b.get("CASC_ENTRD.INVALID_SP.OR"), 1);
  b.write("IFACE_IN_CASC.CAS_TUN_OK.IN", 1);
  b.run_ms(2400);
  EXPECT_EQ(b.get("CASC_ENTRD.H_SER_LAT.LATCH_R"), 0);
  EXPECT_EQ(b.get("CASC_ENTRD.ENTR_CASC_SP.SAMP_TUNE"), 150);
  b.run_ms(1000);  // 3 s after the entry it is set back to the last taken value
  EXPECT_EQ(b.get("CASC_ENTRD.ENTR_CASC_SP.SAMP_TUNE"), 0);
  // A valid entry with the go command stands: the ramp moves towards it.
  b.write("CASC_ENTRD.ENTR_CASC_SP.TUNE", 60);
  b.run_ms(800);
  EXPECT_EQ(b.get("CASC_ENTRD.H_SER_LAT.LATCH_R"), 1);
  EXPECT_EQ(b.get("CASC_SETPT.SETPT.POS_SEL"), 3);
  EXPECT_GT(setpoint(), 0);
}

TEST_F(Cascade, HoldChangesKeepsTheOperatorsRatesOverARestart) {
  b.configure_cascade();
  b.set("CNFG_SETPT.SLOW_RATE_ONLINE.A_NAME", 7);
  b.all_groups_ran();
  const struct {
    bool hold;
    double fast, entered, not_matched;
  } rows[] = {{true, 42, 4, 2}, {false, 15, 5, 7}};  // derived: 5 x 3, 5, the slow on-line rate
  for (const auto& row : rows) {
    SCOPED_TRACE(row.hold);
    b.set("IFACE_IN_CASC.HOLD_CHANGES.IN", row.hold);
    b.write("CASC_RATE.FST_RATE.TUNE", 42);
    b.write("CASC_RATE.ENTRD_RATE.TUNE", 4);
    b.write("CASC_RATE.N_MTCHD.TUNE", 2);
    b.run_ms(320);
    power_up();
    EXPECT_FLOAT_EQ(b.get("CASC_RATE.FST_RATE.SAMP_TUNE"), static_cast<float>(row.fast));
    EXPECT_FLOAT_EQ(b.get("CASC_RATE.ENTRD_RATE.SAMP_TUNE"), static_cast<float>(row.entered));
    EXPECT_FLOAT_EQ(b.get("CASC_RATE.N_MTCHD.SAMP_TUNE"), static_cast<float>(row.not_matched));
  }
}

TEST_F(Cascade, SpeedReferenceIsNotMatchedUntilItComesWithinTheWindow) {
  b.configure_cascade(0, 100, 3000, 3600);
  b.set("CASC_CTRL.SPD_SP_MIN.TUNE", 3000);
  b.set("CASC_CTRL.SPD_SP_MAX.TUNE", 3600);
  b.set("IFACE_IN_SPEED.MAX_GOV.A_NAME", 5000);  // window 10
  b.set("IFACE_OUT_SPEED.SPD_REF.A_NAME", 2000);
  b.run_ms(320);
  b.set("IFACE_OUT_SPEED.CASCADE_ENABLED.B_NAME", 1);
  b.run_ms(400);
  EXPECT_EQ(b.get("CASC_RATE.N_MATCHED.LATCH"), 1);
  EXPECT_EQ(b.get("CASC_RATE.MATCHEDX.RAISE_VAL"), 1);
  EXPECT_EQ(b.get("CASC_RATE.MATCHEDX.LOWER_VAL"), 0);
  b.set("IFACE_OUT_SPEED.SPD_REF.A_NAME", b.get("CASC_CTRL.CAS_TO_SPD.ADD") - 5);
  b.run_passes(R80, 3);
  EXPECT_EQ(b.get("CASC_RATE.N_MATCHED.LATCH"), 0);
  b.run_ms(160);
  EXPECT_EQ(b.get("CASC_RATE.MATCHED.NOT"), 1);
}

TEST_F(Cascade, ContactsActOnTheCascadeOnlyWhileSelectedAndNotUnderRemoteControl) {
  b.configure_cascade(0, 100);
  b.set("RMT_LOCAL.SEL_CONT.B_SW", 1);
  b.run_ms(320);
  const struct {
    bool in_cascade, remote;
    bool to_cascade, to_speed;
  } rows[] = {{false, false, false, true}, {true, false, true, false}, {true, true, false, false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.in_cascade + 2 * row.remote);
    b.set("SPDC.B02_STEP.SFC_STEP", row.in_cascade);
    b.set("SPDC.B03_STEP.SFC_STEP", row.remote);
    b.set("BI_MUX.CASC_RAISE_CONT.B_NAME", 1);
    b.run_passes(R80, 3);
    EXPECT_EQ(b.get("CASC_R_L.PERM_RAISE.AND"), row.to_cascade);
    EXPECT_EQ(b.get("CASC_R_L.RSE_SP.NC"), row.to_speed);
    b.set("BI_MUX.CASC_RAISE_CONT.B_NAME", 0);
    b.run_passes(R80, 3);
  }
  // Held past the fast-rate delay the rate changes to the fast rate.
  b.set("SPDC.B03_STEP.SFC_STEP", 0);
  b.set("BI_MUX.CASC_RAISE_CONT.B_NAME", 1);
  b.run_ms(2000);
  EXPECT_EQ(b.get("CASC_SETPT.FAST.OR"), 0);
  b.run_ms(1200);
  EXPECT_EQ(b.get("CASC_SETPT.FAST.OR"), 1);
  b.run_ms(320);
  EXPECT_EQ(b.get("CASC_SETPT.RAMP_RATE.INT_SEL"), 1);
}

}  // namespace
