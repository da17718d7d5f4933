// The auxiliary controller on the bench: configuration and mode, enabling,
// the inhibit list and its texts, activation and the output offered to the
// valve-demand select, span scaling, droop and the tuner's move limits.
#include <gtest/gtest.h>

#include "tests/application/ctrl1_bench.h"

namespace {

// run_passes counts whole passes of one rate group, so the tests that measure a delay step by R80
// (80 ms) or R160 (160 ms) and compare pass counts. The others use run_ms with a margin for the
// change to travel through the groups.
constexpr RateGroup R20 = RateGroup::R20, R40 = RateGroup::R40, R80 = RateGroup::R80, R160 = RateGroup::R160;

// Each TEST_F gets a fresh fixture and so a fresh bench: pins set, latches and timers in one test
// do not reach the next.
struct AuxController : ::testing::Test {
  AuxBench b;
  // A reading of 101 means that the controller is not offered to the select, one above the 100
  // that ends the output scale. The tests compare it exactly.
  double demand() const { return b.get("IFACE_OUT_AUX.AUX_PID_LSS.A_NAME"); }
  bool enabled() const { return b.get("IFACE_OUT_AUX.AUX_ENABLED.B_NAME") != 0; }
};

TEST_F(AuxController, NotConfiguredStaysOutOfTheSelectAndShowsInhibitedAfterItsDelay) {
  b.run_ms(0);
  EXPECT_EQ(demand(), 101);
  // The inhibit shown rises in some 160 ms pass; the text follows once it has
  // stood for 0.5 s, that is four passes later.
  int shown = -1, text = -1;
  // Passes are stepped one at a time and the index of the first match is kept. Only the difference
  // is checked, since the pass in which the inhibit rises is not fixed. 0.5 s / 0.16 s = 3.125, so
  // the delay expires on the fourth pass.
  for (int k = 0; k < 30; ++k) {
    b.run_passes(R160);
    if (shown < 0 && b.get("IFACE_OUT_AUX.INHIBIT.B_NAME") == 1) shown = k;
    if (text < 0 && b.get("AUX_MESS.F_AUX.MSG_SEL") == 8) text = k;
    // Checked in every pass, so that even a one-pass excursion into the select while the inhibit
    // and text settle fails the test.
    ASSERT_EQ(demand(), 101);
  }
  // Needed before the subtraction: had the inhibit never shown, shown would still be -1, and a
  // text at pass 3 would give 3 - (-1) = 4 and pass.
  ASSERT_GE(shown, 0);
  EXPECT_EQ(text - shown, 4);
  EXPECT_EQ(b.text("AUX_MESS.F_AUX.B_TO_STR"), "Auxiliary is Inhibited");
  EXPECT_EQ(b.text("AUX_ENBL.WHY_INHIBIT.I_TO_STR"), "No AUX Configured");
  EXPECT_EQ(b.get("IFACE_OUT_AUX.NOT_USED.B_NAME"), 1);
  EXPECT_EQ(b.get("AUX_SETPT.SETPT.RAMP"), 0);
  EXPECT_FALSE(enabled());
}

TEST_F(AuxController, LimiterModeIsEnabledWithoutCommandAndIgnoresEnableAndDisable) {
  b.configure(false);
  b.run_ms(1000);
  EXPECT_TRUE(enabled());
  EXPECT_EQ(b.get("IFACE_OUT_AUX.AUX_IS_LIMITER.B_NAME"), 1);
  // The threshold follows the mode: 10 is the default of THRESH_LIM, while controller mode takes
  // the 100 of THRESH_CTRL.
  EXPECT_EQ(b.get("AUX_CTRL.THRESH_SW.A_SW"), 10);
  for (const char* disable : {"IFACE_IN_AUX.AUX_DIS.IN", "MOD_BW.BW_CMD.SEL_32"}) {
    b.set(disable, 1);
    b.run_ms(500);
    EXPECT_TRUE(enabled()) << disable;
    // Withdrawn before the next source is tried, so each of the two disables is proved to be
    // ignored by itself.
    b.set(disable, 0);
  }
  EXPECT_EQ(b.get("AUX_ENBL.PLS_ENABL.B_ACTION"), 0);
  b.set("CNFG_AUX.CONFIG_B.LIST_1", 0);  // no longer configured
  b.run_ms(500);
  EXPECT_FALSE(enabled());
}

TEST_F(AuxController, ControllerModeNeedsAnEnableEdgeWithoutADisableCondition) {
  b.configure(true);
  b.run_ms(1000);
  EXPECT_FALSE(enabled());
  EXPECT_EQ(b.get("AUX_CTRL.THRESH_SW.A_SW"), 100);
  // Disable and enable rise before the same run, so the enable edge falls while a disable
  // condition stands and is lost, not stored for later.
  b.set("IFACE_IN_AUX.AUX_DIS.IN", 1);
  b.set("IFACE_IN_AUX.AUX_ENB.IN", 1);
  b.run_ms(1000);
  EXPECT_FALSE(enabled());
  b.set("IFACE_IN_AUX.AUX_DIS.IN", 0);  // the enable still stands, but without a new edge
  b.run_ms(1000);
  EXPECT_FALSE(enabled());
  // The enable has to be seen low for a while before it rises again, otherwise there is no new
  // edge to act on.
  b.set("IFACE_IN_AUX.AUX_ENB.IN", 0);
  b.run_ms(500);
  b.set("IFACE_IN_AUX.AUX_ENB.IN", 1);
  int pulses = 0;
  // Samples after each 80 ms pass are added up over 20 passes (1.6 s). A pulse standing for two
  // passes would count as 2, so the sum of 1 checks both that it comes once and that it lasts one
  // sample.
  for (int k = 0; k < 20; ++k) {
    b.run_passes(R80);
    pulses += static_cast<int>(b.get("IFACE_OUT_AUX.PLS_ENABL.B_NAME"));
  }
  EXPECT_TRUE(enabled());
  EXPECT_EQ(pulses, 1);
  // A Modbus disable clears it; the latch stays cleared when the coil drops.
  b.set("MOD_BW.BW_CMD.SEL_32", 1);
  b.run_ms(200);
  b.set("MOD_BW.BW_CMD.SEL_32", 0);
  b.run_ms(500);
  EXPECT_FALSE(enabled());
}

TEST_F(AuxController, EnableContactPulsesOnlyWhileContactsAreSelected) {
  b.configure(true);
  b.set("BI_MUX.BI_FUNC_USED.OUT_24", 1);
  b.run_ms(500);
  b.set("RMT_LOCAL.DSBL_DI.NOT", 1);  // contacts deselected
  b.set("BI_MUX.AUX_ENBL_CONT.B_NAME", 1);
  b.run_ms(1000);
  EXPECT_FALSE(enabled());
  // The contact opens while contacts are still deselected and this is run through, so that the
  // closing below is a fresh edge seen with contacts selected.
  b.set("BI_MUX.AUX_ENBL_CONT.B_NAME", 0);
  b.run_ms(500);
  b.set("RMT_LOCAL.DSBL_DI.NOT", 0);
  b.set("BI_MUX.AUX_ENBL_CONT.B_NAME", 1);
  b.run_ms(1000);
  EXPECT_TRUE(enabled());
  b.set("BI_MUX.AUX_ENBL_CONT.B_NAME", 0);  // opening the contact disables
  b.run_ms(1000);
  EXPECT_FALSE(enabled());
}

// The inputs are added from the highest number to the lowest and the earlier ones stay set.
// FIRST_ALM going 4, 3, 2 therefore shows that the lowest number wins, not the first to arrive.
TEST_F(AuxController, SeveralInhibitsShowTheLowestNumbered) {
  // Being configured removes inhibit 1, "No AUX Configured", which would otherwise win over the
  // three tried here.
  b.configure(true);
  const struct {
    const char* set;
    int first;
    const char* text;
  } steps[] = {
      {"FREQ.ISOCH.AND", 4, "Unit in Freq/Speed Control"},
      {"AI_MUX.AUX_PV_FLT.B_NAME", 3, "AUX1 PV is Failed"},
      {"SHUTDOWNS.ANY_SD.B_NAME", 2, "Unit is TRIPPED"},
  };
  for (const auto& s : steps) {
    b.set(s.set, 1);
    b.run_ms(400);
    EXPECT_EQ(b.get("AUX_ENBL.INHIBITED.FIRST_ALM"), s.first) << s.set;
    EXPECT_EQ(b.text("AUX_ENBL.WHY_INHIBIT.I_TO_STR"), s.text);
    EXPECT_EQ(b.get("IFACE_OUT_AUX.INHIBITED.B_NAME"), 1);
  }
  // The reset re-evaluates the list every pass: clearing the inputs clears it.
  for (const auto& s : steps) b.set(s.set, 0);
  b.run_ms(400);
  EXPECT_EQ(b.text("AUX_ENBL.WHY_INHIBIT.I_TO_STR"), "Not Inhibited");
  EXPECT_EQ(b.get("IFACE_OUT_AUX.INHIBITED.B_NAME"), 0);
}

// Active in limiter mode (enabled by configuration, healthy input, nothing
// inhibiting); after 2 s of healthy input the PID output is offered.
void make_active(AuxBench& b) {
  // Limiter mode needs no enable edge, so configuration and a healthy input are enough. The 3 s
  // run covers the 2 s default of NFLD_DLY with a margin.
  b.configure(false);
  b.set("AI_MUX.AUX_PV.A_NAME", 50);
  b.run_ms(3000);
  // An ASSERT_ macro needs a void function and on failure returns from this helper only, not from
  // the test that called it.
  ASSERT_EQ(b.get("IFACE_OUT_AUX.AUX_IN_CONTROL.B_NAME"), 1);
  ASSERT_EQ(b.get("AUX_CTRL.AUX_DLY.DELAY"), 1);
}

TEST_F(AuxController, DeactivationKeepsTheOutputForTheHoldTime) {
  const struct {
    bool generator;
    // The time is rounded up to whole passes: 0.5 / 0.08 = 6.25 gives 7, and 1.25 / 0.08 = 15.6
    // gives 16. A change of the DSBL_TIME defaults or of the rate group changes these counts.
    int hold_passes;  // 80 ms passes the output stays after the activation falls
  } cases[] = {{false, 7}, {true, 16}};  // 0.5 s and 1.25 s
  for (const auto& c : cases) {
    SCOPED_TRACE(c.generator);
    // A bench of its own for each case, because the shutdown set below would still stand in the
    // next one.
    AuxBench bench;
    bench.set("CNFG_OPERATE.USE_GEN.B_NAME", c.generator);
    make_active(bench);
    EXPECT_NE(bench.get("IFACE_OUT_AUX.AUX_PID_LSS.A_NAME"), 101);
    EXPECT_EQ(bench.get("IFACE_OUT_AUX.AUX_PID.A_NAME"), bench.get("AUX_CTRL.AUX_MINLIM.A_MAX"));
    bench.set("SHUTDOWNS.ANY_SD.B_NAME", 1);
    int k = 0;
    // Waits for the activation itself to fall, so that the time the shutdown takes to get there is
    // not counted as hold time. The limit of 10 passes keeps a stuck activation from looping
    // forever.
    while (bench.get("AUX_CTRL.AUX_ACTIV.AND") == 1 && k < 10) {
      bench.run_passes(R80);
      ++k;
    }
    ASSERT_LT(k, 10);
    int held = 0;
    while (bench.get("AUX_CTRL.AUX_DLY.DELAY") == 1 && held < 40) {
      bench.run_passes(R80);
      ++held;
    }
    EXPECT_EQ(held, c.hold_passes);
    // The delay runs in R80 and the offered output in R20, so one more pass lets the dropped delay
    // show at the output.
    bench.run_passes(R80);
    EXPECT_EQ(bench.get("IFACE_OUT_AUX.AUX_PID_LSS.A_NAME"), 101);
  }
}

TEST_F(AuxController, OutputIsInvertedAndRaisedToItsMinimum) {
  make_active(b);
  b.set("CNFG_AUX.CONFIG_B.LIST_3", 1);  // inverted
  b.set("IFACE_IN_AUX.PID_MIN.IN", 30);
  b.run_ms(400);
  const double pid = b.get("AUX_CTRL.AUX_PID.PID_OPTI");
  EXPECT_FLOAT_EQ(b.get("AUX_CTRL.INVRT_PROC.A_SW"), 100 - pid);
  // The minimum acts after the inversion: a PID output of 80 becomes 20 and is raised to 30, while
  // 40 becomes 60 and passes unchanged.
  EXPECT_FLOAT_EQ(b.get("AUX_CTRL.AUX_MINLIM.A_MAX"), std::max(30.0, 100 - pid));
  EXPECT_FLOAT_EQ(b.get("AUX_CTRL.RMP_FBCK.A_SW"), 100);  // feedback 0, inverted
}

TEST_F(AuxController, NegativeChannelMinimumShiftsTheScale) {
  b.configure(true);
  // The order of the steps matters, as the shift has hysteresis: -0.5 gives 100/100.5 after -1 has
  // switched it on, but 1 after 0.5 has switched it off. A positive minimum is not subtracted, so
  // 0.5 leaves the scale at 1.
  const struct {
    float max, min, scale;
  } steps[] = {
      {100, 0, 1},  {100, -1, 100.0f / 101}, {100, -0.5f, 100.0f / 100.5f}, {100, 0.5f, 1},
      {100, -0.5f, 1}, {100, -2, 100.0f / 102}, {0, 0, 1e34f},  // span zero saturates
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.min);
    b.set("AI_MUX.AUX_MAX.A_NAME", s.max);
    b.set("AI_MUX.AUX_MIN.A_NAME", s.min);
    b.run_passes(R160);
    EXPECT_FLOAT_EQ(b.get("AUX_CTRL.INV_MX_AUX.DIVIDE"), s.scale);
  }
}

