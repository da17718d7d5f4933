// The system clock: tick counting in manual and real mode, the 5 ms clock hook,
// and the reset that gives every test a fresh kernel.
#include <sys/mman.h>
#include <sys/resource.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#if defined(__x86_64__)
#include <x86intrin.h>
#endif

#include "host/kernel_detail.h"

namespace host::detail {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::nanoseconds;

constexpr std::uint64_t kNsPerSecond = 1'000'000'000;
// A wake-up of the idle CPU thread later than this is a host stall, not latency.
constexpr std::int64_t kLateTimerNs = 1'000'000;

std::int64_t steady_ns(Clock::time_point t) {
  return std::chrono::duration_cast<nanoseconds>(t.time_since_epoch()).count();
}

// Kernel time in ns; needs no lock (the mode and the time are atomics). In real
// mode a pause of the clock moves the start later; the time handed out before
// it is kept as a floor so that the kernel time never runs back.
std::uint64_t now_ns() {
  Kernel& k = kernel();
  if (k.mode.load(std::memory_order_acquire) == ClockMode::manual)
    return k.time_ns.load(std::memory_order_acquire);
  const std::int64_t d = steady_ns(Clock::now()) - k.start_ns.load(std::memory_order_relaxed);
  const std::uint64_t t = d > 0 ? static_cast<std::uint64_t>(d) : 0;
  std::uint64_t seen = k.time_seen_ns.load(std::memory_order_relaxed);
  while (t > seen && !k.time_seen_ns.compare_exchange_weak(seen, t, std::memory_order_relaxed)) {
  }
  return std::max(t, seen);
}

// The processor's time-stamp counter as a first look at the clock: a running
// task checks whether the clock is due at every interrupt unlock, and the
// counter reads in a third of the steady clock's time. It is used only where
// the host's own clock runs on it (then it is steady and the same on every
// core), and only to say "not yet": a check it lets through reads the steady
// clock. The counter's rate is measured over the first kTscMeasureNs of use.
constexpr std::int64_t kTscMeasureNs = 100'000'000;

struct TscScale {
  bool usable = false;
  std::uint64_t tsc0 = 0;
  std::int64_t ns0 = 0;
  double per_ns = 0;  // counts per ns (0: not measured yet)
};

#if defined(__x86_64__)
std::uint64_t read_tsc() { return __rdtsc(); }

bool host_clock_is_tsc() {
  std::ifstream f("/sys/devices/system/clocksource/clocksource0/current_clocksource");
  std::string name;
  return static_cast<bool>(f >> name) && name == "tsc";
}
#else
std::uint64_t read_tsc() { return 0; }
bool host_clock_is_tsc() { return false; }
#endif

// The counter and the steady clock read together: retried until the two
// steady readings around the counter's lie close.
bool read_pair(std::uint64_t* tsc, std::int64_t* ns) {
  for (int i = 0; i < 8; ++i) {
    const std::int64_t before = steady_ns(Clock::now());
    *tsc = read_tsc();
    *ns = steady_ns(Clock::now());
    if (*ns - before < 2'000) return true;
  }
  return false;
}

// The counter's reading before which `due` (steady ns) has surely not passed
// (lock held).
std::uint64_t tsc_bound(std::int64_t due) {
  if (due == INT64_MAX) return UINT64_MAX;
  static TscScale scale = [] {
    TscScale s;
    s.usable = host_clock_is_tsc() && read_pair(&s.tsc0, &s.ns0);
    return s;
  }();
  if (!scale.usable) return 0;
  std::uint64_t tsc = 0;
  std::int64_t now = 0;
  if (!read_pair(&tsc, &now)) return 0;
  if (scale.per_ns == 0) {
    if (now - scale.ns0 < kTscMeasureNs) return 0;
    scale.per_ns = static_cast<double>(tsc - scale.tsc0) / static_cast<double>(now - scale.ns0);
    if (!(scale.per_ns > 0.01 && scale.per_ns < 100)) {
      scale.usable = false;
      return 0;
    }
  }
  if (due <= now) return 0;
  // 1 % early: the measured rate is far closer than that.
  return tsc + static_cast<std::uint64_t>(static_cast<double>(due - now) * scale.per_ns * 0.99);
}

// Sets when the clock's next work is due (lock held).
void set_due(std::int64_t due) {
  Kernel& k = kernel();
  k.due_tsc.store(tsc_bound(due), std::memory_order_relaxed);
  k.due_ns.store(due, std::memory_order_relaxed);
}

// Keeps the next hook time ahead of `ns` while no hook is connected, so that a hook
// connected later first fires at the next 5 ms boundary.
void align_hook(std::uint64_t ns) {
  Kernel& k = kernel();
  if (k.next_hook_ns <= ns) k.next_hook_ns = (ns / kHookPeriodNs + 1) * kHookPeriodNs;
}

// The earliest tick a delay or time-out waits for (UINT64_MAX: none).
std::uint64_t earliest_wake() {
  std::uint64_t next = UINT64_MAX;
  for (const Task* t : kernel().timed) next = std::min(next, t->wake_tick);
  return next;
}

// Fires the clock hook for every 5 ms of kernel time now passed (the lock is
// released around each call), or keeps the next hook time ahead while none is set.
void fire_due_hooks(Lock& lk) {
  Kernel& k = kernel();
  while (k.hook && now_ns() >= k.next_hook_ns) {
    k.next_hook_ns += kHookPeriodNs;
    fire_hook(lk);
  }
  if (!k.hook) align_hook(now_ns());
}

bool any_timed_due(std::uint64_t tick) {
  for (const Task* t : kernel().timed)
    if (t->wake_tick <= tick) return true;
  return false;
}

// Real mode: the time at which tick number `n` is due.
Clock::time_point tick_time(std::uint64_t n) {
  Kernel& k = kernel();
  return k.tick_base + nanoseconds((n - k.tick_base_count) * kNsPerSecond / k.rate);
}

// Real mode: moves the tick count up to the ticks that the host clock has
// reached at `now` (all at once after a stall).
void catch_up(Clock::time_point now) {
  Kernel& k = kernel();
  if (k.mode.load(std::memory_order_relaxed) != ClockMode::real || now < k.tick_base) return;
  const auto since = std::chrono::duration_cast<nanoseconds>(now - k.tick_base).count();
  const std::uint64_t due =
      k.tick_base_count + static_cast<std::uint64_t>(since) * static_cast<std::uint64_t>(k.rate) / kNsPerSecond;
  if (due > k.ticks) k.ticks.store(due, std::memory_order_release);
}

// Real mode: the clock's work is due now (lock held).
bool real_work_due() {
  Kernel& k = kernel();
  catch_up(Clock::now());
  const std::uint64_t ns = now_ns();
  if (!k.hook) align_hook(ns);
  return (k.hook && ns >= k.next_hook_ns) || any_timed_due(k.ticks);
}

// Sets the time at which the clock's next work is due: the earliest delay or
// time-out, or the next clock hook (real mode only).
void update_due() {
  Kernel& k = kernel();
  std::int64_t due = INT64_MAX;
  if (k.mode.load(std::memory_order_relaxed) == ClockMode::real) {
    const std::uint64_t next = earliest_wake();
    if (next != UINT64_MAX) due = steady_ns(tick_time(next));
    if (k.hook) due = std::min(due, steady_ns(k.start) + static_cast<std::int64_t>(k.next_hook_ns));
  }
  set_due(due);
}

// Manual mode, the CPU idle: crosses the next tick (or the ticks in which
// nothing is due) of those advance_ticks asked for.
void manual_step(Lock& lk) {
  Kernel& k = kernel();
  // Without a hook, cross the ticks in which nothing is due in one step.
  std::uint64_t step = 1;
  if (!k.hook) {
    const std::uint64_t next = earliest_wake();
    if (next > k.ticks + 1) step = std::min<std::uint64_t>({k.manual_left, next - k.ticks, 4'000'000'000ull});
  }
  ExtCtx* c = self_ext();
  ext_enter(lk, c);  // the CPU is idle: the token comes at once
  ++c->int_depth;
  const std::uint64_t total = step * kNsPerSecond + k.time_rem;
  k.time_ns += total / static_cast<std::uint64_t>(k.rate);
  k.time_rem = total % static_cast<std::uint64_t>(k.rate);
  k.ticks += step;
  wake_due(k.ticks);
  fire_due_hooks(lk);  // the kernel time is the manual clock's
  --c->int_depth;
  k.manual_left -= step;
  ext_leave(c);  // the woken tasks run; idle again ends the call or takes the next step
}

}  // namespace

void clock_pause(std::int64_t ns) {
  Kernel& k = kernel();
  if (ns <= 0) return;
  k.start += nanoseconds(ns);
  k.start_ns.store(steady_ns(k.start), std::memory_order_relaxed);
  k.tick_base += nanoseconds(ns);
  k.stolen_ns += static_cast<std::uint64_t>(ns);
  const std::int64_t due = k.due_ns.load(std::memory_order_relaxed);
  if (due != INT64_MAX) set_due(due + ns);
}

std::uint64_t current_tick() {
  steal_settle();
  catch_up(Clock::now());
  return kernel().ticks;
}

void add_timed(Task* t, std::uint64_t wake_tick) {
  Kernel& k = kernel();
  t->wake_tick = wake_tick;
  t->timed = true;
  k.timed.push_back(t);
  if (k.mode.load(std::memory_order_relaxed) == ClockMode::real) {
    const std::int64_t due = steady_ns(tick_time(wake_tick));
    if (due < k.due_ns.load(std::memory_order_relaxed)) {
      set_due(due);
      ring_cpu();
    }
  }
}

bool clock_due_read() {
  const std::int64_t due = kernel().due_ns.load(std::memory_order_relaxed);
  return due != INT64_MAX && steady_ns(Clock::now()) >= due;
}

void clock_queue_if_due() {
  Kernel& k = kernel();
  if (k.clock_queued || !k.cpu_ext) return;
  const std::int64_t due = k.due_ns.load(std::memory_order_relaxed);
  if (due == INT64_MAX || steady_ns(Clock::now()) < due) return;
  k.clock_queued = true;
  irq_push(k.cpu_ext, due);  // the interrupt has waited since the due time
}

void serve_clock(Lock& lk) {
  Kernel& k = kernel();
  ExtCtx* c = self_ext();
  k.clock_queued = false;
  ++c->call_depth;
  if (k.holder != c) set_holder(c);  // the CPU was idle
  ++c->int_depth;
  if (k.mode.load(std::memory_order_relaxed) == ClockMode::real) {
    catch_up(Clock::now());
    wake_due(k.ticks);
    fire_due_hooks(lk);
  }
  update_due();
  --c->int_depth;
  ext_leave(c);
}

void clock_idle(Lock& lk) {
  Kernel& k = kernel();
  if (k.mode.load(std::memory_order_relaxed) == ClockMode::manual) {
    if (k.manual_left > 0 && k.off_work == 0)
      manual_step(lk);
    else
      cpu_wait(lk);
    return;
  }
  if (k.manual_left > 0) {  // the clock went real while ticks were asked for
    k.manual_left = 0;
    wake_idle_waiters();
  }
  if (real_work_due()) {
    serve_clock(lk);
    return;
  }
  update_due();
  const std::int64_t due = k.due_ns.load(std::memory_order_relaxed);
  if (due == INT64_MAX) {
    cpu_wait(lk);
    return;
  }
  const Clock::time_point until{nanoseconds(due)};
  if (cpu_wait(lk, due)) return;
  // Woken well past its time, the CPU thread was held off its core by the
  // host: the board's clock stands still for that, as for a task.
  const auto late = std::chrono::duration_cast<nanoseconds>(Clock::now() - until).count();
  if (late > kLateTimerNs) clock_pause(late);
}

void fire_hook(Lock& lk) {
  Kernel& k = kernel();
  const HookRoutine hook = k.hook;
  const std::intptr_t arg = k.hook_arg;
  if (!hook) return;
  lk.unlock();
  hook(arg);
  lk.lock();
}

}  // namespace host::detail

namespace host {
using namespace detail;

void set_clock_mode(ClockMode mode) {
  if (self_task()) return;  // only the loader and tests switch modes
  Kernel& k = kernel();
  Lock lk(k.m);
  if (mode == k.mode) return;
  if (mode == ClockMode::real) {
    const auto now = std::chrono::steady_clock::now();
    k.start = now - std::chrono::nanoseconds(k.time_ns.load());
    k.start_ns.store(steady_ns(k.start), std::memory_order_relaxed);
    k.time_seen_ns.store(k.time_ns.load(), std::memory_order_relaxed);
    k.tick_base = now;
    k.tick_base_count = k.ticks;
    k.mode.store(ClockMode::real, std::memory_order_release);
    start_cpu();
    steal_start();  // the lost time is counted from here
    update_due();
    ring_cpu();
  } else {
    catch_up(std::chrono::steady_clock::now());
    k.time_ns = now_ns();
    k.time_rem = 0;
    k.mode = ClockMode::manual;
    k.steal_on = false;
    update_due();
    ring_cpu();
  }
}

ClockMode clock_mode() { return kernel().mode.load(std::memory_order_acquire); }

bool set_clock_rate(int ticks_per_second) {
  if (ticks_per_second < 1 || ticks_per_second > 1'000'000) return false;
  Kernel& k = kernel();
  Lock lk(k.m);
  catch_up(std::chrono::steady_clock::now());
  k.rate = ticks_per_second;
  k.tick_base = std::chrono::steady_clock::now();
  k.tick_base_count = k.ticks;
  update_due();
  ring_cpu();
  return true;
}

// Read by every timed wait of the platform layer: no mutex.
int clock_rate() { return kernel().rate.load(std::memory_order_relaxed); }

std::uint64_t tick_count() {
  Kernel& k = kernel();
  if (k.mode.load(std::memory_order_acquire) == ClockMode::manual) return k.ticks.load(std::memory_order_acquire);
  Lock lk(k.m);
  return current_tick();
}

std::uint64_t kernel_time_us() { return now_ns() / 1000; }

std::uint64_t clock_paused_us() {
  Lock lk(kernel().m);
  return kernel().stolen_ns / 1000;
}

void set_clock_hook(HookRoutine routine, std::intptr_t arg) {
  Kernel& k = kernel();
  Lock lk(k.m);
  if (!k.hook) align_hook(now_ns());
  k.hook = routine;
  k.hook_arg = arg;
  update_due();
  ring_cpu();
}

void advance_ticks(std::uint64_t n) {
  if (self_task()) return;
  Kernel& k = kernel();
  Lock lk(k.m);
  if (n > 0 && k.mode == ClockMode::manual) {
    // The CPU thread crosses the ticks, each once the CPU is idle; this thread
    // waits for the last.
    start_cpu();
    k.manual_left += n;
    ring_cpu();
  }
  wait_for_idle(lk, [&k] { return k.manual_left == 0 && k.holder == nullptr && k.off_work == 0; });
}

void record_delays(bool on) {
  Lock lk(kernel().m);
  kernel().recording_delays = on;
}

std::vector<std::uint32_t> recorded_delays() {
  Lock lk(kernel().m);
  return kernel().delays;
}

void kernel_reset() {
  if (self_task()) return;
  set_clock_mode(ClockMode::manual);
  Kernel& k = kernel();
  ExtCtx* c = self_ext();
  {
    Lock lk(k.m);
    ext_enter(lk, c);
    for (auto& t : k.all)
      if (!t->deleted) stop_task(t.get());
    ext_leave(c);
    wait_for_idle(lk, [&k] { return k.all.empty() && k.holder == nullptr; });
  }
  Lock lk(k.m);
  for (auto& s : k.sems) s.reset();
  k.next_sem_id = 1;
  k.next_task_id = 1;
  k.interrupted = nullptr;
  k.rate = 200;
  k.ticks = 0;
  k.time_ns = 0;
  k.time_rem = 0;
  k.next_hook_ns = kHookPeriodNs;
  k.hook = nullptr;
  k.hook_arg = 0;
  k.recording_delays = false;
  k.delays.clear();
  k.waiting_since_ns = 0;  // the watchdog's counts outlive a reset
}

// Keeps the program's pages in memory from here on (the loader's start, before
// the real clock runs): a host short of memory then takes none of the emulated
// CPU's code or data away, so that the CPU thread never waits for them to be
// read back (and for the memory they need to be reclaimed) in the middle of a
// task. Locked as they
// are touched (a mapping's pages not used yet stay unread, thread stacks
// unfilled). The sanitizers' shadow memory spans terabytes and is handed back
// to the host by advice that locked pages refuse: under them nothing is
// locked. Where the host refuses (an ordinary account's lock limit), one line
// says so; the host's work on the CPU thread is then left out of the tasks'
// time (host_work_settle), so the control does not slip for it either.
void keep_resident() {
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
  static bool tried = false;
  if (tried) return;
  tried = true;
  if (mlockall(MCL_CURRENT | MCL_FUTURE | MCL_ONFAULT) == 0) return;
  const int error = errno;
  rlimit limit{};
  std::string allowed = "unknown";
  if (getrlimit(RLIMIT_MEMLOCK, &limit) == 0)
    allowed = limit.rlim_cur == RLIM_INFINITY ? "unlimited" : std::to_string(limit.rlim_cur / 1024) + " kB";
  std::fprintf(stdout,
               "kernel: memory not locked (%s, lock limit %s): a host short of memory may read the program's "
               "pages back while a task runs; the clock stands still for that time\n",
               std::strerror(error), allowed.c_str());
  std::fflush(stdout);
#endif
}

}  // namespace host
