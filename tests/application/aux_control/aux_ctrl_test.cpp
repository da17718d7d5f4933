// The auxiliary controller on the bench: configuration and mode, enabling,
// the inhibit list and its texts, activation and the output offered to the
// valve-demand select, span scaling, droop and the tuner's move limits.
//
// The auxiliary controller's sheets link with the whole application; the
// stubs they leave are exactly the pins of sheets not built yet; every
// setting and command the operators know carries its default, limits, write
// level and rate group; every block runs in its task function.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "blocks/hmi.h"
#include "blocks/texts.h"
#include "support/link_checks.h"
#include "tests/application/aux_control/aux_control.h"

namespace {

// Drives the auxiliary controller's sheets on a bench, then checks their declarations and their
// place in the whole application. The behaviour tests set stub pins, let simulated time pass and
// read results back; enough time must pass for the slowest group involved, since a block acts on a
// new input at its next pass. The declaration tests look pins up by name and compare defaults,
// limits, service entries, texts and rate groups. The last test links the whole application to see
// which task function runs each block.
constexpr RateGroup R20 = RateGroup::R20, R40 = RateGroup::R40, R80 = RateGroup::R80, R160 = RateGroup::R160;

// GoogleTest builds a new fixture for each test, so b starts from the defaults each time. demand()
// reads the output offered to the valve select; the tests take 101, just above the 100 % scale, as
// the sign that the controller stays out of it.
struct AuxController : ::testing::Test {
  AuxBench b;
  double demand() const { return b.get("IFACE_OUT_AUX.AUX_PID_LSS.A_NAME"); }
  bool enabled() const { return b.get("IFACE_OUT_AUX.AUX_ENABLED.B_NAME") != 0; }
};

TEST_F(AuxController, NotConfiguredStaysOutOfTheSelectAndShowsInhibitedAfterItsDelay) {
  b.run_ms(0);
  EXPECT_EQ(demand(), 101);
  // The inhibit shown rises in some 160 ms pass; the text follows once it has
  // stood for 0.5 s, that is four passes later.
  int shown = -1, text = -1;
  // Records the first pass in which each signal appears; the checks for a negative value keep
  // later passes from overwriting it. Thirty passes of 160 ms give 4.8 s, ample for a delay of 0.5
  // s.
  for (int k = 0; k < 30; ++k) {
    b.run_passes(R160);
    if (shown < 0 && b.get("IFACE_OUT_AUX.INHIBIT.B_NAME") == 1) shown = k;
    if (text < 0 && b.get("AUX_MESS.F_AUX.MSG_SEL") == 8) text = k;
    ASSERT_EQ(demand(), 101);
  }
  // Without this check a signal that never rose would leave shown at -1 and the difference below
  // would be meaningless.
  ASSERT_GE(shown, 0);
  // 0.5 s divided by 0.16 s is 3.125, so the delay is first seen as elapsed in the fourth pass.
  EXPECT_EQ(text - shown, 4);
  EXPECT_EQ(b.text("AUX_MESS.F_AUX.B_TO_STR"), "Auxiliary is Inhibited");
  // WHY_INHIBIT shows the reason, F_AUX the state. With no configuration at all, the reason is the
  // first entry of the inhibit list.
  EXPECT_EQ(b.text("AUX_ENBL.WHY_INHIBIT.I_TO_STR"), "No AUX Configured");
  EXPECT_EQ(b.get("IFACE_OUT_AUX.NOT_USED.B_NAME"), 1);
  EXPECT_EQ(b.get("AUX_SETPT.SETPT.RAMP"), 0);
  EXPECT_FALSE(enabled());
}

TEST_F(AuxController, LimiterModeIsEnabledWithoutCommandAndIgnoresEnableAndDisable) {
  // false clears LIST_4 and so selects limiter mode; LIST_1 is still set, so the controller counts
  // as configured.
  b.configure(false);
  b.run_ms(1000);
  EXPECT_TRUE(enabled());
  EXPECT_EQ(b.get("IFACE_OUT_AUX.AUX_IS_LIMITER.B_NAME"), 1);
  // The threshold follows the mode: 10 is the default of THRESH_LIM, and the controller-mode test
  // below expects 100, the default of THRESH_CTRL.
  EXPECT_EQ(b.get("AUX_CTRL.THRESH_SW.A_SW"), 10);
  // Each disable source is tried alone and withdrawn again, so a failure names the one that took
  // effect.
  for (const char* disable : {"IFACE_IN_AUX.AUX_DIS.IN", "MOD_BW.BW_CMD.SEL_32"}) {
    b.set(disable, 1);
    b.run_ms(500);
    EXPECT_TRUE(enabled()) << disable;
    b.set(disable, 0);
  }
  // The command latch is still 0 while the controller is enabled, so the enable comes from the
  // mode and not from a command.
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
  b.set("IFACE_IN_AUX.AUX_DIS.IN", 1);
  // The enable rises while the disable stands, so this edge is lost. Removing the disable later
  // must not bring it back.
  b.set("IFACE_IN_AUX.AUX_ENB.IN", 1);
  b.run_ms(1000);
  EXPECT_FALSE(enabled());
  b.set("IFACE_IN_AUX.AUX_DIS.IN", 0);  // the enable still stands, but without a new edge
  b.run_ms(1000);
  EXPECT_FALSE(enabled());
  b.set("IFACE_IN_AUX.AUX_ENB.IN", 0);
  // The low level has to last long enough to be seen by the enable logic; 500 ms spans three
  // passes of 160 ms. A shorter gap could be missed, and no new edge would follow.
  b.run_ms(500);
  b.set("IFACE_IN_AUX.AUX_ENB.IN", 1);
  int pulses = 0;
  // Twenty passes of 80 ms cover 1.6 s. Adding up the pulse output after each pass gives the
  // number of passes it was high, so the expected 1 means one pulse, one pass long.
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
  // The contact closes while contacts are deselected, and this edge must be ignored, not
  // remembered.
  b.set("BI_MUX.AUX_ENBL_CONT.B_NAME", 1);
  b.run_ms(1000);
  EXPECT_FALSE(enabled());
  // Opening the contact first makes the next closing a new edge. Otherwise reselecting contacts
  // with the contact already closed would be a different case.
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

TEST_F(AuxController, SeveralInhibitsShowTheLowestNumbered) {
  b.configure(true);
  // The rows run from the highest number down. Earlier inputs stay set, so after the third step
  // inhibits 4, 3 and 2 stand together and 2 must be shown. The controller is configured first, as
  // entry 1 would otherwise win throughout.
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
    // FIRST_ALM counts from 1 while the text table counts from 0, so number 2 selects the second
    // text.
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
  // Limiter mode needs no enable command, which keeps the helper free of edges.
  b.configure(false);
  b.set("AI_MUX.AUX_PV.A_NAME", 50);
  // Three seconds leave room for the 2 s healthy-input delay and the passes that follow it.
  b.run_ms(3000);
  // A failed ASSERT returns from this helper but not from the test that called it; the caller goes
  // on with its own checks.
  ASSERT_EQ(b.get("IFACE_OUT_AUX.AUX_IN_CONTROL.B_NAME"), 1);
  ASSERT_EQ(b.get("AUX_CTRL.AUX_DLY.DELAY"), 1);
}

TEST_F(AuxController, DeactivationKeepsTheOutputForTheHoldTime) {
  const struct {
    bool generator;
    // The counts round up to whole passes: 0.5 s / 0.08 s = 6.25 gives 7, and 1.25 s / 0.08 s =
    // 15.6 gives 16.
    int hold_passes;  // 80 ms passes the output stays after the activation falls
  } cases[] = {{false, 7}, {true, 16}};  // 0.5 s and 1.25 s
  for (const auto& c : cases) {
    SCOPED_TRACE(c.generator);
    // Each case gets its own bench, so delays and latches left by the first cannot affect the
    // second. The fixture's b is not used here.
    AuxBench bench;
    bench.set("CNFG_OPERATE.USE_GEN.B_NAME", c.generator);
    make_active(bench);
    EXPECT_NE(bench.get("IFACE_OUT_AUX.AUX_PID_LSS.A_NAME"), 101);
    EXPECT_EQ(bench.get("IFACE_OUT_AUX.AUX_PID.A_NAME"), bench.get("AUX_CTRL.AUX_MINLIM.A_MAX"));
    bench.set("SHUTDOWNS.ANY_SD.B_NAME", 1);
    int k = 0;
    // First waits for the activation to fall, since the trip takes some passes to get there. The
    // hold is counted from that fall; starting at the trip would add those passes to the result.
    // The limit of 10 stops an endless wait.
    while (bench.get("AUX_CTRL.AUX_ACTIV.AND") == 1 && k < 10) {
      bench.run_passes(R80);
      ++k;
    }
    ASSERT_LT(k, 10);
    int held = 0;
    // The limit of 40 lies well above the longest hold of 16, so a delay that never ends fails the
    // comparison instead of hanging the test.
    while (bench.get("AUX_CTRL.AUX_DLY.DELAY") == 1 && held < 40) {
      bench.run_passes(R80);
      ++held;
    }
    EXPECT_EQ(held, c.hold_passes);
    // The delay runs in the 80 ms group and the offered output in the 20 ms group. One more pass
    // lets the dropped delay reach the output before it is read.
    bench.run_passes(R80);
    EXPECT_EQ(bench.get("IFACE_OUT_AUX.AUX_PID_LSS.A_NAME"), 101);
  }
}

TEST_F(AuxController, OutputIsInvertedAndRaisedToItsMinimum) {
  make_active(b);
  b.set("CNFG_AUX.CONFIG_B.LIST_3", 1);  // inverted
  b.set("IFACE_IN_AUX.PID_MIN.IN", 30);
  b.run_ms(400);
  // The actual PID output is read back and used for the expected values, so the test does not
  // depend on the tuning.
  const double pid = b.get("AUX_CTRL.AUX_PID.PID_OPTI");
  EXPECT_FLOAT_EQ(b.get("AUX_CTRL.INVRT_PROC.A_SW"), 100 - pid);
  // The minimum acts after the inversion. A PID output of 80 becomes 20 and is raised to 30; an
  // output of 40 becomes 60 and passes unchanged.
  EXPECT_FLOAT_EQ(b.get("AUX_CTRL.AUX_MINLIM.A_MAX"), std::max(30.0, 100 - pid));
  EXPECT_FLOAT_EQ(b.get("AUX_CTRL.RMP_FBCK.A_SW"), 100);  // feedback 0, inverted
}

TEST_F(AuxController, NegativeChannelMinimumShiftsTheScale) {
  b.configure(true);
  // The order of the rows matters, because the shift has hysteresis. At -0.5 the scale is
  // 100/100.5 when coming from -1, where the shift was on, but 1 when coming from 0.5, where it
  // was off. A minimum of 0.5 does not narrow the span: the scale stays 1 and not 100/99.5.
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
    // One pass per row is enough, and the bench is kept between rows so that the shift state
    // carries over.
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
    // The input reads 40, so neither expected value can come from it. The replacement depends on
    // the direction of action: -100 for direct and 50 for inverted.
    EXPECT_FLOAT_EQ(b.get("AUX_CTRL.AUX_INPUT.A_SW"), inverted ? 50 : -100) << inverted;
    // A failed input alone does not ask for a shutdown; that needs the AI_FLT_SD setting, which is
    // turned on after the loop.
    EXPECT_EQ(b.get("IFACE_OUT_AUX.PV_FLT_SD.B_NAME"), 0);
  }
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
  // Twenty time constants leave about e to the power -20 of the step, some 2e-9, far below the
  // tolerance of 1e-4.
  b.run_ms(20000);  // the 1 s lag settles
  // Setpoint 80 times 5 % droop times 40 % feedback gives 1.6.
  const float droop = 80 * 5 * 0.01f * 0.01f * 40;  // 1.6 units
  EXPECT_NEAR(b.get("AUX_CTRL.AUX_DROOP.MULTIPLY"), droop, 1e-4);
  EXPECT_NEAR(b.get("AUX_CTRL.PROC_MULT.MULTIPLY"), 50 + droop, 1e-4);
  EXPECT_EQ(b.get("AUX_CTRL.DROOP_MULT.MULTIPLY"), 0);
  // EXT_DROOP chooses where the droop goes. While it is on, the default, the process value becomes
  // 51.6 and the PID term is 0; once it is off, the process value stays at 50 and the PID gets the
  // droop, here -1.6 because of the inversion.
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
  // Keeps the droop out of the process value, so that the sampled process value is exactly 50. The
  // droop term itself is 100 x 5 % x 40 % = 2.
  b.set("AUX_CTRL.EXT_DROOP.CTRL", 0);
  b.set("IFACE_OUT_VLV.ACT_LSS_SEL_2.B_NAME", 1);  // in control
  // RST_3 is a saved reset that defaults to true; it is cleared here before the tuner is enabled.
  b.set("AUX_CTRL.ENA_OPTI.RST_3", 0);
  b.set("AUX_CTRL.LEARN.IN_1", 1);
  // The feedback lag must have settled before the sample is taken, or the sampled droop would lie
  // below 2.
  b.run_ms(20000);
  // Shows that the tuner is still off, so the sample checked below belongs to the enable command
  // that follows.
  EXPECT_EQ(b.get("AUX_CTRL.ENA_OPTI.B_ACTION"), 0);
  b.write("IFACE_IN_AUX.ANLYZ.IN_1", 1);
  b.run_ms(2000);
  ASSERT_EQ(b.get("AUX_CTRL.ENA_OPTI.B_ACTION"), 1);
  EXPECT_NEAR(b.get("AUX_CTRL.PRC_MV_LMT.MULTIPLY"), 5, 1e-4);   // 10 % of 50
  EXPECT_NEAR(b.get("AUX_CTRL.DRP_MV_LMT.MULTIPLY"), 0.1, 1e-5);  // 5 % of 2
  EXPECT_NEAR(b.get("AUX_CTRL.SAMP_DROOP.OUT_1"), 2, 1e-4);
  b.set("AI_MUX.AUX_PV.A_NAME", 70);
  // If this second command took a new sample, the limit would become 10 % of 70, which is 7. It
  // must stay at 5, because the tuner was enabled already.
  b.write("IFACE_IN_AUX.ANLYZ.IN_1", 1);  // enabled again without a disable
  b.run_ms(2000);
  EXPECT_NEAR(b.get("AUX_CTRL.PRC_MV_LMT.MULTIPLY"), 5, 1e-4);
  b.set("IFACE_IN_AUX.OPID_PRC_MV.IN", 20);
  b.set("IFACE_IN_AUX.OPID_DRP_MV.IN", 50);
  b.run_ms(400);
  // The percent settings act at once on the held samples: 20 % of 50 is 10 and 50 % of 2 is 1. The
  // process value is 70 by now, so 10 also shows that the old sample is still in use.
  EXPECT_NEAR(b.get("AUX_CTRL.PRC_MV_LMT.MULTIPLY"), 10, 1e-4);
  EXPECT_NEAR(b.get("AUX_CTRL.DRP_MV_LMT.MULTIPLY"), 1, 1e-5);
  // Aborting and enabling again takes a new sample.
  b.write("IFACE_IN_AUX.ANLYZ.IN_2", 1);
  b.run_ms(1200);
  // The tuner must be seen off before the next command, otherwise there would be no new enable to
  // sample on.
  ASSERT_EQ(b.get("AUX_CTRL.ENA_OPTI.B_ACTION"), 0);
  b.write("IFACE_IN_AUX.ANLYZ.IN_1", 1);
  b.run_ms(1200);
  EXPECT_NEAR(b.get("AUX_CTRL.PRC_MV_LMT.MULTIPLY"), 14, 1e-4);  // 20 % of 70
}

TEST_F(AuxController, StatusTextsFollowModeActivityAndSelection) {
  // number is the position in the F_AUX list, counted from 1, and the lowest true entry is shown.
  // An enabled remote setpoint moves the result from 6 to 2 and from 4 to 1.
  const struct {
    bool controller, selected, remote;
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
    // Half a second with the configuration in place comes before the commands, so that they rise
    // after the mode has settled and are seen as edges.
    bench.run_ms(500);
    // Limiter mode is enabled by its configuration, so just the controller cases need the command.
    if (c.controller) bench.set("IFACE_IN_AUX.AUX_ENB.IN", 1);
    if (c.remote) bench.set("IFACE_IN_AUX.RMT_AUX_ENBL.IN", 1);  // ... and enabled
    bench.run_ms(3000);
    EXPECT_EQ(bench.get("AUX_MESS.F_AUX.MSG_SEL"), c.number);
    EXPECT_EQ(bench.text("AUX_MESS.F_AUX.B_TO_STR"), c.text);
    EXPECT_EQ(bench.text("AUX_MESS.F_RMT_AUX.B_TO_STR"), c.remote_text);
  }
}

}  // namespace

