// The node analog-output channels as the node sheets will place them: the
// 20 ms fast half without a hardware readback, the 160 ms half with the
// function sampled inside it and the wizard's own tunables.
//
// The node analog output block: limits, gain and offset, shutdown, the
// command word, the readback and its supervision; and its place in the node
// sheets, after its channel and before the node status sheet that sends it.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <set>
#include <string>
#include <vector>

#include "application/analog_out/ao_channel.h"
#include "blocks/act_channel.h"
#include "executive/app_memory.h"
#include "executive/registry.h"
#include "executive/transfers.h"
#include "support/app_bench.h"
#include "support/test_cells.h"

namespace {

constexpr RateGroup R20 = RateGroup::R20, R160 = RateGroup::R160;

void declare_node_channels(AppDecl& app) {
  for (int node : {1, 2})
    for (int output : {1, 2}) declare_node_ao_channel(app, node, output);
}

struct AoNode : ::testing::Test {
  AppBench b{std::vector<SheetFn>{declare_node_channels}};
  const std::string ch = "KO2_AIO.CNFG_AO_1.";
  void SetUp() override { b.start(); }
  void pass(RateGroup g, int n = 1) {
    for (int k = 0; k < n; ++k) {
      for (auto move : {R10_R20_move_vals, R20_R160_move_vals, R10_R160_move_vals}) move();
      b.run_pass(g);
    }
  }
};

TEST_F(AoNode, InterfaceAndSettings) {
  const auto app = declare_sheets({declare_node_channels});
  int instances = 0;
  for (const auto& c : app->categories()) {
    if (!c->is_instance()) continue;
    ++instances;
    std::set<std::string> pins;
    for (const auto& a : c->aliases()) pins.insert(a.pin);
    EXPECT_EQ(pins.size(), 22u) << c->path();
    EXPECT_EQ(pins.count("WIZ_ENA_IN") + pins.count("WIZ_FUNCT_C"), 2u) << c->path();
    for (const auto& blk : c->blocks())
      for (const PinDecl& p : blk->pins)
        if (p.tunable && (blk->name == "WIZ_ENA" || blk->name == "WIZ_FUNCT")) {
          ASSERT_TRUE(p.extra);
          EXPECT_EQ(p.extra->service.write_level, 0) << c->path() << "." << blk->name;
        }
  }
  EXPECT_EQ(instances, 4);
  for (const std::string& w : b.report().warnings)
    if (w.find("missing") == std::string::npos) ADD_FAILURE() << w;
  pass(R160);
  EXPECT_EQ(b.get_text(ch + "TAG.S_NAME"), "KO2_AO_1");
  EXPECT_EQ(b.get(ch + "ENBL_RDBK_FLT.B_NAME"), 0);
}

TEST_F(AoNode, NoReadbackFaultAndReleaseInOnePass) {
  pass(R160);
  b.set(ch + "ENBL_RDBK_FLT.B_NAME", 1);
  b.set(ch + "USED.GT", 1);
  b.set("AO_MUX.SEL_OUTS.LIST_1", 50);  // 12 mA over 0..100
  b.set(ch + "FRC_ENBL.LATCH_R", 1);
  b.set(ch + "FORCE_SETPT.RAMP", 20);
  pass(R20);
  EXPECT_EQ(b.get(ch + "MA_SIGNAL.A_NAME"), 20);
  EXPECT_EQ(b.get(ch + "DBK_FLT.B_NAME"), 0);
  EXPECT_EQ(b.get(ch + "CHN_RDBK_FLT.B_NAME"), 0);
  b.set(ch + "FRC_ENBL.LATCH_R", 0);
  pass(R20);
  EXPECT_EQ(b.get(ch + "MA_SIGNAL.A_NAME"), 12);
  EXPECT_EQ(b.get(ch + "FORCE.FRC"), 0);
}

TEST_F(AoNode, SamplesWithTheLiveSwitchAndTheOwnWizard) {
  b.set(ch + "WIZ_ENA.IN", 1);
  b.set(ch + "WIZ_FUNCT.IN", 21);
  pass(R160);
  pass(R20);
  pass(R160, 3);
  EXPECT_EQ(b.get(ch + "FUNCTION.SAMP_ITUNE"), 1);  // configuration not enabled
  b.set("CNFG_CAN2.CNFG_KORV.B_NAME", 1);
  b.set("CNFG_CAN2.SAMPL_LIVE.AND", 1);
  pass(R160);
  EXPECT_EQ(b.get(ch + "FUNCTION.SAMP_ITUNE"), 21);
  EXPECT_EQ(b.get(ch + "FUNCT_INT.I_NAME"), 21);
  EXPECT_EQ(b.get_text(ch + "FUNCT_STRG.S_NAME"), "Inlet Pressure Input");
  // Node configuration enabled inhibits forcing.
  b.set(ch + "FORCE_EN.IN", 1);
  pass(R160);
  EXPECT_EQ(b.get(ch + "FRC_ENBL.LATCH_R"), 0);
}

}  // namespace

