// The scheduler on the real clock for 10 s: tick jitter and the load figures
// that the module itself reports. The figures are printed for the record.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "exec2_fixture.h"
#include "executive/appmain.h"
#include "executive/master_clock.h"
#include "host/kernel.h"
#include "host/platform_services.h"
#include "platform/app_running.h"
#include "platform/ztiobus.h"
#include "support/recording_port.h"

namespace exec2 {
namespace {

// Written by the master clock task on the emulated CPU and read by the test's
// own thread: a hook fired just before the clock is disconnected may still run
// one more pass while the test reads. Each pass fills its own slot and then
// publishes the count, so the slots read are never written again.
constexpr std::size_t kMaxPasses = 2400;
std::array<std::int64_t, kMaxPasses> pass_ns;
std::atomic<std::size_t> passes{0};

// The status words that the pass writes, copied by the pass itself after it
// ends: the test reads the copies, never the cells a late pass may still write.
enum Figure { kTotal, kIdle, kRg10, kRg20, kRg40, kRg80, kRg160, kSlipSent, kInDebt, kRunning, kFigures };
std::array<const std::int32_t*, kRg160 + 1> figure_cells{};
std::array<std::atomic<std::int32_t>, kFigures> figures;

std::int64_t now_ns() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void timed_pass() {
  const std::size_t n = passes.load(std::memory_order_relaxed);
  if (n < kMaxPasses) {
    pass_ns[n] = now_ns();
    passes.store(n + 1, std::memory_order_release);
  }
  MasterClockSched();
  for (std::size_t i = 0; i < figure_cells.size(); ++i) figures[i].store(*figure_cells[i], std::memory_order_relaxed);
  std::int32_t in_debt = 0;
  for (std::uint32_t c : RGSlipCounter) in_debt += static_cast<std::int32_t>(c);
  figures[kInDebt].store(in_debt, std::memory_order_relaxed);
  figures[kSlipSent].store(SlipSent, std::memory_order_relaxed);
  figures[kRunning].store(ApplicationRunning, std::memory_order_relaxed);
}

// The figures' cells: the load figures of the status block.
void name_figure_cells() {
  const char* names[] = {"M_TOT_LOAD", "IDLE_TIME", "RG10_LOAD", "RG20_LOAD", "RG40_LOAD", "RG80_LOAD", "RG160_LOAD"};
  for (std::size_t i = 0; i < figure_cells.size(); ++i)
    figure_cells[i] = &int_pin(std::string("_MASTER._SYS_INFO.") + names[i]);
  for (auto& f : figures) f.store(-1);
}

TEST_F(Exec2Schedule, RealClockTenSeconds) {
  passes.store(0);
  name_figure_cells();
  exec_sched.MasterClockSched = timed_pass;
  const std::uint64_t paused0 = host::clock_paused_us();
  // The board's register file is laid out at its first access (megabytes of
  // fresh memory): before the clock runs, not in the first pass.
  ZTIO_fpgaWrUint16(kWatchdogReg1, 0x5555);
  start(true, true);
  std::this_thread::sleep_for(std::chrono::seconds(10));
  ZTClkConnect(RgSchedDoNotRun, 0);  // at most one pass in flight after this
  const std::size_t n = passes.load(std::memory_order_acquire);
  // The board's clock stands still while the host keeps the emulated CPU's
  // thread off its core: that time has no passes.
  const double paused_ms = static_cast<double>(host::clock_paused_us() - paused0) / 1000.0;
  std::printf("clock paused for the host: %.1f ms\n", paused_ms);
  RecordProperty("clock_paused_ms", static_cast<int>(paused_ms));

  ASSERT_GE(static_cast<double>(n), 0.95 * (10'000.0 - paused_ms) / 5.0);
  std::vector<double> jitter_us;
  // From the third pass on: the first two straddle the open gate.
  for (std::size_t i = 3; i < n; ++i)
    jitter_us.push_back(std::abs(static_cast<double>(pass_ns[i] - pass_ns[i - 1]) / 1000.0 - 5000.0));
  std::sort(jitter_us.begin(), jitter_us.end());
  auto at = [&](double q) { return jitter_us[static_cast<std::size_t>(q * static_cast<double>(jitter_us.size() - 1))]; };
  const double p50 = at(0.50), p99 = at(0.99), max = jitter_us.back();
  const auto fig = [](Figure f) { return figures[f].load(std::memory_order_relaxed); };
  const std::int32_t total = fig(kTotal);
  const std::int32_t idle = fig(kIdle);
  std::printf("real clock, %zu passes in 10 s: tick jitter p50 %.1f us, p99 %.1f us, max %.1f us\n", n,
              p50, p99, max);
  std::printf("reported load: total %d %%, idle %d %%, 10/20/40/80/160 ms %d/%d/%d/%d/%d %%\n", total, idle,
              fig(kRg10), fig(kRg20), fig(kRg40), fig(kRg80), fig(kRg160));
  RecordProperty("jitter_p50_us", static_cast<int>(p50));
  RecordProperty("jitter_p99_us", static_cast<int>(p99));
  RecordProperty("jitter_max_us", static_cast<int>(max));
  RecordProperty("load_total_percent", total);
  RecordProperty("idle_percent", idle);

  // No overrun stop. Frames that ended in debt are printed: on a machine this
  // busy a host thread may be held back past a 10 ms frame now and then, which
  // the leaky bucket tolerates.
  const std::int32_t in_debt = fig(kInDebt);
  std::printf("frames ending in overrun debt: %d\n", in_debt);
  RecordProperty("frames_in_debt", in_debt);
  EXPECT_EQ(fig(kSlipSent), 0);
  EXPECT_EQ(ApplicationRunning, 1);  // written by the fixture's own thread
  // The load figures came at least four times and are percentages.
  EXPECT_GE(total, 0);
  EXPECT_LE(total, 100);
  EXPECT_GT(idle, 0);
  EXPECT_LE(idle, 100);
}

// The clock stands still for time the host withholds from the emulated CPU,
// never for what a task computes itself: a 10 ms pass that computes 35 ms
// (past three frames) stops the schedule.
TEST_F(Exec2Schedule, RealClockPassComputingPastThreeFramesStopsTheSchedule) {
  passes.store(0);
  name_figure_cells();
  exec_sched.MasterClockSched = timed_pass;
  ZTIO_fpgaWrUint16(kWatchdogReg1, 0x5555);
  start(true, false);
  const auto fig = [](Figure f) { return figures[f].load(std::memory_order_relaxed); };
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  ASSERT_EQ(fig(kSlipSent), 0);
  ASSERT_EQ(fig(kRunning), 1);
  const std::uint64_t paused0 = host::clock_paused_us();
  compute_ms[0] = 35;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (fig(kRunning) != 0 && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ZTClkConnect(RgSchedDoNotRun, 0);
  EXPECT_EQ(fig(kRunning), 0);
  EXPECT_EQ(fig(kSlipSent), 10);
  EXPECT_EQ(compute_ms[0], 0) << "the pass computed";
  std::printf("clock paused for the host meanwhile: %.1f ms\n",
              static_cast<double>(host::clock_paused_us() - paused0) / 1000.0);
}

}  // namespace
}  // namespace exec2
