#include "loader/tick_recorder.h"

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "executive/appmain.h"
#include "host/kernel.h"
#include "host/platform_services.h"
#include "loader/loader_files.h"
#include "loader/tick_summary.h"

namespace loader {
namespace {

constexpr std::int64_t kPeriodNs = 5'000'000;
constexpr std::size_t kCapacity = 200u * 3600u * 4u;  // four hours of ticks

std::string g_path;
// The record's file, opened (and checked to be a regular file) before the
// start and written at the stop through the same descriptor: nothing put at
// the path meanwhile (a FIFO) can hold the stop.
int g_fd = -1;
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
  std::string why;
  const int fd = open_regular_file(path, "the tick record", true, &why);
  if (fd < 0) {
    *error = why;
    return false;
  }
  if (g_fd >= 0) close(g_fd);
  g_fd = fd;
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

void tick_recorder_write(bool before_start) {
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
  std::string text;
  char line[160];
  auto add = [&](const char* format, auto... values) {
    std::snprintf(line, sizeof line, format, values...);
    text += line;
  };
  add("ticks %zu\nstarts %zu\n", n, g_start_at.size());
  if (before_start) {
    text += "no intervals: the loader stopped before the application started\n";
  } else if (dev.empty()) {
    text += "no intervals: the application stopped before its clock had ticked twice in a start\n";
  } else {
    add("p50_us %.1f\np99_us %.1f\nmax_us %.1f\nlate %zu\nlate_1ms %zu\n", pct(0.50), pct(0.99),
        static_cast<double>(dev.back()) / 1000.0, late, over_1ms);
    add("missed %zu\ndrift_ms %.1f\npaused_ms %.1f\n", sum.missed, sum.drift_ms, paused_ms);
  }
  // Last, as the one line of several numbers: a reader of "name value"
  // pairs has every figure before it.
  text += "ticks_by_start";
  for (std::size_t k = 0; k < g_start_at.size(); ++k)
    add(" %zu", (k + 1 < g_start_at.size() ? g_start_at[k + 1] : n) - g_start_at[k]);
  text += "\n";
  if (g_fd < 0) return;
  if (ftruncate(g_fd, 0) != 0 || lseek(g_fd, 0, SEEK_SET) != 0 || !write_all(g_fd, text))
    std::fprintf(stderr, "controller: cannot write the tick record '%s': %s\n", g_path.c_str(), std::strerror(errno));
}

}  // namespace loader
