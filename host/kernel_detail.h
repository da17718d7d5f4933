// Internal state of the host kernel, shared by its source files only.
// Everything here is guarded by Kernel::m, except where said otherwise.
#pragma once
#include <pthread.h>

#include <boost/context/fiber.hpp>

#include <atomic>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "host/kernel.h"
#include "host/kernel_watch.h"

namespace host::detail {

using Lock = std::unique_lock<std::mutex>;

// Anything that can hold the run token: a task, or a non-task thread acting at
// interrupt level.
struct Ctx {
  std::condition_variable cv;  // signalled when the token is handed to this context
  // Interrupt-lock depth of this context. A task's depth is touched by the task
  // alone, while it holds the token, so it reads and writes it without the mutex.
  // A non-task thread's depths (this and its call depth) are its own too, read
  // and written by that thread only: a nested lock or unlock that keeps the
  // token (a handler's lock, the clock's own) needs no mutex either.
  int int_depth = 0;
  bool is_task = false;
};

// Task state bits; a task with none of them is ready (or running).
inline constexpr unsigned kSuspended = 1;
inline constexpr unsigned kDelayed = 2;
inline constexpr unsigned kPending = 4;
inline constexpr unsigned kOffCpu = 8;  // in a blocking host call

struct Task : Ctx {
  Task() { is_task = true; }
  TaskId id = 0;
  std::string name;
  int priority = 0;
  int options = 0;
  std::function<void()> entry;
  ~Task();

  // The task's fiber, and its blocking host call under way on a worker thread
  // (off_cpu): the call, and what it threw.
  boost::context::fiber fiber;  // saved while the fiber does not run (empty while it runs)
  void* stack = nullptr;
  std::size_t stack_size = 0;
  std::size_t guard_size = 0;
  void* tsan_fiber = nullptr;
  void* asan_fake = nullptr;
  const std::function<void()>* off_call = nullptr;
  bool off_work = false;
  std::exception_ptr off_error;

  unsigned state = 0;
  bool queued = false;     // in the ready list
  bool timed = false;      // in the timed list (delay or take with a time-out)
  std::uint64_t wake_tick = 0;
  SemId pend_sem = 0;
  SemResult pend_result = SemResult::taken;
  int lock_count = 0;      // task lock nesting
  bool deleted = false;    // stop flag: unwind at the next kernel call
  bool unwinding = false;  // the stop exception is on its way up
  int wake_fd = -1;        // eventfd that ends a wait_readable of this task (its own)
};

// A non-task thread while it holds the token at interrupt level.
struct ExtCtx : Ctx {
  int call_depth = 0;  // kernel calls or interrupt handlers in progress
  // How long this thread's last wait in wait_on lasted, up to the notification
  // that ended it (touched by the thread alone): a short one makes the next
  // wait spin before it sleeps.
  std::int64_t last_wait_ns = INT64_MAX;
};

struct Sem {
  int count = 0;
  std::vector<Task*> waiters;  // by priority, FIFO within a priority
};

// Thrown into a deleted task; caught by the task's entry wrapper only.
struct TaskStop {};

inline constexpr int kMaxTasks = 1024;
inline constexpr int kMaxSems = 8192;
inline constexpr std::uint64_t kHookPeriodNs = 5'000'000;
inline constexpr std::int64_t kCpuMarkNs = 1'000'000;
// The lost host time is counted once the CPU thread has been awake this long
// since the last count (see steal_settle): what it lost since is at most that.
inline constexpr std::int64_t kStealCountNs = 1'000'000;
// At most the processor time the CPU thread spends in one of its waits (the
// system call's own work; about 17 us measured on a virtual machine): the
// watchdog's bound counts each wait as that much computing (see note_waiting).
inline constexpr std::int64_t kWaitCpuNs = 50'000;

struct Kernel {
  std::mutex m;

  // Run token.
  Ctx* holder = nullptr;
  std::deque<ExtCtx*> irq_queue;  // non-task threads waiting for the token
  std::vector<Task*> ready;       // ready tasks not holding the token, in run order
  Task* interrupted = nullptr;    // task that last gave the token to an interrupt
  // Copies that the holder reads without the mutex to decide whether dropping
  // the interrupt lock must hand over: the length of irq_queue and the effective
  // priority of the first ready task (INT_MAX when none). Written under the mutex.
  std::atomic<int> irq_waiting{0};
  std::atomic<int> ready_top{INT_MAX};
  std::condition_variable idle_cv;  // CPU became idle, or a task ended
  // Counts the notifications of the kernel's condition variables (wake_one,
  // wake_all): a thread that spins before it sleeps watches it, no mutex.
  std::atomic<std::uint64_t> wake_gen{0};
  std::atomic<std::int64_t> wake_ns{0};  // steady-clock time of the last notification
  // The process may run on one core only: a spinning waiter then yields the
  // core at every turn instead of keeping it from the thread it waits for.
  std::atomic<bool> one_core{false};

