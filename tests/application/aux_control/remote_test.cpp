// The remote setpoints of the six controller members on the bench, one body
// per behaviour run over the member table: range, lag and deadband of the
// remote value, enabling from the contact and commands, the not-matched
// latch and its window, the range re-derived on the hold pulse and held
// within the controller's setpoint range.
//
// The remote speed and load setpoint on the bench: the load setpoint turned
// into a speed under droop, the rates in speed units and their limits, the
// ranges derived at power-up, and the enable pulse that disables the
// competing remote setpoints.
#include <gtest/gtest.h>

#include <string>

#include "application/aux_control/remote_member.h"
#include "tests/application/aux_control/aux_control.h"

namespace {

using remote_member::Member;

struct Ctrl3Member : ::testing::TestWithParam<const Member*> {
  Ctrl3Bench b;
  const Member& m = *GetParam();

  std::string en(const std::string& pin) const { return std::string(m.en) + "." + pin; }
  std::string val(const std::string& pin) const { return std::string(m.val) + "." + pin; }
  // The cell a test drives for an input: a stub itself, or the input of the
  // block this issue declares for it.
  static std::string driven(const std::string& pin) {
    if (pin == "REMOTE.REMOTE.B_NAME") return "RMT_LOCAL.DSBL_DI.NOT";
    for (const char* own : {"IFACE_IN_CASC.RMT_DB.A_NAME", "IFACE_IN_CASC.RMT_CAS_ENBL.B_NAME"})
      if (pin == own) return pin.substr(0, pin.rfind('.')) + ".IN";
    return pin;
  }
  void drive(const char* pin, double v) { b.set(driven(pin), v); }

