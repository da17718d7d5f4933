// General and start messages on the bench: the start class and its text, the
// start-inhibit reason, the start prompts and chart positions with their gaps,
// the unit texts and displayed values, the status texts, the site texts and
// the time-out in seconds.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "tests/application/display/display.h"

namespace {

constexpr RateGroup R80 = RateGroup::R80, R160 = RateGroup::R160;

struct Disp2Messages : ::testing::Test {
  Disp2Bench b;
  void SetUp() override { b.frame(); }
  std::string ms(const char* pin) const { return b.text(std::string("MESSAGE_START.") + pin); }
  double ms_num(const char* pin) const { return b.get(std::string("MESSAGE_START.") + pin); }
  std::string gm(const char* pin) const { return b.text(std::string("GENERAL_MESS.") + pin); }
  double gm_num(const char* pin) const { return b.get(std::string("GENERAL_MESS.") + pin); }
};

TEST_F(Disp2Messages, StartClassFromTheColdTimerOrTheTemperatureSheet) {
  const struct {
    float cold_timer;
    int use_temp, temp_class;
    int start_class;
    const char* text;
  } cases[] = {
      {1.0f, 0, 0, 1, "COLD"},  {0.0f, 0, 0, 3, "HOT"},  {0.5f, 0, 0, 2, "WARM"},
      {0.999f, 0, 0, 2, "WARM"}, {1.0f, 1, 3, 3, "HOT"},  {0.0f, 1, 1, 1, "COLD"},
      {0.0f, 1, 0, 0, "Error"},  {0.0f, 1, 4, 4, "Error"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cold_timer);
    SCOPED_TRACE(c.temp_class);
    b.set("TURB_TIME.COLD_TIMER.A_MAX", c.cold_timer);
    b.set("IFACE_IN_START.USE_TURB_TEMP.B_NAME", c.use_temp);
    b.set("TURB_TEMP.SEL_HOT.I_SW", c.temp_class);
    b.frame();
    EXPECT_EQ(ms_num("HOT_MESS.A_COMPARE"), 1);
    EXPECT_EQ(ms_num("TEMP_SEL.I_SW"), c.start_class);
    EXPECT_EQ(ms("TURB_TEMP.I_TO_STR"), c.text);
  }
  // The cold-timer class itself, whatever the temperature sheet says.
  b.set("TURB_TIME.COLD_TIMER.A_MAX", 1.0f);
  b.frame();
  EXPECT_EQ(ms_num("SEL_HOT.I_SW"), 1);
  EXPECT_EQ(ms_num("COLD_MESS.A_COMPARE"), 1);
}

TEST_F(Disp2Messages, StartInhibitReasonTakesTheFirstSelection) {
  EXPECT_EQ(ms("START_INH_MSG.B_TO_STR"), "Ok to Start");
  EXPECT_EQ(ms_num("START_INH_MSG.MSG_SEL"), 0);
  b.set("START.STRT_IH.SEL_5", 1);
  b.set("START.STRT_IH.SEL_1", 1);
  b.frame();
  EXPECT_EQ(ms("START_INH_MSG.B_TO_STR"), "Turbine Tripped");
  EXPECT_EQ(ms_num("START_INH_MSG.MSG_SEL"), 1);
  b.set("START.STRT_IH.SEL_1", 0);
  b.set("START.STRT_IH.SEL_3", 1);
  b.frame();
  EXPECT_EQ(ms("START_INH_MSG.B_TO_STR"), "BI Permissibe Not Met");
  EXPECT_EQ(ms_num("START_INH_MSG.MSG_SEL"), 3);
}

// Texts with embedded quotes and trailing blanks, byte for byte, zero-filled.
TEST_F(Disp2Messages, PromptTextsKeepTheirQuotesAndBlanks) {
  auto expect_slot = [&](const std::string& pin, const std::string& text) {
    EXPECT_EQ(b.slot(pin), text + std::string(TEXT_LEN - text.size(), '\0')) << pin;
  };
  expect_slot("GENERAL_MESS.START.B_TO_STR", "\"Push Run/Program      \"");
  expect_slot("GENERAL_MESS.LCL_RMT_M.B_TO_STR", "\"Yes for Rmt Ctrl  \"");
  expect_slot("MESSAGE_START.AUTO_MSG.B_TO_STR", "\"Press Yes to Continue\"");
  expect_slot("MESSAGE_START.F_IDLE_RTD.B_TO_STR", "\"Yes=Rated No=Idle \"");
  b.set("SHUTDOWNS.ANY_SD.B_NAME", 1);
  b.set("RMT_LOCAL.RMT_SEL_Z.ZMINUS1_B", 1);
  b.set("AUTO_SEQ.CONTINUE.LATCH_R", 1);
  b.set("IDLE_RATE.RATED.LATCH_R", 1);
  b.set("IDLE_RTD.USE_IDLE.B_NAME", 1);
  b.frame();
  expect_slot("GENERAL_MESS.START.B_TO_STR", "\"Push Rst/Program      \"");
  expect_slot("GENERAL_MESS.LCL_RMT_M.B_TO_STR", "\"No for Local Ctrl \"");
  expect_slot("MESSAGE_START.AUTO_MSG.B_TO_STR", "\"Press No to Halt     \"");
  expect_slot("MESSAGE_START.F_IDLE_RTD.B_TO_STR", "\"No to Go to Idle  \"");
  EXPECT_EQ(gm("F_LCL_RMT.B_TO_STR"), "Remote Control");
  EXPECT_EQ(gm_num("START.MSG_SEL"), 1);
}

TEST_F(Disp2Messages, AutoStartCompletedStaysLatchedUntilAShutdown) {
  b.set("SPDC.A08_STEP.SFC_STEP", 1);
  b.frame();
  EXPECT_EQ(ms("AUTO_MSG.B_TO_STR"), "Auto Start Seq Cmpltd");
  EXPECT_EQ(ms_num("AUTO_MSG.MSG_SEL"), 1);
  b.set("SPDC.A08_STEP.SFC_STEP", 0);
  b.set("SPDC.A07_STEP.SFC_STEP", 1);
  b.frame(3);
  EXPECT_EQ(ms_num("AUTO_MSG.MSG_SEL"), 1);
  // Set wins: a shutdown does not clear it while the start is still complete.
  b.set("SPDC.A08_STEP.SFC_STEP", 1);
  b.set("IFACE_IN_START.ANY_SD.B_NAME", 1);
  b.frame();
  EXPECT_EQ(ms_num("AS_SEQ_CMP.LATCH"), 1);
  b.set("SPDC.A08_STEP.SFC_STEP", 0);
  b.set("AUTO_SEQ.CONTINUE.LATCH_R", 1);
  b.frame();
  EXPECT_EQ(ms_num("AS_SEQ_CMP.LATCH"), 0);
  EXPECT_EQ(ms_num("AUTO_MSG.MSG_SEL"), 2);
}

// Chart positions: numbering by position, with position 2 of AUTO_STRT and 6
// of IDL_RTD never driven.
TEST_F(Disp2Messages, ChartPositionsKeepTheirGaps) {
  const struct {
    const char* step;
    int auto_strt, idl_rtd;
    const char* auto_text;
    const char* idl_text;
  } cases[] = {
      {nullptr, 0, 0, "Not Active", "Not Active"},
      {"IFACE_OUT_START.IN_CRIT.B_NAME", 1, 1, "\"In Crit Band\"", "In Crit Band"},
      {"SPDC.A08_STEP.SFC_STEP", 3, 11, "Startup Completed", "Startup Completed"},
      {"SPDC.A02ASTEP.SFC_STEP", 4, 0, "\"Halted\"", "Not Active"},
      {"SPDC.A01_STEP.SFC_STEP", 6, 5, "\"Mvg Low Idle\"", "Mvg to Idle"},
      {"SPDC.A02_STEP.SFC_STEP", 7, 4, "\"At Low Idle\"", "At Idle Spd"},
      {"SPDC.A07_STEP.SFC_STEP", 12, 3, "\"Mvg to Rated\"", "Mvg to Rated"},
      {"SPDC.A11_STEP.SFC_STEP", 0, 9, "Not Active", "Mvg to Idle"},
      {"SPDC.SR__GE_RAT.A_EQUAL", 0, 10, "Not Active", "At Rated Spd"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.step ? c.step : "none");
    if (c.step) b.set(c.step, 1);
    b.frame();
    EXPECT_EQ(ms_num("AUTO_STRT.MSG_SEL"), c.auto_strt);
    EXPECT_EQ(ms("AUTO_STRT.B_TO_STR"), c.auto_text);
    EXPECT_EQ(ms_num("IDL_RTD.MSG_SEL"), c.idl_rtd);
    EXPECT_EQ(ms("IDL_RTD.B_TO_STR"), c.idl_text);
    if (c.step) b.set(c.step, 0);
  }
  // Rated selected from the ready or idle steps.
  b.set("SPDC.A00ASTEP.SFC_STEP", 1);
  b.set("IDLE_RATE.RATED.LATCH_R", 1);
  b.frame();
  EXPECT_EQ(ms_num("IDL_RTD.MSG_SEL"), 2);
}

// A go-to-idle command after the start has completed shows "Idle inhibited"
// for its 3 s pulse (38 passes of 80 ms) while the control-mode chart is out
// of its first step.
TEST_F(Disp2Messages, IdleCommandShownInhibitedForThreeSeconds) {
  EXPECT_EQ(ms_num("SH_OFFCMD.R_TIME"), 3);
  b.set("SPDC.A08_STEP.SFC_STEP", 1);
  b.set("SPDC.REM_ACT.NOT", 1);
  b.frame();
  ASSERT_EQ(ms_num("IDL_RTD.MSG_SEL"), 11);
  b.set("IDLE_RATE.IDLE_PLS.OR", 1);
  int pulse = 0;
  for (int k = 0; k < 60; ++k) {
    b.run_passes(R80);
    pulse += static_cast<int>(ms_num("SH_OFFCMD.ONE_SHOT"));
  }
  EXPECT_EQ(pulse, 38);
  EXPECT_EQ(ms_num("SH_OFFCMD.R_TIME"), 0);  // parked while the command stays
  b.set("IDLE_RATE.IDLE_PLS.OR", 0);
  b.frame(2);
  b.set("IDLE_RATE.IDLE_PLS.OR", 1);
  int inhibited = 0;
  for (int k = 0; k < 30; ++k) {
    b.frame();
    const double n = ms_num("IDL_RTD.MSG_SEL");
    ASSERT_TRUE(n == 7 || n == 11) << n;
    inhibited += n == 7;
  }
  EXPECT_GE(inhibited, 18);
  EXPECT_LE(inhibited, 20);
  EXPECT_EQ(ms_num("IDL_RTD.MSG_SEL"), 11);
  // Without the chart out of its first step or the breaker closed: never.
  b.set("IDLE_RATE.IDLE_PLS.OR", 0);
  b.set("SPDC.REM_ACT.NOT", 0);
  b.frame(2);
  b.set("IDLE_RATE.RATED_PLS.OR", 1);
  for (int k = 0; k < 25; ++k) {
    b.frame();
    EXPECT_EQ(ms_num("RATED_IH.AND"), 0);
  }
  // With the generator breaker closed: "Rated inhibited".
  b.set("IDLE_RATE.RATED_PLS.OR", 0);
  b.frame(2);
  b.set("BI_MUX.GEN_BRKR_CONT.B_NAME", 1);
  b.set("IDLE_RATE.RATED_PLS.OR", 1);
  b.frame(2);
  EXPECT_EQ(ms_num("IDL_RTD.MSG_SEL"), 8);
  EXPECT_EQ(ms("IDL_RTD.B_TO_STR"), "Rated inhibited");
}

TEST_F(Disp2Messages, UnitTextsAndDisplayedSetpoint) {
  b.set("SPD_CTRL.SPD_SETPT.A_NAME", 3000);
  b.set("LOAD_SHARE.DSPLY_SP.A_SW", 3010);
  b.set("DROOP.LD_SETPT.A_MAX", 55);
  b.set("IFACE_OUT_SPEED.KW_DROOP_RDY.B_NAME", 1);
  b.frame(3);
  // As delivered the setpoint stays in speed units.
  EXPECT_EQ(gm("SETPT_UNIT.B_TO_STR"), "RPM");
  EXPECT_EQ(gm_num("SETPT_UNIT.MSG_SEL"), 0);
  EXPECT_EQ(gm_num("SPD_LD_SW.A_SW"), 3010);
  EXPECT_EQ(gm("LOAD_UNIT.B_TO_STR"), "KW");
  const struct {
    int in_2, ls_ctrl, mw, kw_ok;
    const char* load_unit;
    const char* setpt_unit;
    float shown;
  } cases[] = {
      {0, 0, 0, 1, "KW", "KW", 55},  {0, 0, 1, 1, "MW", "MW", 55},    {0, 0, 1, 0, "KW", "MW", 55},
      {0, 1, 1, 1, "MW", "RPM", 3010}, {1, 0, 1, 1, "MW", "RPM", 3010},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.load_unit);
    SCOPED_TRACE(c.setpt_unit);
    b.set("GENERAL_MESS.SEL_CTRL.IN_2", c.in_2);
    b.set("LOAD_SHARE.LS_CTRL.AND", c.ls_ctrl);
    b.set("S_DROOP.S5.B_NAME", c.mw);
    b.set("DROOP.KW_OK.AND", c.kw_ok);
    b.frame(3);  // the 160 ms selection reaches the 80 ms texts, and back
    EXPECT_EQ(gm_num("SEL_MW.B_NAME"), c.mw);
    EXPECT_EQ(gm("LOAD_UNIT.B_TO_STR"), c.load_unit);
    EXPECT_EQ(gm("SETPT_UNIT.B_TO_STR"), c.setpt_unit);
    EXPECT_EQ(gm_num("SPD_LD_SW.A_SW"), c.shown);
  }
  for (const auto& [pin, text] : {std::pair{"FREQ", "Hz"}, {"MA", "mA"}, {"MINUTE", "Min"}, {"PERCENT", "%"}}) {
    EXPECT_EQ(gm((std::string(pin) + ".B_TO_STR").c_str()), text);
    EXPECT_EQ(gm_num((std::string(pin) + ".MSG_SEL").c_str()), 0);
  }
  EXPECT_FLOAT_EQ(gm_num("CHANG_DLY.A_NAME"), 0.5f);
}

