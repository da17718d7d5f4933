// The sampled tunable as the channel blocks use it: enabled by the
// configuration enable, loaded on the rising edge of the sample pulse within
// the tunable's own range, limited once every rate group has run.
#include <gtest/gtest.h>

#include "blocks/tunables.h"
#include "support/app_bench.h"

namespace {

void declare_CHANNEL(AppDecl& app) {
  SheetDecl& s = app.sheet("CHANNEL");
  auto& fn = s.block<SampledITune>("FUNCTION", RateGroup::R160);
  s.tune(fn.TUNE, {.init = 2, .min = 1, .max = 50, .saved = true});
  s.preset(fn.LO_LIM, 2);
  s.preset(fn.HI_LIM, 40);
  s.wire(fn.ENABLE, "CFG.ENA.B_NAME");
  s.wire(fn.LOAD, "CFG.PULSE.B_NAME");
  s.wire(fn.LOAD_VAL, "CFG.X.I_NAME");
  s.run(fn, 1, 1);
}

class Seq1SampledEnable : public ::testing::Test {
 protected:
  void SetUp() override {
    AllRgExecutedwMMM = 0;
    bench.start();
  }
  void TearDown() override { AllRgExecutedwMMM = 0; }
  void pass(int enable, int pulse, int x) {
    bench.set("CFG.ENA.B_NAME", enable);
    bench.set("CFG.PULSE.B_NAME", pulse);
    bench.set("CFG.X.I_NAME", x);
    bench.run_pass(RateGroup::R160);
  }
  double samp() const { return bench.get("CHANNEL.FUNCTION.SAMP_ITUNE"); }
  AppBench bench{{declare_CHANNEL}};
};

TEST_F(Seq1SampledEnable, NothingRunsWhileDisabled) {
  EXPECT_EQ(samp(), 2);  // given at start
  bench.set("CHANNEL.FUNCTION.TUNE", 7);  // a service write
  pass(0, 1, 9);
  EXPECT_EQ(samp(), 2);
  EXPECT_EQ(bench.get("CHANNEL.FUNCTION.TUNE"), 7);
  // The edge memory did not see the pulse either: enabling with the pulse
  // still 1 samples at once.
  pass(1, 1, 9);
  EXPECT_EQ(samp(), 9);
  pass(1, 1, 12);  // no new edge
  EXPECT_EQ(samp(), 9);
  // An edge taken while enabled stays taken across a disabled spell.
  pass(0, 1, 13);
  pass(1, 1, 14);
  EXPECT_EQ(samp(), 9);
  pass(1, 0, 14);
  pass(1, 1, 14);
  EXPECT_EQ(samp(), 14);
  // The limit stage is off too while disabled.
  AllRgExecutedwMMM = 1;
  bench.set("CHANNEL.FUNCTION.TUNE", 45);
  pass(0, 0, 0);
  EXPECT_EQ(samp(), 14);
  EXPECT_EQ(bench.get("CHANNEL.FUNCTION.LIMITED"), 0);
  pass(1, 0, 0);
  EXPECT_EQ(samp(), 40);
  EXPECT_EQ(bench.get("CHANNEL.FUNCTION.LIMITED"), 1);
}

TEST_F(Seq1SampledEnable, SampleRangeAndBlockLimits) {
  struct Row {
    int x;
    double taken;
  } rows[] = {{0, 1}, {60, 50}, {33, 33}, {-5, 1}};
  for (const Row& r : rows) {
    pass(1, 0, r.x);
    pass(1, 1, r.x);
    EXPECT_EQ(samp(), r.taken) << r.x;
  }
  // Above the block limit: handed on unchanged until every group has run.
  bench.set("CHANNEL.FUNCTION.TUNE", 45);
  pass(1, 0, 0);
  EXPECT_EQ(samp(), 45);
  EXPECT_EQ(bench.get("CHANNEL.FUNCTION.LIMITED"), 0);
  AllRgExecutedwMMM = 1;
  pass(1, 0, 0);
  EXPECT_EQ(samp(), 40);
  EXPECT_EQ(bench.get("CHANNEL.FUNCTION.LIMITED"), 1);
}

}  // namespace
