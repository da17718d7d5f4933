#include "host/kernel_watch.h"

#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>

namespace host::detail {

namespace {

// Socket numbers below this are watched; a socket above it is always polled.
constexpr int kWatchedFds = 4096;
// Notes older than this are refreshed with a look at the set before they answer.
constexpr std::int64_t kFreshNs = 1'000'000;
constexpr std::uint64_t kBellTag = UINT64_MAX;

// A socket number's note: its state in the low byte, and above it a count of
// the sockets that had the number, so that news or an arming meant for a socket
// since closed is not noted against the next one.
enum : std::uint32_t { kUnwatched = 0, kArmed = 1, kNews = 2 };
constexpr std::uint32_t state_of(std::uint32_t note) { return note & 0xFFu; }
constexpr std::uint32_t with_state(std::uint32_t note, std::uint32_t state) { return (note & ~0xFFu) | state; }

struct Watch {
  int set = -1;
  int bell = -1;
  std::atomic<std::uint32_t> notes[kWatchedFds]{};
  std::atomic<std::int64_t> looked_ns{0};  // the last look at the set
};

Watch& watch() {
  static Watch* w = [] {
    auto* n = new Watch;
    n->set = epoll_create1(EPOLL_CLOEXEC);
    n->bell = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (n->set < 0 || n->bell < 0) {
      std::perror("kernel: the CPU thread's wait set");
      std::abort();
    }
    // Edge-triggered: every ring is an event, and the count is never read back.
    epoll_event ev{};
    ev.events = EPOLLIN | EPOLLET;
    ev.data.u64 = kBellTag;
    if (epoll_ctl(n->set, EPOLL_CTL_ADD, n->bell, &ev) != 0) {
      std::perror("kernel: the CPU thread's bell");
      std::abort();
    }
    return n;
  }();
  return *w;
}

thread_local bool t_cpu_thread = false;

std::int64_t steady_ns() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

bool watchable(int fd) { return fd >= 0 && fd < kWatchedFds; }

std::uint64_t tag(int fd, std::uint32_t note) {
  return (static_cast<std::uint64_t>(note >> 8) << 32) | static_cast<std::uint32_t>(fd);
}

// Notes the events of one wait or look (CPU thread).
void note_events(const epoll_event* ev, int n) {
  Watch& w = watch();
  for (int i = 0; i < n; ++i) {
    if (ev[i].data.u64 == kBellTag) continue;
    const int fd = static_cast<int>(ev[i].data.u64 & 0xFFFF'FFFFu);
    const auto count = static_cast<std::uint32_t>(ev[i].data.u64 >> 32);
    if (!watchable(fd)) continue;
    std::uint32_t note = w.notes[fd].load(std::memory_order_relaxed);
    if ((note >> 8) == count && state_of(note) == kArmed)
      w.notes[fd].compare_exchange_strong(note, with_state(note, kNews), std::memory_order_relaxed);
  }
  w.looked_ns.store(steady_ns(), std::memory_order_relaxed);
}

// One wait on the set: `timeout` null waits without limit.
void wait_set(const timespec* timeout) {
  Watch& w = watch();
  epoll_event ev[32];
  const int n = epoll_pwait2(w.set, ev, 32, timeout, nullptr);
  if (n > 0)
    note_events(ev, n);
  else if (n == 0)
    w.looked_ns.store(steady_ns(), std::memory_order_relaxed);
}

}  // namespace

void watch_on_cpu_thread() {
  watch();
  t_cpu_thread = true;
}

void watch_sleep(std::int64_t until_ns) {
  if (until_ns == INT64_MAX) {
    wait_set(nullptr);
    return;
  }
  const std::int64_t left = std::max<std::int64_t>(until_ns - steady_ns(), 0);
  const timespec ts{static_cast<time_t>(left / 1'000'000'000), static_cast<long>(left % 1'000'000'000)};
  wait_set(&ts);
}

void watch_ring() {
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t r = ::write(watch().bell, &one, sizeof one);
}

bool watch_quiet(int fd) {
  if (!t_cpu_thread || !watchable(fd)) return false;
  Watch& w = watch();
  if (state_of(w.notes[fd].load(std::memory_order_relaxed)) != kArmed) return false;
  if (steady_ns() - w.looked_ns.load(std::memory_order_relaxed) > kFreshNs) {
    const timespec now{0, 0};
    wait_set(&now);
  }
  return state_of(w.notes[fd].load(std::memory_order_relaxed)) == kArmed;
}

void watch_found_empty(int fd) {
  if (!t_cpu_thread || !watchable(fd)) return;
  Watch& w = watch();
  std::uint32_t note = w.notes[fd].load(std::memory_order_relaxed);
  const std::uint32_t state = state_of(note);
  if (state == kArmed) return;
  // One event, level-triggered: a socket with something waiting already
  // reports it at once.
  epoll_event ev{};
  ev.events = EPOLLIN | EPOLLONESHOT;
  ev.data.u64 = tag(fd, note);
  int r = epoll_ctl(w.set, state == kUnwatched ? EPOLL_CTL_ADD : EPOLL_CTL_MOD, fd, &ev);
  // The number's earlier socket left the set when it closed; one kept open
  // elsewhere may still be in it.
  if (r != 0 && errno == EEXIST) r = epoll_ctl(w.set, EPOLL_CTL_MOD, fd, &ev);
  if (r != 0 && errno == ENOENT) r = epoll_ctl(w.set, EPOLL_CTL_ADD, fd, &ev);
  if (r != 0) return;
  // Not noted if the socket was closed meanwhile.
  w.notes[fd].compare_exchange_strong(note, with_state(note, kArmed), std::memory_order_relaxed);
}

void watch_forget(int fd) {
  if (!watchable(fd)) return;
  std::atomic<std::uint32_t>& n = watch().notes[fd];
  std::uint32_t note = n.load(std::memory_order_relaxed);
  while (!n.compare_exchange_weak(note, ((note >> 8) + 1) << 8, std::memory_order_relaxed)) {
  }
}

}  // namespace host::detail
