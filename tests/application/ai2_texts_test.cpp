// Texts and flags of the analog-input channels, from the function in effect:
// function text, displayed string, enabled and disabled flags, the spike
// mask of the control inputs, the loop-power type.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tests/application/ai2_bench.h"

namespace {

// The function in effect is forced through the kept function, which a
// configuration pass without a sample publishes as it stands.
void force_function(Ai2Bench& b, const std::string& ch, int f) {
  b.set(ch + "FUN_NUM.TUNE", f);
  if (ch.rfind("CNFG_AI.", 0) == 0)
    b.board_config(true, false);
  else
    b.node_config(true, false);
  b.run_passes();
}

TEST(Ai2Texts, FunctionTextAndFlagsFollowTheFunctionInEffect) {
  struct Case {
    int f;
    bool generic;
    const char* text;
    const char* shown;
    int enabled, disabled;
  } cases[] = {
      {0, false, "Not Configured", "Not Configured", 0, 0},
      {51, false, "Not Configured", "Not Configured", 1, 0},
      {1, false, "--- Not Used ---", "--- Not Used ---", 0, 1},
      {12, true, "--- Not Used ---", "Generic Input", 1, 0},
      {41, false, "Vibration Signal #1", "Vibration Signal #1", 1, 0},
      {10, false, "Spare 10", "Spare 10", 1, 0},
      {35, false, "Spare_35", "Spare_35", 1, 0},
      {31, false, "Remote Manual Extr/Adm (P) Demand", "Remote Manual Extr/Adm (P) Demand", 1, 0},
  };
  // A node channel (all flags in its text half) and a board channel (use
  // compare with its function number).
  for (const std::string ch : {"KO1_AIO.CNFG_AI_1.", "CNFG_AI.AI_03."}) {
    Ai2Bench b;
    b.set_text(ch + "USAGE.IN", "Generic Input");
    for (const Case& c : cases) {
      SCOPED_TRACE(ch + std::to_string(c.f));
      b.set(ch + "GENERIC_INPUT.IN", c.generic);
      force_function(b, ch, c.f);
      EXPECT_EQ(b.text(ch + "FUN_STRG.I_TO_STR"), c.text);
      EXPECT_EQ(b.text(ch + "FUN_STRG_OUT"), c.shown);
      EXPECT_EQ(b.get(ch + "CH_ENBL_OUT"), c.enabled);
      EXPECT_EQ(b.get(ch + "CH_DSBL_OUT"), c.disabled);
    }
  }
}

TEST(Ai2Texts, SpikeMaskOnForTheControlInputs) {
  Ai2Bench b;
  const std::set<int> control = {5, 8, 12, 18, 22, 29};
  const std::string node = "KO2_AIO.CNFG_AI_7.", board = "CNFG_AI.AI_05.";
  for (int f = 1; f <= 50; ++f) {
    SCOPED_TRACE(f);
    b.set(node + "FUN_NUM.TUNE", f);
    b.set(board + "FUN_NUM.TUNE", f);
    b.node_config(true, false);
    b.board_config(true, false);
    b.run_passes();
    EXPECT_EQ(b.get(node + "MASK_ON.OR"), control.count(f));
    EXPECT_EQ(b.get(board + "MASK_ON.OR"), control.count(f));
    EXPECT_EQ(b.get(board + "CNTRL_AI_CHK.B_OUT_1"), control.count(f));
  }
  // The request alone: the node's own parameter, the board's from AI_MUX.
  b.set(node + "HW_FLTR_MASK.IN", 1);
  b.set("AI_MUX.AI05_FLTR_MASK.IN_1", 1);
  b.run_passes();
  EXPECT_EQ(b.get(node + "MASK_ON.OR"), 1);
  EXPECT_EQ(b.get(board + "MASK_ON.OR"), 1);
  EXPECT_EQ(b.get("AI_MUX.AI05_FLTR_MASK.OR"), 1);
  // Inputs 1 and 2 take their masks from earlier in the pass, likewise.
  b.set("AI_MUX.AI01_FLTR_MASK.IN_1", 1);
  b.run_passes();
  EXPECT_EQ(b.get("CNFG_AI.AI_01.MASK_ON.OR"), 1);
  EXPECT_EQ(b.get("CNFG_AI.AI_02.MASK_ON.OR"), 0);
}

TEST(Ai2Texts, SettingsCopiedInEveryPass) {
  Ai2Bench b;
  const std::string ch = "KO1_AIO.CNFG_AI_2.";
  b.run_passes();
  EXPECT_EQ(b.get(ch + "TYPE_SEL_OUT"), 1);
  EXPECT_EQ(b.text(ch + "TAG_OUT"), "KO1_AI_02");
  const std::string long_usage(39, 'u');
  b.set(ch + "LOOP_PWR.IN", 1);
  b.set(ch + "CH_FILTR.IN", 2.5);
  b.set(ch + "GENERIC_INPUT.IN", 1);
  b.set_text(ch + "USAGE.IN", long_usage);
  b.set_text(ch + "TAG.IN", "VIB_A");
  b.run_passes();
  EXPECT_EQ(b.get(ch + "TYPE_SEL_OUT"), 2);
  EXPECT_EQ(b.get(ch + "CH_FILTR.A_NAME"), 2.5);
  EXPECT_EQ(b.text(ch + "FUN_STRG_OUT"), long_usage);
  EXPECT_EQ(b.text(ch + "TAG_OUT"), "VIB_A");
  EXPECT_EQ(b.get(ch + "CNTRL_AI_CHK.ALM"), 0);
}

}  // namespace
