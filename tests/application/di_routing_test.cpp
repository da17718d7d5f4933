// The board and node channels in their pass: initial functions and texts,
// the raw node bits, the node lists and the contact multiplexer's routing by
// function (the later writer wins), and the node analog-input fault list.
#include <gtest/gtest.h>

#include <string>

#include "di_bench.h"

namespace {

using di::bin;
using di::board;
using di::node;
using di::slot;

TEST(DiRouting, BoardChannelsAfterStartWithTheirInitialValues) {
  di::DiBench b;
  b.sample();
  const struct {
    int n, function;
    const char *text, *usage;
  } rows[] = {
      {2, 2, "Reset Command", "Reset Command"},
      {3, 3, "Speed Raise Command", "Raise Speed"},
      {4, 4, "Speed Lower Command", "Lower Speed"},
      {5, 1, "---Not Used---", "Not Used"},
      {20, 1, "---Not Used---", "Not Used"},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(b.get(board(r.n, "FUNCT_INT_OUT")), r.function) << r.n;
    EXPECT_EQ(b.text(board(r.n, "FUNCT_STRING_OUT")), r.text) << r.n;
    EXPECT_EQ(b.text(board(r.n, "USAGE_OUT")), r.usage) << r.n;
    EXPECT_EQ(b.text(board(r.n, "TAG_OUT")), "Contact BI" + std::string(r.n < 10 ? "0" : "") + std::to_string(r.n));
  }
  EXPECT_EQ(b.text(node(16, "TAG_OUT")), "Contact KO4_BI16");
  EXPECT_EQ(b.text(node(16, "USAGE_OUT")), "Not Used");

  // Input 2 closing: its signal and slot 2 of the multiplexer in that pass.
  b.run_passes(RateGroup::R10);
  EXPECT_EQ(b.get(slot(2)), 0);
  b.set("CNFG_BI.BI_02_VANTA.RAW_IN", 1);
  b.run_passes(RateGroup::R10);
  EXPECT_EQ(b.get(board(2, "SIGNAL_OUT")), 1);
  EXPECT_EQ(b.get(slot(2)), 1);
}

// A function configured twice: the higher board input wins over the lower,
// any node input over every board input, the higher node input over the lower.
TEST(DiRouting, LaterWriterWinsAFunctionConfiguredTwice) {
  di::DiBench b;
  b.set(di::kNodeActive, 1);
  b.set(board(5, "FUNCT.IN"), 20);
  b.set(board(12, "FUNCT.IN"), 20);
  b.sample(3);
  b.set("CNFG_BI.BI_05_VANTA.RAW_IN", 1);
  b.run_passes(RateGroup::R10);
  EXPECT_EQ(b.get(slot(20)), 0);
  b.set("CNFG_BI.BI_05_VANTA.RAW_IN", 0);
  b.set("CNFG_BI.BI_12_VANTA.RAW_IN", 1);
  b.run_passes(RateGroup::R10);
  EXPECT_EQ(b.get(slot(20)), 1);

  b.set(node(2, "FUNCT.IN"), 20);
  b.set(node(4, "FUNCT.IN"), 16);
  b.set(node(9, "FUNCT.IN"), 16);
  b.sample(3);
  EXPECT_EQ(b.get("KORV_OUTS.KO_BINS_FUN.LIST_2"), 20);
  b.run_passes(RateGroup::R20, 2);
  EXPECT_EQ(b.get(slot(20)), 0);  // node input 2 is open, board input 12 closed
  for (int n = 1; n <= 16; ++n) b.set(bin(n) + ".RAW_IN", 1 << 3);  // node input 4 closed
  b.run_passes(RateGroup::R20, 2);
  EXPECT_EQ(b.get(slot(16)), 0);  // input 9 wins
  for (int n = 1; n <= 16; ++n) b.set(bin(n) + ".RAW_IN", 1 << 8);  // node input 9 closed
  b.run_passes(RateGroup::R20, 2);
  EXPECT_EQ(b.get(slot(16)), 1);
}

TEST(DiRouting, NodeBitsOfTheInputWord) {
  di::DiBench b;
  b.set(di::kNodeActive, 1);
  for (int n = 1; n <= 16; ++n) b.set(bin(n) + ".RAW_IN", 0x5AA5);
  b.run_passes(RateGroup::R20);
  const int low[8] = {1, 0, 1, 0, 0, 1, 0, 1};  // 0xA5, least significant bit first
  for (int n = 1; n <= 8; ++n) {
    EXPECT_EQ(b.get(bin(n) + ".KO_BIN"), low[n - 1]) << n;
    EXPECT_EQ(b.get(bin(n + 8) + ".KO_BIN"), 1 - low[n - 1]) << n + 8;  // 0x5A
  }
  // Not active: every bit reads 0; active again: the stored word in that pass.
  b.set(di::kNodeActive, 0);
  b.run_passes(RateGroup::R20);
  for (int n = 1; n <= 16; ++n) EXPECT_EQ(b.get(bin(n) + ".KO_BIN"), 0) << n;
  b.set(di::kNodeActive, 1);
  b.run_passes(RateGroup::R20);
  EXPECT_EQ(b.get(bin(1) + ".KO_BIN"), 1);
  EXPECT_EQ(b.get(bin(16) + ".KO_BIN"), 0);
}

// A node input's raw state, signal and list entry belong to one 20 ms pass;
// the multiplexer routes the entry one 20 ms frame later.
TEST(DiRouting, NodeListInTheSamePassAndTheMultiplexerAFrameLater) {
  di::DiBench b;
  b.set(di::kNodeActive, 1);
  b.set(node(6, "FUNCT.IN"), 24);
  b.sample(3);
  EXPECT_EQ(b.get("KORV_OUTS.KO_BINS_FUN.LIST_6"), 24);
  b.run_passes(RateGroup::R20);
  for (int n = 1; n <= 16; ++n) b.set(bin(n) + ".RAW_IN", 1 << 5);
  b.run_passes(RateGroup::R20);
  EXPECT_EQ(b.get(node(6, "SIGNAL_OUT")), 1);
  EXPECT_EQ(b.get("KORV_OUTS.KO_BINS.LIST_6"), 1);
  EXPECT_EQ(b.get(slot(24)), 0);
  b.run_passes(RateGroup::R20);
  EXPECT_EQ(b.get(slot(24)), 1);
}

// While node 4 is not active every raw bit is 0, so each signal is the input's
// invert latch, routed to its function like any other.
TEST(DiRouting, InactiveNodeGivesTheInvertLatch) {
  di::DiBench b;
  b.set(node(3, "FUNCT.IN"), 22);
  b.set(node(3, "INVRT.IN"), 1);
  b.set(node(8, "FUNCT.IN"), 23);
  for (int n = 1; n <= 16; ++n) b.set(bin(n) + ".RAW_IN", 0xFFFF);
  b.sample(3);
  b.run_passes(RateGroup::R20, 2);
  EXPECT_EQ(b.get(node(3, "SIGNAL_OUT")), 1);
  EXPECT_EQ(b.get(node(8, "SIGNAL_OUT")), 0);
  EXPECT_EQ(b.get(slot(22)), 1);
  EXPECT_EQ(b.get(slot(23)), 0);
}

// The node channels take a new function whenever their configuration enable
// is on (the live setting opens it while the control runs): within two
// 160 ms passes; with it off the setting is stored but not taken.
TEST(DiRouting, NodeFunctionTakenOnlyWhileNodeConfigurationIsEnabled) {
  di::DiBench b;
  b.sample();
  b.set(node(11, "FUNCT.IN"), 30);
  b.set(board(11, "FUNCT.IN"), 31);
  for (int k = 0; k < 4; ++k) {
    b.set(di::kBoardEnable, 0);
    b.set(di::kBoardPulse, 0);
    b.set(di::kNodeEnable, 0);
    b.set(di::kNodePulse, k % 2 == 0);
    b.run_passes(RateGroup::R160);
  }
  EXPECT_EQ(b.get(node(11, "FUNCT_INT_OUT")), 1);
  EXPECT_EQ(b.get(node(11, "FUNCT.I_NAME")), 30);
  for (int k = 0; k < 2; ++k) {
    b.set(di::kNodeEnable, 1);
    b.set(di::kNodePulse, k % 2 == 0);
    b.run_passes(RateGroup::R160);
  }
  EXPECT_EQ(b.get(node(11, "FUNCT_INT_OUT")), 30);
  EXPECT_EQ(b.get(board(11, "FUNCT_INT_OUT")), 1);  // the board gate stayed closed
}

TEST(DiRouting, NodeAnalogFaultList) {
  di::DiBench b;
  b.set("KO2_AIO.CNFG_AI_8.CHNL_FLT.B_NAME", 1);
  b.set("KO1_AIO.CNFG_AI_3.CHNL_FLT.B_NAME", 1);
  b.run_passes(RateGroup::R20);
  for (int k = 1; k <= 16; ++k)
    EXPECT_EQ(b.get("KORV_OUTS.KO_AI_FLTS.LIST_" + std::to_string(k)), k == 16 || k == 3) << k;
}

}  // namespace
