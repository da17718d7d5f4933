/*
 * Checks the semaphore calls on a simulated kernel: waiting, signalling, flushing, closing and
 * counting. Each waiter is a process that stores its wait's answer and the tick it returned at in
 * a Waiter owned by the test. The test starts waiters, lets them run until they block, acts on the
 * semaphore, and runs the kernel again before reading the answers.
 */
#include <vector>

#include "host/kernel.h"
#include "platform/ztosproc.h"
#include "platform/ztossem.h"
#include "ztos_fixture.h"

namespace {

struct Waiter {
  std::int32_t sem;
  std::int32_t timeout_ms;
  // 99 is no answer of the wait, so finding it later means the wait has not returned.
  std::int32_t result = 99;
  std::uint64_t tick = 0;
};

void wait_entry(std::intptr_t p) {
  auto* w = reinterpret_cast<Waiter*>(p);
  w->result = ZTOS_WaitSemaphore(w->sem, w->timeout_ms);
  w->tick = host::tick_count();
}

// The process gets the Waiter's address, so the object must stay in place until the wait ends or
// the process is killed.
std::int32_t start_waiter(Waiter& w, std::int32_t priority = 50) {
  return ZTOS_CreateProcess(wait_entry, 4096, priority, "waiter", reinterpret_cast<std::intptr_t>(&w));
}

}  // namespace

TEST_F(ZtosTest, ZeroOrSubTickWaitOnAnEmptySemaphoreFailsAtOnce) {
  const std::int32_t s = ZTOS_CreateSemaphore("s", 0, 1);
  // At 200 ticks/s, 4 ms is less than a tick and becomes 0, a poll that does not block.
  for (std::int32_t ms : {0, 1, 4}) {
    Waiter w{s, ms};
    start_waiter(w);
    host::run_until_idle();  // no tick passes
    EXPECT_EQ(w.result, -1) << ms;
    EXPECT_EQ(w.tick, 0u);
  }
  ZTOS_SignalSemaphore(s);
  Waiter w{s, 0};
  start_waiter(w);
  host::run_until_idle();
  EXPECT_EQ(w.result, 0);
}

TEST_F(ZtosTest, TimedWaitExpiresAfterItsTicks) {
  const std::int32_t s = ZTOS_CreateSemaphore("s", 0, 1);
  Waiter w{s, 20};  // 4 ticks at 200 ticks/s
  start_waiter(w);
  host::advance_ticks(3);
  EXPECT_EQ(w.result, 99);
  host::advance_ticks(1);
  EXPECT_EQ(w.result, -1);
  EXPECT_EQ(w.tick, 4u);
}

TEST_F(ZtosTest, WaitTicksAreFormedWithoutOverflow) {
  struct Case {
    std::int32_t ms, rate, ticks;
  };
  // 2147483647 x 200 exceeds 32 bits, so the product is formed wider. The result is still cut to
  // 32 bits: the last row's 10,000,000,000 ticks become 1410065408.
  for (const Case& c : std::vector<Case>{{4, 200, 0},
                                         {5, 200, 1},
                                         {999, 200, 199},
                                         {-5, 200, -1},
                                         {2147483647, 1000, 2147483647},
                                         {2147483647, 200, 429496729},
                                         {100000000, 100000, 1410065408}})
    EXPECT_EQ(ZTOS_WaitTicks(c.ms, c.rate), c.ticks) << c.ms << " ms at " << c.rate;
}

TEST_F(ZtosTest, FlushReleasesEveryWaiterAndLeavesTheCount) {
  const std::int32_t s = ZTOS_CreateSemaphore("app_inited", 0, 500);
  std::vector<Waiter> w(3, Waiter{s, -1});
  for (auto& x : w) start_waiter(x);
  host::run_until_idle();
  // The count is -1 although three processes wait: it says that there are waiters, not how many.
  EXPECT_EQ(ZTOS_SemaphoreCount(s), -1);
  EXPECT_EQ(ZTOS_FlushSemaphore(s), 1);
  host::run_until_idle();
  for (const auto& x : w) EXPECT_EQ(x.result, 0);
  EXPECT_EQ(ZTOS_SemaphoreCount(s), 0);
  ZTOS_SignalnSemaphore(s, 2);
  // With nobody waiting, a flush succeeds and changes nothing, so the two signals remain.
  EXPECT_EQ(ZTOS_FlushSemaphore(s), 1);
  EXPECT_EQ(ZTOS_SemaphoreCount(s), 2);
}

