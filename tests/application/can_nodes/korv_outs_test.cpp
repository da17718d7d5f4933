// Ranges, decimals and units of the node analog inputs and the five lists of
// KORV_OUTS: the range is sampled only with node configuration on, a value
// at the limit is reported only once every group has run, and the lists are
// in node-then-channel order.
#include <gtest/gtest.h>

#include <string>

#include "executive/app_memory.h"
#include "tests/application/local_io/local_io.h"

namespace {

const std::string kCh3 = "KO1_AIO.CNFG_AI_3.";

TEST(Ai2Ranges, RangeSampledOnlyWithNodeConfiguration) {
  Ai2Bench b;
  b.run_passes(2);
  b.set(kCh3 + "RANGE_HI.IN", 250);
  b.set(kCh3 + "RANGE_LO.IN", -5);
  // Board configuration does not reach a node channel.
  b.sample_board();
  EXPECT_EQ(b.get(kCh3 + "RANGE_HI.A_NAME"), 250);
  EXPECT_EQ(b.get(kCh3 + "MAX_OUT"), 100);
  EXPECT_EQ(b.get("KORV_OUTS.KO_AI_MAXS.LIST_3"), 100);
  EXPECT_EQ(b.get("KORV_OUTS.KO_AI_MINS.LIST_3"), 0);
  // Within two passes of node configuration.
  b.node_config(true, false);
  b.run_passes();
  b.node_config(true, true);
  b.run_passes();
  EXPECT_EQ(b.get(kCh3 + "MAX.TUNE"), 250);
  EXPECT_EQ(b.get(kCh3 + "MAX_OUT"), 250);
  EXPECT_EQ(b.get("KORV_OUTS.KO_AI_MAXS.LIST_3"), 250);
  EXPECT_EQ(b.get("KORV_OUTS.KO_AI_MINS.LIST_3"), -5);
  EXPECT_EQ(b.get(kCh3 + "MAX.EN_ENT_OUT"), 0);
  // Configuration off again: the next edit waits.
  b.node_config(false, false);
  b.set(kCh3 + "RANGE_HI.IN", 300);
  b.run_passes(3);
  EXPECT_EQ(b.get("KORV_OUTS.KO_AI_MAXS.LIST_3"), 250);
}

// The bench leaves the every-group-has-run flag to the test, as the 160 ms
// dispatcher sets it from its second pass and a slip clears it.
TEST(Ai2Ranges, LimitReportedOnlyOnceEveryGroupHasRun) {
  Ai2Bench b;
  AllRgExecutedwMMM = 0;
  const std::string ch = "KO2_AIO.CNFG_AI_5.";  // its minimum runs a task function after its range-low copy
  b.set(ch + "RANGE_HI.IN", 1e38);
  b.set(ch + "RANGE_LO.IN", -1e38);
  b.node_config(true, true);  // the power-up pulse: samples in the very first pass
  b.run_passes();
  EXPECT_FLOAT_EQ(b.get(ch + "MAX.TUNE"), 1e38f);
  EXPECT_FLOAT_EQ(b.get(ch + "MIN.TUNE"), -1e38f);
  EXPECT_EQ(b.get(ch + "MAX.LIMITED"), 0);
  EXPECT_EQ(b.get(ch + "MIN.LIMITED"), 0);
  AllRgExecutedwMMM = 1;
  b.node_config(true, false);
  b.run_passes();
  EXPECT_EQ(b.get(ch + "MAX.LIMITED"), 1);
  EXPECT_EQ(b.get(ch + "MIN.LIMITED"), 1);
  EXPECT_FLOAT_EQ(b.get("KORV_OUTS.KO_AI_MAXS.LIST_13"), 1e38f);
  EXPECT_FLOAT_EQ(b.get("KORV_OUTS.KO_AI_MINS.LIST_13"), -1e38f);
  // After a slip the flag is cleared and the limit is not reported.
  AllRgExecutedwMMM = 0;
  b.run_passes();
  EXPECT_EQ(b.get(ch + "MAX.LIMITED"), 0);
}

TEST(Ai2Ranges, ListsInNodeThenChannelOrder) {
  Ai2Bench b;
  const std::string ko2_1 = "KO2_AIO.CNFG_AI_1.";
  const std::string unit(39, 'm');
  b.set(ko2_1 + "QT_DECIMALS.IN", 3);
  b.set_text(ko2_1 + "ENG_UNIT.IN", unit);
  b.set(ko2_1 + "RANGE_HI.IN", 7);
  b.set(ko2_1 + "FUNCT.IN", 24);
  b.set("KO1_AIO.CNFG_AI_8.FUNCT.IN", 25);
  b.set("KO1_AIO.CNFG_AI_8.GENERIC_INPUT.IN", 1);
  b.sample_nodes();
  EXPECT_EQ(b.get("KORV_OUTS.KO_AI_DECIM.LIST_9"), 3);
  EXPECT_EQ(b.get("KORV_OUTS.KO_AI_DECIM.LIST_8"), 1);
  EXPECT_EQ(b.get("KORV_OUTS.KO_AI_FUNCT.LIST_9"), 24);
  EXPECT_EQ(b.get("KORV_OUTS.KO_AI_FUNCT.LIST_8"), 1);  // generic input
  EXPECT_EQ(b.get("KORV_OUTS.KO_AI_MAXS.LIST_9"), 7);
  EXPECT_EQ(b.get(ko2_1 + "QT_DECIMALS_OUT"), 3);
  EXPECT_EQ(b.text(ko2_1 + "ENG_UNIT_OUT"), unit);
  EXPECT_EQ(b.text("KORV_OUTS.KO_AI_UNITS.LIST_9"), unit);
  EXPECT_EQ(b.text("KORV_OUTS.KO_AI_UNITS.LIST_16"), "ENG Units");
}

}  // namespace
