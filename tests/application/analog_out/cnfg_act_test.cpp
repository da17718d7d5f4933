// The actuator channels on the bench: demand and shutdown by function, the
// readout, forcing and its release, the simulation switch, configuration and
// calibration sampling, the scale check and the force setpoint commands.
//
// The board actuator output blocks and the driver-shutdown pieces: the record
// they write and the order of the driver calls, the demand limits, the stage
// latched at start-up with the current range it allows, the dither, the fault
// summary and the display copies.
//
// The actuator channels, the board actuator blocks, the driver-shutdown
// pieces and the node analog outputs in the whole application's link: the
// exact stubs they leave, the interface pins of the actuator channels, the
// settings with their defaults, limits, service names and levels, and the
// order of their pieces in the task functions they share.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/link_checks.h"
#include "tests/application/analog_out/analog_out.h"

namespace {

// Tests the actuator outputs on three levels: running them on a bench with a recording driver,
// reading the order of their steps in the linked application, and comparing the declared settings.
// On the bench a setting takes effect only after it has been sampled in configuration frames; R160
// passes then work out ranges, texts and force commands, and R10 passes select the demand, decide
// the shutdown and call the driver. The driver's record is static and indexed from board channel
// 6, so rec[1] belongs to ACT_02. Values set between two passes reach the output only when the
// group that reads them runs.
constexpr RateGroup R10 = RateGroup::R10, R160 = RateGroup::R160;
const std::string A1 = "CNFG_ACT.ACT_01.", A2 = "CNFG_ACT.ACT_02.";

// Gives each test its own bench, not in calibration mode, with helpers for choosing a function and
// driving the three valve demands.
struct Actuator : ::testing::Test {
  ActBench b;
  // Writing the setting alone changes nothing: configure() locks the I/O, pulses the sampling for
  // four frames and then runs one frame outside configuration. The check makes sure the function
  // was really taken; if it fails, only this helper returns and the test goes on. Calling it
  // samples the channel's other settings as well, so write those first.
  void function(const std::string& ch, int f) {
    b.write(ch + "FUNCT.IN", f);
    b.configure();
    ASSERT_EQ(b.get(ch + "FUNCT_INT.I_NAME"), f);
  }
  // Sets the neighbour sheet's demands in percent; the outputs follow at the next R10 pass.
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
    int sd;
  } rows[] = {{1, 0, 1}, {2, 30, 1}, {3, 40, 0}, {4, 0, 0}, {5, 50, 0}};
  // Demands of 30, 40 and 50 differ so that a wrong selection shows. Function 1 is shut down
  // without a trip; function 4, the readout, puts out 0 here and isn't shut down.
  for (const auto& r : rows) {
    function(A2, r.f);
    b.pass(R10);
    EXPECT_EQ(b.get(A2 + "DEMAND_OUT"), r.demand) << r.f;
    EXPECT_EQ(b.get(A2 + "SD_OUT"), r.sd) << r.f;
    EXPECT_EQ(FakeActDriver::rec[1].shutdown, static_cast<std::uint32_t>(r.sd)) << r.f;
  }
  // A trip shuts HP2 and LP down outside calibration mode only; the readout never.
  b.set("DRVR_SCALE.SD_DRV.AND", 1);
  // Function 2 isn't in this loop because its shutdown comes from the HP trip set above, not from
  // this signal.
  for (int f : {3, 5, 4}) {
    function(A2, f);
    b.set("CALMODE.CALMODE.B_NAME", 0);
    b.pass(R10);
    EXPECT_EQ(b.get(A2 + "SD.B_NAME"), f != 4) << f;
    // Calibration mode masks the trip, which lets the outputs be stroked while the turbine is
    // tripped.
    b.set("CALMODE.CALMODE.B_NAME", 1);
    b.pass(R10);
    EXPECT_EQ(b.get(A2 + "SD.B_NAME"), 0) << f;
  }
}

TEST_F(Actuator, DefaultsAtStartAreFunctionOneShutDown) {
  // No configuration has run, so the setting of ACT_01 reads 2 while the function in force is
  // still 1, with the output shut down and the text "Not Used".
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
  // Readout function 2 takes the second list entry: 50 on a range of 0 to 200 is 25 %, which makes
  // 4 + 0.25 x 16 = 8 mA.
  b.set("AO_MUX.SEL_OUTS.LIST_2", 50);
  b.pass(R10);
  EXPECT_EQ(b.get(A2 + "OUTPUT.CALCULATE"), 25);
  EXPECT_EQ(b.get(A2 + "DEMAND.A_NAME"), 25);
  EXPECT_FLOAT_EQ(FakeActDriver::rec[1].demand, 8.0f);  // 4 .. 20 mA
  // The texts and the copies of the selection belong to the R160 half, so the R10 pass above has
  // not refreshed them.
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
  // The low end is 0 as well, so the range has no width and the division by it must be kept out.
  b.write(A2 + "RO_HI.IN", 0);
  b.configure();
  EXPECT_EQ(b.get(A2 + "OUTPUT.CALCULATE"), 0);
}