  // Tasks.
  std::vector<std::unique_ptr<Task>> all;  // every task that has not ended
  std::vector<Task*> by_id = std::vector<Task*>(kMaxTasks + 1, nullptr);
  int next_task_id = 1;
  // Ended tasks, freed by the CPU thread once their fibers have switched away.
  std::vector<std::unique_ptr<Task>> dead;

  // The CPU thread and the workers that carry blocking host calls.
  bool cpu_started = false;
  std::atomic<bool> cpu_running{false};  // the CPU thread has started
  clockid_t cpu_clock{};  // the CPU thread's processor-time clock: every task's
  bool cpu_clock_set = false;
  // The CPU thread's doorbell, rung (under the mutex, ring_cpu) whenever it may
  // have something to do: the token went to a task or to the clock, the clock's
  // due time moved, manual ticks were asked for. The count tells a ring from
  // another wake-up; a ring while the CPU thread sleeps wakes its wait
  // (host/kernel_watch.h), a timed wait for the clock's next due time while idle.
  std::atomic<std::uint32_t> cpu_bell{0};
  bool cpu_asleep = false;  // the CPU thread sleeps on the bell (a ring must wake it)
  // The CPU thread's waits (spinning or asleep), in wall time: when the current
  // one began (0: awake), the total of the ended ones, the same with each
  // wait less kWaitCpuNs, and when the last one ended. Its awake time between
  // two readings of its processor time is the wall time less its waits.
  std::int64_t cpu_wait_since_ns = 0;
  std::int64_t cpu_waited_ns = 0;
  std::int64_t cpu_waited_trim_ns = 0;
  std::int64_t cpu_woke_ns = 0;
  std::deque<Task*> off_calls;     // blocking host calls of tasks, for the workers
  int off_work = 0;                // calls under way that are work (the CPU is not idle)
  std::condition_variable worker_cv;
  int idle_workers = 0;
  std::vector<Task*> timed;      // tasks waiting for a tick, in order of arrival

  // Semaphores.
  std::vector<std::unique_ptr<Sem>> sems = std::vector<std::unique_ptr<Sem>>(kMaxSems + 1);
  int next_sem_id = 1;

  // Clock. The mode, the rate, the tick count and the kernel time are atomics
  // so that they can be read without the mutex (written under it).
  std::atomic<ClockMode> mode{ClockMode::manual};
  std::atomic<int> rate{200};
  std::atomic<std::uint64_t> ticks{0};
  std::atomic<std::uint64_t> time_ns{0};  // manual mode: kernel time
  std::uint64_t time_rem = 0;        // manual mode: remainder of ns per tick, in 1/rate
  // Manual mode: ticks that advance_ticks asked for and the CPU thread has not
  // crossed yet. The CPU thread crosses them itself, each once the CPU is idle.
  std::uint64_t manual_left = 0;
  std::uint64_t next_hook_ns = kHookPeriodNs;
  HookRoutine hook = nullptr;
  std::intptr_t hook_arg = 0;
  // Real mode.
  std::chrono::steady_clock::time_point start;      // kernel time 0
  std::atomic<std::int64_t> start_ns{0};            // `start` in steady-clock ns
  std::chrono::steady_clock::time_point tick_base;  // time of tick `tick_base_count`
  std::uint64_t tick_base_count = 0;
  // When the clock's next work is due (a delay's or time-out's tick, or the
  // hook), in steady-clock ns (INT64_MAX: none, or the manual clock). The CPU
  // thread waits for it while idle; a running task hands the CPU to the clock
  // at its next hand-over point once it has passed. Written under the mutex.
  std::atomic<std::int64_t> due_ns{INT64_MAX};
  // The same as a reading of the processor's time-stamp counter, early rather
  // than late: before it, due_ns has surely not passed (0: read the steady clock
  // at every check; UINT64_MAX: nothing due). Written with due_ns.
  std::atomic<std::uint64_t> due_tsc{UINT64_MAX};
  ExtCtx* cpu_ext = nullptr;  // the CPU thread's own context at interrupt level
  bool clock_queued = false;  // cpu_ext waits in irq_queue to serve the clock
  bool cpu_waits_token = false;  // the CPU thread waits for another thread's interrupt to end
  // The CPU went idle on the CPU thread: the threads waiting for idleness are
  // woken once that thread lets go of the mutex, so that a woken waiter does
  // not find it still held (on one core, two switches more per hand-over).
  bool idle_wake_deferred = false;
  int idle_waiters = 0;  // threads in wait_for_idle

