// Replay of the application's own pass: every registered sheet linked as the
// controller links it, the task functions' steps dumped once, and every
// group's pass (all steps once, 10 ms group first) replayed
//  - in today's form: one indirect call through {fn, object} per step, as the
//    dispatcher made it before the plan ("calls");
//  - in the dispatcher's plan (executive/dispatch_plan.h): consecutive steps
//    of one block type in one call of the type's batch function ("plan");
// each warm (caches as the previous pass left them) and cold (the data caches
// evicted before every pass: a 64 MB buffer written through).
//
// A model of the other candidate layout, where pins become cell indices into
// packed typed arrays, replays the same steps over their pins with one generic
// kernel per step (read every input, write every output), the cells reached
//  - through the pin handles held in the block objects, as today ("handles");
//  - through a flat table of cell indices into one packed array per type ("indices").
// The model runs no block code: it measures what the layout costs a pass.
//
// "ns_per_step" is wall time per step replayed. REPLAY_DUMP=FILE writes the
// dumped steps (group, task function, index, block type, block) to FILE.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <type_traits>
#include <vector>

#include "support/app_bench.h"
#include "executive/dispatch_plan.h"
#include "executive/end_of_pass.h"
#include "executive/link.h"
#include "executive/registry.h"
#include "platform/kernel.h"

namespace {

constexpr std::size_t kEvictBytes = 64u << 20;

struct Replay {
  std::unique_ptr<AppBench> app;
  std::size_t steps = 0;
  std::array<PassPlan, NUM_RATE_GROUPS> plans, loop_plans;
  std::vector<char> junk = std::vector<char>(kEvictBytes);

  // The model: per step its pins, as a handle offset in the block object or a
  // cell index, and the kind of cell.
  enum Kind : std::uint8_t { kReal, kWord, kTimer, kText };
  struct ModelPin {
    std::uint32_t where;  // handle offset in the object, or cell index
    Kind kind;
    bool output;
  };
  struct ModelStep {
    char* object;
    std::uint32_t first, count;  // into handle_pins / index_pins
  };
  std::vector<ModelStep> model_steps;
  std::vector<ModelPin> handle_pins, index_pins;
  std::vector<float> reals;
  std::vector<std::int32_t> words;
  std::vector<TimerValue> timers;
  std::vector<Text40> texts;

  Replay() {
    app = std::make_unique<AppBench>(all_sheets());
    app->start();
    app->run_ms(320);  // two frames: values past their first passes
    const LoadedApp* a = loaded_app();
    for (int g = 0; g < NUM_RATE_GROUPS; ++g) {
      plans[g] = build_pass_plan(a->tasks[g]);
      loop_plans[g] = build_pass_plan(a->tasks[g], false);
      for (const TaskFunction& f : a->tasks[g]) steps += f.calls.size();
    }
    build_model(*a);
    if (const char* file = std::getenv("REPLAY_DUMP")) dump(*a, file);
  }

  static Kind kind_of(VarType t) {
    switch (t) {
      case VarType::Real: return kReal;
      case VarType::Timer: return kTimer;
      case VarType::Text: return kText;
      default: return kWord;
    }
  }

  void build_model(const LoadedApp& a) {
    // Cell indices: the distinct cells of each kind, in address order (the
    // link's layout), packed.
    std::map<const void*, std::uint32_t> index[4];
    for (int g = 0; g < NUM_RATE_GROUPS; ++g)
      for (const TaskFunction& f : a.tasks[g])
        for (const PassStep* s : f.steps)
          if (s->block)
            for (const PinDecl& p : s->block->pins)
              if (p.handle && p.handle->address()) index[kind_of(p.type)].emplace(p.handle->address(), 0);
    for (auto& m : index) {
      std::uint32_t n = 0;
      for (auto& [cell, k] : m) k = n++;
    }
    reals.resize(index[kReal].size());
    words.resize(index[kWord].size());
    timers.resize(index[kTimer].size());
    texts.resize(index[kText].size());
    for (int g = 0; g < NUM_RATE_GROUPS; ++g)
      for (const TaskFunction& f : a.tasks[g])
        for (std::size_t k = 0; k < f.steps.size(); ++k) {
          const PassStep* s = f.steps[k];
          ModelStep m{static_cast<char*>(f.calls[k].object), static_cast<std::uint32_t>(handle_pins.size()), 0};
          if (s->block)
            for (const PinDecl& p : s->block->pins) {
              if (!p.handle || !p.handle->address()) continue;
              const auto offset = reinterpret_cast<char*>(p.handle) - m.object;
              if (offset < 0 || offset >= 4096) continue;  // a handle outside the block object
              const Kind kind = kind_of(p.type);
              const bool out = p.role != PinRole::Input;
              handle_pins.push_back(
                  {static_cast<std::uint32_t>(offset), kind, out});
              index_pins.push_back({index[kind][p.handle->address()], kind, out});
              ++m.count;
            }
          model_steps.push_back(m);
        }
  }

  void dump(const LoadedApp& a, const char* file) const {
    std::FILE* out = std::fopen(file, "w");
    if (!out) return;
    for (int g = 0; g < NUM_RATE_GROUPS; ++g)
      for (const TaskFunction& f : a.tasks[g])
        for (std::size_t k = 0; k < f.steps.size(); ++k)
          std::fprintf(out, "%s\t%d\t%zu\t%s\t%s\n", rate_group_text(static_cast<RateGroup>(g)), f.number, k,
                       f.steps[k]->block ? f.steps[k]->block->type_name : "-", f.steps[k]->what.c_str());
    std::fclose(out);
  }