namespace {

// Index of the declared pins, made without linking. The map holds plain pointers into the
// declarations owned by app, so a Pins object must stay alive while its entries are in use. app
// stands before by_name because the constructor walks it.
struct Pins {
  std::unique_ptr<AppDecl> app = declare_sheets(aux_sheets());
  std::map<std::string, std::pair<const BlockDecl*, const PinDecl*>> by_name;
  Pins() {
    // The key is sheet path, block and pin joined by dots, the same form the tables below use. The
    // block is stored next to the pin since the rate group belongs to the block.
    for (const auto& c : app->categories())
      for (const auto& b : c->blocks())
        for (const PinDecl& p : b->pins) by_name[c->path() + "." + b->name + "." + p.name] = {b.get(), &p};
  }
};

TEST(AuxLink, SettingsCarryTheirDefaultsLimitsLevelsAndGroups) {
  constexpr RateGroup R10 = RateGroup::R10, R20 = RateGroup::R20, R80 = RateGroup::R80, R160 = RateGroup::R160;
  // group is the rate group of the block that holds the pin. An empty item with level 0 marks a
  // tunable that the service tool does not offer under a name of its own.
  const struct {
    const char* pin;
    double init, min, max;
    const char* item;
    int level;
    RateGroup group;
  } rows[] = {
      // The controller.
      {"AUX_CTRL.P_GAIN.TUNE", 1.0, 0, 100, "QT_P", 2, R160},
      {"AUX_CTRL.I_GAIN.TUNE", 0.3, 0.001, 50, "QT_I", 2, R160},
      {"AUX_CTRL.D_GAIN.TUNE", 100, 0.01, 100, "QT_SDR", 2, R160},
      {"AUX_CTRL.RTD_SETPT.TUNE", 0, -1e38, 1e38, "", 0, R160},
      {"AUX_CTRL.AUX_PID.OUT_MV_LMT", 4, 0, 10, "QT_ACT_LMT", 2, R20},
      {"AUX_CTRL.AUX_PID.RESP_TM_LMT", 5, 0.005, 100, "QT_RESP_TO", 2, R20},
      {"AUX_CTRL.AUX_PID.P_PI_PID", 3, 1, 3, "QT_PID_TYPE", 2, R20},
      {"AUX_CTRL.AUX_PID.PROC_TYPE", 2, 1, 10, "", 0, R20},
      {"AUX_CTRL.AUX_PID.LSS_HSS", 1, 0, 2, "", 0, R20},
      {"AUX_CTRL.AUX_LAG.LAG_TAU", 1, 0, 1000, "", 0, R20},
      {"AUX_CTRL.AUX_DLY.DLY_TIME", 0, 0, 10, "", 0, R80},
      {"AUX_CTRL.DSBL_TIME.NC", 0.5, 0, 10, "", 0, R160},
      {"AUX_CTRL.DSBL_TIME.NO", 1.25, 0, 10, "", 0, R160},
      {"AUX_CTRL.NFLD_DLY.DLY_TIME", 2, 0, 10, "", 0, R80},
      {"AUX_ACTIVE.AUX_PERM_DELAY.NEG_DTIME", 0.16, 0.08, 1, "", 0, R80},
      {"AUX_CTRL.XFER_ONE_SHOT.DLY_TIME", 0.04, 0, 1, "", 0, R10},
      {"IFACE_IN_AUX.PID_MIN.IN", 0, 0, 50, "QT_PID_MIN", 2, R160},
      {"IFACE_IN_AUX.THRESH_CTRL.IN", 100, 0, 110, "QT_THRESH_CTRL", 2, R160},
      {"IFACE_IN_AUX.THRESH_LIM.IN", 10, 0, 110, "QT_THRESH_LIM", 2, R160},
      {"AUX_MESS.AUX_INHIBIT_DELAY.DLY_TIME", 0.5, 0, 5, "", 0, R160},
      {"AUX_MESS.AUX_INHIBIT_DELAY.NEG_DTIME", 0.5, 0, 5, "", 0, R160},
      {"AUX_CTRL.ENA_OPTI.ACT_Q", 8, 1, 8, "", 0, R160},
      {"AUX_CTRL.ENA_OPTI.D_TIME", 300, 10, 600, "", 0, R160},
      {"AUX_CTRL.OPTI_CMPLT.IN_2", 10, 7, 12, "", 0, R160},
      {"IFACE_IN_AUX.OPID_PRC_MV.IN", 10, -100, 100, "QT_PRC_LMT", 2, R160},
      {"IFACE_IN_AUX.OPID_DRP_MV.IN", 5, 0, 100, "QT_DRP_LMT", 2, R160},
      {"AUX_CTRL.FAST_SLOW_RAMP.P_SP_2", 100, 100, 200, "", 0, R160},
      {"AUX_CTRL.FAST_SLOW_RAMP.P_SP_3", 25, 1, 200, "", 0, R160},
      {"AUX_CTRL.FAST_SLOW_RAMP.R_SP_1", 2, 0.1, 20, "", 0, R160},
      {"IFACE_IN_AUX.RMT_DB.IN", 0, 0, 500, "QT_RMT_DB", 2, R160},
      {"IFACE_IN_AUX.GAUGE_TICK_CONFIG.IN", 3, 1, 6, "", 0, R160},
      {"IFACE_IN_AUX.TREND1_Y_MAX.IN", 100, -20000, 20000, "", 0, R160},
      {"IFACE_IN_AUX.TREND1_Y_MIN.IN", 0, -20000, 20000, "", 0, R160},
      {"IFACE_OUT_AUX.OPTIDYN_ON.IN_2", 8, 7, 12, "", 0, RateGroup::R40},
      // The setpoint.
      {"IFACE_IN_AUX.FAST_RATE_DLY.IN", 3, 0, 100, "QT_FAST_RATE_DLY", 2, R160},
      {"AUX_RATE.ENTR_RATE.TUNE", 2.5, 0.01, 1000, "QT_ENTRD_RATE", 2, R160},
      {"AUX_RATE.FST_RATE.TUNE", 10, 0.01, 5000, "QT_FAST_RATE", 2, R160},
      {"AUX_RATE.N_MTCH_RMT.TUNE", 2.5, 0.01, 1000, "QT_RMT_N_MTCHD_RATE", 2, R160},
      {"AUX_RATE.FAST_RATE.IN_1", 3.0, 0.099, 5, "", 0, R160},
      {"AUX_R_L.SP_STEP.TUNE", 0, -100, 100, "QT_STEP_AMOUNT", 2, R80},
      {"AUX_R_L.STEP_LIMIT.IN_2", 0.25, 0, 1, "", 0, R160},
      {"AUX_R_L.IFENA_STEPTEST.ACT_Q", 2, 1, 8, "", 0, R80},
      {"AUX_ENTRD.ENTR_AUX_SP.TUNE", 0, -1e30, 1e30, "QT_GOTO_ENTR_SP", 1, R160},
      {"AUX_ENTRD.M1_SMP_TUN.TUNE", 0, -20000, 20000, "", 0, R160},
      {"AUX_ENTRD.LIMITED.DLY_TIME", 3, 0.1, 10, "", 0, R160},
  };
  Pins p;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.pin);
    const auto it = p.by_name.find(row.pin);
    ASSERT_NE(it, p.by_name.end());
    const auto& [block, pin] = it->second;
    EXPECT_TRUE(pin->tunable);
    EXPECT_TRUE(pin->saved);
    EXPECT_DOUBLE_EQ(pin->init, row.init);
    // Each row has limits, so a pin without extra data is an error even where the item is empty.
    // The ASSERT also guards the reads below against a null pointer.
    ASSERT_TRUE(pin->extra);
    EXPECT_DOUBLE_EQ(pin->extra->min, row.min);
    EXPECT_DOUBLE_EQ(pin->extra->max, row.max);
    EXPECT_EQ(pin->extra->service.item, row.item);
    EXPECT_EQ(pin->extra->service.write_level, row.level);
    EXPECT_EQ(block->group, row.group);
  }
  // Saved switches and spare inputs.
  const struct {
    const char* pin;
    bool init;
    const char* item;
    int level;
  } switches[] = {
      {"AUX_CTRL.EXT_DROOP.CTRL", true, "", 0},
      {"AUX_CTRL.PID_RST_OS.TRIGGER", false, "", 0},
      {"AUX_CTRL.ENA_OPTI.RST_3", true, "", 0},
      {"AUX_CTRL.LEARN.IN_1", false, "", 0},
      {"AUX_CTRL.FAST_SLOW_RAMP.P_SEL_3", true, "", 0},
      {"AUX_ENBL.INHIBITED.RST", true, "", 0},
      {"AUX_ENBL.OR_DISABLE.IN_8", false, "", 0},
      {"AUX_ENBL.OR_ENABLE.IN_5", false, "", 0},
      {"IFACE_IN_AUX.AUX_ENB.IN", false, "QT_AUX_ENB", 1},
      {"IFACE_IN_AUX.AUX_DIS.IN", false, "QT_AUX_DIS", 1},
      {"IFACE_IN_AUX.RMT_AUX_ENBL.IN", false, "QT_RMT_AUX_ENBL", 1},
      {"IFACE_IN_AUX.RMT_AUX_DIS.IN", false, "QT_RMT_AUX_DIS", 1},
      {"IFACE_IN_AUX.AUX_TUN_OK.IN", false, "QT_AUX_TUN_OK", 1},
      {"IFACE_IN_AUX.HOLD_CHANGES.IN", false, "QT_HOLD_CHANGES", 2},
      {"IFACE_IN_AUX.HOLD_CHANGES_RMT.IN", false, "QT_HOLD_CHANGES_RMT", 2},
      {"AUX_R_L.LOWER.IN_3", false, "", 0},
      {"AUX_R_L.RAISE.IN_3", false, "", 0},
      {"AUX_R_L.RST_LOW.RST_2", false, "", 0},
      {"AUX_R_L.RST_RAISE.RST_2", false, "", 0},
      {"AUX_SETPT.ENTER_SP.IN_2", false, "", 0},
      {"AUX_ENTRD.ENTRD_MUX.SEL_3", false, "", 0},
      {"AUX_ENTRD.RST_M1.IN_4", false, "", 0},
      {"AUX_ENTRD.RST_ENTR.IN_3", false, "", 0},
      {"AUX_ENTRD.ENTR_AUX_SP.ENBL_ENTER", true, "", 0},
  };
  for (const auto& row : switches) {
    SCOPED_TRACE(row.pin);
    const auto it = p.by_name.find(row.pin);
    ASSERT_NE(it, p.by_name.end());
    const PinDecl& pin = *it->second.second;
    EXPECT_TRUE(pin.tunable && pin.saved);
    EXPECT_EQ(pin.type, VarType::Bool);
    EXPECT_EQ(pin.init, row.init);
    // Here extra may be missing, and the fallback values match rows with an empty item and level
    // 0.
    const std::string item = pin.extra ? pin.extra->service.item : "";
    EXPECT_EQ(item, row.item);
    EXPECT_EQ(pin.extra ? pin.extra->service.write_level : 0, row.level);
  }
}