  bool enabled() const { return b.on(en("ENABLED.LATCH_R")); }
  bool not_matched() const { return b.on(en("N_MTCH_RTE.LATCH")); }
  double value() const { return b.get(val(std::string(m.dead) + ".A_DEADBAND")); }
  void range(double lo, double hi) {
    b.write(val(std::string(m.mn) + ".TUNE"), lo);
    b.write(val(std::string(m.mx) + ".TUNE"), hi);
  }
  // Configured, a wide setpoint range; the cascade's steps active and its
  // speed reference matched, so that an enabled remote setpoint is selected.
  void configure() {
    drive(m.configured, 1);
    drive(m.sp_min, -1000);
    drive(m.sp_max, 1000);
    range(-500, 500);
    if (m.cascade) {
      b.set("IFACE_OUT_SPEED.CASCADE_ENABLED.B_NAME", 1);
      b.set("CASC_RATE.MATCHED.NOT", 1);
    }
    b.run_ms(320);
  }
  // The Modbus enable command for one 160 ms frame.
  void enable_command() {
    drive(m.mod_en, 1);
    b.run_ms(320);
    drive(m.mod_en, 0);
    b.run_ms(320);
  }
};

TEST_P(Ctrl3Member, ValueIsLimitedToTheRangeTopEvenWhenTheRangeIsCrossed) {
  configure();
  range(10, 50);
  drive(m.remote_in, 80);
  b.run_ms(1600);
  EXPECT_EQ(b.get(val("REMOTE.A_LIMITER")), 50);
  EXPECT_NEAR(value(), 50, 1e-3);
  range(60, 50);  // crossed: the upper bound wins
  for (const double in : {80.0, 55.0, 0.0}) {
    drive(m.remote_in, in);
    b.run_ms(160);
    EXPECT_EQ(b.get(val("REMOTE.A_LIMITER")), 50) << in;
  }
  // Not configured: the value path keeps its output.
  range(-500, 500);
  drive(m.configured, 0);
  drive(m.remote_in, 20);
  b.run_ms(800);
  EXPECT_NEAR(value(), 50, 1e-3);
}

TEST_P(Ctrl3Member, WithoutLagAndDeadbandItFollowsAndADeadbandHoldsSmallSteps) {
  configure();
  for (const double in : {30.0, -12.5, 250.0}) {
    drive(m.remote_in, in);
    b.run_ms(800);
    EXPECT_NEAR(value(), in, 1e-3) << in;
  }
  drive(m.deadband, 2);
  drive(m.remote_in, 30);
  b.run_ms(1600);
  const double held = value();
  EXPECT_NEAR(held, 32, 1e-3);  // came down from 250 to the band's upper edge
  drive(m.remote_in, 33.9);     // still within the band around 32
  b.run_ms(1600);
  EXPECT_EQ(value(), held);
  drive(m.remote_in, 35);  // deadband + 1 above the value: it moves by 1
  b.run_ms(1600);
  EXPECT_NEAR(value(), held + 1, 1e-3);
}

TEST_P(Ctrl3Member, ContactHeldAtPowerUpDoesNotEnableAndCommandsEnableAndDisable) {
  // Power-up: the contacts are deselected for the first frame while the
  // contact already stands closed.
  drive(m.contacts_off, 1);
  drive(m.contact, 1);
  configure();
  drive(m.contacts_off, 0);
  b.run_ms(800);
  EXPECT_FALSE(enabled());
  // Opening and closing it again enables; opening it disables.
  drive(m.contact, 0);
  b.run_ms(320);
  drive(m.contact, 1);
  b.run_ms(320);
  EXPECT_TRUE(enabled());
  drive(m.contact, 0);
  b.run_ms(320);
  EXPECT_FALSE(enabled());
  // While the contacts are deselected their edges do nothing.
  drive(m.contacts_off, 1);
  drive(m.contact, 1);
  b.run_ms(320);
  EXPECT_FALSE(enabled());
  drive(m.contacts_off, 0);
  drive(m.contact, 0);
  b.run_ms(320);

  // An enable command in the same frame as a disable condition leaves it
  // disabled; without the condition the same command enables.
  drive(m.fault, 1);
  enable_command();
  EXPECT_FALSE(enabled());
  drive(m.fault, 0);
  b.run_ms(320);
  enable_command();
  EXPECT_TRUE(enabled());
  EXPECT_TRUE(b.on(en("REM_SEL.AND")));
  EXPECT_FALSE(b.on(en("DISABLED.NOT")));
}

TEST_P(Ctrl3Member, NotMatchedLatchHoldsAtLeastOneSecondThenUntilTheWindow) {
  configure();
  drive(m.remote_in, 50);
  drive(m.setpoint, 50);  // already matched
  b.run_ms(1600);
  // Selected: the latch stands for 1 s even though the setpoint matches.
  drive(m.mod_en, 1);
  int selected_at = -1, cleared_at = -1;
  for (int t = 0; t < 3000 && cleared_at < 0; t += 80) {
    b.run_ms(80);
    if (selected_at < 0 && b.on(en("REM_SEL.AND"))) {
      selected_at = t;
      EXPECT_TRUE(not_matched());
    }
    if (selected_at >= 0 && !not_matched()) cleared_at = t;
  }
  drive(m.mod_en, 0);
  ASSERT_GE(selected_at, 0);
  ASSERT_GE(cleared_at, 0);
  EXPECT_GE(cleared_at - selected_at, 1000);
  EXPECT_LE(cleared_at - selected_at, 1200);

  // Selected again away from the remote value: latched until the setpoint
  // comes within 0.05 % of it.
  drive(m.fault, 1);
  b.run_ms(320);
  drive(m.fault, 0);
  drive(m.setpoint, 40);
  b.run_ms(320);
  ASSERT_FALSE(enabled());
  enable_command();
  b.run_ms(2000);
  EXPECT_TRUE(not_matched());
  drive(m.setpoint, 50.03);  // the window is 0.025
  b.run_ms(320);
  EXPECT_TRUE(not_matched());
  drive(m.setpoint, 49.98);
  b.run_ms(320);
  EXPECT_FALSE(not_matched());
}

TEST_P(Ctrl3Member, NegativeRemoteValueMatchesWithinItsWindow) {
  configure();
  drive(m.remote_in, -50);
  drive(m.setpoint, -50.1);  // outside the window of 0.025
  b.run_ms(1600);
  enable_command();
  b.run_ms(1600);
  EXPECT_TRUE(not_matched());
  drive(m.setpoint, -50.02);
  b.run_ms(320);
  EXPECT_FALSE(not_matched());
  // A remote value of zero has no window: only equality matches.
  drive(m.remote_in, 0);
  drive(m.setpoint, 0.001);
  b.run_ms(6000);  // the lag has come down to exactly 0
  drive(m.fault, 1);
  b.run_ms(320);
  drive(m.fault, 0);
  b.run_ms(320);
  enable_command();
  b.run_ms(1600);
  EXPECT_TRUE(not_matched());
  drive(m.setpoint, 0);
  b.run_ms(320);
  EXPECT_FALSE(not_matched());
}

TEST_P(Ctrl3Member, RangeIsDerivedOnTheHoldPulseAndHeldWithinTheSetpointRange) {
  const auto hold_pulse = [&] {
    drive(m.hold, 1);
    b.run_ms(320);
    drive(m.hold, 0);
    b.run_ms(320);
  };
  const auto lo = [&] { return b.get(val(std::string(m.mn) + ".SAMP_TUNE")); };
  const auto hi = [&] { return b.get(val(std::string(m.mx) + ".SAMP_TUNE")); };
  configure();
  drive(m.ai_min, -20);
  drive(m.ai_max, 80);
  hold_pulse();
  EXPECT_EQ(lo(), -20);  // the larger of the minima
  EXPECT_EQ(hi(), 80);   // the smaller of the maxima
  drive(m.ai_min, -1e6);
  drive(m.ai_max, 1e6);
  drive(m.sp_min, -1e6);
  drive(m.sp_max, 1e6);
  hold_pulse();
  EXPECT_EQ(lo(), -20000);
  EXPECT_EQ(hi(), 20000);
  // Held within the setpoint range once every group has run; crossed
  // bounds give the lower one; configuration mode lifts the bounds.
  drive(m.sp_min, 0);
  drive(m.sp_max, 100);
  b.all_groups_ran();
  b.run_ms(320);
  EXPECT_EQ(lo(), 0);
  EXPECT_EQ(hi(), 100);
  drive(m.sp_min, 150);
  b.run_ms(320);
  EXPECT_EQ(lo(), 150);
  EXPECT_EQ(hi(), 150);
  b.set("MASTER.IO_LOCK.B_NAME", 1);
  range(-300, 400);
  b.run_ms(320);
  EXPECT_EQ(lo(), -300);
  EXPECT_EQ(hi(), 400);
}

std::string member_name(const ::testing::TestParamInfo<const Member*>& info) { return info.param->en; }

INSTANTIATE_TEST_SUITE_P(Members, Ctrl3Member, ::testing::ValuesIn(remote_member::members()), member_name);

}  // namespace

