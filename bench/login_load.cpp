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
// The controller program (../loader/controller) with an account file, its
// logins from outside over loopback TCP; the windows last
// TC_BENCH_PROGRAM_SECONDS (default 60):
// BM_ProgramLoginProbe: a file of ENG and OPS (yescrypt at the default cost),
// one account of mkpasswd -R 9 and 17 of SHA-512 crypt. Session A logs in,
// 15 times of each kind (0: ENG with its password, 1: ENG with a wrong one,
// 2: a SHA-512 account with a wrong one, 3: a user not in the file), and 50 ms
// after each answer session B logs in as ENG: what B's answer time tells of
// A's login.
//   bK_min_ms, bK_median_ms, bK_max_ms   B's answer after A's logins of kind K
// BM_ProgramReconnectAttack/clients: on 20 default accounts, `clients` clients
// connect, send a login of a user not in the file and close, over and over,
// while a session already open logs in as eng every second.
//   logins, logins_ok  its logins, and those answered as good logins
//   login_median_ms, login_max_ms   their times
//   attacks           the attackers' logins sent
// BM_ProgramLoginFlood/file: eight sessions each send a login, wait for its
// answer and send the next, for the window. file 0: 20 default accounts, each
// login with a wrong password; file 1: 10000 accounts of mkpasswd -R 9 (the
// largest file the bounds take), each with its right password.
//   answers           the logins answered in the window
//   answer_min_ms, answer_median_ms, answer_max_ms   their times
//   good              those answered as the file makes them (good or refused)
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
#include <crypt.h>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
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

// ---- The controller program's logins ---------------------------------------------

double program_seconds() { return bench_app::seconds_from_env("TC_BENCH_PROGRAM_SECONDS", 60.0); }

// A login request: the request frame around the login command (0x61), the
// user and the password, each ended by a NUL.
Bytes login_request(const std::string& user, const std::string& password) {
  const std::string body = std::string(1, '\x61') + user + '\0' + password + '\0';
  Bytes frame(3 + body.size());
  frame[0] = 0x01;
  frame[2] = static_cast<std::uint8_t>(body.size());
  std::copy(body.begin(), body.end(), frame.begin() + 3);
  return frame;
}

// One login's answer: its status (0 a good login, 254 refused, 1 the
// time-out's failed login, -1 none) and its time from the sending, in ms.
struct Answer {
  int status = -1;
  double ms = -1;
};

Answer login_once(const Session& s, const Bytes& request) {
  Answer a;
  const std::int64_t t0 = now_ns();
  if (!s.send_bytes(request)) return a;
  std::uint8_t head[3];
  if (!bench_net::read_exact(s.fd(), head, sizeof head)) return a;
  std::vector<std::uint8_t> body(static_cast<std::size_t>(head[1]) << 8 | head[2]);
  if (body.empty() || !bench_net::read_exact(s.fd(), body.data(), body.size())) return a;
  a.status = body[0];
  a.ms = ms_since(t0);
  return a;
}

// A hash of `password` of the library's method `prefix` at cost `count` (0:
// the library's default).
std::string hash_with(const char* prefix, unsigned long count, const char* password) {
  char setting[CRYPT_GENSALT_OUTPUT_SIZE];
  if (!crypt_gensalt_rn(prefix, count, nullptr, 0, setting, sizeof setting)) return "";
  auto data = std::make_unique<crypt_data>();
  const char* out = crypt_rn(password, setting, data.get(), sizeof *data);
  return out && out[0] != '*' ? out : "";
}

struct Spread {
  double min = -1, median = -1, max = -1;
};
Spread spread(std::vector<double> v) {
  if (v.empty()) return {};
  std::sort(v.begin(), v.end());
  return {v.front(), v[v.size() / 2], v.back()};
}

// The controller program on the account file `text`, in a folder of its own.
class ProgramWithAccounts {
 public:
  explicit ProgramWithAccounts(const std::string& text) {
    char pattern[] = "/tmp/login_program.XXXXXX";
    if (!mkdtemp(pattern)) return;
    dir_ = pattern;
    std::ofstream(dir_ + "/accounts") << text;
    up_ = p_.start({"--root", dir_ + "/run", "--accounts", dir_ + "/accounts", "--port-offset",
                    std::to_string(kProgramPortOffset)}) &&
          p_.wait_for("Application is running", 120000);
  }
  ~ProgramWithAccounts() {
    double stopped = -1;
    if (up_) p_.stop(&stopped);
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }
  bool up() const { return up_; }

 private:
  std::string dir_;
  Program p_;
  bool up_ = false;
};

