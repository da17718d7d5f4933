// The start sheets in the whole application: the stubs they still read, the
// task functions of their pieces, and their settings with the initial values
// and limits of their sheets.
//
// The start sheets on the bench: start modes, the start-inhibit display and
// the run command with its stop conditions, the start pulse and the started
// latch, the -1.0 reference stop, the halt/continue of the automatic sequence
// and the time since start.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "support/link_checks.h"
#include "tests/application/sequencing/sequencing.h"

namespace {

using Seq4Whole = test_support::WholeAppLink;

TEST_F(Seq4Whole, PiecesRunInTheirTaskFunctions) {
  ASSERT_TRUE(report.ok());
  const auto at = test_support::pass_order_positions();  // step -> task function, index
  test_support::expect_in_order(at, {
      {"_R10_TASK_32", {"IFACE_IN_START.ANY_SD", "IFACE_IN_START.NOT_SD", "IFACE_IN_START.SEL_HOT_CONT"}},
      {"_R20_TASK_13", {"IFACE_IN_START.TEMP1", "IFACE_IN_START.TEMP1_FLT"}},
      {"_R20_TASK_14", {"IFACE_IN_START.TEMP2", "IFACE_IN_START.TEMP_DIFF"}},
      {"_R40_TASK_8", {"START.PB_LTCH", "START.DLY_OF"}},
      {"_R40_TASK_10", {"IFACE_IN_START.Z_SETPOINT"}},
      // Permissives and display before the stop conditions and the latch, the
      // run command's edge right after it, then the start pulse; the waiting
      // flags before the remaining-time select and the step requests.
      {"_R80_TASK_19", {"START.STRT_IH", "START.OR_SD", "START.V1_STRT", "START.RUN_CMD", "AUTO_SEQ.START",
                        "START.PULSE", "AUTO_SEQ.CONTINUE", "RATE_TIME.A02_STEP_OR",
                        "AUTO_START.TIMER:MUX_T_LEFT", "AUTOSTART.HOLD_RTIM", "IFACE_OUT_START.IDLE_TIME_REM",
                        "IDLE_RTD.IDL_OR_RTD"}},
      {"_R80_TASK_26", {"IDLE_RATE.CONTACT", "IDLE_RATE.RATED", "IDLE_RATE.RATED_PLS"}},
      {"_R160_TASK_71", {"START.STARTED", "IFACE_OUT_START.STARTED", "START.MINUTES"}},
      {"_R160_TASK_72", {"TURB_TIME.TIMER:TMR_STRT", "TURB_TIME.WARMSDTMR", "TURB_TIME.COLD_TIMER",
                         "TURB_TIME.TRIP_TIME"}},
      {"_R160_TASK_73", {"START.ALM_DSPL", "S_LCL_RMT.S3", "AUTO_SEQ.BLINK", "AUTOSTART.SW_RVTIME",
                         "AUTO_START.TIMER:HOLD_TIMEX"}},
      {"_R160_TASK_74", {"START.MAN_START", "START.NO_STR_CF", "START.NOT_STRTD"}},
      {"_R160_TASK_76", {"START.MIN_GOV_1", "START.SP_MINGOV", "START.SP_MIN_NOT"}},
      {"_R160_TASK_98", {"IFACE_IN_START.IDLE1_DLY_COLD", "IFACE_IN_START.USE_STOP_CMD", "START_TEMP.IDLE1_READY_USED",
                         "RATE_TIME.DLY_LOW_A_SW", "IFACE_OUT_START.LO_DLY_SEC", "S_AUTOSTRT.S7",
                         "IDLE_RTD.USE_IDLE", "IDLE_RATE.NO_PRIOR", "IFACE_OUT_START.COLD_DAYS_REM"}},
      {"_R160_TASK_109", {"TURB_TEMP.GO_HOT", "TURB_TEMP.SEL_HOT", "TURB_TEMP.RTE_IR"}},
  });
}

TEST_F(Seq4Whole, Settings) {
  ASSERT_TRUE(report.ok());
  const auto pins = test_support::linked_pins();
  struct Tun {
    const char* pin;
    double init, min, max;
  };
  std::vector<Tun> tunables = {
      {"START.SP_MINGOV.HYSTER", 1.0, 0, 50},
      {"START_TEMP.TEMP1_FLT_OVRD_OS.DLY_TIME", 1.0, 0, 9e20},
      {"START_TEMP.TEMP2_FLT_OVRD_OS.DLY_TIME", 1.0, 0, 9e20},
      {"TURB_TIME.RST_COUNT.DLY_TIME", 5.0, 0, 50},
      {"IFACE_IN_START.MPU_OVRD_TIME.IN", 600, 0, 600},
      {"IFACE_IN_START.SELFPWRPCT.IN", 100, 0, 100},
      {"IFACE_OUT_START.AT_IDL_DISP_MRGN.IN", 5, 0, 50},
  };
  std::vector<std::string> hysteresis;
  for (const char* l : {"IDLE1", "IDLE2", "IDLE3"})
    for (const char* c : {"_T1", "_T2", "_T_DIFF"}) hysteresis.push_back(std::string("START_TEMP.") + l + c + ".HYSTER");
  for (const char* c : {"HOT_1", "HOT_2", "HOT_DIFF", "WARM_1", "WARM_2", "WARM_DIFF"})
    hysteresis.push_back(std::string("TURB_TEMP.") + c + ".HYSTER");
  for (const std::string& h : hysteresis) tunables.push_back({h.c_str(), 0, -10, 10});
  for (const Tun& t : tunables) {
    const auto it = pins.find(t.pin);
    ASSERT_NE(it, pins.end()) << t.pin;
    const PinDecl& p = *it->second;
    ASSERT_TRUE(p.tunable && p.saved && p.extra) << t.pin;
    EXPECT_FLOAT_EQ(static_cast<float>(p.init), static_cast<float>(t.init)) << t.pin;
    EXPECT_FLOAT_EQ(static_cast<float>(p.extra->min), static_cast<float>(t.min)) << t.pin;
    EXPECT_FLOAT_EQ(static_cast<float>(p.extra->max), static_cast<float>(t.max)) << t.pin;
  }
  // Boolean settings and their initial values.
  const std::pair<const char*, bool> booleans[] = {
      {"START.START.IN_3", false},           {"START.AND_PB_POS.IN_2", false},
      {"AUTO_SEQ.OR_ENABLE.IN_3", false},    {"AUTO_SEQ.OR_DISABLE.IN_4", false},
      {"S_LCL_RMT.S2.IN", false},            {"IFACE_IN_START.START_KEY.IN", false},
      {"IFACE_IN_START.USE_RAMP_TO_IDLE.IN", true}, {"IFACE_IN_START.USE_STOP_CMD.IN", true},
      {"IFACE_IN_START.IDLE_PRIORITY.IN", false},   {"TURB_TEMP.USE_HOT_1.CTRL", true},
      {"TURB_TEMP.USE_WARM_1.CTRL", true},   {"TURB_TEMP.USE_T2.IN_2", true},
      {"TURB_TEMP.USE_DIFF.IN_3", true},     {"TURB_TIME.RESET_COLD.IN_2", false},
      {"IDLE_RATE.OR_ENABLE.IN_3", false},   {"IDLE_RATE.OR_DISABLE.IN_4", false},
      {"IDLE_RATE.OR_PLS_RP.IN_3", false},
  };
  for (const auto& [pin, init] : booleans) {
    const auto it = pins.find(pin);
    ASSERT_NE(it, pins.end()) << pin;
    EXPECT_TRUE(it->second->tunable && it->second->saved) << pin;
    EXPECT_EQ(it->second->init, init ? 1.0 : 0.0) << pin;
  }
}

}  // namespace

