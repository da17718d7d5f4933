// Counting semaphores with waiters queued by priority.
#include <algorithm>
#include <climits>

#include "host/kernel_detail.h"

namespace host::detail {

namespace {

// Valid ids run from 1 to kMaxSems, so a pend_sem of 0 finds nothing.
Sem* find_sem(SemId id) {
  if (id <= 0 || id > kMaxSems) return nullptr;
  return kernel().sems[id].get();
}

// Releases the first waiter of `s` with result `r`.
void release_waiter(Sem* s, SemResult r) {
  Task* t = s->waiters.front();
  s->waiters.erase(s->waiters.begin());
  // The pending bit must go before make_ready_if_free, which queues a task only when its whole
  // state is 0; a task with another state bit set stays off the ready queue.
  t->state &= ~kPending;
  t->pend_sem = 0;
  t->pend_result = r;
  timed_remove(t);
  make_ready_if_free(t);
}

}  // namespace

// Goes in before the first larger priority number, so equals stay in arrival order: with 10, 20,
// 20 waiting, a new 20 goes last and a new 15 second.
void sem_queue_waiter(Sem* s, Task* t) {
  const int p = t->priority;
  auto it = std::find_if(s->waiters.begin(), s->waiters.end(),
                         [p](const Task* o) { return o->priority > p; });
  s->waiters.insert(it, t);
}

// Leaves the result, the timer and the ready queue to the caller.
void sem_drop_waiter(Task* t) {
  if (Sem* s = find_sem(t->pend_sem)) {
    auto& w = s->waiters;
    w.erase(std::remove(w.begin(), w.end(), t), w.end());
  }
  t->state &= ~kPending;
  t->pend_sem = 0;
}

void wake_due(std::uint64_t tick) {
  Kernel& k = kernel();
  // In order of arrival, so tasks of equal priority due at the same tick keep it.
  std::vector<Task*>& due = k.due_scratch;  // kept, so that a tick allocates nothing
  due.clear();
  // Collected first, because timed_remove below changes the list being walked.
  for (Task* t : k.timed)
    if (t->wake_tick <= tick) due.push_back(t);
  for (Task* t : due) {
    timed_remove(t);
    if (t->state & kPending) {
      sem_drop_waiter(t);
      t->pend_result = SemResult::timed_out;
    }
    t->state &= ~kDelayed;
    make_ready_if_free(t);
  }
}

}  // namespace host::detail

namespace host {
using namespace detail;

SemId sem_create(int initial_count) {
  Call c;
  Kernel& k = kernel();
  SemId id = 0;
  if (initial_count >= 0) {
    // The search resumes after the last id tried and wraps to 1, so a freed id is not reused at
    // once; with every slot taken, id stays 0.
    for (int n = 0; n < kMaxSems && !id; ++n) {
      const int cand = k.next_sem_id;
      k.next_sem_id = cand == kMaxSems ? 1 : cand + 1;
      if (!k.sems[cand]) id = cand;
    }
    if (id) {
      k.sems[id] = std::make_unique<Sem>();
      k.sems[id]->count = initial_count;
    }
  }
  c.done();
  return id;
}

SemResult sem_take(SemId id, std::int32_t ticks) {
  Call c;
  Sem* s = find_sem(id);
  SemResult r = SemResult::failed;
  if (s && s->count > 0) {
    --s->count;
    r = SemResult::taken;
  } else if (s && ticks == kNoWait) {
    r = SemResult::timed_out;
  } else if (s && c.task() && !c.task()->unwinding) {
    Task* t = c.task();
    sem_queue_waiter(s, t);
    t->state |= kPending;
    t->pend_sem = id;
    t->pend_result = SemResult::failed;
    // Without a positive tick count no timer is set, and the wait lasts until a give, flush or
    // delete.
    if (ticks > 0) {
      add_timed(t, current_tick() + static_cast<std::uint64_t>(ticks));
    }
    // From here on `s` may be gone, since sem_delete frees it after releasing its waiters: only
    // the task's own fields are read.
    block(c.lock(), t);  // the waker sets the result
    return t->pend_result;
  }
  c.done();
  return r;
}

bool sem_give(SemId id) {
  Call c;
  Sem* s = find_sem(id);
  bool ok = false;
  if (s && !s->waiters.empty()) {
    // The unit passes straight to the waiter and count stays as it is, so a later sem_take cannot
    // grab it first.
    release_waiter(s, SemResult::taken);
    ok = true;
  } else if (s && s->count < INT_MAX) {
    ++s->count;
    ok = true;
  }
  c.done();
  return ok;
}

bool sem_flush(SemId id) {
  Call c;
  Sem* s = find_sem(id);
  if (s)
    while (!s->waiters.empty()) release_waiter(s, SemResult::taken);
  c.done();
  return s != nullptr;
}

bool sem_delete(SemId id) {
  Call c;
  Sem* s = find_sem(id);
  if (s) {
    while (!s->waiters.empty()) release_waiter(s, SemResult::failed);
    // Freed only once the waiters are out; after this `s` is just compared with null.
    kernel().sems[id].reset();
  }
  c.done();
  return s != nullptr;
}

bool sem_info(SemId id, int* count, bool* has_waiters) {
  std::unique_lock<std::mutex> lk(kernel().m);
  const Sem* s = find_sem(id);
  if (!s) return false;
  if (count) *count = s->count;
  if (has_waiters) *has_waiters = !s->waiters.empty();
  return true;
}

}  // namespace host
