// Start temperatures and timing on the bench: the idle permissives, the
// hot/warm/cold classification, the shutdown timer, the display conversions,
// the interpolated hold times and rates, the idle display flags and the
// idle/rated selection.
#include <gtest/gtest.h>

#include <string>

#include "tests/application/sequencing/sequencing.h"

using namespace seq4;

namespace {

// Both start temperatures healthy at 100, difference 0.
struct Temps : ::testing::Test {
  Seq4Bench b;
  void SetUp() override {
    temps(100, 100);
    b.set("SHUTDOWNS.NOT_SD.NOT", 1);
  }
  void temps(float t1, float t2) {
    b.set("AI_MUX.START_TEMP_1.A_NAME", t1);
    b.set("AI_MUX.START_TEMP_2.A_NAME", t2);
  }
  void settle() { b.run_passes(R160, 2); }
};

TEST_F(Temps, StartTemperatureCopies) {
  temps(150, 180);
  b.set("AI_MUX.START_TEMP_2_FLT.B_NAME", 1);
  b.run_passes(RateGroup::R20);
  EXPECT_EQ(b.get("IFACE_IN_START.TEMP_SUB.SUBTRACT"), -30);
  EXPECT_EQ(b.get("IFACE_IN_START.TEMP_DIFF.ABSOLUTE"), 30);
  EXPECT_EQ(b.get("IFACE_IN_START.TEMP_1_2_FLT.OR"), 1);
}

TEST_F(Temps, IdlePermissives) {
  b.set("CNFG_START.IDLE1_TEMP1_SP.A_NAME", 100);  // exactly at the setting
  b.set("CNFG_START.IDLE1_TEMP2_SP.A_NAME", 90);
  b.set("CNFG_START.IDLE1_TEMP_DIFF.A_NAME", 5);
  b.set("CNFG_START.IDLE2_TEMP1_SP.A_NAME", 200);  // level 2 not reached
  b.set("CNFG_START.USE_ST2.B_NAME", 1);
  b.set("CNFG_START.USE_ST_DIFF.B_NAME", 1);
  // Without the start temperatures in use every level is ready.
  settle();
  for (const char* l : {"IDLE1", "IDLE2", "IDLE3"})
    EXPECT_EQ(b.get(std::string("START_TEMP.") + l + "_READY_USED.B_SW"), 1) << l;
  b.set("CNFG_START.USE_START_TEMP.B_NAME", 1);
  settle();
  EXPECT_EQ(b.get("START_TEMP.IDLE1_READY_USED.B_SW"), 1);
  EXPECT_EQ(b.get("START_TEMP.IDLE2_READY_USED.B_SW"), 0);
  const struct {
    const char* what;
    float t1, t2;
    bool flt2, ovrd2;
    bool ready;
  } cases[] = {
      {"difference above its setting", 100, 94, false, false, false},
      {"sensor 2 faulted", 100, 100, true, false, false},
      {"sensor 2 faulted and overridden", 100, 100, true, true, true},
      {"overridden sensor 2 ignored", 100, 50, false, true, true},
      {"all met", 101, 97, false, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    temps(c.t1, c.t2);
    b.set("AI_MUX.START_TEMP_2_FLT.B_NAME", c.flt2);
    b.set("IFACE_IN_START.TEMP2_FLT_OVRD.IN", c.ovrd2);
    settle();
    EXPECT_EQ(b.get("START_TEMP.IDLE1_READY_USED.B_SW"), c.ready);
  }
}

TEST_F(Temps, OverridePulseGoesToTheAlarmSheet) {
  b.set("CNFG_START.USE_START_TEMP.B_NAME", 1);
  settle();
  b.set("IFACE_IN_START.TEMP1_FLT_OVRD.IN", 1);
  b.run_passes(R160, 2);
  EXPECT_EQ(b.get("START_TEMP.TEMP1_FLT_OVRD_OS.ONE_SHOT"), 1);
  b.run_passes(R160, 5);  // 1 s at 160 ms: 7 passes
  EXPECT_EQ(b.get("START_TEMP.TEMP1_FLT_OVRD_OS.ONE_SHOT"), 1);
  b.run_passes(R160);
  EXPECT_EQ(b.get("START_TEMP.TEMP1_FLT_OVRD_OS.ONE_SHOT"), 0);
}

// Classification: 3 hot, 2 warm, 1 cold; a faulted sensor is neither hot nor
// warm; the contact, where configured, must be closed.
TEST_F(Temps, Classification) {
  b.set("CNFG_START.TT1_HOT_SP.A_NAME", 400);
  b.set("CNFG_START.TT2_HOT_SP.A_NAME", 400);
  b.set("CNFG_START.TT_DIFF_HOT.A_NAME", 20);
  b.set("CNFG_START.TT1_WARM_SP.A_NAME", 200);
  b.set("CNFG_START.TT2_WARM_SP.A_NAME", 200);
  b.set("CNFG_START.TT_DIFF_WRM.A_NAME", 50);
  b.set("CNFG_START.USE_TT2.B_NAME", 1);
  b.set("CNFG_START.USE_TT_DIFF.B_NAME", 1);
  b.set("CNFG_START.USE_WARM.B_NAME", 1);
  const struct {
    const char* what;
    float t1, t2;
    bool flt1, hot_used, hot_cont;
    int cls;
  } cases[] = {
      {"both hot", 410, 400, false, false, false, 3},
      {"hot but difference too large", 450, 400, false, false, false, 2},
      {"warm", 250, 210, false, false, false, 2},
      {"cold", 150, 150, false, false, false, 1},
      {"sensor 1 faulted", 410, 400, true, false, false, 1},
      {"contact configured and open", 410, 400, false, true, false, 1},
      {"contact configured and closed", 410, 400, false, true, true, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    temps(c.t1, c.t2);
    b.set("AI_MUX.START_TEMP_1_FLT.B_NAME", c.flt1);
    b.set("BI_MUX.SEL_HOT_USED.B_NAME", c.hot_used);
    b.set("BI_MUX.SEL_HOT_CONT.B_NAME", c.hot_cont);
    settle();
    EXPECT_EQ(b.get("TURB_TEMP.SEL_HOT.I_SW"), c.cls);
  }
  // Sensor 1 left out by its setting: faulted, it no longer blocks hot.
  b.set("TURB_TEMP.USE_HOT_1.CTRL", 0);
  b.set("TURB_TEMP.USE_DIFF.IN_3", 0);
  temps(410, 400);
  b.set("AI_MUX.START_TEMP_1_FLT.B_NAME", 1);
  b.set("BI_MUX.SEL_HOT_USED.B_NAME", 0);
  settle();
  EXPECT_EQ(b.get("TURB_TEMP.SEL_HOT.I_SW"), 3);
}

// With the measured temperatures deciding, every hold and rate is the setting
// of the machine's class, whatever the timer says; without, they are
// interpolated by the cold fraction.
TEST_F(Temps, HoldTimesAndRates) {
  const char* const settings[] = {"IDLE1_DLY", "IDLE2_DLY", "IDLE3_DLY", "RATE_IDLE2",
                                  "RATE_IDLE3", "RATE_RATED", "IR_RATE"};
  const char* const in_use[] = {"DLY_LOW_A_SW", "DLY_HI_A_SW", "DLY_HH_A_SW", "RTE_LOW_A_SW",
                                "RTE_HI_A_SW",  "RTE_HH_A_SW", "RTE_IR_A_SW"};
  for (int k = 0; k < 7; ++k) {
    const std::string s = std::string("CNFG_START.") + settings[k];
    b.set(s + "_COLD.A_NAME", 40 + k);
    b.set(s + "_WARM.A_NAME", 20 + k);
    b.set(s + "_HOT.A_NAME", 8 + k);
  }
  b.set("TIMER.ENABLED.NAND", 1);
  // Classified warm with the temperatures in use: the warm settings.
  b.set("CNFG_START.USE_TURB_TEMP.B_NAME", 1);
  b.set("CNFG_START.TT1_WARM_SP.A_NAME", 50);
  b.set("CNFG_START.TT1_HOT_SP.A_NAME", 500);
  b.set("CNFG_START.USE_WARM.B_NAME", 1);
  b.run_passes(R160, 3);
  ASSERT_EQ(b.get("TURB_TEMP.SEL_HOT.I_SW"), 2);
  for (int k = 0; k < 7; ++k) EXPECT_EQ(b.get(std::string("RATE_TIME.") + in_use[k] + ".A_SW"), 20 + k) << in_use[k];
  // Interpolation by the cold fraction, with the timer sheet a stub.
  Seq4Bench rt(sheets_named({"IFACE_IN_START", "RATE_TIME", "S_AUTOSTRT"}));
  for (int k = 0; k < 7; ++k) {
    const std::string s = std::string("CNFG_START.") + settings[k];
    rt.set(s + "_COLD.A_NAME", 40 + k);
    rt.set(s + "_HOT.A_NAME", 8 + k);
  }
  rt.set("TIMER.ENABLED.NAND", 1);
  rt.set("TURB_TIME.COLD_TIMER.A_MAX", 0.25);
  rt.set("TURB_TIME.HOT_TIMER.SUBTRACT", 0.75);
  rt.run_passes(R160, 2);
  EXPECT_FLOAT_EQ(rt.get("RATE_TIME.DLY_LOW_A_SW.A_SW"), 16);
  EXPECT_FLOAT_EQ(rt.get("RATE_TIME.LO_DLY_SEC.MULTIPLY"), 960);
  EXPECT_FLOAT_EQ(rt.get("IFACE_OUT_START.LO_DLY_SEC.A_NAME"), 960);
  EXPECT_FLOAT_EQ(rt.get("S_AUTOSTRT.S1.A_NAME"), 16);
  EXPECT_FLOAT_EQ(rt.get("S_AUTOSTRT.S6.A_NAME"), 0.25f * 45 + 0.75f * 13);
  // Start without idle levels: the final rate is the minimum-speed rate.
  rt.set("SPDC.NO_IDLE.AND", 1);
  rt.set("CNFG_START.RATE_MIN_SPD.A_NAME", 7);
  rt.run_passes(R160);
  EXPECT_EQ(rt.get("RATE_TIME.NO_IDLE.A_SW"), 7);
  // Timer enable off: the values hold.
  rt.set("TIMER.ENABLED.NAND", 0);
  rt.set("TURB_TIME.COLD_TIMER.A_MAX", 1);
  rt.set("TURB_TIME.HOT_TIMER.SUBTRACT", 0);
  rt.run_passes(R160);
  EXPECT_FLOAT_EQ(rt.get("RATE_TIME.DLY_LOW_A_SW.A_SW"), 16);
}

// The shutdown timer after a trip: hot for HOT_START_HOURS, then to cold over
// the warm span, back to hot while running at the reset level.
TEST(Seq4ShutdownTimer, HotPhaseRampAndCountBack) {
  Seq4Bench b(sheets_named({"IFACE_IN_START", "TURB_TIME"}));
  b.set("TIMER.ENABLED.NAND", 1);
  b.set("CNFG_START.AUTO_SEQ.B_NAME", 1);  // the timer decides hot or cold
  b.set("CNFG_START.HOT_START_HOURS.A_NAME", 0.01f);  // 36 s hot
  b.set("CNFG_START.COLD_START_HOURS.A_NAME", 0.02f);  // 36 s warm span
  b.set("CNFG_START.HOT_RST_TIMER.A_NAME", 1);  // 1 min back to hot
  b.set("MPU.SPD_LT_IDL.NOT", 1);
  b.run_passes(R160, 2);
  EXPECT_EQ(b.get("TURB_TIME.COLD_TIMER.A_MAX"), 0);  // hot after power-up
  EXPECT_FLOAT_EQ(b.get("TURB_TIME.TOTAL_SECONDS.ADD"), 72);
  b.set("SHUTDOWNS.ANY_SD.B_NAME", 1);
  b.run_ms(18000);
  EXPECT_EQ(b.get("TURB_TIME.COUNT_UP.AND"), 1);
  EXPECT_EQ(b.get("TURB_TIME.WARMSDTMR.RAMP"), 0);
  EXPECT_NEAR(b.get("TURB_TIME.HOT_SEC_REM.A_SW"), 18, 1);
  EXPECT_NEAR(b.get("TURB_TIME.COLD_SEC_REM.SUBTRACT"), 54, 1);
  b.run_ms(36000);  // 18 s into the warm span: half way
  EXPECT_NEAR(b.get("TURB_TIME.WARMSDTMR.RAMP"), 50, 1);
  EXPECT_NEAR(b.get("TURB_TIME.COLD_TIMER.A_MAX"), 0.5, 0.01);
  EXPECT_NEAR(b.get("TURB_TIME.HOT_TIMER.SUBTRACT"), 0.5, 0.01);
  EXPECT_EQ(b.get("TURB_TIME.HOT_SEC_REM.A_SW"), 0);
  EXPECT_NEAR(b.get("TURB_TIME.COLD_SEC_REM.SUBTRACT"), 18, 0.5);
  b.run_ms(20000);
  EXPECT_EQ(b.get("TURB_TIME.WARMSDTMR.RAMP"), 100);
  EXPECT_EQ(b.get("TURB_TIME.COLD_TIMER.A_MAX"), 1);
  EXPECT_NEAR(b.get("TURB_TIME.HOT_RST_REM.MULTIPLY"), 1, 1e-5);
  // Started and running at minimum governor and the reset level in step A08:
  // 5 s later the timer counts back at 100 % per minute.
  b.set("SHUTDOWNS.ANY_SD.B_NAME", 0);
  b.set("START.PULSE.ONE_SHOT", 1);
  b.set("MPU.SPD_LT_IDL.NOT", 0);
  b.set("MPU.TURB_SPD.A_NAME", 3000);
  b.set("CNFG_SETPT.MIN_GOV.A_NAME", 3000);
  b.set("IFACE_OUT_SPEED.SPEED_REF.A_NAME", 3000);
  b.set("CNFG_START.HOT_RST_LEVEL.A_NAME", 2500);
  b.set("SPDC.A08_STEP.SFC_STEP", 1);
  b.run_ms(5000);
  EXPECT_EQ(b.get("TURB_TIME.HOT_START.B_NAME"), 0);
  EXPECT_EQ(b.get("TURB_TIME.WARMSDTMR.RAMP"), 100);
  b.run_ms(30400);
  EXPECT_EQ(b.get("TURB_TIME.HOT_START.B_NAME"), 1);
  EXPECT_NEAR(b.get("TURB_TIME.WARMSDTMR.RAMP"), 50, 1);
  EXPECT_NEAR(b.get("TURB_TIME.HOT_RST_REM.MULTIPLY"), 0.5, 0.02);
  b.run_ms(31000);
  EXPECT_EQ(b.get("TURB_TIME.WARMSDTMR.RAMP"), 0);
}

TEST(Seq4ShutdownTimer, HoursSinceTripStopAt200AndFreezeAtTheStart) {
  Seq4Bench b(sheets_named({"IFACE_IN_START", "TURB_TIME"}));
  b.set("TIMER.ENABLED.NAND", 1);
  b.set("SHUTDOWNS.ANY_SD.B_NAME", 1);
  b.run_ms(60000);
  EXPECT_NEAR(b.get("TURB_TIME.MINUTES.RAMP"), 1, 0.01);
  b.set("TURB_TIME.MINUTES.DFLT_RATE", 1e6);  // as if 200 hours had passed
  b.run_passes(R160);
  EXPECT_EQ(b.get("TURB_TIME.MINUTES.RAMP"), 12000);
  EXPECT_EQ(b.get("TURB_TIME.TRIP_TIME.A_SW"), 200);
  // At the start the hours freeze; 0.5 s into the run command the minutes
  // go back to 0 at 12000 per second.
  b.set("SHUTDOWNS.ANY_SD.B_NAME", 0);
  b.set("START.RUN_CMD.LATCH_R", 1);
  b.run_ms(1000);
  EXPECT_GT(b.get("TURB_TIME.MINUTES.RAMP"), 0);
  b.run_ms(1000);
  EXPECT_EQ(b.get("TURB_TIME.MINUTES.RAMP"), 0);
  EXPECT_EQ(b.get("TURB_TIME.TRIP_TIME.A_SW"), 200);
  b.set("START.RUN_CMD.LATCH_R", 0);
  b.run_passes(R160);
  EXPECT_EQ(b.get("TURB_TIME.TRIP_TIME.A_SW"), 0);
  // Timer enable off: 12000 minutes.
  b.set("TIMER.ENABLED.NAND", 0);
  b.run_passes(R160);
  EXPECT_EQ(b.get("TURB_TIME.MINUTES.RAMP"), 12000);
}

TEST(Seq4ShutdownTimer, HotColdCommandsWithAHotStartContact) {
  Seq4Bench b(sheets_named({"IFACE_IN_START", "TURB_TIME"}));
  b.set("BI_MUX.SEL_HOT_USED.B_NAME", 1);
  b.run_passes(R160, 2);
  EXPECT_EQ(b.get("TURB_TIME.COLD_TIMER.A_MAX"), 1);  // cold until hot is selected
  const struct {
    const char* pin;
    double value;
    bool hot;
  } steps[] = {
      {"BI_MUX.SEL_HOT_CONT.B_NAME", 1, true},  {"BI_MUX.SEL_HOT_CONT.B_NAME", 0, false},
      {"MOD_BW.BW_CMD.SEL_92", 1, true},        {"MOD_BW.BW_CMD.SEL_93", 1, false},
      {"IFACE_IN_START.SEL_HOT.IN", 1, true},   {"IFACE_IN_START.SEL_COLD.IN", 1, false},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.pin);
    b.set(s.pin, s.value);
    b.run_passes(R160, 2);
    EXPECT_EQ(b.get("TURB_TIME.SEL_HOT.LATCH_R"), s.hot);
    EXPECT_EQ(b.get("TURB_TIME.COLD_TIMER.A_MAX"), s.hot ? 0 : 1);
    if (s.value == 1 && std::string(s.pin).find("CONT") == std::string::npos) b.set(s.pin, 0);
  }
}

TEST(Seq4Display, RemainingTimesAsDaysAndTimers) {
  Seq4Bench b(sheets_named({"IFACE_OUT_START"}));
  b.set("TURB_TIME.COLD_SEC_REM.SUBTRACT", 3 * 86400 + 4 * 3600 + 5);
  b.set("TURB_TIME.HOT_SEC_REM.A_SW", 90.25f);
  b.set("TURB_TIME.HOT_RST_REM.MULTIPLY", 2.5f);
  b.run_passes(R160);
  EXPECT_EQ(b.get("IFACE_OUT_START.COLD_DAY.DAY"), 4);
  EXPECT_EQ(b.get("IFACE_OUT_START.COLD_DAYS_REM.I_NAME"), 3);
  EXPECT_EQ(b.get("IFACE_OUT_START.COLD_DAY.HOUR"), 4);
  EXPECT_EQ(b.get("IFACE_OUT_START.COLD_DAY.SEC"), 5);
  EXPECT_EQ(b.get("IFACE_OUT_START.HOT_DAY.MICROSEC"), 250000);
  EXPECT_EQ(b.get("IFACE_OUT_START.HOT_DAYS_REM.I_NAME"), 0);
  EXPECT_EQ(b.get("IFACE_OUT_START.HOT_DAY.MIN"), 1);
  const TimerValue t = b.bench().get_timer("IFACE_OUT_START.RST_TMR_DISP.T_NAME");
  EXPECT_EQ(t.sec, 150);
  EXPECT_EQ(t.usec, 0);
}

// The idle-1 display flag stays set after the hold ends until the chart
// reaches step A03.
TEST(Seq4IdleDisplay, Idle1FlagHeldUntilStepA03) {
  Seq4Bench b;
  b.set("SPDC.A02_STEP.SFC_STEP", 1);
  b.run_passes(R80);
  EXPECT_EQ(b.get("IFACE_OUT_START.DISPLAY_IDLE1_TMR.B_NAME"), 1);
  b.set("SPDC.A02_STEP.SFC_STEP", 0);
  b.run_passes(R80, 5);
  EXPECT_EQ(b.get("IFACE_OUT_START.DISPLAY_IDLE1_TMR.B_NAME"), 1);
  b.set("SPDC.A03_STEP.SFC_STEP", 1);
  b.run_passes(R80);
  EXPECT_EQ(b.get("IFACE_OUT_START.DISPLAY_IDLE1_TMR.B_NAME"), 0);
  // Waiting at idle 3 while the reference is held: flag 3 until a hide step.
  b.set("SPDC.A03_STEP.SFC_STEP", 0);
  b.set("IFACE_OUT_SPEED.SPD_REF.A_NAME", 2000);
  b.set("IFACE_IN_SPEED.IDLE_3.A_NAME", 2000);
  b.set("SPDC.LT_MIN_GOV.A_COMPARE", 1);
  b.set("SPDC.A12_STEP.SFC_STEP", 1);
  b.run_passes(R80);
  EXPECT_EQ(b.get("RATE_TIME.WAITING_IDLE_3.AND"), 1);
  EXPECT_EQ(b.get("IFACE_OUT_START.DISPLAY_IDLE3_TMR.B_NAME"), 1);
  b.set("SPDC.A08_STEP.SFC_STEP", 1);
  b.run_passes(R80);
  EXPECT_EQ(b.get("IFACE_OUT_START.DISPLAY_IDLE3_TMR.B_NAME"), 0);
}

struct IdleRated : ::testing::Test {
  Seq4Bench b;
  void SetUp() override {
    b.set("CNFG_CHECK.IDLE_RTD.B_NAME", 1);
    b.run_passes(R160, 2);
  }
  double rated() const { return b.get("IDLE_RATE.RATED.LATCH_R"); }
};

TEST_F(IdleRated, ContactOutsideRemoteModeSetsAndClearsTheRatedLatch) {
  EXPECT_EQ(rated(), 0);
  EXPECT_EQ(b.get("IDLE_RATE.IDLE.AND"), 1);
  b.set("BI_MUX.IDLE_RATED_CONT.B_NAME", 1);
  b.run_passes(R80);
  EXPECT_EQ(rated(), 1);
  EXPECT_EQ(b.get("IDLE_RATE.RATED_PLS.OR"), 1);
  EXPECT_EQ(b.get("IDLE_RATE.IDLE.AND"), 0);
  b.set("BI_MUX.IDLE_RATED_CONT.B_NAME", 0);
  b.run_passes(R80);
  EXPECT_EQ(rated(), 0);
  EXPECT_EQ(b.get("IDLE_RATE.IDLE.AND"), 1);
  EXPECT_EQ(b.get("IDLE_RATE.IDLE_PLS.OR"), 1);
  // In remote mode the contact does nothing; Modbus still works.
  b.set("REMOTE.REMOTE.B_NAME", 1);
  b.set("BI_MUX.IDLE_RATED_CONT.B_NAME", 1);
  b.run_passes(R80, 2);
  EXPECT_EQ(rated(), 0);
  b.set("MOD_BW.BW_CMD.SEL_11", 1);
  b.run_passes(R80);
  EXPECT_EQ(rated(), 1);
}

TEST_F(IdleRated, RepeatedCommandsGiveAnotherPulse) {
  b.set("IFACE_IN_START.IR_EN.IN", 1);  // the 160 ms copy reaches the 80 ms group at the next frame
  b.run_passes(R160, 2);
  b.set("IFACE_IN_START.IR_EN.IN", 0);
  b.run_passes(R160, 2);
  ASSERT_EQ(rated(), 1);
  EXPECT_EQ(b.get("IDLE_RATE.RATED_PLS.OR"), 0);
  b.set("MOD_BW.BW_CMD.SEL_11", 1);  // rated again
  b.run_passes(R80);
  EXPECT_EQ(b.get("IDLE_RATE.RATED_PLS.OR"), 1);
  EXPECT_EQ(b.get("IDLE_RATE.REPEAT_ON.AND"), 1);
  EXPECT_EQ(rated(), 1);
  b.run_passes(R80);
  EXPECT_EQ(b.get("IDLE_RATE.RATED_PLS.OR"), 0);
  // Idle, then idle again while at idle.
  b.set("MOD_BW.BW_CMD.SEL_12", 1);
  b.run_passes(R80);
  EXPECT_EQ(rated(), 0);
  EXPECT_EQ(b.get("IDLE_RATE.IDLE_PLS.OR"), 1);
  b.set("MOD_BW.BW_CMD.SEL_12", 0);
  b.run_passes(R80);
  EXPECT_EQ(b.get("IDLE_RATE.IDLE_PLS.OR"), 0);
  b.set("MOD_BW.BW_CMD.SEL_12", 1);
  b.run_passes(R80);
  EXPECT_EQ(b.get("IDLE_RATE.REPEAT_OFF.AND"), 1);
  EXPECT_EQ(b.get("IDLE_RATE.IDLE_PLS.OR"), 1);
}

TEST_F(IdleRated, WithoutIdleRatedConfiguredTheLatchStaysClear) {
  b.set("CNFG_CHECK.IDLE_RTD.B_NAME", 0);
  b.run_passes(R160, 2);
  b.set("MOD_BW.BW_CMD.SEL_11", 1);
  b.run_passes(R80);
  EXPECT_EQ(rated(), 0);
  EXPECT_EQ(b.get("IDLE_RATE.IDLE.AND"), 0);
}

}  // namespace
