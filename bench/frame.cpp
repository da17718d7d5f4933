// One 160 ms frame (32 ticks) of the empty application: the scheduler's passes,
// the dispatchers' passes with their transfers and ends of pass, and the
// kernel's hand-overs between them, reported per tick.
#include <benchmark/benchmark.h>

#include "bench/bench_app.h"

namespace {

constexpr int kTicksPerFrame = 32;

void per_tick(benchmark::State& state) {
  state.counters["per_tick"] = benchmark::Counter(static_cast<double>(state.iterations()) * kTicksPerFrame,
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

// The whole frame through the kernel: 32 clock interrupts, 32 scheduler passes,
// 31 releases and dispatcher passes.
static void BM_FrameOnKernel(benchmark::State& state) {
  if (!bench_app::start(bench_app::Sheets::none, host::ClockMode::manual)) state.SkipWithError("link failed");
  for (auto _ : state) host::advance_ticks(kTicksPerFrame);
  if (SlipSent != 0) state.SkipWithError("overrun");
  per_tick(state);
  bench_app::stop();
}
BENCHMARK(BM_FrameOnKernel)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

// The frame's executive work alone, in one thread: the 32 scheduler-pass load
// steps and the 31 dispatcher passes (transfers, CAN and task-function steps,
// end of pass, timing record) with their data-log samples.
static void BM_FrameDispatchOnly(benchmark::State& state) {
  host::reset_all();
  record_exec_port();
  link_application(std::make_unique<AppDecl>());
  init_blk_ram();
  InitTaskTimes(kTaskTimeRecords, CPUAffinity);
  static constexpr int kPassesPerFrame[kRateGroups] = {16, 8, 4, 2, 1};
  for (auto _ : state) {
    for (int tick = 0; tick < kTicksPerFrame; ++tick) task_load_step();
    for (int g = 0; g < kRateGroups; ++g)
      for (int k = 0; k < kPassesPerFrame[g]; ++k) {
        dispatcher_sample(g);
        dispatcher_pass(g);
      }
  }
  per_tick(state);
  bench_app::stop();
}
BENCHMARK(BM_FrameDispatchOnly)->Repetitions(5)->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
