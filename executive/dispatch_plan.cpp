#include "executive/dispatch_plan.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

#include "executive/link.h"
#include "platform/kernel.h"

namespace {

// The run function that may stand for step s, or null.
PassRunFn run_fn_of(const PassStep* s) {
  if (s == nullptr || s->block == nullptr || s->fn != s->block->pass) return nullptr;
  return s->block->pass_run;
}

// A step of no block type: its own pass on its object, then the chain goes on.
const PassWord* run_one(const PassWord* r) {
  reinterpret_cast<PassFn>(r[1])(reinterpret_cast<void*>(r[2]));
  return pass_run_next(r, 2);
}

// The word of a run's first object and the stride of its type.
PassWord object_word(const void* object, std::uint32_t stride) {
  const auto address = reinterpret_cast<PassWord>(object);
  if ((address & ~kPassRunObjectMask) != 0) {
    // Like code, data lies below 2^48 in every Linux process the controller
    // runs on.
    std::fprintf(stderr, "dispatch plan: block object at %#llx beyond 48 bits\n",
                 static_cast<unsigned long long>(address));
    std::abort();
  }
  return address | PassWord{stride} << kPassRunStrideShift;
}

PassWord head_of(PassRunFn fn) {
  const auto address = reinterpret_cast<PassWord>(fn);
  if ((address & ~kPassRunFnMask) != 0) {
    // Code lies below 2^48 in every Linux process the controller runs on; a
    // plan that cannot hold the address could not run a single step.
    std::fprintf(stderr, "dispatch plan: run function at %#llx beyond 48 bits\n",
                 static_cast<unsigned long long>(address));
    std::abort();
  }
  return address;
}

}  // namespace

PassPlan build_pass_plan(const std::vector<TaskFunction>& tasks, bool chained) {
  PassPlan plan;
  std::size_t total = 0;
  for (const TaskFunction& f : tasks) total += f.calls.size();
  // A run two words (sheet code three): at most three a step.
  plan.words.reserve(3 * total + 8);
  std::size_t head = 0;        // index of the head of the run being built
  std::uint32_t chain_runs = 0;  // runs of the chain being built
  bool open_run = false;
  bool first_function = true;
  const auto close_chain = [&] {
    if (open_run) plan.words[head] |= kPassRunEndsChain;
  };
  for (const TaskFunction& f : tasks) {
    PassRunFn open = nullptr;  // run function of the run being built, if it may grow
    std::uintptr_t next_object = 0;  // where the open run's next object would lie
    for (std::size_t k = 0; k < f.calls.size(); ++k) {
      if ((k & 1023u) == 1023u) platform::preempt_point();
      const StepCall& c = f.calls[k];
      const PassRunFn fn = run_fn_of(f.steps[k]);
      // Hand-over points: between task functions, and where the dispatcher
      // counts its 128th, 256th ... step of a task function.
      const bool preempt = (k == 0 && !first_function) || ((k + 1) % kStepsPerPreemptPoint) == 0;
      ++plan.steps;
      const auto object = reinterpret_cast<std::uintptr_t>(c.object);
      if (!preempt && fn != nullptr && fn == open && object == next_object) {
        plan.words[head] += PassWord{1} << kPassRunCountShift;
        next_object += f.steps[k]->block->object_size;
        continue;
      }
      PassWord word = head_of(fn != nullptr ? fn : run_one);
      if (preempt || !open_run || !chained || chain_runs >= kRunsPerChain) {
        close_chain();
        ++plan.chains;
        chain_runs = 0;
        if (preempt) word |= kPassRunPreemptBefore;
      }
      head = plan.words.size();
      open_run = true;
      ++plan.runs;
      ++chain_runs;
      plan.words.push_back(word | PassWord{1} << kPassRunCountShift);
      if (fn != nullptr) {
        const std::uint32_t stride = f.steps[k]->block->object_size;
        plan.words.push_back(object_word(c.object, stride));
        next_object = object + stride;
      } else {
        plan.words.push_back(reinterpret_cast<PassWord>(c.fn));
        plan.words.push_back(reinterpret_cast<PassWord>(c.object));
      }
      open = fn;
    }
    first_function = false;
  }
  close_chain();
  plan.words.shrink_to_fit();
  return plan;
}

void run_pass_plan(const PassPlan& plan) {
  const PassWord* r = plan.words.data();
  const PassWord* const end = r + plan.words.size();
  while (r != end) {
    if (r[0] & kPassRunPreemptBefore) platform::preempt_point();
    r = pass_run_fn(r[0])(r);
  }
}

std::vector<PlannedRun> pass_plan_runs(const PassPlan& plan) {
  std::vector<PlannedRun> out;
  out.reserve(plan.runs);
  const PassWord* r = plan.words.data();
  const PassWord* const end = r + plan.words.size();
  while (r != end) {
    const std::uint32_t n = pass_run_count(r);
    PlannedRun run{pass_run_fn(r[0]), nullptr, {}, (r[0] & kPassRunPreemptBefore) != 0,
                   (r[0] & kPassRunEndsChain) != 0};
    if (run.fn == run_one) {
      run.one = reinterpret_cast<PassFn>(r[1]);
      run.objects.push_back(reinterpret_cast<void*>(r[2]));
      r += 3;
    } else {
      const std::uintptr_t stride = r[1] >> kPassRunStrideShift;
      for (std::uint32_t k = 0; k < n; ++k)
        run.objects.push_back(reinterpret_cast<void*>(pass_run_first(r) + k * stride));
      r += 2;
    }
    out.push_back(std::move(run));
  }
  return out;
}

std::vector<PlannedStep> expand_pass_plan(const PassPlan& plan) {
  std::vector<PlannedStep> out;
  out.reserve(plan.steps);
  for (const PlannedRun& r : pass_plan_runs(plan))
    for (std::size_t k = 0; k < r.objects.size(); ++k)
      out.push_back({r.fn, r.one, r.objects[k], k == 0 && r.preempt_before});
  return out;
}
