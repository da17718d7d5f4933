#include "support/controller_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <set>

namespace test_support {

std::string controller_path() {
  char self[PATH_MAX] = {};
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return {};
  std::string path(self, static_cast<std::size_t>(n));
  path.resize(path.rfind('/'));
  path.resize(path.rfind('/'));
  return path + "/loader/controller";
}

namespace {

// A controller binds TCP 502 and 666 and UDP 5001, 5002 and 5005 above its
// port offset. The offsets handed out are multiples of 8 from 11000, 542 of
// them: of the distances between two ports of one controller only 4336 is a
// multiple of 8, and it is 542 steps, so no two of these offsets' port sets
// meet. All their ports (11502 to 20333) lie below those the system gives
// clients (32768 and up) and those of the fixed offsets of the in-process
// tests and benches (20000 and up). Every test program reserves the offsets
// it uses with a lock on a file per offset, held until it ends, so that
// programs running side by side (the test runner's jobs, several builds)
// never share one; within a program an offset is used again once the
// controllers that had it are gone. (Offsets picked at random from the
// clients' range, as before, met now and then: with hundreds of controllers
// started by a run, one's Modbus port could be another's service port.)
constexpr int kFirstOffset = 11000;
constexpr int kOffsetStep = 8;
constexpr int kOffsets = 542;
constexpr int kTcpPorts[] = {502, 666};
constexpr int kUdpPorts[] = {5001, 5002, 5005};

struct OffsetPool {
  std::mutex m;
  std::map<int, int> reserved;     // offset -> descriptor of its locked file
  std::set<int> handed_out;        // not yet taken by a controller
  std::map<int, int> controllers;  // offset -> controllers alive with it
  int next = -1;                   // where the search for a new reservation goes on
};

OffsetPool& pool() {
  static OffsetPool& p = *new OffsetPool;  // used by controllers kept in statics too
  return p;
}

bool bindable(int type, int port) {
  const int s = socket(AF_INET, type, 0);
  if (s < 0) return false;
  const int on = 1;
  // As the controller's listeners do: a closed connection's time-wait does not
  // keep the port.
  if (type == SOCK_STREAM) setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(static_cast<std::uint16_t>(port));
  const bool ok = bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  close(s);
  return ok;
}

bool ports_free(int offset) {
  for (int port : kTcpPorts)
    if (!bindable(SOCK_STREAM, offset + port)) return false;
  for (int port : kUdpPorts)
    if (!bindable(SOCK_DGRAM, offset + port)) return false;
  return true;
}

// Locks the file of `offset`: the descriptor, or -1 when another program holds it.
int lock_offset(int offset) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "tc_port_offsets";
  std::error_code ignored;
  std::filesystem::create_directories(dir, ignored);
  std::filesystem::permissions(dir, std::filesystem::perms::all | std::filesystem::perms::sticky_bit, ignored);
  const int fd = open((dir / std::to_string(offset)).c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return -1;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

int free_port_offset() {
  OffsetPool& p = pool();
  std::lock_guard<std::mutex> lk(p.m);
  for (const auto& [offset, fd] : p.reserved) {
    if (p.handed_out.count(offset) == 0 && p.controllers[offset] == 0 && ports_free(offset)) {
      p.handed_out.insert(offset);
      return offset;
    }
  }
  if (p.next < 0) p.next = static_cast<int>(getpid() % kOffsets);
  for (int tried = 0; tried < kOffsets; ++tried) {
    const int offset = kFirstOffset + kOffsetStep * p.next;
    p.next = (p.next + 1) % kOffsets;
    if (p.reserved.count(offset)) continue;
    const int fd = lock_offset(offset);
    if (fd < 0) continue;
    if (!ports_free(offset)) {  // taken by something else on this machine
      close(fd);
      continue;
    }
    p.reserved[offset] = fd;
    p.handed_out.insert(offset);
    return offset;
  }
  ADD_FAILURE() << "no free port offset: all " << kOffsets << " are in use";
  return kFirstOffset;
}

namespace {

// A controller started with `offset` holds it until it is gone (`alive` false).
void controller_offset(int offset, bool alive) {
  OffsetPool& p = pool();
  std::lock_guard<std::mutex> lk(p.m);
  p.handed_out.erase(offset);
  p.controllers[offset] += alive ? 1 : -1;
}

}  // namespace

Controller::Controller(std::vector<std::string> args, Stop stop) : stop_expected_(stop == Stop::expected) {
  for (std::size_t k = 0; k + 1 < args.size(); ++k)
    if (args[k] == "--port-offset") port_offset_ = std::atoi(args[k + 1].c_str());
  if (port_offset_ >= 0) controller_offset(port_offset_, true);
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return;
  static std::string exe = controller_path();
  std::vector<char*> argv;
  argv.push_back(exe.data());
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  // Spawned, not forked: a fork copies the page tables of the whole test
  // program (under the sanitizers with their shadow memory, a gigabyte and
  // more) and makes every page it writes afterwards fault once, for a child
  // that only runs the controller.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);  // the duplicate keeps no close-on-exec
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attr, 0);  // a group of its own, led by the controller
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, exe.c_str(), &actions, &attr, argv.data(), environ);
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned == 0) track_group(pid);
  close(fds[1]);
  // A controller that cannot be started is a child that ends at once with
  // the status of a command not found, as before.
  if (spawned != 0 && (pid = fork()) == 0) _exit(127);
  pid_ = pid;
  out_fd_ = fds[0];
  reader_ = std::thread([this] { read_pipe(); });
}

