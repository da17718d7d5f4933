// The emulated CPU: one host thread on which every task runs as a user-level
// context (fiber). A hand-over between tasks is a context switch on that
// thread (the distribution's context-switch library: it saves the registers
// only, no signal mask, so a switch makes no system call); the run token
// decides, as before, which task runs. A fiber never leaves the CPU thread: a
// task that must wait in a blocking host call hands the call to a worker thread
// and gives the CPU up until it returns (off_cpu).
#include <boost/context/detail/fcontext.hpp>
#include <sched.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

#include "host/kernel_detail.h"

#if defined(__SANITIZE_ADDRESS__)
#define TC_FIBER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TC_FIBER_ASAN 1
#endif
#endif
#if defined(__SANITIZE_THREAD__)
#define TC_FIBER_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define TC_FIBER_TSAN 1
#endif
#endif

#ifdef TC_FIBER_ASAN
#include <sanitizer/asan_interface.h>
#include <sanitizer/common_interface_defs.h>
#endif
#ifdef TC_FIBER_TSAN
#include <sanitizer/tsan_interface.h>
#endif

namespace host::detail {

namespace {

namespace bc = boost::context::detail;

// The CPU thread's own context: it runs the token's holder when that is a task,
// and waits while the token is elsewhere. Touched on the CPU thread only.
struct Native {
  void* ctx = nullptr;  // saved while a task runs
  const void* stack_bottom = nullptr;
  std::size_t stack_size = 0;
  void* asan_fake = nullptr;
  void* tsan_fiber = nullptr;
};
Native g_cpu;

void init_native() {
#ifdef TC_FIBER_TSAN
  g_cpu.tsan_fiber = __tsan_get_current_fiber();
#endif
  pthread_attr_t attr;
  if (pthread_getattr_np(pthread_self(), &attr) != 0) return;
  void* bottom = nullptr;
  std::size_t size = 0;
  if (pthread_attr_getstack(&attr, &bottom, &size) == 0) {
    g_cpu.stack_bottom = bottom;
    g_cpu.stack_size = size;
  }
  pthread_attr_destroy(&attr);
}

// The task that the CPU thread switches to: read by a fiber's first turn.
Task* g_next = nullptr;

// Switches the CPU thread from `from` to `to` (nullptr: the thread's own
// context); returns when something switches back to `from`. `ending`: `from`
// never runs again. Whoever is resumed stores the context saved by the switch
// where the switch asked (the switcher's own slot). The sanitizers are told of
// every switch.
void jump(Task* from, Task* to, bool ending) {
  void** save = from ? &from->ctx : &g_cpu.ctx;
  void* next = to ? to->ctx : g_cpu.ctx;
#ifdef TC_FIBER_ASAN
  __sanitizer_start_switch_fiber(ending ? nullptr : &(from ? from->asan_fake : g_cpu.asan_fake),
                                 to ? to->stack : g_cpu.stack_bottom, to ? to->stack_size : g_cpu.stack_size);
#endif
#ifdef TC_FIBER_TSAN
  __tsan_switch_to_fiber(to ? to->tsan_fiber : g_cpu.tsan_fiber, 0);
#endif
  (void)ending;
  g_next = to;
  const bc::transfer_t back = bc::jump_fcontext(next, save);
  *static_cast<void**>(back.data) = back.fctx;
#ifdef TC_FIBER_ASAN
  __sanitizer_finish_switch_fiber(from ? from->asan_fake : g_cpu.asan_fake, nullptr, nullptr);
#endif
  set_self_task(from);
}

void fiber_entry(bc::transfer_t first) {
  *static_cast<void**>(first.data) = first.fctx;
  Task* t = g_next;
#ifdef TC_FIBER_ASAN
  __sanitizer_finish_switch_fiber(nullptr, nullptr, nullptr);
#endif
  set_self_task(t);
  task_body(t);
  std::abort();  // task_body never returns
}

Task* holding_task() {
  Kernel& k = kernel();
  return k.holder && k.holder->is_task ? static_cast<Task*>(k.holder) : nullptr;
}

void cpu_main() {
  init_native();
  Kernel& k = kernel();
  k.cpu_running.store(true, std::memory_order_release);
  k.cpu_running.notify_one();
  Lock lk(k.m);
  k.cpu_ext = self_ext();
  for (;;) {
    k.dead.clear();  // ended fibers: no longer on their stacks
    if (k.idle_wake_deferred) {  // counted when the CPU went idle
      k.idle_wake_deferred = false;
      lk.unlock();
      k.idle_cv.notify_all();
      lk.lock();
    }
    if (Task* t = holding_task()) {
      lk.unlock();
      jump(nullptr, t, false);
      lk.lock();
    } else if (k.holder == k.cpu_ext) {
      serve_clock(lk);  // a task handed the CPU to the clock
    } else if (k.holder) {
      k.cpu_waits_token = true;  // another thread at interrupt level
      wait_on(lk, k.cpu_cv);
      k.cpu_waits_token = false;
    } else {
      // The clock's ticks are served here, on the CPU thread, so that a tick
      // needs no hand-over between host threads.
      clock_idle(lk);
    }
  }
}

// Carries the blocking host calls of tasks, one call at a time; there are as
// many workers as calls under way, so that no call waits for another's end.
void worker_main() {
  Kernel& k = kernel();
  Lock lk(k.m);
  for (;;) {
    ++k.idle_workers;
    k.worker_cv.wait(lk, [&] { return !k.off_calls.empty(); });
    --k.idle_workers;
    Task* t = k.off_calls.front();
    k.off_calls.pop_front();
    const std::function<void()>* call = t->off_call;
    lk.unlock();
    std::exception_ptr error;
    try {
      (*call)();
    } catch (...) {
      error = std::current_exception();
    }
    lk.lock();
    t->off_call = nullptr;
    t->off_error = error;
    if (t->off_work) --k.off_work;
    wake_idle_waiters();
    if (k.manual_left > 0) wake_one(k.cpu_cv);  // the manual clock may go on
    // The task comes back as a ready task, or takes the CPU if it is idle; a
    // suspended one waits for its resume.
    t->state &= ~kOffCpu;
    if (k.holder == nullptr && t->state == 0) {
      set_holder(t);
      wake_one(k.cpu_cv);
    } else {
      make_ready_if_free(t);
    }
  }
}

}  // namespace

Task::~Task() {
#ifdef TC_FIBER_TSAN
  if (tsan_fiber) __tsan_destroy_fiber(tsan_fiber);
#endif
  if (stack) munmap(static_cast<char*>(stack) - guard_size, stack_size + guard_size);
}

void start_cpu() {
  Kernel& k = kernel();
  if (k.cpu_started) return;
  k.cpu_started = true;
  cpu_set_t cores;
  CPU_ZERO(&cores);
  k.one_core.store(sched_getaffinity(0, sizeof cores, &cores) == 0 && CPU_COUNT(&cores) == 1,
                   std::memory_order_relaxed);
  std::thread th(cpu_main);
  k.cpu_clock_set = pthread_getcpuclockid(th.native_handle(), &k.cpu_clock) == 0;
  th.detach();
  // A new host thread can take milliseconds of processor time before its
  // first instruction; the first task to get the CPU would be charged with
  // them by the preemption watchdog. The kernel starts once its CPU runs.
  k.cpu_running.wait(false, std::memory_order_acquire);
}

bool fiber_create(Task* t, std::size_t stack_bytes) {
  const long page = sysconf(_SC_PAGESIZE) > 0 ? sysconf(_SC_PAGESIZE) : 4096;
  const std::size_t stack = (stack_bytes + page - 1) / page * page;
  const std::size_t guard = static_cast<std::size_t>(page);
  void* mem = mmap(nullptr, stack + guard, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
  if (mem == MAP_FAILED) return false;
  mprotect(mem, guard, PROT_NONE);  // an overflow faults instead of writing past the stack
  t->stack = static_cast<char*>(mem) + guard;
  t->stack_size = stack;
  t->guard_size = guard;
  t->ctx = bc::make_fcontext(static_cast<char*>(t->stack) + stack, stack, fiber_entry);
#ifdef TC_FIBER_TSAN
  t->tsan_fiber = __tsan_create_fiber(0);
  __tsan_set_fiber_name(t->tsan_fiber, t->name.c_str());
#endif
  return true;
}

void fiber_wait(Lock& lk, Task* t) {
  // Only the CPU thread runs fibers, and it is busy running this one: the next
  // holder, when it is a task, waits for this switch to resume it.
  Task* next = holding_task();
  lk.unlock();
  jump(t, next, false);
  lk.lock();
}

void fiber_exit(Task* t) {
  jump(t, nullptr, true);
  std::abort();  // an ended fiber is never resumed
}

void off_cpu_start(Task* t, const std::function<void()>& call, bool work) {
  Kernel& k = kernel();
  t->state |= kOffCpu;
  t->off_call = &call;
  t->off_work = work;
  if (work) ++k.off_work;
  t->off_error = nullptr;
  k.off_calls.push_back(t);
  if (static_cast<int>(k.off_calls.size()) > k.idle_workers) std::thread(worker_main).detach();
  k.worker_cv.notify_one();
}

}  // namespace host::detail
