// The function number of the analog-input channels in effect: sampled only
// on a rising configuration pulse, frozen outside configuration, the generic
// input acting at once, the board and vibration wizards, the second node's
// own wizard, and a node that is not enabled.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "blocks/custom_fn.h"
#include "tests/application/ai2_bench.h"

namespace {

const std::string kAi04 = "CNFG_AI.AI_04.";

std::string ko(int node, int n) { return "KO" + std::to_string(node) + "_AIO.CNFG_AI_" + std::to_string(n) + "."; }

TEST(Ai2Function, BoardChannelSamplesOnlyOnARisingPulseWithConfigurationOn) {
  Ai2Bench b;
  b.set(kAi04 + "FUNCT.IN", 12);
  // Configuration off: the pulse alone does nothing.
  b.set("MASTER.IO_LOCK_OR_PWR.B_NAME", 0);
  for (int pulse : {1, 0, 1}) {
    b.set("CALMODE.CFG_SAMPL_OK.B_NAME", pulse);
    b.run_passes();
    EXPECT_EQ(b.get(kAi04 + "FUNCT_INT_OUT"), 1);
  }
  EXPECT_EQ(b.get("AI_MUX.AI04_FLTR_MASK.OR"), 0);
  // On, pulse low: still the old function; the rising pulse samples 12.
  b.board_config(true, false);
  b.run_passes();
  EXPECT_EQ(b.get(kAi04 + "FUNCT_INT_OUT"), 1);
  b.board_config(true, true);
  b.run_passes();
  EXPECT_EQ(b.get(kAi04 + "FUNCT_INT_OUT"), 12);
  EXPECT_EQ(b.get(kAi04 + "FUN_NUM.TUNE"), 12);
  // A control input: the sheet's check forces the mask on without a request.
  EXPECT_EQ(b.get("AI_MUX.CNTRL_AI_CHK.B_OUT_1"), 1);
  EXPECT_EQ(b.get("AI_MUX.AI04_FLTR_MASK.IN_1"), 0);
  EXPECT_EQ(b.get("AI_MUX.AI04_FLTR_MASK.OR"), 1);
  EXPECT_EQ(b.get(kAi04 + "HW_FLTR_MASK.B_NAME"), 1);
  // The pulse held high is no new sample.
  b.set(kAi04 + "FUNCT.IN", 13);
  b.run_passes();
  EXPECT_EQ(b.get(kAi04 + "FUNCT_INT_OUT"), 12);
  // Outside configuration the edit waits; the next window takes it.
  b.board_config(false, false);
  b.run_passes(2);
  EXPECT_EQ(b.get(kAi04 + "FUNCT_INT_OUT"), 12);
  b.sample_board();
  EXPECT_EQ(b.get(kAi04 + "FUNCT_INT_OUT"), 13);
  EXPECT_EQ(b.get("AI_MUX.AI04_FLTR_MASK.OR"), 0);
}

TEST(Ai2Function, ServiceWriteOfTheKeptFunctionActsOnlyInConfiguration) {
  Ai2Bench b;
  b.run_passes(2);
  b.set(kAi04 + "FUN_NUM.TUNE", 7);
  b.run_passes(2);
  EXPECT_EQ(b.get(kAi04 + "FUNCT_INT_OUT"), 1);
  // In effect from the first configuration pass until the sample replaces it
  // with the candidate (FUNCT.IN, still 1).
  b.board_config(true, false);
  b.run_passes();
  EXPECT_EQ(b.get(kAi04 + "FUNCT_INT_OUT"), 7);
  b.board_config(true, true);
  b.run_passes();
  EXPECT_EQ(b.get(kAi04 + "FUNCT_INT_OUT"), 1);
}

TEST(Ai2Function, GenericInputActsAtOnce) {
  Ai2Bench b;
  b.set(kAi04 + "FUNCT.IN", 12);
  b.set("CNFG_AI.AI_08.FUNCT.IN", 6);
  b.sample_board();
  ASSERT_EQ(b.get(kAi04 + "FUNCT_INT_OUT"), 12);
  ASSERT_EQ(b.get("CNFG_DUP_CHK_AI.AI_08_SW.I_SW"), 6);
  b.set(kAi04 + "GENERIC_INPUT.IN", 1);
  b.set("CNFG_AI.AI_08.GENERIC_INPUT.IN", 1);
  b.run_passes();
  EXPECT_EQ(b.get(kAi04 + "FUNCT_INT_OUT"), 1);
  EXPECT_EQ(b.get(kAi04 + "FUN_NUM.SAMP_ITUNE"), 12);  // kept for when the switch goes off
  EXPECT_EQ(b.get("AI_MUX.CNTRL_AI_CHK.B_OUT_1"), 0);
  EXPECT_EQ(b.get("AI_MUX.AI04_FLTR_MASK.OR"), 0);
  EXPECT_EQ(b.get("CNFG_AI.AI_08.FUNCT_INT_OUT"), 1);
  EXPECT_EQ(b.get("CNFG_DUP_CHK_AI.AI_08_NOT_USED.EQ"), 1);
  EXPECT_EQ(b.get("CNFG_DUP_CHK_AI.AI_08_SW.I_SW"), 0);
  b.set(kAi04 + "GENERIC_INPUT.IN", 0);
  b.run_passes();
  EXPECT_EQ(b.get(kAi04 + "FUNCT_INT_OUT"), 12);
}

TEST(Ai2Function, BoardWizardProposesTheFunctions) {
  Ai2Bench b;
  b.set("CNFG_AI.AI_03.FUNCT.IN", 2);
  b.set("CNFG_AI.WIZFUN_AI_CH3.IN", 18);
  b.set("CNFG_AI.WIZFUN_AI_CH8.IN", 22);
  b.set("CNFG_WIZ.WIZARD.IN", 1);
  b.sample_board();
  EXPECT_EQ(b.get("CNFG_AI.AI_03.FUNCT_INT_OUT"), 18);
  EXPECT_EQ(b.get("CNFG_AI.AI_08.FUNCT_INT_OUT"), 22);
  EXPECT_EQ(b.get("CNFG_AI.AI_01.FUNCT_INT_OUT"), 1);  // its wizard function keeps its initial 1
  b.set("CNFG_WIZ.WIZARD.IN", 0);
  b.sample_board();
  EXPECT_EQ(b.get("CNFG_AI.AI_03.FUNCT_INT_OUT"), 2);
}

// The vibration wizard's calculation as the node logic gives it: output 1
// is the wizard switch w, output m (2 .. 8) is w while q >= m, else the
// second boolean input.
void vibration_body(const char*, std::uint32_t*, const double*, const std::int32_t* ii, const std::int32_t* bi,
                    float* const*, std::int32_t* const*, std::int32_t* const* bo, double) {
  *bo[1] = bi[0];
  for (int m = 2; m <= 8; ++m) *bo[m] = ii[0] >= m ? bi[0] : bi[1];
}

// A bench whose vibration wizard runs that calculation.
std::unique_ptr<Ai2Bench> bench_with_vibration_wizard() {
  EXPECT_TRUE(custom_fn_install("c_ub1", vibration_body));
  auto b = std::make_unique<Ai2Bench>();
  custom_fn_install("c_ub1", custom_fn_stand_in);
  return b;
}

TEST(Ai2Function, VibrationWizardHandsNodeOneItsList) {
  auto b = bench_with_vibration_wizard();
  for (int n = 1; n <= 8; ++n) b->set(ko(1, n) + "FUNCT.IN", 30 + n);
  b->set("KORV_VIB.WIZ_VIB.IN", 1);
  b->set("KORV_VIB.WIZ_VIB_QTY.IN", 3);
  b->sample_nodes();
  for (int n = 1; n <= 8; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(b->get("KORV_VIB.WIZ_VIB_ENA._C_FUNC.B_OUT_" + std::to_string(n + 1)), n <= 3);
    EXPECT_EQ(b->get(ko(1, n) + "FUNCT_INT_OUT"), n <= 3 ? 40 + n : 30 + n);
    EXPECT_EQ(b->get("KORV_OUTS.KO_AI_FUNCT.LIST_" + std::to_string(n)), n <= 3 ? 40 + n : 30 + n);
  }
  // The wizard off: all eight take their own functions.
  b->set("KORV_VIB.WIZ_VIB.IN", 0);
  b->sample_nodes();
  for (int n = 1; n <= 8; ++n) EXPECT_EQ(b->get(ko(1, n) + "FUNCT_INT_OUT"), 30 + n) << n;
}

TEST(Ai2Function, NodeTwoChannelTakesItsOwnWizard) {
  Ai2Bench b;
  b.set(ko(2, 5) + "FUNCT.IN", 3);
  b.set(ko(2, 5) + "WIZ_ENA.IN", 1);
  b.set(ko(2, 5) + "WIZ_FUNCT.IN", 20);
  b.sample_nodes();
  EXPECT_EQ(b.get(ko(2, 5) + "FUNCT_INT_OUT"), 20);
  EXPECT_EQ(b.get("KORV_OUTS.KO_AI_FUNCT.LIST_13"), 20);
  // The board's configuration window does not sample a node channel.
  b.set(ko(2, 5) + "WIZ_ENA.IN", 0);
  b.sample_board();
  EXPECT_EQ(b.get(ko(2, 5) + "FUNCT_INT_OUT"), 20);
}

TEST(Ai2Function, NodeNotEnabledLeavesTheDuplicateCheckButKeepsItsFunctions) {
  Ai2Bench b;
  for (int n = 1; n <= 8; ++n) b.set(ko(1, n) + "FUNCT.IN", 10 + n);
  b.set(ko(2, 2) + "FUNCT.IN", 9);
  b.sample_nodes();
  const auto sw = [&](int node, int n) {
    return b.get("CNFG_DUP_CHK_AI.KO" + std::to_string(node) + "_AI_" + std::to_string(n) + "_SW.I_SW");
  };
  for (int n = 1; n <= 8; ++n) EXPECT_EQ(sw(1, n), 10 + n) << n;
  b.set("CNFG_CAN2.KO1_NOT_ENBL.NOT", 1);
  b.run_passes();
  for (int n = 1; n <= 8; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(sw(1, n), 0);
    EXPECT_EQ(b.get("CNFG_DUP_CHK_AI.KO1_AI_" + std::to_string(n) + "_NOT_USED_OR.OR"), 1);
    EXPECT_EQ(b.get(ko(1, n) + "FUNCT_INT_OUT"), 10 + n);
  }
  EXPECT_EQ(sw(2, 2), 9);
  b.set("CNFG_CAN2.KO1_NOT_ENBL.NOT", 0);
  b.run_passes();
  EXPECT_EQ(sw(1, 4), 14);
}

}  // namespace
