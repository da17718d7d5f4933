// The steps of a rate group's pass laid out for the dispatcher: consecutive
// steps of one block type within a task function whose objects lie one after
// another (the block arenas place them so, in declaration order) form a run,
// which one call of the type's run function passes; the runs between two hand-over points
// form a chain (at most kRunsPerChain runs), each run's function calling the
// next run's: a block type hands over to the next type from a call site of
// its own, which the processor predicts far better than the one call site of
// a loop over every step.
//
// The plan is the one table a pass reads: a run's head word and the word of
// its first object, run after run (PassWord, executive/declare.h), so that a
// pass reads two words a run, not one a step, and no separate table of runs or
// chains: a chain's first run says whether a hand-over point comes
// before it, and a chain's run function answers where the next chain starts.
//
// The plan runs exactly the steps of the task functions, in their order, with
// the same hand-over points: preempt_point() between two task functions and
// before every 128th step of a task function (a chain ends there).
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "executive/declare.h"

struct TaskFunction;

// Steps of one task function between two hand-over points are at most this many.
inline constexpr std::uint32_t kStepsPerPreemptPoint = 128;
// Runs of one chain are at most this many: where a build does not turn the
// call of the next run into a jump (no sibling-call optimisation), a chain
// nests that many calls deep on the task's stack.
inline constexpr std::uint32_t kRunsPerChain = 32;

struct PassPlan {
  std::vector<PassWord> words;  // runs in pass order: head word, then the run's words
  std::size_t steps = 0;
  std::size_t runs = 0;
  std::size_t chains = 0;
};

// The plan of a group's task functions (LoadedApp::tasks[g]). A step joins the
// run before it when both are passes of blocks of one type (PassStep::fn is
// BlockDecl::pass), its object lies right after the run's last one and no
// hand-over point lies between them. A step of no block type is a run of its
// own, whose two words after the head are its pass and its object.
// With `chained` false every run ends its chain (the dispatcher's loop calls
// each run; the replay bench compares both). Gives the CPU up now and then (a
// task's first pass builds it).
PassPlan build_pass_plan(const std::vector<TaskFunction>& tasks, bool chained = true);

// Runs the plan's steps with their hand-over points.
[[gnu::hot]] void run_pass_plan(const PassPlan& plan);

// The plan's runs as a check of it reads them.
struct PlannedRun {
  PassRunFn fn;
  PassFn one;  // for a step of no block type
  std::vector<void*> objects;
  bool preempt_before;
  bool ends_chain;
};
std::vector<PlannedRun> pass_plan_runs(const PassPlan& plan);

// Expands the plan back into one call per step, in the order they run: what
// a check of the plan compares with the task functions' calls.
struct PlannedStep {
  PassRunFn run;   // the run's function
  PassFn one;      // for a step of no block type
  void* object;
  bool preempt_before;
};
std::vector<PlannedStep> expand_pass_plan(const PassPlan& plan);
