// Enabling the process controllers on the bench: contact edges while remote,
// blocked automatic enables, the speed-fall disable, the ratio-mode entry
// diverted to the manual demand with a failed input, the reason texts and
// the exclusion of the pressure controllers by other functions.
#include <gtest/gtest.h>

#include <string>

#include "tests/application/tc5_bench.h"

namespace {

constexpr RateGroup R10 = RateGroup::R10;

// The extraction controller configured with enable commands, the active
// ratio mode one without it (mode 1), settled past the start-up pulses.
struct ExtEnable : ::testing::Test {
  Tc5Bench b;
  void SetUp() override {
    b.set("IFACE_IN_EXT.USE_EXT.B_NAME", 1);
    b.set("IFACE_IN_EXT.EXT_CTRL_EN.B_NAME", 1);
    b.set("IFACE_IN_EXT.ENBL_CONT_USED.B_NAME", 1);
    b.set("RATIO_LIM.MODE_MUX_OFFSET.I_ADD", 2);
    b.run_ms(1000);
  }
  double enabled() { return b.get("EXT_ENBL.ENABLED.LATCH_R"); }
  // A command held for 0.4 s, then released.
  void command(const char* pin) {
    b.set(pin, 1);
    b.run_ms(400);
    b.set(pin, 0);
    b.run_ms(400);
  }
};

TEST_F(ExtEnable, ContactEdgeWhileRemoteIsLostAndANewEdgeEnables) {
  b.set("IFACE_IN_EXT.REMOTE.B_NAME", 1);
  b.set("IFACE_IN_EXT.EXT_ENBL_DI.B_NAME", 1);
  b.run_ms(480);
  b.set("IFACE_IN_EXT.REMOTE.B_NAME", 0);
  b.run_ms(480);
  EXPECT_EQ(enabled(), 0);
  b.set("IFACE_IN_EXT.EXT_ENBL_DI.B_NAME", 0);
  b.run_ms(480);
  b.set("IFACE_IN_EXT.EXT_ENBL_DI.B_NAME", 1);
  b.run_ms(480);
  EXPECT_EQ(enabled(), 1);
  EXPECT_EQ(b.get("IFACE_OUT_EXT.EXT_ENABLED.B_NAME"), 1);
  // Opening the contact disables.
  b.set("IFACE_IN_EXT.EXT_ENBL_DI.B_NAME", 0);
  b.run_ms(480);
  EXPECT_EQ(enabled(), 0);
}

TEST_F(ExtEnable, NoAutomaticEnableBlocksTheCommandsButNotTheRatioModeEntry) {
  for (const bool blocked : {false, true}) {
    SCOPED_TRACE(blocked ? "blocked" : "free");
    b.set("CNFG_EXTRACT.NO_AUTO_ENBL.AND", blocked);
    for (const char* cmd : {"IFACE_IN_EXT.EXT_ENB.B_NAME", "IFACE_IN_EXT.MOD_EXT_ENBL.B_NAME"}) {
      command(cmd);
      EXPECT_EQ(enabled(), blocked ? 0 : 1) << cmd;
      command("IFACE_IN_EXT.EXT_DIS.B_NAME");
      EXPECT_EQ(enabled(), 0);
    }
    // Entering mode 0, in which the controller controls, enables it.
    b.set("RATIO_LIM.MODE_MUX_OFFSET.I_ADD", 1);
    b.run_ms(800);
    EXPECT_EQ(enabled(), 1);
    b.set("RATIO_LIM.MODE_MUX_OFFSET.I_ADD", 2);  // leaving mode 0 disables
    b.run_ms(800);
    EXPECT_EQ(enabled(), 0);
  }
}

TEST_F(ExtEnable, SpeedBelowTheMinimumFor30sDisables) {
  b.set("IFACE_IN_EXT.MIN_SPD_ENBL.A_NAME", 1000);
  b.set("CNFG_SETPT.MIN_GOV.A_NAME", 1000);  // falls below 960 (-4 %)
  b.set("IFACE_IN_EXT.SPEED.A_NAME", 1100);
  b.run_ms(1000);
  command("IFACE_IN_EXT.EXT_ENB.B_NAME");
  ASSERT_EQ(enabled(), 1);
  b.set("IFACE_IN_EXT.SPEED.A_NAME", 970);  // inside the hysteresis: no change
  b.run_ms(2000);
  b.set("IFACE_IN_EXT.SPEED.A_NAME", 950);
  int ms = 0, pulse_at = -1;
  while (ms < 32000 && enabled() == 1) {
    b.run_ms(80);
    ms += 80;
    if (pulse_at < 0 && b.get("EXT_ACTIVE.EXT_SPD_DSBL.AND") == 1) pulse_at = ms;
  }
  EXPECT_GE(pulse_at, 30000);
  EXPECT_LE(pulse_at, 30240);
  EXPECT_LE(ms - pulse_at, 160);  // the latch clears in the next 80 ms pass
  EXPECT_EQ(enabled(), 0);
}

// With a failed input, entering a mode in which the controller controls
// enables the manual demand instead: 16 passes after the mode flag rises, for
// 33 passes; the controller stays disabled.
TEST_F(ExtEnable, RatioModeEntryWithAFailedInputEnablesTheManualDemand) {
  b.set("AI_MUX.SIM_EXT_FLT_SW.B_SW", 1);
  b.run_ms(400);
  b.set("RATIO_LIM.MODE_MUX_OFFSET.I_ADD", 1);
  int first = -1, count = 0, mode_pulse = 0;
  for (int pass = 0; pass < 80; ++pass) {
    b.run_passes(R10);
    mode_pulse += static_cast<int>(b.get("IFACE_OUT_RATIO.EXT_CTRL_EN.B_NAME"));
    if (b.get("EXT_ENBL.EXT_DMD_ENBL.AND") == 1) {
      if (first < 0) first = pass;
      ++count;
    }
  }
  EXPECT_EQ(mode_pulse, 33);
  EXPECT_EQ(first, 16);
  EXPECT_EQ(count, 33);
  EXPECT_EQ(enabled(), 0);
}

TEST_F(ExtEnable, ContactOpenedJustBeforeTheModeEntryGivesNoEnable) {
  b.set("IFACE_IN_EXT.EXT_ENBL_DI.B_NAME", 1);
  b.run_ms(480);
  b.set("IFACE_IN_EXT.EXT_ENBL_DI.B_NAME", 0);  // its opening edge: the off-delay stands
  b.run_passes(RateGroup::R160);
  b.set("RATIO_LIM.MODE_MUX_OFFSET.I_ADD", 1);
  int pulses = 0;
  for (int pass = 0; pass < 60; ++pass) {
    b.run_passes(R10);
    pulses += static_cast<int>(b.get("EXT_ENBL.EXT_CTRL_EN_OS.ONE_SHOT"));
  }
  EXPECT_EQ(pulses, 0);
  b.run_ms(400);
  EXPECT_EQ(enabled(), 0);
}

TEST(Inhibit, FirstReasonInListOrderNamesTheText) {
  const struct {
    const char* sheet;
    const char* use;
    const char* trip;
    const char* fault;
    const char* none, *tripped, *failed;
  } sheets[] = {
      {"EXT_ENBL", "IFACE_IN_EXT.USE_EXT.B_NAME", "IFACE_IN_EXT.ANY_SD.B_NAME", "AI_MUX.SIM_EXT_FLT_SW.B_SW",
       "Not Inhibited", "Unit is TRIPPED", "EXT PV is Failed"},
      {"INL_ENBL", "IFACE_IN_INL.USE_INL.B_NAME", "IFACE_IN_INL.ANY_SD.B_NAME", "AI_MUX.SIM_INL_FLT_SW.B_SW",
       "No INL Configured", "Unit is TRIPPED", "INLET PV is Failed"},
      {"EXH_ENBL", "IFACE_IN_EXH.USE_EXH.B_NAME", "IFACE_IN_EXH.ANY_SD.B_NAME", "AI_MUX.SIM_EXH_FLT_SW.B_SW",
       "No EXH Configured", "Unit is TRIPPED", "EXH PV is Failed"},
  };
  for (const auto& k : sheets) {
    SCOPED_TRACE(k.sheet);
    Tc5Bench b;
    const std::string why = std::string(k.sheet) + ".WHY_INHIBIT.I_TO_STR";
    b.run_ms(400);
    EXPECT_EQ(b.text(why), k.none);
    b.set(k.use, 1);
    b.set(k.trip, 1);
    b.set(k.fault, 1);
    b.run_ms(400);
    EXPECT_EQ(b.text(why), k.tripped);  // the lower number wins
    b.set(k.trip, 0);
    b.run_ms(400);
    EXPECT_EQ(b.text(why), k.failed);
    EXPECT_EQ(b.get(std::string(k.sheet) + ".INHIBITED.LATCH1"), 1);
  }
}

TEST(PressureEnables, AnotherFunctionsEnablePulseDisablesAndTheModeEntryEnables) {
  for (const char* x : {"INL", "EXH"}) {
    SCOPED_TRACE(x);
    Tc5Bench b;
    const std::string in = std::string("IFACE_IN_") + x + ".", latch = std::string(x) + "_ENBL.ENABLED.LATCH_R";
    b.set(in + "USE_" + x + ".B_NAME", 1);
    b.set(in + x + "_CTRL_EN.B_NAME", 1);
    b.set("RATIO_LIM.MODE_MUX_OFFSET.I_ADD", 1);  // mode 0: neither pressure controller
    b.run_ms(1000);
    b.set(in + x + "_ENB.B_NAME", 1);
    b.run_ms(400);
    b.set(in + x + "_ENB.B_NAME", 0);
    b.run_ms(400);
    ASSERT_EQ(b.get(latch), 1);
    b.set(in + "AUX_PLS_ENABL.B_NAME", 1);
    b.run_passes(RateGroup::R80);
    EXPECT_EQ(b.get(latch), 0);
    b.set(in + "AUX_PLS_ENABL.B_NAME", 0);
    b.run_ms(400);
    // Mode 5 puts both pressure controllers in control: enabled directly.
    b.set("RATIO_LIM.MODE_MUX_OFFSET.I_ADD", 6);
    b.run_ms(480);
    EXPECT_EQ(b.get(latch), 1);
  }
}

}  // namespace