TEST_F(Disp2Messages, FrequencyAndLoadSharingStates) {
  const struct {
    const char* pin;
    const char* sel;
    int number;
    const char* text;
  } cases[] = {
      {nullptr, "F_FREQ", 0, "Disabled"},
      {"FREQ.INHIB_NOT.NOT", "F_FREQ", 3, "Inhibited"},
      {"IFACE_OUT_LOAD.FREQ_ARMD.B_NAME", "F_FREQ", 2, "Enabled"},
      {"FREQ.ISOCH.AND", "F_FREQ", 1, "In Control"},
      {nullptr, "F_LD_SHARE", 0, "Disabled"},
      {"SYNC.SYNC_IH.LATCH1", "F_LD_SHARE", 3, "Inhibited"},
      {"SYNC.SYNC_ENABLED.B_NAME", "F_LD_SHARE", 2, "Enabled"},
      {"LOAD_SHARE.LS_CTRL.AND", "F_LD_SHARE", 1, "In Control"},
  };
  for (const auto& c : cases) {  // each condition adds to those before it
    SCOPED_TRACE(c.text);
    if (c.pin) b.set(c.pin, 1);
    b.frame();
    EXPECT_EQ(gm_num((std::string(c.sel) + ".MSG_SEL").c_str()), c.number);
    EXPECT_EQ(gm((std::string(c.sel) + ".B_TO_STR").c_str()), c.text);
  }
  b.set("CONT_MESS.DELAY.DELAY", 1);
  b.frame();
  EXPECT_EQ(gm_num("SPD_PID_IN_CTRL.B_NAME"), 1);
}

