#include "loader/tick_recorder.h"

#include <time.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "executive/appmain.h"
#include "host/kernel.h"
#include "host/platform_services.h"
#include "loader/tick_summary.h"

namespace loader {
namespace {

constexpr std::int64_t kPeriodNs = 5'000'000;
constexpr std::size_t kCapacity = 200u * 3600u * 4u;  // four hours of ticks

std::string g_path;
std::vector<std::int64_t> g_times;  // sized once, before the hook runs
std::atomic<std::size_t> g_count{0};
// Where each start's ticks begin in g_times: the time between a start's last
// tick and the next start's first (a reset's stop and start) is no interval.
std::vector<std::size_t> g_start_at;
std::uint64_t g_paused_at_start = 0;  // the clock's paused time when recording began

// The clock hook: one clock read and one table cell, then the scheduler.
int recording_hook(std::intptr_t arg) {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  const std::size_t n = g_count.load(std::memory_order_relaxed);
  if (n < g_times.size()) {
    g_times[n] = static_cast<std::int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
    g_count.store(n + 1, std::memory_order_release);
  }
  return RgSchedDoRun(arg);
}

}  // namespace

bool tick_recorder_open(const std::string& path, std::string* error) {
  std::FILE* f = std::fopen(path.c_str(), "w");
  if (!f) {
    *error = "cannot write the tick record '" + path + "'";
    return false;
  }
  std::fclose(f);
  g_path = path;
  g_times.assign(kCapacity, 0);
  g_count.store(0);
  g_start_at.clear();
  g_start_at.reserve(1024);
  g_paused_at_start = host::clock_paused_us();
  return true;
}

void tick_recorder_start() {
  if (g_path.empty()) return;
  // Called while the scheduler's hook, not this one, is connected: the count
  // stands still.
  g_start_at.push_back(g_count.load(std::memory_order_acquire));
  ZTClkConnect(recording_hook, 0);
}

void tick_recorder_write() {
  if (g_path.empty()) return;
  const std::size_t n = g_count.load(std::memory_order_acquire);
  std::vector<std::int64_t> dev;
  std::size_t late = 0;
  std::size_t over_1ms = 0;  // intervals over 6 ms
  TickSummary sum;
  for (std::size_t k = 0; k < g_start_at.size(); ++k) {
    const std::size_t from = g_start_at[k];
    const std::size_t to = k + 1 < g_start_at.size() ? g_start_at[k + 1] : n;
    for (std::size_t i = from + 1; i < to; ++i) {
      const std::int64_t dt = g_times[i] - g_times[i - 1];
      dev.push_back(dt > kPeriodNs ? dt - kPeriodNs : kPeriodNs - dt);
      if (dt > kPeriodNs + kPeriodNs / 2) ++late;
      if (dt > kPeriodNs + 1'000'000) ++over_1ms;
    }
    const TickSummary one = summarize_ticks(g_times.data() + from, to - from, kPeriodNs);
    sum.missed += one.missed;
    sum.drift_ms += one.drift_ms;
  }
  std::sort(dev.begin(), dev.end());
  auto pct = [&](double p) -> double {
    const std::size_t at = std::min(dev.size() - 1, static_cast<std::size_t>(p * static_cast<double>(dev.size())));
    return static_cast<double>(dev[at]) / 1000.0;
  };
  const double paused_ms = static_cast<double>(host::clock_paused_us() - g_paused_at_start) / 1000.0;
  std::FILE* f = std::fopen(g_path.c_str(), "w");
  if (!f) return;
  std::fprintf(f, "ticks %zu\nstarts %zu\n", n, g_start_at.size());
  if (dev.empty()) {
    std::fprintf(f, "no intervals: the application stopped before its clock had ticked twice in a start\n");
  } else {
    std::fprintf(f, "p50_us %.1f\np99_us %.1f\nmax_us %.1f\nlate %zu\nlate_1ms %zu\n", pct(0.50), pct(0.99),
                 static_cast<double>(dev.back()) / 1000.0, late, over_1ms);
    std::fprintf(f, "missed %zu\ndrift_ms %.1f\npaused_ms %.1f\n", sum.missed, sum.drift_ms, paused_ms);
  }
  // Last, as the one line of several numbers: a reader of "name value"
  // pairs has every figure before it.
  std::fprintf(f, "ticks_by_start");
  for (std::size_t k = 0; k < g_start_at.size(); ++k)
    std::fprintf(f, " %zu", (k + 1 < g_start_at.size() ? g_start_at[k + 1] : n) - g_start_at[k]);
  std::fputc('\n', f);
  std::fclose(f);
}

}  // namespace loader