TEST_F(AuxController, FailedInputIsReplacedByTheEndOfTheScale) {
  b.configure(true);
  b.set("AI_MUX.AUX_PV.A_NAME", 40);
  b.set("AI_MUX.AUX_PV_FLT.B_NAME", 1);
  for (bool inverted : {false, true}) {
    b.set("CNFG_AUX.CONFIG_B.LIST_3", inverted);
    b.run_ms(400);
    // The channel still reads 40, which must appear in neither case; the substitute depends on the
    // inversion.
    EXPECT_FLOAT_EQ(b.get("AUX_CTRL.AUX_INPUT.A_SW"), inverted ? 50 : -100) << inverted;
    EXPECT_EQ(b.get("IFACE_OUT_AUX.PV_FLT_SD.B_NAME"), 0);
  }
  // The input fault alone asks for no shutdown, as the loop has checked; it does so once this
  // option is configured too.
  b.set("CNFG_AUX.AI_FLT_SD.B_NAME", 1);
  b.run_ms(100);
  EXPECT_EQ(b.get("IFACE_OUT_AUX.PV_FLT_SD.B_NAME"), 1);
  EXPECT_EQ(b.get("IFACE_OUT_AUX.PV_FLT_SD_ENA.AND"), 1);
}

TEST_F(AuxController, DroopFromTheLaggedFeedbackGoesToTheProcessValueOrThePid) {
  b.configure(true);
  b.set("AI_MUX.AUX_PV.A_NAME", 50);
  b.set("AUX_CTRL.RTD_SETPT.TUNE", 80);
  b.set("CNFG_AUX.DROOP.A_NAME", 5);
  b.set("IFACE_IN_SPEED.S_FDBK_CNFG.A_SW", 40);
  b.run_ms(20000);  // the 1 s lag settles
  // Setpoint 80 times 5 % droop times 40 % feedback. Added to the process value of 50 this gives
  // 51.6.
  const float droop = 80 * 5 * 0.01f * 0.01f * 40;  // 1.6 units
  EXPECT_NEAR(b.get("AUX_CTRL.AUX_DROOP.MULTIPLY"), droop, 1e-4);
  EXPECT_NEAR(b.get("AUX_CTRL.PROC_MULT.MULTIPLY"), 50 + droop, 1e-4);
  EXPECT_EQ(b.get("AUX_CTRL.DROOP_MULT.MULTIPLY"), 0);
  // EXT_DROOP is on by default and adds the droop to the process value. Switched off, the term
  // goes to the PID and the process value returns to 50, so the droop is never applied twice.
  b.set("AUX_CTRL.EXT_DROOP.CTRL", 0);
  b.set("CNFG_AUX.CONFIG_B.LIST_3", 1);  // inverted: negative droop
  b.run_ms(400);
  EXPECT_NEAR(b.get("AUX_CTRL.PROC_MULT.MULTIPLY"), 50, 1e-4);
  EXPECT_NEAR(b.get("AUX_CTRL.DROOP_MULT.MULTIPLY"), -droop, 1e-4);
}