Controller::~Controller() {
  if (pid_ > 0 && !reaped_) {
    kill(-pid_, SIGKILL);  // with the processes it started
    untrack_group(pid_);
    waitpid(pid_, nullptr, 0);
  }
  gone_ = true;
  if (reader_.joinable()) reader_.join();
  stop_commands(this, "");
  if (out_fd_ >= 0) close(out_fd_);
  if (port_offset_ >= 0) controller_offset(port_offset_, false);
  // Every report is printed; only a stall fails the test (see preempt_watch.h).
  const std::string reports = preempt_lines(output_);
  if (!reports.empty()) std::printf("the controller's preemption watchdog reported:\n%s", reports.c_str());
  const std::string stalled = preempt_lines_over_bound(output_, kStallBoundUs);
  if (!stalled.empty()) ADD_FAILURE() << "the controller's preemption watchdog saw a stall:\n" << stalled;
}

namespace {

std::int64_t steady_ms() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// The console's lines of an application that stopped: a refused or failed
// start, an overrun (its state line, from the clock's interrupt, and the
// event and the console's report from the slip monitor within 100 ms).
bool stop_line(const std::string& line) {
  return line.find("Application is NOT running") != std::string::npos ||
         line.find("Slip detected, all I/O is disabled") != std::string::npos ||
         line.find("RateGroup Slip #") != std::string::npos;
}

// A stop's report waits this long after its first line for the rest of them.
constexpr std::int64_t kStopLinesMs = 500;
constexpr std::size_t kStopConsoleLines = 40;

}  // namespace

void Controller::watch_stop(std::int64_t now_ms, bool at_end) {
  if (!stop_report_.empty()) return;
  bool complete = at_end;
  for (std::size_t end; (end = output_.find('\n', watched_)) != std::string::npos; watched_ = end + 1) {
    const std::string line = output_.substr(watched_, end - watched_);
    if (!stop_line(line)) continue;
    if (stop_seen_ms_ < 0) stop_seen_ms_ = now_ms;
    stop_lines_ += line + "\n";
    // An overrun's event comes last (the slip monitor's report and the state
    // line come in either order before it).
    if (line.find("Slip detected") != std::string::npos) complete = true;
  }
  if (stop_seen_ms_ < 0 || stop_expected_) return;
  if (!complete && now_ms - stop_seen_ms_ < kStopLinesMs) return;
  // The console's last lines, those that say so among them.
  std::size_t from = output_.size();
  for (std::size_t lines = 0; from > 0 && lines <= kStopConsoleLines; --from)
    if (output_[from - 1] == '\n') ++lines;
  const auto now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  localtime_r(&now, &local);
  char at[32];
  std::strftime(at, sizeof at, "%H:%M:%S", &local);
  stop_report_ = "the controller (process " + std::to_string(pid_) + ") stopped by itself, seen at " + at + ":\n" +
                 stop_lines_ + "the end of its console:\n" + output_.substr(from == 0 ? 0 : from + 1);
}

