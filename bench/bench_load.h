// The pieces of the load benchmarks: the module's scheduler with every
// registered sheet on the real clock and the service protocol in-process,
// loopback client sessions that drive it, and the lateness of the 5 ms clock
// hook against a bare host thread woken at each 5 ms boundary.
#pragma once
#include <benchmark/benchmark.h>
#include <crypt.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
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

namespace bench_load {

using Bytes = std::vector<std::uint8_t>;

constexpr std::int64_t kPeriodNs = 5'000'000;
constexpr std::int64_t kLateNs = 1'000'000;
constexpr std::uint8_t kLevel = 7;  // eng's level, and the level to save
inline const Bytes kHello{0x00, 0x00, 0x01, 0x00};
inline const Bytes kPing{0x01, 0x00, 0x01, 0x00};  // answered alike
inline const Bytes kFailedLogin{0x01, 0x00, 0x0A, 0x61, 'N', 'O', 'B', 'O', 'D', 'Y', 0x00, 'x', 0x00};
inline const Bytes kLogin{0x01, 0x00, 0x0D, 0x61, 'e', 'n', 'g', 0x00, 't', 'u', 'r', 'b', 'i', 'n', 'e', 0x00};
inline const Bytes kOk{0x01, 0x00, 0x01, 0x00};  // a ping's or a save's reply
inline const Bytes kLoginOk{0x01, 0x00, 0x02, 0x00, kLevel};

inline std::int64_t now_ns() { return bench_app::monotonic_ns(); }

inline double ms_since(std::int64_t t0) { return static_cast<double>(now_ns() - t0) / 1e6; }

// ---- Lateness -------------------------------------------------------------------

struct Lateness {
  std::int64_t ticks = 0, late = 0, max_ns = 0;
  double p99_ms = 0;
};

// Ticks in [from, to] measured against the one before each.
inline Lateness lateness(const std::vector<std::int64_t>& t, std::size_t n, std::int64_t from, std::int64_t to) {
  Lateness r;
  std::vector<std::int64_t> all;
  for (std::size_t i = 1; i < n; ++i) {
    if (t[i] < from || t[i] > to) continue;
    const std::int64_t late = t[i] - t[i - 1] - kPeriodNs;
    ++r.ticks;
    if (late > kLateNs) ++r.late;
    r.max_ns = std::max(r.max_ns, late);
    all.push_back(late);
  }
  if (!all.empty()) {
    std::sort(all.begin(), all.end());
    r.p99_ms = static_cast<double>(all[(all.size() - 1) * 99 / 100]) / 1e6;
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

// The window's counters common to the load benches: the clock hook's ticks
// `k`, the bare thread's `bare`, and whether a rate group overran.
inline void report_lateness(benchmark::State& state, const Lateness& k, const Lateness& bare) {
  state.counters["ticks"] = static_cast<double>(k.ticks);
  state.counters["late_ticks"] = static_cast<double>(k.late);
  state.counters["bare_ticks"] = static_cast<double>(bare.ticks);
  state.counters["bare_late"] = static_cast<double>(bare.late);
  state.counters["late_ratio"] = static_cast<double>(k.late) / static_cast<double>(std::max<std::int64_t>(bare.late, 1));
  state.counters["overruns"] = SlipSent != 0 ? 1 : 0;
}

// ---- Sessions -------------------------------------------------------------------

// A client session: connected, past the connect request, replies read with a
// time limit so that a stalled service fails the bench instead of hanging it.
class Session {
 public:
  // Connects to the service port at `port_offset`, tried `attempts` times.
  // receive_buffer > 0: the socket's receive buffer, set before the connect
  // so that it bounds the window the peer sees (one attempt).
  bool open(int port_offset, long reply_seconds, int attempts, int receive_buffer = 0) {
    const auto port = static_cast<std::uint16_t>(666 + port_offset);
    fd_ = receive_buffer > 0 ? connect_small(port, receive_buffer) : bench_net::connect_loopback(port, attempts);
    if (fd_ < 0) return false;
    timeval limit{reply_seconds, 0};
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
  static int connect_small(std::uint16_t port, int receive_buffer) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receive_buffer, sizeof receive_buffer);
    const sockaddr_in a = bench_net::loopback_address(port);
    if (connect(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0) return fd;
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

// Pings on `probe` back to back until `to` and, once halfway through
// [from, to), logs in with the real account instead; *login_ms: that login,
// request to reply. False, with the run marked skipped, when a ping or the
// login failed.
inline bool ping_and_login(benchmark::State& state, const Session& probe, std::int64_t from, std::int64_t to,
                           Pings& pings, double* login_ms) {
  while (now_ns() < to) {
    if (*login_ms < 0 && now_ns() > from + (to - from) / 2) {
      const std::int64_t t0 = now_ns();
      const bool ok = probe.exchange(kLogin, kLoginOk);
      *login_ms = ms_since(t0);
      if (!ok) {
        state.SkipWithError("the legitimate login failed");
        return false;
      }
    } else if (!pings.ping(probe)) {
      state.SkipWithError("a ping failed");
      return false;
    }
  }
  return true;
}

// Sessions that each keep at least 2,000 failed logins queued (sent 3,000 at
// a time) and count the answers (4 bytes each), until finished.
class LoginFlood {
 public:
  // Opens `n` sessions (replies awaited 5 s); false when one failed.
  bool open(int n, int port_offset, int attempts) {
    for (int k = 0; k < n; ++k) {
      sessions_.push_back(std::make_unique<Session>());
      if (!sessions_.back()->open(port_offset, 5, attempts)) return false;
    }
    return true;
  }
  void start() {
    for (int k = 0; k < 3000; ++k) burst_.insert(burst_.end(), kFailedLogin.begin(), kFailedLogin.end());
    for (auto& session : sessions_) {
      threads_.emplace_back([this, s = session.get()] {
        std::int64_t sent = 0, bytes = 0;
        std::uint8_t buf[4096];
        while (!stop_) {
          if (sent - bytes / 4 < 2000) {
            if (!s->send_bytes(burst_)) return;
            sent += 3000;
          }
          const ssize_t n = recv(s->fd(), buf, sizeof buf, 0);  // at most 5 s
          if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) return;
          if (n > 0) {
            answers_ += (bytes + n) / 4 - bytes / 4;
            bytes += n;
          }
        }
      });
    }
  }
  // Stops the senders and ends their connections; the answers counted.
  std::int64_t finish() {
    stop_ = true;
    for (auto& s : sessions_) s->shut();
    for (auto& t : threads_) t.join();
    threads_.clear();
    return answers_.load();
  }
  ~LoginFlood() { finish(); }

 private:
  std::vector<std::unique_ptr<Session>> sessions_;
  std::vector<std::thread> threads_;
  Bytes burst_;
  std::atomic<bool> stop_{false};
  std::atomic<std::int64_t> answers_{0};
};

// The window of a failed-login flood: `flooders` sessions (none for 0)
// pipeline failed logins while a probe session (replies awaited
// `probe_reply_s`) pings and logs in once, beside a bare ticker, for `seconds`.
// `on_start` runs just before the window opens, `on_bare_end` once the bare
// ticker has stopped, for figures of the caller's own.
struct FloodWindow {
  std::int64_t from = 0, to = 0;
  Lateness bare;
  Pings pings;
  double login_ms = -1;
  std::int64_t answers = 0;
};
inline FloodWindow flood_window(benchmark::State& state, int flooders, int port_offset, int probe_reply_s,
                                int attempts, double seconds, const std::function<void()>& on_start = {},
                                const std::function<void()>& on_bare_end = {}) {
  FloodWindow w;
  LoginFlood flood;
  Session probe;
  const bool ok = flood.open(flooders, port_offset, attempts) && probe.open(port_offset, probe_reply_s, attempts);
  if (!ok) state.SkipWithError("cannot open the sessions");
  if (ok) flood.start();
  if (on_start) on_start();
  w.from = now_ns();
  w.to = w.from + static_cast<std::int64_t>(seconds * 1e9);
  BareTicker bare(seconds);
  if (ok) ping_and_login(state, probe, w.from, w.to, w.pings, &w.login_ms);
  w.bare = bare.finish(w.from, w.to);
  if (on_bare_end) on_bare_end();
  w.answers = flood.finish();
  return w;
}

// ---- Accounts -------------------------------------------------------------------

// A yescrypt hash of the password at the library's default cost, as
// `mkpasswd -m yescrypt` makes it.
inline std::string hash(const char* password) {
  char setting[CRYPT_GENSALT_OUTPUT_SIZE];
  if (!crypt_gensalt_rn("$y$", 0, nullptr, 0, setting, sizeof setting)) return "";
  auto data = std::make_unique<crypt_data>();
  const char* out = crypt_rn(password, setting, data.get(), sizeof *data);
  return out && out[0] != '*' ? out : "";
}

// eng / turbine at level 7, and `n` - 1 more accounts.
inline void write_accounts(const std::string& path, int n) {
  std::ofstream f(path);
  f << "eng:" << int{kLevel} << ":" << hash("turbine") << "\n";
  for (int k = 1; k < n; ++k) f << "user" << k << ":3:" << hash("other") << "\n";
}

// ---- The in-process controller ----------------------------------------------------

inline std::int32_t rate_groups_run = 1;
inline std::atomic<bool> closed{false};

inline void close_entry(std::intptr_t) {
  TarnwickClose();
  closed = true;
}

// The scheduler with every sheet on the real clock and the service on it, a
// folder of its own and an account file, eng / turbine at level 7 first.
class Controller {
 public:
  std::string error;

  // `hook`: the 5 ms clock hook (one that calls RgSchedDoRun); the folder is
  // made as /tmp/<name>.XXXXXX; `accounts`: how many in the file. With
  // `saves`, the service's saves are handed to "EE_SAVER" as the loader binds
  // them. False, with `error` set, when the start failed.
  bool start(ZTIntRoutine hook, const char* name, int port_offset, int accounts, bool saves) {
    if (!bench_app::start(bench_app::Sheets::all, host::ClockMode::real, hook)) return fail("link failed");
    std::string pattern = std::string("/tmp/") + name + ".XXXXXX";
    if (!mkdtemp(pattern.data())) return fail("no temporary folder");
    root_ = pattern;
    host::PlatformConfig config = host::platform_config();
    config.root = root_;
    host::set_platform_config(config);
    std::filesystem::create_directories(root_ + "/HD1/Quillane/Applications");
    write_accounts(root_ + "/accounts", accounts);
    if (!host::accounts_load(root_ + "/accounts", &error)) return false;
    TwForgetAccountFunction();

    TwTcpPortOffset = port_offset;
    TwStartGateHandle = 0;
    tw_port.rate_groups_run = &rate_groups_run;
    if (saves) {
      tw_port.update_ee = [] { update_ee(); };
      tw_port.start_save = ee_save_start;
      tw_port.save_done = ee_save_done;
    }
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
    started_ = false;
    tw_port.start_save = nullptr;
    tw_port.save_done = nullptr;
    tw_port.update_ee = nullptr;
    tw_port.rate_groups_run = nullptr;
    bench_app::stop();
    host::accounts_clear();
    TwForgetAccountFunction();
    if (!root_.empty()) std::filesystem::remove_all(root_);
    root_.clear();
  }
  ~Controller() {
    if (started_ || !root_.empty()) stop();
  }

 private:
  bool fail(const char* what) {
    error = what;
    return false;
  }
  std::string root_;
  bool started_ = false;
};

}  // namespace bench_load
