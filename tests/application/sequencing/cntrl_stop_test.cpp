// The controlled stop on the bench: commands and aborts, the function out of
// use, remote mode, the enable once the extraction/admission demand is at
// zero, the limiter-close commands, the completion flags, the self-reset after
// the limiters have closed, the minimum-load comparison and the
// generator-breaker open command.
#include <gtest/gtest.h>

#include <string>

#include "tests/application/sequencing/sequencing.h"

namespace {

using namespace seq5;

// The controlled stop alone: in use, the unit started, no trip.
struct Seq5Stop : ::testing::Test {
  Seq5Bench b{sheets_named({"CNTRL_STOP"})};
  void SetUp() override {
    b.set("IFACE_IN_START.USE_STOP_CMD.B_NAME", 1);
    b.set("CNFG_SETPT.MIN_GOV.A_NAME", 2000);
    b.set("IFACE_IN_START.Z_SETPOINT.A_NAME", 3600);
    b.set("IFACE_OUT_SPEED.Z_SETPOINT.A_NAME", 3600);
    b.set("SPD_REF.MIN_LOAD.ADD", 3000);
    b.run_passes(R160, 3);
  }
  // A command source held for one 80 ms pass, then released.
  void pulse(const std::string& pin) {
    b.set(pin, 1);
    b.run_passes(R80);
    b.set(pin, 0);
    b.run_passes(R80);
  }
  double latched() const { return b.get("CNTRL_STOP.ENABLED.LATCH_R"); }
};

TEST_F(Seq5Stop, CommandsLatchAndAbortsReset) {
  EXPECT_EQ(b.get("CNTRL_STOP.OR_DISABLE.OR"), 0);
  for (const char* cmd : {"IFACE_IN_START.CNTRL_ST.B_NAME", "MOD_BW.BW_CMD.SEL_3", "CNTRL_STOP.OR_ENABLE.IN_4"}) {
    pulse(cmd);
    EXPECT_EQ(latched(), 1) << cmd;
    EXPECT_EQ(b.get("CNTRL_STOP.NSD_ENABLED.AND"), 1) << cmd;
    EXPECT_EQ(b.get("IFACE_OUT_START.CSD_LATCH_ENABLED.B_NAME"), 1) << cmd;
    EXPECT_EQ(b.get("IFACE_OUT_START.CSD_ENABLED.B_NAME"), 1) << cmd;
    EXPECT_EQ(b.get("IFACE_OUT_START.CSD_DISABLED.B_NAME"), 0) << cmd;
    pulse("MOD_BW.BW_CMD.SEL_4");
    EXPECT_EQ(latched(), 0) << cmd;
    EXPECT_EQ(b.get("IFACE_OUT_START.CSD_DISABLED.B_NAME"), 1) << cmd;
  }
  // Every abort source resets the latch at once.
  for (const char* abort : {"IFACE_IN_START.ANY_SD.B_NAME", "CNTRL_STOP.OR_DISABLE.IN_4", "SPDC.MV_REF.OR",
                            "IFACE_IN_START.CSD_ABORT.B_NAME", "START.NOT_STRTD.NOT"}) {
    pulse("IFACE_IN_START.CNTRL_ST.B_NAME");
    ASSERT_EQ(latched(), 1) << abort;
    b.set(abort, 1);
    b.run_passes(R80);
    EXPECT_EQ(latched(), 0) << abort;
    EXPECT_EQ(b.get("CNTRL_STOP.OR_DISABLE.OR"), 1) << abort;
    b.set(abort, 0);
    b.run_passes(R160);
  }
  // The ratio limiter holding its alternative mode on the steam map aborts too.
  pulse("IFACE_IN_START.CNTRL_ST.B_NAME");
  for (const char* p : {"IFACE_OUT_RATIO.STEAM_MAP_USED.B_NAME", "RATIO_LIM.RATIO_LIM2.MODE_XFER_INH",
                        "IFACE_OUT_RATIO.ALT_MODE_ENABLED.B_NAME"})
    b.set(p, 1);
  b.run_passes(R80, 2);
  EXPECT_EQ(b.get("CNTRL_STOP.MODE_NSD_PERM.AND"), 1);
  EXPECT_EQ(latched(), 0);
}

TEST_F(Seq5Stop, CommandWhileNotStartedDoesNotLatch) {
  b.set("START.NOT_STRTD.NOT", 1);
  b.set("IFACE_IN_START.CNTRL_ST.B_NAME", 1);
  b.run_passes(R80, 3);
  EXPECT_EQ(latched(), 0);
  b.set("START.NOT_STRTD.NOT", 0);
  b.set("IFACE_IN_START.CNTRL_ST.B_NAME", 0);
  b.run_passes(R80);
  EXPECT_EQ(latched(), 0);  // the command has gone by: a held command does not latch later
}

TEST_F(Seq5Stop, OutOfUseNothingLatches) {
  b.set("IFACE_IN_START.USE_STOP_CMD.B_NAME", 0);
  b.run_passes(R160, 2);
  for (const char* cmd : {"IFACE_IN_START.CNTRL_ST.B_NAME", "MOD_BW.BW_CMD.SEL_3", "BI_MUX.CONTL_SD_CONT.B_NAME"}) {
    pulse(cmd);
    EXPECT_EQ(latched(), 0) << cmd;
    EXPECT_EQ(b.get("CNTRL_STOP.OR_DISABLE.OR"), 1) << cmd;
    EXPECT_EQ(b.get("CNTRL_STOP.NOT_USED.NOT"), 1);
  }
}

TEST_F(Seq5Stop, ContactIgnoredInRemoteModeModbusStillActs) {
  // Locally the contact's closing commands the stop and its opening aborts it.
  b.set("BI_MUX.CONTL_SD_CONT.B_NAME", 1);
  b.run_passes(R80, 2);
  EXPECT_EQ(latched(), 1);
  b.set("BI_MUX.CONTL_SD_CONT.B_NAME", 0);
  b.run_passes(R80, 2);
  EXPECT_EQ(latched(), 0);
  // In remote mode neither edge counts.
  b.set("REMOTE.REMOTE.B_NAME", 1);
  b.set("BI_MUX.CONTL_SD_CONT.B_NAME", 1);
  b.run_passes(R80, 2);
  EXPECT_EQ(latched(), 0);
  pulse("MOD_BW.BW_CMD.SEL_3");
  EXPECT_EQ(latched(), 1);
  b.set("BI_MUX.CONTL_SD_CONT.B_NAME", 0);
  b.run_passes(R80, 2);
  EXPECT_EQ(latched(), 1);
  pulse("MOD_BW.BW_CMD.SEL_4");
  EXPECT_EQ(latched(), 0);
}

TEST_F(Seq5Stop, EnabledOnceTheExtractionDemandIsAtZero) {
  b.set("IFACE_OUT_VLV.ANY_ADM_MAP_USED.AND", 1);
  pulse("IFACE_IN_START.CNTRL_ST.B_NAME");
  EXPECT_EQ(latched(), 1);
  EXPECT_EQ(b.get("CNTRL_STOP.NSD_ENABLED.AND"), 0);
  EXPECT_EQ(b.get("IFACE_OUT_START.CSD_DISABLED.B_NAME"), 1);
  b.set("EXT_DMD_RAMP.DEMAND.P_LIM_5", 1);
  b.run_passes(R80);
  EXPECT_EQ(b.get("CNTRL_STOP.NSD_ENABLED.AND"), 1);
  // The sequence flag needs ratio control off.
  b.run_passes(R80);
  EXPECT_EQ(b.get("CNTRL_STOP.CSD_SEQ.AND"), 0);
  b.set("IFACE_OUT_RATIO.OFF_RATIO.B_NAME", 1);
  b.run_passes(R80);
  EXPECT_EQ(b.get("CNTRL_STOP.CSD_SEQ.AND"), 1);
  EXPECT_EQ(b.get("IFACE_OUT_START.CSD_SEQ_ENABLED.B_NAME"), 1);
}

TEST_F(Seq5Stop, CompletionFlags) {
  b.set("SPDC.Z01_STEP.SFC_STEP", 1);
  b.set("SPDC.A01_STEP.SFC_STEP", 1);
  const struct {
    const char* what;
    bool map, trip, adm_only, hp_closed, lp_min, lp_max;
    bool lp_pos, lp_csd, closed, complete;
  } cases[] = {
      {"no steam map: the HP limiter alone", false, true, false, true, false, false, false, true, true, true},
      {"no steam map, HP open", false, true, false, false, true, true, true, true, false, false},
      {"map and trip: LP at its minimum", true, true, false, true, true, false, true, true, true, true},
      {"map and trip: LP at its maximum only", true, true, false, true, false, true, false, false, false, false},
      {"map without trip: LP at its maximum", true, false, false, true, false, true, true, true, true, false},
      {"map, admission only: LP at its minimum", true, false, true, true, true, false, true, true, true, false},
      {"no trip configured: never complete", false, false, false, true, false, false, false, true, true, false},
  };
  for (const auto& c : cases) {
    b.set("IFACE_OUT_RATIO.STEAM_MAP_USED.B_NAME", c.map);
    b.set("CNFG_OPERATE.CSD_TRIP.B_NAME", c.trip);
    b.set("IFACE_OUT_RATIO.ADMISSION_ONLY.B_NAME", c.adm_only);
    b.set("HP_LIMTER.HP_RAMP.P_LIM_1", c.hp_closed);
    b.set("LP_LIMTER.LP_RAMP.P_LIM_1", c.lp_min);
    b.set("LP_LIMTER.LP_RAMP.P_LIM_3", c.lp_max);
    b.run_passes(R160, 2);
    EXPECT_EQ(b.get("CNTRL_STOP.CLS_LMTR.AND"), 1) << c.what;
    EXPECT_EQ(b.get("CNTRL_STOP.CLS_LP_LMTR.AND"), c.map && c.trip) << c.what;
    EXPECT_EQ(b.get("CNTRL_STOP.LP_CSD_POS.B_SW"), c.lp_pos) << c.what;
    EXPECT_EQ(b.get("CNTRL_STOP.LP_CSD.B_SW"), c.lp_csd) << c.what;
    EXPECT_EQ(b.get("CNTRL_STOP.HP_LP_LIM_CLSD.AND"), c.closed) << c.what;
    EXPECT_EQ(b.get("CNTRL_STOP.STP_CPLT.AND"), c.complete) << c.what;
  }
  // Outside the shutdown step the limiters are not commanded closed.
  b.set("SPDC.Z01_STEP.SFC_STEP", 0);
  b.run_passes(R80);
  EXPECT_EQ(b.get("CNTRL_STOP.CLS_LMTR.AND"), 0);
  EXPECT_EQ(b.get("CNTRL_STOP.STP_CPLT.AND"), 0);
}

TEST_F(Seq5Stop, LatchResetsOneSecondAfterTheLimitersHaveClosed) {
  pulse("IFACE_IN_START.CNTRL_ST.B_NAME");
  ASSERT_EQ(latched(), 1);
  b.set("HP_LIMTER.HP_RAMP.P_LIM_1", 1);  // no steam map: the HP limiter alone
  b.run_passes(R80);
  EXPECT_EQ(b.get("CNTRL_STOP.HP_LP_LIM_CLSD.AND"), 1);
  b.run_ms(800);
  EXPECT_EQ(latched(), 1);
  b.run_ms(1200);
  EXPECT_EQ(b.get("CNTRL_STOP.RST_LTCH.DELAY"), 1);
  EXPECT_EQ(latched(), 0);
}

TEST_F(Seq5Stop, AtOrBelowMinimumLoad) {
  const struct {
    float setpoint;
    bool compare, equal;
  } cases[] = {{3000, true, true}, {2999.5f, true, false}, {3000.5f, false, false}, {3000, true, true}};
  for (const auto& c : cases) {
    b.set("IFACE_OUT_SPEED.Z_SETPOINT.A_NAME", c.setpoint);
    b.run_passes(R40);
    EXPECT_EQ(b.get("CNTRL_STOP.CP_MNLD.A_COMPARE"), c.compare) << c.setpoint;
    EXPECT_EQ(b.get("CNTRL_STOP.CP_MNLD.A_EQUAL"), c.equal) << c.setpoint;
  }
}

TEST_F(Seq5Stop, BreakerOpenAtMinimumLoadInTheStopStep) {
  b.set("IFACE_OUT_SPEED.Z_SETPOINT.A_NAME", 3000);  // exactly at minimum load
  b.run_passes(R80, 2);
  EXPECT_EQ(b.get("CNTRL_STOP.OR_EQUAL.OR"), 1);
  EXPECT_EQ(b.get("CNTRL_STOP.OR_OPEN.OR"), 0);
  b.set("SPDC.Z01_STEP.SFC_STEP", 1);
  // 1.04 s later: 13 passes after the first one in the step.
  EXPECT_EQ(b.passes_until(R80, "CNTRL_STOP.OR_OPEN.OR", 1, 30), 14);
  b.set("SPDC.Z01_STEP.SFC_STEP", 0);
  // Held for the 2 s off-delay, in whole 80 ms passes of single-precision time.
  int hold = 1;
  for (float t = 0.0f; !(t >= 2.0f); t += 0.08f) ++hold;
  EXPECT_EQ(b.passes_until(R80, "CNTRL_STOP.OR_OPEN.OR", 0, 40), hold);
  EXPECT_GE(hold, 25);
}

TEST_F(Seq5Stop, BreakerOpenBelowMinimumGovernorLessFive) {
  b.set("IFACE_IN_START.Z_SETPOINT.A_NAME", 1995.5f);
  b.run_passes(R80, 10);
  EXPECT_EQ(b.get("CNTRL_STOP.OR_OPEN.OR"), 0);
  b.set("IFACE_IN_START.Z_SETPOINT.A_NAME", 1995);  // exactly minimum governor less 5 rpm
  EXPECT_EQ(b.passes_until(R80, "CNTRL_STOP.OR_OPEN.OR", 1, 20), 8);  // 0.5 s on-delay: 7 passes later
}

}  // namespace
