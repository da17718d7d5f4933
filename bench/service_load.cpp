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
#include <crypt.h>
#include <poll.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_app.h"
#include "bench/bench_net.h"
#include "host/accounts.h"
#include "host/platform_services.h"
#include "platform/ztosproc.h"
#include "service/Tarnwick.h"
#include "service/TarnwickSupport.h"
#include "service/TwSecurity.h"
#include "storage/ee_saver.h"
#include "storage/eefile.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::int64_t kPeriodNs = 5'000'000;
constexpr std::int64_t kLateNs = 1'000'000;
constexpr int kPortOffset = 24100;  // outside the ephemeral range; bench_service uses 24000
constexpr std::uint8_t kLevel = 7;
const Bytes kHello{0x00, 0x00, 0x01, 0x00};
const Bytes kPing{0x01, 0x00, 0x01, 0x00};  // answered alike
const Bytes kFailedLogin{0x01, 0x00, 0x0A, 0x61, 'N', 'O', 'B', 'O', 'D', 'Y', 0x00, 'x', 0x00};
const Bytes kLogin{0x01, 0x00, 0x0D, 0x61, 'e', 'n', 'g', 0x00, 't', 'u', 'r', 'b', 'i', 'n', 'e', 0x00};
const Bytes kSave{0x01, 0x00, 0x01, 0x26};
const Bytes kOk{0x01, 0x00, 0x01, 0x00};  // a ping's or a save's reply
const Bytes kLoginOk{0x01, 0x00, 0x02, 0x00, kLevel};

double window_seconds() { return bench_app::seconds_from_env("TC_BENCH_LOAD_SECONDS", 10.0); }

std::int64_t now_ns() { return bench_app::monotonic_ns(); }

double ms_since(std::int64_t t0) { return static_cast<double>(now_ns() - t0) / 1e6; }

// Times of the clock hook's calls: written by the hook alone (at interrupt
// level), read once the kernel has stopped.
std::vector<std::int64_t> g_ticks;
std::size_t g_count = 0;

int timed_hook(std::intptr_t arg) {
  if (g_count < g_ticks.size()) g_ticks[g_count++] = now_ns();
  return RgSchedDoRun(arg);
}

struct Lateness {
  std::int64_t ticks = 0, late = 0, max_ns = 0;
};

// Ticks in [from, to] measured against the one before each.
Lateness lateness(const std::vector<std::int64_t>& t, std::size_t n, std::int64_t from, std::int64_t to) {
  Lateness r;
  for (std::size_t i = 1; i < n; ++i) {
    if (t[i] < from || t[i] > to) continue;
    const std::int64_t late = t[i] - t[i - 1] - kPeriodNs;
    ++r.ticks;
    if (late > kLateNs) ++r.late;
    r.max_ns = std::max(r.max_ns, late);
  }
  return r;
}

// The reference: a host thread that sleeps to each next 5 ms boundary and
// notes when it wakes, until stopped.
class BareTicker {
 public:
  explicit BareTicker(double seconds) : times_(static_cast<std::size_t>(seconds * 200.0) + 400) {
    thread_ = std::thread([this] {
      timespec next{};
      clock_gettime(CLOCK_MONOTONIC, &next);
      while (!stop_ && count_ < times_.size()) {
        next.tv_nsec += kPeriodNs;
        if (next.tv_nsec >= 1'000'000'000) {
          next.tv_nsec -= 1'000'000'000;
          ++next.tv_sec;
        }
        clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
        times_[count_++] = now_ns();
      }
    });
  }
  Lateness finish(std::int64_t from, std::int64_t to) {
    stop_ = true;
    thread_.join();
    return lateness(times_, count_, from, to);
  }

 private:
  std::vector<std::int64_t> times_;
  std::size_t count_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// A client session: connected, past the connect request, replies read with a
// 5 s limit so that a stalled service fails the bench instead of hanging it.
class Session {
 public:
  // receive_buffer > 0: the socket's receive buffer, set before the connect
  // so that it bounds the window the peer sees.
  bool open(int receive_buffer = 0, long reply_wait_s = 5) {
    fd_ = receive_buffer > 0 ? connect_small(receive_buffer)
                             : bench_net::connect_loopback(static_cast<std::uint16_t>(666 + kPortOffset), 100);
    if (fd_ < 0) return false;
    timeval limit{reply_wait_s, 0};
    setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    std::uint8_t reply[7];
    return send_bytes(kHello) && bench_net::read_exact(fd_, reply, sizeof reply);
  }
  ~Session() {
    if (fd_ >= 0) close(fd_);
  }
  bool send_bytes(const Bytes& b) const {
    return send(fd_, b.data(), b.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(b.size());
  }
  // Sends a request and checks the reply against `expected`.
  bool exchange(const Bytes& request, const Bytes& expected) const {
    Bytes reply(expected.size());
    return send_bytes(request) && bench_net::read_exact(fd_, reply.data(), reply.size()) && reply == expected;
  }
  // Ends any call blocked on the connection.
  void shut() const { shutdown(fd_, SHUT_RDWR); }
  int fd() const { return fd_; }

 private:
  static int connect_small(int receive_buffer) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receive_buffer, sizeof receive_buffer);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<std::uint16_t>(666 + kPortOffset));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) return fd;
    close(fd);
    return -1;
  }
  int fd_ = -1;
};