  void evict() {
    for (std::size_t k = 0; k < junk.size(); k += 64) junk[k] = static_cast<char>(junk[k] + 1);
    benchmark::ClobberMemory();
  }
};

Replay& replay() {
  static Replay r;
  return r;
}

// The dispatcher's loop before the plan.
void pass_by_calls(const LoadedApp& a) {
  for (int g = 0; g < NUM_RATE_GROUPS; ++g) {
    bool first = true;
    for (const TaskFunction& f : a.tasks[g]) {
      if (!first) platform::preempt_point();
      first = false;
      std::uint32_t n = 0;
      for (const StepCall& c : f.calls) {
        if ((++n & 127u) == 0) platform::preempt_point();
        c.fn(c.object);
      }
    }
  }
}

void pass_by_runs(const Replay& r) {
  for (const PassPlan& p : r.loop_plans) run_pass_plan(p);
}
void pass_by_chains(const Replay& r) {
  for (const PassPlan& p : r.plans) run_pass_plan(p);
}

template <class Cell> void touch(Cell* cell, bool output, float& acc) {
  if constexpr (std::is_same_v<Cell, float>) {
    if (output) *cell = acc; else acc += *cell;
  } else if constexpr (std::is_same_v<Cell, std::int32_t>) {
    if (output) *cell = static_cast<std::int32_t>(acc); else acc += static_cast<float>(*cell);
  } else if constexpr (std::is_same_v<Cell, TimerValue>) {
    if (output) cell->usec = static_cast<std::uint32_t>(acc); else acc += static_cast<float>(cell->usec);
  } else {
    if (output) cell->c[0] = static_cast<char>(acc); else acc += static_cast<float>(cell->c[0]);
  }
}

// The model's kernel through the handles in the block objects: the cells are
// the application's own.
float model_by_handles(const Replay& r) {
  float acc = 0;
  for (const Replay::ModelStep& s : r.model_steps)
    for (std::uint32_t k = 0; k < s.count; ++k) {
      const Replay::ModelPin& p = r.handle_pins[s.first + k];
      void* cell = *reinterpret_cast<void* const*>(s.object + p.where);
      switch (p.kind) {
        case Replay::kReal: touch(static_cast<float*>(cell), p.output, acc); break;
        case Replay::kWord: touch(static_cast<std::int32_t*>(cell), p.output, acc); break;
        case Replay::kTimer: touch(static_cast<TimerValue*>(cell), p.output, acc); break;
        case Replay::kText: touch(static_cast<Text40*>(cell), p.output, acc); break;
      }
    }
  return acc;
}

// The model's kernel through a flat table of cell indices into packed arrays.
float model_by_indices(Replay& r) {
  float acc = 0;
  float* reals = r.reals.data();
  std::int32_t* words = r.words.data();
  TimerValue* timers = r.timers.data();
  Text40* texts = r.texts.data();
  for (const Replay::ModelStep& s : r.model_steps)
    for (std::uint32_t k = 0; k < s.count; ++k) {
      const Replay::ModelPin& p = r.index_pins[s.first + k];
      switch (p.kind) {
        case Replay::kReal: touch(reals + p.where, p.output, acc); break;
        case Replay::kWord: touch(words + p.where, p.output, acc); break;
        case Replay::kTimer: touch(timers + p.where, p.output, acc); break;
        case Replay::kText: touch(texts + p.where, p.output, acc); break;
      }
    }
  return acc;
}

enum Form { kCalls, kRuns, kChains, kHandles, kIndices };

void BM_Replay(benchmark::State& state) {
  Replay& r = replay();
  const auto form = static_cast<Form>(state.range(0));
  const bool cold = state.range(1) != 0;
  const LoadedApp& a = *loaded_app();
  for (auto _ : state) {
    if (cold) {
      state.PauseTiming();
      r.evict();
      state.ResumeTiming();
    }
    switch (form) {
      case kCalls: pass_by_calls(a); break;
      case kRuns: pass_by_runs(r); break;
      case kChains: pass_by_chains(r); break;
      case kHandles: benchmark::DoNotOptimize(model_by_handles(r)); break;
      case kIndices: benchmark::DoNotOptimize(model_by_indices(r)); break;
    }
    benchmark::ClobberMemory();
  }
  state.counters["ns_per_step"] = benchmark::Counter(static_cast<double>(state.iterations() * r.steps),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["steps"] = static_cast<double>(r.steps);
  std::size_t runs = 0;
  std::size_t chains = 0;
  for (const PassPlan& p : r.plans) runs += p.runs, chains += p.chains;
  state.counters["calls"] = static_cast<double>(form == kRuns ? runs : form == kChains ? chains : r.steps);
}

void forms(benchmark::internal::Benchmark* b) {
  b->ArgNames({"form", "cold"});
  for (int cold : {0, 1})
    for (int form : {kCalls, kRuns, kChains, kHandles, kIndices}) b->Args({form, cold});
}
BENCHMARK(BM_Replay)->Apply(forms)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
