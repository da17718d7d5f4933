// CPU of the idle controller on the real clock, as a share of one host core,
// beside its reference in the same run: a bare host thread woken every 5 ms.
// The controller is the loader's program, which links every sheet registered in
// it, started in a temporary root; its CPU time is read from the kernel's
// per-thread run times once it has said "Application is running" and settled,
// so the start-up is not counted. Beside the processor time, each reports its
// system calls per 5 ms tick (the host's system-call tracepoint, counted per
// thread: the controller's threads that live through the window), where the
// host lets a root process count it.
//   bench_idle [seconds]   (default TC_BENCH_IDLE_SECONDS, else 60; TC_CONTROLLER
//                           names the program, TC_BENCH_PORT_OFFSET its port
//                           offset, default 25000)
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <linux/perf_event.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

double g_seconds = 60.0;

std::uint64_t thread_cpu_ns() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<std::uint64_t>(ts.tv_sec) * 1'000'000'000u + static_cast<std::uint64_t>(ts.tv_nsec);
}

// Sum of the run times (ns) of the process's live threads.
std::uint64_t process_run_ns(pid_t pid) {
  std::uint64_t sum = 0;
  const std::string dir = "/proc/" + std::to_string(pid) + "/task";
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d)) {
      if (e->d_name[0] == '.') continue;
      std::ifstream f(dir + "/" + e->d_name + "/schedstat");
      std::uint64_t ns = 0;
      if (f >> ns) sum += ns;
    }
    closedir(d);
  }
  return sum;
}

// Counts the system calls of threads (all of them, or none when the host does
// not let this process count them).
class SyscallCount {
 public:
  // Thread `tid` (0: the calling thread).
  void add_thread(pid_t tid) {
    static const long id = [] {
      for (const char* dir : {"/sys/kernel/tracing", "/sys/kernel/debug/tracing"}) {
        std::ifstream f(std::string(dir) + "/events/raw_syscalls/sys_enter/id");
        long n = -1;
        if (f >> n) return n;
      }
      return -1L;
    }();
    if (id < 0) {
      failed_ = true;
      return;
    }
    perf_event_attr a{};
    a.type = PERF_TYPE_TRACEPOINT;
    a.size = sizeof a;
    a.config = static_cast<std::uint64_t>(id);
    const long fd = syscall(SYS_perf_event_open, &a, tid, -1, -1, 0);
    if (fd < 0)
      failed_ = true;
    else
      fds_.push_back(static_cast<int>(fd));
  }
  void add_process(pid_t pid) {
    const std::string dir = "/proc/" + std::to_string(pid) + "/task";
    if (DIR* d = opendir(dir.c_str())) {
      while (dirent* e = readdir(d))
        if (e->d_name[0] != '.') add_thread(static_cast<pid_t>(std::atol(e->d_name)));
      closedir(d);
    }
  }
  // The count so far, or -1.
  double total() const {
    if (failed_ || fds_.empty()) return -1;
    std::uint64_t sum = 0;
    for (const int fd : fds_) {
      std::uint64_t n = 0;
      if (read(fd, &n, sizeof n) != static_cast<ssize_t>(sizeof n)) return -1;
      sum += n;
    }
    return static_cast<double>(sum);
  }
  ~SyscallCount() {
    for (const int fd : fds_) close(fd);
  }

 private:
  std::vector<int> fds_;
  bool failed_ = false;
};

void report_syscalls(benchmark::State& state, double before, double after) {
  if (before >= 0 && after >= 0) state.counters["syscalls_per_tick"] = (after - before) / (g_seconds * 200.0);
}

// Waits up to `seconds` for a line of the file holding `text`; the line, or "".
std::string wait_for_line(const std::string& path, const char* text, double seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  do {
    std::ifstream f(path);
    for (std::string line; std::getline(f, line);)
      if (line.find(text) != std::string::npos) return line;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  } while (std::chrono::steady_clock::now() < end);
  return "";
}