namespace {

struct Ctrl3Speed : ::testing::Test {
  Ctrl3Bench b;
  // A generator set of 1000 kW rated at 3600 rpm with 5 % droop (a span of
  // 180 rpm for full load), governor range 3000 ... 3800.
  void load_channel() {
    b.set("IFACE_IN_SPEED.USE_RMT_KW_SP.B_NAME", 1);
    b.set("IFACE_IN_SPEED.MAX_LOAD.A_NAME", 1000);
    b.set("IFACE_IN_SPEED.RATED_SPD_USED.A_NAME", 3600);
    b.set("DROOP_SEL.DROOP_SETPOINT.RAMP", 5);  // the span of full load: 5 % x 3600 rpm
    b.set("DROOP.RATED_USED.MULTIPLY", 3600);
    b.set("IFACE_IN_SPEED.MAX_GOV.A_NAME", 3800);
    b.set("IFACE_IN_SPEED.MIN_GOV.A_NAME", 3000);
    b.set("CNFG_SETPT.MIN_GOV.A_NAME", 3000);
    b.set("CNFG_SETPT.SLOW_RATE_ONLINE.A_NAME", 5);
    b.set("CNFG_SETPT.RMT_KW_SP_MAX_RT.A_NAME", 100);
    b.set("CNFG_SETPT.RMT_SPD_SP_MAX_RT.A_NAME", 20);
    b.run_ms(170);  // the span is computed late in the 160 ms pass, after the ranges read it
  }
  void power_up() {
    b.set("RESET.PWR_UP_RST.ONE_SHOT", 1);
    b.run_ms(320);
    b.set("RESET.PWR_UP_RST.ONE_SHOT", 0);
    b.run_ms(320);
  }
  double load_target() const { return b.get("RMT_SETPT.RMT_KW_DB.A_DEADBAND"); }
};

TEST_F(Ctrl3Speed, LoadSetpointBecomesTheSpeedOfThatLoadUnderDroop) {
  load_channel();
  power_up();
  EXPECT_FLOAT_EQ(b.get("RMT_SETPT.MAX_RMT_KW.SAMP_TUNE"), 1000);
  EXPECT_EQ(b.get("RMT_SETPT.MIN_RMT_KW.SAMP_TUNE"), 0);
  const struct {
    double kw, rpm;
  } rows[] = {{0, 3600}, {500, 3690}, {1000, 3780}, {1500, 3780}, {-200, 3600}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.kw);
    b.set("IFACE_IN_SPEED.RMT_KW_EU.A_NAME", row.kw);
    b.run_ms(2000);
    EXPECT_NEAR(load_target(), row.rpm, 0.01);
  }
  // The load range narrows the target: 200 ... 800 kW is 3636 ... 3744 rpm.
  b.write("RMT_SETPT.MIN_RMT_KW.TUNE", 200);
  b.write("RMT_SETPT.MAX_RMT_KW.TUNE", 800);
  b.set("IFACE_IN_SPEED.RMT_KW_EU.A_NAME", 0);
  b.run_ms(2000);
  EXPECT_NEAR(load_target(), 3636, 0.01);
  b.set("IFACE_IN_SPEED.RMT_KW_EU.A_NAME", 900);
  b.run_ms(2000);
  EXPECT_NEAR(load_target(), 3744, 0.01);
  // No full load configured: the fraction is 1 for any load of 0 or more.
  b.set("IFACE_IN_SPEED.MAX_LOAD.A_NAME", 0);
  b.set("IFACE_IN_SPEED.RMT_KW_EU.A_NAME", 0);
  b.run_ms(320);
  EXPECT_EQ(b.get("RMT_SETPT.A_MIN.A_MIN"), 1);
}

