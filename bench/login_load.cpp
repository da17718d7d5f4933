// Logins while the host is loaded, and what the password checks cost the
// control, measured from outside with loopback TCP clients. The module's
// scheduler runs every registered sheet on the real clock with the service
// protocol in-process (as bench_service_load does), except where the real
// controller program is started.
//
// BM_LoginUnderLoad/accounts: the process pinned to two processors, with a
// busy loop at normal priority on each (as a compile or a backup fills the
// host). One session logs in with a real account (yescrypt at the library's
// default cost; `accounts` accounts in the file, each costs a derivation per
// check); then a login is left pending and the service and the kernel are
// stopped.
//   login_ms          the login, request to reply (a reply is awaited 120 s)
//   login_ok          1 when it was answered as a good login
//   stop_ms           the in-process stop with the second login pending
// BM_ControllerStopUnderLoad: the controller program (beside this one:
// ../loader/controller) started with three such accounts under the same load;
// with `pending` 1 a login is sent and left pending (0: none, the same stop
// without it), then the program is stopped with SIGTERM.
//   stop_ms           SIGTERM to the program's exit
//   stopped_line_ms   SIGTERM to the loader's "stopped" line
//   start_s           start to "stop permissive 1" (informative)
// BM_FailedLoginFlood/accounts: seven sessions each pipeline failed logins
// (2,000 or more kept queued) for the window (TC_BENCH_LOAD_SECONDS, default
// 30), while an eighth pings back to back and, halfway, logs in once with the
// real account. No extra load. accounts 0: one account and no flood, the
// same figures of a quiet service in the same hours.
//   ping_p50_ms, ping_p99_ms, ping_max_ms, pings   the pinging session
//   login_ms          the legitimate login
//   flood_answers     failed logins answered to the flood
//   ticks, late_ticks the 5 ms clock hook's calls in the window and those more
//                     than 1 ms after their period
//   bare_ticks, bare_late   the same for a bare host thread woken every 5 ms
//   late_ratio        late_ticks / bare_late (bare_late 0 counts as 1)
//   tick_p99_ms       the 99th percentile of the hook's lateness
//   control_cpu_us    the emulated CPU thread's processor time per 5 ms
//                     period: the control's computation, which the checks slow
//                     through the caches and memory they share (-1 when the
//                     hook ran on more than one thread)
#include <benchmark/benchmark.h>
#include <crypt.h>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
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

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::int64_t kPeriodNs = 5'000'000;
constexpr std::int64_t kLateNs = 1'000'000;
constexpr int kPortOffset = 24200;  // bench_service uses 24000, bench_service_load 24100
constexpr int kProgramPortOffset = 24300;
constexpr std::uint8_t kLevel = 7;
const Bytes kHello{0x00, 0x00, 0x01, 0x00};
const Bytes kPing{0x01, 0x00, 0x01, 0x00};
const Bytes kFailedLogin{0x01, 0x00, 0x0A, 0x61, 'N', 'O', 'B', 'O', 'D', 'Y', 0x00, 'x', 0x00};
const Bytes kLogin{0x01, 0x00, 0x0D, 0x61, 'e', 'n', 'g', 0x00, 't', 'u', 'r', 'b', 'i', 'n', 'e', 0x00};
const Bytes kOk{0x01, 0x00, 0x01, 0x00};
const Bytes kLoginOk{0x01, 0x00, 0x02, 0x00, kLevel};

std::int64_t now_ns() { return bench_app::monotonic_ns(); }
double ms_since(std::int64_t t0) { return static_cast<double>(now_ns() - t0) / 1e6; }

// A yescrypt hash at the library's default cost, as `mkpasswd -m yescrypt`
// makes it.
std::string hash(const char* password) {
  char setting[CRYPT_GENSALT_OUTPUT_SIZE];
  if (!crypt_gensalt_rn("$y$", 0, nullptr, 0, setting, sizeof setting)) return "";
  auto data = std::make_unique<crypt_data>();
  const char* out = crypt_rn(password, setting, data.get(), sizeof *data);
  return out && out[0] != '*' ? out : "";
}

// eng / turbine at level 7, and `n` - 1 more accounts.
void write_accounts(const std::string& path, int n) {
  std::ofstream f(path);
  f << "eng:" << int{kLevel} << ":" << hash("turbine") << "\n";
  for (int k = 1; k < n; ++k) f << "user" << k << ":3:" << hash("other") << "\n";
}