TEST_F(ZtosTest, CloseReleasesWaitersWithAnError) {
  const std::int32_t s = ZTOS_CreateSemaphore("s", 0, 1);
  Waiter forever{s, -1}, timed{s, 1000};
  start_waiter(forever);
  start_waiter(timed);
  host::run_until_idle();
  EXPECT_EQ(ZTOS_CloseSemaphore(s), 1);
  host::run_until_idle();
  EXPECT_EQ(forever.result, -1);
  EXPECT_EQ(timed.result, -1);
  // Closing again still answers 1, while signalling or flushing the closed semaphore answers 0.
  EXPECT_EQ(ZTOS_CloseSemaphore(s), 1);
  EXPECT_EQ(ZTOS_SignalSemaphore(s), 0);
  EXPECT_EQ(ZTOS_FlushSemaphore(s), 0);
  EXPECT_EQ(ZTOS_SignalnSemaphore(s, 1), 0);
}

TEST_F(ZtosTest, SignalWakesTheHigherPriorityWaiter) {
  const std::int32_t s = ZTOS_CreateSemaphore("s", 0, 1);
  Waiter low{s, -1}, high{s, -1};
  // The low-priority waiter queues first, so waking in order of arrival would pick the wrong one;
  // a smaller number is a higher priority.
  start_waiter(low, 80);
  start_waiter(high, 30);
  host::run_until_idle();
  ZTOS_SignalSemaphore(s);
  host::run_until_idle();
  EXPECT_EQ(high.result, 0);
  EXPECT_EQ(low.result, 99);
}

TEST_F(ZtosTest, CountsAndTheUnenforcedMaximum) {
  const std::int32_t s = ZTOS_CreateSemaphore("s", 0, 1);
  EXPECT_EQ(ZTOS_SignalnSemaphore(s, 0), 1);
  EXPECT_EQ(ZTOS_SignalnSemaphore(s, -3), 1);
  EXPECT_EQ(ZTOS_SemaphoreCount(s), 0);
  Waiter first{s, -1};
  start_waiter(first);
  host::run_until_idle();
  EXPECT_EQ(first.result, 99);  // blocks
  EXPECT_EQ(ZTOS_SignalSemaphore(s), 1);
  // The first signal goes to the blocked waiter, so only this one is left in the count.
  EXPECT_EQ(ZTOS_SignalSemaphore(s), 1);
  EXPECT_EQ(ZTOS_SemaphoreCount(s), 1);
  Waiter second{s, -1};
  start_waiter(second);
  host::run_until_idle();
  EXPECT_EQ(first.result, 0);
  EXPECT_EQ(second.result, 0);
  EXPECT_EQ(ZTOS_SemaphoreCount(s), 0);
  // Opening by name finds nothing even though a semaphore was created as "s", and the calls built
  // on it fail.
  EXPECT_EQ(ZTOS_OpenSemaphore("s"), 0);
  EXPECT_EQ(ZTOS_OpenAndSignalSemaphore("s"), -1);
  EXPECT_EQ(ZTOS_OpenAndSignalnSemaphore("s", 2), -1);
  EXPECT_EQ(ZTOS_OpenAndWaitSemaphore("s", 0), -1);
}

TEST_F(ZtosTest, DeletingAWaitingProcessTakesItOffTheQueue) {
  const std::int32_t s = ZTOS_CreateSemaphore("s", 0, 1);
  Waiter w{s, -1};
  const std::int32_t id = start_waiter(w);
  host::run_until_idle();
  EXPECT_EQ(ZTOS_KillProcess(id), 1);
  host::run_until_idle();
  EXPECT_EQ(ZTOS_GetProcessStatus(id), 0);
  // A count of 0 rather than -1 shows that the killed process no longer waits in the queue.
  EXPECT_EQ(ZTOS_SemaphoreCount(s), 0);
  EXPECT_EQ(w.result, 99);
}