// The displayed load follows the measured kW through the 0.1 s lag while the
// signal is healthy, then the droop process value from where the lag stands;
// a value that is not a number counts as 0.
TEST_F(Disp2Messages, DisplayedLoadIsLaggedAndAlwaysFinite) {
  b.set("DROOP.KW_OK.AND", 1);
  b.set("AI_MUX.KW_PV.A_NAME", 100);
  b.set("DROOP.DROOP_PV_SW.A_SW", 40);
  b.frame();
  // The lag's time constant is raised to at least 2 T / 3.14 (0.102 s).
  const float tau = 0.32f / 3.14f, k = 0.16f / (tau + tau + 0.16f);
  EXPECT_NEAR(gm_num("LOAD.A_NAME"), k * 100, 1e-3);
  b.frame(20);
  EXPECT_NEAR(gm_num("LOAD.A_NAME"), 100, 1e-3);
  b.set("DROOP.KW_OK.AND", 0);
  b.frame();
  EXPECT_EQ(gm_num("KW_DRP_SW.A_SW"), 40);
  // One bilinear step from 100 (input 100 the pass before) towards 40.
  EXPECT_NEAR(gm_num("LOAD.A_NAME"), 100 + k * (40 + 100 - 200), 1e-2);
  b.set("DROOP.DROOP_PV_SW.A_SW", std::numeric_limits<float>::quiet_NaN());
  b.frame(20);
  EXPECT_TRUE(std::isfinite(gm_num("LOAD.A_NAME")));
  EXPECT_NEAR(gm_num("LOAD.A_NAME"), 0, 1e-3);
  EXPECT_TRUE(std::isfinite(gm_num("KW_LAG.DERIV")));
}

