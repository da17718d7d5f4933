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
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_app.h"
#include "bench/bench_load.h"

namespace {

using namespace bench_load;

constexpr int kPortOffset = 24200;  // bench_service uses 24000, bench_service_load 24100
constexpr int kProgramPortOffset = 24300;
constexpr int kAttempts = 500;  // connects tried 20 ms apart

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

// The controller with `accounts` accounts, its hook noting each call.
bool start_controller(Controller& c, double seconds, int accounts) {
  g_ticks.assign(static_cast<std::size_t>((seconds + 200.0) * 200.0), 0);
  g_cpu.assign(g_ticks.size(), 0);
  g_count = 0;
  g_hook_thread = 0;
  g_other_threads = 0;
  return c.start(timed_hook, "login_load", kPortOffset, accounts, false);
}

void BM_LoginUnderLoad(benchmark::State& state) {
  const int accounts = static_cast<int>(state.range(0));
  const std::vector<int> all = all_cpus();
  for (auto _ : state) {
    const std::vector<int> cpus = two_cpus();
    pin_process(cpus);
    Controller c;
    if (!start_controller(c, 0, accounts)) {
      state.SkipWithError(c.error.c_str());
      break;
    }
    pin_process(cpus);
    double login_ms = -1, stop_ms = -1;
    bool login_ok = false;
    {
      BusyLoops busy(cpus);
      Session s, pending;
      if (s.open(kPortOffset, 120, kAttempts) && pending.open(kPortOffset, 120, kAttempts)) {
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
        if (s.open(kProgramPortOffset, 120, kAttempts)) {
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
    if (!start_controller(c, seconds, accounts)) {
      state.SkipWithError(c.error.c_str());
      break;
    }
    FloodWindow w = flood_window(state, flooders_n, kPortOffset, 60, kAttempts, seconds);
    c.stop();

    w.pings.report(state);
    const Lateness k = lateness(g_ticks, g_count, w.from, w.to);
    report_lateness(state, k, w.bare);
    state.counters["login_ms"] = w.login_ms;
    state.counters["flood_answers"] = static_cast<double>(w.answers);
    state.counters["tick_p99_ms"] = k.p99_ms;
    state.counters["bare_p99_ms"] = w.bare.p99_ms;
    state.counters["control_cpu_us"] = cpu_us_per_period(w.from, w.to);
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
