// Tick jitter on the real clock, beside its reference in the same run: the
// module's scheduler runs with every registered sheet linked, and its 5 ms
// clock hook notes the host's monotonic time at each call before it releases
// the master clock task; the reference is a bare host thread that sleeps to the
// next 5 ms boundary. The jitter of a tick is how far the time since the
// previous one lies from 5 ms; p50, p99 and the largest are reported in
// microseconds. Ticks late by more than half a period are counted, and so are
// the overruns of the scheduler (a rate group not done when its next frame
// starts stops the application). The ticks the clock did not produce (it
// stands still while the host withholds the CPU) are counted apart, with how
// far the tick count fell behind the host's time over the run.
//   TC_BENCH_JITTER_SECONDS   length of each run (default 600)
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <thread>
#include <vector>

#include "bench/bench_app.h"
#include "loader/tick_summary.h"

namespace {

constexpr std::int64_t kPeriodNs = 5'000'000;

double run_seconds() { return bench_app::seconds_from_env("TC_BENCH_JITTER_SECONDS", 600.0); }

std::int64_t now_ns() { return bench_app::monotonic_ns(); }

// Times of the hook's calls: written by the hook alone (at interrupt level),
// read after the kernel has stopped.
std::vector<std::int64_t> g_ticks;
std::size_t g_count = 0;

int timed_hook(std::intptr_t arg) {
  if (g_count < g_ticks.size()) g_ticks[g_count++] = now_ns();
  return RgSchedDoRun(arg);
}

// Jitter figures of a series of tick times; the first second is left out
// (start-up).
void report(benchmark::State& state, const std::int64_t* t, std::size_t n) {
  std::vector<std::int64_t> dev;
  std::int64_t late = 0;
  for (std::size_t i = 201; i < n; ++i) {
    const std::int64_t d = t[i] - t[i - 1] - kPeriodNs;
    dev.push_back(d < 0 ? -d : d);
    if (d > kPeriodNs / 2) ++late;
  }
  if (dev.empty()) {
    state.SkipWithError("no ticks");
    return;
  }
  std::sort(dev.begin(), dev.end());
  auto pct = [&](double p) { return static_cast<double>(dev[static_cast<std::size_t>(p * (dev.size() - 1))]) / 1e3; };
  state.counters["ticks"] = static_cast<double>(dev.size());
  state.counters["p50_us"] = pct(0.50);
  state.counters["p99_us"] = pct(0.99);
  state.counters["max_us"] = static_cast<double>(dev.back()) / 1e3;
  state.counters["late_ticks"] = static_cast<double>(late);
  // The jitter above is over the ticks produced; what the clock did not
  // produce shows here.
  const loader::TickSummary sum = loader::summarize_ticks(t + 200, n - 200, kPeriodNs);
  state.counters["missed_ticks"] = static_cast<double>(sum.missed);
  state.counters["drift_ms"] = sum.drift_ms;
}

}  // namespace

// The reference: a thread that sleeps to the next 5 ms boundary and notes when it wakes.
static void BM_BareThreadJitter(benchmark::State& state) {
  const double seconds = run_seconds();
  for (auto _ : state) {
    std::vector<std::int64_t> t(static_cast<std::size_t>(seconds * 200.0) + 1);
    std::thread th([&] {
      timespec next{};
      clock_gettime(CLOCK_MONOTONIC, &next);
      for (auto& w : t) {
        next.tv_nsec += kPeriodNs;
        if (next.tv_nsec >= 1'000'000'000) {
          next.tv_nsec -= 1'000'000'000;
          ++next.tv_sec;
        }
        clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
        w = now_ns();
      }
    });
    th.join();
    report(state, t.data(), t.size());
  }
}
BENCHMARK(BM_BareThreadJitter)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// The scheduler with every registered sheet, on the real clock.
static void BM_RealClockJitter(benchmark::State& state) {
  const double seconds = run_seconds();
  for (auto _ : state) {
    g_ticks.assign(static_cast<std::size_t>(seconds * 200.0) + 400, 0);
    g_count = 0;
    if (!bench_app::start(bench_app::Sheets::all, host::ClockMode::real, timed_hook)) {
      state.SkipWithError("link failed");
      break;
    }
    const std::uint64_t paused0 = host::clock_paused_us();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    const std::uint64_t paused = host::clock_paused_us() - paused0;
    bench_app::stop();
    // An overrun leaves its period here (nothing clears it without the slip monitor).
    const bool overrun = SlipSent != 0;
    report(state, g_ticks.data(), g_count);
    state.counters["overruns"] = overrun ? 1 : 0;
    state.counters["clock_paused_ms"] = static_cast<double>(paused) / 1e3;
  }
}
BENCHMARK(BM_RealClockJitter)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

BENCHMARK_MAIN();
