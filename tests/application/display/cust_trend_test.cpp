// The tutorial's entered setpoint, go-to, raise and lower on the bench, the
// unit texts and the custom trend selections.
#include <gtest/gtest.h>

#include <string>

#include "tests/application/display/display.h"

namespace {

struct Disp3Tutorial : ::testing::Test {
  Disp3Bench b;
  void SetUp() override { b.frame(); }
  double t(const std::string& pin) const { return b.get("TUTORIAL." + pin); }
  double ramp() const { return t("SP_TUTORIAL_RAMP.RAMP"); }
  void enter(double v) { b.write("TUTORIAL.ENTR_TUT_SETPT.TUNE", v); }
  void command(int k, double v) { b.write("TUTORIAL.SP_TUT_COMMANDS.IN_" + std::to_string(k), v); }
  // Passes until the ramp stands at `target` (at most `limit`), counted from 1.
  int passes_to(double target, int limit = 200) {
    for (int k = 1; k <= limit; ++k) {
      b.frame();
      if (ramp() == target) return k;
    }
    return -1;
  }
};

TEST_F(Disp3Tutorial, GoToTakesTheEnteredValueAtTheRampRate) {
  enter(50);
  command(1, 1);
  b.frame();
  EXPECT_EQ(t("GOTO_VAL_SAMP.ONE_SHOT"), 1);
  EXPECT_EQ(t("ENTR_SETPT_HOLD.A_SW"), 50);
  EXPECT_EQ(t("GOTO_TUT_SP.B_ACTION"), 0);  // held off: the ramp stood at the old target
  b.frame();
  EXPECT_EQ(t("GOTO_TUT_SP.B_ACTION"), 1);
  EXPECT_FLOAT_EQ(ramp(), 0.8f);
  EXPECT_EQ(t("SP_TUTORIAL_RAMP.POS_SEL"), 3);
  EXPECT_EQ(t("SP_TUTORIAL_RAMP.MOVING_UP"), 1);
  EXPECT_EQ(passes_to(50) + 2, 64);
  EXPECT_EQ(t("GOTO_TUT_SP.B_ACTION"), 1);
  b.frame();
  EXPECT_EQ(t("GOTO_TUT_SP.B_ACTION"), 0);  // the pass after the target
  EXPECT_EQ(t("SP_TUTORIAL_RAMP.MOVING_UP"), 0);
}

TEST_F(Disp3Tutorial, ShortOrMissingSamplePulseDoesNothing) {
  for (const double length : {0.16, 0.0}) {
    SCOPED_TRACE(length);
    Disp3Bench bench;
    bench.frame();
    bench.write("TUTORIAL.GOTO_VAL_SAMP.DLY_TIME", length);
    bench.write("TUTORIAL.ENTR_TUT_SETPT.TUNE", 50);
    bench.write("TUTORIAL.SP_TUT_COMMANDS.IN_1", 1);
    for (int k = 0; k < 10; ++k) bench.frame();
    EXPECT_EQ(bench.get("TUTORIAL.SP_TUTORIAL_RAMP.RAMP"), 0);
    EXPECT_EQ(bench.get("TUTORIAL.ENTR_SETPT_HOLD.A_SW"), length > 0 ? 50 : 0);
  }
}

TEST_F(Disp3Tutorial, InvalidEntryIsRefusedAndReverted) {
  const struct {
    double value;
    double invalid;
  } cases[] = {{0, 0}, {100, 0}, {-0.001, 1}, {100.5, 1}, {42, 0}};
  for (const auto& c : cases) {
    enter(c.value);
    b.frame();
    EXPECT_EQ(t("INVALID_SETPOINT.B_NAME"), c.invalid) << c.value;
    EXPECT_EQ(t("NOT_LIMITED.NOT"), 1 - c.invalid) << c.value;
  }
  // A go-to to 42 first, the last accepted target.
  command(1, 1);
  EXPECT_EQ(passes_to(42), 54);
  command(1, 0);
  b.frame();
  enter(150);
  command(1, 1);
  b.frame();
  EXPECT_EQ(t("INVALID_SETPOINT.B_NAME"), 1);
  EXPECT_EQ(t("GOTO_CMD.AND"), 0);
  int revert = 0;
  for (int k = 1; k <= 40 && revert == 0; ++k) {
    b.frame();
    EXPECT_EQ(ramp(), 42);
    if (t("ENTR_TUT_SETPT.SAMP_TUNE") != 150) revert = k;
  }
  // On-delay of 3 s (20 passes, the first counting from 0), then one pass to
  // the loading edge.
  EXPECT_EQ(revert, 20);
  EXPECT_EQ(t("ENTR_TUT_SETPT.SAMP_TUNE"), 42);
  EXPECT_EQ(b.get("TUTORIAL.ENTR_TUT_SETPT.TUNE"), 42);
  b.frame();
  EXPECT_EQ(t("INVALID_SETPOINT.B_NAME"), 0);
}

TEST_F(Disp3Tutorial, RaiseAndLower) {
  enter(20);
  command(1, 1);
  ASSERT_GT(passes_to(20), 0);
  command(1, 0);
  b.frame();
  b.frame();
  EXPECT_EQ(t("GOTO_TUT_SP.B_ACTION"), 0);

  // Raise held for 25 passes from 20: about 40; it stops in the pass the
  // command ends.
  command(2, 1);
  for (int k = 0; k < 25; ++k) b.frame();
  EXPECT_NEAR(ramp(), 40, 0.01);
  command(2, 0);
  b.frame();
  EXPECT_EQ(t("RSE.B_ACTION"), 0);
  const double stopped = ramp();
  b.frame();
  EXPECT_EQ(ramp(), stopped);

  // Raise and lower together: neither acts.
  command(2, 1);
  command(3, 1);
  for (int k = 0; k < 5; ++k) b.frame();
  EXPECT_EQ(t("RSE.B_ACTION"), 0);
  EXPECT_EQ(t("LWR.B_ACTION"), 0);
  EXPECT_EQ(ramp(), stopped);
  command(2, 0);
  command(3, 0);
  b.frame();

  // Without the rate selection the ramp moves at 10 %/s.
  b.write("TUTORIAL.SP_TUTORIAL_RAMP.R_SEL_1", 0);
  b.write("TUTORIAL.SP_TUTORIAL_RAMP.R_SP_1", 50);
  command(3, 1);
  b.frame();
  b.frame();
  EXPECT_NEAR(stopped - ramp(), 2 * 1.6, 0.01);
}

// A command the display stops writing ends when its 20 s window closes.
TEST_F(Disp3Tutorial, CommandWindowCloses) {
  command(2, 1);
  int closed = 0;
  for (int k = 1; k <= 200 && closed == 0; ++k) {
    b.frame();
    if (t("SP_TUT_COMMANDS.OUT_2") == 0) closed = k;
  }
  // 125 single-precision increments of 0.16 s stay just below 20 s; the
  // 126th reaches it, and the next pass closes the window.
  EXPECT_EQ(closed, 127);
  EXPECT_EQ(b.get("TUTORIAL.SP_TUT_COMMANDS.IN_2"), 0);
  b.frame();
  EXPECT_EQ(t("RSE.B_ACTION"), 0);
}

TEST_F(Disp3Tutorial, EchoesOfTheTunables) {
  EXPECT_EQ(t("A_TUNABLE.A_NAME"), 100);
  EXPECT_EQ(t("I_TUNABLE.I_NAME"), 100);
  EXPECT_EQ(t("I_DROPDOWN.I_NAME"), 1);
  EXPECT_EQ(b.text("TUTORIAL.S_TUNABLE.S_NAME"), "Quillane");
  EXPECT_EQ(t("ENTR_TUT_SETPT.LO_LIM_OUT"), -1e38f);
  EXPECT_EQ(t("ENTR_TUT_SETPT.HI_LIM_OUT"), 1e38f);
  EXPECT_EQ(t("SP_TUTORIAL_RAMP.REV_RAMP"), 0);
}

TEST(Disp3Units, TextsOfTheChoices) {
  Disp3Bench b;
  b.frame();
  EXPECT_EQ(b.text("UNITS.AUX_UNITS.I_TO_STR"), "\"\"");
  const struct {
    int choice;
    const char* text;
  } cases[] = {{1, "psi"},   {2, "kPa"}, {3, "MW"},  {4, "KW"},   {5, "degF"},   {6, "degC"},
               {7, "t/h"},   {8, "k#/hr"}, {9, "#\"/hr\""}, {10, "kg/cm2"}, {11, "bar"}, {12, "atm"},
               {13, "\"\""}, {0, "\"\""}, {14, "\"\""}};
  for (const auto& c : cases) {
    for (const char* unit : {"AUX", "CASC", "EXH", "EXT", "INL"}) {
      b.set(std::string("UNITS.UNIT_") + unit + ".IN", c.choice);
      b.frame();
      EXPECT_EQ(b.text(std::string("UNITS.") + unit + "_UNITS.I_TO_STR"), c.text) << unit << " " << c.choice;
    }
  }
  b.set("UNITS.UNIT_EXT.IN", 9);
  b.frame();
  const std::string nine = b.text("UNITS.EXT_UNITS.I_TO_STR");
  EXPECT_EQ(nine.size(), 6u);
  EXPECT_EQ(nine, std::string("#") + '"' + "/hr" + '"');
  EXPECT_EQ(b.get("UNITS.KW_UNITS.A_SW"), 4.0);
  b.set("GENERAL_MESS.SEL_MW.B_NAME", 1);
  b.frame();
  EXPECT_EQ(b.get("UNITS.KW_UNITS.A_SW"), 3.0);
}

TEST(Disp3Trends, SelectionsAndSettings) {
  Disp3Bench b;
  b.set("AO_MUX.LD_SHARE.A_NAME", 12.5);
  b.set("AO_MUX.HP_DMD.A_SW", 61);
  b.set("IFACE_OUT_SPEED.SPD_PID.A_NAME", 33);
  b.frame();
  for (int n = 1; n <= 5; ++n) EXPECT_EQ(b.get("CUST_TREND.TREND" + std::to_string(n) + "_VALUE.A_NAME"), 0) << n;
  const struct {
    int line, entry;
    double value;
  } cases[] = {{1, 11, 12.5}, {2, 12, 12.5}, {3, 28, 61}, {4, 2, 33}, {5, 1, 0}};
  for (const auto& c : cases) b.set("CUST_TREND.TREND" + std::to_string(c.line) + "_VAR_INT.IN", c.entry);
  // The copy of the 160 ms pass reaches the 40 ms group at the next 160 ms frame.
  b.frame();
  b.frame();
  b.run_ms(40);
  for (const auto& c : cases)
    EXPECT_EQ(b.get("CUST_TREND.TREND" + std::to_string(c.line) + "_VALUE.A_NAME"), c.value) << c.line;

  // A selection outside 1 to 46 freezes the line.
  for (const int bad : {47, 0}) {
    b.set("CUST_TREND.TREND3_VAR_INT.IN", bad);
    b.frame();
    b.frame();
    b.set("AO_MUX.HP_DMD.A_SW", 70);
    b.run_ms(80);
    EXPECT_EQ(b.get("CUST_TREND.TREND3_VALUE.A_NAME"), 61) << bad;
  }
  EXPECT_EQ(b.text("CUST_TREND.LINE1_COLOR.S_NAME"), "Red");
  b.bench().set_text("CUST_TREND.LINE2_COLOR.IN", "not a colour at all");
  b.frame();
  EXPECT_EQ(b.text("CUST_TREND.LINE2_COLOR.S_NAME"), "not a colour at all");
  EXPECT_EQ(b.get("CUST_TREND.DISP_Y_AXIS4.B_NAME"), 1);
  EXPECT_EQ(b.get("CUST_TREND.TREND5_Y_MAX.I_NAME"), 100);
  EXPECT_EQ(b.get("CUST_TREND.TIME_WINDOW.I_NAME"), 60);
  EXPECT_EQ(b.get("CUST_TREND.LINE3_WIDTH.I_NAME"), 1);
}

}  // namespace
