// What the host takes from a thread that never yields: a bare loop reads the
// monotonic clock and its own processor-time clock back to back and notes
// every gap between two readings over 0.5 ms. On a host that lends its cores
// (a virtual machine), a gap is time the core was taken away; `cpu_share` is
// how much of the gaps the thread's processor-time clock counted as its own
// (1: all of it, so that no processor-time measure on this host can tell a
// stolen millisecond from a computed one). The kernel's preemption watchdog
// measures in that clock.
//   TC_BENCH_GAP_SECONDS   length of the run (default 10)
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

double run_seconds() {
  const char* s = std::getenv("TC_BENCH_GAP_SECONDS");
  const double v = s ? std::atof(s) : 10.0;
  return v > 0 ? v : 10.0;
}

std::int64_t read_ns(clockid_t clock) {
  timespec ts{};
  clock_gettime(clock, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

void BM_HostGaps(benchmark::State& state) {
  const auto length = static_cast<std::int64_t>(run_seconds() * 1e9);
  for (auto _ : state) {
    std::int64_t gaps = 0, over_1ms = 0, longest = 0, gap_wall = 0, gap_cpu = 0;
    const std::int64_t start = read_ns(CLOCK_MONOTONIC);
    std::int64_t wall = start, cpu = read_ns(CLOCK_THREAD_CPUTIME_ID);
    while (wall - start < length) {
      const std::int64_t w = read_ns(CLOCK_MONOTONIC);
      const std::int64_t c = read_ns(CLOCK_THREAD_CPUTIME_ID);
      if (w - wall > 500'000) {
        ++gaps;
        over_1ms += w - wall > 1'000'000 ? 1 : 0;
        longest = std::max(longest, w - wall);
        gap_wall += w - wall;
        gap_cpu += c - cpu;
      }
      wall = w;
      cpu = c;
    }
    state.counters["gaps_over_0.5ms"] = static_cast<double>(gaps);
    state.counters["gaps_over_1ms"] = static_cast<double>(over_1ms);
    state.counters["longest_us"] = static_cast<double>(longest) / 1e3;
    state.counters["cpu_share"] = gap_wall > 0 ? static_cast<double>(gap_cpu) / static_cast<double>(gap_wall) : 0.0;
  }
}
BENCHMARK(BM_HostGaps)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
