// The CPU thread's wait and the sockets its tasks poll, in one host call.
//
// The CPU thread sleeps in one epoll wait whose set holds its doorbell (an
// eventfd) and every socket a task has polled and found empty. Each socket is
// armed for one event: the first arrival wakes the wait, which notes news for
// that socket and leaves it disarmed until a task's poll finds it empty again.
// A task's next poll of a socket that has had no news is then answered from
// memory, without a system call of its own: the idle controller makes one host
// call per tick, its wait, however many sockets its tasks poll.
//
// The answers are as fresh as the last wait (or, while the CPU thread is busy,
// as the last look at the set, taken again when it is older than a
// millisecond); an arrival later than that is seen at the task's next poll, as
// it would have been had it come just after this one. Only the CPU thread, where
// every task runs, uses the notes: other threads poll for real.
#pragma once
#include <cstdint>

namespace host::detail {

// Marks the calling thread as the CPU thread.
void watch_on_cpu_thread();

// The CPU thread's sleep: until `until_ns` on the steady clock (INT64_MAX: no
// limit), a ring of the bell or news of a watched socket; notes the news.
void watch_sleep(std::int64_t until_ns);
// Ends a watch_sleep under way, or the next one (any thread).
void watch_ring();

// True when the caller is the CPU thread and `fd` is watched and has had no
// news since a poll last found it empty: the caller's poll would find it empty.
bool watch_quiet(int fd);
// A poll on the CPU thread found `fd` empty: arms it for its next news.
void watch_found_empty(int fd);
// `fd` was closed, or is a new socket: forgets what was noted under its number.
void watch_forget(int fd);

}  // namespace host::detail
