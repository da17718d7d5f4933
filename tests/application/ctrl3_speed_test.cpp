// The remote speed and load setpoint on the bench: the load setpoint turned
// into a speed under droop, the rates in speed units and their limits, the
// ranges derived at power-up, and the enable pulse that disables the
// competing remote setpoints.
#include <gtest/gtest.h>

#include "tests/application/ctrl3_bench.h"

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
