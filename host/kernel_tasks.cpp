// Tasks: creation, deletion, suspend/resume, delays, priorities and the task lock.
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "host/kernel_detail.h"

namespace host::detail {

// What every task's fiber runs, on the CPU thread, from its first turn to its end.
void task_body(Task* t) {
  Kernel& k = kernel();
  bool run;
  {
    Lock lk(k.m);
    wait_token(lk, t);
    run = !t->deleted;
  }
  if (run) {
    try {
      t->entry();
    } catch (const TaskStop&) {
      // deleted: the stack has unwound
    }
  }
  {
    Lock lk(k.m);
    t->unwinding = true;  // from here on, kernel calls neither block nor throw
  }
  t->entry = nullptr;  // drops what the entry captured, still on the CPU
  if (t->wake_fd >= 0) ::close(t->wake_fd);

  Lock lk(k.m);
  if (!t->deleted) {
    t->deleted = true;
    k.by_id[t->id] = nullptr;
  }
  if (k.interrupted == t) k.interrupted = nullptr;
  end_waiting();
  // The record (and the stack this runs on) goes once the fiber has switched away.
  auto it = std::find_if(k.all.begin(), k.all.end(), [t](const auto& p) { return p.get() == t; });
  k.dead.push_back(std::move(*it));
  k.all.erase(it);
  dispatch_next();
  wake_idle_waiters();
  // The fiber ends when this returns (the record goes once it has switched away).
}

namespace {

int allocate_task_id() {
  Kernel& k = kernel();
  for (int n = 0; n < kMaxTasks; ++n) {
    const int id = k.next_task_id;
    k.next_task_id = id == kMaxTasks ? 1 : id + 1;
    if (!k.by_id[id]) return id;
  }
  return 0;
}

}  // namespace

void timed_remove(Task* t) {
  if (!t->timed) return;
  auto& v = kernel().timed;
  v.erase(std::find(v.begin(), v.end(), t));
  t->timed = false;
}

void stop_task(Task* t) {
  Kernel& k = kernel();
  t->deleted = true;
  k.by_id[t->id] = nullptr;
  if (t->state & kPending) sem_drop_waiter(t);
  timed_remove(t);
  // A task in a blocking host call unwinds when the call returns (off_cpu); a
  // wait_readable returns at once.
  const bool off_cpu = t->state & kOffCpu;
  if (off_cpu && t->wake_fd >= 0) eventfd_write(t->wake_fd, 1);
  t->state = off_cpu ? kOffCpu : 0;
  t->lock_count = 0;
  ready_remove(t);
  if (!off_cpu) ready_insert(t, true);
}

}  // namespace host::detail