// Round trips of pings, in ms.
struct Pings {
  std::vector<double> ms;
  std::vector<std::int64_t> sent;  // when each was sent
  bool ping(const Session& s) {
    const std::int64_t t0 = now_ns();
    if (!s.exchange(kPing, kOk)) return false;
    ms.push_back(ms_since(t0));
    sent.push_back(t0);
    return true;
  }
  // The 99th percentile of the pings sent before `until`, -1 with none.
  double p99_before(std::int64_t until) const {
    std::vector<double> v;
    for (std::size_t k = 0; k < ms.size(); ++k)
      if (sent[k] < until) v.push_back(ms[k]);
    if (v.empty()) return -1;
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(0.99 * static_cast<double>(v.size() - 1))];
  }
  void report(benchmark::State& state) {
    if (ms.empty()) return;
    std::sort(ms.begin(), ms.end());
    auto pct = [&](double p) { return ms[static_cast<std::size_t>(p * static_cast<double>(ms.size() - 1))]; };
    state.counters["pings"] = static_cast<double>(ms.size());
    state.counters["ping_p50_ms"] = pct(0.50);
    state.counters["ping_p99_ms"] = pct(0.99);
    state.counters["ping_max_ms"] = ms.back();
  }
};

std::int32_t rate_groups_run = 1;
std::atomic<bool> closed{false};

void close_entry(std::intptr_t) {
  TarnwickClose();
  closed = true;
}

// The scheduler with every sheet, the service with its saves handed to
// "EE_SAVER" as the loader binds them, a save folder of its own and one
// account, eng / turbine at level 7, which is also the level to save.
class Controller {
 public:
  std::string error;

  // start(), or the run marked skipped with the reason.
  bool start_or_skip(benchmark::State& state, double seconds) {
    if (start(seconds)) return true;
    state.SkipWithError(error.c_str());
    stop();
    return false;
  }
  bool start(double seconds) {
    g_ticks.assign(static_cast<std::size_t>((seconds + 120.0) * 200.0), 0);
    g_count = 0;
    if (!bench_app::start(bench_app::Sheets::all, host::ClockMode::real, timed_hook)) return fail("link failed");
    char pattern[] = "/tmp/service_load.XXXXXX";
    if (!mkdtemp(pattern)) return fail("no temporary folder");
    root_ = pattern;
    host::PlatformConfig config = host::platform_config();
    config.root = root_;
    host::set_platform_config(config);
    std::filesystem::create_directories(app_dir());
    const std::string accounts = root_ + "/accounts";
    std::ofstream(accounts) << "eng:" << int{kLevel} << ":" << hash("turbine") << "\n";
    if (!host::accounts_load(accounts, &error)) return false;
    TwForgetAccountFunction();

    TwTcpPortOffset = kPortOffset;
    TwStartGateHandle = 0;
    tw_port.rate_groups_run = &rate_groups_run;
    tw_port.update_ee = [] { update_ee(); };
    tw_port.start_save = ee_save_start;
    tw_port.save_done = ee_save_done;
    InitializeTarnwick(1, 0, 0, kLevel, 0);
    started_ = true;
    return true;
  }

