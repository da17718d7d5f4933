// The emulated CPU: one host thread on which every task runs as a user-level
// context (fiber). A hand-over between tasks is a context switch on that
// thread (the distribution's context-switch library, boost::context::fiber: it
// saves the registers only, no signal mask, so a switch makes no system call);
// the run token decides, as before, which task runs. A fiber never leaves the
// CPU thread: a task that must wait in a blocking host call hands the call to a
// worker thread and gives the CPU up until it returns (off_cpu).
#include <sched.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <new>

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

namespace bc = boost::context;

// The CPU thread's own context: it runs the token's holder when that is a task,
// and waits while the token is elsewhere. Touched on the CPU thread only.
struct Native {
  bc::fiber fiber;  // saved while a task runs
  const void* stack_bottom = nullptr;
  std::size_t stack_size = 0;
  void* asan_fake = nullptr;
  void* tsan_fiber = nullptr;
};
// Never destroyed, as the kernel: at exit the CPU thread may still be in a task,
// and destroying its saved context would resume it to unwind.
Native& g_cpu = *new Native;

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

// A task's stack is the kernel's (mapped with a guard page, unmapped with the
// task's record): the fiber only places its record at the top and gives the
// stack back through this, which leaves it to the record.
struct TaskStack {
  void deallocate(bc::stack_context&) noexcept {}
};

// After a switch, on the context that has been resumed: the sanitizers learn
// that the switch has ended. A fiber that ends switches out without telling
// ThreadSanitizer (its last frames unwind as its own), so the context resumed
// after it tells it here. Inlined: ThreadSanitizer counts a function's frame on
// the fiber current at its entry and again at its exit, so the switch must
// happen in the frame of the caller, which entered on this context.
[[gnu::always_inline]] inline void switched_in(Task* self) {
#ifdef TC_FIBER_ASAN
  __sanitizer_finish_switch_fiber(self ? self->asan_fake : g_cpu.asan_fake, nullptr, nullptr);
#endif
#ifdef TC_FIBER_TSAN
  void* mine = self ? self->tsan_fiber : g_cpu.tsan_fiber;
  if (__tsan_get_current_fiber() != mine) __tsan_switch_to_fiber(mine, 0);
#endif
  set_self_task(self);
}

// Switches the CPU thread from `from` to `to` (nullptr: the thread's own
// context); returns when something switches back to `from`. The context that
// is resumed stores the one saved by the switch in the switcher's own slot
// (resume_with runs that store on top of it). The sanitizers are told of every
// switch.
void jump(Task* from, Task* to) {
  bc::fiber* save = from ? &from->fiber : &g_cpu.fiber;
  bc::fiber& next = to ? to->fiber : g_cpu.fiber;
#ifdef TC_FIBER_ASAN
  __sanitizer_start_switch_fiber(from ? &from->asan_fake : &g_cpu.asan_fake, to ? to->stack : g_cpu.stack_bottom,
                                 to ? to->stack_size : g_cpu.stack_size);
#endif
#ifdef TC_FIBER_TSAN
  __tsan_switch_to_fiber(to ? to->tsan_fiber : g_cpu.tsan_fiber, 0);
#endif
  std::move(next).resume_with([save](bc::fiber&& back) {
    *save = std::move(back);
    return bc::fiber{};
  });
  switched_in(from);
}

// What a task's fiber runs: the task, then a last switch to the CPU thread's
// own context. The fiber does not return: its end would have the CPU side read
// the fiber's record on the task's stack after the switch, which a reset may
// already have unmapped. Its context stays in the task, which drops it
// unresumed with the stack.
//
// AddressSanitizer frees the ending fiber's fake stack (where instrumented
// frames keep their locals to catch uses after return) at the annotation, so
// the frame that switches last keeps its locals on the real stack.
#ifdef TC_FIBER_ASAN
#define TC_FIBER_END_ATTRIBUTES __attribute__((noreturn, noinline, no_sanitize("address")))
#else
#define TC_FIBER_END_ATTRIBUTES __attribute__((noreturn, noinline))
#endif
TC_FIBER_END_ATTRIBUTES void fiber_end(Task* t) {
#ifdef TC_FIBER_ASAN
  __sanitizer_start_switch_fiber(nullptr, g_cpu.stack_bottom, g_cpu.stack_size);  // this fiber's frames end
#endif
  bc::fiber* save = &t->fiber;
  std::move(g_cpu.fiber).resume_with([save](bc::fiber&& back) {
    *save = std::move(back);
    return bc::fiber{};
  });
  std::abort();  // an ended task is never resumed
}

