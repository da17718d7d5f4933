// The actuator channels on the bench: demand and shutdown by function, the
// readout, forcing and its release, the simulation switch, configuration and
// calibration sampling, the scale check and the force setpoint commands.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/application/ao2_bench.h"

namespace {

// Drives the actuator channels through their 160 ms half, which samples settings and moves the
// force setpoint, and their 10 ms half, which forms demand and shutdown and hands them to a fake
// driver. Channel settings such as the function go in with write() and are taken by configure(),
// while live signals are set directly between passes. Percent becomes current over the configured
// span: with 4 and 20 mA, 25 % gives 4 + 16 x 0.25 = 8 mA.
constexpr RateGroup R10 = RateGroup::R10, R160 = RateGroup::R160;
const std::string A1 = "CNFG_ACT.ACT_01.", A2 = "CNFG_ACT.ACT_02.";

struct Actuator : ::testing::Test {
  ActBench b;
  // Selects a channel function by the configuration route and confirms that it was sampled. A
  // failed ASSERT returns from this helper only, so the calling test still runs on.
  void function(const std::string& ch, int f) {
    b.write(ch + "FUNCT.IN", f);
    b.configure();
    ASSERT_EQ(b.get(ch + "FUNCT_INT.I_NAME"), f);
  }
  // Sets the three valve demands in percent; functions 2, 3 and 5 pick HP, HP2 and LP in that
  // order.
  void valves(double hp, double hp2, double lp) {
    b.set("IFACE_OUT_VLV.HP_DMD.A_NAME", hp);
    b.set("IFACE_OUT_VLV.HP2_DMD.A_NAME", hp2);
    b.set("IFACE_OUT_VLV.LP_DMD.A_NAME", lp);
  }
};

TEST_F(Actuator, DemandAndShutdownFollowTheFunction) {
  valves(30, 40, 50);
  b.set("DRVR_SCALE.SDDRV_HP.B_NAME", 1);  // the HP output tripped, HP2 and LP not
  const struct {
    int f;
    double demand;
    // Function 1 is shut down by itself with 0 % demand. Function 2 keeps its 30 % demand although
    // its output is tripped: the trip shows in the shutdown flag, not in the demand.
    int sd;
  } rows[] = {{1, 0, 1}, {2, 30, 1}, {3, 40, 0}, {4, 0, 0}, {5, 50, 0}};
  for (const auto& r : rows) {
    function(A2, r.f);
    b.pass(R10);
    EXPECT_EQ(b.get(A2 + "DEMAND_OUT"), r.demand) << r.f;
    EXPECT_EQ(b.get(A2 + "SD_OUT"), r.sd) << r.f;
    // Driver records count from 0, so ACT_02 is record 1.
    EXPECT_EQ(FakeActDriver::rec[1].shutdown, static_cast<std::uint32_t>(r.sd)) << r.f;
  }
  // A trip shuts HP2 and LP down outside calibration mode only; the readout never.
  b.set("DRVR_SCALE.SD_DRV.AND", 1);
  for (int f : {3, 5, 4}) {
    function(A2, f);
    // The previous round left calibration mode on, so it is cleared before the trip is looked at
    // again.
    b.set("CALMODE.CALMODE.B_NAME", 0);
    b.pass(R10);
    EXPECT_EQ(b.get(A2 + "SD.B_NAME"), f != 4) << f;
    b.set("CALMODE.CALMODE.B_NAME", 1);
    b.pass(R10);
    EXPECT_EQ(b.get(A2 + "SD.B_NAME"), 0) << f;
  }
}

TEST_F(Actuator, DefaultsAtStartAreFunctionOneShutDown) {
  // A plain frame without configure(), so the default function 2 of ACT_01 is present at the input
  // but not yet sampled.
  b.frame();
  EXPECT_EQ(b.get(A1 + "FUNCT.IN"), 2);
  EXPECT_EQ(b.get(A2 + "FUNCT.IN"), 1);
  EXPECT_EQ(b.get(A1 + "FUNCT_INT_OUT"), 1);  // the sampled function starts at 1
  EXPECT_EQ(b.get(A1 + "SD_OUT"), 1);
  EXPECT_EQ(b.get(A1 + "MA_0_OUT"), 4);
  EXPECT_EQ(b.get(A1 + "MA_100_OUT"), 20);
  EXPECT_EQ(b.get(A1 + "RANGE_OUT"), 1);
  EXPECT_EQ(b.text(A1 + "FUNCT_STRG_OUT"), "Not Used");
  EXPECT_EQ(b.text(A1 + "TAG_OUT"), "ACT 01");
  EXPECT_EQ(b.text(A2 + "TAG_OUT"), "ACT 02 Tag");
  EXPECT_EQ(b.text(A2 + "ENG_UNITS_OUT"), "%");
}

TEST_F(Actuator, ReadoutScalesTheSelectedSignal) {
  b.write(A2 + "RO_FUNCT.IN", 2);
  b.write(A2 + "RO_HI.IN", 200);
  function(A2, 4);
  b.set("AO_MUX.SEL_OUTS.LIST_2", 50);
  b.pass(R10);
  // 50 on a readout range of 0..200 is 25 %.
  EXPECT_EQ(b.get(A2 + "OUTPUT.CALCULATE"), 25);
  EXPECT_EQ(b.get(A2 + "DEMAND.A_NAME"), 25);
  EXPECT_FLOAT_EQ(FakeActDriver::rec[1].demand, 8.0f);  // 4 .. 20 mA
  // The texts and readout flags are published by the 160 ms half, so they are read only after this
  // pass.
  b.pass(R160);
  EXPECT_EQ(b.text(A2 + "FUNCT_STRG_OUT"), "Readout");
  EXPECT_EQ(b.text(A2 + "ENG_UNITS_OUT"), "ACT 02 RO Eng Units");
  EXPECT_EQ(b.text(A2 + "RO_STRING_OUT"), "Actual Shaft Speed");
  EXPECT_EQ(b.get(A2 + "RO_FUNCT_INT_OUT"), 2);
  EXPECT_EQ(b.get(A2 + "IS_RO_OUT"), 1);
  // Not limited here; a zero-width range reads 0 %.
  b.set("AO_MUX.SEL_OUTS.LIST_2", 300);
  b.pass(R10);
  EXPECT_EQ(b.get(A2 + "OUTPUT.CALCULATE"), 150);
  b.write(A2 + "RO_HI.IN", 0);
  // configure() also brings the fast half up to date: the result drops from 150 to 0 with no
  // separate 10 ms pass.
  b.configure();
  EXPECT_EQ(b.get(A2 + "OUTPUT.CALCULATE"), 0);
}

TEST_F(Actuator, ForcedReadoutReleasesAtTheReleaseRate) {
  b.write(A2 + "RO_FUNCT.IN", 2);
  b.write(A2 + "RO_HI.IN", 200);
  function(A2, 4);
  b.set("AO_MUX.SEL_OUTS.LIST_2", 40);  // 20 %
  b.set("HP_DRIVER.STRK_LTCH.LATCH_R", 1);
  b.set("CALMODE.NOTCALMODE.B_NAME", 0);
  // Forcing needs the stroke latch set and NOTCALMODE at 0, and the 160 ms half has to run to pass
  // that on.
  b.pass(R160);
  // The 160 ms half works out this ramp, so the test value goes in after its pass and before the
  // 10 ms pass that uses it.
  b.set(A2 + "FORCE_SETPT.RAMP", 80);
  b.pass(R10);
  EXPECT_EQ(b.get(A2 + "DEMAND.A_NAME"), 80);
  EXPECT_EQ(b.get(A2 + "ACT_FORCE.FRC"), 1);
  b.set("HP_DRIVER.STRK_LTCH.LATCH_R", 0);
  b.pass(R160);
  // The release steps down from the last output by 10 % per 10 ms pass, 80 to 70 and so on, until
  // it meets the normal 20 %. The force flag clears in the pass that arrives there.
  for (double want : {70, 60, 50, 40, 30}) {
    b.pass(R10);
    EXPECT_FLOAT_EQ(b.get(A2 + "DEMAND.A_NAME"), want);
  }
  b.pass(R10);
  EXPECT_FLOAT_EQ(b.get(A2 + "DEMAND.A_NAME"), 20);  // the sixth pass
  EXPECT_EQ(b.get(A2 + "ACT_FORCE.FRC"), 0);
}

TEST_F(Actuator, ReleaseEndsAtOnceWhenTheNormalValueJumpsPast) {
  valves(0, 0, 0);
  function(A2, 2);
  b.set("HP_DRIVER.STRK_LTCH.LATCH_R", 1);
  b.set("CALMODE.NOTCALMODE.B_NAME", 0);
  b.pass(R160);
  b.set(A2 + "FORCE_SETPT.RAMP", 80);
  b.set("IFACE_OUT_VLV.HP_DMD.A_NAME", 20);
  b.pass(R10);
  EXPECT_EQ(b.get(A2 + "DEMAND.A_NAME"), 20);  // a valve output keeps its demand
  b.set(A2 + "CNFG_AS_ACT.AND", 0);             // as for a readout: forced value out
  b.pass(R10);
  EXPECT_EQ(b.get(A2 + "DEMAND.A_NAME"), 80);
  b.set("HP_DRIVER.STRK_LTCH.LATCH_R", 0);
  b.pass(R160);
  b.pass(R10);
  EXPECT_FLOAT_EQ(b.get(A2 + "DEMAND.A_NAME"), 70);
  // The normal value moves from 20 to 90, past the releasing output at 70. The output takes 90 at
  // once instead of ramping on, and the force flag clears one pass later.
  b.set("IFACE_OUT_VLV.HP_DMD.A_NAME", 90);
  b.pass(R10);
  EXPECT_FLOAT_EQ(b.get(A2 + "DEMAND.A_NAME"), 90);
  EXPECT_EQ(b.get(A2 + "ACT_FORCE.FRC"), 1);
  b.pass(R10);
  EXPECT_EQ(b.get(A2 + "ACT_FORCE.FRC"), 0);
}

TEST_F(Actuator, SimulationPutsOutTheCurrentAtZeroPlusTheOffset) {
  valves(50, 0, 0);
  b.write("CNFG_ACT.ACT_02_OFFSET.IN", 2);
  function(A2, 2);
  b.set("SPEED_SIM.SIM_MODE_ACTS.B_NAME", 1);
  b.pass(R10);
  EXPECT_EQ(b.get("CNFG_ACT.SIM_MODE2.A_SW"), 0);
  EXPECT_EQ(b.get("VANTAT92_IO.ACT_02.ACT_VANTA"), 0);
  // The demand is replaced by 0 %, but the offset still counts: 4 + 0 + 2 = 6 mA.
  EXPECT_FLOAT_EQ(FakeActDriver::rec[1].demand, 6.0f);
  b.set("SPEED_SIM.SIM_MODE_ACTS.B_NAME", 0);
  b.pass(R10);
  EXPECT_FLOAT_EQ(FakeActDriver::rec[1].demand, 14.0f);  // 4 + 8 + 2
}

TEST_F(Actuator, ScaleCheckTripsOnlyTheValveFunctions) {
  for (int f = 1; f <= 5; ++f) {
    // The sampled values are written directly, which lets the check see currents without going
    // through configuration.
    b.set(A1 + "ACT_FUNCTION.SAMP_ITUNE", f);
    b.set(A1 + "ACT_MIN_VAL.SAMP_TUNE", 20);
    b.set(A1 + "ACT_MAX_VAL.SAMP_TUNE", 20);
    b.pass(R160);
    const bool readout = f == 4;
    EXPECT_EQ(b.get("CNFG_ACT.ACT1_SCALE_CHECK.A_COMPARE"), !readout) << f;
    EXPECT_EQ(b.get("CNFG_ACT.ACT1_SCALE_CHECK.A_EQUAL"), !readout) << f;
    // Function 1 fails the comparison as well but raises no trip; only the valve functions 2, 3
    // and 5 do.
    EXPECT_EQ(b.get("CNFG_ACT.ACT_SCALE_SD.OR"), f == 2 || f == 3 || f == 5) << f;
    if (!readout) {
      // The span is 20 - 20 = 0, and the divide block answers with this large finite number.
      EXPECT_EQ(b.get("CNFG_ACT.MA_TO_DEC.DIVIDE"), 1e34f) << f;
    }
  }
  // At 0 % above 100 % trips too; below does not.
  b.set(A1 + "ACT_FUNCTION.SAMP_ITUNE", 3);
  b.set(A1 + "ACT_MIN_VAL.SAMP_TUNE", 21);
  // 21 mA at 0 % lies above the 20 mA at 100 %, so the span is negative.
  b.pass(R160);
  EXPECT_EQ(b.get("CNFG_ACT.ACT_SCALE_SD.OR"), 1);
  b.set(A1 + "ACT_MIN_VAL.SAMP_TUNE", 4);
  b.write("CNFG_ACT.ACT_01_OFFSET.IN", -4);
  b.pass(R160);
  EXPECT_EQ(b.get("CNFG_ACT.ACT_SCALE_SD.OR"), 0);
  EXPECT_EQ(b.get("CNFG_ACT.RANGE1.SUBTRACT"), 16);
  // The offset of -4 mA over the 16 mA span is -0.25, or -25 %.
  EXPECT_EQ(b.get("CNFG_ACT.MA_TO_PCT.MULTIPLY"), -25);
  // ACT_02's check feeds the same trip.
  b.set(A2 + "ACT_FUNCTION.SAMP_ITUNE", 5);
  b.set(A2 + "ACT_MIN_VAL.SAMP_TUNE", 30);
  b.pass(R160);
  // ACT_01 passed its check just above, so the common trip can come only from ACT_02.
  EXPECT_EQ(b.get("CNFG_ACT.ACT2_SCALE_SD.AND"), 1);
  EXPECT_EQ(b.get("CNFG_ACT.ACT_SCALE_SD.OR"), 1);
}

TEST_F(Actuator, CurrentsAreSampledInConfigurationAndCalibration) {
  b.write(A1 + "RANGE_C", 2);
  b.write(A1 + "MA_100_RNG1_C", 215);
  b.write(A1 + "MA_0_RNG1_C", -5);
  b.configure();
  EXPECT_EQ(b.get(A1 + "RANGE_OUT"), 1);
  // The entered 215 mA is limited to 210, while -5 mA at 0 % is taken as it is.
  EXPECT_EQ(b.get(A1 + "ACT_MAX_VAL.SAMP_TUNE"), 210);
  EXPECT_EQ(b.get(A1 + "MA_100_OUT"), 210);
  EXPECT_EQ(b.get(A1 + "MA_0_OUT"), -5);
  // Outside configuration an edit waits; in calibration mode the calibration
  // pulse takes the currents (not the stage).
  b.write(A1 + "MA_100_RNG1_C", 150);
  b.write(A1 + "RANGE_C", 1);
  b.frame();
  b.frame();
  EXPECT_EQ(b.get(A1 + "MA_100_OUT"), 210);
  b.set("CALMODE.CALMODE.B_NAME", 1);
  for (int k = 0; k < 3; ++k) {
    // The signal goes 1, 0, 1 with a frame after each change, so it rises anew within the loop.
    b.set("CALMODE.CAL_SAMPL_OK.B_NAME", k % 2 == 0);
    b.frame();
  }
  EXPECT_EQ(b.get(A1 + "MA_100_OUT"), 150);
  EXPECT_EQ(b.get(A1 + "RANGE_OUT"), 1);
}

TEST_F(Actuator, WizardFunctionIsSampledWithinOneToFive) {
  b.set("CNFG_WIZ.WIZARD.B_NAME", 1);
  // With the wizard on, the function comes from this input instead of FUNCT.IN, and 7 is limited
  // to 5.
  b.write("CNFG_ACT.WIZFUN_ACT1.IN", 7);
  b.configure();
  EXPECT_EQ(b.get(A1 + "FUNCT_INT_OUT"), 5);
  EXPECT_EQ(b.text(A1 + "FUNCT_STRG_OUT"), "LP Demand");
}

// Force setpoint commands while the valve drivers are stroked in calibration.
struct ActForcing : Actuator {
  void SetUp() override {
    b.write("CNFG_ACT.ACT_FORCE_RATE.TUNE", 100);  // 16 % per pass
    b.set("HP_DRIVER.STRK_LTCH.LATCH_R", 1);
    b.set("CALMODE.NOTCALMODE.B_NAME", 0);
    // Only the 160 ms half runs here; it takes in the new rate and the force enable before a test
    // gives its first command.
    b.pass(R160, 4);
  }
  double sp() const { return b.get(A2 + "FORCE_SETPT.RAMP"); }
};

TEST_F(ActForcing, GoToValueRampsToItExactly) {
  EXPECT_EQ(b.get(A2 + "ENTR_SETPT.SAMP_TUNE"), 0);  // restarted at 0 by the enable
  b.write(A2 + "ENTR_SETPT.TUNE", 37.5);
  b.write(A2 + "COMMANDS.IN_5", 1);
  b.pass(R160);
  // The command is held for one pass only; the move goes on by itself until the target is reached.
  b.write(A2 + "COMMANDS.IN_5", 0);
  // Allows up to three passes for the first step, so the delay of the command is left open. If
  // nothing moves, the loop ends and the check for 16 fails.
  int k = 0;
  while (sp() == 0 && k++ < 3) b.pass(R160);
  EXPECT_FLOAT_EQ(sp(), 16);
  b.pass(R160);
  EXPECT_FLOAT_EQ(sp(), 32);
  b.pass(R160);
  // A full step would give 48, so the last one is cut to land on 37.5. The command is still active
  // in this pass and drops in the next.
  EXPECT_EQ(sp(), 37.5);
  EXPECT_EQ(b.get(A2 + "FORCE_SETPT.P_LIM_3"), 1);
  EXPECT_EQ(b.get(A2 + "GOTO_CMD.B_ACTION"), 1);
  b.pass(R160);
  EXPECT_EQ(b.get(A2 + "GOTO_CMD.B_ACTION"), 0);
  EXPECT_EQ(sp(), 37.5);
  // The 10 ms half publishes it.
  b.pass(R10);
  EXPECT_EQ(b.get(A2 + "FORCE_SP_OUT"), 37.5);
}

TEST_F(ActForcing, GoToMaximumRunsOnAndStrokeLatchDropReturnsToZero) {
  b.write(A2 + "COMMANDS.IN_3", 1);
  b.pass(R160);
  b.write(A2 + "COMMANDS.IN_3", 0);
  // 100 / 16 needs seven steps, and the passes run here leave some to spare.
  for (int k = 0; k < 8; ++k) b.pass(R160);
  EXPECT_EQ(sp(), 100);
  b.write(A2 + "ENTR_SETPT.TUNE", 60);
  b.write(A2 + "COMMANDS.IN_5", 1);
  b.pass(R160);
  b.write(A2 + "COMMANDS.IN_5", 0);
  for (int k = 0; k < 5; ++k) b.pass(R160);
  EXPECT_EQ(sp(), 60);
  b.set("HP_DRIVER.STRK_LTCH.LATCH_R", 0);
  b.pass(R160);
  // The setpoint falls from 60 to 0 in one pass, not at 16 % per pass.
  EXPECT_EQ(sp(), 0);
  EXPECT_EQ(b.get(A2 + "FRC_LWR.B_ACTION"), 1);
}

TEST_F(ActForcing, RaiseMovesWhileHeldAndExpiresAfter376Passes) {
  b.write("CNFG_ACT.ACT_FORCE_RATE.TUNE", 1);
  b.pass(R160);
  b.write(A2 + "COMMANDS.IN_1", 1);
  b.pass(R160, 3);
  EXPECT_NEAR(sp(), 0.48, 1e-5);
  // 3 + 373 = 376 passes held. At 0.16 % each the setpoint is near 60 %, well short of 100, so the
  // stop that follows comes from the command expiring and not from the upper limit.
  b.pass(R160, 373);
  EXPECT_EQ(b.get(A2 + "COMMANDS.OUT_1"), 1);
  b.pass(R160);
  EXPECT_EQ(b.get(A2 + "COMMANDS.OUT_1"), 0);
  const double held = sp();
  // IN_1 is still 1 here; an expired command does not start again while it stays held.
  b.pass(R160, 3);
  EXPECT_EQ(sp(), held);
}

}  // namespace