TEST_F(Actuator, ForcedReadoutReleasesAtTheReleaseRate) {
  b.write(A2 + "RO_FUNCT.IN", 2);
  b.write(A2 + "RO_HI.IN", 200);
  function(A2, 4);
  b.set("AO_MUX.SEL_OUTS.LIST_2", 40);  // 20 %
  // Forcing needs the stroke latch set and the not-in-calibration flag cleared; the R160 pass
  // works the enable out from them.
  b.set("HP_DRIVER.STRK_LTCH.LATCH_R", 1);
  b.set("CALMODE.NOTCALMODE.B_NAME", 0);
  b.pass(R160);
  // Set directly, after the R160 pass, so the R10 pass takes 80 without waiting for the ramp.
  b.set(A2 + "FORCE_SETPT.RAMP", 80);
  b.pass(R10);
  EXPECT_EQ(b.get(A2 + "DEMAND.A_NAME"), 80);
  EXPECT_EQ(b.get(A2 + "ACT_FORCE.FRC"), 1);
  b.set("HP_DRIVER.STRK_LTCH.LATCH_R", 0);
  b.pass(R160);
  // The default release rate of 1000 % per second is 10 % in a 10 ms pass, so 80 needs six passes
  // to reach the normal 20; these are the first five.
  for (double want : {70, 60, 50, 40, 30}) {
    b.pass(R10);
    EXPECT_FLOAT_EQ(b.get(A2 + "DEMAND.A_NAME"), want);
  }
  b.pass(R10);
  EXPECT_FLOAT_EQ(b.get(A2 + "DEMAND.A_NAME"), 20);  // the sixth pass
  // The force flag drops in the same pass that brings the output back to its normal value.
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
  // The first pass of the release: 80 less one step of 10.
  b.pass(R10);
  EXPECT_FLOAT_EQ(b.get(A2 + "DEMAND.A_NAME"), 70);
  // The release was falling from 80 towards 20. A normal value of 90 now lies above the 70 put
  // out, so the output goes to it at once and doesn't climb in steps of 10.
  b.set("IFACE_OUT_VLV.HP_DMD.A_NAME", 90);
  b.pass(R10);
  EXPECT_FLOAT_EQ(b.get(A2 + "DEMAND.A_NAME"), 90);
  // The flag stays on for the pass that jumps and clears one pass later, unlike a release that
  // arrives by ramping.
  EXPECT_EQ(b.get(A2 + "ACT_FORCE.FRC"), 1);
  b.pass(R10);
  EXPECT_EQ(b.get(A2 + "ACT_FORCE.FRC"), 0);
}

TEST_F(Actuator, SimulationPutsOutTheCurrentAtZeroPlusTheOffset) {
  valves(50, 0, 0);
  // Written before the function is configured, so the R160 passes in there already carry the
  // offset to the output.
  b.write("CNFG_ACT.ACT_02_OFFSET.IN", 2);
  function(A2, 2);
  b.set("SPEED_SIM.SIM_MODE_ACTS.B_NAME", 1);
  b.pass(R10);
  EXPECT_EQ(b.get("CNFG_ACT.SIM_MODE2.A_SW"), 0);
  EXPECT_EQ(b.get("VANTAT92_IO.ACT_02.ACT_VANTA"), 0);
  // The simulated demand is 0 %, leaving the 4 mA at zero plus the 2 mA offset. Without simulation
  // 50 % of the 16 mA span adds another 8.
  EXPECT_FLOAT_EQ(FakeActDriver::rec[1].demand, 6.0f);
  b.set("SPEED_SIM.SIM_MODE_ACTS.B_NAME", 0);
  b.pass(R10);
  EXPECT_FLOAT_EQ(FakeActDriver::rec[1].demand, 14.0f);  // 4 + 8 + 2
}

TEST_F(Actuator, ScaleCheckTripsOnlyTheValveFunctions) {
  for (int f = 1; f <= 5; ++f) {
    // The sampled values are set directly, which skips configuration and lets each function meet
    // the same zero-width range of 20 to 20 mA.
    b.set(A1 + "ACT_FUNCTION.SAMP_ITUNE", f);
    b.set(A1 + "ACT_MIN_VAL.SAMP_TUNE", 20);
    b.set(A1 + "ACT_MAX_VAL.SAMP_TUNE", 20);
    b.pass(R160);
    const bool readout = f == 4;
    EXPECT_EQ(b.get("CNFG_ACT.ACT1_SCALE_CHECK.A_COMPARE"), !readout) << f;
    EXPECT_EQ(b.get("CNFG_ACT.ACT1_SCALE_CHECK.A_EQUAL"), !readout) << f;
    // Function 1 shows the scale error but doesn't trip on it; the readout, 4, doesn't even show
    // it.
    EXPECT_EQ(b.get("CNFG_ACT.ACT_SCALE_SD.OR"), f == 2 || f == 3 || f == 5) << f;
    // The range is 0 here, and the divide block answers a zero divisor with 1e34.
    if (!readout) {
      EXPECT_EQ(b.get("CNFG_ACT.MA_TO_DEC.DIVIDE"), 1e34f) << f;
    }
  }
  // At 0 % above 100 % trips too; below does not.
  b.set(A1 + "ACT_FUNCTION.SAMP_ITUNE", 3);
  b.set(A1 + "ACT_MIN_VAL.SAMP_TUNE", 21);
  b.pass(R160);
  EXPECT_EQ(b.get("CNFG_ACT.ACT_SCALE_SD.OR"), 1);
  b.set(A1 + "ACT_MIN_VAL.SAMP_TUNE", 4);
  b.write("CNFG_ACT.ACT_01_OFFSET.IN", -4);
  // The currents are now 4 and 20 mA, so the range is 16 and the offset of -4 comes to -4 / 16 x
  // 100 = -25 %.
  b.pass(R160);
  EXPECT_EQ(b.get("CNFG_ACT.ACT_SCALE_SD.OR"), 0);
  EXPECT_EQ(b.get("CNFG_ACT.RANGE1.SUBTRACT"), 16);
  EXPECT_EQ(b.get("CNFG_ACT.MA_TO_PCT.MULTIPLY"), -25);
  // ACT_02's check feeds the same trip.
  b.set(A2 + "ACT_FUNCTION.SAMP_ITUNE", 5);
  // 30 mA at 0 % lies above the channel's current at 100 %. ACT_01 is good at this point, so the
  // common trip below can only come from ACT_02.
  b.set(A2 + "ACT_MIN_VAL.SAMP_TUNE", 30);
  b.pass(R160);
  EXPECT_EQ(b.get("CNFG_ACT.ACT2_SCALE_SD.AND"), 1);
  EXPECT_EQ(b.get("CNFG_ACT.ACT_SCALE_SD.OR"), 1);
}

