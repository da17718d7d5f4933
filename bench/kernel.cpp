// Costs of the host kernel's run token.
#include <benchmark/benchmark.h>

#include <chrono>

#include "host/kernel.h"
#include "host/platform_services.h"

// An interrupt-level resume of a suspended high-priority task, up to the moment the
// task runs and suspends itself again: one hand-over to the task and one back.
static void BM_ResumeToRunning(benchmark::State& state) {
  host::reset_all();
  static long runs;
  runs = 0;
  const host::TaskId id = host::task_spawn("resumed", 10, 0, 0, [] {
    for (;;) {
      host::task_suspend(0);
      ++runs;
    }
  });
  host::run_until_idle();
  for (auto _ : state) host::task_resume(id);
  host::run_until_idle();
  host::reset_all();
}
BENCHMARK(BM_ResumeToRunning)->Repetitions(5)->ReportAggregatesOnly(true);

// A resume between tasks on the emulated CPU: a low-priority driver task resumes
// a suspended high-priority task, which runs and suspends itself again. Timed
// per resume over rounds of 1,000, so the start of a round from this (non-task)
// thread is spread over them: the time of a round in us is the time of one
// resume in ns.
static void BM_TaskResumeToRunning(benchmark::State& state) {
  host::reset_all();
  constexpr long kRound = 1000;
  static host::TaskId resumed;
  resumed = host::task_spawn("resumed", 10, 0, 0, [] {
    for (;;) host::task_suspend(0);
  });
  const host::TaskId driver = host::task_spawn("driver", 20, 0, 0, [] {
    for (;;) {
      for (long i = 0; i < kRound; ++i) host::task_resume(resumed);
      host::task_suspend(0);
    }
  });
  host::run_until_idle();
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    host::task_resume(driver);
    host::run_until_idle();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    state.SetIterationTime(took.count());
  }
  host::reset_all();
}
BENCHMARK(BM_TaskResumeToRunning)->UseManualTime()->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// One manual-clock tick that wakes five delayed tasks; each runs and delays again.
static void BM_ManualTickFiveWaiters(benchmark::State& state) {
  host::reset_all();
  for (int i = 0; i < 5; ++i)
    host::task_spawn("waiter", 50 + i, 0, 0, [] {
      for (;;) host::task_delay(1);
    });
  host::run_until_idle();
  for (auto _ : state) host::advance_ticks(1);
  host::reset_all();
}
BENCHMARK(BM_ManualTickFiveWaiters)->Repetitions(5)->ReportAggregatesOnly(true);

// The same tick in a run of 1,000 asked for at once, as the manual clock runs
// an application: the CPU thread crosses them without handing over to this
// thread in between. Timed per tick (a round's time in us is a tick's in ns).
static void BM_ManualTickFiveWaitersInRuns(benchmark::State& state) {
  host::reset_all();
  constexpr std::uint64_t kRound = 1000;
  for (int i = 0; i < 5; ++i)
    host::task_spawn("waiter", 50 + i, 0, 0, [] {
      for (;;) host::task_delay(1);
    });
  host::run_until_idle();
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    host::advance_ticks(kRound);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    state.SetIterationTime(took.count());
  }
  host::reset_all();
}
BENCHMARK(BM_ManualTickFiveWaitersInRuns)->UseManualTime()->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
