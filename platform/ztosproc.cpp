#include "platform/ztosproc.h"

#include <cstring>

#include "host/console.h"
#include "host/kernel.h"
#include "host/platform_services.h"

namespace {

// Interrupt lock taken the way the operating system's own lock call takes it (the
// ...1 variants); on this host it is the same lock as disableTMR's.
struct OsLock {
  int key = host::int_lock();
  ~OsLock() { host::int_unlock(key); }
};

struct TmrLock {
  std::int32_t key = 0;
  TmrLock() { disableTMR(&key); }
  ~TmrLock() { restoreTMR(key); }
};

// The suspended test decides on the status text: every status beginning with
// "SUSPEND" counts as suspended.
// A process that suspends itself always reaches the kernel's suspend: when it
// has been deleted meanwhile, its id is already free and the status test would
// answer "no such process"; the suspend call unwinds it instead.
template <class Lock>
std::int32_t suspend_process(std::int32_t pid) {
  Lock lock;
  if (pid == 0 || pid == host::task_self()) return host::task_suspend(0) ? 1 : 0;
  const char* status = host::task_status_text(pid);
  if (!status || std::strncmp(status, "SUSPEND", 7) == 0) return 0;
  return host::task_suspend(pid) ? 1 : 0;
}

template <class Lock>
std::int32_t resume_process(std::int32_t pid) {
  Lock lock;
  return host::task_resume_suspended(pid) ? 1 : 0;
}

}  // namespace

std::int32_t ZTOS_CreateProcess(ZTOS_ProcessEntry entry, std::int32_t stack_bytes,
                                std::int32_t priority, const char* name, std::intptr_t arg) {
  host::TaskId id = 0;
  {
    TmrLock lock;
    if (entry)
      id = host::task_spawn(name, priority, ZTOS_PROCESS_OPTIONS,
                            stack_bytes > 0 ? static_cast<std::size_t>(stack_bytes) : 0,
                            [entry, arg] { entry(arg); });
  }
  if (!id) {
    host::console_printf("ERROR Detecteed in CreateThread().\n");
    host::console_printf("     Could not Create Thread %s.\n", name ? name : "");
  }
  return id;
}

std::int32_t ZTOS_KillProcess(std::int32_t pid) {
  TmrLock lock;
  return host::task_delete(pid) ? 1 : 0;
}

std::int32_t ZTOS_SuspendProcess(std::int32_t pid) { return suspend_process<TmrLock>(pid); }
std::int32_t ZTOS_SuspendProcess1(std::int32_t pid) { return suspend_process<OsLock>(pid); }
std::int32_t ZTOS_ResumeProcess(std::int32_t pid) { return resume_process<TmrLock>(pid); }
std::int32_t ZTOS_ResumeProcess1(std::int32_t pid) { return resume_process<OsLock>(pid); }

std::int32_t ZTOS_GetProcessStatus(std::int32_t pid) {
  TmrLock lock;
  return host::task_exists(pid) ? 1 : 0;
}

std::int32_t ZTOS_SetProcessPriority(std::int32_t pid, std::int32_t priority) {
  return host::task_priority_set(pid, priority) ? 1 : 0;
}

std::int32_t ZTOS_GetProcessPriority(std::int32_t pid) {
  TmrLock lock;
  return host::task_priority_get(pid);
}

std::int32_t ZTOS_GetCurrentProcessid() {
  TmrLock lock;
  return host::task_self();
}

std::int32_t ZTOS_TaskLock() {
  TmrLock lock;
  return host::task_lock() ? 1 : 0;
}

std::int32_t ZTOS_TaskUnlock() {
  TmrLock lock;
  return host::task_unlock() ? 1 : 0;
}

void disableTMR(std::int32_t* key) { *key = host::int_lock(); }

void restoreTMR(std::int32_t key) { host::int_unlock(key); }

void enable() { host::record_call("enable 0x8000"); }