void BM_ProgramLoginProbe(benchmark::State& state) {
  std::string text = "ENG:11:" + hash_with("$y$", 0, "turbine") + "\nOPS:3:" + hash_with("$y$", 0, "valve") +
                     "\nDEEP:5:" + hash_with("$y$", 9, "deep") + "\n";
  for (int k = 1; k <= 17; ++k) text += "SHA" + std::to_string(k) + ":1:" + hash_with("$6$", 0, "other") + "\n";
  const Bytes kinds[] = {login_request("ENG", "turbine"), login_request("ENG", "x"), login_request("SHA1", "x"),
                         login_request("NOBODY", "x")};
  const Bytes probe = login_request("ENG", "turbine");
  for (auto _ : state) {
    ProgramWithAccounts program(text);
    Session a, b;
    if (!program.up() || !a.open(kProgramPortOffset, 120, kAttempts) || !b.open(kProgramPortOffset, 120, kAttempts)) {
      state.SkipWithError("the controller did not start");
      break;
    }
    std::vector<double> after[4];
    for (int round = 0; round < 15; ++round)
      for (int kind = 0; kind < 4; ++kind) {
        login_once(a, kinds[kind]);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        after[kind].push_back(login_once(b, probe).ms);
      }
    for (int kind = 0; kind < 4; ++kind) {
      const Spread sp = spread(after[kind]);
      const std::string k = "b" + std::to_string(kind);
      state.counters[k + "_min_ms"] = sp.min;
      state.counters[k + "_median_ms"] = sp.median;
      state.counters[k + "_max_ms"] = sp.max;
    }
  }
}
BENCHMARK(BM_ProgramLoginProbe)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BM_ProgramReconnectAttack(benchmark::State& state) {
  const int clients = static_cast<int>(state.range(0));
  std::ostringstream text;
  text << "eng:" << int{kLevel} << ":" << hash("turbine") << "\n";
  const std::string other = hash("other");
  for (int k = 1; k < 20; ++k) text << "user" << k << ":3:" << other << "\n";
  for (auto _ : state) {
    ProgramWithAccounts program(text.str());
    Session eng;
    if (!program.up() || !eng.open(kProgramPortOffset, 120, kAttempts)) {
      state.SkipWithError("the controller did not start");
      break;
    }
    std::atomic<bool> done{false};
    std::atomic<long> attacks{0};
    std::vector<std::thread> attackers;
    for (int k = 0; k < clients; ++k)
      attackers.emplace_back([&] {
        while (!done) {
          Session x;
          if (x.open(kProgramPortOffset, 5, 1) && x.send_bytes(kFailedLogin)) ++attacks;
        }
      });
    std::vector<double> times;
    int ok = 0;
    const std::int64_t end = now_ns() + static_cast<std::int64_t>(program_seconds() * 1e9);
    while (now_ns() < end) {
      const Answer a = login_once(eng, kLogin);
      times.push_back(a.ms);
      if (a.status == 0) ++ok;
      std::printf("eng's login: status %d in %.3f s\n", a.status, a.ms / 1e3);
      std::this_thread::sleep_for(std::chrono::seconds(1));
    }
    done = true;
    for (std::thread& t : attackers) t.join();
    const Spread sp = spread(times);
    state.counters["logins"] = static_cast<double>(times.size());
    state.counters["logins_ok"] = ok;
    state.counters["login_median_ms"] = sp.median;
    state.counters["login_max_ms"] = sp.max;
    state.counters["attacks"] = static_cast<double>(attacks.load());
  }
}
BENCHMARK(BM_ProgramReconnectAttack)->ArgName("clients")->Arg(3)->Arg(7)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BM_ProgramLoginFlood(benchmark::State& state) {
  const bool largest = state.range(0) == 1;
  std::ostringstream text;
  if (largest) {
    const std::string deep = hash_with("$y$", 9, "turbine");
    for (int k = 0; k < 10000; ++k) text << "user" << k << ":3:" << deep << "\n";
  } else {
    text << "eng:" << int{kLevel} << ":" << hash("turbine") << "\n";
    const std::string other = hash("other");
    for (int k = 1; k < 20; ++k) text << "user" << k << ":3:" << other << "\n";
  }
  for (auto _ : state) {
    ProgramWithAccounts program(text.str());
    if (!program.up()) {
      state.SkipWithError("the controller did not start");
      break;
    }
    std::mutex m;
    std::vector<double> times;
    long good = 0;
    const std::int64_t end = now_ns() + static_cast<std::int64_t>(program_seconds() * 1e9);
    std::vector<std::thread> sessions;
    for (int k = 0; k < 8; ++k)
      sessions.emplace_back([&, k] {
        Session s;
        if (!s.open(kProgramPortOffset, 120, kAttempts)) return;
        const Bytes request = largest ? login_request("user" + std::to_string(k * 1249), "turbine")
                                      : login_request("eng", "wrong");
        while (now_ns() < end) {
          const Answer a = login_once(s, request);
          if (a.status < 0) return;
          std::lock_guard<std::mutex> lk(m);
          times.push_back(a.ms);
          if (a.status == (largest ? 0 : 254)) ++good;
        }
      });
    for (std::thread& t : sessions) t.join();
    const Spread sp = spread(times);
    state.counters["answers"] = static_cast<double>(times.size());
    state.counters["good"] = static_cast<double>(good);
    state.counters["answer_min_ms"] = sp.min;
    state.counters["answer_median_ms"] = sp.median;
    state.counters["answer_max_ms"] = sp.max;
  }
}
BENCHMARK(BM_ProgramLoginFlood)->ArgName("file")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