std::string Controller::stopped_by_itself() const {
  const std::lock_guard<std::mutex> lk(m_);
  return stop_report_;
}

void Controller::read_pipe() {
  char buf[4096];
  // A stop reported fails the test at once, outside the lock (a failure's
  // listeners may read the output).
  const auto look = [this](std::unique_lock<std::mutex>& lk, bool at_end) {
    if (!stop_report_.empty()) return;
    watch_stop(steady_ms(), at_end);
    if (stop_report_.empty()) return;
    const std::string report = stop_report_;
    grown_.notify_all();
    // What the commands that ask it name: its ports, its serial line.
    const int offset = port_offset_ >= 0 ? port_offset_ : 0;
    std::vector<std::string> addresses;
    for (int port : kTcpPorts) addresses.push_back(std::to_string(offset + port));
    for (int port : kUdpPorts) addresses.push_back(std::to_string(offset + port));
    const std::string serial = " is at /dev/pts/";
    for (std::size_t at = output_.find(serial); at != std::string::npos; at = output_.find(serial, at + 1)) {
      const std::size_t from = at + serial.size() - 9;
      addresses.push_back(output_.substr(from, output_.find_first_of(" \n", from) - from));
    }
    lk.unlock();
    stop_commands(this, report, addresses);
    ADD_FAILURE() << report;
    lk.lock();
  };
  for (;;) {
    // Once the controller is gone, what its group left is read until the
    // pipe's end, or until it stays quiet (a process it started that left
    // the group may still hold the pipe).
    pollfd p{out_fd_, POLLIN, 0};
    const int ready = poll(&p, 1, 100);
    if (ready < 0 && errno == EINTR) continue;
    if (ready == 0) {
      std::unique_lock<std::mutex> lk(m_);
      look(lk, false);
      if (gone_) break;
      continue;
    }
    const ssize_t n = ready > 0 ? read(out_fd_, buf, sizeof buf) : -1;
    if (n < 0 && errno == EINTR) continue;
    std::unique_lock<std::mutex> lk(m_);
    if (n <= 0) break;
    output_.append(buf, static_cast<std::size_t>(n));
    look(lk, false);
    grown_.notify_all();
  }
  // A stop is reported before the end of the output shows: whoever waited
  // for that end finds the report made.
  std::unique_lock<std::mutex> lk(m_);
  look(lk, true);
  ended_ = true;
  grown_.notify_all();
}

std::string Controller::output() const {
  const std::lock_guard<std::mutex> lk(m_);
  return output_;
}

template <typename Found>
bool Controller::wait_until(Found found, int timeout_ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  std::unique_lock<std::mutex> lk(m_);
  while (!found(output_)) {
    // A stop by itself ends every wait: what is awaited cannot come.
    if (ended_ || !stop_report_.empty() || grown_.wait_until(lk, end) == std::cv_status::timeout)
      return found(output_);
  }
  return true;
}

bool Controller::wait_for_after(const std::string& text, std::size_t from, int timeout_ms) {
  return wait_until([&](const std::string& out) { return out.find(text, from) != std::string::npos; }, timeout_ms);
}

bool Controller::wait_for_line_after(const std::string& text, std::size_t from, int timeout_ms) {
  return wait_until([&](const std::string& out) { return find_line(out, text, from) != std::string::npos; },
                    timeout_ms);
}

bool Controller::wait_for(const std::string& text, int timeout_ms) {
  return wait_for_after(text, 0, timeout_ms);
}

bool Controller::wait_stop_permissive(int timeout_ms) {
  const std::string report = "loader: stop permissive ";
  return wait_until(
      [&](const std::string& out) {
        const auto at = out.rfind(report);
        return at != std::string::npos && out.compare(at + report.size(), 1, "1") == 0;
      },
      timeout_ms);
}

int Controller::stop(int sig) {
  wait_stop_permissive();
  kill(pid_, sig);
  return wait_exit();
}

