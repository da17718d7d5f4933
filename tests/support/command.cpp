#include "support/command.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

namespace test_support {

namespace {

struct Stop {
  std::string why;
  std::vector<std::string> addresses;
};

struct Stops {
  std::mutex m;
  std::map<const void*, Stop> by_owner;
};

Stops& stops() {
  static Stops& s = *new Stops;  // used by controllers kept in statics too
  return s;
}

// Each controller runs in a process group of its own (with the processes it
// starts), and so does each command, so that no signal sent to the test
// program's group reaches them: a process a test holds stopped stays stopped
// when the shell that started the test program ends (the kernel wakes the
// stopped members of a group it orphans with SIGHUP and SIGCONT), and a
// command can be ended with everything it started. A terminal's Ctrl-C, a
// hang-up or a kill of the test program then reaches them only through the
// test program: its handler ends every such group before it ends itself, so
// that none is left running.
constexpr int kGroupSlots = 256;
std::atomic<pid_t> live_groups[kGroupSlots];

void end_groups_and_self(int sig) {
  for (auto& slot : live_groups) {
    const pid_t group = slot.load();
    if (group > 0) kill(-group, SIGKILL);
  }
  signal(sig, SIG_DFL);
  raise(sig);
}

}  // namespace

void stop_commands(const void* owner, const std::string& why, const std::vector<std::string>& addresses) {
  Stops& s = stops();
  const std::lock_guard<std::mutex> lk(s.m);
  if (why.empty())
    s.by_owner.erase(owner);
  else
    s.by_owner[owner] = Stop{why, addresses};
}

namespace {

// `word` stands in `text` with no letter, digit or '/' joined to it on
// either side.
bool names(const std::string& text, const std::string& word) {
  const auto joined = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '/'; };
  for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
    const std::size_t end = at + word.size();
    if ((at == 0 || !joined(text[at - 1])) && (end == text.size() || !joined(text[end]))) return true;
  }
  return false;
}

}  // namespace

std::string commands_stopped(const std::string& command) {
  Stops& s = stops();
  const std::lock_guard<std::mutex> lk(s.m);
  for (const auto& [owner, stop] : s.by_owner)
    for (const std::string& address : stop.addresses)
      if (!address.empty() && names(command, address)) return stop.why;
  return {};
}

std::string port_stopped(int port) { return commands_stopped(std::to_string(port)); }

void track_group(pid_t group) {
  static const bool installed = [] {
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
      struct sigaction old {};
      // A signal the test program ignores or handles itself stays so.
      if (sigaction(sig, nullptr, &old) != 0 || old.sa_handler != SIG_DFL) continue;
      struct sigaction act {};
      act.sa_handler = end_groups_and_self;
      sigemptyset(&act.sa_mask);
      sigaction(sig, &act, nullptr);
    }
    return true;
  }();
  (void)installed;
  for (auto& slot : live_groups) {
    pid_t empty = 0;
    if (slot.compare_exchange_strong(empty, group)) return;
  }
}

void untrack_group(pid_t group) {
  for (auto& slot : live_groups) {
    pid_t held = group;
    if (slot.compare_exchange_strong(held, 0)) return;
  }
}

std::vector<std::string> CommandOutput::lines() const {
  std::vector<std::string> v;
  std::string line;
  for (char c : out) {
    if (c == '\n') {
      v.push_back(line);
      line.clear();
    } else if (c != '\r') {
      line.push_back(c);
    }
  }
  if (!line.empty()) v.push_back(line);
  return v;
}

CommandOutput run_command(const std::string& command) {
  CommandOutput r;
  if (const std::string why = commands_stopped(command); !why.empty()) {
    r.out = "[test] not run: " + why;
    return r;
  }
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return r;
  const char* argv[] = {"sh", "-c", command.c_str(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attr, 0);
  pid_t pid = -1;
  const int spawned =
      posix_spawn(&pid, "/bin/sh", &actions, &attr, const_cast<char* const*>(argv), environ);
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  if (spawned != 0) {
    close(fds[0]);
    return r;
  }
  track_group(pid);
  bool ended = false;
  for (char buf[4096];;) {
    pollfd p{fds[0], POLLIN, 0};
    const int ready = poll(&p, 1, 100);
    if (ready < 0 && errno != EINTR) break;
    if (ready > 0) {
      const ssize_t n = read(fds[0], buf, sizeof buf);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      r.out.append(buf, static_cast<std::size_t>(n));
    }
    if (const std::string why = commands_stopped(command); !why.empty()) {
      kill(-pid, SIGKILL);  // with what it started
      r.out += "\n[test] ended: " + why;
      ended = true;
      break;
    }
  }
  close(fds[0]);
  int st = 0;
  untrack_group(pid);
  while (waitpid(pid, &st, 0) < 0 && errno == EINTR) {
  }
  r.status = !ended && WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

int run(const std::string& command, std::string* out) {
  const CommandOutput r = run_command(command + " 2>&1");
  *out = r.out;
  return r.status;
}

std::string python() { return access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : "python3"; }

std::string read_file(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace test_support