TEST_F(Ctrl3Speed, RatesAreInSpeedUnitsAndTheNotMatchedRatesHeldWithinTheirLimits) {
  load_channel();
  power_up();
  // 100 kW/s of 1000 kW over 180 rpm; the slow on-line rate of 5 rpm/s is
  // 27.8 kW/s, which is 5 rpm/s again.
  EXPECT_FLOAT_EQ(b.get("REMOTE.RMT_RATE_SW.A_SW"), 18);
  EXPECT_NEAR(b.get("REMOTE.N_MCH_KW_RATE.SAMP_TUNE"), 5 * 1000.0 / 180, 1e-3);
  EXPECT_NEAR(b.get("REMOTE.RMT_N_MTCH_RATE.A_SW"), 5, 1e-4);
  EXPECT_FLOAT_EQ(b.get("REMOTE.RMT_RATE.A_NAME"), 20);
  b.set("IFACE_IN_SPEED.USE_RMT_KW_SP.B_NAME", 0);
  b.run_ms(320);
  EXPECT_FLOAT_EQ(b.get("REMOTE.RMT_RATE_SW.A_SW"), 20);
  EXPECT_FLOAT_EQ(b.get("REMOTE.RMT_N_MTCH_RATE.A_SW"), 5);

  b.write("REMOTE.N_MCH_KW_RATE.TUNE", 5000);
  b.write("REMOTE.N_MCH_RATE.TUNE", 0.0099);
  b.run_ms(320);
  EXPECT_EQ(b.get("REMOTE.N_MCH_KW_RATE.SAMP_TUNE"), 5000);  // limits act once every group has run
  b.all_groups_ran();
  b.run_ms(320);
  EXPECT_EQ(b.get("REMOTE.N_MCH_KW_RATE.SAMP_TUNE"), 1000);
  EXPECT_FLOAT_EQ(b.get("REMOTE.N_MCH_RATE.SAMP_TUNE"), 0.01f);
}