namespace {


// One node output block whose inputs are stubs.
void declare_NODE_T(AppDecl& app) {
  SheetDecl& s = app.sheet("NODE_T");
  PassSeq q{RateGroup::R20, 1, 1};
  auto& b = s.add<KoNodeAo>("AO", q);
  s.tunable(b.SD, false);
  s.tunable(b.MIN_CUR, 2, 0, 20);
  s.tunable(b.MAX_CUR, 22, 0, 24);
  s.wire(b.MA, "IN.MA.A_NAME");
  s.wire(b.GAIN, "IN.GAIN.A_NAME");
  s.wire(b.OFFSET, "IN.OFFSET.A_NAME");
  s.wire(b.COMM_LOST, "IN.LOST.B_NAME");
  s.wire(b.ACTIVE, "IN.ACTIVE.B_NAME");
  s.wire(b.NODE_FLT, "IN.NODE_FLT.B_NAME");
}

struct NodeAo : ::testing::Test {
  AppBench b{{declare_NODE_T}};
  void SetUp() override {
    b.start();
    b.set("IN.GAIN.A_NAME", 1);
    b.set("IN.ACTIVE.B_NAME", 1);
  }
  void TearDown() override { SYS_INFO_C_PWD = 0; }
  // One pass with channel current ma and readback rb (mA).
  void pass(double ma, double rb) {
    b.set("IN.MA.A_NAME", ma);
    b.set("NODE_T.AO.READBACK", static_cast<int>(rb * 1024));
    b.run_pass(R20);
  }
  double fault() const { return b.get("NODE_T.AO.FAULT"); }
};

TEST_F(NodeAo, CommandWordFromLimitsGainOffsetAndShutdown) {
  const struct {
    double ma, gain, offset, min, max;
    int sd, lock;
    double display;
    int word;
  } rows[] = {
      {12, 1, 0, 2, 22, 0, 0, 12, 0x3000},      {1, 1, 0, 2, 22, 0, 0, 2, 2048},
      {23.5, 1, 0, 2, 22, 0, 0, 22, 22528},     {10.0009, 1, 0, 2, 22, 0, 0, 10.0009, 10240},
      {10, 2, -5, 2, 22, 0, 0, 15, 15360},      {12, 1, 0, 10, 5, 0, 0, 0, 0},
      {12, 1, 0, 2, 22, 1, 0, 0, 0},            {12, 1, 0, 2, 22, 0, 1, 0, 0},
      {30, 1, 0, 0, 24, 0, 0, 24, 24576},
  };
  for (const auto& r : rows) {
    b.set("IN.GAIN.A_NAME", r.gain);
    b.set("IN.OFFSET.A_NAME", r.offset);
    b.set("NODE_T.AO.MIN_CUR", r.min);
    b.set("NODE_T.AO.MAX_CUR", r.max);
    b.set("NODE_T.AO.SD", r.sd);
    SYS_INFO_C_PWD = r.lock;
    pass(r.ma, 0);
    EXPECT_FLOAT_EQ(b.get("NODE_T.AO.DISPLAY"), static_cast<float>(r.display)) << r.ma << " " << r.min;
    EXPECT_EQ(b.get("NODE_T.AO.NODE_OUT"), r.word) << r.ma << " " << r.min;
  }
  // Limits back in order take effect in the next pass.
  b.set("NODE_T.AO.MIN_CUR", 10);
  b.set("NODE_T.AO.MAX_CUR", 5);
  pass(12, 0);
  EXPECT_EQ(b.get("NODE_T.AO.DISPLAY"), 0);
  b.set("NODE_T.AO.MAX_CUR", 22);
  pass(12, 0);
  EXPECT_EQ(b.get("NODE_T.AO.DISPLAY"), 12);
}

TEST_F(NodeAo, ReadbackOutsideTheBandFaultsOnTheSixthPass) {
  for (int k = 0; k < 3; ++k) pass(12, 12);
  EXPECT_EQ(b.get("NODE_T.AO.RDBK_MA"), 12);
  for (double rb : {0.0, 14.0}) {
    for (int k = 1; k <= 6; ++k) {
      pass(12, rb);
      EXPECT_EQ(fault(), k == 6) << rb << " pass " << k;
    }
    pass(12, rb);
    EXPECT_EQ(fault(), 1) << rb;  // stays while the deviation lasts
    pass(12, 12);
    EXPECT_EQ(fault(), 0) << rb;  // the first pass within the band clears it
  }
}

// A step 4 -> 16 mA on pass s: on pass s + 1 the tolerance is 4 mA, so a
// readback of 13 mA is not counted; from s + 2 it is 1.25 mA again and the
// sixth counted pass is s + 7.
TEST_F(NodeAo, StepWidensTheToleranceForOnePass) {
  for (int k = 0; k < 3; ++k) pass(4, 4);
  pass(16, 4);
  for (int k = 1; k <= 7; ++k) {
    pass(16, 13);
    EXPECT_EQ(fault(), k == 7) << "pass s + " << k;
  }
}

TEST_F(NodeAo, RiseFromZeroWaitsThirtyEightPasses) {
  b.set("NODE_T.AO.MIN_CUR", 0);
  for (int k = 0; k < 5; ++k) pass(0, 0);
  // Pass r is the first with 12 mA.
  for (int k = 0; k <= 38; ++k) {
    pass(12, 0);
    EXPECT_EQ(fault(), k == 38) << "pass r + " << k;
  }
}

TEST_F(NodeAo, NodeDownFaultsAndReadsZero) {
  pass(12, 12);
  EXPECT_EQ(fault(), 0);
  const struct {
    const char* pin;
    int bad, good;
    double rdbk;
  } rows[] = {{"IN.ACTIVE.B_NAME", 0, 1, 0}, {"IN.LOST.B_NAME", 1, 0, 0}, {"IN.NODE_FLT.B_NAME", 1, 0, 12}};
  for (const auto& r : rows) {
    b.set(r.pin, r.bad);
    pass(12, 12);
    EXPECT_EQ(fault(), 1) << r.pin;
    EXPECT_EQ(b.get("NODE_T.AO.RDBK_MA"), r.rdbk) << r.pin;
    EXPECT_EQ(b.get("NODE_T.AO.NODE_OUT"), 0x3000) << r.pin;  // still computed
    b.set(r.pin, r.good);
    pass(12, 12);
    EXPECT_EQ(fault(), 0) << r.pin;
  }
}

// Every state word starts at 0, whatever the memory held before the start.
TEST(NodeAoStart, FirstPassesDoNotDependOnTheStateBeforeStart) {
  constexpr float kFive = 5.0f;
  std::vector<double> run[2];
  for (int variant = 0; variant < 2; ++variant) {
    auto& mem = test_cell<std::array<std::uint32_t, 32>>();
    KoNodeAo b;
    PinBase* pins[] = {&b.DISPLAY, &b.SD,        &b.MIN_CUR, &b.MAX_CUR,  &b.RDBK_MA, &b.FAULT,  &b.NODE_OUT,
                       &b.MA,      &b.GAIN,      &b.OFFSET,  &b.COMM_LOST, &b.ACTIVE, &b.NODE_FLT, &b.READBACK,
                       &b.LAST_MIN, &b.LAST_MAX, &b.LO,      &b.HI,       &b.PREV_1,  &b.PREV_2, &b.TOL,
                       &b.LO_CNT,  &b.HI_CNT,    &b.LO_FLT,  &b.HI_FLT};
    for (std::size_t k = 0; k < std::size(pins); ++k) pins[k]->bind(&mem[k]);
    if (variant == 1)
      for (std::size_t k = 14; k < std::size(pins); ++k) mem[k] = std::bit_cast<std::uint32_t>(kFive);
    *b.MIN_CUR = 2;
    *b.MAX_CUR = 22;
    *b.GAIN = 1;
    *b.ACTIVE = 1;
    b.init();
    for (float ma : {5.0f, 5.0f, 12.0f, 12.0f, 12.0f}) {
      *b.MA = ma;
      b.pass();
      run[variant].insert(run[variant].end(), {*b.DISPLAY, static_cast<double>(*b.NODE_OUT), *b.TOL,
                                                static_cast<double>(*b.LO_CNT), static_cast<double>(*b.FAULT)});
    }
  }
  EXPECT_EQ(run[0], run[1]);
}

// In the node sheets: each block follows its channel in _R20_TASK_14 and
// takes the channel's current, the settings' copies and the node's state;
// the node status sheet sends its command word.
TEST(NodeAoSheets, WiredBetweenTheChannelAndTheNodeStatus) {
  AppBench b(sheets_named({"KO1_AIO", "KO2_AIO"}));
  b.start();
  b.set("CNFG_CAN2.KO_NODE2_AIO.ACTIVE", 1);
  b.set("KO2_AIO.AO_2.READBACK", 0x3000);
  b.run_passes(RateGroup::R160, 2);
  // Function 1 (entry 0 of the list) over 0 .. 100 is 4 mA.
  EXPECT_EQ(b.get("KO2_AIO.CNFG_AO_2.MA_SIGNAL_OUT"), 4);
  EXPECT_EQ(b.get("KO2_AIO.AO_2.DISPLAY"), 4);
  EXPECT_EQ(b.get("KO2_AIO.AO_2.NODE_OUT"), 4096);
  EXPECT_EQ(b.get("KO2_AIO.AO_2.RDBK_MA"), 12);
  EXPECT_EQ(b.get("KO1_AIO.AO_1.RDBK_MA"), 0);  // node 1 not active
  EXPECT_EQ(b.get("KO1_AIO.AO_1.FAULT"), 1);
  // Readback faults of the node channels stay 0 even when enabled.
  b.set("KO2_AIO.CNFG_AO_2.ENBL_RDBK_FLT.IN", 1);
  b.set("KO2_AIO.CNFG_AO_2.FUNCTION.SAMP_ITUNE", 2);
  b.run_passes(RateGroup::R160, 2);
  EXPECT_EQ(b.get("KO2_AIO.CNFG_AO_2.USED.GT"), 1);
  EXPECT_EQ(b.get("KO2_AIO.CNFG_AO_2.RDBK_FLT_OUT"), 0);
  b.set("KO1_AIO.AO_1_GAIN.IN", 2);
  b.set("KO1_AIO.AO_1_OFFSET.IN", 1);
  b.run_passes(RateGroup::R160, 2);
  EXPECT_EQ(b.get("KO1_AIO.AO_1.DISPLAY"), 9);
  EXPECT_EQ(b.get("KO1_AIO.AO_2.DISPLAY"), 4);
}

}  // namespace
