// One 160 ms frame of the full application on the manual clock: every
// registered sheet linked, the clock advanced by 160 ms (the 10 ms group's 16
// passes, the slower groups' passes, the scheduler's ticks and the kernel's
// hand-overs), reported per frame and per 10 ms pass.
#include <benchmark/benchmark.h>

#include "bench/bench_app.h"

namespace {

constexpr int kTicksPerFrame = 32;     // 5 ms clock ticks in 160 ms

}  // namespace

// Wall time and CPU time of the frame through the kernel. The tasks run in
// host threads of their own, so CPU time is the whole process's.
static void BM_FullFrame(benchmark::State& state) {
  if (!bench_app::start(bench_app::Sheets::all, host::ClockMode::manual)) {
    state.SkipWithError("link failed");
    return;
  }
  host::advance_ticks(kTicksPerFrame);  // one frame before timing: first passes
  for (auto _ : state) host::advance_ticks(kTicksPerFrame);
  if (SlipSent != 0) state.SkipWithError("overrun");
  bench_app::stop();
}
BENCHMARK(BM_FullFrame)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime()->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