TEST_F(Ctrl3Speed, RangesAreDerivedAtPowerUpAndHeldWithinTheGovernorRange) {
  load_channel();
  b.set("AI_MUX.RMT_SPD_MIN.A_NAME", 2500);
  b.set("AI_MUX.RMT_SPD_MAX.A_NAME", 3700);
  power_up();
  EXPECT_EQ(b.get("RMT_SETPT.MIN_SPD.SAMP_TUNE"), 3000);  // the larger of the minima
  EXPECT_EQ(b.get("RMT_SETPT.MAX_SPD.SAMP_TUNE"), 3700);  // the smaller of the maxima
  // With the hold option the operator's values stand at the next power-up.
  b.set("IFACE_IN_SPEED.HOLD_CHANGES_RMT.B_NAME", 1);
  b.write("RMT_SETPT.MAX_SPD.TUNE", 3650);
  power_up();
  EXPECT_EQ(b.get("RMT_SETPT.MAX_SPD.SAMP_TUNE"), 3650);
  // Held within the governor range; on a generator with the minimum-load
  // option the lower bound is the minimum-load speed.
  b.all_groups_ran();
  b.write("RMT_SETPT.MAX_SPD.TUNE", 3900);
  b.write("RMT_SETPT.MIN_SPD.TUNE", 2000);
  b.run_ms(320);
  EXPECT_EQ(b.get("RMT_SETPT.MAX_SPD.SAMP_TUNE"), 3800);
  EXPECT_EQ(b.get("RMT_SETPT.MIN_SPD.SAMP_TUNE"), 3000);
  b.set("IFACE_IN_SPEED.GEN_SET.B_NAME", 1);
  b.set("IFACE_IN_SPEED.USE_RMT_SP_MIN_LD.B_NAME", 1);
  b.set("MOD_SPD_SP.MIN_LOAD.ADD", 3618);
  b.run_ms(320);
  EXPECT_EQ(b.get("RMT_SETPT.MIN_SPD.SAMP_TUNE"), 3618);
  // The minimum load in kW: 18 rpm above rated is a tenth of full load.
  EXPECT_NEAR(b.get("RMT_SETPT.MIN_LOAD.MULTIPLY"), 100, 1e-3);
  // The load range: within the governor range's loads, or from the minimum
  // load with the option.
  b.write("RMT_SETPT.MAX_RMT_KW.TUNE", 5000);
  b.write("RMT_SETPT.MIN_RMT_KW.TUNE", -5000);
  b.run_ms(320);
  EXPECT_NEAR(b.get("RMT_SETPT.MAX_RMT_KW.SAMP_TUNE"), 200.0 / 180 * 1000, 0.01);
  EXPECT_NEAR(b.get("RMT_SETPT.MIN_RMT_KW.SAMP_TUNE"), -600.0 / 180 * 1000, 0.01);
  b.set("IFACE_IN_SPEED.USE_MIN_LD.B_NAME", 1);
  b.write("RMT_SETPT.MIN_RMT_KW.TUNE", -5000);
  b.run_ms(320);
  EXPECT_NEAR(b.get("RMT_SETPT.MIN_RMT_KW.SAMP_TUNE"), 100, 1e-3);
}

