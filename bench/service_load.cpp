// The control's and the other sessions' timing while the service port is under
// load, measured from outside: the module's scheduler runs every registered
// sheet on the real clock with the service protocol in-process (as
// bench_service does), and loopback TCP clients drive it.
//
// BM_FailedLoginFlood: seven sessions each pipeline failed logins (3,000 kept
// queued) for the whole window, while an eighth session pings back to back
// and, halfway through, logs in once with a real account (a yescrypt hash
// made at set-up, level 7).
// BM_SaveLoop/mode: a session logged in at level 7 saves in a loop while
// another pings. mode 0: no saves (the baseline of the same set-up); 1: saves
// back to back (no value changes between them, so they compare and write
// nothing).
// BM_NonReadingSessions: four sessions (receive buffers of 4 KB) each send
// the connect request, read its reply, then pipeline 3,000 batch reads of 255
// handles and never read again; a fifth session, opened before them, pings
// back to back, and every 5 s a fresh session connects, pings once and closes.
// The window is TC_BENCH_STALL_SECONDS (default 60).
//
// Counters (times in ms; the window is TC_BENCH_LOAD_SECONDS, default 10):
//   ping_p50_ms, ping_p99_ms, ping_max_ms, pings   round trips of the pinging
//                                                  session (one poll is 10 ms)
//   login_ms                 the legitimate login, request to reply
//   flood_answers            failed logins answered to the flood sessions
//   saves                    saves answered
//   ticks, late_ticks        5 ms clock hook calls in the window, and those
//                            that came more than 1 ms after their period
//   bare_ticks, bare_late    the same for a bare host thread woken every 5 ms
//                            in the same window
//   late_ratio               late_ticks / bare_late (bare_late 0 counts as 1)
//   tick_late_max_ms, bare_late_max_ms   the largest lateness of each
//   clock_paused_ms          board time held while the host withheld the CPU
//   overruns                 1 when a rate group overran (the application stops)
//   fresh_max_ms, fresh_p50_ms, fresh   a fresh session's connect, connect
//                            request and first ping, and how many were made
//   stalled_closed           how many of the four non-reading sessions the
//                            controller closed within the window
//   stalled_closed_first_s, stalled_closed_last_s   when (seconds into the
//                            window; -1 when none was closed)
//   ping_fail                1 when a ping of the fifth session had no answer
//                            within 30 s
//   ping_stalled_p99_ms, pings_stalled   the fifth session's pings sent while
//                            all four non-reading sessions were open
#include <benchmark/benchmark.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "bench/bench_app.h"
#include "bench/bench_load.h"
#include "host/platform_services.h"

