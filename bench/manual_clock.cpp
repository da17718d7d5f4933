// Kernel time against real time on the manual clock: the module's scheduler
// runs with every registered sheet linked (argument 1), or over the empty
// application for comparison (argument 0), one second of kernel time (200
// ticks) per iteration. "x_real_time" is seconds of kernel time per second of
// real time, "us_per_frame" the real time of one 160 ms frame.
#include <benchmark/benchmark.h>

#include "bench/bench_app.h"

namespace {

constexpr int kTicksPerSecond = 200;
constexpr double kFramesPerSecond = 1000.0 / 160.0;

void BM_ManualClock(benchmark::State& state) {
  const auto sheets = state.range(0) != 0 ? bench_app::Sheets::all : bench_app::Sheets::none;
  if (!bench_app::start(sheets, host::ClockMode::manual)) state.SkipWithError("link failed");
  const std::uint32_t passes0 = *rate_group_rows[0].pass_count;
  for (auto _ : state) host::advance_ticks(kTicksPerSecond);
  if (SlipSent != 0 || ApplicationRunning == 0) state.SkipWithError("overrun");
  state.counters["x_real_time"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["us_per_frame"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kFramesPerSecond / 1e6,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["passes_10ms"] = static_cast<double>(*rate_group_rows[0].pass_count - passes0);
  state.counters["variables"] = NUM_dbug_var - 2;
  bench_app::stop();
}
BENCHMARK(BM_ManualClock)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0)->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