// ---- Load ---------------------------------------------------------------------

// Two processors the process may run on.
std::vector<int> two_cpus() {
  cpu_set_t set;
  CPU_ZERO(&set);
  sched_getaffinity(0, sizeof set, &set);
  std::vector<int> cpus;
  for (int c = 0; c < CPU_SETSIZE && cpus.size() < 2; ++c)
    if (CPU_ISSET(c, &set)) cpus.push_back(c);
  return cpus;
}

// Pins every thread of the process (and the threads it makes later) to `cpus`.
void pin_process(const std::vector<int>& cpus) {
  cpu_set_t set;
  CPU_ZERO(&set);
  for (int c : cpus) CPU_SET(c, &set);
  if (DIR* d = opendir("/proc/self/task")) {
    while (dirent* e = readdir(d)) {
      if (e->d_name[0] == '.') continue;
      sched_setaffinity(static_cast<pid_t>(std::atoi(e->d_name)), sizeof set, &set);
    }
    closedir(d);
  }
}

// Every processor the process may run on now; pin_process(all) undoes a pin.
std::vector<int> all_cpus() {
  cpu_set_t set;
  CPU_ZERO(&set);
  sched_getaffinity(0, sizeof set, &set);
  std::vector<int> cpus;
  for (int c = 0; c < CPU_SETSIZE; ++c)
    if (CPU_ISSET(c, &set)) cpus.push_back(c);
  return cpus;
}

// One busy loop at normal priority on each processor.
class BusyLoops {
 public:
  explicit BusyLoops(const std::vector<int>& cpus) {
    for (int c : cpus) {
      threads_.emplace_back([this, c] {
        cpu_set_t set;
        CPU_ZERO(&set);
        CPU_SET(c, &set);
        sched_setaffinity(0, sizeof set, &set);
        volatile std::uint64_t n = 0;
        while (!stop_.load(std::memory_order_relaxed)) n = n + 1;
      });
    }
  }
  ~BusyLoops() {
    stop_ = true;
    for (auto& t : threads_) t.join();
  }

 private:
  std::atomic<bool> stop_{false};
  std::vector<std::thread> threads_;
};

// ---- Ticks ------------------------------------------------------------------

// Written by the hook alone, read once the kernel has stopped: each call's
// time, and the processor time of the thread that made it (the emulated CPU's,
// which runs the control's passes) when it was the first call's thread.
std::vector<std::int64_t> g_ticks;
std::vector<std::int64_t> g_cpu;
std::size_t g_count = 0;
pid_t g_hook_thread = 0;
std::int64_t g_other_threads = 0;

std::int64_t thread_cpu_ns() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

int timed_hook(std::intptr_t arg) {
  if (g_count < g_ticks.size()) {
    const pid_t self = static_cast<pid_t>(syscall(SYS_gettid));
    if (g_hook_thread == 0) g_hook_thread = self;
    if (self != g_hook_thread) ++g_other_threads;
    g_cpu[g_count] = self == g_hook_thread ? thread_cpu_ns() : -1;
    g_ticks[g_count++] = now_ns();
  }
  return RgSchedDoRun(arg);
}

// The CPU thread's processor time per 5 ms period over the ticks in [from, to]
// (the control's computation, which a neighbour slows through the caches and
// memory), in microseconds; -1 when the hook changed threads.
double cpu_us_per_period(std::int64_t from, std::int64_t to) {
  std::int64_t first = -1, last = -1, periods = 0;
  for (std::size_t i = 0; i < g_count; ++i) {
    if (g_ticks[i] < from || g_ticks[i] > to) continue;
    if (g_cpu[i] < 0) return -1;
    if (first < 0) first = g_cpu[i];
    last = g_cpu[i];
    ++periods;
  }
  return periods > 1 ? static_cast<double>(last - first) / 1e3 / static_cast<double>(periods - 1) : -1;
}

struct Lateness {
  std::int64_t ticks = 0, late = 0;
  double p99_ms = 0;
};

