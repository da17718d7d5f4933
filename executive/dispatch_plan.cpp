#include "executive/dispatch_plan.h"

#include "executive/link.h"
#include "platform/kernel.h"

namespace {

// The run function that may stand for step s, or null.
PassRunFn run_fn_of(const PassStep* s) {
  if (s == nullptr || s->block == nullptr || s->fn != s->block->pass) return nullptr;
  return s->block->pass_run;
}

// A step of no block type: its own pass, then the chain goes on.
void run_one(const PassRun* r) {
  r->one(r->objects[0]);
  pass_run_next(r);
}

}  // namespace

PassPlan build_pass_plan(const std::vector<TaskFunction>& tasks, bool chained) {
  PassPlan plan;
  std::size_t total = 0;
  for (const TaskFunction& f : tasks) total += f.calls.size();
  plan.objects.reserve(total);
  std::vector<std::uint32_t> first;  // index of each run's first object
  bool first_function = true;
  for (const TaskFunction& f : tasks) {
    PassRunFn open = nullptr;  // run function of the run being built, if it may grow
    for (std::size_t k = 0; k < f.calls.size(); ++k) {
      if ((k & 1023u) == 1023u) platform::preempt_point();
      const StepCall& c = f.calls[k];
      const PassRunFn fn = run_fn_of(f.steps[k]);
      // Hand-over points: between task functions, and where the dispatcher
      // counts its 128th, 256th ... step of a task function.
      const bool preempt = (k == 0 && !first_function) || ((k + 1) % kStepsPerPreemptPoint) == 0;
      const auto index = static_cast<std::uint32_t>(plan.objects.size());
      plan.objects.push_back(c.object);
      if (!preempt && fn != nullptr && fn == open) {
        ++plan.runs.back().count;
        continue;
      }
      const bool chain_full = !plan.chains.empty() && plan.runs.size() - plan.chains.back().first_run >= kRunsPerChain;
      if (preempt || plan.chains.empty() || !chained || chain_full) {
        if (!plan.runs.empty()) plan.runs.back().ends_chain = 1;
        plan.chains.push_back({static_cast<std::uint32_t>(plan.runs.size()), preempt});
      }
      plan.runs.push_back({fn != nullptr ? fn : run_one, fn != nullptr ? nullptr : c.fn, nullptr, 1, 0});
      first.push_back(index);
      open = fn;
    }
    first_function = false;
  }
  if (!plan.runs.empty()) plan.runs.back().ends_chain = 1;
  // The objects are in place: point each run at its own.
  for (std::size_t r = 0; r < plan.runs.size(); ++r) plan.runs[r].objects = plan.objects.data() + first[r];
  return plan;
}

void run_pass_plan(const PassPlan& plan) {
  const PassRun* runs = plan.runs.data();
  for (const PassPlan::Chain& c : plan.chains) {
    if (c.preempt_before) platform::preempt_point();
    const PassRun* r = runs + c.first_run;
    r->fn(r);
  }
}

std::vector<PlannedStep> expand_pass_plan(const PassPlan& plan) {
  std::vector<PlannedStep> out;
  out.reserve(plan.objects.size());
  std::size_t chain = 0;
  for (std::size_t i = 0; i < plan.runs.size(); ++i) {
    const PassRun& r = plan.runs[i];
    bool preempt = false;
    if (chain < plan.chains.size() && plan.chains[chain].first_run == i) preempt = plan.chains[chain++].preempt_before;
    for (std::uint32_t k = 0; k < r.count; ++k)
      out.push_back({r.fn, r.one, r.objects[k], k == 0 && preempt});
  }
  return out;
}
