// Sampled tunables, configuration lists and momentary commands on the
// application bench.
#include <gtest/gtest.h>

#include <string>

#include "blocks/hmi.h"
#include "blocks/tunables.h"
#include "support/app_bench.h"

namespace {

HmiVal<2, 1>* g_cmds;

void declare_TUNES(AppDecl& app) {
  SheetDecl& s = app.sheet("TUNES");
  auto& gain = s.block<SampledTune>("GAIN", RateGroup::R160);
  s.tune(gain.TUNE, {.init = 50, .min = 0, .max = 1000, .saved = true});
  s.preset(gain.LO_LIM, 10);
  s.preset(gain.HI_LIM, 90);
  s.named(gain.LOAD);
  s.named(gain.LOAD_VAL);
  s.run(gain, 1, 1);
  auto& num = s.block<SampledITune>("NUM", RateGroup::R160);
  s.tune(num.TUNE, {.init = 7, .min = 0, .max = 100});
  s.preset(num.LO_LIM, 1);
  s.preset(num.HI_LIM, 5);
  s.run(num, 1, 2);
  // A sampled tunable of range -100 ... 100 whose running limits are free.
  auto& step = s.block<SampledTune>("STEP", RateGroup::R160);
  s.tune(step.TUNE, {.init = 0, .min = -100, .max = 100, .saved = true});
  for (PinBase* p : {static_cast<PinBase*>(&step.LO_LIM), static_cast<PinBase*>(&step.HI_LIM),
                     static_cast<PinBase*>(&step.LOAD), static_cast<PinBase*>(&step.LOAD_VAL)})
    s.named(*p);
  s.run(step, 1, 5);
  auto& code = s.block<SampledITune>("CODE", RateGroup::R160);
  s.tune(code.TUNE, {.init = 3, .min = 1, .max = 20, .saved = true});
  s.named(code.LO_LIM);
  s.named(code.HI_LIM);
  s.run(code, 1, 6);
  auto& list = s.block<ConfigList<VarType::Real, 2>>("CFG", RateGroup::R160);
  s.tune(list.IN[0], {.init = 3, .min = 0, .max = 10});
  s.tune(list.IN[1], {.init = 4, .min = 0, .max = 10});
  s.wire(list.LOCK, "MASTER.IO_LOCK_OR_PWR.B_NAME");
  s.run(list, 1, 3);
  auto& cmds = s.block<HmiVal<2, 1>>("CMDS", RateGroup::R160);
  s.named(cmds.IN[0]);
  s.named(cmds.IN[1]);
  s.run(cmds, 1, 4);
  g_cmds = &cmds;
}

class LibTunables : public ::testing::Test {
 protected:
  void SetUp() override {
    AllRgExecutedwMMM = 0;
    bench.start();
  }
  void TearDown() override { AllRgExecutedwMMM = 0; }
  void pass() { bench.run_pass(RateGroup::R160); }
  AppBench bench{{declare_TUNES}};
};

TEST_F(LibTunables, SampledTunableIsLimitedOnceAllGroupsHaveRun) {
  EXPECT_EQ(bench.get("TUNES.GAIN.SAMP_TUNE"), 50);  // given at start
  EXPECT_EQ(bench.get("TUNES.NUM.SAMP_ITUNE"), 7);
  pass();
  EXPECT_EQ(bench.get("TUNES.NUM.SAMP_ITUNE"), 7);  // not limited yet
  EXPECT_EQ(bench.get("TUNES.NUM.LIMITED"), 0);
  AllRgExecutedwMMM = 1;
  pass();
  EXPECT_EQ(bench.get("TUNES.NUM.SAMP_ITUNE"), 5);
  EXPECT_EQ(bench.get("TUNES.NUM.TUNE"), 5);  // the working value itself
  EXPECT_EQ(bench.get("TUNES.NUM.LIMITED"), 1);
  EXPECT_EQ(bench.get("TUNES.NUM.LO_LIM_OUT"), 1);
  EXPECT_EQ(bench.get("TUNES.NUM.HI_LIM_OUT"), 5);

  struct Row {
    double write, value;
    int limited;
  };
  const Row rows[] = {{50, 50, 0}, {95, 90, 1}, {90, 90, 1}, {10, 10, 1}, {-3, 10, 1}, {10.5, 10.5, 0}};
  for (const Row& r : rows) {
    bench.set("TUNES.GAIN.TUNE", r.write);
    pass();
    EXPECT_FLOAT_EQ(bench.get("TUNES.GAIN.SAMP_TUNE"), r.value) << r.write;
    EXPECT_EQ(bench.get("TUNES.GAIN.LIMITED"), r.limited) << r.write;
  }
}

TEST_F(LibTunables, SampledTunableLoadsOnTheRisingEdge) {
  AllRgExecutedwMMM = 1;
  bench.set("TUNES.GAIN.LOAD_VAL", 70);
  bench.set("TUNES.GAIN.LOAD", 1);
  pass();
  EXPECT_EQ(bench.get("TUNES.GAIN.SAMP_TUNE"), 70);
  bench.set("TUNES.GAIN.TUNE", 40);  // a later write stands while the load input stays 1
  pass();
  EXPECT_EQ(bench.get("TUNES.GAIN.SAMP_TUNE"), 40);
  bench.set("TUNES.GAIN.LOAD", 0);
  pass();
  bench.set("TUNES.GAIN.LOAD_VAL", 500);  // loaded value limited to the block's limits
  bench.set("TUNES.GAIN.LOAD", 1);
  pass();
  EXPECT_EQ(bench.get("TUNES.GAIN.SAMP_TUNE"), 90);
}

// Running limits: upper first, then lower, so crossed limits give the lower
// one; the tunable itself takes the limited value, also where a running limit
// lies beyond its own range, and keeps it when the limit relaxes.
TEST_F(LibTunables, SampledTunableStoresTheLimitedValueAppliedLowerLast) {
  AllRgExecutedwMMM = 1;
  struct Row {
    double lo, hi, value, out;
    int limited;
    double hi_out;
  };
  const Row rows[] = {
      {-10, 10, 5, 5, 0, 10},                // within
      {-10, 10, 50, 10, 1, 10},              // above
      {-10, 10, -50, -10, 1, 10},            // below
      {10, -10, 50, 10, 1, 10},              // crossed: above both
      {10, -10, 0, 10, 1, 10},               // crossed: between
      {10, -10, -50, 10, 1, 10},             // crossed: below both
      {500, -500, 0, 500, 1, 500},           // crossed beyond the own range (-100 ... 100)
      {300, 400, 0, 300, 1, 400},            // a lower limit above the own maximum
      {-1e30, -1e30, 0, -1e30, 1, -1e30},    // both limits far below the own range
      {-1e30, 1e30, 100, 100, 0, 1e30},      // free limits: the own maximum stands
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::to_string(r.lo) + " .. " + std::to_string(r.hi) + ": " + std::to_string(r.value));
    bench.set("TUNES.STEP.LO_LIM", r.lo);
    bench.set("TUNES.STEP.HI_LIM", r.hi);
    bench.set("TUNES.STEP.TUNE", r.value);
    pass();
    EXPECT_FLOAT_EQ(bench.get("TUNES.STEP.SAMP_TUNE"), r.out);
    EXPECT_FLOAT_EQ(bench.get("TUNES.STEP.TUNE"), r.out);
    EXPECT_EQ(bench.get("TUNES.STEP.LIMITED"), r.limited);
    EXPECT_FLOAT_EQ(bench.get("TUNES.STEP.LO_LIM_OUT"), r.lo);
    EXPECT_FLOAT_EQ(bench.get("TUNES.STEP.HI_LIM_OUT"), r.hi_out);
  }
  // A relaxed running limit keeps the last limited value, beyond the own
  // range as well.
  bench.set("TUNES.STEP.LO_LIM", 600);
  bench.set("TUNES.STEP.HI_LIM", 500);
  pass();
  ASSERT_FLOAT_EQ(bench.get("TUNES.STEP.TUNE"), 600);
  bench.set("TUNES.STEP.LO_LIM", 20);
  bench.set("TUNES.STEP.HI_LIM", 1000);
  for (int n = 0; n < 3; ++n) pass();
  EXPECT_FLOAT_EQ(bench.get("TUNES.STEP.TUNE"), 600);
  EXPECT_FLOAT_EQ(bench.get("TUNES.STEP.SAMP_TUNE"), 600);
  EXPECT_EQ(bench.get("TUNES.STEP.LIMITED"), 0);