// The tuner's move limits sample the process value and the droop term when
// the tuner is enabled, then follow the percent settings only.
TEST_F(AuxController, TunerMoveLimitsSampleOncePerEnable) {
  b.configure(true);
  b.set("AI_MUX.AUX_PV.A_NAME", 50);
  b.set("AUX_CTRL.RTD_SETPT.TUNE", 100);
  b.set("CNFG_AUX.DROOP.A_NAME", 5);
  b.set("IFACE_IN_SPEED.S_FDBK_CNFG.A_SW", 40);
  // Sends the droop term to the PID, where the tuner samples it: 100 * 5 % * 40 % = 2.
  b.set("AUX_CTRL.EXT_DROOP.CTRL", 0);
  b.set("IFACE_OUT_VLV.ACT_LSS_SEL_2.B_NAME", 1);  // in control
  b.set("AUX_CTRL.ENA_OPTI.RST_3", 0);
  b.set("AUX_CTRL.LEARN.IN_1", 1);
  b.run_ms(20000);
  EXPECT_EQ(b.get("AUX_CTRL.ENA_OPTI.B_ACTION"), 0);
  b.write("IFACE_IN_AUX.ANLYZ.IN_1", 1);
  b.run_ms(2000);
  ASSERT_EQ(b.get("AUX_CTRL.ENA_OPTI.B_ACTION"), 1);
  EXPECT_NEAR(b.get("AUX_CTRL.PRC_MV_LMT.MULTIPLY"), 5, 1e-4);   // 10 % of 50
  EXPECT_NEAR(b.get("AUX_CTRL.DRP_MV_LMT.MULTIPLY"), 0.1, 1e-5);  // 5 % of 2
  EXPECT_NEAR(b.get("AUX_CTRL.SAMP_DROOP.OUT_1"), 2, 1e-4);
  b.set("AI_MUX.AUX_PV.A_NAME", 70);
  b.write("IFACE_IN_AUX.ANLYZ.IN_1", 1);  // enabled again without a disable
  b.run_ms(2000);
  // A second sample would have given 10 % of 70 = 7; the 5 shows that the 50 from the first enable
  // is still held.
  EXPECT_NEAR(b.get("AUX_CTRL.PRC_MV_LMT.MULTIPLY"), 5, 1e-4);
  b.set("IFACE_IN_AUX.OPID_PRC_MV.IN", 20);
  b.set("IFACE_IN_AUX.OPID_DRP_MV.IN", 50);
  b.run_ms(400);
  // The percent settings act at once on the held samples: 20 % of 50 is 10, and 50 % of the droop
  // of 2 is 1.
  EXPECT_NEAR(b.get("AUX_CTRL.PRC_MV_LMT.MULTIPLY"), 10, 1e-4);
  EXPECT_NEAR(b.get("AUX_CTRL.DRP_MV_LMT.MULTIPLY"), 1, 1e-5);
  // Aborting and enabling again takes a new sample.
  b.write("IFACE_IN_AUX.ANLYZ.IN_2", 1);
  b.run_ms(1200);
  // The tuner must be seen off first, since the next enable takes a new sample only after a
  // disable.
  ASSERT_EQ(b.get("AUX_CTRL.ENA_OPTI.B_ACTION"), 0);
  b.write("IFACE_IN_AUX.ANLYZ.IN_1", 1);
  b.run_ms(1200);
  EXPECT_NEAR(b.get("AUX_CTRL.PRC_MV_LMT.MULTIPLY"), 14, 1e-4);  // 20 % of 70
}

