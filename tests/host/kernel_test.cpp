#include <atomic>
#include <chrono>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

#include "host/kernel.h"
#include "host/kernel_detail.h"
#include "host/kernel_fixture.h"

using namespace host;

namespace {

// Task order log; written only by tasks (on the CPU) and read after run_until_idle.
std::string g_log;

TaskId spawn(const char* name, int prio, std::function<void()> f) {
  return task_spawn(name, prio, 0, 0, std::move(f));
}

}  // namespace

TEST_F(KernelTest, HighestPriorityRunsFirstAndEqualPrioritiesInArrivalOrder) {
  g_log.clear();
  const SemId gate = sem_create(0);
  // A high-priority task holds the CPU while the others are created.
  spawn("starter", 1, [&] {
    spawn("c", 30, [] { g_log += 'c'; });
    spawn("a1", 10, [] { g_log += "a1"; });
    spawn("b", 20, [] { g_log += 'b'; });
    spawn("a2", 10, [] { g_log += "a2"; });
    g_log += 's';
    sem_take(gate, kNoWait);
  });
  run_until_idle();
  EXPECT_EQ(g_log, "sa1a2bc");
}

TEST_F(KernelTest, GiveHandsTheCpuToAHigherWaiterAtOnce) {
  g_log.clear();
  const SemId s = sem_create(0);
  spawn("high", 10, [s] {
    g_log += "h-wait ";
    sem_take(s, kWaitForever);
    g_log += "h-run ";
  });
  spawn("low", 50, [s] {
    g_log += "l-give ";
    sem_give(s);
    g_log += "l-after ";
  });
  run_until_idle();
  EXPECT_EQ(g_log, "h-wait l-give h-run l-after ");
}

TEST_F(KernelTest, GiveWakesTheHigherOfTwoWaitersWhateverTheirArrival) {
  g_log.clear();
  const SemId s = sem_create(0);
  spawn("low", 60, [s] {
    sem_take(s, kWaitForever);
    g_log += 'L';
  });
  spawn("high", 40, [s] {
    sem_take(s, kWaitForever);
    g_log += 'H';
  });
  run_until_idle();
  ASSERT_TRUE(sem_give(s));
  run_until_idle();
  EXPECT_EQ(g_log, "H");
  ASSERT_TRUE(sem_give(s));
  run_until_idle();
  EXPECT_EQ(g_log, "HL");
}

TEST_F(KernelTest, TaskLockKeepsTheCpuUntilUnlock) {
  g_log.clear();
  spawn("locker", 100, [] {
    task_lock();
    spawn("urgent", 10, [] { g_log += 'U'; });
    preempt_point();
    g_log += 'L';
    task_unlock();
    g_log += 'l';
  });
  run_until_idle();
  EXPECT_EQ(g_log, "LUl");
}

TEST_F(KernelTest, PreemptPointYieldsOnlyToHigherPriority) {
  g_log.clear();
  const SemId s = sem_create(0);
  spawn("worker", 100, [s] {
    spawn("peer", 100, [] { g_log += 'p'; });
    spawn("urgent", 10, [s] {
      sem_take(s, kWaitForever);
      g_log += 'U';
    });
    sem_give(s);  // urgent runs here, inside the call
    g_log += '1';
    preempt_point();  // peer has the same priority: no switch
    g_log += '2';
  });
  run_until_idle();
  EXPECT_EQ(g_log, "U12p");
}

