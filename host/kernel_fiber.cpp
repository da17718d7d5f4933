// The emulated CPU: one host thread on which every task runs as a user-level
// context (fiber). A hand-over between tasks is a context switch on that
// thread; the run token decides, as before, which task the CPU thread resumes.
// A task that waits in a blocking host call (cpu_leave .. cpu_enter) moves to a
// worker thread for the call, so that it stalls only itself.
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

// The host thread's own context, to which a fiber running on it switches back.
struct Native {
  ucontext_t ctx{};
  const void* stack_bottom = nullptr;
  std::size_t stack_size = 0;
  void* fake_stack = nullptr;
  void* tsan_fiber = nullptr;
  Task* back = nullptr;  // the fiber that switched back to this context last
  bool is_cpu = false;   // the CPU thread
};
thread_local Native t_native;

// The calling thread's record. Not inlined: a fiber can move to another host
// thread across a switch, so the address must be taken afresh after it.
[[gnu::noinline]] Native* native() { return &t_native; }

// Records the bounds of the calling thread's own stack (for the address
// sanitizer's switch annotations).
void init_native(bool is_cpu) {
  Native* n = native();
  n->is_cpu = is_cpu;
  pthread_attr_t attr;
  if (pthread_getattr_np(pthread_self(), &attr) != 0) return;
  void* bottom = nullptr;
  std::size_t size = 0;
  if (pthread_attr_getstack(&attr, &bottom, &size) == 0) {
    n->stack_bottom = bottom;
    n->stack_size = size;
  }
  pthread_attr_destroy(&attr);
}

// Switches from the host thread's own context into the task's fiber; returns
// when a fiber switches back to this thread.
void switch_in(Task* t) {
  Native& n = *native();
#ifdef TC_FIBER_TSAN
  n.tsan_fiber = __tsan_get_current_fiber();
  __tsan_switch_to_fiber(t->tsan_fiber, 0);
#endif
#ifdef TC_FIBER_ASAN
  __sanitizer_start_switch_fiber(&n.fake_stack, t->stack, t->stack_size);
#endif
  swapcontext(&n.ctx, &t->ctx);
#ifdef TC_FIBER_ASAN
  __sanitizer_finish_switch_fiber(n.fake_stack, nullptr, nullptr);
#endif
}

// The fiber `t` has been resumed (on whichever host thread).
void resumed(Task* t) {
#ifdef TC_FIBER_ASAN
  __sanitizer_finish_switch_fiber(t->asan_fake, nullptr, nullptr);
#endif
  set_self_task(t);
}

// From the running fiber back to the context of the host thread it runs on.
void switch_out(Task* t, bool ending) {
  // Read on the thread the fiber runs on now (it may have moved).
  Native* n = native();
  n->back = t;
#ifdef TC_FIBER_ASAN
  __sanitizer_start_switch_fiber(ending ? nullptr : &t->asan_fake, n->stack_bottom, n->stack_size);
#endif
#ifdef TC_FIBER_TSAN
  __tsan_switch_to_fiber(n->tsan_fiber, 0);
#endif
  (void)ending;
  swapcontext(&t->ctx, &n->ctx);
  resumed(t);
}

void fiber_entry(unsigned hi, unsigned lo) {
  auto* t = reinterpret_cast<Task*>((static_cast<std::uintptr_t>(hi) << 32) | lo);
#ifdef TC_FIBER_ASAN
  __sanitizer_finish_switch_fiber(nullptr, nullptr, nullptr);
#endif
  set_self_task(t);
  task_body(t);
  std::abort();  // task_body never returns
}

// Resumes `t` on the calling host thread, which is not a task, with the mutex
// released; returns with it held again once a fiber has switched back, and
// answers which one.
Task* run_fiber(Lock& lk, Task* t) {
  t->parked = false;
  lk.unlock();
  switch_in(t);
  set_self_task(nullptr);
  lk.lock();
  return native()->back;
}

void worker_main() {
  init_native(false);
  Kernel& k = kernel();
  Lock lk(k.m);
  for (;;) {
    ++k.idle_workers;
    k.worker_cv.wait(lk, [&] { return !k.migrants.empty(); });
    --k.idle_workers;
    Task* t = k.migrants.front();
    k.migrants.pop_front();
    t = run_fiber(lk, t);  // the blocking host call, up to cpu_enter
    t->parked = true;
    if (k.holder == t) k.cpu_cv.notify_one();
  }
}

void cpu_main() {
  init_native(true);
  Kernel& k = kernel();
  Lock lk(k.m);
  for (;;) {
    k.dead.clear();  // ended fibers: no longer on their stacks
    Task* t = k.holder && k.holder->is_task ? static_cast<Task*>(k.holder) : nullptr;
    if (!t || !t->parked) {
      k.cpu_cv.wait(lk);
      continue;
    }
    t = run_fiber(lk, t);  // the fiber that comes back may be another one
    if (t->ended) continue;
    if (t->migrating) {
      t->migrating = false;
      k.migrants.push_back(t);
      // One worker for each call under way: a call never waits for another's end.
      if (static_cast<int>(k.migrants.size()) > k.idle_workers) std::thread(worker_main).detach();
      k.worker_cv.notify_one();
      continue;
    }
    t->parked = true;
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
  std::thread th(cpu_main);
  k.cpu_clock_set = pthread_getcpuclockid(th.native_handle(), &k.cpu_clock) == 0;
  th.detach();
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
  if (getcontext(&t->ctx) != 0) return false;
  t->ctx.uc_stack.ss_sp = t->stack;
  t->ctx.uc_stack.ss_size = stack;
  t->ctx.uc_link = nullptr;
  const auto p = reinterpret_cast<std::uintptr_t>(t);
  makecontext(&t->ctx, reinterpret_cast<void (*)()>(fiber_entry), 2, static_cast<unsigned>(p >> 32),
              static_cast<unsigned>(p & 0xffffffffu));
#ifdef TC_FIBER_TSAN
  t->tsan_fiber = __tsan_create_fiber(0);
  __tsan_set_fiber_name(t->tsan_fiber, t->name.c_str());
#endif
  return true;
}

void fiber_yield(Task* t) { switch_out(t, false); }

bool fiber_switch(Lock& lk, Task* t) {
  Kernel& k = kernel();
  if (!native()->is_cpu || t->migrating) return false;
  Task* next = k.holder && k.holder->is_task ? static_cast<Task*>(k.holder) : nullptr;
  if (!next || next == t || !next->parked) return false;
  // Only the CPU thread resumes parked fibers, and it is busy with this switch.
  next->parked = false;
  t->parked = true;
  lk.unlock();
#ifdef TC_FIBER_ASAN
  __sanitizer_start_switch_fiber(&t->asan_fake, next->stack, next->stack_size);
#endif
#ifdef TC_FIBER_TSAN
  __tsan_switch_to_fiber(next->tsan_fiber, 0);
#endif
  swapcontext(&t->ctx, &next->ctx);
  resumed(t);
  lk.lock();
  return true;
}

void fiber_exit(Task* t) {
  switch_out(t, true);
  std::abort();  // an ended fiber is never resumed
}

}  // namespace host::detail
