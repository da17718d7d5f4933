// The host kernel: one emulated CPU with strict priority scheduling, its tasks
// user-level contexts on one host thread.
//
// Model
// -----
// * Every task is a user-level context (fiber) on one host thread, the CPU
//   thread, which runs the holder of the *run token*; a hand-over between tasks
//   is a context switch there.
//   The token goes to the highest-priority ready task (0 highest .. 255 lowest),
//   first come first served within a priority. A task that loses the token to a
//   higher-priority task or an interrupt goes back to the head of its priority.
// * The token changes hands only at hand-over points: every kernel call below
//   (delay, semaphore take/give/flush/delete, suspend, resume, spawn, delete,
//   priority change, task unlock, interrupt unlock) and preempt_point().
// * Interrupt level: an interrupt source (the 5 ms clock hook, the CPU request,
//   serial receive, CAN, ...) runs on a host thread through run_interrupt(). It
//   takes the token at a level above every task, at the current holder's next
//   hand-over point or at once when the CPU is idle, and holds the interrupt lock
//   around the handler. A handler must not block: blocking calls made at interrupt
//   level fail at once instead of waiting.
// * Non-task threads (a test's main thread, host helper threads) may call the
//   kernel too. Such a call behaves like a short interrupt: the thread takes the
//   token at interrupt level for the duration of the call and hands it on when
//   the call ends. It does not wait for the CPU to become idle; a test that wants
//   to look at task results calls run_until_idle() (or advance_ticks()) first.
// * Interrupt lock (int_lock/int_unlock): while the holder keeps it, no hand-over
//   happens at all and interrupt sources are deferred. It nests by keys: int_lock
//   answers the previous state, int_unlock(key) restores exactly that state. The
//   lock belongs to the context holding it: a task that blocks or suspends itself
//   under the lock gives the CPU up inside the call and has the lock again when it
//   runs again, before the call returns. A non-task thread that takes the lock
//   keeps the token until it unlocks.
// * Task lock (task_lock/task_unlock): while the running task keeps it, no other
//   task takes the token from it at hand-over points; interrupts still run, and a
//   blocking call of the locking task still gives the CPU up.
// * Task and semaphore ids are small positive integers; 0 means none. For the
//   task calls that take an id, 0 names the calling task.
// * Deleting a task frees its id at once and wakes the task with a stop flag; the
//   task unwinds (a private exception, caught by the task's entry wrapper) from
//   the kernel call where it waits, at a level above every task, and its fiber
//   ends. A deleted task that runs again before it waits (it was preempted) unwinds
//   at its next hand-over call, under the interrupt lock too; only int_unlock never
//   throws. Task code must not swallow that exception with catch (...). While a task
//   unwinds, kernel calls it makes never block or throw. A task whose entry
//   function returns ends the same way.
//
// Clocks
// ------
// The system clock runs at clock_rate() ticks per second (200 by default). Delays
// and semaphore time-outs count ticks; the 5 ms clock hook fires every 5 ms of
// kernel time. Two modes:
// * manual (the default after kernel_reset): time stands still until a non-task
//   thread calls advance_ticks(n), which advances the clock one tick at a time,
//   wakes due delays and time-outs, fires due clock hooks and runs the CPU until no
//   task is ready after each tick (all on the CPU thread; the caller waits for the
//   last tick);
// * real: the CPU thread ticks the clock at the rate and fires the hook every 5 ms
//   of the host's monotonic clock, while idle or at the running task's next
//   hand-over point once the work is due.
// kernel_time_us() follows the mode, so the same code runs in both.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace host {

using TaskId = int;
using SemId = int;

inline constexpr int kLowestPriority = 255;
inline constexpr std::size_t kMinStackBytes = 256 * 1024;  // task stack floor
inline constexpr std::int32_t kWaitForever = -1;
inline constexpr std::int32_t kNoWait = 0;

// ---- Tasks ----------------------------------------------------------------

