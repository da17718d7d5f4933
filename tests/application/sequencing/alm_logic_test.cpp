// The alarm logic on the bench: the maintenance alarm and its service-only
// reset, the position-error alarms, the input-fault terms and their enables,
// the limiter, tripped and breaker terms, the redundant actuator faults and
// the blinker of the alarm LED.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/application/sequencing/sequencing.h"

namespace {

// Interval 100 h: the alarm comes at 100 ... 500 h, not at 600; an operator
// reset leaves it, the service-only reset clears it, and it does not come
// back within the same hour.
TEST(Seq3Logic, MaintenanceAlarmAtMultiplesOfTheInterval) {
  Seq3Bench b;
  b.set("ALM_LOGIC.SERV_INTERVAL.IN", 100);
  b.set("ALM_LOGIC.ENA_MAINT_ALM.IN", 1);
  b.set("COND_MON.RIHOURS.OUT_1", 99);
  b.run_ms(400);
  EXPECT_EQ(b.logic("LVL5.I_MULTIPLY"), 500);
  for (int hours = 100; hours <= 600; hours += 50) {
    SCOPED_TRACE(hours);
    const bool level = hours % 100 == 0 && hours <= 500;
    b.set("COND_MON.RIHOURS.OUT_1", hours);
    b.run_ms(480);
    EXPECT_EQ(b.logic("MAINT_ALARM1.B_NAME"), level ? 1 : 0);
    b.run_ms(800);
    b.reset_pulse();
    EXPECT_EQ(b.logic("MAINT_ALARM1.B_NAME"), level ? 1 : 0);
    EXPECT_EQ(b.alm("ALM_093.B_ALARM"), level ? 1 : 0);
    b.write("QT_ALM_LOGIC.SERVONLY_RSET.IN_1", 1);
    b.run_ms(1300);
    EXPECT_EQ(b.logic("MAINT_ALARM1.B_NAME"), 0);
    EXPECT_EQ(b.get("QT_ALM_LOGIC.SERVONLY_RSET.IN_1"), 0);  // the command ended by itself
    b.run_ms(2000);
    EXPECT_EQ(b.logic("MAINT_ALARM1.B_NAME"), 0);
  }
}

TEST(Seq3Logic, MaintenanceAlarmStartAboveTheIntervalAndDisabled) {
  Seq3Bench b;
  b.set("ALM_LOGIC.SERV_INTERVAL.IN", 100);
  b.set("ALM_LOGIC.ENA_MAINT_ALM.IN", 1);
  b.set("COND_MON.RIHOURS.OUT_1", 150);
  b.run_ms(2000);
  EXPECT_EQ(b.logic("MAINT_ALARM1.B_NAME"), 0);
  b.set("COND_MON.RIHOURS.OUT_1", 200);
  b.run_ms(400);
  EXPECT_EQ(b.logic("MAINT_ALARM1.B_NAME"), 1);

  Seq3Bench off;
  EXPECT_EQ(off.get("ALM_LOGIC.SERV_INTERVAL.IN"), 15000);
  off.set("COND_MON.RIHOURS.OUT_1", 15000);
  off.run_ms(2000);
  EXPECT_EQ(off.logic("MAINT_ALARM1.B_NAME"), 0);
}

TEST(Seq3Logic, PositionErrorCheck) {
  struct Case {
    double enable, demand, feedback;
    double raise, lower, beyond;
  };
  const Case cases[] = {
      {1, 50, 44, 1, 0, 0},  {1, 44, 50, 0, 1, 0},      {1, 50, 45, 0, 0, 0}, {1, 50, 47, 0, 0, 0},
      {1, 150, 20, 1, 0, 1}, {1, -60, 45, 0, 1, 1},     {0, 50, 44, 0, 0, 0}, {1, 100, 0, 1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.demand) + " vs " + std::to_string(c.feedback));
    Seq3Bench b;
    b.set("ALM_LOGIC.ENA_HP2_DIFF.IN", c.enable);
    b.set("IFACE_OUT_VLV.HP2_DMD.A_NAME", c.demand);
    b.set("AI_MUX.HP2_FDBK.A_NAME", c.feedback);
    b.run_ms(400);
    EXPECT_EQ(b.logic("HP2_ERR.RAISE_VAL"), c.raise);
    EXPECT_EQ(b.logic("HP2_ERR.LOWER_VAL"), c.lower);
    EXPECT_EQ(b.logic("HP2_ERR.EXCD_DB_2"), c.beyond);
    EXPECT_EQ(b.logic("HP2_DIFF.OR"), c.raise || c.lower ? 1 : 0);
  }
}