TEST_F(Disp2Messages, SiteTextsAndTimeOutInSeconds) {
  EXPECT_EQ(b.text("SYS_ID.SITE_NAME.S_NAME"), "Customer Site Name");
  EXPECT_EQ(b.text("SYS_ID.SITE_LOCAL.S_NAME"), "Location");
  EXPECT_EQ(b.text("SYS_ID.SITE_UNIT.S_NAME"), "Unit ID");
  b.bench().set_text("SYS_ID.SITE_UNIT.IN", "Unit 4 \"B\" ");
  b.frame();
  EXPECT_EQ(b.text("SYS_ID.SITE_UNIT.S_NAME"), "Unit 4 \"B\" ");
  const struct {
    float hours;
    int disabled;
    double seconds;
  } cases[] = {
      {4.0f, 0, 14400}, {0.01f, 0, 36},          {48.0f, 0, 172800},
      {4.0f, 1, 31536000}, {1e9f, 0, 2147483647}, {-1e9f, 0, -2147483648.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hours);
    b.set("SYS_ID.SS_HOURS.IN", c.hours);
    b.set("MASTER.DISABL_SS.IN", c.disabled);
    b.frame();
    EXPECT_EQ(b.get("SYS_ID.SS_SECONDS.I_NAME"), c.seconds);
  }
}

}  // namespace