  // The integer form the same way.
  bench.set("TUNES.CODE.LO_LIM", 8);
  bench.set("TUNES.CODE.HI_LIM", 4);
  bench.set("TUNES.CODE.TUNE", 6);
  pass();
  EXPECT_EQ(bench.get("TUNES.CODE.SAMP_ITUNE"), 8);
  EXPECT_EQ(bench.get("TUNES.CODE.TUNE"), 8);
  EXPECT_EQ(bench.get("TUNES.CODE.HI_LIM_OUT"), 8);
  bench.set("TUNES.CODE.LO_LIM", 40);  // own range 1 ... 20
  bench.set("TUNES.CODE.HI_LIM", -40);
  pass();
  EXPECT_EQ(bench.get("TUNES.CODE.SAMP_ITUNE"), 40);
  EXPECT_EQ(bench.get("TUNES.CODE.TUNE"), 40);
  bench.set("TUNES.CODE.LO_LIM", 2);
  bench.set("TUNES.CODE.HI_LIM", 50);
  pass();
  EXPECT_EQ(bench.get("TUNES.CODE.SAMP_ITUNE"), 40);
  EXPECT_EQ(bench.get("TUNES.CODE.TUNE"), 40);
}

TEST_F(LibTunables, SampledTunableLoadsWithinItsOwnRangeOnly) {
  // Before every group has run the running limits do not act, not even on a
  // loaded value; the load is held to the tunable's own range.
  bench.set("TUNES.STEP.LO_LIM", -10);
  bench.set("TUNES.STEP.HI_LIM", 10);
  bench.set("TUNES.STEP.LOAD_VAL", 50);
  bench.set("TUNES.STEP.LOAD", 1);
  pass();
  EXPECT_EQ(bench.get("TUNES.STEP.SAMP_TUNE"), 50);
  bench.set("TUNES.STEP.LOAD", 0);
  pass();
  bench.set("TUNES.STEP.LOAD_VAL", -1e30);
  bench.set("TUNES.STEP.LOAD", 1);
  pass();
  EXPECT_EQ(bench.get("TUNES.STEP.SAMP_TUNE"), -100);
  AllRgExecutedwMMM = 1;
  pass();
  EXPECT_EQ(bench.get("TUNES.STEP.SAMP_TUNE"), -10);
}

