/*
 * Checks how sleep calls turn a duration into kernel tick delays, on a simulated kernel whose
 * ticks advance only on request. A process is created to sleep, run until idle, and then either
 * its wake-up tick or the recorded delays are compared.
 */
#include <vector>

#include "host/kernel.h"
#include "platform/ztosleep.h"
#include "platform/ztosproc.h"
#include "ztos_fixture.h"

namespace {

std::uint32_t g_ms;
std::uint64_t g_woke;

void sleep_ms(std::intptr_t) {
  ZTOS_SleepMillisec(g_ms);
  g_woke = host::tick_count();
}

}  // namespace

// At 200 ticks/s, 1 and 4 ms come to no whole tick and are raised to one, as is 0; 5 ms is exactly
// one.
TEST_F(ZtosTest, ShortSleepsWakeExactlyOneTickLater) {
  for (std::uint32_t ms : {0u, 1u, 4u, 5u}) {
    g_ms = ms;
    g_woke = 0;
    const std::uint64_t start = host::tick_count();
    ZTOS_CreateProcess(sleep_ms, 4096, 50, "sleeper", 0);
    host::run_until_idle();
    EXPECT_EQ(g_woke, 0u) << ms;
    host::advance_ticks(1);
    EXPECT_EQ(g_woke, start + 1) << ms;
  }
}

TEST_F(ZtosTest, MillisecondsBecomeTicksInUnsigned32BitArithmetic) {
  struct Case {
    int rate;
    std::uint32_t ms, ticks;
  };
  host::record_delays(true);
  // In the last row 5,000,000 x 1000 wraps at 32 bits to 705,032,704, and dividing by 1000 leaves
  // 705,032.
  const std::vector<Case> cases = {
      {200, 0, 1}, {200, 4, 1}, {200, 10, 2}, {200, 999, 199}, {1000, 5'000'000, 705'032}};
  for (const Case& c : cases) {
    host::set_clock_rate(c.rate);
    g_ms = c.ms;
    ZTOS_CreateProcess(sleep_ms, 4096, 50, "sleeper", 0);
    host::run_until_idle();
  }
  std::vector<std::uint32_t> expected;
  for (const Case& c : cases) expected.push_back(c.ticks);
  EXPECT_EQ(host::recorded_delays(), expected);
}

TEST_F(ZtosTest, LongSleepsAreCutIntoChunksThatFit32Bits) {
  struct Case {
    std::int32_t (*sleep)(std::uint32_t);
    std::uint32_t amount;
    std::vector<std::uint32_t> delays;
  };
  std::vector<std::uint32_t> minutes(899, 2'000'000'000u);
  minutes.push_back(400'000'000u);  // 2,000,000 s at 200 ticks/s
  minutes.push_back(12'000u);       // the last minute
  const std::vector<Case> cases = {
      {ZTOS_SleepSeconds, 0, {0}},
      {ZTOS_SleepSeconds, 2'000'000, {400'000'000u}},
      {ZTOS_SleepSeconds, 2'000'001, {2'000'000'000u, 200u}},
      {ZTOS_SleepMinutes, 30'000'001, minutes},
      {ZTOS_SleepHours, 1, {720'000u}},
  };
  // Static because the process entry is a lambda without captures and can reach nothing local.
  static Case const* current;
  static std::int32_t result;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.amount);
    // The reset returns the tick count to 0, which lets the final check compare it directly with
    // the total.
    host::kernel_reset();
    host::record_delays(true);
    current = &c;
    result = 99;
    ZTOS_CreateProcess([](std::intptr_t) { result = current->sleep(current->amount); }, 4096, 50,
                       "long", 0);
    // 64 bits are needed, as the delays of the minutes case add up far beyond 32.
    std::uint64_t total = 0;
    for (std::uint32_t d : c.delays) total += d;
    host::advance_ticks(total);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(host::recorded_delays(), c.delays);
    EXPECT_EQ(host::tick_count(), total);
  }
}

TEST_F(ZtosTest, SleepOutsideAProcessFails) { EXPECT_EQ(ZTOS_SleepMillisec(10), -1); }