  // Preemption watchdog: since when a task of higher priority than the running
  // task (or an interrupt) has been waiting for the CPU (0: none), and the
  // running task it waits behind.
  std::int64_t waiting_since_ns = 0;
  std::int64_t waiting_cpu_ns = -1;  // the running task's processor time then (-1: unknown)
  // The last reading of the CPU thread's processor time (-1: none), the wall
  // time of it and the CPU thread's wait totals then (cpu_waited_ns,
  // cpu_waited_trim_ns). Taken by the lost-time count and by the watchdog (see
  // take_cpu_reading); every reading serves both.
  std::int64_t cpu_mark_cpu_ns = -1;
  std::int64_t cpu_mark_wall_ns = 0;
  std::int64_t cpu_mark_waited_ns = 0;
  std::int64_t cpu_mark_waited_trim_ns = 0;
  // The processor time the host spent on the CPU thread for itself (see
  // host_work_settle): left out of every reading above, so that neither the
  // watchdog nor the clock counts it as the tasks' computing. With the CPU
  // thread's system time and major faults at its last look (-1: none yet).
  std::int64_t host_work_ns = 0;
  std::int64_t host_work_sys_ns = -1;
  long host_work_majflt = 0;
  const Task* waiting_behind = nullptr;
  PreemptWatch watch;
  std::int64_t watch_printed_ns = 0;

  // Real mode: the host time the CPU thread lost while awake is counted from
  // the last reading (the mark), and the total that the clock stood still for.
  bool steal_on = false;
  std::uint64_t stolen_ns = 0;
  // Real mode: the highest kernel time handed out, so that a pause never makes
  // the kernel time run back. Written without the mutex.
  std::atomic<std::uint64_t> time_seen_ns{0};

  std::vector<Task*> due_scratch;  // wake_due's list of the tasks due