TEST(AuxLink, MomentaryCommandsCarryTheirItemsAndHoldTimes) {
  Pins p;
  // The hold time is a template argument of the block's type, so it is found by trying the types
  // in use. A block with another input count or hold time gives -1, which no row expects, and
  // fails.
  const auto hold_of = [&](const std::string& block) -> int {
    const BlockDecl* b = p.by_name.at(block + ".IN_1").first;
    if (block_object<HmiVal<2, 60>>(*b)) return 60;
    if (block_object<HmiVal<2, 100>>(*b)) return 100;
    if (block_object<HmiVal<3, 1>>(*b)) return 1;
    return -1;
  };
  const struct {
    const char* block;
    int hold;
    // The items are in pin order, which differs between blocks: RSE_LWR has raise on IN_1, while
    // ADJ_FAST_SLOW has lower there. Swapping the two would reverse the operator's buttons.
    std::vector<const char*> items;
    RateGroup group;
  } rows[] = {
      {"IFACE_IN_AUX.RSE_LWR", 60, {"QT_AUX_RSE", "QT_AUX_LWR"}, RateGroup::R160},
      {"IFACE_IN_AUX.ADJ_FAST_SLOW", 100, {"QT_FS_LWR", "QT_FS_RSE"}, RateGroup::R160},
      {"IFACE_IN_AUX.ANLYZ", 1, {"QT_ENBL_OPTI", "QT_ABORT_OPTI", "QT_ACCPT_GAINS"}, RateGroup::R40},
      {"AUX_R_L.GO_STEP_SP", 1, {"QT_STEP", "QT_ENABLE_STEP", "QT_DISABLE_STEP"}, RateGroup::R80},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.block);
    EXPECT_EQ(hold_of(row.block), row.hold);
    for (std::size_t k = 0; k < row.items.size(); ++k) {
      // Pins count from IN_1 while k starts at 0. at() throws for an unknown name, which fails the
      // test.
      const auto& [block, pin] = p.by_name.at(std::string(row.block) + ".IN_" + std::to_string(k + 1));
      EXPECT_TRUE(pin->named);
      ASSERT_TRUE(pin->extra);
      EXPECT_EQ(pin->extra->service.item, row.items[k]);
      // These commands are declared with level 0, unlike the switches above, whose named items
      // carry level 1 or 2.
      EXPECT_EQ(pin->extra->service.write_level, 0);
      EXPECT_EQ(block->group, row.group);
    }
  }
}