// Creates a task that is ready at once (it runs at once when no ready task of a
// higher or equal priority is ahead of it). `options` is recorded only; the stack
// size is raised to at least kMinStackBytes. Answers the id, or 0 when the
// priority is outside 0..255, the entry is empty or no task can be created.
TaskId task_spawn(const char* name, int priority, int options, std::size_t stack_bytes,
                  std::function<void()> entry);

// Deletes a task (0: the caller, which then does not return). Answers false for an
// unknown id.
bool task_delete(TaskId id);

// Suspends a task (0: the caller; it gives up the CPU and continues when resumed).
// Suspending a suspended task changes nothing. Answers false for an unknown id.
bool task_suspend(TaskId id);

// Resumes a suspended task. The resume of a task that is not suspended is lost.
// Answers false for an unknown id only.
bool task_resume(TaskId id);
// Resumes the task if it is suspended, in one kernel call: true when it was.
bool task_resume_suspended(TaskId id);

// Delays the calling task by `ticks` system clock ticks. 0 only yields the CPU to
// ready tasks of the same priority. Answers false when the caller is not a task.
bool task_delay(std::uint32_t ticks);

// Gives the token to a task of higher priority (or an interrupt) if one is waiting.
// The rate-group dispatchers call this between their task functions.
[[gnu::hot]] void preempt_point();
// Priority of the most urgent ready task that is waiting for the token (INT_MAX
// when none): lets a task that could go on working see whether it keeps a task
// of lower priority from running.
int ready_priority();

bool task_priority_set(TaskId id, int priority);
// The priority, or -1 for an unknown id.
int task_priority_get(TaskId id);

// No hand-over to other tasks while the calling task keeps the lock (nests).
bool task_lock();
bool task_unlock();

// The calling task's id; 0 when the caller is not a task.
TaskId task_self();
// True while the id names a live (not deleted) task. 0 names no task here.
bool task_exists(TaskId id);
// The task's state text: "READY", "DELAY", "PEND", "PEND+T", "SUSPEND",
// "SUSPEND+DELAY", "SUSPEND+PEND", "SUSPEND+PEND+T"; every suspended state begins
// with "SUSPEND". nullptr for an unknown id. The texts are static.
const char* task_status_text(TaskId id);
bool task_is_suspended(TaskId id);
// The name and the option word given at creation ("" and 0 for an unknown id).
std::string task_name(TaskId id);
int task_options(TaskId id);
// Ids of the live tasks, ascending.
std::vector<TaskId> task_list();

// A task that must wait in a blocking host call (a socket or terminal read, a
// key derivation, a file sync) gives the CPU up for it: off_cpu() hands the
// token on (the task shows "PEND"), runs `call` on a worker thread, so that it
// stalls this task only, and returns when the call has returned and the task
// holds the token again; what the call throws is thrown here. The call must
// touch nothing but the task's own data. A task deleted or suspended meanwhile
// unwinds, or waits for its resume, when the call returns. Keep such host calls
// bounded (time-outs): kernel_reset() waits for every task to end. `work`: the
// call is work that ends by itself (a sync, a derivation), not a wait for the
// outside world, so run_until_idle() and advance_ticks() wait for it as for a
// task that computes. Non-task callers and an unwinding task run the call
// directly.
void off_cpu(const std::function<void()>& call, bool work = true);

// Waits off the CPU (as in off_cpu, a wait for the outside world) until the descriptor is
// readable, hung up or in error, or `timeout_ms` has passed (negative: no limit).
// Deleting the waiting task ends the wait at once; the task then unwinds. Answers
// 1 when the descriptor is ready, 0 after the time-out, -1 on failure.
int wait_readable(int fd, int timeout_ms);

// ---- Counting semaphores ---------------------------------------------------

enum class SemResult { taken, timed_out, failed };