TEST_F(AuxController, StatusTextsFollowModeActivityAndSelection) {
  const struct {
    bool controller, selected, remote;
    // The number counts from 1, while the text array of the block counts from 0: message 5 is
    // text[4] in the link test.
    int number;
    const char* text;
    const char* remote_text;
  } cases[] = {
      // Without a remote setpoint configured, the remote setpoint is inhibited.
      {false, false, false, 5, "Auxiliary Active / Not Limiting", "Inhibited"},
      {true, false, false, 6, "Auxiliary Active/ Not In Control", "Inhibited"},
      {true, true, false, 4, "Auxiliary is in Control", "Inhibited"},
      {true, false, true, 2, "Aux Active w/ Remote Setpoint", "Active"},
      {true, true, true, 1, "Aux Control w/ Remote Setpoint", "In Control"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    AuxBench bench;
    bench.set("IFACE_OUT_RATIO.SINGLE_VALVE.B_NAME", 1);
    bench.set("IFACE_OUT_VLV.ACT_LSS_SEL_2.B_NAME", c.selected);
    bench.set("CNFG_AUX.RMT_SP_USED.B_SW", c.remote);  // a remote setpoint configured ...
    bench.configure(c.controller);
    bench.set("AI_MUX.AUX_PV.A_NAME", 50);
    // Runs with the enable still low, so that setting it below makes the edge that controller mode
    // needs.
    bench.run_ms(500);
    if (c.controller) bench.set("IFACE_IN_AUX.AUX_ENB.IN", 1);
    if (c.remote) bench.set("IFACE_IN_AUX.RMT_AUX_ENBL.IN", 1);  // ... and enabled
    bench.run_ms(3000);
    EXPECT_EQ(bench.get("AUX_MESS.F_AUX.MSG_SEL"), c.number);
    EXPECT_EQ(bench.text("AUX_MESS.F_AUX.B_TO_STR"), c.text);
    EXPECT_EQ(bench.text("AUX_MESS.F_RMT_AUX.B_TO_STR"), c.remote_text);
  }
}

}  // namespace
