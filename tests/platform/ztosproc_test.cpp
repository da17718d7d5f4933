#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "host/console.h"
#include "host/kernel.h"
#include "platform/ztosproc.h"
#include "platform/ztossem.h"
#include "ztos_fixture.h"

namespace {

std::intptr_t g_arg;
void record_arg(std::intptr_t arg) { g_arg = arg; }
void record_arg_and_stay(std::intptr_t arg) {
  g_arg = arg;
  host::task_suspend(0);
}
void sleep_long(std::intptr_t) { host::task_delay(100000); }
void pend_forever(std::intptr_t sem) { ZTOS_WaitSemaphore(static_cast<std::int32_t>(sem), -1); }
void stay_ready(std::intptr_t) {}

}  // namespace

TEST_F(ZtosTest, CreateProcessRunsAtOnceWithItsArgumentAndOptions) {
  g_arg = 0;
  // The worker stays (suspended) so that its name and options can be read.
  const std::int32_t id = ZTOS_CreateProcess(record_arg_and_stay, 4096, 100, "worker", 1234);
  ASSERT_NE(id, 0);
  host::run_until_idle();
  EXPECT_EQ(g_arg, 1234);
  EXPECT_EQ(host::task_options(id), 0x01000000);
  EXPECT_EQ(host::task_name(id), "worker");
  EXPECT_EQ(ZTOS_KillProcess(id), 1);

  const std::int32_t ends = ZTOS_CreateProcess(record_arg, 4096, 100, "ends", 99);
  ASSERT_NE(ends, 0);
  host::run_until_idle();
  EXPECT_EQ(g_arg, 99);
  EXPECT_EQ(ZTOS_GetProcessStatus(ends), 0);  // its entry returned
}

TEST_F(ZtosTest, FailedCreationPrintsTwoConsoleLinesAndAnswersZero) {
  EXPECT_EQ(ZTOS_CreateProcess(record_arg, 4096, 256, "tBad", 0), 0);
  EXPECT_EQ(host::console_text(),
            "ERROR Detecteed in CreateThread().\n     Could not Create Thread tBad.\n");
}

// ZTOS_ResumeProcess and ZTOS_SuspendProcess on a process in each state, called
// from a higher-priority process so that the target is never the running one.
TEST_F(ZtosTest, SuspendAndResumeAnswerByTheTargetsState) {
  struct Case {
    const char* state;
    ZTOS_ProcessEntry entry;
    int priority;
    bool also_suspend;
    std::int32_t resume, suspend;
    const char* status_after_resume;
  };
  const std::vector<Case> cases = {
      {"READY", stay_ready, 200, false, 0, 1, "READY"},
      {"DELAY", sleep_long, 5, false, 0, 1, "DELAY"},
      {"PEND", pend_forever, 5, false, 0, 1, "PEND"},
      {"SUSPEND", stay_ready, 200, true, 1, 1, "READY"},
      {"SUSPEND+DELAY", sleep_long, 5, true, 1, 1, "DELAY"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    const std::int32_t sem = ZTOS_CreateSemaphore("s", 0, 1);
    std::vector<std::string> seen;
    std::vector<std::int32_t> answers;
    host::task_spawn("checker", 10, 0, 0, [&] {
      const std::int32_t id = ZTOS_CreateProcess(c.entry, 4096, c.priority, c.state, sem);
      if (c.also_suspend) host::task_suspend(id);
      seen.push_back(host::task_status_text(id));
      answers.push_back(ZTOS_ResumeProcess(id));
      seen.push_back(host::task_status_text(id));
      answers.push_back(ZTOS_SuspendProcess(id));
      answers.push_back(ZTOS_SuspendProcess(id));  // already suspended
      seen.push_back(host::task_status_text(id));
      answers.push_back(ZTOS_ResumeProcess1(id));
      answers.push_back(ZTOS_SuspendProcess1(id));
      ZTOS_KillProcess(id);
    });
    host::run_until_idle();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], c.state);
    EXPECT_EQ(seen[1], c.status_after_resume);
    EXPECT_EQ(seen[2].substr(0, 7), "SUSPEND");
    EXPECT_EQ(answers, (std::vector<std::int32_t>{c.resume, c.suspend, 0, 1, 1}));
    ZTOS_CloseSemaphore(sem);
  }
  EXPECT_EQ(ZTOS_ResumeProcess(999), 0);
  EXPECT_EQ(ZTOS_SuspendProcess(999), 0);
  EXPECT_EQ(ZTOS_KillProcess(999), 0);
}