TEST(AuxLink, TextsAreTheOperatorsOwn) {
  Pins p;
  // The template argument is part of the type being looked up. Adding a seventh reason changes the
  // type, so this lookup has to change with it.
  const auto* why = block_object<IToStr<6>>(*p.by_name.at("AUX_ENBL.WHY_INHIBIT.IN").first);
  ASSERT_TRUE(why);
  // The array counts from 0 and the block's input from 1: text[0] belongs to inhibit 1. The
  // default is shown when no inhibit stands.
  EXPECT_STREQ(why->text[0], "No AUX Configured");
  EXPECT_STREQ(why->text[5], "Normal SD in Progress");
  EXPECT_STREQ(why->dflt, "Not Inhibited");
  const auto* f = block_object<BToStr<8>>(*p.by_name.at("AUX_MESS.F_AUX.IN_1").first);
  ASSERT_TRUE(f);
  const char* const f_texts[] = {"Aux Control w/ Remote Setpoint",  "Aux Active w/ Remote Setpoint",
                                 "Aux Enabled w/ Remote Setpoint",  "Auxiliary is in Control",
                                 "Auxiliary Active / Not Limiting", "Auxiliary Active/ Not In Control",
                                 "Auxiliary is Enabled",            "Auxiliary is Inhibited"};
  // The order is the priority of the messages as well as their text, since the lowest true input
  // wins. Moving an entry changes which message appears when several conditions hold.
  for (int k = 0; k < 8; ++k) EXPECT_STREQ(f->text[k], f_texts[k]);
  EXPECT_STREQ(f->dflt, "Auxiliary is Disabled");
  const auto* r = block_object<BToStr<4>>(*p.by_name.at("AUX_MESS.F_RMT_AUX.IN_1").first);
  ASSERT_TRUE(r);
  EXPECT_STREQ(r->text[0], "In Control");
  EXPECT_STREQ(r->text[3], "Inhibited");
  EXPECT_STREQ(r->dflt, "Disabled");
  const auto* st = block_object<IToStr<10>>(*p.by_name.at("IFACE_OUT_AUX.OPID_STATUS.IN").first);
  ASSERT_TRUE(st);
  EXPECT_STREQ(st->text[9], "Complete - Using New OPID Gains");
  EXPECT_STREQ(st->dflt, "OFF");
}

