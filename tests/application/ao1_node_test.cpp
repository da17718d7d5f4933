// The node analog-output channels as the node sheets will place them: the
// 20 ms fast half without a hardware readback, the 160 ms half with the
// function sampled inside it and the wizard's own tunables.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "application/analog_out/ao_channel.h"
#include "support/app_bench.h"
#include "executive/registry.h"
#include "executive/transfers.h"

namespace {

// Builds a bench holding just the four node channels and checks their declared pins, their forcing
// and their function sampling. The tests write block outputs directly, run one rate group at a
// time through the fixture's pass() and read the pins back. pass() first moves values between the
// rate groups, so a result of one half is seen by the other at the next pass, not in its own.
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
    // Categories that are not channel instances are skipped, so the final count is 2 nodes x 2
    // outputs = 4.
    if (!c->is_instance()) continue;
    ++instances;
    std::set<std::string> pins;
    for (const auto& a : c->aliases()) pins.insert(a.pin);
    EXPECT_EQ(pins.size(), 22u) << c->path();
    // A set counts a name as 0 or 1, so a sum of 2 needs both pins.
    EXPECT_EQ(pins.count("WIZ_ENA_IN") + pins.count("WIZ_FUNCT_C"), 2u) << c->path();
    for (const auto& blk : c->blocks())
      for (const PinDecl& p : blk->pins)
        if (p.tunable && (blk->name == "WIZ_ENA" || blk->name == "WIZ_FUNCT")) {
          // This check is fatal because the next line dereferences extra.
          ASSERT_TRUE(p.extra);
          EXPECT_EQ(p.extra->service.write_level, 3) << c->path() << "." << blk->name;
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
  // Only the fast half runs from here on, so the latch and setpoint written above are not worked
  // out afresh by the 160 ms half.
  pass(R20);
  EXPECT_EQ(b.get(ch + "MA_SIGNAL.A_NAME"), 20);
  EXPECT_EQ(b.get(ch + "DBK_FLT.B_NAME"), 0);
  EXPECT_EQ(b.get(ch + "CHN_RDBK_FLT.B_NAME"), 0);
  b.set(ch + "FRC_ENBL.LATCH_R", 0);
  pass(R20);
  // 4 + 16 x 50 / 100 = 12 mA, reached from 20 mA in a single step with no release ramp.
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
  // One pass both samples 21 and updates the number and the name derived from it.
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