namespace {

using namespace bench_load;

constexpr int kPortOffset = 24100;  // outside the ephemeral range; bench_service uses 24000
constexpr int kAttempts = 100;      // connects tried 20 ms apart
const Bytes kSave{0x01, 0x00, 0x01, 0x26};

double window_seconds() { return bench_app::seconds_from_env("TC_BENCH_LOAD_SECONDS", 10.0); }

// Times of the clock hook's calls: written by the hook alone (at interrupt
// level), read once the kernel has stopped.
std::vector<std::int64_t> g_ticks;
std::size_t g_count = 0;

int timed_hook(std::intptr_t arg) {
  if (g_count < g_ticks.size()) g_ticks[g_count++] = now_ns();
  return RgSchedDoRun(arg);
}

// The controller with the service's saves bound and one account, or the run
// marked skipped with the reason.
bool start_or_skip(Controller& c, benchmark::State& state, double seconds) {
  g_ticks.assign(static_cast<std::size_t>((seconds + 120.0) * 200.0), 0);
  g_count = 0;
  if (c.start(timed_hook, "service_load", kPortOffset, 1, true)) return true;
  state.SkipWithError(c.error.c_str());
  c.stop();
  return false;
}

// Window figures of the clock hook and of the bare thread, once stopped.
void report_ticks(benchmark::State& state, const Lateness& bare, std::int64_t from, std::int64_t to,
                  std::uint64_t paused_us) {
  const Lateness k = lateness(g_ticks, g_count, from, to);
  report_lateness(state, k, bare);
  state.counters["tick_late_max_ms"] = static_cast<double>(k.max_ns) / 1e6;
  state.counters["bare_late_max_ms"] = static_cast<double>(bare.max_ns) / 1e6;
  state.counters["clock_paused_ms"] = static_cast<double>(paused_us) / 1e3;
}

void BM_FailedLoginFlood(benchmark::State& state) {
  const double seconds = window_seconds();
  for (auto _ : state) {
    Controller c;
    if (!start_or_skip(c, state, seconds)) break;
    std::uint64_t paused0 = 0, paused = 0;
    FloodWindow w = flood_window(
        state, 7, kPortOffset, 5, kAttempts, seconds, [&] { paused0 = host::clock_paused_us(); },
        [&] { paused = host::clock_paused_us() - paused0; });
    c.stop();

    w.pings.report(state);
    state.counters["login_ms"] = w.login_ms;
    state.counters["flood_answers"] = static_cast<double>(w.answers);
    report_ticks(state, w.bare, w.from, w.to, paused);
  }
}
BENCHMARK(BM_FailedLoginFlood)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BM_SaveLoop(benchmark::State& state) {
  const double seconds = window_seconds();
  const std::int64_t mode = state.range(0);
  for (auto _ : state) {
    Controller c;
    if (!start_or_skip(c, state, seconds)) break;
    Session saver, probe;
    bool ok = saver.open(kPortOffset, 5, kAttempts) && probe.open(kPortOffset, 5, kAttempts) && saver.exchange(kLogin, kLoginOk);
    if (!ok) state.SkipWithError("cannot open the sessions or log in");

    std::atomic<bool> stop{false};
    std::atomic<std::int64_t> saves{0};
    std::atomic<bool> save_failed{false};
    std::thread saving([&, run = ok && mode > 0] {
      while (run && !stop) {
        if (!saver.exchange(kSave, kOk)) {
          save_failed = true;
          return;
        }
        ++saves;
      }
    });

    const std::uint64_t paused0 = host::clock_paused_us();
    const std::int64_t from = now_ns();
    const std::int64_t to = from + static_cast<std::int64_t>(seconds * 1e9);
    BareTicker bare(seconds);
    Pings pings;
    while (ok && now_ns() < to) {
      if (!pings.ping(probe)) {
        ok = false;
        state.SkipWithError("a ping failed");
      }
    }
    const Lateness bare_late = bare.finish(from, to);
    const std::uint64_t paused = host::clock_paused_us() - paused0;
    stop = true;
    saving.join();
    if (save_failed) state.SkipWithError("a save was refused or not answered");
    c.stop();

    pings.report(state);
    state.counters["saves"] = static_cast<double>(saves.load());
    report_ticks(state, bare_late, from, to, paused);
  }
}
// 0: no saves; 1: saves in a loop.
BENCHMARK(BM_SaveLoop)->ArgName("mode")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// The first of the non-reading sessions' ends, in ns into the window; 0: none.
std::int64_t first_closed(const std::vector<std::atomic<std::int64_t>>& ended) {
  std::int64_t first = 0;
  for (const auto& e : ended) {
    const std::int64_t t = e.load();
    if (t > 0 && (first == 0 || t < first)) first = t;
  }
  return first;
}

void BM_NonReadingSessions(benchmark::State& state) {
  const double seconds = bench_app::seconds_from_env("TC_BENCH_STALL_SECONDS", 60.0);
  for (auto _ : state) {
    Controller c;
    if (!start_or_skip(c, state, seconds)) break;
    Session probe;
    std::vector<std::unique_ptr<Session>> stalled;
    bool ok = probe.open(kPortOffset, 30, kAttempts);
    for (int k = 0; k < 4 && ok; ++k) {
      stalled.push_back(std::make_unique<Session>());
      ok = stalled.back()->open(kPortOffset, 5, kAttempts, 4096);
    }
    if (!ok) state.SkipWithError("cannot open the sessions");

    Bytes batch = {0x01, 0x03, 0xFD, 0x28};
    for (int k = 0; k < 255; ++k) batch.insert(batch.end(), {0xC9, 0x10, 0x00, 0x00});
    Bytes burst;
    for (int k = 0; k < 3000; ++k) burst.insert(burst.end(), batch.begin(), batch.end());

    const std::uint64_t paused0 = host::clock_paused_us();
    const std::int64_t from = now_ns();
    const std::int64_t to = from + static_cast<std::int64_t>(seconds * 1e9);
    // Each staller sends its batches (the send waits while the service does
    // not read them), then watches for the reset that ends its session; the
    // time it saw the end, in ns after `from` (0: not ended).
    std::atomic<bool> stop{false};
    std::vector<std::atomic<std::int64_t>> ended(4);
    std::vector<std::thread> stallers;
    for (std::size_t k = 0; k < stalled.size(); ++k) {
      stallers.emplace_back([&, k, fd = stalled[k]->fd()] {
        std::size_t sent = 0;
        while (!stop && sent < burst.size()) {
          const ssize_t n = send(fd, burst.data() + sent, burst.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
          if (n > 0) {
            sent += static_cast<std::size_t>(n);
            continue;
          }
          if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) break;
          pollfd p{fd, POLLOUT, 0};
          poll(&p, 1, 50);
          if (p.revents & (POLLERR | POLLHUP)) break;
        }
        while (!stop) {
          pollfd p{fd, 0, 0};
          if (poll(&p, 1, 50) > 0 && (p.revents & (POLLERR | POLLHUP))) break;
        }
        if (!stop) ended[k] = now_ns() - from;
      });
    }

    BareTicker bare(seconds);
    std::vector<double> fresh_ms;
    std::thread fresh([&] {
      for (std::int64_t next = from + 5'000'000'000; next < to && !stop; next += 5'000'000'000) {
        while (now_ns() < next && !stop) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (stop) break;
        const std::int64_t t0 = now_ns();
        Session s;
        const bool answered = s.open(kPortOffset, 30, kAttempts) && s.exchange(kPing, kOk);
        fresh_ms.push_back(answered ? ms_since(t0) : 1e9);
      }
    });
    Pings pings;
    bool ping_failed = false;
    while (ok && now_ns() < to) {
      if (!pings.ping(probe)) {
        ping_failed = true;
        break;
      }
    }
    const Lateness bare_late = bare.finish(from, to);
    const std::uint64_t paused = host::clock_paused_us() - paused0;
    while (now_ns() < to) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    stop = true;
    fresh.join();
    for (auto& s : stalled) s->shut();
    for (auto& t : stallers) t.join();
    c.stop();

    const std::int64_t stall_end = first_closed(ended) > 0 ? from + first_closed(ended) : to;
    state.counters["ping_stalled_p99_ms"] = pings.p99_before(stall_end);
    state.counters["pings_stalled"] = static_cast<double>(
        std::count_if(pings.sent.begin(), pings.sent.end(), [&](std::int64_t t) { return t < stall_end; }));
    pings.report(state);
    std::sort(fresh_ms.begin(), fresh_ms.end());
    state.counters["fresh"] = static_cast<double>(fresh_ms.size());
    state.counters["fresh_max_ms"] = fresh_ms.empty() ? -1 : fresh_ms.back();
    state.counters["fresh_p50_ms"] = fresh_ms.empty() ? -1 : fresh_ms[fresh_ms.size() / 2];
    int closed_count = 0;
    std::int64_t first = -1, last = -1;
    for (auto& e : ended) {
      const std::int64_t t = e.load();
      if (t == 0) continue;
      ++closed_count;
      if (first < 0 || t < first) first = t;
      last = std::max(last, t);
    }
    state.counters["stalled_closed"] = closed_count;
    state.counters["stalled_closed_first_s"] = first < 0 ? -1 : static_cast<double>(first) / 1e9;
    state.counters["stalled_closed_last_s"] = last < 0 ? -1 : static_cast<double>(last) / 1e9;
    state.counters["ping_fail"] = ping_failed ? 1 : 0;
    report_ticks(state, bare_late, from, to, paused);
  }
}
BENCHMARK(BM_NonReadingSessions)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