// The rate-group pattern: a process suspends itself under the interrupt lock and
// the 5 ms clock hook resumes it.
TEST_F(ZtosTest, SelfSuspendUnderTheLockIsResumedByTheClockHook) {
  static std::int32_t pid;
  static int resumes;
  resumes = 0;
  std::int32_t answer = -1;
  bool locked_after = false;
  bool other_ran_meanwhile = false;
  bool other_ran = false;
  static std::pair<std::int32_t*, bool*> results;
  results = {&answer, &locked_after};
  pid = ZTOS_CreateProcess(
      [](std::intptr_t p) {
        auto* st = reinterpret_cast<std::pair<std::int32_t*, bool*>*>(p);
        std::int32_t key;
        disableTMR(&key);
        *st->first = ZTOS_SuspendProcess(ZTOS_GetCurrentProcessid());
        *st->second = host::int_locked();
        restoreTMR(key);
      },
      4096, 20, "rg", reinterpret_cast<std::intptr_t>(&results));
  host::task_spawn("low", 100, 0, 0, [&] { other_ran = true; });
  host::run_until_idle();
  other_ran_meanwhile = other_ran;
  EXPECT_STREQ(host::task_status_text(pid), "SUSPEND");
  ZTClkConnect([](std::intptr_t) { return resumes += ZTOS_ResumeProcess(pid); }, 0);
  host::advance_ticks(1);
  EXPECT_EQ(resumes, 1);
  EXPECT_EQ(answer, 1);
  EXPECT_TRUE(locked_after);
  EXPECT_TRUE(other_ran_meanwhile);
}

TEST_F(ZtosTest, PriorityLockAndCurrentId) {
  std::vector<std::int32_t> r;
  const std::int32_t id = ZTOS_CreateProcess(
      [](std::intptr_t p) {
        auto* out = reinterpret_cast<std::vector<std::int32_t>*>(p);
        out->push_back(ZTOS_GetCurrentProcessid());
        out->push_back(ZTOS_TaskLock());
        out->push_back(ZTOS_TaskUnlock());
        out->push_back(ZTOS_SetProcessPriority(0, 77));
        out->push_back(ZTOS_GetProcessPriority(0));
      },
      4096, 50, "p", reinterpret_cast<std::intptr_t>(&r));
  host::run_until_idle();
  EXPECT_EQ(r, (std::vector<std::int32_t>{id, 1, 1, 1, 77}));
  EXPECT_EQ(ZTOS_GetProcessPriority(id), -1);
  EXPECT_EQ(ZTOS_SetProcessPriority(id, 10), 0);
  EXPECT_EQ(ZTOS_TaskLock(), 0);  // not a process
}

// The rate-group pattern deleted while it runs: the victim works under the
// interrupt lock and suspends itself between passes; a higher-priority killer
// woken by the clock hook deletes it, most often in the middle of an unlock
// where the deferred hook hands the CPU over. However the deletion falls, the
// victim ends. Many rounds on the real clock (TC_DELETE_RUNS overrides the count
// for long runs).
TEST_F(ZtosTest, ProcessDeletedWhileItRunsUnderTheLockEnds) {
  int runs = 250;
  if (const char* v = std::getenv("TC_DELETE_RUNS")) runs = std::atoi(v);
  static std::atomic<bool> abandon;
  static std::atomic<std::int32_t> victim;
  // Killers not yet done, and victims that entered their function and have not
  // left it (a victim may be deleted before it ever runs).
  static std::atomic<int> running;
  static host::SemId tick_sem;
  abandon = false;
  victim = 0;
  running = 0;
  tick_sem = host::sem_create(0);
  ZTClkConnect(
      [](std::intptr_t) {
        if (victim != 0) ZTOS_ResumeProcess(victim);
        host::sem_flush(tick_sem);
        return 0;
      },
      0);
  host::set_clock_mode(host::ClockMode::real);
  using Clock = std::chrono::steady_clock;
  int ended = 0;
  for (int run = 0; run < runs; ++run) {
    running = 1;  // the killer, counted before it can run
    victim = ZTOS_CreateProcess(
        [](std::intptr_t) {
          struct Inside {
            Inside() { ++running; }
            ~Inside() { --running; }
          } inside;
          while (!abandon) {
            // Busy for about two ticks, almost all of it under the lock.
            const auto until = Clock::now() + std::chrono::milliseconds(8);
            while (Clock::now() < until && !abandon) {
              std::int32_t key;
              disableTMR(&key);
              const auto spin = Clock::now() + std::chrono::microseconds(20);
              while (Clock::now() < spin) {
              }
              restoreTMR(key);
            }
            ZTOS_SuspendProcess(ZTOS_GetCurrentProcessid());
          }
        },
        4096, 50, "victim", 0);
    ASSERT_NE(victim.load(), 0);
    const std::int32_t target = victim;
    const int ticks_before_kill = 1 + run % 3;
    host::task_spawn("killer", 10, 0, 0, [target, ticks_before_kill] {
      for (int i = 0; i < ticks_before_kill; ++i) host::sem_take(tick_sem, host::kWaitForever);
      ZTOS_KillProcess(target);
      --running;
    });
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    while (running > 0 && Clock::now() < deadline) std::this_thread::sleep_for(std::chrono::microseconds(200));
    victim = 0;
    if (running > 0) {
      abandon = true;  // lets a stuck victim return so that the reset completes
      break;
    }
    ++ended;
  }
  EXPECT_EQ(ended, runs) << "a deleted process went on running";
  ZTClkConnect(nullptr, 0);
}