Lateness lateness(const std::vector<std::int64_t>& t, std::size_t n, std::int64_t from, std::int64_t to) {
  Lateness r;
  std::vector<std::int64_t> all;
  for (std::size_t i = 1; i < n; ++i) {
    if (t[i] < from || t[i] > to) continue;
    const std::int64_t late = t[i] - t[i - 1] - kPeriodNs;
    ++r.ticks;
    if (late > kLateNs) ++r.late;
    all.push_back(late);
  }
  if (!all.empty()) {
    std::sort(all.begin(), all.end());
    r.p99_ms = static_cast<double>(all[(all.size() - 1) * 99 / 100]) / 1e6;
  }
  return r;
}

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

// ---- Sessions -----------------------------------------------------------------

class Session {
 public:
  bool open(int port_offset, int reply_seconds) {
    fd_ = bench_net::connect_loopback(static_cast<std::uint16_t>(666 + port_offset), 500);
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
  bool exchange(const Bytes& request, const Bytes& expected) const {
    Bytes reply(expected.size());
    return send_bytes(request) && bench_net::read_exact(fd_, reply.data(), reply.size()) && reply == expected;
  }
  void shut() const { shutdown(fd_, SHUT_RDWR); }
  int fd() const { return fd_; }

 private:
  int fd_ = -1;
};

// ---- The in-process controller -------------------------------------------------

std::int32_t rate_groups_run = 1;
std::atomic<bool> closed{false};

void close_entry(std::intptr_t) {
  TarnwickClose();
  closed = true;
}

class Controller {
 public:
  std::string error;

