// The analog-input sheets in the running controller: the board channels and
// the node channels served over TCP with their parameters' levels and initial
// values in the interface definition.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "support/command.h"
#include "support/service_reads.h"

namespace {

using test_support::python;
using test_support::run;

TEST(Ai1Controller, ServesTheAnalogInputChannels) {
  const test_support::ServedController* s = nullptr;
  ASSERT_NO_FATAL_FAILURE(test_support::shared_controller(&s));
  const std::string& xml = s->xml;
  auto items = s->items;  // a copy: the checks below look items up with []
  ASSERT_FALSE(items.empty());

  const auto read = [&](const std::string& name) { return s->read_real(name); };

  // Range and multiplier of the default channels, board and nodes.
  for (const char* ch : {"CNFG_AI.AI_01.", "CNFG_AI.AI_08.", "KO1_AIO.CNFG_AI_1.", "KO2_AIO.CNFG_AI_8."}) {
    SCOPED_TRACE(ch);
    EXPECT_EQ(read(std::string(ch) + "MAX_OUT"), 100);
    EXPECT_EQ(read(std::string(ch) + "MIN_OUT"), 0);
    EXPECT_EQ(read(std::string(ch) + "MOD_MULT_OUT"), 1);
  }
  // The board's converter reads 12.4957 mA at a register of 0: gathered,
  // calibrated, handed to the channel and scaled over 0 ... 100.
  EXPECT_NEAR(read("CNFG_AI.AI_01_VANTA.AI_4_20"), 12.4957, 0.001);
  EXPECT_NEAR(read("CNFG_AI.AI_01.MA_A_OUT"), 12.4957, 0.001);
  EXPECT_NEAR(read("CNFG_AI.AI_01.VALUE_OUT"), 53.098, 0.01);
  EXPECT_NEAR(read("CNFG_AI.AI_01.PCT_OUT"), 53.098, 0.01);
  // A node that does not deliver: its inputs read 0 mA, -25 % of the range.
  EXPECT_EQ(read("KO1_AIO.AI_1.KO_AI"), 0);
  EXPECT_NEAR(read("KO1_AIO.CNFG_AI_1.VALUE_OUT"), -25, 0.01);

  // Parameters: levels and initial values.
  struct Param {
    const char* name;
    int write_level;
    const char* initial;
  } params[] = {
      {"CNFG_AI.AI_01.FUNCT_C", 3, "1"},
      {"CNFG_AI.AI_01.RANGE_HI_C", 3, "100"},
      {"CNFG_AI.AI_01.CH_FILTR_C", 2, "0"},
      {"CNFG_AI.AI_01.AI_MOD_X_C", 2, "3"},
      {"CNFG_AI.AI_01.TAG_C", 1, "AI_01"},
      {"CNFG_AI.AI_01.USAGE_C", 0, "AI_01 Description"},
      {"CNFG_AI.AI_01_VANTA.HI_SP_MA", 0, "22"},
      {"KO2_AIO.CNFG_AI_3.WIZ_ENA_IN", 0, "false"},
      {"KO2_AIO.CNFG_AI_3.WIZ_FUNCT_C", 0, "1"},
      {"KO1_AIO.CNFG_AI_5.TAG_C", 1, "KO1_AI_05"},
      {"KO1_AIO.AI_5_GAIN.QT_AI_5_GAIN", 2, "1"},
      {"KO2_AIO.AI_5.LATCH_DLY", 0, "0"},
  };
  for (const Param& p : params) {
    SCOPED_TRACE(p.name);
    ASSERT_TRUE(items.count(p.name));
    EXPECT_EQ(items[p.name].write_level, p.write_level);
    EXPECT_EQ(items[p.name].initial, p.initial);
  }
  EXPECT_NE(xml.find("QT_AI_FUNCT_Enum"), std::string::npos);
}

}  // namespace