TEST_F(Actuator, CurrentsAreSampledInConfigurationAndCalibration) {
  b.write(A1 + "RANGE_C", 2);
  b.write(A1 + "MA_100_RNG1_C", 215);
  b.write(A1 + "MA_0_RNG1_C", -5);
  b.configure();
  // The setting counts the stages from 1 and the sampled value from 0, so RANGE_C 2 reads as 1
  // here.
  EXPECT_EQ(b.get(A1 + "RANGE_OUT"), 1);
  // The setting itself takes up to 220, but the sampled current is limited to 210, so 215 arrives
  // as 210.
  EXPECT_EQ(b.get(A1 + "ACT_MAX_VAL.SAMP_TUNE"), 210);
  EXPECT_EQ(b.get(A1 + "MA_100_OUT"), 210);
  EXPECT_EQ(b.get(A1 + "MA_0_OUT"), -5);
  // Outside configuration an edit waits; in calibration mode the calibration
  // pulse takes the currents (not the stage).
  b.write(A1 + "MA_100_RNG1_C", 150);
  b.write(A1 + "RANGE_C", 1);
  // Two frames without a sample pulse, to show that the edits above stay pending.
  b.frame();
  b.frame();
  EXPECT_EQ(b.get(A1 + "MA_100_OUT"), 210);
  b.set("CALMODE.CALMODE.B_NAME", 1);
  // The pulse goes 1, 0, 1, so there is a rising edge whatever state it was in before.
  for (int k = 0; k < 3; ++k) {
    b.set("CALMODE.CAL_SAMPL_OK.B_NAME", k % 2 == 0);
    b.frame();
  }
  EXPECT_EQ(b.get(A1 + "MA_100_OUT"), 150);
  // Had the stage been sampled as well, the RANGE_C of 1 written above would make this 0.
  EXPECT_EQ(b.get(A1 + "RANGE_OUT"), 1);
}

TEST_F(Actuator, WizardFunctionIsSampledWithinOneToFive) {
  b.set("CNFG_WIZ.WIZARD.B_NAME", 1);
  b.write("CNFG_ACT.WIZFUN_ACT1.IN", 7);
  b.configure();
  // The wizard's setting accepts up to 20, so it is the sampled function's own limit of 1 to 5
  // that cuts 7 down to 5.
  EXPECT_EQ(b.get(A1 + "FUNCT_INT_OUT"), 5);
  EXPECT_EQ(b.text(A1 + "FUNCT_STRG_OUT"), "LP Demand");
}

// Force setpoint commands while the valve drivers are stroked in calibration.
struct ActForcing : Actuator {
  // Opens forcing for the tests below. A rate of 100 % per second over a 0.16 s pass gives the 16
  // % steps they count in, and the four passes let the enable run through before a test gives its
  // first command.
  void SetUp() override {
    b.write("CNFG_ACT.ACT_FORCE_RATE.TUNE", 100);  // 16 % per pass
    b.set("HP_DRIVER.STRK_LTCH.LATCH_R", 1);
    b.set("CALMODE.NOTCALMODE.B_NAME", 0);
    b.pass(R160, 4);
  }
  // Reads the ramp itself, which moves in R160 passes; the published FORCE_SP_OUT lags until an
  // R10 pass has run.
  double sp() const { return b.get(A2 + "FORCE_SETPT.RAMP"); }
};

TEST_F(ActForcing, GoToValueRampsToItExactly) {
  EXPECT_EQ(b.get(A2 + "ENTR_SETPT.SAMP_TUNE"), 0);  // restarted at 0 by the enable
  b.write(A2 + "ENTR_SETPT.TUNE", 37.5);
  // Held for a single pass like a push button; the move must go on after the command is gone.
  b.write(A2 + "COMMANDS.IN_5", 1);
  b.pass(R160);
  b.write(A2 + "COMMANDS.IN_5", 0);
  // The command may take some passes to start the ramp, so the test waits for the first step, up
  // to three passes, and counts from there.
  int k = 0;
  while (sp() == 0 && k++ < 3) b.pass(R160);
  EXPECT_FLOAT_EQ(sp(), 16);
  b.pass(R160);
  EXPECT_FLOAT_EQ(sp(), 32);
  b.pass(R160);
  // Only 5.5 are left after 32, less than a step of 16, and the ramp must stop on the target and
  // not run to 48.
  EXPECT_EQ(sp(), 37.5);
  EXPECT_EQ(b.get(A2 + "FORCE_SETPT.P_LIM_3"), 1);
  EXPECT_EQ(b.get(A2 + "GOTO_CMD.B_ACTION"), 1);
  // The command still reads active in the pass that arrives and is cleared in the next one,
  // without moving the setpoint.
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
  // From 0 to 100 takes seven steps of 16 %, the last one cut short, so eight passes leave room
  // for the start.
  for (int k = 0; k < 8; ++k) b.pass(R160);
  EXPECT_EQ(sp(), 100);
  b.write(A2 + "ENTR_SETPT.TUNE", 60);
  b.write(A2 + "COMMANDS.IN_5", 1);
  b.pass(R160);
  b.write(A2 + "COMMANDS.IN_5", 0);
  // Going down from 100 to 60 takes three steps: 84, 68, then 60 exactly.
  for (int k = 0; k < 5; ++k) b.pass(R160);
  EXPECT_EQ(sp(), 60);
  b.set("HP_DRIVER.STRK_LTCH.LATCH_R", 0);
  b.pass(R160);
  // The fall from 60 to 0 happens in one pass and is not bound to the 16 % step.
  EXPECT_EQ(sp(), 0);
  EXPECT_EQ(b.get(A2 + "FRC_LWR.B_ACTION"), 1);
}

