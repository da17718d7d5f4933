// Board analog outputs on the bench, 160 ms side: function-number sampling in
// configuration mode, published texts and flags, the forcing commands and the
// forced-current ramp.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "application/analog_out/ao_channel.h"
#include "executive/app_memory.h"
#include "executive/link.h"
#include "tests/application/ao1_bench.h"

namespace {

constexpr RateGroup R10 = RateGroup::R10, R160 = RateGroup::R160;

// ---- Configuration half, on the manual clock with the real transfer slots ----

struct AoConfig : ::testing::Test {
  AoBench b;
  const std::string ch = "CNFG_AO.AO_03.";
  bool pulse = false;
  // One 160 ms frame with the configuration enable as given and the sample
  // pulse toggling every pass while it is on, as the calibration sheet makes it.
  void frame(bool config) {
    pulse = config && !pulse;
    b.set("MASTER.IO_LOCK_OR_PWR.B_NAME", config);
    b.set("CALMODE.CFG_SAMPL_OK.B_NAME", pulse);
    b.bench().run_passes(R160);
  }
  double function() const { return b.get(ch + "FUNCTION.SAMP_ITUNE"); }
};

TEST_F(AoConfig, FunctionTakesEffectOnlyInConfiguration) {
  frame(false);
  EXPECT_EQ(function(), 1);
  EXPECT_EQ(b.text(ch + "FUNCT_STRG.S_NAME"), "--- Not Used ---");
  EXPECT_EQ(b.get(ch + "DISABL.B_NAME"), 1);
  b.write(ch + "FUNCT.IN", 19);
  frame(false);
  EXPECT_EQ(b.get(ch + "FUNCT.I_NAME"), 19);
  for (int k = 0; k < 5; ++k) frame(false);
  EXPECT_EQ(function(), 1);
  EXPECT_EQ(b.get(ch + "FUNCT_INT.I_NAME"), 1);
  EXPECT_EQ(b.get(ch + "USED.EQ"), 1);

  // Enabled: taken at the next sample pulse.
  for (int k = 0; k < 3; ++k) frame(true);
  EXPECT_EQ(function(), 19);
  EXPECT_EQ(b.get(ch + "FUNCT_INT.I_NAME"), 19);
  EXPECT_EQ(b.text(ch + "FUNCT_STRG.S_NAME"), "HP Valve Demand");
  EXPECT_EQ(b.get(ch + "USED.GT"), 1);
  EXPECT_EQ(b.get(ch + "ENABL.B_NAME"), 1);
  EXPECT_EQ(b.get(ch + "FUNCTION.TUNE"), 19);  // saved: a restart starts from it

  // A change during configuration goes to the 10 ms half and back through the
  // slots and is taken by the third pass after the one that copied it.
  b.write(ch + "FUNCT.IN", 30);
  frame(true);
  ASSERT_EQ(b.get(ch + "FUNCT.I_NAME"), 30);
  int taken = 0;
  for (int k = 1; k <= 4 && taken == 0; ++k) {
    frame(true);
    if (function() == 30) taken = k;
  }
  EXPECT_GE(taken, 2);
  EXPECT_LE(taken, 3);

  // Frozen again outside configuration.
  b.write(ch + "FUNCT.IN", 5);
  for (int k = 0; k < 6; ++k) frame(false);
  EXPECT_EQ(function(), 30);
  EXPECT_EQ(b.get(ch + "FUNCT.I_NAME"), 5);

  // The wizard's proposal replaces the configured number while the wizard is on.
  b.set("CNFG_WIZ.WIZARD.B_NAME", 1);
  b.set("CNFG_AO.WIZFUN_AO_CH3.IN", 37);
  for (int k = 0; k < 5; ++k) frame(true);
  EXPECT_EQ(function(), 37);
  EXPECT_EQ(b.text(ch + "FUNCT_STRG.S_NAME"), "LP Valve Demand");
}

// A restart as the controller makes it: memory cleared, the saved values
// loaded (here: written over their initial values), then the blocks' start.
TEST_F(AoConfig, RestartStartsFromTheSavedSampledNumber) {
  const struct {
    int saved_tune, saved_funct, function;
    const char* text;
  } cases[] = {{1, 5, 1, "--- Not Used ---"}, {19, 1, 19, "HP Valve Demand"}};
  for (const auto& c : cases) {
    init_blk_ram();
    init_saved_values();
    b.set(ch + "FUNCTION.TUNE", c.saved_tune);
    b.set(ch + "FUNCT.IN", c.saved_funct);
    b.set(ch + "MAX.TUNE", 50);
    init_block_values();
    EXPECT_EQ(function(), c.function);
    EXPECT_EQ(b.get(ch + "MAX.SAMP_TUNE"), 50);
    for (int k = 0; k < 4; ++k) frame(false);
    EXPECT_EQ(function(), c.function);
    EXPECT_EQ(b.text(ch + "FUNCT_STRG.S_NAME"), c.text);
  }
}

TEST_F(AoConfig, RangeSampledUnchangedAndOtherSettingsCopiedEveryPass) {
  b.write(ch + "RANGE_HI.IN", 0);
  b.write(ch + "RANGE_LO.IN", 100);
  b.write(ch + "CHAN_HI.IN", 20);
  b.bench().set_text(ch + "TAG.IN", std::string(39, 'T'));
  frame(false);
  frame(false);
  EXPECT_EQ(b.get(ch + "RANGE_HIGH.A_NAME"), 100);
  EXPECT_EQ(b.get(ch + "CHAN_HI.A_NAME"), 20);
  EXPECT_EQ(b.text(ch + "TAG.S_NAME"), std::string(39, 'T'));
  for (int k = 0; k < 3; ++k) frame(true);
  EXPECT_EQ(b.get(ch + "RANGE_HIGH.A_NAME"), 0);  // inverted range, taken as written
  EXPECT_EQ(b.get(ch + "RANGE_LOW.A_NAME"), 100);
  EXPECT_EQ(b.get(ch + "MAX.LIMITED"), 0);
  EXPECT_EQ(b.get(ch + "FUNCTION.EN_ENT_OUT"), 1);
  EXPECT_EQ(b.get(ch + "MAX.EN_ENT_OUT"), 0);
  EXPECT_EQ(b.get(ch + "FUNCTION.HI_LIM_OUT"), 10000000);
  EXPECT_FLOAT_EQ(b.get(ch + "MIN.LO_LIM_OUT"), -1e38f);
}

TEST_F(AoConfig, FunctionTextsAndDefault) {
  b.pass(R160);
  EXPECT_EQ(b.text(ch + "TAG.S_NAME"), "AO 03");
  EXPECT_EQ(b.text(ch + "ENG_UNITS.S_NAME"), "Eng Units");
  const std::vector<std::pair<int, std::string>> rows = {
      {0, "Default"}, {14, "Spare 14"}, {44, "Extraction/Admission Demand (P Demand)"}, {55, "Spare_55"}, {56, "Default"}};
  for (const auto& [f, text] : rows) {
    b.set(ch + "FUNCTION.SAMP_ITUNE", f);
    b.pass(R160);
    EXPECT_EQ(b.text(ch + "FUNCT_STRG.S_NAME"), text) << f;
  }
  b.set(ch + "FUNCTION.SAMP_ITUNE", 0);
  b.pass(R160);
  EXPECT_EQ(b.get(ch + "USED.LT"), 1);
  EXPECT_EQ(b.get(ch + "ENABL.B_NAME"), 0);
  EXPECT_EQ(b.get(ch + "DISABL.B_NAME"), 0);
  EXPECT_EQ(kAoFunctionTexts.size(), 55u);
  EXPECT_STREQ(kAoFunctionTexts[21], "I/H Actuator 1 Feedback Readout");
}

// ---- Forcing side: one 160 ms pass at a time, in calibration mode ----

struct AoForcing : ::testing::Test {
  AoBench b;
  const std::string ch = "CNFG_AO.AO_04.";
  void SetUp() override {
    b.pass(R160, 6);  // the start-up reset pulse has run out
    ASSERT_EQ(setpoint(), 4);
  }
  float setpoint() const { return static_cast<float>(b.get(ch + "FORCE_SETPT.RAMP")); }
  void enable() {
    b.write(ch + "FORCE_EN.IN", 1);
    b.pass(R160);
    ASSERT_EQ(b.get(ch + "FRC_ENBL.LATCH_R"), 1);
  }
  void command(int k, bool v) { b.write(ch + "COMMANDS.IN_" + std::to_string(k), v); }
  // Passes until the setpoint stops changing (at most n); answers the passes
  // in which it moved.
  int run_while_moving(int n) {
    int moved = 0;
    for (int k = 0; k < n; ++k) {
      const float before = setpoint();
      b.pass(R160);
      if (setpoint() != before) ++moved;
    }
    return moved;
  }
};

TEST_F(AoForcing, RaiseHeldMovesOneStepPerCommandPass) {
  enable();
  command(1, true);
  int passes = 0;
  for (int k = 0; k < 12; ++k) {  // held about 2 s
    const float before = setpoint();
    b.pass(R160);
    ASSERT_EQ(b.get(ch + "COMMANDS.OUT_1"), 1);
    EXPECT_NEAR(setpoint() - before, 0.16, 1e-5);
    ++passes;
  }
  command(1, false);
  const float reached = setpoint();
  EXPECT_EQ(run_while_moving(10), 0);
  EXPECT_EQ(setpoint(), reached);
  EXPECT_EQ(b.get(ch + "FRC_RSE.B_ACTION"), 0);
  EXPECT_NEAR(reached, 4 + 0.16 * passes, 1e-4);
}

TEST_F(AoForcing, RaiseNeverClearedExpiresOrStopsAtTheTop) {
  b.set("CNFG_AO.AO_FORCE_RATE.TUNE", 0.1);
  enable();
  command(1, true);
  EXPECT_EQ(run_while_moving(400), 376);
  EXPECT_NEAR(setpoint(), 10.016, 0.001);
  EXPECT_EQ(b.get(ch + "COMMANDS.IN_1"), 0);  // cleared with the command

  // At 1 mA/s from 4 mA: 100 steps of 0.16 fall just short of 20.
  b.set("CNFG_AO.AO_FORCE_RATE.TUNE", 1);
  b.write(ch + "FORCE_DIS.IN", 1);
  b.pass(R160);
  EXPECT_EQ(setpoint(), 4);
  b.write(ch + "FORCE_DIS.IN", 0);
  b.pass(R160, 6);
  command(1, true);
  b.pass(R160, 100);
  EXPECT_LT(setpoint(), 20);
  b.pass(R160);
  EXPECT_EQ(setpoint(), 20);
  b.pass(R160, 3);
  EXPECT_EQ(setpoint(), 20);
  EXPECT_EQ(b.get(ch + "FRC_RSE.B_ACTION"), 0);
}

TEST_F(AoForcing, GoToValueWithoutEntryRampsToZero) {
  enable();
  EXPECT_EQ(b.get(ch + "ENTR_SETPT.SAMP_TUNE"), 0);
  command(5, true);
  EXPECT_EQ(run_while_moving(40), 25);  // 4 mA at 0.16 mA per pass
  EXPECT_EQ(setpoint(), 0);
  EXPECT_EQ(b.get(ch + "GOTO_CMD.B_ACTION"), 0);
}

TEST_F(AoForcing, GoToThePresentValueResetsTheActionNextPass) {
  enable();
  b.write(ch + "ENTR_SETPT.TUNE", 4);
  b.pass(R160);
  command(5, true);
  b.pass(R160);
  EXPECT_EQ(b.get(ch + "GOTO_CMD.B_ACTION"), 1);
  EXPECT_EQ(b.get(ch + "FORCE_SETPT.P_LIM_3"), 1);
  EXPECT_EQ(setpoint(), 4);
  b.pass(R160);
  EXPECT_EQ(b.get(ch + "GOTO_CMD.B_ACTION"), 0);
  EXPECT_EQ(setpoint(), 4);
}

TEST_F(AoForcing, GoToEnteredValueAndZeroPulseDisables) {
  enable();
  b.write(ch + "ENTR_SETPT.TUNE", 5);
  b.pass(R160);
  command(5, true);
  EXPECT_EQ(run_while_moving(20), 7);  // 4 -> 5 mA: 6 steps of 0.16 and the arrival
  EXPECT_EQ(setpoint(), 5);
  command(5, false);
  b.write(ch + "GOTO_VAL_SAMP.DLY_TIME", 0);
  b.write(ch + "ENTR_SETPT.TUNE", 8);
  b.pass(R160, 2);
  command(5, true);
  EXPECT_EQ(run_while_moving(20), 0);
}

TEST_F(AoForcing, FastRateLowerQualifierAndDisable) {
  b.set("CNFG_AO.AO_FORCE_RATE.TUNE", 100);
  enable();
  command(3, true);  // go to maximum: 16 mA in one pass
  b.pass(R160);
  EXPECT_EQ(setpoint(), 20);
  command(3, false);
  b.pass(R160, 2);
  // Disabling returns the setpoint to 4 mA in the same pass.
  b.write(ch + "FORCE_DIS.IN", 1);
  b.pass(R160);
  EXPECT_EQ(b.get(ch + "FRC_ENBL.LATCH_R"), 0);
  EXPECT_EQ(setpoint(), 4);
  // With the lower action time-limited nothing brings it back.
  b.write(ch + "FORCE_DIS.IN", 0);
  b.write(ch + "FRC_LWR.ACT_Q", 3);
  b.pass(R160, 6);
  command(3, true);
  b.pass(R160);
  command(3, false);
  b.pass(R160, 2);
  EXPECT_EQ(setpoint(), 20);
  command(2, true);
  b.pass(R160, 3);
  EXPECT_EQ(setpoint(), 20);
  b.write(ch + "FORCE_DIS.IN", 1);
  b.pass(R160, 6);
  EXPECT_EQ(setpoint(), 20);
  EXPECT_EQ(b.get(ch + "FRC_LWR.B_ACTION"), 0);
}

TEST_F(AoForcing, OutsideCalibrationOnlyLowerActs) {
  b.set("CALMODE.NOTCALMODE.B_NAME", 1);
  b.write(ch + "FORCE_EN.IN", 1);
  command(1, true);
  b.pass(R160, 5);
  EXPECT_EQ(b.get(ch + "FRC_ENBL.LATCH_R"), 0);
  EXPECT_EQ(b.get(ch + "FRC_EN.AND"), 0);
  EXPECT_EQ(b.get(ch + "FRC_DIS.OR"), 1);
  EXPECT_EQ(setpoint(), 4);
  // Enable and disable both written: forcing stays off.
  b.set("CALMODE.NOTCALMODE.B_NAME", 0);
  b.write(ch + "FORCE_DIS.IN", 1);
  b.pass(R160);
  EXPECT_EQ(b.get(ch + "FRC_ENBL.LATCH_R"), 0);
  b.write(ch + "FORCE_DIS.IN", 0);
  b.pass(R160);
  EXPECT_EQ(b.get(ch + "FRC_ENBL.LATCH_R"), 1);  // the enable is a level
}

// The forced setpoint reaches the output through the slots and returns to
// the computed current once forcing ends.
TEST(AoForcingOutput, ForcedCurrentReachesTheOutput) {
  AoBench b;
  const std::string ch = "CNFG_AO.AO_05.";
  b.pass(R160, 6);
  b.write(ch + "FORCE_EN.IN", 1);
  b.write(ch + "COMMANDS.IN_3", 1);
  b.pass(R160, 3);
  b.pass(R10);
  EXPECT_EQ(b.get(ch + "FORCE.FRC"), 1);
  EXPECT_FLOAT_EQ(b.get(ch + "MA_SIGNAL.A_NAME"), b.get(ch + "FORCE_SETPT.RAMP"));
  b.pass(R160);
  EXPECT_EQ(b.get(ch + "FORCE_ACTIVE.B_NAME"), 1);
  b.write(ch + "FORCE_DIS.IN", 1);
  b.pass(R160);
  b.pass(R10);
  EXPECT_EQ(b.get(ch + "FORCE.FRC"), 0);
  EXPECT_EQ(b.get(ch + "MA_SIGNAL.A_NAME"), 4);  // function 1, list entry 0, range 0..100
}

}  // namespace