namespace host {
using namespace detail;

TaskId task_spawn(const char* name, int priority, int options, std::size_t stack_bytes,
                  std::function<void()> entry) {
  Call c;
  Kernel& k = kernel();
  if (priority < 0 || priority > kLowestPriority || !entry) {
    c.done();
    return 0;
  }
  const int id = allocate_task_id();
  if (!id) {
    c.done();
    return 0;
  }
  auto rec = std::make_unique<Task>();
  Task* t = rec.get();
  t->id = id;
  t->name = name ? name : "";
  t->priority = priority;
  t->options = options;
  t->entry = std::move(entry);

  start_cpu();
  if (!fiber_create(t, std::max(stack_bytes, kMinStackBytes))) {
    c.done();
    return 0;
  }
  k.all.push_back(std::move(rec));
  k.by_id[id] = t;
  ready_insert(t, false);
  c.done();
  return id;
}

bool task_delete(TaskId id) {
  Call c;
  Task* t = find_task(id);
  if (!t) {
    c.done();
    return false;
  }
  if (t == c.task()) {
    t->deleted = true;
    kernel().by_id[t->id] = nullptr;
    t->unwinding = true;
    throw TaskStop{};
  }
  stop_task(t);
  c.done();
  return true;
}

bool task_suspend(TaskId id) {
  Call c;
  Task* t = find_task(id);
  if (!t) {
    c.done();
    return false;
  }
  t->state |= kSuspended;
  ready_remove(t);
  if (t == c.task()) {
    block(c.lock(), t);  // continues here when resumed
    return true;
  }
  c.done();
  return true;
}

namespace {

// Clears the task's suspension and readies it when nothing else holds it.
bool resume(Task* t) {
  if (!(t->state & kSuspended)) return false;
  t->state &= ~kSuspended;
  make_ready_if_free(t);
  return true;
}

}  // namespace

bool task_resume(TaskId id) {
  Call c;
  Task* t = find_task(id);
  if (t) resume(t);
  c.done();
  return t != nullptr;
}

bool task_resume_suspended(TaskId id) {
  Call c;
  Task* t = find_task(id);
  const bool resumed = t && resume(t);
  c.done();
  return resumed;
}

bool task_delay(std::uint32_t ticks) {
  Task* t = self_task();
  if (!t) return false;
  Kernel& k = kernel();
  Lock lk(k.m);
  if (k.recording_delays) k.delays.push_back(ticks);
  if (t->unwinding) return true;
  if (ticks == 0) {  // yield to the ready tasks of the same priority
    ready_insert(t, false);
    block(lk, t);
    return true;
  }
  t->state |= kDelayed;
  add_timed(t, current_tick() + ticks);
  block(lk, t);
  return true;
}

void off_cpu(const std::function<void()>& call, bool work) {
  Task* t = self_task();
  if (!t) {
    call();
    return;
  }
  Kernel& k = kernel();
  Lock lk(k.m);
  if (t->unwinding) {  // an unwinding task keeps the CPU to its end
    lk.unlock();
    call();
    return;
  }
  off_cpu_start(t, call, work);
  dispatch_next();
  wait_token(lk, t);  // the worker makes the task ready when the call returns
  std::exception_ptr error = std::move(t->off_error);
  t->off_error = nullptr;
  if (t->deleted && !t->unwinding) {
    t->unwinding = true;
    throw TaskStop{};
  }
  lk.unlock();
  if (error) std::rethrow_exception(error);
}

int wait_readable(int fd, int timeout_ms) {
  pollfd fds[2] = {{fd, POLLIN, 0}, {-1, POLLIN, 0}};
  Task* t = self_task();
  if (t) {
    Lock lk(kernel().m);
    if (t->unwinding) {
      timeout_ms = 0;  // never blocks while unwinding
    } else if (t->deleted) {
      t->unwinding = true;
      throw TaskStop{};
    }
    if (t->wake_fd < 0) t->wake_fd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    fds[1].fd = t->wake_fd;
  }
  int r = 0;
  off_cpu([&] {
    r = ::poll(fds, t ? 2 : 1, timeout_ms);
    if (r > 0 && fds[1].revents) {
      eventfd_t v;
      eventfd_read(fds[1].fd, &v);
    }
  }, false);  // a deleted task unwinds here
  if (r < 0) return -1;
  return fds[0].revents ? 1 : 0;
}

bool task_priority_set(TaskId id, int priority) {
  Call c;
  Task* t = priority >= 0 && priority <= kLowestPriority ? find_task(id) : nullptr;
  if (!t) {
    c.done();
    return false;
  }
  t->priority = priority;
  if (t->queued) {
    ready_remove(t);
    ready_insert(t, false);
  }
  if (t->state & kPending) {
    sem_drop_waiter(t);
    sem_queue_waiter(kernel().sems[t->pend_sem].get(), t);
  }
  c.done();
  return true;
}

int task_priority_get(TaskId id) {
  Lock lk(kernel().m);
  const Task* t = find_task(id);
  return t ? t->priority : -1;
}

bool task_lock() {
  Task* t = self_task();
  if (!t) return false;
  Lock lk(kernel().m);
  ++t->lock_count;
  return true;
}

bool task_unlock() {
  if (!self_task()) return false;
  Call c;
  if (c.task()->lock_count > 0) --c.task()->lock_count;
  c.done();
  return true;
}

TaskId task_self() {
  Task* t = self_task();
  return t ? t->id : 0;
}

bool task_exists(TaskId id) {
  if (id == 0) return false;
  Lock lk(kernel().m);
  return find_task(id) != nullptr;
}

const char* task_status_text(TaskId id) {
  Lock lk(kernel().m);
  const Task* t = find_task(id);
  if (!t) return nullptr;
  const bool s = t->state & kSuspended;
  if (t->state & (kPending | kOffCpu)) {
    if (t->timed) return s ? "SUSPEND+PEND+T" : "PEND+T";
    return s ? "SUSPEND+PEND" : "PEND";
  }
  if (t->state & kDelayed) return s ? "SUSPEND+DELAY" : "DELAY";
  return s ? "SUSPEND" : "READY";
}

bool task_is_suspended(TaskId id) {
  Lock lk(kernel().m);
  const Task* t = find_task(id);
  return t && (t->state & kSuspended);
}

std::string task_name(TaskId id) {
  Lock lk(kernel().m);
  const Task* t = find_task(id);
  return t ? t->name : std::string();
}

int task_options(TaskId id) {
  Lock lk(kernel().m);
  const Task* t = find_task(id);
  return t ? t->options : 0;
}

std::vector<TaskId> task_list() {
  Lock lk(kernel().m);
  std::vector<TaskId> ids;
  for (int id = 1; id <= kMaxTasks; ++id)
    if (kernel().by_id[id]) ids.push_back(id);
  return ids;
}

}  // namespace host