  // Closes the service from a task, as the module stop does, and stops the
  // kernel; the clock hook's times stay readable.
  void stop() {
    if (started_) {
      closed = false;
      ZTOS_CreateProcess(close_entry, 8192, 20, "closer", 0);
      while (!closed) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    tw_port.start_save = nullptr;
    tw_port.save_done = nullptr;
    tw_port.update_ee = nullptr;
    tw_port.rate_groups_run = nullptr;
    bench_app::stop();
    host::accounts_clear();
    TwForgetAccountFunction();
    if (!root_.empty()) std::filesystem::remove_all(root_);
  }

  // Window figures of the clock hook and of the bare thread, once stopped.
  void report_ticks(benchmark::State& state, const Lateness& bare, std::int64_t from, std::int64_t to,
                    std::uint64_t paused_us) const {
    const Lateness k = lateness(g_ticks, g_count, from, to);
    state.counters["ticks"] = static_cast<double>(k.ticks);
    state.counters["late_ticks"] = static_cast<double>(k.late);
    state.counters["tick_late_max_ms"] = static_cast<double>(k.max_ns) / 1e6;
    state.counters["bare_ticks"] = static_cast<double>(bare.ticks);
    state.counters["bare_late"] = static_cast<double>(bare.late);
    state.counters["bare_late_max_ms"] = static_cast<double>(bare.max_ns) / 1e6;
    state.counters["late_ratio"] = static_cast<double>(k.late) / static_cast<double>(std::max<std::int64_t>(bare.late, 1));
    state.counters["clock_paused_ms"] = static_cast<double>(paused_us) / 1e3;
    state.counters["overruns"] = SlipSent != 0 ? 1 : 0;
  }

 private:
  bool fail(const char* what) {
    error = what;
    return false;
  }
  std::string app_dir() const { return root_ + "/HD1/Quillane/Applications"; }
  // A yescrypt hash of the password at the library's default cost, as
  // `mkpasswd -m yescrypt` makes it.
  static std::string hash(const char* password) {
    char setting[CRYPT_GENSALT_OUTPUT_SIZE];
    if (!crypt_gensalt_rn("$y$", 0, nullptr, 0, setting, sizeof setting)) return "";
    auto data = std::make_unique<crypt_data>();
    const char* out = crypt_rn(password, setting, data.get(), sizeof *data);
    return out && out[0] != '*' ? out : "";
  }

  std::string root_;
  bool started_ = false;
};

void BM_FailedLoginFlood(benchmark::State& state) {
  const double seconds = window_seconds();
  for (auto _ : state) {
    Controller c;
    if (!c.start_or_skip(state, seconds)) break;
    std::vector<std::unique_ptr<Session>> flood;
    Session probe;
    bool ok = true;
    for (int k = 0; k < 7 && ok; ++k) {
      flood.push_back(std::make_unique<Session>());
      ok = flood.back()->open();
    }
    ok = ok && probe.open();
    if (!ok) state.SkipWithError("cannot open the sessions");

    // Each flood session keeps at least 2,000 failed logins queued and counts
    // the answers (4 bytes each).
    std::atomic<bool> stop{false};
    std::atomic<std::int64_t> answers{0};
    Bytes burst;
    for (int k = 0; k < 3000; ++k) burst.insert(burst.end(), kFailedLogin.begin(), kFailedLogin.end());
    std::vector<std::thread> flooders;
    for (int k = 0; k < 7 && ok; ++k) {
      flooders.emplace_back([&, s = flood[static_cast<std::size_t>(k)].get()] {
        std::int64_t sent = 0, bytes = 0;
        std::uint8_t buf[4096];
        while (!stop) {
          if (sent - bytes / 4 < 2000) {
            if (!s->send_bytes(burst)) return;
            sent += 3000;
          }
          const ssize_t n = recv(s->fd(), buf, sizeof buf, 0);  // at most 5 s
          if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) return;
          if (n > 0) {
            answers += (bytes + n) / 4 - bytes / 4;
            bytes += n;
          }
        }
      });
    }

    const std::uint64_t paused0 = host::clock_paused_us();
    const std::int64_t from = now_ns();
    const std::int64_t to = from + static_cast<std::int64_t>(seconds * 1e9);
    BareTicker bare(seconds);
    Pings pings;
    double login_ms = -1;
    while (ok && now_ns() < to) {
      if (login_ms < 0 && now_ns() > from + (to - from) / 2) {
        const std::int64_t t0 = now_ns();
        ok = probe.exchange(kLogin, kLoginOk);
        login_ms = ms_since(t0);
        if (!ok) state.SkipWithError("the legitimate login failed");
      } else if (!pings.ping(probe)) {
        ok = false;
        state.SkipWithError("a ping failed");
      }
    }
    const Lateness bare_late = bare.finish(from, to);
    const std::uint64_t paused = host::clock_paused_us() - paused0;
    stop = true;
    for (auto& s : flood) s->shut();
    for (auto& t : flooders) t.join();
    c.stop();

    pings.report(state);
    state.counters["login_ms"] = login_ms;
    state.counters["flood_answers"] = static_cast<double>(answers.load());
    c.report_ticks(state, bare_late, from, to, paused);
  }
}
BENCHMARK(BM_FailedLoginFlood)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BM_SaveLoop(benchmark::State& state) {
  const double seconds = window_seconds();
  const std::int64_t mode = state.range(0);
  for (auto _ : state) {
    Controller c;
    if (!c.start_or_skip(state, seconds)) break;
    Session saver, probe;
    bool ok = saver.open() && probe.open() && saver.exchange(kLogin, kLoginOk);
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
    c.report_ticks(state, bare_late, from, to, paused);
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
    if (!c.start_or_skip(state, seconds)) break;
    Session probe;
    std::vector<std::unique_ptr<Session>> stalled;
    bool ok = probe.open(0, 30);
    for (int k = 0; k < 4 && ok; ++k) {
      stalled.push_back(std::make_unique<Session>());
      ok = stalled.back()->open(4096);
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
        const bool answered = s.open(0, 30) && s.exchange(kPing, kOk);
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
    c.report_ticks(state, bare_late, from, to, paused);
  }
}
BENCHMARK(BM_NonReadingSessions)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
