// The discrete-input channel block on board and node instances: function
// sampling with its clamp, wizard and edge memory, the function text and the
// flags of each function, and the invert setting against the invert latch.
#include <gtest/gtest.h>

#include <string>

#include "application/discrete_in/bi_channel.h"
#include "di_bench.h"

namespace {

using di::board;
using di::node;

// Takes function f into board input 4 (its texts cut over two task
// functions) and node input 3 through their user parameters, as a
// configuration session does.
void configure(di::DiBench& b, int f) {
  b.set(board(4, "FUNCT.IN"), f);
  b.set(node(3, "FUNCT.IN"), f);
  b.sample();
}

TEST(DiChannel, FlagsAndTextOfEachFunction) {
  const struct {
    int function;
    int used, range;
    const char* text;
  } cases[] = {
      {1, 0, 0, "---Not Used---"},
      {2, 1, 0, "Reset Command"},
      {32, 1, 0, "Controlled Shutdown(STOP)"},
      {33, 1, 1, "External Trip 2"},
      {41, 1, 1, "External Trip 10"},
      {42, 1, 0, "External Alarm 1"},
      {72, 1, 0, "Inlet Pressure Remote Setpoint Enable"},
      {88, 1, 0, "Spare_88"},
      {89, 1, 1, "External Trip 11"},
      {93, 1, 1, "External Trip 15"},
      {94, 1, 0, "External Alarm 10"},
      {100, 1, 0, "Spare_100"},
  };
  di::DiBench b;
  for (const auto& c : cases) {
    configure(b, c.function);
    for (const std::string& inst : {board(4, ""), node(3, "")}) {
      SCOPED_TRACE(inst + " function " + std::to_string(c.function));
      EXPECT_EQ(b.get(inst + "FUNCT_INT_OUT"), c.function);
      EXPECT_EQ(b.get(inst + "IS_USED_OUT"), c.used);
      EXPECT_EQ(b.get(inst + "DI_TS_FUNC_RANGE_AND"), c.range);
      EXPECT_EQ(b.text(inst + "FUNCT_STRING_OUT"), c.text);
      // The two compares keep their own outputs, exactly one set each.
      EXPECT_EQ(b.get(inst + "GT_FUNC.GT"), c.function > 32);
      EXPECT_EQ(b.get(inst + "GT_FUNC.EQ"), c.function == 32);
      EXPECT_EQ(b.get(inst + "LR_FUNC.LT"), c.function < 42);
      EXPECT_EQ(b.get(inst + "LR_FUNC.EQ"), c.function == 42);
    }
  }
}

// A function outside the list, written straight into the taken-over value,
// shows "Not Used" and is never time-stamped.
TEST(DiChannel, NumbersOutsideTheListReadNotUsed) {
  di::DiBench b;
  b.sample();
  for (int f : {0, 101}) {
    b.set(board(7, "BI_FUNCTION.TUNE"), f);
    b.pass160(true, false);
    EXPECT_EQ(b.get(board(7, "FUNCT_INT_OUT")), f);
    EXPECT_EQ(b.text(board(7, "FUNCT_STRING_OUT")), "Not Used") << f;
    EXPECT_EQ(b.get(board(7, "DI_TS_FUNC_RANGE_AND")), 0) << f;
  }
  EXPECT_STREQ(bi_function_text(-3), "Not Used");
}

TEST(DiChannel, CandidateIsClampedWhenTakenOver) {
  const struct {
    int candidate, taken;
  } cases[] = {{150, 100}, {100, 100}, {0, 1}, {-5, 1}};
  di::DiBench b;
  for (const auto& c : cases) {
    configure(b, c.candidate);
    EXPECT_EQ(b.get(board(4, "FUNCT_INT_OUT")), c.taken) << c.candidate;
    EXPECT_EQ(b.get(board(4, "BI_FUNCTION.TUNE")), c.taken) << c.candidate;
    EXPECT_EQ(b.get(board(4, "BI_FUNCTION.LIMITED")), 0) << c.candidate;
    EXPECT_EQ(b.get(node(3, "FUNCT_INT_OUT")), c.taken) << c.candidate;
  }
}

TEST(DiChannel, WizardFunctionWinsWhileTheWizardIsEnabled) {
  di::DiBench b;
  b.set(board(7, "FUNCT.IN"), 5);
  b.set("CNFG_BI.WIZFUN_BI_CH07.IN", 12);
  b.set(node(3, "FUNCT.IN"), 6);
  b.set("KO4_BI.WIZFUN_BI_CH3.IN", 14);
  b.set(di::kBoardWizard, 1);
  b.set("KO4_BI.WIZ_4BINS.IN", 1);
  b.sample();
  EXPECT_EQ(b.get(board(7, "FUNCT_INT_OUT")), 12);
  EXPECT_EQ(b.get(node(3, "FUNCT_INT_OUT")), 14);
  b.set(di::kBoardWizard, 0);
  b.set("KO4_BI.WIZ_4BINS.IN", 0);
  b.sample();
  EXPECT_EQ(b.get(board(7, "FUNCT_INT_OUT")), 5);
  EXPECT_EQ(b.get(node(3, "FUNCT_INT_OUT")), 6);
}

// The sample needs a rising edge of the pulse; the edge memory keeps its state
// while configuration is disabled.
TEST(DiChannel, EdgeMemoryIsHeldWhileConfigurationIsDisabled) {
  di::DiBench b;
  b.set(board(7, "FUNCT.IN"), 5);
  b.pass160(true, true);
  EXPECT_EQ(b.get(board(7, "FUNCT_INT_OUT")), 5);
  b.set(board(7, "FUNCT.IN"), 6);
  b.pass160(false, false);  // disabled: the memory stays 1
  b.pass160(true, true);    // enabled again with the pulse still seen as 1
  EXPECT_EQ(b.get(board(7, "FUNCT_INT_OUT")), 5);
  b.pass160(true, false);
  EXPECT_EQ(b.get(board(7, "FUNCT_INT_OUT")), 5);
  b.pass160(true, true);
  EXPECT_EQ(b.get(board(7, "FUNCT_INT_OUT")), 6);
  // While disabled a direct write of the taken-over value does not reach the
  // function in effect; the next sample replaces it.
  b.set(board(7, "BI_FUNCTION.TUNE"), 40);
  b.pass160(false, true);
  EXPECT_EQ(b.get(board(7, "FUNCT_INT_OUT")), 6);
  b.pass160(true, true);  // enabled again: copied while no edge is seen ...
  EXPECT_EQ(b.get(board(7, "FUNCT_INT_OUT")), 40);
  b.pass160(true, false);  // ... and replaced at the next rising edge
  b.pass160(true, true);
  EXPECT_EQ(b.get(board(7, "FUNCT_INT_OUT")), 6);
  EXPECT_EQ(b.get(board(7, "BI_FUNCTION.TUNE")), 6);
}

// The invert setting shows at once in SIG_INVERTED; the latch, and with it the
// signal, follows it only while configuration is enabled, and the fast half
// sees the latch from the start of the next 160 ms frame.
TEST(DiChannel, InvertSettingAgainstTheLatch) {
  di::DiBench b;
  b.sample();
  b.set("CNFG_BI.BI_09_VANTA.RAW_IN", 1);
  b.pass160(false, false);
  EXPECT_EQ(b.get(board(9, "SIGNAL_OUT")), 1);

  b.set(board(9, "INVRT.IN"), 1);
  b.pass160(false, false);
  EXPECT_EQ(b.get(board(9, "SIG_INVERTED")), 1);
  EXPECT_EQ(b.get(board(9, "INVERTED.LATCH")), 0);
  b.pass160(false, false);
  EXPECT_EQ(b.get(board(9, "SIGNAL_OUT")), 1);

  b.pass160(true, false);  // enabled: the latch is set in this pass ...
  EXPECT_EQ(b.get(board(9, "INVERTED.LATCH")), 1);
  EXPECT_EQ(b.get(board(9, "INV_INH.B_ACTION")), 1);
  b.run_passes(RateGroup::R10, 4);
  EXPECT_EQ(b.get(board(9, "SIGNAL_OUT")), 1);  // ... the fast half still has the old one
  b.pass160(true, false);                         // the next frame starts
  EXPECT_EQ(b.get(board(9, "SIGNAL_OUT")), 0);

  // Cleared while enabled: the latch clears in the same pass.
  b.set(board(9, "INVRT.IN"), 0);
  b.pass160(true, false);
  EXPECT_EQ(b.get(board(9, "INVERTED.LATCH")), 0);
  EXPECT_EQ(b.get(board(9, "SIG_INVERTED")), 0);
  EXPECT_EQ(b.get(board(9, "INV_INH.ACT_OUT")), 1);
  EXPECT_EQ(b.get(board(9, "INV_INH.E_TIME")), 0);
}

// After a restart the channel takes its function from its parameter in the
// first 160 ms pass, whatever was taken over before.
TEST(DiChannel, RestartResamplesFromTheParameter) {
  di::DiBench b;
  b.set(board(7, "BI_FUNCTION.TUNE"), 50);  // as restored from the save file
  b.set(board(7, "BI_FUNCTION.SAMP_ITUNE"), 50);
  b.set(board(7, "FUNCT.IN"), 7);
  b.set(board(7, "INVRT.IN"), 1);
  b.pass160(true, true);
  EXPECT_EQ(b.get(board(7, "FUNCT_INT_OUT")), 7);
  EXPECT_EQ(b.get(board(7, "BI_FUNCTION.TUNE")), 7);
  EXPECT_EQ(b.get(board(7, "INVERTED.LATCH")), 1);
}

// The tag and usage texts are copied whole, 39 characters included.
TEST(DiChannel, TagAndUsageCopies) {
  di::DiBench b;
  const std::string long_tag(39, 'T');
  b.set_text(node(5, "TAG.IN"), long_tag);
  b.set_text(board(5, "USAGE.IN"), "Aux Enable");
  b.pass160(false, false);
  EXPECT_EQ(b.text(node(5, "TAG_OUT")), long_tag);
  EXPECT_EQ(b.text(board(5, "USAGE_OUT")), "Aux Enable");
}

}  // namespace
