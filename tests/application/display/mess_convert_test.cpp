// Message-code conversion on the bench: the VORO92 code of the control
// message, the two T92E messages with their codes and gaps, the
// extraction/admission flags by turbine type, and the legacy code of the last
// trip (with the shutdown sheets, in the pass that captures the trip).
#include <gtest/gtest.h>

#include <string>

#include "executive/registry.h"
#include "support/app_bench.h"
#include "tests/application/display/display.h"
#include "tests/application/sequencing/sequencing.h"

namespace {

struct Disp2Convert : ::testing::Test {
  Disp2Bench b;
  void SetUp() override { b.frame(); }
  double mc(const char* pin) const { return b.get(std::string("MESS_CONVERT.") + pin); }
  std::string mc_text(const char* pin) const { return b.text(std::string("MESS_CONVERT.") + pin); }
};

// Indexes outside 1 ... N keep the code: 0 after start-up, then the last one.
TEST_F(Disp2Convert, ControlMessageCodes) {
  const struct {
    int message;
    double code;
  } cases[] = {
      {0, 0},   {1, 23}, {6, 20},  {8, 19},  {9, 28},  {17, 16}, {18, 15}, {19, 14},
      {0, 14},  {27, 6}, {28, 34}, {29, 35}, {33, 36}, {34, 2},  {35, 1},  {36, 1},
      {-1, 1},  {2, 22},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    b.set("CONT_MESS.CONT_PARA_INT.I_NAME", c.message);
    b.frame();
    EXPECT_EQ(mc("VORO92_CONT_PARA.A_MUX_N_1"), c.code);
  }
}

TEST_F(Disp2Convert, ControllingParameterCountsLimitsOnlyOnTheRatioLimiter) {
  EXPECT_EQ(mc_text("EXT_T92E_CNTRL_MESS1.B_TO_STR"), "Contoling Parameter");
  EXPECT_EQ(mc("EXTT92E_LIST1.A_MUX_N_1"), 0);
  b.set("CONT_MESS_XT.MINFLW_MINLP.AND", 1);
  b.set("IFACE_OUT_RATIO.MAX_HP_LMT.B_NAME", 1);
  b.set("CONT_MESS.PRMT_25.AND", 1);
  b.frame();
  EXPECT_EQ(mc("TWO_LIMITS.OR"), 1);
  EXPECT_EQ(mc("EXT_T92E_CNTRL_MESS1.MSG_SEL"), 22);
  EXPECT_EQ(mc_text("EXT_T92E_CNTRL_MESS1.B_TO_STR"), "Speed / On-Line");
  EXPECT_EQ(mc("EXTT92E_LIST1.A_MUX_N_1"), 2);
  b.set("IFACE_OUT_RATIO.ON_RATIO.B_NAME", 1);
  b.frame();
  EXPECT_EQ(mc("EXT_T92E_CNTRL_MESS1.MSG_SEL"), 1);
  EXPECT_EQ(mc_text("EXT_T92E_CNTRL_MESS1.B_TO_STR"), "Controling at two limits");
  EXPECT_EQ(mc("EXTT92E_LIST1.A_MUX_N_1"), 23);
  b.set("CONT_MESS_XT.MINFLW_MINLP.AND", 0);
  b.frame();
  EXPECT_EQ(mc_text("EXT_T92E_CNTRL_MESS1.B_TO_STR"), "HP Max Limit");
  EXPECT_EQ(mc("EXTT92E_LIST1.A_MUX_N_1"), 19);
  // No condition: the default text, number 0, the last code kept.
  b.set("IFACE_OUT_RATIO.MAX_HP_LMT.B_NAME", 0);
  b.set("CONT_MESS.PRMT_25.AND", 0);
  b.frame();
  EXPECT_EQ(mc("EXT_T92E_CNTRL_MESS1.MSG_SEL"), 0);
  EXPECT_EQ(mc("EXTT92E_LIST1.A_MUX_N_1"), 19);
}

TEST_F(Disp2Convert, OperatingStateByPriority) {
  EXPECT_EQ(mc_text("EXT_T92E_CNTRL_MESS2.B_TO_STR"), "Ready to Start");
  EXPECT_EQ(mc("EXT_T92E_CNTRL_MESS2.MSG_SEL"), 0);
  EXPECT_EQ(mc("EXTT92E_LIST2.A_MUX_N_1"), 0);
  b.set("SPDC.A00_STEP.SFC_STEP", 1);
  b.frame();
  EXPECT_EQ(mc_text("EXT_T92E_CNTRL_MESS2.B_TO_STR"), "Ready to Start");
  EXPECT_EQ(mc("EXT_T92E_CNTRL_MESS2.MSG_SEL"), 5);
  EXPECT_EQ(mc("EXTT92E_LIST2.A_MUX_N_1"), 33);
  b.set("SPDC.Z01_STEP.SFC_STEP", 1);
  b.set("SHUTDOWNS.ANY_SD.B_NAME", 1);
  b.frame();
  EXPECT_EQ(mc_text("EXT_T92E_CNTRL_MESS2.B_TO_STR"), "Shutdown");
  EXPECT_EQ(mc("EXT_T92E_CNTRL_MESS2.MSG_SEL"), 1);
  EXPECT_EQ(mc("EXTT92E_LIST2.A_MUX_N_1"), 37);
  for (const char* p : {"SPDC.A00_STEP.SFC_STEP", "SPDC.Z01_STEP.SFC_STEP", "SHUTDOWNS.ANY_SD.B_NAME"}) b.set(p, 0);
  // Limit pairs without the ratio-limiter gate.
  b.set("CONT_MESS_XT.MINHP_MINP.AND", 1);
  b.frame();
  EXPECT_EQ(mc("EXT_T92E_CNTRL_MESS2.MSG_SEL"), 18);
  EXPECT_EQ(mc("EXTT92E_LIST2.A_MUX_N_1"), 22);
  b.set("CONT_MESS_XT.MINHP_MINP.AND", 0);
  b.frame();
  EXPECT_EQ(mc("EXT_T92E_CNTRL_MESS2.MSG_SEL"), 0);
  EXPECT_EQ(mc("EXTT92E_LIST2.A_MUX_N_1"), 22);
}

// The extraction/admission states by turbine type (extraction, admission,
// extraction/admission); the minimum-limit and manual flags of admission
// also hold on an extraction/admission turbine. Numbers 28 and 31 never occur.
TEST_F(Disp2Convert, ExtractionAdmissionStatesByTurbineType) {
  const char* kTypes[] = {"IFACE_OUT_RATIO.EXTRACTION_ONLY.B_NAME", "IFACE_OUT_RATIO.ADMISSION_ONLY.B_NAME",
                          "IFACE_OUT_RATIO.ADMISS_EXTRACT.B_NAME"};
  const struct {
    const char* cause;
    int number[3];  // by turbine type
    double code[3];
    const char* text[3];
  } cases[] = {
      {"IFACE_OUT_VLV.HP_LSS_SEL_3.B_NAME", {6, 7, 7}, {2, 1, 1},
       {"Manual EXT Demand", "Manual ADM Demand", "Manual ADM Demand"}},
      {"IFACE_OUT_RATIO.MAX_P_LMT.B_NAME", {26, 30, 0}, {14, 10, 10},
       {"Max Extr Limit Control", "Max Adm Limit Control", "Ready to Start"}},
      {"IFACE_OUT_RATIO.MIN_P_LMT.B_NAME", {29, 27, 27}, {11, 13, 13},
       {"Min Extr Limit Control", "Min Adm Limit Control", "Min Adm Limit Control"}},
      {"IFACE_OUT_EXT.RMT_EXT_ACTIVE.B_NAME", {32, 33, 34}, {8, 7, 6},
       {"Extr Ctrl w/ Rmt Setpt", "Adm Ctrl w/ Rmt Setpt", "E/A Ctrl w/ Rmt Setpt"}},
      {"IFACE_OUT_EXT.EXT_IN_CONTROL.B_NAME", {35, 36, 37}, {5, 4, 3},
       {"Extraction Control", "Admission Control", "Extr/Adm Control"}},
  };
  for (const auto& c : cases) {
    b.set(c.cause, 1);
    for (int t = 0; t < 3; ++t) {
      SCOPED_TRACE(std::string(c.cause) + " " + kTypes[t]);
      b.set(kTypes[t], 1);
      b.set("IFACE_OUT_RATIO.ANY_ADM_TURB.B_NAME", t > 0);
      b.frame();
      EXPECT_EQ(mc("EXT_T92E_CNTRL_MESS2.MSG_SEL"), c.number[t]);
      EXPECT_EQ(mc_text("EXT_T92E_CNTRL_MESS2.B_TO_STR"), c.text[t]);
      EXPECT_EQ(mc("EXTT92E_LIST2.A_MUX_N_1"), c.code[t]);
      b.set(kTypes[t], 0);
    }
    b.set(c.cause, 0);
  }
}

TEST_F(Disp2Convert, LastTripCodes) {
  const struct {
    int trip;
    double code;
  } cases[] = {
      {0, 0},   {1, 1},   {7, 7},   {8, 15},  {9, 16},  {10, 10}, {11, 31}, {12, 32}, {13, 13},
      {14, 14}, {15, 8},  {16, 9},  {17, 17}, {18, 18}, {19, 20}, {24, 25}, {25, 33}, {33, 41},
      {34, 30}, {35, 42}, {55, 62}, {0, 62},  {56, 62}, {-3, 62},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.trip);
    b.set("SHUTDOWNS.LAST_TRIP_INT.OUT_1", c.trip);
    b.frame();
    EXPECT_EQ(mc("MOD_LAST_TRIP.A_MUX_N_1"), c.code);
  }
}

// With the shutdown sheets: the code follows the captured trip in the pass
// that captures it (the power-up trip, number 8, code 15).
TEST(Disp2ConvertShutdowns, LastTripCodeFollowsTheCaptureInTheSamePass) {
  std::vector<SheetFn> sheets = seq2_sheets();
  sheets.push_back(sheets_named({"MESS_CONVERT"}).front());
  AppBench b(sheets);
  b.start();
  for (const std::string& c : seq2_contacts()) b.set(c, 1);
  int passes = 0;
  while (b.get("SHUTDOWNS.LAST_TRIP.OUT_1") == 0 && passes < 20) {
    b.run_passes(RateGroup::R160);
    ++passes;
    if (b.get("SHUTDOWNS.LAST_TRIP.OUT_1") == 0) {
      EXPECT_EQ(b.get("MESS_CONVERT.MOD_LAST_TRIP.A_MUX_N_1"), 0);
    }
  }
  ASSERT_EQ(b.get("SHUTDOWNS.LAST_TRIP.OUT_1"), 8);
  EXPECT_EQ(b.get("MESS_CONVERT.MOD_LAST_TRIP.A_MUX_N_1"), 15);
}

}  // namespace