TEST_F(ActForcing, RaiseMovesWhileHeldAndExpiresAfter376Passes) {
  b.write("CNFG_ACT.ACT_FORCE_RATE.TUNE", 1);
  b.pass(R160);
  b.write(A2 + "COMMANDS.IN_1", 1);
  b.pass(R160, 3);
  // At 1 % per second a pass adds 0.16 %, so three passes make 0.48.
  EXPECT_NEAR(sp(), 0.48, 1e-5);
  // Together with the three passes above this makes 376, the last one in which the command still
  // counts; the next pass ends it.
  b.pass(R160, 373);
  EXPECT_EQ(b.get(A2 + "COMMANDS.OUT_1"), 1);
  b.pass(R160);
  EXPECT_EQ(b.get(A2 + "COMMANDS.OUT_1"), 0);
  const double held = sp();
  b.pass(R160, 3);
  // The input is still held at 1, so this shows that an expired command no longer moves the
  // setpoint.
  EXPECT_EQ(sp(), held);
}

}  // namespace

namespace {


TEST(ActDriverShutdowns, FollowTheTripOutsideCalibration) {
  ActBench b;
  const struct {
    int cal, sd_drv, lp_and;
    int redun, lp;
  } rows[] = {{0, 0, 1, 0, 0}, {0, 1, 1, 1, 1}, {1, 1, 1, 0, 0}, {0, 1, 0, 1, 0}, {1, 0, 0, 0, 0}};
  // The first output follows the trip unless calibration mode is on; the LP one needs its second
  // input as well. The row 0, 1, 0 tells them apart: the redundant driver shuts down and the LP
  // driver doesn't.
  for (const auto& r : rows) {
    b.set("CALMODE.CALMODE.B_NAME", r.cal);
    b.set("DRVR_SCALE.SD_DRV.AND", r.sd_drv);
    b.set("DRVR_LP.SD_DRV_AND.IN_2", r.lp_and);
    b.pass(R10);
    EXPECT_EQ(b.get("DRVR_REDUN.N_SD_DRVB.AND"), r.redun) << r.cal << r.sd_drv << r.lp_and;
    EXPECT_EQ(b.get("DRVR_LP.N_SD_DRVRS.AND"), r.lp) << r.cal << r.sd_drv << r.lp_and;
    EXPECT_EQ(b.get("DRVR_LP.SDDRV.B_NAME"), r.lp) << r.cal << r.sd_drv << r.lp_and;
    EXPECT_EQ(b.get("DRVR_LP.CAL_DRVRS.NOT"), !r.cal);
  }
}

struct ActBoard : ::testing::Test {
  ActBench b;
  // Prepares ACT_02 as the HP output on the 25 mA stage. The all-groups-run flag is still 0, so
  // the stage follows the configuration until a test sets that flag.
  void SetUp() override {
    b.write(A2 + "FUNCT.IN", 2);
    b.write(A2 + "RANGE_C", 1);
    b.configure();
  }
};

TEST_F(ActBoard, WritesTheRecordAndCallsTheDriverInOrder) {
  b.set("IFACE_OUT_VLV.HP_DMD.A_NAME", 50);
  b.write("CNFG_ACT.ACT_02_GAIN.IN", 1.5);
  b.write(A2 + "DITHER_C", 2);
  // The R160 half carries the new gain and dither over to the output blocks before the pass that
  // is examined.
  b.frame();
  // Cleared after the set-up, so the string holds the calls of exactly one pass.
  FakeActDriver::calls.clear();
  b.pass(R10);
  // Both blocks, ACT_01 first.
  EXPECT_EQ(FakeActDriver::calls,
            "command calc check readbacks demand output command calc check readbacks demand output ");
  // A reference into the static record, so it also shows what later passes write.
  const FakeActDriver::Record& r = FakeActDriver::rec[1];
  EXPECT_EQ(r.command, 0);
  // The gain acts on the demand: 50 % x 1.5 = 75 %.
  EXPECT_FLOAT_EQ(r.demand, 16.0f);  // 4 + 16 x 0.75
  EXPECT_FLOAT_EQ(r.slope, 517.86f);
  EXPECT_FLOAT_EQ(r.dither, 2.0f);
  EXPECT_EQ(r.shutdown, 0u);
}

TEST_F(ActBoard, DemandIsLimitedToMinusTenAndHundredTen) {
  const struct {
    double in, out;
  } rows[] = {{130, 110}, {110, 110}, {-50, -10}, {-10, -10}, {55, 55}};
  // Both limits are tried beyond and exactly at their value, with 55 as a demand that passes
  // unchanged.
  for (const auto& r : rows) {
    b.set("IFACE_OUT_VLV.HP_DMD.A_NAME", r.in);
    b.pass(R10);
    EXPECT_EQ(b.get("VANTAT92_IO.ACT_02.ACT_VANTA"), r.out) << r.in;
    EXPECT_EQ(b.get("CNFG_ACT.ACT_02_DISPLAY.A_NAME"), r.out) << r.in;
  }
  // The record keeps only the last row, 55 %: 4 + 16 x 0.55 = 12.8 mA.
  EXPECT_FLOAT_EQ(FakeActDriver::rec[1].demand, 12.8f);
}

TEST_F(ActBoard, StageIsLatchedAtStartUp) {
  b.set("IFACE_OUT_VLV.HP_DMD.A_NAME", 100);
  b.pass(R10);
  EXPECT_EQ(FakeActDriver::rec[1].command, 0);
  // From here on the block keeps the stage it has; while the flag is 0 a new configuration would
  // still change it.
  AllRgExecutedwMMM = 1;
  // The 200 mA stage configured while running: the block keeps the 25 mA
  // stage and its range, a negative current at 0 % is used as 0.
  b.write(A2 + "RANGE_C", 2);
  b.write(A2 + "MA_0_RNG1_C", -5);
  b.configure();
  EXPECT_EQ(b.get(A2 + "RANGE_OUT"), 1);
  EXPECT_EQ(b.get(A2 + "MA_100_OUT"), 200);
  EXPECT_EQ(b.get(A2 + "MA_0_OUT"), -5);
  b.pass(R10);
  const FakeActDriver::Record& r = FakeActDriver::rec[1];
  EXPECT_EQ(r.command, 0);
  EXPECT_FLOAT_EQ(r.slope, 517.86f);
  // At 100 % the block puts out 27.5 mA, held to what the 25 mA stage allows, although 200 mA are
  // configured.
  EXPECT_FLOAT_EQ(r.demand, 27.5f);
  // The 160 ms pins keep their values.
  EXPECT_EQ(b.get(A2 + "MA_100_OUT"), 200);
}

// Can't use the fixture above, because that one configures the 25 mA stage first. Here the 200 mA
// stage is the first one configured, with the flag still 0, so the driver receives command 1.
TEST(ActBoardStart, StageFollowsTheConfigurationUntilAllGroupsHaveRun) {
  ActBench b;
  b.write(A2 + "FUNCT.IN", 2);
  b.write(A2 + "RANGE_C", 2);
  b.configure();
  b.set("IFACE_OUT_VLV.HP_DMD.A_NAME", 100);
  b.pass(R10);
  const FakeActDriver::Record& r = FakeActDriver::rec[1];
  EXPECT_EQ(r.command, 1);
  EXPECT_FLOAT_EQ(r.slope, 67.546f);
  EXPECT_FLOAT_EQ(r.demand, 200.0f);
  b.write(A2 + "MA_100_RNG1_C", 220);
  // Ends with an R10 pass, so the record already holds the new output. 220 is a valid setting, but
  // sampling limits it to 210, which at 100 % is the current put out.
  b.configure();
  EXPECT_FLOAT_EQ(r.demand, 210.0f);
}

TEST_F(ActBoard, DitherNotPositiveIsPassedAsZero) {
  for (double d : {3.0, 0.0, -1.0}) {
    b.pass(RateGroup::R160);
    // Set between the two passes, so the R10 pass reads exactly this value, negative ones
    // included.
    b.set(A2 + "ACT_DITHER.A_NAME", d);
    b.pass(R10);
    EXPECT_FLOAT_EQ(FakeActDriver::rec[1].dither, d > 0 ? static_cast<float>(d) : 0.0f) << d;
  }
}

TEST_F(ActBoard, ReadbacksFaultsAndDisplayCopies) {
  // In order: source current, readback current, source fault, readback fault. The two currents
  // differ so that swapped copies would show.
  FakeActDriver::rec[1].readbacks = {12.5f, 11.0f, 1, 0};
  b.pass(R10);
  EXPECT_EQ(b.get("VANTAT92_IO.ACT_02.RDBK_SRC"), 12.5);
  EXPECT_EQ(b.get("CNFG_ACT.ACT_02_SRC.A_NAME"), 12.5);
  EXPECT_EQ(b.get("CNFG_ACT.ACT_02_RDBK.A_NAME"), 11);
  EXPECT_EQ(b.get("CNFG_ACT.ACT_02_SRC_FLT.B_NAME"), 1);
  EXPECT_EQ(b.get("CNFG_ACT.ACT_02_RDBK_FLT.B_NAME"), 0);
  EXPECT_EQ(b.get("CNFG_ACT.ACT_02_FLT_ANY.OR"), 1);
  EXPECT_EQ(b.get("CNFG_ACT.ACT_01_FLT_ANY.OR"), 0);
  EXPECT_EQ(FakeActDriver::rec[1].shutdown, 0u);  // faults change nothing of the output
  // With the readbacks back to zero the fault copy drops on the next pass, as nothing latches it;
  // the summary then stays on only through its third input.
  FakeActDriver::rec[1].readbacks = {};
  b.set("CNFG_ACT.ACT_02_FLT_ANY.IN_3", 1);
  b.pass(R10);
  EXPECT_EQ(b.get("CNFG_ACT.ACT_02_SRC_FLT.B_NAME"), 0);
  EXPECT_EQ(b.get("CNFG_ACT.ACT_02_FLT_ANY.OR"), 1);
}

}  // namespace