// Demand 50 %, feedback 44 %, threshold 5 %, delay 5 s: latched after 5 s of
// error; a feedback fault restarts the timer and, with a reset, clears it.
TEST(Seq3Logic, PositionErrorAlarmDelayAndFeedbackFault) {
  Seq3Bench b;
  b.set("ALM_LOGIC.ENA_HP_DIFF.IN", 1);
  b.set("IFACE_OUT_VLV.HP_DMD.A_NAME", 50);
  b.run_ms(400);
  b.set("AI_MUX.HP_FDBK.A_NAME", 44);
  b.run_ms(3200);
  b.set("AI_MUX.HP_RDBK_FLT.B_NAME", 1);
  b.run_ms(320);
  b.set("AI_MUX.HP_RDBK_FLT.B_NAME", 0);
  b.run_ms(4800);
  EXPECT_EQ(b.logic("HP_POS_ERR.B_ALARM"), 0);
  b.run_ms(640);
  EXPECT_EQ(b.logic("HP_POS_ERR.B_ALARM"), 1);
  b.run_ms(200);
  EXPECT_EQ(b.alm("ALM_069.B_ALARM"), 1);
  // A reset with the error still there keeps it; with the feedback failed it
  // clears.
  b.reset_pulse();
  EXPECT_EQ(b.logic("HP_POS_ERR.B_ALARM"), 1);
  b.set("AI_MUX.HP_RDBK_FLT.B_NAME", 1);
  b.run_ms(320);
  b.reset_pulse();
  EXPECT_EQ(b.logic("HP_POS_ERR.B_ALARM"), 0);
  // LP and HP2 follow their own enables and feedback.
  b.set("ALM_LOGIC.ENA_LP_DIFF.IN", 1);
  b.set("IFACE_OUT_VLV.LP_DMD.A_NAME", 10);
  b.run_ms(6000);
  EXPECT_EQ(b.logic("LP_POS_ERR.B_ALARM"), 1);
  EXPECT_EQ(b.logic("HP2_POS_ERR.B_ALARM"), 0);
}

// Input-fault terms: fault, enable and used flag; an enable at 0 never alarms.
TEST(Seq3Logic, InputFaultTerms) {
  struct Case {
    const char* term;
    const char* fault;
    const char* enable;
    const char* used;
    const char* latch;
  };
  const Case cases[] = {
      {"SYNC_FLT", "AI_MUX.SYNC_FLT.B_NAME", "ALM_LOGIC.SYNC_FLT.IN_2", "CNFG_CHECK.USE_SYNC.B_NAME", "ALM_004"},
      {"CASC_FLT", "AI_MUX.CASC_IN_FLT.B_NAME", "IFACE_IN_CASC.USE_CASC.B_NAME", "AI_MUX.CASC_USED.B_NAME",
       "ALM_007"},
      {"INLETPR_FLT", "AI_MUX.SIM_INL_FLT_SW.B_SW", "ALM_LOGIC.INLETPR_FLT.IN_2", "AI_MUX.INLET_PRESS_USED.B_NAME",
       "ALM_013"},
      {"KW_AIBKUP_FLT", "AI_MUX.KW_LOAD_FLT.B_NAME", "CONF_CHECK.TRAX2_AI_BKUP.B_NAME", "AI_MUX.KW_LOAD_USED.B_NAME",
       "ALM_092"},
      {"LP_FDBK_FLT", "AI_MUX.LP_FDBK_FLT.B_NAME", "ALM_LOGIC.LP_FDBK_FLT.IN_2", "AI_MUX.LP_FDBK_USED.B_NAME",
       "ALM_108"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.term);
    Seq3Bench b;
    const bool own = std::string(c.enable).rfind("ALM_LOGIC.", 0) == 0;
    if (own) {
      EXPECT_EQ(b.get(c.enable), 1);  // enabled by default
    }
    b.set(c.enable, 0);
    b.set(c.used, 1);
    for (int k = 0; k < 10; ++k) {
      b.set(c.fault, k % 2);
      b.run_ms(200);
      EXPECT_EQ(b.logic(std::string(c.term) + ".AND"), 0);
    }
    EXPECT_EQ(b.alm(std::string(c.latch) + ".B_ALARM"), 0);
    b.set(c.enable, 1);
    b.set(c.fault, 1);
    b.set(c.used, 0);
    b.run_ms(200);
    EXPECT_EQ(b.logic(std::string(c.term) + ".AND"), 0);
    b.set(c.used, 1);
    b.run_ms(200);
    EXPECT_EQ(b.logic(std::string(c.term) + ".AND"), 1);
    EXPECT_EQ(b.alm(std::string(c.latch) + ".B_ALARM"), 1);
  }
  // The 10 ms terms: speed probe 2 and the actuator readouts.
  Seq3Bench b;
  b.set("MPU_OVRD.SS2_FLD.B_SW", 1);
  b.set("CNFG_ACT.ACT_02_FLT_ANY.OR", 1);
  b.run_ms(100);
  EXPECT_EQ(b.logic("SS2_FLT.AND"), 0);
  EXPECT_EQ(b.logic("ACT_02_RO_FLT.AND"), 0);
  b.set("CNFG_CHECK.USE_MPU2.B_NAME", 1);
  b.set("CNFG_ACT.ACT_02.RO_RDBK_FLT_EN.B_NAME", 1);
  b.run_ms(100);
  EXPECT_EQ(b.logic("SS2_FLT.AND"), 1);
  EXPECT_EQ(b.logic("ACT_02_RO_FLT.AND"), 1);
  EXPECT_EQ(b.logic("ACT_01_RO_FLT.AND"), 0);
  EXPECT_EQ(b.alm("ALM_002.B_ALARM"), 1);
  EXPECT_EQ(b.alm("ALM_086.B_ALARM"), 1);
}