// Each piece runs in the task function it is placed in.
TEST(AuxLink, BlocksRunInTheirTaskFunctions) {
  // Unlike the other tests of this group, this one needs the whole application, because
  // loaded_app() below gives the steps of the application just linked.
  const LinkReport r = test_support::link_whole_application();
  ASSERT_TRUE(r.ok());
  std::map<std::string, std::pair<RateGroup, int>> placed;
  // Maps each step's name to its rate group and task function. Assigning with [] means that a name
  // that occurs twice keeps its last place.
  for (const PassStep& s : loaded_app()->decl->steps()) placed[s.what] = {s.group, s.task_fn};
  constexpr RateGroup R10 = RateGroup::R10, R20 = RateGroup::R20, R40 = RateGroup::R40, R80 = RateGroup::R80,
                      R160 = RateGroup::R160;
  // One block or more for each task function these sheets use here. The same sheet can be spread
  // widely: blocks of AUX_CTRL appear in five rate groups, from R10 to R160.
  const struct {
    const char* block;
    RateGroup group;
    int task_fn;
  } rows[] = {
      {"IFACE_IN_AUX.FEEDBACK", R10, 20},        {"AUX_CTRL.RST_PID", R10, 20},
      {"IFACE_IN_AUX.SD_PULSE", R10, 32},        {"AUX_ACTIVE.USE_AUX", R10, 32},
      {"IFACE_OUT_AUX.AUX_IN_CONTROL", R10, 32}, {"IFACE_IN_AUX.AUX_INPUT", R20, 10},
      {"AUX_CTRL.AUX_PID", R20, 10},             {"AUX_CTRL.AUX_USE_IT", R20, 11},
      {"AUX_CTRL.PID_RST_OS", R20, 11},          {"IFACE_IN_AUX.RMT_AUX_SP", R20, 13},
      {"IFACE_OUT_AUX.AUX_PID_LSS", R20, 14},    {"IFACE_OUT_AUX.PV_FLT_SD", R20, 14},
      {"AUX_CTRL.PRC_SAMP", R40, 10},            {"IFACE_IN_AUX.ANLYZ", R40, 11},
      {"IFACE_OUT_AUX.OPID_STATUS", R40, 12},    {"IFACE_IN_AUX.PWR_UP_RST", R80, 18},
      {"AUX_ENBL.INHIBITED", R80, 18},           {"AUX_ACTIVE.AUX_PERM", R80, 18},
      {"AUX_CTRL.AUX_DLY", R80, 18},             {"AUX_R_L.GO_STEP_SP", R80, 46},
      {"AUX_SETPT.SETPT", R80, 46},              {"AUX_ENTRD.AT_ENTRED", R80, 46},
      {"AUX_CTRL.SP_MV", R80, 46},               {"IFACE_IN_AUX.USE_AUX", R160, 58},
      {"AUX_ENBL.PLS_ON", R160, 58},             {"AUX_CTRL.RTD_SETPT", R160, 58},
      {"AUX_CTRL.ENA_OPTI", R160, 59},           {"AUX_RATE.FST_RATE", R160, 59},
      {"AUX_ENTRD.ENTRD_MUX", R160, 59},         {"AUX_SETPT.RAMP_RATE", R160, 59},
      {"AUX_MESS.F_AUX", R160, 60},              {"IFACE_IN_AUX.TICK_CONFIG", R160, 130},
      {"IFACE_OUT_AUX.INVALID_SP", R160, 101},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.block);
    // A block that was renamed or removed is missing from the map; the check after this stops the
    // test there, before the iterator is used.
    const auto it = placed.find(row.block);
    ASSERT_NE(it, placed.end());
    EXPECT_EQ(it->second.first, row.group);
    EXPECT_EQ(it->second.second, row.task_fn);
  }
}

}  // namespace