namespace {

// Returns the steps of each task function in running order, keyed by the function's name.
std::map<std::string, std::vector<std::string>> pass_order() { return test_support::pass_order_by_task(); }

// Links the application once for the suite, since the tests only read the result.
struct Ao2WholeApp : ::testing::Test {
  static inline std::unique_ptr<LinkReport> report;
  static void SetUpTestSuite() {
    report = std::make_unique<LinkReport>(test_support::link_whole_application());
  }
};

TEST_F(Ao2WholeApp, PiecesRunInTheirOrder) {
  ASSERT_TRUE(report->ok());
  auto listed = pass_order();
  // Picks out the steps that start with one of the prefixes and keeps their order. Steps of other
  // sheets drop out, so neighbours in the result may have foreign steps between them. An unknown
  // task name gives an empty list, not an exception.
  const auto only = [&](const std::string& task, const std::vector<std::string>& prefixes) {
    std::vector<std::string> v;
    for (const std::string& s : listed[task])
      for (const std::string& p : prefixes)
        if (s.rfind(p, 0) == 0) {
          v.push_back(s);
          // Without the break a step that matches two prefixes would be listed twice.
          break;
        }
    return v;
  };
  const std::string a1 = "CNFG_ACT.ACT_01.", a2 = "CNFG_ACT.ACT_02.";
  // _R10_TASK_17: ACT_01 to its simulation switch, the driver shutdowns,
  // ACT_01's shutdown and board output, then ACT_02.
  std::vector<std::string> want = {a1 + "FRC_LIN", a1 + "ACT_FORCE", a1 + "DEMAND", "CNFG_ACT.SIM_MODE1"};
  std::vector<std::string> drivers = {"DRVR_REDUN.CAL_DRVRSB", "DRVR_REDUN.N_SD_DRVB", "DRVR_LP.CAL_DRVRS",
                                      "DRVR_LP.SD_DRV_AND", "DRVR_LP.N_SD_DRVRS", "DRVR_LP.SDDRV"};
  // Appended in running order, because the finished list is compared as a whole: an extra step
  // with one of these prefixes fails it just like a missing one.
  want.insert(want.end(), drivers.begin(), drivers.end());
  for (const char* b : {"HP_SD", "HP2_SD", "LP_SD", "SD_SW", "SD"}) want.push_back(a1 + b);
  for (const char* b : {"VANTAT92_IO.ACT_01", "CNFG_ACT.ACT_01_SRC_FLT", "CNFG_ACT.ACT_01_RDBK_FLT",
                        "CNFG_ACT.ACT_01_FLT_ANY"})
    want.push_back(b);
  // ACT_02 has its selection blocks in this function too, while ACT_01 enters it only at FRC_LIN.
  for (const char* b : {"RO_SW", "RO_FUNCTION", "HP_DMD", "HP2_DMD", "LP_DMD", "SEL", "MIN", "MAX", "OUTPUT",
                        "ACT1_MUX", "FRC_LIN", "ACT_FORCE", "DEMAND"})
    want.push_back(a2 + b);
  want.push_back("CNFG_ACT.SIM_MODE2");
  for (const char* b : {"HP_SD", "HP2_SD", "LP_SD", "SD_SW", "SD"}) want.push_back(a2 + b);
  for (const char* b : {"VANTAT92_IO.ACT_02", "CNFG_ACT.ACT_02_SRC_FLT", "CNFG_ACT.ACT_02_RDBK_FLT",
                        "CNFG_ACT.ACT_02_FLT_ANY"})
    want.push_back(b);
  EXPECT_EQ(only("_R10_TASK_17", {"CNFG_ACT", "DRVR_REDUN", "DRVR_LP", "VANTAT92_IO.ACT"}), want);
  // The driver shutdowns follow DRVR_SCALE's piece when it is built: their
  // keys lie between ACT_01's simulation switch and its shutdown selection.

  // _R160_TASK_61 in the order of the sheet.
  std::vector<std::string> sheet61;  // ACT_01's blocks and the sheet's own
  // A name with one dot, like CNFG_ACT.RANGE1, is a block of the sheet itself.
  // CNFG_ACT.ACT_02.MA_100 has two and is left out here; its place is checked further down.
  for (const std::string& s : listed["_R160_TASK_61"])
    if (s.rfind(a1, 0) == 0 || (s.rfind("CNFG_ACT.", 0) == 0 && std::count(s.begin(), s.end(), '.') == 1))
      sheet61.push_back(s);
  EXPECT_EQ(sheet61,
            (std::vector<std::string>{a1 + "ACT_MAX_VAL", a1 + "RO_MAX", a1 + "MA_100", "CNFG_ACT.ACT1_SCALE_CHECK",
                                      "CNFG_ACT.ACT1_SCALE_ERR_SD", "CNFG_ACT.ACT1_SCALE_SD",
                                      "CNFG_ACT.ACT_02_OFFSET", "CNFG_ACT.RANGE2", "CNFG_ACT.ACT2_MA_TO_DEC",
                                      "CNFG_ACT.ACT2_MA_TO_PCT", "CNFG_ACT.ACT2_SCALE_CHECK",
                                      "CNFG_ACT.ACT2_SCALE_ERR_SD", "CNFG_ACT.ACT2_SCALE_SD",
                                      "CNFG_ACT.ACT_01_GAIN", "CNFG_ACT.ACT_01_OFFSET", "CNFG_ACT.ACT_02_GAIN",
                                      "CNFG_ACT.ACT_FORCE_RATE", "CNFG_ACT.ACT_SCALE_SD", "CNFG_ACT.RANGE1",
                                      "CNFG_ACT.MA_TO_DEC", "CNFG_ACT.MA_TO_PCT", "CNFG_ACT.RO_WIZFUN_ACT1",
                                      "CNFG_ACT.RO_WIZFUN_ACT2"}));
  // ACT_02's range sits between its offset copy and RANGE2.
  const auto& t61 = listed["_R160_TASK_61"];
  // Position in the unfiltered list; a step that isn't there gets the list's length.
  const auto pos = [&](const std::string& s) { return std::find(t61.begin(), t61.end(), s) - t61.begin(); };
  EXPECT_LT(pos("CNFG_ACT.ACT_02_OFFSET"), pos(a2 + "RO_CNFG"));
  EXPECT_LT(pos(a2 + "MA_100"), pos("CNFG_ACT.RANGE2"));
  // ACT_01's range up to MA_0 in _R160_TASK_60; the functions in _R160_TASK_13.
  EXPECT_EQ(only("_R160_TASK_60", {"CNFG_ACT"}).back(), a1 + "MA_0");
  EXPECT_EQ(only("_R160_TASK_13", {"CNFG_ACT"}).front(), "CNFG_ACT.WIZFUN_ACT1");
  EXPECT_EQ(only("_R160_TASK_13", {"CNFG_ACT"}).back(), a2 + "FUNCT_INT");
  // Each readout function in force between its actuator's compare and the
  // readout check that reads it.
  for (const std::string a : {"ACT_01", "ACT_02"}) {
    const auto& t43 = listed["_R160_TASK_43"];
    const auto at = [&](const std::string& s) { return std::find(t43.begin(), t43.end(), s) - t43.begin(); };
    // Together with the next check this fixes three steps in direct succession: the compare, the
    // function in force, then the check that reads it.
    EXPECT_EQ(at("CNFG_ACT." + a + ".ACT_RO_FUNCT_INT"), at("CNFG_CHECK_ACT." + a + "_FUNCT") + 1) << a;
    EXPECT_EQ(at("CNFG_CHECK_ACT." + a + "_RO_FUNC_CHK"), at("CNFG_ACT." + a + ".ACT_RO_FUNCT_INT") + 1) << a;
  }
  // Each node output block right after its channel's output, node 1 first.
  std::vector<std::string> nodes = only("_R20_TASK_14", {"KO1_AIO", "KO2_AIO"});
  std::vector<std::string> outs;
  // The CNFG_AO condition drops steps such as KO2_AIO.CNFG_AO_2.AO_SW, whose last part also begins
  // with AO_.
  for (std::size_t k = 0; k < nodes.size(); ++k)
    if (nodes[k].find(".AO_") != std::string::npos && nodes[k].find("CNFG_AO") == std::string::npos) {
      // Builds the expected neighbour from the name: KO1_AIO.AO_2 splits into "KO1_AIO." and "2",
      // giving KO1_AIO.CNFG_AO_2.MA_SIGNAL.
      EXPECT_EQ(nodes[k - 1], nodes[k].substr(0, 8) + "CNFG_AO_" + nodes[k].substr(11) + ".MA_SIGNAL");
      outs.push_back(nodes[k]);
    }
  EXPECT_EQ(outs, (std::vector<std::string>{"KO1_AIO.AO_1", "KO1_AIO.AO_2", "KO2_AIO.AO_1", "KO2_AIO.AO_2"}));
  // The end of node 2's channels' 20 ms halves follows the node status
  // blocks; their readback faults are held at 0 (the node output blocks
  // supervise the readbacks).
  const std::string c1 = "KO2_AIO.CNFG_AO_1.", c2 = "KO2_AIO.CNFG_AO_2.";
  EXPECT_EQ(only("_R20_TASK_30", {"KO2_AIO", "CNFG_CAN2.KO_NODE"}),
            (std::vector<std::string>{"CNFG_CAN2.KO_NODE1_AIO", "CNFG_CAN2.KO_NODE2_AIO", "CNFG_CAN2.KO_NODE5_BO",
                                      c1 + "CHN_RDBK_FLT", c1 + "RDBK_FLT_ENBL", c1 + "DBK_FLT", c1 + "VAL",
                                      c2 + "CHN_RDBK_FLT", c2 + "RDBK_FLT_ENBL", c2 + "DBK_FLT", c2 + "AO_SW",
                                      c2 + "VAL"}));
  EXPECT_EQ(only("_R160_TASK_112", {"KO1_AIO.AO"}), (std::vector<std::string>{"KO1_AIO.AO_1_GAIN"}));
  // Goes on where the line above stops, so the cut falls between gain and offset of node 1's first
  // output.
  EXPECT_EQ(only("_R160_TASK_113", {"KO1_AIO.AO", "KO2_AIO.AO"}),
            (std::vector<std::string>{"KO1_AIO.AO_1_OFFSET", "KO1_AIO.AO_2_GAIN", "KO1_AIO.AO_2_OFFSET",
                                      "KO2_AIO.AO_1_GAIN", "KO2_AIO.AO_1_OFFSET", "KO2_AIO.AO_2_GAIN",
                                      "KO2_AIO.AO_2_OFFSET"}));
}

TEST(Ao2Settings, DefaultsLimitsItemsAndLevels) {
  // Only declared, not linked or run. The map below holds pointers into this object, so it has to
  // live to the end of the test.
  std::unique_ptr<AppDecl> app = declare_sheets(sheets_named({"CNFG_ACT", "DRVR_LP", "KO1_AIO"}));
  const std::map<std::string, const PinDecl*> pins = test_support::pins_by_name(*app);
  // One expected setting. An empty item with level 0 means no service entry, and the limits of
  // Bool pins are fillers that are not compared.
  const struct {
    const char* pin;
    double init, min, max;
    const char* item;
    int level;
  } rows[] = {
      {"CNFG_ACT.ACT_01.FUNCT.IN", 2, 1, 5, "QT_ACT_FUNCT", 3},
      {"CNFG_ACT.ACT_02.FUNCT.IN", 1, 1, 5, "QT_ACT_FUNCT", 3},
      {"CNFG_ACT.ACT_01.HW_RANGE.IN", 1, 1, 2, "QT_ACT_CONF", 3},
      {"CNFG_ACT.ACT_01.MA_AT_0_RNG0.IN", 4, 0, 25, "QT_MIN_RNG0", 2},
      {"CNFG_ACT.ACT_01.MA_AT_100_RNG0.IN", 20, 0, 25, "QT_MAX_RNG0", 2},
      {"CNFG_ACT.ACT_02.MA_AT_0_RNG1.IN", 0, -10, 220, "QT_MIN_RNG1", 2},
      {"CNFG_ACT.ACT_02.MA_AT_100_RNG1.IN", 200, -10, 220, "QT_MAX_RNG1", 2},
      {"CNFG_ACT.ACT_01.ACT_DITHER.IN", 0, 0, 10, "QT_ACT_DITHER", 2},
      {"CNFG_ACT.ACT_01.RO_FUNCT.IN", 1, 1, 55, "QT_ACT_RO_FUNCT", 3},
      {"CNFG_ACT.ACT_01.RO_RDBK_FLT_EN.IN", 0, 0, 0, "QT_RO_RDBK_FLT", 3},
      {"CNFG_ACT.ACT_01.RO_LOW.IN", 0, -1e38, 1e38, "QT_ACT_RO_LOW", 3},
      {"CNFG_ACT.ACT_01.RO_HI.IN", 100, -1e38, 1e38, "QT_ACT_RO_HI", 3},
      {"CNFG_ACT.ACT_01.ACT_FUNCTION.TUNE", 1, 1, 5, "", 0},
      {"CNFG_ACT.ACT_01.ACT_RANGE_SEL.TUNE", 1, 0, 1, "", 0},
      {"CNFG_ACT.ACT_01.ACT_MIN_VAL.TUNE", 4, -210, 210, "", 0},
      {"CNFG_ACT.ACT_01.ACT_MAX_VAL.TUNE", 20, -210, 210, "", 0},
      {"CNFG_ACT.ACT_02.ENTR_SETPT.TUNE", 0, 0, 100, "QT_FORCE_GOTO", 2},
      {"CNFG_ACT.ACT_02.COMMANDS.IN_5", 0, 0, 0, "QT_GOTO_CMD", 2},
      {"CNFG_ACT.ACT_02.GOTO_CMD.ACT_Q", 2, 1, 8, "", 0},
      {"CNFG_ACT.ACT_02.GOTO_OS.DLY_TIME", 0.32, 0, 5, "", 0},
      {"CNFG_ACT.ACT_02.RST_FRC.DLY_TIME", 0.5, 0.01, 10, "", 0},
      {"CNFG_ACT.ACT_02.ACT_FORCE.RATE", 1000, 0.25, 10000, "", 0},
      {"CNFG_ACT.ACT_02.RO_FUNCTION.TUNE", 1, 1, 55, "", 0},
      {"CNFG_ACT.ACT_02.MAX.TUNE", 100, -1e38, 1e38, "", 0},
      {"CNFG_ACT.ACT_01_GAIN.IN", 1, 0, 2, "QT_ACT_01_GAIN", 2},
      {"CNFG_ACT.ACT_02_OFFSET.IN", 0, -200, 200, "QT_ACT_02_OFFSET", 2},
      {"CNFG_ACT.ACT_FORCE_RATE.TUNE", 1, 0.1, 100, "QT_ACT_FRC_RATE", 2},
      {"CNFG_ACT.WIZFUN_ACT2.IN", 1, 1, 20, "", 3},
      {"CNFG_ACT.RO_WIZFUN_ACT1.IN", 1, 1, 32, "", 3},
      {"CNFG_ACT.ACT_01_FLT_ANY.IN_3", 0, 0, 0, "", 0},
      {"DRVR_LP.SD_DRV_AND.IN_2", 1, 0, 0, "", 0},
      {"KO1_AIO.AO_2.MIN_CUR", 2, 0, 20, "", 0},
      {"KO1_AIO.AO_2.MAX_CUR", 22, 0, 24, "", 0},
      {"KO1_AIO.AO_1.SD", 0, 0, 0, "", 0},
      {"KO1_AIO.AO_1_GAIN.IN", 1, 0, 2, "QT_AO_1_GAIN", 2},
      {"KO1_AIO.AO_2_OFFSET.IN", 0, -20, 20, "QT_AO_2_OFFSET", 2},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.pin);
    const auto it = pins.find(row.pin);
    // Stops before the iterator is used; the trace above names the pin that is missing.
    ASSERT_NE(it, pins.end());
    const PinDecl* pin = it->second;
    EXPECT_TRUE(pin->tunable && pin->saved);
    // Narrowed to float on both sides, since 0.32 or 0.1 would not match across the two widths.
    EXPECT_DOUBLE_EQ(static_cast<float>(pin->init), static_cast<float>(row.init));
    const std::string item = pin->extra ? pin->extra->service.item : "";
    const int level = pin->extra ? pin->extra->service.write_level : 0;
    EXPECT_EQ(item, row.item);
    EXPECT_EQ(level, row.level);
    if (pin->type == VarType::Bool) continue;
    // A numeric pin must carry the extra record, as its limits are read from it next; only Bool
    // pins may do without.
    ASSERT_TRUE(pin->extra);
    EXPECT_FLOAT_EQ(static_cast<float>(pin->extra->min), static_cast<float>(row.min));
    EXPECT_FLOAT_EQ(static_cast<float>(pin->extra->max), static_cast<float>(row.max));
  }
  // The interface pins of both instances.
  for (const auto& c : app->categories()) {
    // Keeps the two actuator instances; the dot at the end of the prefix leaves out the sheet
    // CNFG_ACT itself.
    if (!c->is_instance() || c->path().rfind("CNFG_ACT.", 0) != 0) continue;
    std::set<std::string> names;
    for (const auto& a : c->aliases()) names.insert(a.pin);
    // Compared as whole sets, so a pin added to the interface fails this test as much as one
    // removed or renamed.
    EXPECT_EQ(names, (std::set<std::string>{"FUNCT_C", "RANGE_C", "MA_0_RNG0_C", "MA_100_RNG0_C", "MA_0_RNG1_C",
                                            "MA_100_RNG1_C", "DITHER_C", "RO_FUNCT_C", "RO_RDBK_FLT_C", "RO_LOW_C",
                                            "RO_HI_C", "TAG_C", "ENG_UNITS_C", "DEMAND_OUT", "SD_OUT",
                                            "FORCE_SP_OUT", "RANGE_OUT", "DITHER_OUT", "MA_0_OUT", "MA_100_OUT",
                                            "FUNCT_INT_OUT", "RO_FUNCT_INT_OUT", "IS_RO_OUT", "RO_RDBK_FLT_EN_OUT",
                                            "FUNCT_STRG_OUT", "TAG_OUT", "ENG_UNITS_OUT", "RO_STRING_OUT"}))
        << c->path();
  }
}

}  // namespace
