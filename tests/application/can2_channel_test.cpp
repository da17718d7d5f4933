// The positioner channel block: function selection, the demand and shutdown
// handed on, and the stroke-test forcing.
#include <gtest/gtest.h>

#include "tests/application/can2_bench.h"

namespace {

const std::string kDev = "CNFG_CAN1.QKT_DEVICE_1.";

// Function in effect, as sampling in configuration mode leaves it.
void function(Can2Bench& b, const std::string& dev, int f) {
  b.set(dev + "ACT_FUNCTION.TUNE", f);
  b.set(dev + "ACT_FUNCTION.SAMP_ITUNE", f);
}

// Forcing enabled (stroke latch on, calibration mode) at the force rate
// `rate` %/s, after the start-up pulses have run out.
void forcing(Can2Bench& b, double rate) {
  b.set("CNFG_ACT.ACT_FORCE_RATE.SAMP_TUNE", rate);
  b.set("CALMODE.NOTCALMODE.B_NAME", 0);
  b.pass(100);
  b.set("HP_DRIVER.STRK_LTCH.LATCH_R", 1);
  b.pass();
}

TEST(Can2Channel, FunctionPicksDemandShutdownAndText) {
  Can2Bench b;
  b.open_network();
  b.set("IFACE_OUT_VLV.HP_DMD.A_NAME", 31);
  b.set("IFACE_OUT_VLV.HP2_DMD.A_NAME", 42);
  b.set("IFACE_OUT_VLV.LP_DMD.A_NAME", 53);
  b.set("DRVR_REDUN.N_SD_DRVB.AND", 1);
  b.set("DRVR_LP.SDDRV.B_NAME", 1);
  // Function 1 (not used) at start: no demand, always shut down.
  b.pass();
  EXPECT_EQ(b.get(kDev + "DEMAND.A_NAME"), 0);
  EXPECT_EQ(b.get(kDev + "SD.B_NAME"), 1);
  EXPECT_EQ(b.text(kDev + "FUNCT_STRG.S_NAME"), "Not Used");
  const struct {
    int f;
    double demand;
    int sd;
    const char* text;
  } cases[] = {{2, 31, 0, "HP Demand"}, {3, 42, 1, "HP2 Demand (Split Valve)"}, {4, 53, 1, "LP Demand"}};
  for (const auto& c : cases) {
    function(b, kDev, c.f);
    b.pass();
    EXPECT_FLOAT_EQ(b.get(kDev + "DEMAND.A_NAME"), c.demand) << c.f;
    EXPECT_FLOAT_EQ(b.get("CNFG_CAN1.SIM_MODE1.A_SW"), c.demand) << c.f;
    EXPECT_EQ(b.get(kDev + "SD.B_NAME"), c.sd) << c.f;
    EXPECT_EQ(b.text(kDev + "FUNCT_STRG.S_NAME"), c.text);
    EXPECT_EQ(b.get(kDev + "FUNCT_INT.I_NAME"), c.f);
  }
  // A function outside 1-4 keeps the demand and the shutdown; the text reads
  // "Not Used".
  function(b, kDev, 7);
  b.set("IFACE_OUT_VLV.LP_DMD.A_NAME", 60);
  b.pass();
  EXPECT_FLOAT_EQ(b.get(kDev + "DEMAND.A_NAME"), 53);
  EXPECT_EQ(b.text(kDev + "FUNCT_STRG.S_NAME"), "Not Used");
  // The simulator running the actuators hands 0 to the device block.
  function(b, kDev, 2);
  b.set("SPEED_SIM.SIM_MODE_ACTS.B_NAME", 1);
  b.pass();
  EXPECT_FLOAT_EQ(b.get(kDev + "DEMAND.A_NAME"), 31);
  EXPECT_EQ(b.get("CNFG_CAN1.SIM_MODE1.A_SW"), 0);
  EXPECT_EQ(b.get("CNFG_CAN1.QKT1.QKT"), 0);
}

TEST(Can2Channel, FunctionIsSampledOnlyInConfigurationMode) {
  Can2Bench b;
  const std::string dev2 = "CNFG_CAN1.QKT_DEVICE_2.";
  b.set("CNFG_CAN1.QKT2_FUNCT_INT.I_NAME", 3);
  b.set("CALMODE.CFG_SAMPL_OK.B_NAME", 1);  // a pulse outside configuration mode
  b.pass();
  EXPECT_EQ(b.get(dev2 + "ACT_FUNCTION.SAMP_ITUNE"), 1);
  b.set("CALMODE.CFG_SAMPL_OK.B_NAME", 0);
  b.set("MASTER.IO_LOCK_OR_PWR.B_NAME", 1);
  b.set(dev2 + "WIZ_ENA.IN", 1);
  b.set(dev2 + "WIZ_FUNCT.IN", 4);
  b.pass();
  b.set("CALMODE.CFG_SAMPL_OK.B_NAME", 1);
  b.pass();
  EXPECT_EQ(b.get(dev2 + "ACT_FUNCTION.TUNE"), 4);
  EXPECT_EQ(b.get(dev2 + "ACT_FUNCTION.SAMP_ITUNE"), 4);
  b.set("CALMODE.CFG_SAMPL_OK.B_NAME", 0);
  b.set("MASTER.IO_LOCK_OR_PWR.B_NAME", 0);
  b.set(dev2 + "WIZ_FUNCT.IN", 2);
  b.pass();
  b.set("CALMODE.CFG_SAMPL_OK.B_NAME", 1);
  b.pass();
  EXPECT_EQ(b.get(dev2 + "ACT_FUNCTION.SAMP_ITUNE"), 4);
  // Without the wizard the configured function is taken, clamped to 1-4.
  b.set("MASTER.IO_LOCK_OR_PWR.B_NAME", 1);
  b.set(dev2 + "WIZ_ENA.IN", 0);
  b.set("CNFG_CAN1.QKT2_FUNCT_INT.I_NAME", 9);
  b.set("CALMODE.CFG_SAMPL_OK.B_NAME", 0);
  b.pass();
  b.set("CALMODE.CFG_SAMPL_OK.B_NAME", 1);
  b.pass();
  EXPECT_EQ(b.get(dev2 + "ACT_FUNCTION.SAMP_ITUNE"), 4);
}

// Forced at 80 % with the selected demand at 20 %, the stroke latch drops:
// the demand returns in 10 % steps, the force set point is 0 at once.
TEST(Can2Channel, StrokeLatchDropReturnsTheDemandInTenPercentSteps) {
  Can2Bench b;
  function(b, kDev, 2);
  b.set("IFACE_OUT_VLV.HP_DMD.A_NAME", 20);
  forcing(b, 100);
  b.set(kDev + "ENTR_SETPT.TUNE", 80);
  b.write(kDev + "COMMANDS.IN_5", 1);
  b.pass(100);
  EXPECT_FLOAT_EQ(b.get(kDev + "FORCE_SETPT.RAMP"), 80);
  EXPECT_FLOAT_EQ(b.get(kDev + "DEMAND.A_NAME"), 80);
  EXPECT_EQ(b.get(kDev + "ACT_FORCE.FRC"), 1);
  b.write(kDev + "COMMANDS.IN_5", 0);
  b.set("HP_DRIVER.STRK_LTCH.LATCH_R", 0);
  for (double want : {70, 60, 50, 40, 30}) {
    b.pass();
    EXPECT_NEAR(b.get(kDev + "DEMAND.A_NAME"), want, 1e-4);
    EXPECT_EQ(b.get(kDev + "ACT_FORCE.FRC"), 1);
    EXPECT_EQ(b.get(kDev + "FORCE_SETPT.RAMP"), 0);
  }
  b.pass();
  EXPECT_FLOAT_EQ(b.get(kDev + "DEMAND.A_NAME"), 20);
  EXPECT_EQ(b.get(kDev + "ACT_FORCE.FRC"), 0);
}

// Outside calibration mode the set point still moves but the demand stays on
// the selected one.
TEST(Can2Channel, ForcingInhibitedOutsideCalibrationMode) {
  Can2Bench b;
  function(b, kDev, 4);
  b.set("IFACE_OUT_VLV.LP_DMD.A_NAME", 12);
  forcing(b, 100);
  b.set("CALMODE.NOTCALMODE.B_NAME", 1);
  b.write(kDev + "COMMANDS.IN_3", 1);  // go to maximum
  b.pass(50);
  EXPECT_NEAR(b.get(kDev + "FORCE_SETPT.RAMP"), 50, 1e-3);
  EXPECT_FLOAT_EQ(b.get(kDev + "DEMAND.A_NAME"), 12);
}

// Momentary raise held 2 s at 1 %/s: +2 %, stopping in the pass of release.
TEST(Can2Channel, RaiseHeldTwoSecondsGivesTwoPercent) {
  Can2Bench b;
  function(b, kDev, 2);
  forcing(b, 1);
  b.write(kDev + "COMMANDS.IN_1", 1);
  b.pass(200);
  EXPECT_EQ(b.get(kDev + "FORCE_SETPT.MOVING_UP"), 1);
  b.write(kDev + "COMMANDS.IN_1", 0);
  b.pass();
  const double held = b.get(kDev + "FORCE_SETPT.RAMP");
  EXPECT_NEAR(held, 2.0, 1e-3);
  EXPECT_EQ(b.get(kDev + "FRC_RSE.B_ACTION"), 0);
  b.pass(50);
  EXPECT_EQ(b.get(kDev + "FORCE_SETPT.RAMP"), held);
  EXPECT_EQ(b.get(kDev + "FORCE_SP.A_NAME"), held);
  EXPECT_NEAR(b.get(kDev + "DEMAND.A_NAME"), 2.0, 1e-3);
}

// Go-to set point 30: sampled during the pulse, ramps to 30, the action ends
// the pass after it arrives; a raise cancels a go-to.
TEST(Can2Channel, GoToSetPointAndRaiseCancelsIt) {
  Can2Bench b;
  function(b, kDev, 2);
  forcing(b, 10);
  EXPECT_EQ(b.get(kDev + "ENTR_SETPT.SAMP_TUNE"), 0);  // restarts at 0 on enabling
  b.set(kDev + "ENTR_SETPT.TUNE", 30);
  b.write(kDev + "COMMANDS.IN_5", 1);
  b.pass();
  EXPECT_EQ(b.get(kDev + "ENTR_SETPT_A_SW.A_SW"), 30);
  b.pass(39);
  b.set(kDev + "ENTR_SETPT.TUNE", 70);  // after the pulse: not taken
  int passes = 40;
  while (b.get(kDev + "FORCE_SETPT.RAMP") < 30 && passes < 1000) {
    b.pass();
    ++passes;
  }
  EXPECT_NEAR(passes, 300, 2);
  EXPECT_EQ(b.get(kDev + "FORCE_SETPT.P_LIM_3"), 1);
  EXPECT_EQ(b.get(kDev + "GOTO_CMD.B_ACTION"), 1);
  b.pass();
  EXPECT_EQ(b.get(kDev + "GOTO_CMD.B_ACTION"), 0);
  EXPECT_EQ(b.get(kDev + "FORCE_SETPT.RAMP"), 30);
  // A new go-to to 70, cancelled by a raise.
  b.write(kDev + "COMMANDS.IN_5", 0);
  b.pass(40);
  b.write(kDev + "COMMANDS.IN_5", 1);
  b.pass(10);
  EXPECT_EQ(b.get(kDev + "GOTO_CMD.B_ACTION"), 1);
  b.write(kDev + "COMMANDS.IN_1", 1);
  b.pass();
  EXPECT_EQ(b.get(kDev + "GOTO_CMD.B_ACTION"), 0);
  // The raise starts once the go-to of the previous pass no longer resets it.
  b.pass();
  EXPECT_EQ(b.get(kDev + "FRC_RSE.B_ACTION"), 1);
  EXPECT_EQ(b.get(kDev + "FORCE_SETPT.POS_SEL"), 2);
}

}  // namespace
