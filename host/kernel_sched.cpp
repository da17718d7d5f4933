// The run token: who executes on the emulated CPU, and when it changes hands.
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>

#include "host/kernel_detail.h"

namespace host::detail {

namespace {
thread_local Task* t_task = nullptr;
thread_local ExtCtx t_ext;
}  // namespace

Task* self_task() { return t_task; }
ExtCtx* self_ext() { return &t_ext; }
void set_self_task(Task* t) { t_task = t; }

// A deleted task unwinds above every task priority.
int eff_priority(const Task* t) { return t->deleted ? -1 : t->priority; }

static void publish_ready_top() {
  const auto& r = kernel().ready;
  kernel().ready_top.store(r.empty() ? INT_MAX : eff_priority(r.front()), std::memory_order_release);
}

static std::int64_t steady_ns() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// The processor time the CPU thread, which runs every task, has used; -1 when
// unknown.
static std::int64_t cpu_ns() {
  const Kernel& k = kernel();
  timespec ts{};
  if (!k.cpu_clock_set || clock_gettime(k.cpu_clock, &ts) != 0) return -1;
  return static_cast<std::int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

// The CPU thread's wait totals up to `wall`, counting a wait under way.
static std::int64_t waited_until(std::int64_t wall) {
  const Kernel& k = kernel();
  const std::int64_t since = k.cpu_wait_since_ns;
  return k.cpu_waited_ns + (since != 0 && wall > since ? wall - since : 0);
}

// Ends the CPU thread's wait totals at `wall` (lock held): a wait under way
// is counted from here on as a wait of its own.
static void split_wait(std::int64_t wall) {
  Kernel& k = kernel();
  if (k.cpu_wait_since_ns == 0 || wall <= k.cpu_wait_since_ns) return;
  const std::int64_t d = wall - k.cpu_wait_since_ns;
  k.cpu_waited_ns += d;
  k.cpu_waited_trim_ns += std::max<std::int64_t>(d - kWaitCpuNs, 0);
  k.cpu_wait_since_ns = wall;
}

void host_work_settle() {
  Kernel& k = kernel();
  rusage use{};
  if (getrusage(RUSAGE_THREAD, &use) != 0) return;
  const std::int64_t sys = static_cast<std::int64_t>(use.ru_stime.tv_sec) * 1'000'000'000 +
                           static_cast<std::int64_t>(use.ru_stime.tv_usec) * 1000;
  if (k.host_work_sys_ns >= 0 && use.ru_majflt > k.host_work_majflt && sys > k.host_work_sys_ns)
    k.host_work_ns += sys - k.host_work_sys_ns;
  k.host_work_sys_ns = sys;
  k.host_work_majflt = use.ru_majflt;
}

// A host short of memory takes the pages of the program back (with no swap
// its code, the file's pages) and has the CPU thread read them in again,
// reclaiming other pages for them first: processor time of the thread, in the
// kernel, that the board would never have spent. A page fault that reads from
// a file is a major fault; the system time of a stretch with one in it is the
// host's, and is left out of the thread's processor time here. (What the
// tasks compute themselves, in user space, always counts; so do their own
// system calls in stretches without a major fault.)
bool take_cpu_reading(std::int64_t wall) {
  Kernel& k = kernel();
  std::int64_t cpu = cpu_ns();
  if (cpu < 0) {
    k.steal_on = false;
    return false;
  }
  if (self_ext() == k.cpu_ext) host_work_settle();
  cpu -= k.host_work_ns;
  split_wait(wall);
  const std::int64_t waited = k.cpu_waited_ns;
  std::int64_t stolen = 0;
  if (k.steal_on && k.cpu_mark_cpu_ns >= 0) {
    // Awake wall time the thread did not compute. Its waits cost it a little
    // processor time too, so this comes out short by that, never long.
    const std::int64_t awake = (wall - k.cpu_mark_wall_ns) - (waited - k.cpu_mark_waited_ns);
    stolen = awake - (cpu - k.cpu_mark_cpu_ns);
  }
  k.cpu_mark_cpu_ns = cpu;
  k.cpu_mark_wall_ns = wall;
  k.cpu_mark_waited_ns = waited;
  k.cpu_mark_waited_trim_ns = k.cpu_waited_trim_ns;
  if (stolen > 0 && k.mode.load(std::memory_order_relaxed) == ClockMode::real) clock_pause(stolen);
  return true;
}

void note_waiting(int priority, std::int64_t since_ns) {
  Kernel& k = kernel();
  if (k.waiting_since_ns != 0 || !k.holder || !k.holder->is_task) return;
  const auto* running = static_cast<const Task*>(k.holder);
  // A task that keeps the task lock holds other tasks off by design.
  if (priority >= 0 && (priority >= eff_priority(running) || running->lock_count > 0)) return;
  // Every task runs on the CPU thread, whose processor-time clock costs a
  // system call: the processor time at the start is taken as the last reading
  // plus the thread's awake time since, each of its waits counted as
  // kWaitCpuNs of computing. That is an upper bound (a thread computes no
  // faster than the wall clock, and no more than that in a wait), so the wait
  // is never counted longer than it was; the clock is read afresh only when
  // the waits since the last reading may have made the bound a millisecond
  // too high. A wait that began earlier (a clock interrupt, from its due time)
  // starts at the thread's last wake-up at the earliest: its waits are all
  // counted before then.
  const std::int64_t now = steady_ns();
  std::int64_t since = since_ns > 0 && since_ns < now ? since_ns : now;
  const std::int64_t slack = (k.cpu_waited_ns - k.cpu_mark_waited_ns) - (k.cpu_waited_trim_ns - k.cpu_mark_waited_trim_ns);
  if (since == now && (k.cpu_mark_cpu_ns < 0 || slack > kCpuMarkNs)) take_cpu_reading(now);
  k.waiting_since_ns = since;
  k.waiting_behind = running;
  if (k.cpu_mark_cpu_ns < 0) {
    k.waiting_cpu_ns = -1;
    return;
  }
  since = std::max(since, k.cpu_woke_ns);
  const std::int64_t awake = (since - k.cpu_mark_wall_ns) - (k.cpu_waited_trim_ns - k.cpu_mark_waited_trim_ns);
  k.waiting_cpu_ns = k.cpu_mark_cpu_ns + std::max<std::int64_t>(awake, 0);
}

// The running task gives the CPU up: the end of any wait it caused. The wait
// counts the running task's own processor time where the host gives it, so
// that a busy machine taking the thread off its core is not blamed on the task.
void end_waiting() {
  Kernel& k = kernel();
  if (k.waiting_since_ns == 0) return;
  const std::int64_t now = steady_ns();
  std::int64_t waited = now - k.waiting_since_ns;
  // The processor time is at most the wall time: read only when it matters.
  if (waited > static_cast<std::int64_t>(kPreemptLimitUs) * 1000 && k.waiting_cpu_ns >= 0 && take_cpu_reading(now))
    waited = k.cpu_mark_cpu_ns - k.waiting_cpu_ns;
  const auto us = static_cast<std::uint64_t>(std::max<std::int64_t>(waited, 0)) / 1000;
  k.waiting_since_ns = 0;
  k.watch.longest_us = std::max(k.watch.longest_us, us);
  if (us <= kPreemptLimitUs) return;
  ++k.watch.fired;
  k.watch.holder = k.waiting_behind->name;
  if (k.watch_printed_ns != 0 && now - k.watch_printed_ns < 1'000'000'000) return;
  k.watch_printed_ns = now;
  std::fprintf(stdout, "kernel: task \"%s\" computed %llu us past a higher-priority task or interrupt\n",
               k.waiting_behind->name.c_str(), static_cast<unsigned long long>(us));
  std::fflush(stdout);
}

void ready_insert(Task* t, bool at_head) {
  auto& r = kernel().ready;
  if (!at_head) note_waiting(eff_priority(t));
  const int p = eff_priority(t);
  auto it = at_head ? std::find_if(r.begin(), r.end(), [p](Task* o) { return eff_priority(o) >= p; })
                    : std::find_if(r.begin(), r.end(), [p](Task* o) { return eff_priority(o) > p; });
  r.insert(it, t);
  t->queued = true;
  publish_ready_top();
}

void ready_remove(Task* t) {
  if (!t->queued) return;
  auto& r = kernel().ready;
  r.erase(std::find(r.begin(), r.end(), t));
  t->queued = false;
  publish_ready_top();
}

void irq_push(ExtCtx* c, std::int64_t since_ns) {
  Kernel& k = kernel();
  k.irq_queue.push_back(c);
  note_waiting(-1, since_ns);
  k.irq_waiting.store(static_cast<int>(k.irq_queue.size()), std::memory_order_release);
}

ExtCtx* irq_pop() {
  Kernel& k = kernel();
  ExtCtx* c = k.irq_queue.front();
  k.irq_queue.pop_front();
  k.irq_waiting.store(static_cast<int>(k.irq_queue.size()), std::memory_order_release);
  return c;
}

void make_ready_if_free(Task* t) {
  if (t->state == 0 && !t->queued && kernel().holder != t) ready_insert(t, false);
}

// Real mode: the host time withheld from the emulated CPU. While the CPU
// thread is awake (running a task, or serving the clock), the wall time in
// which it did not run (wall time minus its processor time) is time in which
// the board would have gone on computing, so the board's clock stands still
// for it: a host that takes the thread off its core, or is slow to wake it,
// does not make a task late against its frame. The thread's waits are not
// counted (a late wake-up of the idle thread is, see clock_idle). The clock is
// read once the thread has been awake kStealCountNs since the last reading:
// less than that cannot have been lost, and it is counted with what follows.
void steal_settle() {
  Kernel& k = kernel();
  if (!k.steal_on) return;
  const std::int64_t wall = steady_ns();
  if ((wall - k.cpu_mark_wall_ns) - (waited_until(wall) - k.cpu_mark_waited_ns) < kStealCountNs) return;
  take_cpu_reading(wall);
}

void steal_start() {
  Kernel& k = kernel();
  // Only the real clock stands still for lost host time.
  k.steal_on = false;
  if (k.mode.load(std::memory_order_relaxed) == ClockMode::real && take_cpu_reading(steady_ns())) k.steal_on = true;
}

void set_holder(Ctx* c) {
  steal_settle();
  kernel().holder = c;
}

static void give(Ctx* c) {
  Kernel& k = kernel();
  set_holder(c);
  // The CPU thread runs a task, and serves the clock in its own context: it is
  // woken only when another thread gives (giving, it is not waiting).
  if (c->is_task || c == k.cpu_ext) {
    if (self_ext() != k.cpu_ext) ring_cpu();
  } else {
    wake_one(c->cv);
  }
}

void dispatch_next() {
  Kernel& k = kernel();
  if (k.holder && k.holder->is_task) clock_queue_if_due();
  end_waiting();
  if (!k.irq_queue.empty()) {
    give(irq_pop());
    return;
  }
  // A task that keeps the task lock gets the CPU back after the interrupt that
  // took it, unless a deleted task has to unwind first.
  Task* next = nullptr;
  if (Task* i = k.interrupted) {
    k.interrupted = nullptr;
    if (i->queued && i->lock_count > 0 && !k.ready.front()->deleted) next = i;
  }
  if (!next && !k.ready.empty()) next = k.ready.front();
  if (next) {
    ready_remove(next);
    give(next);
    return;
  }
  set_holder(nullptr);
  // The CPU thread waits for the clock while idle: it is woken only when it
  // waited for the interrupt that ends here, or to cross the manual clock's
  // next tick (idle is then only a step of advance_ticks).
  // On the CPU thread itself, that thread is not waiting: it goes on to the
  // next tick or its idle wait by itself.
  const bool on_cpu_thread = self_ext() == k.cpu_ext;
  if (!on_cpu_thread && (k.cpu_waits_token || k.manual_left > 0)) ring_cpu();
  if (k.manual_left == 0) {
    if (!on_cpu_thread) {
      wake_idle_waiters();
    } else if (k.idle_waiters > 0) {
      count_wake();  // notified by the CPU thread once it lets go of the mutex
      k.idle_wake_deferred = true;
    }
  }
}

void wait_token(Lock& lk, Ctx* c) {
  if (!c->is_task) {
    while (kernel().holder != c) wait_on(lk, c->cv);
    return;
  }
  // A task's fiber switches away until the token is its own again.
  auto* t = static_cast<Task*>(c);
  while (kernel().holder != t) fiber_wait(lk, t);
}

static void throw_if_stopped(Task* t) {
  if (t->deleted && !t->unwinding) {
    t->unwinding = true;
    throw TaskStop{};
  }
}

void handover(Lock& lk, Task* t, bool may_throw) {
  Kernel& k = kernel();
  if (t->unwinding) return;
  if (t->int_depth > 0) {
    // No hand-over under the interrupt lock, but a deleted task unwinds here all
    // the same: it must not go on running at the unwinding priority.
    if (may_throw) throw_if_stopped(t);
    return;
  }
  clock_queue_if_due();
  bool yield = !k.irq_queue.empty();
  if (yield) {
    k.interrupted = t;
  } else if (!k.ready.empty()) {
    const Task* f = k.ready.front();
    yield = eff_priority(f) < eff_priority(t) && (t->lock_count == 0 || f->deleted);
  }
  if (yield) {
    ready_insert(t, true);  // preempted: back to the head of its priority
    dispatch_next();
    wait_token(lk, t);
  }
  if (may_throw) throw_if_stopped(t);
}

void block(Lock& lk, Task* t) {
  dispatch_next();
  wait_token(lk, t);
  throw_if_stopped(t);
}

void ext_enter(Lock& lk, ExtCtx* c) {
  const bool holding = c->call_depth > 0 || c->int_depth > 0;
  ++c->call_depth;
  if (holding) return;
  Kernel& k = kernel();
  if (!k.holder) {
    set_holder(c);
    return;
  }
  irq_push(c);
  wait_token(lk, c);
}

void ext_leave(ExtCtx* c) {
  if (--c->call_depth > 0 || c->int_depth > 0) return;
  dispatch_next();
}

namespace {

// A wait that follows a wait this short spins first, for as long.
constexpr std::int64_t kSpinNs = 20'000;

void cpu_relax() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#elif defined(__aarch64__)
  asm volatile("yield");
#endif
}

// Lock held on entry and on return; released in between. Spins until the wake
// generation moves on from `gen` (true) or `until_ns` passes.
bool spin_for_wake(Lock& lk, std::uint64_t gen, std::int64_t until_ns) {
  Kernel& k = kernel();
  const bool yield = k.one_core.load(std::memory_order_relaxed);
  lk.unlock();
  for (unsigned i = 1;; ++i) {
    if (k.wake_gen.load(std::memory_order_acquire) != gen) break;
    if (yield)
      sched_yield();  // the thread we wait for needs this core
    else
      cpu_relax();
    if (i % 32 == 0 && steady_ns() >= until_ns) break;
  }
  // The waker may still hold the mutex for a moment: a blocking lock would
  // cost the sleep and wake-up the spin was for.
  for (unsigned i = 0; !lk.try_lock(); ++i) {
    if (i == 1000) {
      lk.lock();
      break;
    }
    if (yield)
      sched_yield();
    else
      cpu_relax();
  }
  return k.wake_gen.load(std::memory_order_relaxed) != gen;
}

}  // namespace

// What a spinning waiter watches: the time and the count of notifications.
void count_wake() {
  Kernel& k = kernel();
  k.wake_ns.store(steady_ns(), std::memory_order_relaxed);
  k.wake_gen.fetch_add(1, std::memory_order_release);
}

void wake_one(std::condition_variable& cv) {
  count_wake();
  cv.notify_one();
}

void wake_all(std::condition_variable& cv) {
  count_wake();
  cv.notify_all();
}

void wake_idle_waiters() {
  Kernel& k = kernel();
  if (k.idle_waiters > 0) wake_all(k.idle_cv);
}

void ring_cpu() {
  Kernel& k = kernel();
  count_wake();
  k.cpu_bell.fetch_add(1, std::memory_order_release);
  if (k.cpu_asleep) watch_ring();
}

namespace {

// A host thread's wait (lock held): spins first when its last wait was short,
// then sleeps with `sleep(until_ns)`, which answers whether it was woken.
template <class Sleep>
bool spin_then_sleep(Lock& lk, std::int64_t until_ns, Sleep sleep) {
  ExtCtx* c = self_ext();
  const std::int64_t start = steady_ns();
  bool woken = false;
  if (c->last_wait_ns < kSpinNs)
    woken = spin_for_wake(lk, kernel().wake_gen.load(std::memory_order_relaxed), std::min(until_ns, start + kSpinNs));
  // Every notification comes after a change made under the mutex and bumps
  // the generation first: one made while this thread spun was seen above,
  // one still to come finds it waiting in `sleep`.
  if (!woken && (until_ns == INT64_MAX || steady_ns() < until_ns)) woken = sleep(until_ns);
  // A sleep's own wake-up takes tens of microseconds here: the wait is
  // counted up to the notification, so that sleeping does not make the next
  // wait look long.
  const std::int64_t end = woken ? kernel().wake_ns.load(std::memory_order_relaxed) : steady_ns();
  c->last_wait_ns = std::max<std::int64_t>(end - start, 0);
  return woken;
}

}  // namespace

bool wait_on(Lock& lk, std::condition_variable& cv, std::int64_t until_ns) {
  return spin_then_sleep(lk, until_ns, [&](std::int64_t until) {
    if (until == INT64_MAX) {
      cv.wait(lk);
      return true;
    }
    const std::chrono::steady_clock::time_point t{std::chrono::nanoseconds(until)};
    return cv.wait_until(lk, t) == std::cv_status::no_timeout;
  });
}

// The CPU thread's own wait sleeps in one system call, which ends at the
// clock's due time, at a ring of its doorbell or at news of a socket its tasks
// poll (host/kernel_watch.h). A condition variable would cost a second one per
// wait (its wake-up takes the mutex back as contended, so that the next unlock
// makes a system call to wake nobody).
bool cpu_wait(Lock& lk, std::int64_t until_ns) {
  Kernel& k = kernel();
  k.cpu_wait_since_ns = steady_ns();
  const bool woken = spin_then_sleep(lk, until_ns, [&](std::int64_t until) {
    const std::uint32_t bell = k.cpu_bell.load(std::memory_order_relaxed);
    // Rung from here on, the bell ends the sleep: a ring is made under the
    // mutex, and one made before this point has changed `bell` already.
    k.cpu_asleep = true;
    lk.unlock();
    watch_sleep(until);
    lk.lock();
    k.cpu_asleep = false;
    return k.cpu_bell.load(std::memory_order_relaxed) != bell;
  });
  const std::int64_t end = steady_ns();
  const std::int64_t d = std::max<std::int64_t>(end - k.cpu_wait_since_ns, 0);
  k.cpu_waited_ns += d;
  k.cpu_waited_trim_ns += std::max<std::int64_t>(d - kWaitCpuNs, 0);
  k.cpu_wait_since_ns = 0;
  k.cpu_woke_ns = end;
  return woken;
}

Task* find_task(TaskId id) {
  Kernel& k = kernel();
  if (id == 0) {
    Task* t = self_task();
    return t && !t->deleted ? t : nullptr;
  }
  if (id < 0 || id > kMaxTasks) return nullptr;
  return k.by_id[id];
}

}  // namespace host::detail

namespace host {
using namespace detail;

void preempt_point() {
  Task* t = self_task();
  if (!t) return;
  // A flag test when nothing is due: the running task cannot be deleted while
  // it holds the CPU, and the holder's priority and task lock change only
  // while it holds it.
  Kernel& k = kernel();
  if (k.irq_waiting.load(std::memory_order_acquire) == 0 && !clock_due()) {
    const int top = k.ready_top.load(std::memory_order_acquire);
    if (top >= eff_priority(t) || (t->lock_count > 0 && top >= 0)) return;
  }
  Lock lk(k.m);
  handover(lk, t, true);
}

PreemptWatch preempt_watch() {
  Lock lk(kernel().m);
  return kernel().watch;
}

void preempt_watch_reset() {
  Lock lk(kernel().m);
  kernel().watch = {};
  kernel().waiting_since_ns = 0;
}

int int_lock() {
  // A task keeps its own depth: no mutex.
  if (Task* t = self_task()) return t->int_depth++;
  // A non-task thread that already holds the token (inside a kernel call, an
  // interrupt handler or an outer lock) only counts: its depths are its own.
  ExtCtx* c = self_ext();
  if (c->call_depth > 0 || c->int_depth > 0) return c->int_depth++;
  Lock lk(kernel().m);
  ext_enter(lk, c);  // take the token and keep it while locked
  --c->call_depth;
  return c->int_depth++;
}

void int_unlock(int key) {
  if (key < 0) key = 0;
  Kernel& k = kernel();
  if (Task* t = self_task()) {
    if (key >= t->int_depth) return;
    t->int_depth = key;
    if (key > 0 || t->unwinding) return;
    // Deferred interrupts and waiting tasks get their turn; a stop is noticed at
    // the next kernel call (this may run in a destructor). The mutex is taken
    // only when an interrupt waits or a ready task would take the CPU: the
    // holder's own priority and task lock change only while it holds the token.
    if (k.irq_waiting.load(std::memory_order_acquire) == 0 && !clock_due()) {
      const int top = k.ready_top.load(std::memory_order_acquire);
      const int mine = eff_priority(t);
      if (top >= mine || (t->lock_count > 0 && top >= 0)) return;
    }
    Lock lk(k.m);
    handover(lk, t, false);
    return;
  }
  // A non-task thread hands the token on only when its outermost lock ends
  // outside any kernel call or handler; before that the depth is its own.
  ExtCtx* c = self_ext();
  if (key >= c->int_depth) return;
  if (key > 0 || c->call_depth > 0) {
    c->int_depth = key;
    return;
  }
  Lock lk(k.m);
  c->int_depth = key;
  dispatch_next();
}

bool int_locked() {
  if (Task* t = self_task()) return t->int_depth > 0;
  Lock lk(kernel().m);
  return self_ext()->int_depth > 0;
}

void run_interrupt(const std::function<void()>& handler) {
  Kernel& k = kernel();
  ExtCtx* c = self_ext();
  Lock lk(k.m);
  if (self_task()) {
    // A task cannot raise an interrupt on itself; run the handler under its lock.
    Task* t = self_task();
    ++t->int_depth;
    lk.unlock();
    handler();
    lk.lock();
    --t->int_depth;
    return;
  }
  ext_enter(lk, c);
  ++c->int_depth;
  lk.unlock();
  handler();
  lk.lock();
  --c->int_depth;
  ext_leave(c);
}

void run_until_idle() {
  Kernel& k = kernel();
  Lock lk(k.m);
  wait_for_idle(lk, [&k] { return k.holder == nullptr && k.off_work == 0; });
}

}  // namespace host
