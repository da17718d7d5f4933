// End of pass: unit delays present the previous pass, a non-finite real
// presents +0.0, chart steps change only between passes.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "support/app_bench.h"
#include "executive/app_memory.h"
#include "executive/end_of_pass.h"
#include "toy_app.h"

namespace {

void declare_DELAYS(AppDecl& app) {
  SheetDecl& s = app.sheet("DELAYS");
  auto& b = s.block<toy::ZMinus1B>("B_Z", RateGroup::R10);
  s.wire(b.IN, "B_SRC.B_NAME");
  auto& i = s.block<toy::ZMinus1I>("MODE_Z", RateGroup::R10);
  s.wire(i.IN, "I_SRC.I_NAME");
  auto& bs = s.block<toy::BName>("B_SRC", RateGroup::R10);
  s.named(bs.IN);
  s.run(bs, 1, 1);
  auto& is = s.block<toy::IName>("I_SRC", RateGroup::R10);
  s.named(is.IN);
  s.run(is, 1, 2);
  auto& b40 = s.block<toy::ZMinus1B>("B40_Z", RateGroup::R40);
  s.wire(b40.IN, "B_SRC.B_NAME");
}

TEST(EndOfPass, ChainDelaysOnePassPerLink) {
  AppBench bench({toy::declare_SPEED_SIM}, LinkOptions{.allow_stubs = false});
  bench.start();
  bench.set("SPEED_SIM.STEAM_MAP_SW.IN", 1.0);
  const char* z[] = {"SPEED_SIM.SPD_Z1.ZMINUS1", "SPEED_SIM.SPD_Z2.ZMINUS1", "SPEED_SIM.SPD_Z3.ZMINUS1",
                     "SPEED_SIM.SPD_Z4.ZMINUS1", "SPEED_SIM.SPD_Z5.ZMINUS1"};
  for (const char* name : z) EXPECT_EQ(bench.get(name), 0.0);  // the first pass presents 0
  for (int pass = 1; pass <= 5; ++pass) {
    bench.run_pass(RateGroup::R10);
    // What the next pass sees: the step at link k after k passes.
    for (int k = 1; k <= 5; ++k) EXPECT_EQ(bench.get(z[k - 1]), k <= pass ? 1.0 : 0.0) << "pass " << pass << " link " << k;
  }
}

TEST(EndOfPass, RealPresentedValues) {
  AppBench bench({toy::declare_SPEED_SIM}, LinkOptions{.allow_stubs = false});
  bench.start();
  const float inf = std::numeric_limits<float>::infinity();
  const float denorm = std::numeric_limits<float>::denorm_min();
  struct Case {
    float in;
    float presented;
  } cases[] = {
      {std::numeric_limits<float>::quiet_NaN(), 0.0f},
      {inf, 0.0f},
      {-inf, 0.0f},
      {-0.0f, -0.0f},  // zeros and subnormals pass unchanged
      {denorm, denorm},
      {-3.4e38f, -3.4e38f},
      {1.25f, 1.25f},
  };
  for (const Case& c : cases) {
    bench.set("SPEED_SIM.STEAM_MAP_SW.IN", c.in);
    bench.run_pass(RateGroup::R10);
    const float out = static_cast<float>(bench.get("SPEED_SIM.SPD_Z1.ZMINUS1"));
    EXPECT_EQ(std::bit_cast<std::uint32_t>(out), std::bit_cast<std::uint32_t>(c.presented)) << c.in;
  }
  // The next finite value comes through in the pass after the NaN.
  bench.set("SPEED_SIM.STEAM_MAP_SW.IN", std::nanf(""));
  bench.run_pass(RateGroup::R10);
  bench.set("SPEED_SIM.STEAM_MAP_SW.IN", 7.0);
  bench.run_pass(RateGroup::R10);
  EXPECT_EQ(bench.get("SPEED_SIM.SPD_Z1.ZMINUS1"), 7.0);
  EXPECT_EQ(bench.get("SPEED_SIM.SPD_Z2.ZMINUS1"), 0.0);  // sampled the +0.0 that Z1 presented
}

TEST(EndOfPass, BooleanAndIntegerCopiedUnchangedAndStoresRangedByGroup) {
  AppBench bench({toy::declare_SPEED_SIM, toy::declare_ISOL_CNTRL, declare_DELAYS}, LinkOptions{.allow_stubs = false});
  bench.start();
  bench.set("DELAYS.B_SRC.IN", 1);
  bench.set("DELAYS.I_SRC.IN", -7);
  bench.run_pass(RateGroup::R10);
  EXPECT_EQ(bench.get("DELAYS.B_Z.ZMINUS1_B"), 1.0);
  EXPECT_EQ(bench.get("DELAYS.MODE_Z.ZMINUS1_I"), -7.0);

  // Ranges: the 10 ms group first, then 80 ms; booleans 10 then 40 ms.
  const LoadedApp* app = loaded_app();
  const auto& r10 = app->end_of_pass[0];
  const auto& r40 = app->end_of_pass[2];
  const auto& r80 = app->end_of_pass[3];
  EXPECT_EQ(r10.real.first, 0);
  EXPECT_EQ(r10.real.count, 5);
  EXPECT_EQ(r80.real.first, 5);
  EXPECT_EQ(r80.real.count, 2);
  EXPECT_EQ(r10.boolean.count, 1);
  EXPECT_EQ(r40.boolean.first, 1);
  EXPECT_EQ(r10.integer.count, 1);
  EXPECT_EQ(NUM_zblock, 7);
  EXPECT_EQ(NUM_zblockb, 2);
  EXPECT_EQ(NUM_zblocki, 1);
  EXPECT_EQ(r10.delays[0].element, static_cast<void*>(&_zblock[0]));  // SPD_Z1, sampled first
  EXPECT_EQ(r10.delays[0].block->name, "SPD_Z1");
  // The 40 ms delay reads the 10 ms pin through its transfer slot.
  EXPECT_EQ(r40.delays[0].input, static_cast<const void*>(&dn_b[0]));
}

TEST(EndOfPass, DelayFedThroughASlotAddsOnePassOfItsGroup) {
  AppBench bench({toy::declare_ISOL_CNTRL}, LinkOptions{.allow_stubs = false});
  bench.start();
  bench.set("ISOL_CNTRL.PID_VP.IN", 7.0);
  bench.open_gate();  // 80 ms first pass: the slot still reads 0
  EXPECT_EQ(bench.get("ISOL_CNTRL.ZDMD2.ZMINUS1"), 0.0);
  while (bench.ticks() < 18) bench.tick();  // the 20 ms group copies 7 at the 80 ms frame start
  EXPECT_EQ(bench.get("ISOL_CNTRL.ZDMD2.ZMINUS1"), 7.0);
  EXPECT_EQ(bench.get("ISOL_CNTRL.ZDMD1.ZMINUS1"), 0.0);
  while (bench.ticks() < 34) bench.tick();
  EXPECT_EQ(bench.get("ISOL_CNTRL.ZDMD1.ZMINUS1"), 7.0);
}

struct Demo : ::testing::Test {
  AppBench bench{{toy::declare_UNIT_DEMO1}, LinkOptions{.allow_stubs = false}};
  void SetUp() override { bench.start(); }
  double step(int k) const { return bench.get("UNIT_DEMO1.DEMO_STEP" + std::to_string(k) + ".SFC_STEP"); }
  int active() const {
    int n = 0, which = 0;
    for (int k = 1; k <= 5; ++k)
      if (step(k) != 0) ++n, which = k;
    return n == 1 ? which : -n;
  }
};

TEST_F(Demo, HigherPriorityTransitionWinsAndStepsChangeBetweenPasses) {
  EXPECT_EQ(active(), 1);  // the initial step
  bench.set("UNIT_DEMO1.DEMO_STEP1.IN_1", 1);
  bench.run_pass(RateGroup::R80);
  EXPECT_EQ(active(), 2);

  // Both leaving conditions of DEMO_STEP2 true: only TRAN_1 fires.
  bench.set("UNIT_DEMO1.DEMO_STEP2.IN_1", 1);
  bench.set("UNIT_DEMO1.DEMO_STEP2.IN_2", 1);
  ASSERT_TRUE(bench.run_task_function(RateGroup::R80, 2));  // the blocks, without the end of pass
  EXPECT_EQ(bench.get("UNIT_DEMO1.DEMO_STEP2.TRAN_1"), 1.0);
  EXPECT_EQ(bench.get("UNIT_DEMO1.DEMO_STEP2.TRAN_2"), 0.0);
  EXPECT_EQ(step(2), 1.0);  // during the pass the source step still reads 1 ...
  EXPECT_EQ(step(3), 0.0);  // ... and the target 0
  end_of_pass(RateGroup::R80);
  EXPECT_EQ(active(), 3);
}

TEST_F(Demo, StayFlagHoldsAStepAndActiveTimeGrows) {
  bench.set("UNIT_DEMO1.DEMO_STEP1.IN_1", 1);
  bench.run_pass(RateGroup::R80);
  bench.set("UNIT_DEMO1.DEMO_STEP1.IN_1", 0);
  float t = 0.0f;
  for (int pass = 0; pass < 4; ++pass) {
    bench.run_pass(RateGroup::R80);
    t += 0.08f;
    EXPECT_EQ(active(), 2);
    EXPECT_EQ(bench.get("UNIT_DEMO1.DEMO_STEP2.ACTIVETIME"), t);
  }
  EXPECT_EQ(bench.get("UNIT_DEMO1.DEMO_STEP1.ACTIVETIME"), 0.0);
  bench.set("UNIT_DEMO1.DEMO_STEP2.IN_2", 1);  // back to DEMO_STEP1
  bench.run_pass(RateGroup::R80);
  EXPECT_EQ(active(), 1);
  // The 10 ms group commits nothing.
  EXPECT_TRUE(loaded_app()->end_of_pass[0].steps.empty());
  EXPECT_EQ(loaded_app()->end_of_pass[3].steps.size(), 5u);
}

// Faulty declarations, each reported by name at link.
void declare_bad_charts(AppDecl& app) {
  SheetDecl& s = app.sheet("BAD");
  auto& a = s.block<toy::SfcStep<2>>("A", RateGroup::R80);
  s.step(a, true, {"B"});  // two transitions, one target
  auto& b = s.block<toy::SfcStep<1>>("B", RateGroup::R80);
  s.step(b, false, {"NOWHERE"});
  auto& c = s.block<toy::SfcStep<1>>("C", RateGroup::R160);
  s.step(c, false, {"B"});
  s.block<toy::SfcStep<1>>("D", RateGroup::R80);  // no step() for it
  s.block<toy::ZMinus1>("Z", RateGroup::None);
}

TEST(EndOfPass, FaultyChartsAndDelaysRejected) {
  auto decl = std::make_unique<AppDecl>();
  declare_bad_charts(*decl);
  const LinkReport r = link_application(std::move(decl), {.allow_stubs = true});
  const std::vector<std::string> expected = {
      "unit delay BAD.Z has no rate group",
      "chart step BAD.A: 2 transitions, 1 steps entered",
      "chart step BAD.B: transition enters NOWHERE, which is no chart step",
      "chart step BAD.C: transition enters B of another rate group",
      "chart step BAD.D: transitions not declared (SheetDecl::step)",
  };
  for (const std::string& e : expected)
    EXPECT_NE(std::find(r.errors.begin(), r.errors.end(), e), r.errors.end()) << e;
  EXPECT_EQ(r.errors.size(), expected.size());
}

}  // namespace