TEST_F(LibTunables, SavedValueOutsideTheOwnRangeIsClampedAtStart) {
  // As a save file holding such values would leave them before the blocks'
  // initialisation (a value that a running limit beyond the own range left
  // in the tunable, saved): clamped at start, limited again once every group
  // has run.
  bench.set("TUNES.STEP.TUNE", -1e30);
  bench.set("TUNES.GAIN.TUNE", 5000);
  bench.set("TUNES.CODE.TUNE", 99);
  init_block_values();
  EXPECT_EQ(bench.get("TUNES.STEP.TUNE"), -100);
  EXPECT_EQ(bench.get("TUNES.STEP.SAMP_TUNE"), -100);
  EXPECT_EQ(bench.get("TUNES.GAIN.TUNE"), 1000);
  EXPECT_EQ(bench.get("TUNES.CODE.SAMP_ITUNE"), 20);
  bench.set("TUNES.STEP.TUNE", 42);  // a value within its range stands
  init_block_values();
  EXPECT_EQ(bench.get("TUNES.STEP.TUNE"), 42);
  bench.set("TUNES.STEP.TUNE", 600);
  init_block_values();
  EXPECT_EQ(bench.get("TUNES.STEP.TUNE"), 100);
  EXPECT_EQ(bench.get("TUNES.STEP.SAMP_TUNE"), 100);
  bench.set("TUNES.STEP.LO_LIM", 600);
  AllRgExecutedwMMM = 1;
  pass();
  EXPECT_EQ(bench.get("TUNES.STEP.TUNE"), 600);
  EXPECT_EQ(bench.get("TUNES.STEP.SAMP_TUNE"), 600);
}

TEST_F(LibTunables, ConfigurationListTakesItsInputsOnlyWhileLocked) {
  bench.set("MASTER.IO_LOCK_OR_PWR.B_NAME", 1);
  pass();
  EXPECT_EQ(bench.get("TUNES.CFG.LIST_1"), 3);
  EXPECT_EQ(bench.get("TUNES.CFG.LIST_2"), 4);
  bench.set("MASTER.IO_LOCK_OR_PWR.B_NAME", 0);
  bench.set("TUNES.CFG.IN_1", 8);
  pass();
  pass();
  EXPECT_EQ(bench.get("TUNES.CFG.LIST_1"), 3);
  bench.set("MASTER.IO_LOCK_OR_PWR.B_NAME", 1);
  pass();
  EXPECT_EQ(bench.get("TUNES.CFG.LIST_1"), 8);
}

TEST_F(LibTunables, MomentaryCommandHoldsForItsHoldTime) {
  bench.set("TUNES.CMDS.IN_1", 1);  // set before the first pass: cleared, timers start expired
  pass();
  EXPECT_EQ(bench.get("TUNES.CMDS.IN_1"), 0);
  EXPECT_EQ(bench.get("TUNES.CMDS.OUT_1"), 0);

  bench.set("TUNES.CMDS.IN_1", 1);  // a tool write and its re-derivation
  g_cmds->rederive(bench.address("TUNES.CMDS.IN_1"));
  int passes = 0;
  for (int n = 0; n < 20; ++n) {
    pass();
    passes += static_cast<int>(bench.get("TUNES.CMDS.OUT_1"));
    EXPECT_EQ(bench.get("TUNES.CMDS.OUT_2"), 0);  // the other input is untouched
  }
  EXPECT_EQ(passes, 7);  // 1 s at 160 ms
  EXPECT_EQ(bench.get("TUNES.CMDS.IN_1"), 0);

  bench.set("TUNES.CMDS.IN_2", 1);
  g_cmds->rederive(bench.address("TUNES.CMDS.IN_2"));
  pass();
  pass();
  EXPECT_EQ(bench.get("TUNES.CMDS.OUT_2"), 1);
  bench.set("TUNES.CMDS.IN_2", 1);  // a second write restarts the timer
  g_cmds->rederive(bench.address("TUNES.CMDS.IN_2"));
  for (int n = 0; n < 6; ++n) pass();
  EXPECT_EQ(bench.get("TUNES.CMDS.OUT_2"), 1);
  bench.set("TUNES.CMDS.IN_2", 0);  // writing 0 ends it in the next pass
  g_cmds->rederive(bench.address("TUNES.CMDS.IN_2"));
  pass();
  EXPECT_EQ(bench.get("TUNES.CMDS.OUT_2"), 0);
  EXPECT_EQ(bench.get("TUNES.CMDS.IN_2"), 0);
}

}  // namespace