// SIGTERM, then SIGKILL when the controller has not ended 15 s later.
void end_controller(pid_t pid) {
  kill(pid, SIGTERM);
  int status = 0;
  for (int i = 0; i < 150; ++i) {
    if (waitpid(pid, &status, WNOHANG) == pid) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
}

std::string controller_path() {
  if (const char* p = std::getenv("TC_CONTROLLER")) return p;
  char self[4096];
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return "controller";
  std::string s(self, static_cast<std::size_t>(n));
  return s.substr(0, s.rfind('/')) + "/../loader/controller";
}

}  // namespace

// The reference: a thread that sleeps to the next 5 ms boundary and does nothing.
static void BM_BareThread5ms(benchmark::State& state) {
  for (auto _ : state) {
    std::uint64_t cpu = 0;
    double calls0 = -1;
    double calls1 = -1;
    std::thread th([&] {
      SyscallCount calls;
      calls.add_thread(0);
      calls0 = calls.total();
      const std::uint64_t c0 = thread_cpu_ns();
      timespec next{};
      clock_gettime(CLOCK_MONOTONIC, &next);
      const long ticks = static_cast<long>(g_seconds * 200.0);
      for (long i = 0; i < ticks; ++i) {
        next.tv_nsec += 5'000'000;
        if (next.tv_nsec >= 1'000'000'000) {
          next.tv_nsec -= 1'000'000'000;
          ++next.tv_sec;
        }
        clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
      }
      cpu = thread_cpu_ns() - c0;
      calls1 = calls.total();
    });
    th.join();
    state.counters["cpu_percent"] = 100.0 * static_cast<double>(cpu) / (g_seconds * 1e9);
    report_syscalls(state, calls0, calls1);
  }
}
BENCHMARK(BM_BareThread5ms)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// The idle controller: started, left to settle, then measured for the same time.
static void BM_IdleController(benchmark::State& state) {
  for (auto _ : state) {
    char root[] = "/tmp/bench_idle_XXXXXX";
    if (!mkdtemp(root)) {
      state.SkipWithError("no temporary root");
      return;
    }
    const std::string program = controller_path();
    const char* offset = std::getenv("TC_BENCH_PORT_OFFSET");
    const std::string port_offset = offset ? offset : "25000";
    const std::string out = std::string(root) + "/bench_stdout.txt";
    const pid_t pid = fork();
    if (pid == 0) {
      if (!std::freopen(out.c_str(), "w", stdout)) _exit(126);
      execl(program.c_str(), program.c_str(), "--root", root, "--port-offset", port_offset.c_str(),
            static_cast<char*>(nullptr));
      _exit(127);
    }
    const std::string linked = wait_for_line(out, "application linked:", 60);
    const bool running = !wait_for_line(out, "Application is running", 60).empty();
    if (!running) {
      end_controller(pid);
      std::error_code ec;
      std::filesystem::remove_all(root, ec);
      state.SkipWithError("the controller did not say \"Application is running\"");
      return;
    }
    std::this_thread::sleep_for(std::chrono::seconds(2));  // settle after the start
    SyscallCount calls;
    calls.add_process(pid);
    const double calls0 = calls.total();
    const std::uint64_t r0 = process_run_ns(pid);
    std::this_thread::sleep_for(std::chrono::duration<double>(g_seconds));
    const std::uint64_t r1 = process_run_ns(pid);
    const double calls1 = calls.total();
    int status = 0;
    const bool alive = waitpid(pid, &status, WNOHANG) == 0;
    if (alive) end_controller(pid);
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
    if (!alive || r1 == 0) {
      state.SkipWithError("the controller did not keep running");
      return;
    }
    // "application linked: 310 sheets, ..." gives the count of linked sheets.
    const std::size_t at = linked.find("linked: ");
    if (at != std::string::npos) state.counters["sheets"] = std::atof(linked.c_str() + at + 8);
    state.counters["cpu_percent"] = 100.0 * static_cast<double>(r1 - r0) / (g_seconds * 1e9);
    report_syscalls(state, calls0, calls1);
  }
}
BENCHMARK(BM_IdleController)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (const char* env = std::getenv("TC_BENCH_IDLE_SECONDS")) g_seconds = std::atof(env);
  if (argc > 1) g_seconds = std::atof(argv[1]);
  if (g_seconds <= 0) g_seconds = 60.0;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