int Controller::wait_exit(int timeout_ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  {
    std::unique_lock<std::mutex> lk(m_);
    if (!grown_.wait_until(lk, end, [&] { return ended_; })) {
      output_ += "\n[test] the controller did not end in time and was killed\n";
      kill(pid_, SIGKILL);
    }
  }
  int status = 0;
  untrack_group(pid_);
  waitpid(pid_, &status, 0);
  reaped_ = true;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool Controller::read_output(int timeout_ms) {
  std::unique_lock<std::mutex> lk(m_);
  const std::size_t before = output_.size();
  grown_.wait_for(lk, std::chrono::milliseconds(timeout_ms), [&] { return ended_ || output_.size() != before; });
  return !ended_ || output_.size() != before;
}

std::string Controller::threads_report() const {
  std::string report;
  const std::string base = "/proc/" + std::to_string(pid_) + "/task";
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(base, ec)) {
    const std::string dir = entry.path().string();
    const auto first_line = [](const std::string& file) {
      std::ifstream in(file);
      std::string line;
      std::getline(in, line);
      return line;
    };
    // The system call's number and, for the usual waits on x86-64, its name.
    std::string call = first_line(dir + "/syscall");
    call = call.substr(0, call.find(' '));
#if defined(__x86_64__)
    static const std::map<std::string, std::string> kNames{
        {"0", "read"},         {"1", "write"},         {"7", "poll"},        {"35", "nanosleep"},
        {"74", "fsync"},       {"128", "rt_sigtimedwait"}, {"202", "futex"},  {"230", "clock_nanosleep"},
        {"232", "epoll_wait"}, {"281", "epoll_pwait"}, {"441", "epoll_pwait2"}};
    if (const auto name = kNames.find(call); name != kNames.end()) call += " (" + name->second + ")";
#endif
    const std::string stat = first_line(dir + "/stat");
    const auto close_paren = stat.rfind(')');
    const std::string state = close_paren != std::string::npos ? stat.substr(close_paren + 2, 1) : "?";
    report += entry.path().filename().string() + " " + first_line(dir + "/comm") + ": state " + state +
              ", waits in " + first_line(dir + "/wchan") + ", system call " + call + "\n";
  }
  return report.empty() ? "no threads found under " + base + "\n" : report;
}

std::size_t find_line(const std::string& out, const std::string& text, std::size_t from) {
  for (std::size_t at = from; at <= out.size(); ++at) {
    at = out.find(text, at);
    if (at == std::string::npos) return at;
    if (at == 0 || out[at - 1] == '\n') return at;
  }
  return std::string::npos;
}

std::size_t count_lines(const std::string& out, const std::string& text, std::size_t from) {
  std::size_t n = 0;
  for (std::size_t at = find_line(out, text, from); at != std::string::npos; at = find_line(out, text, at + 1)) ++n;
  return n;
}

TempRoot::TempRoot() {
  char tmpl[] = "/tmp/controller_run_XXXXXX";
  if (mkdtemp(tmpl)) dir = tmpl;
}

TempRoot::~TempRoot() {
  if (!dir.empty()) std::filesystem::remove_all(dir);
}

std::set<pid_t> child_processes(pid_t parent) {
  std::set<pid_t> pids;
  std::error_code e;
  for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(parent) + "/task", e)) {
    std::ifstream in(task.path() / "children");
    for (pid_t pid = 0; in >> pid;) pids.insert(pid);
  }
  return pids;
}

std::vector<pid_t> derivation_processes(pid_t parent) {
  std::vector<pid_t> found;
  for (pid_t pid : child_processes(parent)) {
    std::ifstream stat_file("/proc/" + std::to_string(pid) + "/stat");
    const std::string stat((std::istreambuf_iterator<char>(stat_file)), std::istreambuf_iterator<char>());
    const std::size_t end = stat.rfind(')');
    if (end == std::string::npos || stat.compare(end + 2, 1, "Z") == 0) continue;
    std::ifstream cmdline("/proc/" + std::to_string(pid) + "/cmdline");
    const std::string args((std::istreambuf_iterator<char>(cmdline)), std::istreambuf_iterator<char>());
    if (args.find("--derivation-process") != std::string::npos) found.push_back(pid);
  }
  return found;
}

}  // namespace test_support