bc::fiber fiber_main(Task* t) {
  switched_in(t);
  task_body(t);
  fiber_end(t);
}

Task* holding_task() {
  Kernel& k = kernel();
  return k.holder && k.holder->is_task ? static_cast<Task*>(k.holder) : nullptr;
}

void cpu_main() {
  init_native();
  watch_on_cpu_thread();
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
      jump(nullptr, t);
      lk.lock();
    } else if (k.holder == k.cpu_ext) {
      serve_clock(lk);  // a task handed the CPU to the clock
    } else if (k.holder) {
      k.cpu_waits_token = true;  // another thread at interrupt level
      cpu_wait(lk);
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
    if (k.manual_left > 0) ring_cpu();  // the manual clock may go on
    // The task comes back as a ready task, or takes the CPU if it is idle; a
    // suspended one waits for its resume.
    t->state &= ~kOffCpu;
    if (k.holder == nullptr && t->state == 0) {
      set_holder(t);
      ring_cpu();
    } else {
      make_ready_if_free(t);
    }
  }
}

}  // namespace

Task::~Task() {
  // A task deleted while its fiber is suspended (a deleted task that never
  // reached a kernel call, a kernel reset) is not unwound: the fiber's
  // destructor would resume it on its stack, which goes with the task. Its
  // context is moved into storage that is never destroyed, which leaves the
  // member empty.
  union Dropped {
    boost::context::fiber fiber;
    Dropped() {}
    ~Dropped() {}
  } dropped;
  if (fiber) new (&dropped.fiber) boost::context::fiber(std::move(fiber));
#ifdef TC_FIBER_TSAN
  if (tsan_fiber) __tsan_destroy_fiber(tsan_fiber);
#endif
  if (stack) {
#ifdef TC_FIBER_ASAN
    // A task deleted in the middle of its frames leaves their red zones marked:
    // cleared with the stack, so that later memory at these addresses is not
    // taken for them.
    ASAN_UNPOISON_MEMORY_REGION(static_cast<char*>(stack) - guard_size, stack_size + guard_size);
#endif
    munmap(static_cast<char*>(stack) - guard_size, stack_size + guard_size);
  }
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
#ifdef TC_FIBER_ASAN
  // The mapping may take the addresses of a stack unmapped before (a task
  // deleted in a reset, its frames' red zones still marked in the shadow):
  // a new stack starts with none of them.
  ASAN_UNPOISON_MEMORY_REGION(mem, stack + guard);
#endif
  mprotect(mem, guard, PROT_NONE);  // an overflow faults instead of writing past the stack
  t->stack = static_cast<char*>(mem) + guard;
  t->stack_size = stack;
  t->guard_size = guard;
  bc::stack_context top;
  top.size = stack;
  top.sp = static_cast<char*>(t->stack) + stack;
#ifdef TC_FIBER_TSAN
  t->tsan_fiber = __tsan_create_fiber(0);
  __tsan_set_fiber_name(t->tsan_fiber, t->name.c_str());
  // Making the fiber enters its first frame on its own stack and comes back:
  // ThreadSanitizer counts that frame as the new fiber's.
  void* const creator = __tsan_get_current_fiber();
  __tsan_switch_to_fiber(t->tsan_fiber, 0);
#endif
  t->fiber = bc::fiber(std::allocator_arg, bc::preallocated(top.sp, top.size, top), TaskStack{},
                       [t](bc::fiber&&) { return fiber_main(t); });
#ifdef TC_FIBER_TSAN
  __tsan_switch_to_fiber(creator, 0);
#endif
  return true;
}

void fiber_wait(Lock& lk, Task* t) {
  // Only the CPU thread runs fibers, and it is busy running this one: the next
  // holder, when it is a task, waits for this switch to resume it.
  Task* next = holding_task();
  lk.unlock();
  jump(t, next);
  lk.lock();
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