  bool recording_delays = false;
  std::vector<std::uint32_t> delays;
};

// Never destroyed: task threads may still be ending while the process exits.
// Inline: the kernel's every call reaches it, most of them on the CPU thread's
// hot path.
inline Kernel& kernel() {
  static Kernel* const k = new Kernel;
  return *k;
}

// The calling thread's task, or nullptr for a non-task thread.
Task* self_task();
ExtCtx* self_ext();
void set_self_task(Task* t);

// Token primitives (lock held).
int eff_priority(const Task* t);
[[gnu::hot]] void ready_insert(Task* t, bool at_head);
[[gnu::hot]] void ready_remove(Task* t);
void irq_push(ExtCtx* c, std::int64_t since_ns = 0);
ExtCtx* irq_pop();
// Starts the preemption watchdog's clock when a task of priority `priority`
// (an interrupt: below 0) starts waiting behind a running task of lower priority
// (since `since_ns` on the steady clock when given, else now).
void note_waiting(int priority, std::int64_t since_ns = 0);
// The running task gives the CPU up (dispatch_next calls it; a task that ends
// calls it before its record goes).
void end_waiting();
// The token changes hands (nullptr: the CPU goes idle); counts the host time
// the CPU thread has lost when due (see steal_settle).
void set_holder(Ctx* c);
// Real mode: counts the host time the CPU thread has lost since the last count
// and stops the real clock for it, once the thread has been awake for
// kStealCountNs since that count (before, what it can have lost is less, and
// is counted with what follows).
void steal_settle();
// Reads the CPU thread's processor time now (`wall` on the steady clock) and
// makes it the mark; in real mode the time lost since the last reading is
// counted. False when the clock cannot be read.
bool take_cpu_reading(std::int64_t wall);
// Real mode: starts counting the lost host time from a fresh reading.
void steal_start();
// On the CPU thread: adds to host_work_ns the system time the thread spent
// since the last look when it had major page faults in it, the host reading
// the program's pages back in (and reclaiming memory for them). Another
// thread cannot read these counts: the next look on the CPU thread has them.
void host_work_settle();
// Real mode: the board's clock stands still for `ns` (the kernel time, the
// ticks and the clock hook move later by that much).
void clock_pause(std::int64_t ns);
void make_ready_if_free(Task* t);     // no state bits left: into the ready list
[[gnu::hot]] void dispatch_next();    // the holder gives the token up
void wait_token(Lock& lk, Ctx* c);
[[gnu::hot]] void handover(Lock& lk, Task* t, bool may_throw);  // hand-over point of a running task
void block(Lock& lk, Task* t);        // running task with state bits set gives up the CPU
void ext_enter(Lock& lk, ExtCtx* c);
void ext_leave(ExtCtx* c);
// Every notification of the kernel's condition variables goes through these.
void wake_one(std::condition_variable& cv);
void wake_all(std::condition_variable& cv);
// Rings the CPU thread's doorbell (lock held): a system call only when it sleeps.
void ring_cpu();
// The CPU thread's wait on its doorbell (lock held), until rung, `until_ns` on
// the steady clock passes (false) or spuriously; it spins first as wait_on
// does, and sleeps in one system call.
[[gnu::hot]] bool cpu_wait(Lock& lk, std::int64_t until_ns = INT64_MAX);
// A notification is counted under the mutex, always: a waiter that spun and
// saw no count change keeps the mutex until it sleeps on its condition
// variable. The notification itself may then come with the mutex let go, so
// that the woken thread does not find it held: count_wake under the mutex and
// the condition variable's notify after.
void count_wake();
// A host thread's wait on one of the kernel's condition variables (lock held),
// until notified, `until_ns` on the steady clock passes (false), or spuriously.
// When the thread's previous wait was short, hand-overs come in quick
// succession: it first spins for a few microseconds with the lock released,
// which spares the two system calls of a sleep and a wake-up per hand-over.
bool wait_on(Lock& lk, std::condition_variable& cv, std::int64_t until_ns = INT64_MAX);
// A non-task thread's wait until `done` holds, woken when the CPU goes idle or
// a task ends. The waiters are counted: with none of them, nobody is notified.
template <class Done>
void wait_for_idle(Lock& lk, Done done) {
  Kernel& k = kernel();
  ++k.idle_waiters;
  while (!done()) wait_on(lk, k.idle_cv);
  --k.idle_waiters;
}
void wake_idle_waiters();  // the threads in wait_for_idle, if any
void timed_remove(Task* t);
// The tick count, caught up with the host clock in real mode (lock held): the
// clock is served only for due work, not at every tick.
std::uint64_t current_tick();
// Puts t in the timed list, due at `wake_tick`; brings the clock's due time
// forward when that is earlier.
void add_timed(Task* t, std::uint64_t wake_tick);
// No lock: the clock's due time has passed (real mode; on the manual clock
// nothing is ever due here). Every hand-over point and outermost interrupt
// unlock asks, hundreds of times a tick: the first look, nothing due or the
// time-stamp counter short of its early bound, is inline and reads no clock;
// only a bound passed (or none, 0) reads the steady clock, out of line.
bool clock_due_read();
inline bool clock_due() {
  const std::uint64_t bound = kernel().due_tsc.load(std::memory_order_relaxed);
  if (bound == UINT64_MAX) return false;
#if defined(__x86_64__)
  if (bound != 0 && __builtin_ia32_rdtsc() < bound) return false;
#endif
  return clock_due_read();
}
// Real mode, a task holding the token at a hand-over point (lock held): when
// the clock's work is due, the CPU thread's context queues for the token as an
// interrupt, waiting since the due time.
void clock_queue_if_due();
// The CPU thread with the token, at interrupt level: serves the clock's due
// work (real mode), then hands the token on.
[[gnu::hot]] void serve_clock(Lock& lk);
// The CPU thread while the CPU is idle (lock held): crosses a manual tick or
// serves the real clock's due work, or else waits for either or for the token
// going to a task.
[[gnu::hot]] void clock_idle(Lock& lk);
[[gnu::hot]] void wake_due(std::uint64_t tick);  // delays and time-outs that are due
void sem_drop_waiter(Task* t);        // take t out of its semaphore's wait queue
void sem_queue_waiter(Sem* s, Task* t);  // queue t by priority
void stop_task(Task* t);              // delete a task that does not hold the token
// Fibers.
void start_cpu();                               // lock held
bool fiber_create(Task* t, std::size_t stack_bytes);
// The running task's fiber, which no longer holds the token, switches to the
// holder's when that is a task, else to the CPU thread's own context (lock
// held, released for the switch); returns when the fiber is resumed.
void fiber_wait(Lock& lk, Task* t);
// Hands the task's blocking host call to a worker thread; the task is off the
// CPU (kOffCpu) until the call returns (lock held).
void off_cpu_start(Task* t, const std::function<void()>& call, bool work);
void task_body(Task* t);  // what a task's fiber runs; the fiber ends when it returns

// Runs the hook with the lock released (the caller holds the token at interrupt level).
void fire_hook(Lock& lk);

// A kernel call: takes the token at interrupt level when the caller is a non-task
// thread, and hands it on again when done.
class Call {
 public:
  Call() : lk_(kernel().m), task_(self_task()) {
    if (!task_) {
      ext_ = self_ext();
      ext_enter(lk_, ext_);
    }
  }
  ~Call() {
    if (ext_) ext_leave(ext_);
  }
  Call(const Call&) = delete;
  Call& operator=(const Call&) = delete;
  Lock& lock() { return lk_; }
  Task* task() const { return task_; }
  // The hand-over point at the end of a call (tasks only; may throw TaskStop).
  void done() {
    if (task_) handover(lk_, task_, true);
  }

 private:
  Lock lk_;
  Task* task_;
  ExtCtx* ext_ = nullptr;
};

// Resolves an id (0: the calling task); nullptr when unknown or deleted.
Task* find_task(TaskId id);

}  // namespace host::detail
