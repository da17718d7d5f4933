// Kernel time against real time on the manual clock: the module's scheduler
// runs with every registered sheet linked (argument 1), or over the empty
// application for comparison (argument 0), one second of kernel time (200
// ticks) per iteration. "x_real_time" is seconds of kernel time per second of
// real time, "us_per_frame" the real time of one 160 ms frame.
// "cpu_us_per_frame" is the processor time the whole process took for a frame
// (every thread: the CPU thread, this one, any other), and "cpu_share" that
// time against the real time: on a busy host, whose other processes share the
// pinned core, a share below 1 says how much of the real time went to them,
// so the processor time is the figure to compare across runs.
#include <benchmark/benchmark.h>
#include <time.h>

#include "bench/bench_app.h"

namespace {

constexpr int kTicksPerSecond = 200;
constexpr double kFramesPerSecond = 1000.0 / 160.0;

std::int64_t process_cpu_ns() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

void BM_ManualClock(benchmark::State& state) {
  const auto sheets = state.range(0) != 0 ? bench_app::Sheets::all : bench_app::Sheets::none;
  if (!bench_app::start(sheets, host::ClockMode::manual)) state.SkipWithError("link failed");
  const std::uint32_t passes0 = *rate_group_rows[0].pass_count;
  const std::int64_t wall0 = bench_app::monotonic_ns();
  const std::int64_t cpu0 = process_cpu_ns();
  for (auto _ : state) host::advance_ticks(kTicksPerSecond);
  const double cpu_s = static_cast<double>(process_cpu_ns() - cpu0) / 1e9;
  const double wall_s = static_cast<double>(bench_app::monotonic_ns() - wall0) / 1e9;
  if (SlipSent != 0 || ApplicationRunning == 0) state.SkipWithError("overrun");
  state.counters["x_real_time"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["us_per_frame"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kFramesPerSecond / 1e6,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  const double frames = static_cast<double>(state.iterations()) * kFramesPerSecond;
  if (frames > 0 && wall_s > 0) {
    state.counters["cpu_us_per_frame"] = cpu_s * 1e6 / frames;
    state.counters["cpu_share"] = cpu_s / wall_s;
  }
  state.counters["passes_10ms"] = static_cast<double>(*rate_group_rows[0].pass_count - passes0);
  state.counters["variables"] = NUM_dbug_var - 2;
  bench_app::stop();
}
BENCHMARK(BM_ManualClock)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0)->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