  bool start(double seconds, int accounts) {
    g_ticks.assign(static_cast<std::size_t>((seconds + 200.0) * 200.0), 0);
    g_cpu.assign(g_ticks.size(), 0);
    g_count = 0;
    g_hook_thread = 0;
    g_other_threads = 0;
    if (!bench_app::start(bench_app::Sheets::all, host::ClockMode::real, timed_hook)) return fail("link failed");
    char pattern[] = "/tmp/login_load.XXXXXX";
    if (!mkdtemp(pattern)) return fail("no temporary folder");
    root_ = pattern;
    host::PlatformConfig config = host::platform_config();
    config.root = root_;
    host::set_platform_config(config);
    std::filesystem::create_directories(root_ + "/HD1/Quillane/Applications");
    write_accounts(root_ + "/accounts", accounts);
    if (!host::accounts_load(root_ + "/accounts", &error)) return false;
    TwForgetAccountFunction();
    TwTcpPortOffset = kPortOffset;
    TwStartGateHandle = 0;
    tw_port.rate_groups_run = &rate_groups_run;
    InitializeTarnwick(1, 0, 0, kLevel, 0);
    started_ = true;
    return true;
  }
  void stop() {
    if (started_) {
      closed = false;
      ZTOS_CreateProcess(close_entry, 8192, 20, "closer", 0);
      while (!closed) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    started_ = false;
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

void BM_LoginUnderLoad(benchmark::State& state) {
  const int accounts = static_cast<int>(state.range(0));
  const std::vector<int> all = all_cpus();
  for (auto _ : state) {
    const std::vector<int> cpus = two_cpus();
    pin_process(cpus);
    Controller c;
    if (!c.start(0, accounts)) {
      state.SkipWithError(c.error.c_str());
      break;
    }
    pin_process(cpus);
    double login_ms = -1, stop_ms = -1;
    bool login_ok = false;
    {
      BusyLoops busy(cpus);
      Session s, pending;
      if (s.open(kPortOffset, 120) && pending.open(kPortOffset, 120)) {
        const std::int64_t t0 = now_ns();
        login_ok = s.exchange(kLogin, kLoginOk);
        login_ms = ms_since(t0);
        pending.send_bytes(kLogin);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const std::int64_t t1 = now_ns();
        c.stop();
        stop_ms = ms_since(t1);
      } else {
        state.SkipWithError("cannot open the sessions");
      }
    }
    pin_process(all);
    state.counters["login_ms"] = login_ms;
    state.counters["login_ok"] = login_ok ? 1 : 0;
    state.counters["stop_ms"] = stop_ms;
  }
}
BENCHMARK(BM_LoginUnderLoad)->ArgName("accounts")->Arg(3)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// ---- The controller program ------------------------------------------------------

std::string program_path() {
  char self[4096] = {};
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return "";
  return (std::filesystem::path(std::string(self, static_cast<std::size_t>(n))).parent_path().parent_path() /
          "loader" / "controller")
      .string();
}

// The program's output, read until a text shows or the time-out passes.
class Program {
 public:
  bool start(const std::vector<std::string>& args) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    const std::string exe = program_path();
    pid_ = fork();
    if (pid_ == 0) {
      dup2(fds[1], 1);
      close(fds[0]);
      close(fds[1]);
      std::vector<char*> argv{const_cast<char*>(exe.c_str())};
      for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      execv(exe.c_str(), argv.data());
      _exit(127);
    }
    close(fds[1]);
    fd_ = fds[0];
    return pid_ > 0;
  }
  bool wait_for(const std::string& text, int timeout_ms) {
    const std::int64_t end = now_ns() + static_cast<std::int64_t>(timeout_ms) * 1'000'000;
    char buf[4096];
    while (out_.find(text) == std::string::npos) {
      const std::int64_t left = (end - now_ns()) / 1'000'000;
      pollfd p{fd_, POLLIN, 0};
      if (left <= 0 || poll(&p, 1, static_cast<int>(left)) <= 0) return false;
      const ssize_t r = read(fd_, buf, sizeof buf);
      if (r <= 0) return false;
      out_.append(buf, static_cast<std::size_t>(r));
    }
    return true;
  }
  // SIGTERM, then the time to the exit in ms (-1 when it did not end in 120 s);
  // *stopped_ms: the time to the loader's "stopped" line.
  double stop(double* stopped_ms) {
    const std::int64_t t0 = now_ns();
    const std::size_t from = out_.size();
    kill(pid_, SIGTERM);
    char buf[4096];
    for (;;) {
      pollfd p{fd_, POLLIN, 0};
      if (ms_since(t0) > 120000) break;
      if (poll(&p, 1, 1000) > 0) {
        const ssize_t r = read(fd_, buf, sizeof buf);
        if (r <= 0) break;
        out_.append(buf, static_cast<std::size_t>(r));
        if (*stopped_ms < 0 && out_.find("loader: stopped", from) != std::string::npos) *stopped_ms = ms_since(t0);
      }
    }
    int status = 0;
    while (ms_since(t0) < 120000) {
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return ms_since(t0);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return -1;
  }
  ~Program() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (fd_ >= 0) close(fd_);
  }

 private:
  pid_t pid_ = -1;
  int fd_ = -1;
  std::string out_;
};

void BM_ControllerStopUnderLoad(benchmark::State& state) {
  const bool pending_login = state.range(0) != 0;
  const std::vector<int> all = all_cpus();
  for (auto _ : state) {
    char pattern[] = "/tmp/login_stop.XXXXXX";
    if (!mkdtemp(pattern)) {
      state.SkipWithError("no temporary folder");
      break;
    }
    const std::string dir = pattern;
    write_accounts(dir + "/accounts", 3);
    const std::vector<int> cpus = two_cpus();
    pin_process(cpus);  // the program inherits it
    double stop_ms = -1, start_s = -1, stopped_ms = -1;
    {
      Program p;
      const std::int64_t t0 = now_ns();
      const bool up = p.start({"--root", dir + "/run", "--accounts", dir + "/accounts", "--port-offset",
                               std::to_string(kProgramPortOffset)}) &&
                      p.wait_for("Application is running", 120000) && p.wait_for("stop permissive 1", 120000);
      start_s = ms_since(t0) / 1e3;
      if (!up) {
        state.SkipWithError("the controller did not start");
      } else {
        BusyLoops busy(cpus);
        Session s;
        if (s.open(kProgramPortOffset, 120)) {
          if (pending_login) s.send_bytes(kLogin);
          std::this_thread::sleep_for(std::chrono::milliseconds(300));
          stop_ms = p.stop(&stopped_ms);
        } else {
          state.SkipWithError("cannot open a session");
        }
      }
    }
    pin_process(all);
    std::filesystem::remove_all(dir);
    state.counters["stop_ms"] = stop_ms;
    state.counters["start_s"] = start_s;
    state.counters["stopped_line_ms"] = stopped_ms;
  }
}
BENCHMARK(BM_ControllerStopUnderLoad)->ArgName("pending")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// ---- The failed-login flood ------------------------------------------------------

void BM_FailedLoginFlood(benchmark::State& state) {
  const double seconds = bench_app::seconds_from_env("TC_BENCH_LOAD_SECONDS", 30.0);
  const int accounts = std::max(1, static_cast<int>(state.range(0)));
  const int flooders_n = state.range(0) == 0 ? 0 : 7;
  for (auto _ : state) {
    Controller c;
    if (!c.start(seconds, accounts)) {
      state.SkipWithError(c.error.c_str());
      break;
    }
    std::vector<std::unique_ptr<Session>> flood;
    Session probe;
    bool ok = true;
    for (int k = 0; k < flooders_n && ok; ++k) {
      flood.push_back(std::make_unique<Session>());
      ok = flood.back()->open(kPortOffset, 5);
    }
    ok = ok && probe.open(kPortOffset, 60);
    if (!ok) state.SkipWithError("cannot open the sessions");

    std::atomic<bool> stop{false};
    std::atomic<std::int64_t> answers{0};
    Bytes burst;
    for (int k = 0; k < 3000; ++k) burst.insert(burst.end(), kFailedLogin.begin(), kFailedLogin.end());
    std::vector<std::thread> flooders;
    for (int k = 0; k < flooders_n && ok; ++k) {
      flooders.emplace_back([&, s = flood[static_cast<std::size_t>(k)].get()] {
        std::int64_t sent = 0, bytes = 0;
        std::uint8_t buf[4096];
        while (!stop) {
          if (sent - bytes / 4 < 2000) {
            if (!s->send_bytes(burst)) return;
            sent += 3000;
          }
          const ssize_t n = recv(s->fd(), buf, sizeof buf, 0);
          if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) return;
          if (n > 0) {
            answers += (bytes + n) / 4 - bytes / 4;
            bytes += n;
          }
        }
      });
    }

    const std::int64_t from = now_ns();
    const std::int64_t to = from + static_cast<std::int64_t>(seconds * 1e9);
    BareTicker bare(seconds);
    std::vector<double> pings;
    double login_ms = -1;
    while (ok && now_ns() < to) {
      const std::int64_t t0 = now_ns();
      if (login_ms < 0 && t0 > from + (to - from) / 2) {
        ok = probe.exchange(kLogin, kLoginOk);
        login_ms = ms_since(t0);
        if (!ok) state.SkipWithError("the legitimate login failed");
      } else if (probe.exchange(kPing, kOk)) {
        pings.push_back(ms_since(t0));
      } else {
        ok = false;
        state.SkipWithError("a ping failed");
      }
    }
    const Lateness b = bare.finish(from, to);
    stop = true;
    for (auto& s : flood) s->shut();
    for (auto& t : flooders) t.join();
    c.stop();

    if (!pings.empty()) {
      std::sort(pings.begin(), pings.end());
      auto pct = [&](double p) { return pings[static_cast<std::size_t>(p * static_cast<double>(pings.size() - 1))]; };
      state.counters["pings"] = static_cast<double>(pings.size());
      state.counters["ping_p50_ms"] = pct(0.50);
      state.counters["ping_p99_ms"] = pct(0.99);
      state.counters["ping_max_ms"] = pings.back();
    }
    const Lateness k = lateness(g_ticks, g_count, from, to);
    state.counters["login_ms"] = login_ms;
    state.counters["flood_answers"] = static_cast<double>(answers.load());
    state.counters["ticks"] = static_cast<double>(k.ticks);
    state.counters["late_ticks"] = static_cast<double>(k.late);
    state.counters["tick_p99_ms"] = k.p99_ms;
    state.counters["bare_ticks"] = static_cast<double>(b.ticks);
    state.counters["bare_late"] = static_cast<double>(b.late);
    state.counters["bare_p99_ms"] = b.p99_ms;
    state.counters["late_ratio"] =
        static_cast<double>(k.late) / static_cast<double>(std::max<std::int64_t>(b.late, 1));
    state.counters["overruns"] = SlipSent != 0 ? 1 : 0;
    state.counters["control_cpu_us"] = cpu_us_per_period(from, to);
  }
}
BENCHMARK(BM_FailedLoginFlood)
    ->ArgName("accounts")
    ->Arg(0)
    ->Arg(1)
    ->Arg(3)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