TEST_F(Ctrl3Speed, EnablePulseDisablesTheAuxiliaryAndSingleValveRemoteSetpoints) {
  // The remote speed setpoint, on-line dynamics; the auxiliary and the
  // exhaust remote setpoints configured with controllers under enable
  // control, both enabled.
  b.set("IFACE_IN_SPEED.USE_RMT_SPD_SP.B_NAME", 1);
  b.set("SPD_DYN.HI_GAINS.OR", 1);
  b.set("IFACE_IN_AUX.AUX_RMT.B_NAME", 1);
  b.set("IFACE_IN_AUX.AUX_CTRL_EN.B_NAME", 1);
  b.set("IFACE_IN_EXH.EXH_RMT.B_NAME", 1);
  b.set("IFACE_IN_EXH.EXH_CTRL_EN.B_NAME", 1);
  b.run_ms(320);
  const auto command = [&](const char* pin) {
    b.set(pin, 1);
    b.run_ms(320);
    b.set(pin, 0);
    b.run_ms(320);
  };
  command("IFACE_IN_AUX.BW_RMT_AUX_EN.B_NAME");
  command("IFACE_IN_EXH.BW_RMT_EXH_EN.B_NAME");
  ASSERT_TRUE(b.on("RMT_AUX_EN.ENABLED.LATCH_R"));
  ASSERT_TRUE(b.on("RMT_EXH_EN.ENABLED.LATCH_R"));

  // Two valves: the exhaust controller's interface passes no pulse on.
  bool pulsed = false;
  b.set("IFACE_IN_SPEED.RMT_SPD_SP_EN.B_NAME", 1);
  for (int t = 0; t < 800; t += 80) {
    b.run_ms(80);
    pulsed = pulsed || b.on("RMT_ENBL.PLS_ENABL.B_ACTION");
  }
  b.set("IFACE_IN_SPEED.RMT_SPD_SP_EN.B_NAME", 0);
  EXPECT_TRUE(pulsed);
  EXPECT_TRUE(b.on("RMT_ENBL.RMT_SPD_KW_SW.B_SW"));
  EXPECT_TRUE(b.on("REMOTE.REM_SEL_SW.B_SW"));
  EXPECT_FALSE(b.on("RMT_AUX_EN.ENABLED.LATCH_R"));
  EXPECT_TRUE(b.on("RMT_EXH_EN.ENABLED.LATCH_R"));
  // Single valve: the interface passes the pulse, which disables the
  // exhaust remote setpoint of a controller under enable control only.
  b.set("IFACE_IN_EXH.EXH_CTRL_EN.B_NAME", 0);
  b.set("IFACE_IN_EXH.RMT_SPD_PLS_ENABL.B_NAME", 1);
  b.run_ms(160);
  b.set("IFACE_IN_EXH.RMT_SPD_PLS_ENABL.B_NAME", 0);
  b.run_ms(160);
  EXPECT_TRUE(b.on("RMT_EXH_EN.ENABLED.LATCH_R"));
  b.set("IFACE_IN_EXH.EXH_CTRL_EN.B_NAME", 1);
  b.set("IFACE_IN_EXH.RMT_SPD_PLS_ENABL.B_NAME", 1);
  b.run_ms(160);
  b.set("IFACE_IN_EXH.RMT_SPD_PLS_ENABL.B_NAME", 0);
  b.run_ms(160);
  EXPECT_FALSE(b.on("RMT_EXH_EN.ENABLED.LATCH_R"));

  // Enabling the cascade or the auxiliary controller disables the remote
  // speed setpoint.
  b.set("CASC_ENBL.PLS_ENABL.B_ACTION", 1);
  b.run_ms(160);
  b.set("CASC_ENBL.PLS_ENABL.B_ACTION", 0);
  EXPECT_FALSE(b.on("RMT_ENBL.ENABLED.LATCH_R"));
  EXPECT_TRUE(b.on("RMT_ENBL.DISABLED.NOT"));
}

TEST_F(Ctrl3Speed, NotMatchedUntilTheSpeedReferenceIsWithinTheWindowOfTheTarget) {
  b.set("IFACE_IN_SPEED.USE_RMT_SPD_SP.B_NAME", 1);
  b.set("SPD_DYN.HI_GAINS.OR", 1);
  b.set("SPDC.RMT_SPD_KW_SW.A_SW", -3600);  // a negative target matches by magnitude too
  b.set("SPDC.SPEED_REF.RAMP", -3500);
  b.run_ms(320);
  b.set("MOD_BW.BW_CMD.SEL_15", 1);
  b.run_ms(2000);
  ASSERT_TRUE(b.on("REMOTE.REM_SEL_SW.B_SW"));
  EXPECT_TRUE(b.on("REMOTE.N_MTCH_RTE.LATCH"));
  b.set("SPDC.SPEED_REF.RAMP", -3601.5);  // within 1.8 rpm
  b.run_ms(320);
  EXPECT_FALSE(b.on("REMOTE.N_MTCH_RTE.LATCH"));
  // The entered setpoint is not permitted while the remote one is selected.
  b.set("CASC_RATE.N_CASC_EN.NOT", 1);
  b.set("START.RUN_CMD.LATCH_R", 1);
  b.set("LOAD_SHARE.N_LS_CTRL.NOT", 1);
  b.run_ms(160);
  EXPECT_TRUE(b.on("REMOTE.NOT_ENTR.NOT"));
  b.set("MOD_BW.BW_CMD.SEL_16", 1);
  b.run_ms(320);
  EXPECT_FALSE(b.on("REMOTE.REM_SEL_SW.B_SW"));
  EXPECT_TRUE(b.on("REMOTE.ENTR_ENBL.AND"));
}

}  // namespace