// Limiter in control, tripped, breaker-opened and redundant actuator terms.
TEST(Seq3Logic, LimiterTrippedBreakerAndActuatorTerms) {
  Seq3Bench b;
  for (const char* pin : {"CONT_MESS.HP_VLV_LIM_MESS.AND", "SHUTDOWNS.NOT_SD.NOT", "SD_LOGIC.CTRL_SD_NT.NOT"})
    b.set(pin, 1);
  b.run_ms(400);
  EXPECT_EQ(b.logic("ON_LIMITER.B_NAME"), 0);  // alarm not enabled
  b.set("ALM_LOGIC.VLV_LIM_ALM.IN_5", 1);
  b.run_ms(400);
  EXPECT_EQ(b.logic("ON_LIMITER.B_NAME"), 1);
  EXPECT_EQ(b.alm("ALM_071.B_ALARM"), 1);
  b.set("HP_DRIVER.S_LSS.HI_LIM_I", 1);
  b.run_ms(400);
  EXPECT_EQ(b.logic("ON_LIMITER.B_NAME"), 0);

  b.set("SHUTDOWNS.ANY_SD.B_NAME", 1);
  b.run_ms(400);
  EXPECT_EQ(b.logic("TRIP_ALM.AND"), 0);
  b.set("ALARMS.S1.IN", 1);
  b.run_ms(400);
  EXPECT_EQ(b.logic("TRIP_ALM.AND"), 1);
  EXPECT_EQ(b.alm("ALM_056.B_ALARM"), 1);

  b.set("BRKR_LOGIC.GEN_OP_PLS.AND", 1);
  b.run_ms(200);
  EXPECT_EQ(b.logic("ZALARM20.ZMINUS1_B"), 1);
  EXPECT_EQ(b.logic("ZALARM19.ZMINUS1_B"), 0);
  EXPECT_EQ(b.alm("ALM_060.B_ALARM"), 1);
  EXPECT_EQ(b.alm("ALM_059.B_ALARM"), 0);

  b.set("BI_MUX.IH_ACT2_FLT.B_NAME", 1);
  b.set("BI_MUX.IH_B_FLT_USED.B_NAME", 1);
  b.run_ms(200);
  EXPECT_EQ(b.get("ACT_REDUNT.IHB_FLT_AL.B_NAME"), 0);
  b.set("DRVR_REDUN.NO_SD.DELAY", 1);
  b.run_ms(200);
  EXPECT_EQ(b.get("ACT_REDUNT.IHB_FLT_AL.B_NAME"), 1);
  EXPECT_EQ(b.get("ACT_REDUNT.IHA_FLT_AL.B_NAME"), 0);
  EXPECT_EQ(b.alm("ALM_042.B_ALARM"), 1);
}

// The blinker at 160 ms: lit for 3 passes (0.4 s), dark for 5 (the 0.5 s
// on-delay after the pulse's previous value has dropped); the blink enable
// only while alarms are latched.
TEST(Seq3Logic, BlinkerPassCounts) {
  Seq3Bench b;
  std::vector<int> seq;
  for (int k = 0; k < 40; ++k) {
    b.run_passes(RateGroup::R160);
    seq.push_back(static_cast<int>(b.get("F_KEY.BLINK_OFF.ONE_SHOT")));
    EXPECT_EQ(b.alm("EN_BLINK.AND"), 0);
  }
  // Run lengths after the first rise.
  std::vector<std::pair<int, int>> runs;  // (value, length)
  for (int v : seq) {
    if (!runs.empty() && runs.back().first == v)
      ++runs.back().second;
    else
      runs.emplace_back(v, 1);
  }
  ASSERT_GE(runs.size(), 6u);
  for (std::size_t k = 1; k + 1 < runs.size(); ++k) EXPECT_EQ(runs[k].second, runs[k].first ? 3 : 5) << k;
}

}  // namespace