// A counting semaphore with waiters queued by priority (FIFO within a priority).
// Answers 0 for a negative initial count or when no semaphore is free.
SemId sem_create(int initial_count);
// Takes the semaphore, waiting up to `ticks` ticks: kNoWait only polls, a
// negative count waits for ever. A flush also counts as taken. A deleted
// semaphore or a bad id fails; so does a wait at interrupt level (polls work).
SemResult sem_take(SemId id, std::int32_t ticks);
// Wakes the first waiter, or adds one to the count.
bool sem_give(SemId id);
// Wakes every waiter; the count is left as it is.
bool sem_flush(SemId id);
// Deletes the semaphore; every waiter is released with `failed`.
bool sem_delete(SemId id);
// Reads the count and whether a task waits on it; false for an unknown id.
bool sem_info(SemId id, int* count, bool* has_waiters);

// ---- Interrupt level ---------------------------------------------------------

// Takes the interrupt lock and answers the key that restores the previous state.
[[gnu::hot]] int int_lock();
// Restores the interrupt-lock state saved in `key`. Dropping to unlocked is a
// hand-over point.
[[gnu::hot]] void int_unlock(int key);
// True while the caller holds the interrupt lock (or runs an interrupt handler).
bool int_locked();

// Runs `handler` on the calling (non-task) thread as an interrupt: takes the token
// at interrupt level, holds the interrupt lock around the handler, hands on.
void run_interrupt(const std::function<void()>& handler);

// The 5 ms clock hook: runs as an interrupt every 5 ms of kernel time. A new hook
// replaces the old one; nullptr removes it.
using HookRoutine = int (*)(std::intptr_t arg);
void set_clock_hook(HookRoutine routine, std::intptr_t arg);

// ---- Clock -------------------------------------------------------------------

enum class ClockMode { manual, real };

void set_clock_mode(ClockMode mode);
// Locks the program's pages in memory as they are touched, once, where the host
// allows it; one console line where it does not. Nothing under the sanitizers.
void keep_resident();
ClockMode clock_mode();
// System clock rate in ticks per second (1..1000000); false for a bad rate.
bool set_clock_rate(int ticks_per_second);
int clock_rate();
// Ticks since the kernel (re)started.
std::uint64_t tick_count();
// Microseconds of kernel time since the kernel (re)started, following the mode.
std::uint64_t kernel_time_us();

// Real mode: the time, in total, for which the clock stood still because the
// host withheld its core from the emulated CPU while it computed (the board
// would have been computing). It is counted once the CPU has computed for a
// millisecond since the last count, so the last part of it may still be to
// come. kernel_reset() keeps it.
std::uint64_t clock_paused_us();

// Manual mode, from a non-task thread: advance the clock by n ticks (see above).
// Spans in which nothing is due are crossed in one step.
void advance_ticks(std::uint64_t n);
// From a non-task thread: wait until no task is ready, the token is free and no
// blocking host call that is work (off_cpu) is under way.
void run_until_idle();

// Preemption watchdog. The kernel measures how long a task of higher priority
// (or an interrupt) that became ready waits for the running task to reach a
// hand-over point, in the CPU thread's processor time (a busy host taking the
// thread off its core is not the task's doing; that clock is read when a wait
// has passed the limit in wall time, the start of a wait taken at its upper
// bound from an earlier reading). Waits over
// kPreemptLimitUs are counted and reported in one line on standard output naming
// the task that held the CPU (at most one line a second). kernel_reset() keeps
// the counts.
inline constexpr std::uint64_t kPreemptLimitUs = 1000;
struct PreemptWatch {
  std::uint64_t fired = 0;       // waits over the limit
  std::uint64_t longest_us = 0;  // the longest wait seen
  std::string holder;            // the task that held the CPU in the last one over the limit
};
PreemptWatch preempt_watch();
void preempt_watch_reset();

// Recorder of the tick counts that tasks ask task_delay for (off by default).
void record_delays(bool on);
std::vector<std::uint32_t> recorded_delays();

// Deletes every task and semaphore, stops the real clock and restores the
// defaults (manual mode, 200 ticks/s, tick 0, no hook, ids from 1). Call from a
// non-task thread holding nothing; returns when every task has ended.
void kernel_reset();

}  // namespace host
