// The dispatcher's plan: the same steps in the same order with the same
// hand-over points as the task functions' calls, run through the chained runs
// and through a dispatcher pass, which makes a new plan after a new link.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

#include "executive/dispatch.h"
#include "executive/dispatch_plan.h"
#include "platform/app_running.h"
#include "support/recording_port.h"
#include "executive/link.h"
#include "executive/task_times.h"
#include "host/kernel.h"

namespace {

// The objects whose pass ran, in order (sheet code logs its own marker).
std::vector<const void*> ran;
const int code_marker = 0;

struct StepA {
  static constexpr const char* type_name = "STEP_A";
  PinI OUT;
  void pins(PinList& p) { p.out(OUT, "OUT"); }
  void pass() {
    ran.push_back(this);
    ++*OUT;
  }
};
struct StepB {
  static constexpr const char* type_name = "STEP_B";
  PinI OUT;
  void pins(PinList& p) { p.out(OUT, "OUT"); }
  void pass() { ran.push_back(this); }
};

// _R10_TASK_1: 40 steps alternating (40 runs, more than a chain holds), a long
// run of A across the hand-overs before steps 128 and 256, sheet code inside
// it, B and A again; _R10_TASK_2: three A, which do not join the last run of
// task function 1.
void declare_plan_sheet(AppDecl& app) {
  SheetDecl& s = app.sheet("PLAN");
  PassSeq q{RateGroup::R10, 1, 1};
  int n = 0;
  const auto name = [&] { return "S" + std::to_string(n++); };
  for (int k = 0; k < 40; ++k) {
    if (k % 2 == 0)
      s.block<StepA>(name(), q);
    else
      s.block<StepB>(name(), q);
  }
  for (int k = 0; k < 100; ++k) s.block<StepA>(name(), q);
  s.code(RateGroup::R10, 1, q.next(), [] { ran.push_back(&code_marker); }, "PLAN.CODE");
  for (int k = 0; k < 150; ++k) s.block<StepA>(name(), q);
  s.block<StepB>(name(), q);
  s.block<StepA>(name(), q);
  PassSeq q2{RateGroup::R10, 2, 1};
  for (int k = 0; k < 3; ++k) s.block<StepA>(name(), q2);
}

// Three A declared in another order than they run (keys 30, 10, 20): their
// objects lie in declaration order, so the ones at keys 10 and 20 follow each
// other in memory and the one at 30 lies before them.
void declare_out_of_order_sheet(AppDecl& app) {
  SheetDecl& s = app.sheet("ORDER");
  for (int key : {30, 10, 20}) {
    PassSeq q{RateGroup::R10, 1, key};
    s.block<StepA>("K" + std::to_string(key), q);
  }
}

// A smaller application in the same group, for a second link.
void declare_other_sheet(AppDecl& app) {
  SheetDecl& s = app.sheet("OTHER");
  PassSeq q{RateGroup::R10, 1, 1};
  s.block<StepB>("B1", q);
  s.block<StepA>("A1", q);
}

void link(SheetFn sheet) {
  auto decl = std::make_unique<AppDecl>();
  sheet(*decl);
  const LinkReport r = link_application(std::move(decl));
  ASSERT_TRUE(r.ok());
}

const std::vector<TaskFunction>& r10_tasks() { return loaded_app()->tasks[0]; }

// What the task functions' calls run, one after another.
std::vector<const void*> by_calls() {
  ran.clear();
  for (const TaskFunction& f : r10_tasks())
    for (const StepCall& c : f.calls) c.fn(c.object);
  return ran;
}

class DispatchPlan : public ::testing::Test {
 protected:
  void SetUp() override {
    host::reset_all();
    record_exec_port();
    ran.reserve(1000);
    link(declare_plan_sheet);
  }
};

TEST_F(DispatchPlan, RunsTheStepsInTheirOrder) {
  const std::vector<const void*> expected = by_calls();
  ASSERT_EQ(expected.size(), 296u);
  for (bool chained : {true, false}) {
    const PassPlan plan = build_pass_plan(r10_tasks(), chained);
    ran.clear();
    run_pass_plan(plan);
    EXPECT_EQ(ran, expected) << "chained " << chained;
  }
}

TEST_F(DispatchPlan, HandOverPointsRunsAndChains) {
  const PassPlan plan = build_pass_plan(r10_tasks());
  const std::vector<PlannedStep> steps = expand_pass_plan(plan);
  ASSERT_EQ(steps.size(), 296u);
  // Steps 128 and 256 of task function 1 (indexes 127 and 255), and the
  // first step of task function 2 (index 293).
  std::set<std::size_t> handovers;
  for (std::size_t k = 0; k < steps.size(); ++k)
    if (steps[k].preempt_before) handovers.insert(k);
  EXPECT_EQ(handovers, (std::set<std::size_t>{127, 255, 293}));
  // Each step calls its own block's run function (or, for the sheet code,
  // its own pass), on its own object.
  std::size_t k = 0;
  for (const TaskFunction& f : r10_tasks())
    for (std::size_t i = 0; i < f.calls.size(); ++i, ++k) {
      EXPECT_EQ(steps[k].object, f.calls[i].object) << k;
      if (f.steps[i]->block != nullptr)
        EXPECT_EQ(steps[k].run, f.steps[i]->block->pass_run) << k;
      else
        EXPECT_EQ(steps[k].one, f.calls[i].fn) << k;
    }
  // Runs: 40 alternating; A from step 40 to the code (split at 127); the code;
  // A to step 290 (split at 255); B; A; task function 2's A.
  const std::vector<PlannedRun> runs = pass_plan_runs(plan);
  EXPECT_EQ(runs.size(), 40u + 2 + 1 + 2 + 1 + 1 + 1);
  EXPECT_EQ(plan.runs, runs.size());
  EXPECT_EQ(plan.steps, 296u);
  for (const PlannedRun& r : runs) {
    EXPECT_GE(r.objects.size(), 1u);
    EXPECT_LE(r.objects.size(), kStepsPerPreemptPoint);
  }
  // One table: a head word and the first object's word per run, and the
  // code's pass.
  EXPECT_EQ(plan.words.size(), 2 * runs.size() + 1u);
  // Chains: a new one at each hand-over point and after kRunsPerChain runs,
  // each ending with the run before the next one's first.
  std::vector<std::uint32_t> ends;
  for (std::size_t r = 0; r < runs.size(); ++r)
    if (runs[r].ends_chain) ends.push_back(static_cast<std::uint32_t>(r + 1));
  EXPECT_EQ(ends, (std::vector<std::uint32_t>{32, 41, 44, 47, 48}));
  EXPECT_EQ(plan.chains, ends.size());
  // A hand-over point comes only before a chain's first run.
  for (std::size_t r = 0; r < runs.size(); ++r) {
    if (runs[r].preempt_before) {
      EXPECT_TRUE(r > 0 && runs[r - 1].ends_chain) << r;
    }
  }
}

TEST_F(DispatchPlan, ARunHoldsOnlyObjectsThatFollowEachOther) {
  link(declare_out_of_order_sheet);
  const std::vector<const void*> expected = by_calls();
  ASSERT_EQ(expected.size(), 3u);
  const PassPlan plan = build_pass_plan(r10_tasks());
  const std::vector<PlannedRun> runs = pass_plan_runs(plan);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].objects, (std::vector<void*>{const_cast<void*>(expected[0]), const_cast<void*>(expected[1])}));
  EXPECT_EQ(runs[1].objects, (std::vector<void*>{const_cast<void*>(expected[2])}));
  ran.clear();
  run_pass_plan(plan);
  EXPECT_EQ(ran, expected);
}

TEST_F(DispatchPlan, DispatcherPassRemakesThePlanAfterALink) {
  InitTaskTimes(kTaskTimeRecords, CPUAffinity);
  const std::vector<const void*> first = by_calls();
  ran.clear();
  dispatcher_pass(0);
  EXPECT_EQ(ran, first);
  link(declare_other_sheet);
  const std::vector<const void*> second = by_calls();
  ASSERT_EQ(second.size(), 2u);
  ran.clear();
  dispatcher_pass(0);
  EXPECT_EQ(ran, second);
  KillTaskTimes(kTaskTimeRecords);
}

}  // namespace