using namespace seq4;

namespace {

struct Start : ::testing::Test {
  Seq4Bench b;
  void SetUp() override { b.ready_to_start(); }
  double run_cmd() const { return b.get("START.RUN_CMD.LATCH_R"); }
};

TEST_F(Start, StartModes) {
  const struct {
    bool man, aut, semi;
    bool man_on, auto_on, semi_on, none;
  } cases[] = {
      {true, true, true, true, false, false, false},  // manual wins over automatic
      {false, true, true, false, true, false, false},
      {false, false, true, false, false, true, false},  // semi-automatic only alone
      {false, false, false, false, false, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.man << c.aut << c.semi);
    b.set("CNFG_START.MAN_START.B_NAME", c.man);
    b.set("CNFG_START.AUTO_START.B_NAME", c.aut);
    b.set("CNFG_START.SEMIAUTO_START.B_NAME", c.semi);
    b.run_passes(R160, 2);  // the interface copy, then the modes
    EXPECT_EQ(b.get("START.MAN_START.B_NAME"), c.man_on);
    EXPECT_EQ(b.get("START.AUTO_START.AND"), c.auto_on);
    EXPECT_EQ(b.get("START.SEMI_AUTO.AND"), c.semi_on);
    EXPECT_EQ(b.get("START.NO_STR_CF.NOR"), c.none);
  }
}

TEST_F(Start, AStartLatchesTheRunCommandAndGivesTheStartPulse) {
  ASSERT_EQ(b.get("START.STRT_IH.LATCH1"), 0);
  b.start_request();
  EXPECT_EQ(b.get("START.V1_STRT.ONE_SHOT"), 1);
  EXPECT_EQ(run_cmd(), 1);
  EXPECT_EQ(b.get("START.PULSE.ONE_SHOT"), 1);
  EXPECT_EQ(b.get("AUTO_SEQ.START.B_ACTION"), 1);
  EXPECT_EQ(b.get("IFACE_OUT_START.UNIT_STARTED.B_NAME"), 1);
  EXPECT_EQ(b.get("IFACE_OUT_START.SD_CLEAR.B_NAME"), 1);
  b.run_passes(R80, 12);  // 1 s at 80 ms: 13 passes of the pulse
  EXPECT_EQ(b.get("START.PULSE.ONE_SHOT"), 1);
  b.run_passes(R80);
  EXPECT_EQ(b.get("START.PULSE.ONE_SHOT"), 0);
  EXPECT_EQ(run_cmd(), 1);
  // Started from the pulse until minimum governor speed.
  b.run_passes(R160);
  EXPECT_EQ(b.get("START.STARTED.LATCH"), 1);
  EXPECT_EQ(b.get("IFACE_OUT_START.STARTED.B_NAME"), 1);
  b.set("MPU.SPD_GT_MIN.A_COMPARE", 1);
  b.run_passes(R160);
  EXPECT_EQ(b.get("START.STARTED.LATCH"), 0);
  // The chart's first run step drops the command.
  b.set("SPDC.A00_STEP.SFC_STEP", 1);
  b.run_passes(R80);
  EXPECT_EQ(b.get("START.RST_START.B_ACTION"), 1);
  EXPECT_EQ(run_cmd(), 0);
}

// A start request in the pass in which a shutdown or a shown inhibit is
// present does not latch. The contacts reach the 80 ms group in the request's
// pass; the power-up permissive is shown by the 160 ms group first.
TEST(StartRefused, InTheSamePass) {
  const struct {
    const char* what;
    const char* pin;
    double value;
    int passes_160;       // 160 ms passes before the request
    const char* inhibit;  // the inhibit shown, or null
  } cases[] = {
      {"shutdown", "SHUTDOWNS.ANY_SD.B_NAME", 1, 0, nullptr},
      {"permissive contact open", "BI_MUX.START_PERM_CONT.B_NAME", 0, 0, "START.STRT_IH.SEL_3"},
      {"power-up message delay", "PWR_UP_MSG.N_ERR_DLY.DELAY", 0, 2, "START.STRT_IH.SEL_5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Seq4Bench b;
    b.ready_to_start();
    b.set(c.pin, c.value);
    b.run_passes(R160, c.passes_160);
    b.set("START.START.IN_3", 1);
    b.run_passes(R80);
    EXPECT_EQ(b.get("START.V1_STRT.ONE_SHOT"), 1);
    EXPECT_EQ(b.get("START.RUN_CMD.LATCH_R"), 0);
    EXPECT_EQ(b.get("START.SD_CLEAR.NOT"), 0);
    if (c.inhibit) {
      EXPECT_EQ(b.get(c.inhibit), 1);
      EXPECT_EQ(b.get("START.STRT_IH.LATCH1"), 1);
    }
    b.run_passes(R80, 10);  // nor later while the request pulse lasts
    EXPECT_EQ(b.get("START.RUN_CMD.LATCH_R"), 0);
  }
}

TEST_F(Start, NoStartModeShowsInhibit2AndNeverLatches) {
  b.set("CNFG_START.MAN_START.B_NAME", 0);
  b.run_passes(R160, 2);
  b.run_passes(R80);
  EXPECT_EQ(b.get("START.STRT_IH.SEL_2"), 1);
  EXPECT_EQ(b.get("START.STRT_IH.FIRST_ALM"), 2);
  EXPECT_EQ(b.get("START.STRT_IH.ALM_NO_2"), 1);
  EXPECT_EQ(b.get("IFACE_OUT_START.STRT_INH.B_NAME"), 1);
  // The 160 ms copy shows the inhibits that refused a start request, while
  // the request lasts.
  b.run_passes(R160);
  EXPECT_EQ(b.get("START.ALM_DSPL.SEL_2"), 0);
  b.start_request();
  bool shown = false;
  for (int k = 0; k < 8; ++k) {  // the request lasts 0.5 s; through two group changes
    b.run_passes(R160);
    shown = shown || b.get("START.ALM_DSPL.SEL_2") == 1;
    EXPECT_EQ(run_cmd(), 0);
  }
  EXPECT_TRUE(shown);
  EXPECT_EQ(b.get("START.ALM_DSPL.SEL_2"), 0);
}

TEST_F(Start, InhibitDisplayNumbersTheInhibitsAndFreezesWhileRunning) {
  b.start_request();
  ASSERT_EQ(run_cmd(), 1);
  b.run_passes(R160, 2);  // the run command seen by the 160 ms group
  // An inhibit arising while the unit runs is not shown.
  b.set("BI_MUX.START_PERM_CONT.B_NAME", 0);
  b.run_passes(R80, 3);
  EXPECT_EQ(b.get("START.STRT_IH.LATCH1"), 0);
  EXPECT_EQ(run_cmd(), 1);
  // Stopped: the display shows every inhibit in input order.
  b.set("CNFG_START.MAN_START.B_NAME", 0);
  b.set("SPDC.A00_STEP.SFC_STEP", 1);
  b.run_passes(R160, 3);
  EXPECT_EQ(run_cmd(), 0);
  EXPECT_EQ(b.get("START.STRT_IH.FIRST_ALM"), 2);
  EXPECT_EQ(b.get("START.STRT_IH.ALM_NO_2"), 1);
  EXPECT_EQ(b.get("START.STRT_IH.ALM_NO_3"), 2);
  EXPECT_EQ(b.get("START.STRT_IH.SEL_1"), 0);
  // Cleared inhibits leave the display in the next pass.
  b.set("BI_MUX.START_PERM_CONT.B_NAME", 1);
  b.run_passes(R80);
  EXPECT_EQ(b.get("START.STRT_IH.SEL_3"), 0);
  EXPECT_EQ(b.get("START.STRT_IH.SEL_2"), 1);
}

TEST_F(Start, Inhibit1Lasts10PassesAfterTheTripClears) {
  b.set("SHUTDOWNS.ANY_SD.B_NAME", 1);
  b.run_passes(R160, 2);
  ASSERT_EQ(b.get("START.STRT_PRM_D.DELAY"), 1);
  b.set("SHUTDOWNS.ANY_SD.B_NAME", 0);
  b.run_passes(R160);  // the copy in the 10 ms group reaches it at this frame
  int passes = 0;
  while (b.get("START.STRT_PRM_D.DELAY") == 1 && passes < 20) {
    b.run_passes(R160);
    ++passes;
  }
  EXPECT_EQ(passes, 10);
}

// With the speed reference at -1.0 the command drops at the edge, and a
// command given again with the reference still there drops 3 s later.
TEST_F(Start, ReferenceAtMinusOneDropsTheRunCommand) {
  b.start_request();
  b.run_passes(R80, 10);  // the request pulse over
  ASSERT_EQ(run_cmd(), 1);
  b.set("IFACE_OUT_SPEED.SPEED_REF.A_NAME", -1.0);
  b.run_passes(R80);
  EXPECT_EQ(b.get("START.PLS_OFF.B_ACTION"), 1);
  b.run_passes(R80);  // the edge counts in the next pass
  EXPECT_EQ(run_cmd(), 0);
  b.start_request();
  ASSERT_EQ(run_cmd(), 1);
  // 3 s of 40 ms passes from the first 40 ms pass that sees the command (the
  // 76th pass at the earliest, summed in single precision).
  int passes = 0;
  for (int k = 0; k < 4 && b.get("START.PB_LTCH.AND") == 0; ++k) b.run_passes(R40);
  ASSERT_EQ(b.get("START.PB_LTCH.AND"), 1);
  while (b.get("START.DLY_OF.DELAY") == 0 && passes < 100) {
    b.run_passes(R40);
    ++passes;
  }
  EXPECT_GE(passes, 75);
  EXPECT_LE(passes, 76);
  b.run_passes(R80);
  EXPECT_EQ(run_cmd(), 0);
}

TEST_F(Start, TimeSinceStartCountsMinutesAndResetsOnATrip) {
  b.start_request();
  b.run_ms(60000);
  EXPECT_NEAR(b.get("START.MINUTES.RAMP"), 1.0, 0.01);
  EXPECT_NEAR(b.get("START.RUN_HRS.DIVIDE"), 1.0 / 60, 1e-3);
  EXPECT_EQ(b.get("START.MINUTES.MOVING_UP"), 1);
  b.set("SHUTDOWNS.ANY_SD.B_NAME", 1);
  b.run_passes(R160, 2);
  EXPECT_EQ(b.get("START.MINUTES.RAMP"), 0);
  EXPECT_EQ(b.get("START.MINUTES.P_LIM_1"), 1);
  EXPECT_EQ(b.get("START.TMR_STRT.LATCH"), 0);
  // Started again, it stops at 32500.
  b.set("SHUTDOWNS.ANY_SD.B_NAME", 0);
  b.run_ms(2000);  // the start inhibit of the trip over
  b.start_request();
  ASSERT_EQ(run_cmd(), 1);
  b.set("START.MINUTES.DFLT_RATE", 1e6);  // as if 32500 minutes had passed
  b.run_passes(R160, 2);
  EXPECT_EQ(b.get("START.MINUTES.RAMP"), 32500);
  EXPECT_EQ(b.get("START.MINUTES.P_LIM_2"), 1);
  b.run_passes(R160);
  EXPECT_EQ(b.get("START.MINUTES.RAMP"), 32500);
}

TEST_F(Start, SetpointBelowMinimumGovernor) {
  b.set("CNFG_SETPT.MIN_GOV.A_NAME", 3000);
  const struct {
    float setpoint;
    bool below;
  } cases[] = {{2997, true}, {2998.5, true}, {2999.5, false}, {2999, false}, {2998, true}, {3500, false}};
  for (const auto& c : cases) {  // 2999 - hysteresis 1: 1 at 2998 and below, 0 above 2999, else held
    SCOPED_TRACE(c.setpoint);
    b.set("IFACE_OUT_SPEED.Z_SETPOINT.A_NAME", c.setpoint);
    b.run_passes(R160);
    EXPECT_EQ(b.get("START.SP_MINGOV.A_COMPARE"), c.below);
    EXPECT_EQ(b.get("START.SP_MIN_NOT.NOT"), !c.below);
  }
}

TEST_F(Start, HaltContinueContactActsOnlyOutsideRemoteMode) {
  b.set("CNFG_CHECK.AUTO_SEQX.AND", 1);
  b.run_passes(R160, 2);
  EXPECT_EQ(b.get("AUTO_SEQ.HALT.AND"), 1);
  b.set("REMOTE.REMOTE.B_NAME", 1);
  b.set("BI_MUX.HALT_CNTIN_CONT.B_NAME", 1);
  b.run_passes(R80, 2);
  EXPECT_EQ(b.get("AUTO_SEQ.CONTINUE.LATCH_R"), 0);
  b.set("REMOTE.REMOTE.B_NAME", 0);
  b.set("BI_MUX.HALT_CNTIN_CONT.B_NAME", 0);
  b.run_passes(R80);
  b.set("BI_MUX.HALT_CNTIN_CONT.B_NAME", 1);  // closes: continue
  b.run_passes(R80);
  EXPECT_EQ(b.get("AUTO_SEQ.CONTINUE.LATCH_R"), 1);
  EXPECT_EQ(b.get("AUTO_SEQ.HALT.AND"), 0);
  b.set("BI_MUX.HALT_CNTIN_CONT.B_NAME", 0);  // opens: halt
  b.run_passes(R80);
  EXPECT_EQ(b.get("AUTO_SEQ.CONTINUE.LATCH_R"), 0);
  EXPECT_EQ(b.get("AUTO_SEQ.HALT.AND"), 1);
  // The Modbus continue still works in remote mode; the run command continues too.
  b.set("REMOTE.REMOTE.B_NAME", 1);
  b.set("MOD_BW.BW_CMD.SEL_14", 1);
  b.run_passes(R80);
  EXPECT_EQ(b.get("AUTO_SEQ.CONTINUE.LATCH_R"), 1);
}

TEST_F(Start, HaltAtEachIdleStepWhenConfigured) {
  b.set("CNFG_CHECK.AUTO_SEQX.AND", 1);
  b.set("AUTO_ENBL.AUTO_HALT.B_NAME", 1);
  b.run_passes(R160, 2);
  b.start_request();
  EXPECT_EQ(b.get("AUTO_SEQ.CONTINUE.LATCH_R"), 1);  // the run command continues
  b.set("SPDC.A02_STEP.SFC_STEP", 1);
  b.run_passes(R80);
  EXPECT_EQ(b.get("AUTO_SEQ.HALT_IDLE.AND"), 1);
  EXPECT_EQ(b.get("AUTO_SEQ.HALT.AND"), 1);
}

// The hold time shown: the idle timer of the step waited in, negative while
// the speed is below that idle level.
TEST_F(Start, RemainingHoldTime) {
  b.set("IFACE_OUT_SPEED.A02_TMR.A_NAME", 120);
  b.set("IFACE_OUT_SPEED.A04_TMR.A_NAME", 240);
  b.set("SPDC.A02_STEP.SFC_STEP", 1);
  b.run_passes(R160, 2);
  EXPECT_EQ(b.get("AUTO_START.MUX_T_LEFT.INT_SEL"), 1);
  EXPECT_EQ(b.get("AUTO_START.MUX_T_LEFT.A_MUX_HSS"), 120);
  EXPECT_NEAR(b.get("AUTO_START.HOLD_TIMEX.MULTIPLY"), 2.0, 1e-4);
  EXPECT_EQ(b.get("IFACE_OUT_START.IDLE_TIME_REM.A_NAME"), 120);
  EXPECT_EQ(b.get("AUTOSTART.HOLD_RTIM.I_SW"), 1);
  EXPECT_EQ(b.get("AUTOSTART.HLD_RTIM.A_MUX_N_1"), 120);
  EXPECT_EQ(b.get("AUTOSTART.SW_RVTIME.A_SW"), -120);  // below minimum control speed
  b.set("SPDC.CP_MINCTRL.A_COMPARE", 1);
  b.run_passes(R160);
  EXPECT_EQ(b.get("AUTOSTART.SW_RVTIME.A_SW"), 120);
  // Leaving the idle step: the signed value of the last index is shown.
  b.set("SPDC.A02_STEP.SFC_STEP", 0);
  b.run_passes(R160, 2);
  EXPECT_EQ(b.get("AUTO_START.MUX_T_LEFT.INT_SEL"), 0);
  EXPECT_EQ(b.get("AUTOSTART.HOLD_RTIM.I_SW"), 0);
  EXPECT_EQ(b.get("AUTO_START.MUX_T_LEFT.A_MUX_HSS"), 0);
  // With the timer enable off the values hold.
  b.set("TIMER.ENABLED.NAND", 0);
  b.set("SPDC.A04_STEP.SFC_STEP", 1);
  b.run_passes(R160, 2);
  EXPECT_EQ(b.get("AUTO_START.MUX_T_LEFT.INT_SEL"), 0);
}

}  // namespace