TEST_F(KernelTest, InterruptWaitsForTheLockHolderAndRunsAtUnlock) {
  std::atomic<bool> locked{false};
  bool handler_ran = false;
  bool ran_while_locked = false;
  bool ran_before_unlock_returned = false;
  bool in_lock = false;
  spawn("locker", 50, [&] {
    const int key = int_lock();
    in_lock = true;
    locked = true;
    // Held until the interrupt waits for the CPU (a busy host may hold the
    // interrupting thread off its core for long), 20 ms at least.
    const auto wall_end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    const auto waiting = [&] {
      return detail::kernel().irq_waiting.load() != 0 || std::chrono::steady_clock::now() >= wall_end;
    };
    for (int i = 0; i < 20 || !waiting(); ++i) {
      preempt_point();  // no hand-over under the interrupt lock
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    in_lock = false;
    int_unlock(key);
    ran_before_unlock_returned = handler_ran;
  });
  std::thread source([&] {
    while (!locked) std::this_thread::yield();
    run_interrupt([&] {
      ran_while_locked = in_lock;
      handler_ran = true;
    });
  });
  source.join();
  run_until_idle();
  EXPECT_TRUE(handler_ran);
  EXPECT_FALSE(ran_while_locked);
  EXPECT_TRUE(ran_before_unlock_returned);
}

TEST_F(KernelTest, InterruptLockNestsByKeys) {
  std::vector<bool> states;
  spawn("nester", 50, [&] {
    const int k1 = int_lock();
    const int k2 = int_lock();
    states.push_back(int_locked());
    int_unlock(k2);
    states.push_back(int_locked());
    int_unlock(k1);
    states.push_back(int_locked());
  });
  run_until_idle();
  EXPECT_EQ(states, (std::vector<bool>{true, true, false}));
}

// Two tasks and an interrupt source share plain variables; if two of them ever ran
// at once the owner check would fail (and ThreadSanitizer would report a race).
TEST_F(KernelTest, NoTwoContextsEverRunAtOnce) {
  int owner = 0;
  long counter = 0;
  int overlaps = 0;
  bool stop = false;
  auto section = [&](int me) {
    owner = me;
    volatile int sink = 0;
    for (int spin = 0; spin < 200; ++spin) sink = sink + spin;
    if (owner != me) ++overlaps;
    ++counter;
  };
  auto worker = [&](int me, int wait_ticks) {
    return [&, me, wait_ticks] {
      while (true) {
        section(me);
        preempt_point();
        section(me);
        if (stop) return;
        task_delay(static_cast<std::uint32_t>(wait_ticks));
      }
    };
  };
  set_clock_mode(ClockMode::real);
  spawn("fast", 20, worker(1, 1));
  spawn("slow", 40, worker(2, 0));
  std::thread source([&] {
    for (int i = 0; i < 200; ++i) {
      run_interrupt([&] { section(3); });
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    run_interrupt([&] { stop = true; });
  });
  source.join();
  set_clock_mode(ClockMode::manual);
  advance_ticks(2);
  run_interrupt([&] {
    EXPECT_EQ(overlaps, 0);
    EXPECT_GT(counter, 200);
  });
}

TEST_F(KernelTest, ManualClockWakesDelaysOnTheirTick) {
  std::vector<std::uint64_t> woke;
  spawn("sleeper", 50, [&] {
    task_delay(3);
    woke.push_back(tick_count());
    task_delay(1);
    woke.push_back(tick_count());
  });
  advance_ticks(2);
  EXPECT_STREQ(task_status_text(1), "DELAY");
  advance_ticks(1);
  EXPECT_EQ(woke, (std::vector<std::uint64_t>{3}));
  advance_ticks(5);
  EXPECT_EQ(woke, (std::vector<std::uint64_t>{3, 4}));
  EXPECT_EQ(kernel_time_us(), 8u * 5000u);
}

TEST_F(KernelTest, TakeTimesOutOnItsTick) {
  SemResult r = SemResult::failed;
  std::uint64_t at = 0;
  const SemId s = sem_create(0);
  spawn("waiter", 50, [&] {
    r = sem_take(s, 4);
    at = tick_count();
  });
  advance_ticks(3);
  EXPECT_STREQ(task_status_text(1), "PEND+T");
  advance_ticks(1);
  EXPECT_EQ(r, SemResult::timed_out);
  EXPECT_EQ(at, 4u);
}

TEST_F(KernelTest, ClockHookRunsEveryFiveMillisecondsOfKernelTime) {
  static int hooks;
  hooks = 0;
  set_clock_hook([](std::intptr_t arg) { return hooks += static_cast<int>(arg); }, 1);
  advance_ticks(10);  // 50 ms at 200 ticks/s
  EXPECT_EQ(hooks, 10);
  set_clock_rate(1000);
  advance_ticks(10);  // 10 ms more
  EXPECT_EQ(hooks, 12);
  set_clock_rate(100);
  advance_ticks(1);  // one 10 ms tick: two hooks
  EXPECT_EQ(hooks, 14);
  set_clock_hook(nullptr, 0);
  advance_ticks(4);
  EXPECT_EQ(hooks, 14);
}

TEST_F(KernelTest, RealClockTicksAndFiresTheHook) {
  static std::atomic<int> hooks;
  hooks = 0;
  set_clock_hook([](std::intptr_t) { return ++hooks; }, 0);
  std::uint64_t ticks_seen = 0;
  spawn("sleeper", 50, [&] {
    task_delay(10);  // 50 ms
    ticks_seen = tick_count();
  });
  const std::uint64_t t0 = kernel_time_us();
  const std::uint64_t paused0 = clock_paused_us();
  set_clock_mode(ClockMode::real);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  set_clock_mode(ClockMode::manual);
  run_until_idle();
  EXPECT_GE(ticks_seen, 10u);
  // Kernel time follows the host clock, but for the pauses of a busy host.
  EXPECT_GE(kernel_time_us() - t0 + (clock_paused_us() - paused0), 200'000u);
  EXPECT_GE(hooks.load(), 10);
  EXPECT_LE(hooks.load(), 60);
}

namespace {

// Runs the real clock until `done` (at most 10 s), then lets the tasks end on
// the manual clock.
void run_real_clock_until(const std::atomic<bool>& done) {
  set_clock_mode(ClockMode::real);
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  set_clock_mode(ClockMode::manual);
  advance_ticks(2);
}

// On the real clock, a task of priority 50 computes with `point` as its only
// hand-over point, while one of priority 10 sleeps a tick at a time: how often
// the sleeper woke while the other computed, not counting the first `skip` of
// the board's time (kernel_time_us). The computation goes on until the sleeper
// has woken `wanted` times meanwhile, or 60 s of wall time: without preemption
// at the points it never wakes meanwhile, and on a busy host the ticks come as
// the host lets them (how regularly they come is the benchmarks' matter).
int wakes_while_computing(std::chrono::milliseconds skip, int wanted, void (*point)()) {
  std::atomic<bool> computing{false};
  std::atomic<bool> done{false};
  std::atomic<int> wakes_during{0};
  spawn("ticker", 10, [&] {
    while (!done) {
      task_delay(1);
      if (computing) ++wakes_during;
    }
  });
  spawn("cruncher", 50, [&] {
    const auto wall_end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    const std::uint64_t start_us = kernel_time_us();
    const auto board = [&] { return std::chrono::microseconds(kernel_time_us() - start_us); };
    while ((!computing || wakes_during < wanted) && std::chrono::steady_clock::now() < wall_end) {
      computing = board() >= skip;
      point();
    }
    computing = false;
    done = true;
  });
  run_real_clock_until(done);
  EXPECT_TRUE(done);
  return wakes_during.load();
}

}  // namespace

// The real clock's ticks reach a higher-priority task while a lower one
// computes: the computing task hands the CPU to the due clock at its
// preemption points, so the delayed task runs meanwhile, tick after tick.
TEST_F(KernelTest, RealClockTicksPreemptATaskComputingWithPoints) {
  EXPECT_GE(wakes_while_computing(std::chrono::milliseconds(0), 10, [] { preempt_point(); }), 10);
}

// The same with interrupt unlocks as the only points, counted once the clock's
// quick "not due yet" check has measured its counter (after its first 100 ms)
// and is in use.
TEST_F(KernelTest, RealClockTicksPreemptATaskComputingWithUnlocks) {
  EXPECT_GE(wakes_while_computing(std::chrono::milliseconds(200), 20, [] { int_unlock(int_lock()); }), 20);
}

// A tick that falls due while a task computes without a point waits from its
// due time: the watchdog counts that wait and names the task. The watchdog
// counts the CPU thread's processor time, so the task computes 12 ms of its
// thread's processor time, however long a busy host makes that in wall time.
TEST_F(KernelTest, RealClockTickWaitsFromItsDueTimeForTheWatchdog) {
  const auto run_once = [] {
    preempt_watch_reset();
    std::atomic<bool> done{false};
    spawn("ticker", 10, [&] {
      while (!done) task_delay(1);
    });
    spawn("cruncher", 50, [&] {
      while (clock_mode() != ClockMode::real) std::this_thread::yield();
      const auto cpu_ms = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
      };
      const double end = cpu_ms() + 12;
      const auto wall_end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      while (cpu_ms() < end && std::chrono::steady_clock::now() < wall_end) {
      }
      preempt_point();
      done = true;
    });
    run_real_clock_until(done);
    return preempt_watch();
  };
  PreemptWatch held;
  for (int attempt = 0; attempt < 5; ++attempt)
    if ((held = run_once()).fired > 0) break;
  EXPECT_GE(held.fired, 1u);
  EXPECT_EQ(held.holder, "cruncher");
  preempt_watch_reset();  // fired on purpose
}

// A task whose thread the host keeps off its core (here: asleep in the host
// while it holds the CPU) loses no board time: the clock stands still for it,
// so neither the ticks nor the clock hook run on meanwhile.
TEST_F(KernelTest, RealClockStandsStillWhileTheHostWithholdsTheHoldingTask) {
  static std::atomic<int> hooks;
  hooks = 0;
  set_clock_hook([](std::intptr_t) { return ++hooks; }, 0);
  std::atomic<int> hooks_during{-1};
  std::atomic<std::uint64_t> ticks_during{0};
  const std::uint64_t paused0 = clock_paused_us();
  spawn("held", 10, [&] {
    const int h0 = hooks.load();
    const std::uint64_t t0 = tick_count();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // not on the core, still holding the CPU
    hooks_during = hooks.load() - h0;
    ticks_during = tick_count() - t0;
  });
  set_clock_mode(ClockMode::real);
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  set_clock_mode(ClockMode::manual);
  run_until_idle();
  const std::uint64_t paused = clock_paused_us() - paused0;
  EXPECT_GE(paused, 180'000u);
  EXPECT_LE(paused, 400'000u);
  EXPECT_LE(hooks_during.load(), 2) << "a hook due before the task held the CPU may still come";
  EXPECT_LE(ticks_during.load(), 4u);
  EXPECT_GE(hooks.load(), 5) << "the clock runs on once the task has gone";
}

// Time withheld in short pieces, each too short to be counted at once, adds
// up: the count goes on across the CPU thread's waits until it is read, and
// its waits between the pieces are not counted as withheld.
TEST_F(KernelTest, RealClockCountsShortWithheldStretchesTogether) {
  constexpr int kStretches = 20;
  constexpr auto kHeld = std::chrono::microseconds(400);
  std::atomic<bool> done{false};
  spawn("held", 10, [&] {
    for (int i = 0; i < kStretches; ++i) {
      task_delay(1);
      std::this_thread::sleep_for(kHeld);  // not on the core, still holding the CPU
    }
    done = true;
  });
  const std::uint64_t paused0 = clock_paused_us();
  const auto start = std::chrono::steady_clock::now();
  set_clock_mode(ClockMode::real);
  const auto until = start + std::chrono::seconds(10);
  while (!done && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  set_clock_mode(ClockMode::manual);
  const auto wall_us = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
  run_until_idle();
  ASSERT_TRUE(done);
  const std::uint64_t paused = clock_paused_us() - paused0;
  // All but the last millisecond, less what the waits cost the thread.
  EXPECT_GE(paused, static_cast<std::uint64_t>(kStretches * kHeld.count()) - 2'000u);
  EXPECT_LE(paused, static_cast<std::uint64_t>(wall_us.count()));
}

struct DeleteCase {
  const char* name;
  std::function<void(SemId)> wait;
  const char* status;
};

TEST_F(KernelTest, DeletingATaskUnwindsItFromEveryKindOfWait) {
  const std::vector<DeleteCase> cases = {
      {"delay", [](SemId) { task_delay(1000); }, "DELAY"},
      {"take", [](SemId s) { sem_take(s, kWaitForever); }, "PEND"},
      {"take with time-out", [](SemId s) { sem_take(s, 1000); }, "PEND+T"},
      {"suspended", [](SemId) { task_suspend(0); }, "SUSPEND"},
      {"delayed and suspended",
       [](SemId) {
         task_delay(1000);
       },
       "SUSPEND+DELAY"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const SemId s = sem_create(0);
    bool unwound = false;
    bool went_on = false;
    struct Guard {
      bool* flag;
      ~Guard() { *flag = true; }
    };
    const TaskId id = spawn(c.name, 50, [&] {
      Guard g{&unwound};
      c.wait(s);
      went_on = true;
    });
    run_until_idle();
    if (std::string(c.status) == "SUSPEND+DELAY") task_suspend(id);
    EXPECT_STREQ(task_status_text(id), c.status);
    EXPECT_TRUE(task_delete(id));
    EXPECT_FALSE(task_exists(id));
    run_until_idle();
    EXPECT_TRUE(unwound);
    EXPECT_FALSE(went_on);
    bool waiting = true;
    sem_info(s, nullptr, &waiting);
    EXPECT_FALSE(waiting);
    advance_ticks(1001);  // no stale wake-up
    sem_delete(s);
  }
  EXPECT_TRUE(task_list().empty());
}

TEST_F(KernelTest, ATaskCanDeleteItselfAndEndsWhenItsEntryReturns) {
  bool after = false;
  const TaskId self = spawn("self", 50, [&] {
    task_delete(0);
    after = true;
  });
  const TaskId plain = spawn("plain", 50, [] {});
  run_until_idle();
  EXPECT_FALSE(after);
  EXPECT_FALSE(task_exists(self));
  EXPECT_FALSE(task_exists(plain));
  EXPECT_FALSE(task_delete(self));
}

TEST_F(KernelTest, ResetEndsEveryTaskAndRestartsIds) {
  const SemId s = sem_create(0);
  spawn("a", 50, [s] { sem_take(s, kWaitForever); });
  spawn("b", 60, [] { task_suspend(0); });
  set_clock_rate(1000);
  run_until_idle();
  EXPECT_EQ(task_list().size(), 2u);
  kernel_reset();
  EXPECT_TRUE(task_list().empty());
  EXPECT_FALSE(sem_info(s, nullptr, nullptr));
  EXPECT_EQ(clock_rate(), 200);
  EXPECT_EQ(sem_create(0), 1);
  EXPECT_EQ(spawn("c", 50, [] {}), 1);
}

TEST_F(KernelTest, BlockingCallsFailOutsideTasks) {
  const SemId s = sem_create(0);
  EXPECT_FALSE(task_delay(1));
  EXPECT_EQ(sem_take(s, kWaitForever), SemResult::failed);
  EXPECT_EQ(sem_take(s, kNoWait), SemResult::timed_out);
  EXPECT_EQ(task_self(), 0);
  EXPECT_EQ(task_spawn("bad", 256, 0, 0, [] {}), 0);
  EXPECT_EQ(task_spawn("bad", -1, 0, 0, [] {}), 0);
  EXPECT_EQ(task_spawn("bad", 10, 0, 0, nullptr), 0);
}

// A task in a blocking host call leaves the CPU to the others and comes back as a
// ready task; deleted meanwhile, it unwinds when the host call returns.
TEST_F(KernelTest, HostBlockingCallLeavesTheCpu) {
  std::atomic<bool> release{false};
  std::atomic<bool> left{false};
  bool other_ran = false;
  bool back = false;
  bool after_delete = false;
  auto host_wait = [&] {
    off_cpu(
        [&] {
          left = true;
          while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        },
        false);
  };
  const TaskId reader = spawn("reader", 10, [&] {
    host_wait();
    back = true;
  });
  while (!left) std::this_thread::yield();
  spawn("other", 100, [&] { other_ran = true; });
  run_until_idle();
  EXPECT_STREQ(task_status_text(reader), "PEND");
  release = true;
  while (task_exists(reader)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  run_until_idle();
  EXPECT_TRUE(other_ran);
  EXPECT_TRUE(back);

  release = false;
  left = false;
  const TaskId doomed = spawn("doomed", 10, [&] {
    host_wait();
    after_delete = true;
  });
  while (!left) std::this_thread::yield();
  EXPECT_TRUE(task_delete(doomed));
  release = true;
  kernel_reset();  // returns once the doomed task has unwound
  EXPECT_FALSE(after_delete);
}

// The preemption watchdog: a task that computes past the limit without a
// hand-over point, while an interrupt waits, is counted and named; the same work
// with preemption points lets it in within the limit (tries for up to a minute
// for the first and five for the second: a busy machine may take a host thread
// off its core for longer than the limit). The work is measured in the
// thread's processor time, as the watchdog counts it.
TEST_F(KernelTest, WatchdogNamesATaskThatHoldsTheCpuPastAnInterrupt) {
  const auto run_once = [](bool points) {
    preempt_watch_reset();
    std::atomic<bool> computing{false};
    std::atomic<bool> interrupt_coming{false};
    std::atomic<bool> interrupt_done{false};  // with points it may come and go at once
    const TaskId id = spawn("cruncher", 50, [&, points] {
      computing = true;
      const auto wall_end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
      // Until the interrupt waits for the CPU (a busy host may hold the
      // interrupting thread off its core for long), then 20 ms of the thread's
      // own processor time, which the watchdog counts, however long a busy
      // host makes that in wall time. The watchdog's count never exceeds the
      // wait (it takes the wait's start as late as it can be), so it may see
      // less than the 20 ms when the host held the CPU thread off its core
      // just before: the tries go on until it counts one.
      while ((!interrupt_coming || (detail::kernel().irq_waiting.load() == 0 && !interrupt_done)) &&
             std::chrono::steady_clock::now() < wall_end)
        if (points) preempt_point();
      const auto cpu_ms = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
      };
      const double end = cpu_ms() + 20;
      while (cpu_ms() < end && std::chrono::steady_clock::now() < wall_end)
        if (points) preempt_point();
    });
    while (!computing) std::this_thread::yield();
    interrupt_coming = true;
    const int key = int_lock();  // takes the CPU at interrupt level, at the cruncher's next point
    int_unlock(key);
    interrupt_done = true;
    run_until_idle();
    EXPECT_FALSE(task_exists(id));
    return preempt_watch();
  };
  PreemptWatch held;
  const auto tries_end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  do {
    held = run_once(false);
  } while (held.fired == 0 && std::chrono::steady_clock::now() < tries_end);
  EXPECT_GE(held.fired, 1u);
  EXPECT_EQ(held.holder, "cruncher");
  EXPECT_GT(held.longest_us, kPreemptLimitUs);
  PreemptWatch yielded;
  for (int attempt = 0; attempt < 5; ++attempt)
    if ((yielded = run_once(true)).fired == 0) break;
  EXPECT_EQ(yielded.fired, 0u) << "longest wait " << yielded.longest_us << " us";
  preempt_watch_reset();  // fired on purpose
}

// Every task runs on the one host thread of the emulated CPU, not on the
// caller's, and gets the stack it asks for beyond the floor.
TEST_F(KernelTest, TasksShareOneHostThreadAndGetTheStackTheyAsk) {
  std::vector<std::thread::id> ids;
  for (int i = 0; i < 3; ++i) spawn("who", 10 + i, [&] { ids.push_back(std::this_thread::get_id()); });
  run_until_idle();
  ASSERT_EQ(ids.size(), 3u);
  EXPECT_EQ(ids[0], ids[1]);
  EXPECT_EQ(ids[1], ids[2]);
  EXPECT_NE(ids[0], std::this_thread::get_id());

  // About 1.5 MB of frames on a 4 MB stack.
  struct Deep {
    static int down(int n) {
      volatile char frame[32 * 1024];
      frame[0] = static_cast<char>(n);
      frame[sizeof frame - 1] = 1;
      return n == 0 ? frame[0] : down(n - 1) + frame[sizeof frame - 1];
    }
  };
  int depth = -1;
  task_spawn("deep", 10, 0, 4u << 20, [&] { depth = Deep::down(48); });
  run_until_idle();
  EXPECT_EQ(depth, 48);
}

// Two tasks in blocking host calls at the same time wait side by side: each
// call waits for the other's, which only works when neither holds up the other.
TEST_F(KernelTest, HostBlockingCallsOfTwoTasksOverlap) {
  std::atomic<int> arrived{0};
  std::atomic<int> met{0};
  const auto meet = [&] {
    off_cpu([&] {
      ++arrived;
      const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
      while (arrived < 2 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      if (arrived == 2) ++met;
    });
  };
  const TaskId a = spawn("a", 10, meet);
  const TaskId b = spawn("b", 20, meet);
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while ((task_exists(a) || task_exists(b)) && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  run_until_idle();
  EXPECT_EQ(met, 2);
}

// Hand-overs in quick succession make the waiting host threads spin before they
// sleep. Two threads give a semaphore as fast as they can while a task takes
// it, and in manual mode a third crosses ticks that wake a delayed task: no
// give and no tick may be lost, whichever thread waits for which.
TEST_F(KernelTest, QuickHandOversBetweenHostThreadsLoseNoWakeUp) {
  constexpr int kGives = 5'000;
  for (const ClockMode mode : {ClockMode::manual, ClockMode::real}) {
    SCOPED_TRACE(mode == ClockMode::manual ? "manual clock" : "real clock");
    set_clock_mode(mode);
    long taken = 0;  // written on the emulated CPU, read at interrupt level
    long ticked = 0;
    const SemId sem = sem_create(0);
    spawn("taker", 10, [&] {
      for (;;) {
        if (sem_take(sem, -1) == SemResult::taken) ++taken;
      }
    });
    spawn("ticker", 20, [&] {
      for (;;) {
        task_delay(1);
        ++ticked;
      }
    });
    run_until_idle();
    auto giver = [&] {
      for (int i = 0; i < kGives; ++i) sem_give(sem);
    };
    std::thread a(giver), b(giver);
    int ticks = 0;
    if (mode == ClockMode::manual)
      for (; ticks < 1'000; ++ticks) advance_ticks(1);
    a.join();
    b.join();
    run_until_idle();
    run_interrupt([&] {
      EXPECT_EQ(taken, 2 * kGives);
      if (mode == ClockMode::manual) {
        EXPECT_EQ(ticked, ticks);
      }
    });
    reset_all();
  }
}
