#include "support/controller_process.h"

#include <cstdio>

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

int free_port_offset() {
  for (;;) {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    int port = 0;
    if (bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) == 0)
      port = ntohs(a.sin_port);
    close(s);
    if (port > 666 && port - 666 <= 60000) return port - 666;
  }
}

Controller::Controller(std::vector<std::string> args) {
  int fds[2];
  if (pipe(fds) != 0) return;
  pid_ = fork();
  if (pid_ == 0) {
    dup2(fds[1], 1);
    close(fds[0]);
    close(fds[1]);
    std::vector<char*> argv;
    static std::string exe = controller_path();
    argv.push_back(exe.data());
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(exe.c_str(), argv.data());
    _exit(127);
  }
  close(fds[1]);
  out_fd_ = fds[0];
}

Controller::~Controller() {
  if (pid_ > 0 && !reaped_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (out_fd_ >= 0) {
    drain();
    close(out_fd_);
  }
  // Every report is printed; only a stall fails the test (see preempt_watch.h).
  const std::string reports = preempt_lines(output_);
  if (!reports.empty()) std::printf("the controller's preemption watchdog reported:\n%s", reports.c_str());
  const std::string stalled = preempt_lines_over_bound(output_, kStallBoundUs);
  if (!stalled.empty()) ADD_FAILURE() << "the controller's preemption watchdog saw a stall:\n" << stalled;
}

bool Controller::wait_for_after(const std::string& text, std::size_t from, int timeout_ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (output_.find(text, from) == std::string::npos) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd p{out_fd_, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left.count())) <= 0) return false;
    char buf[4096];
    const ssize_t n = read(out_fd_, buf, sizeof buf);
    if (n <= 0) return false;
    output_.append(buf, static_cast<std::size_t>(n));
  }
  return true;
}

bool Controller::wait_for(const std::string& text, int timeout_ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (output_.find(text) == std::string::npos) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        end - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd p{out_fd_, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left.count())) <= 0) return false;
    char buf[4096];
    const ssize_t n = read(out_fd_, buf, sizeof buf);
    if (n <= 0) return output_.find(text) != std::string::npos;
    output_.append(buf, static_cast<std::size_t>(n));
  }
  return true;
}

bool Controller::wait_stop_permissive(int timeout_ms) {
  const std::string report = "loader: stop permissive ";
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    const auto at = output_.rfind(report);
    if (at != std::string::npos && output_.compare(at + report.size(), 1, "1") == 0) return true;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    const std::size_t from = at == std::string::npos ? 0 : at + report.size();
    if (left.count() <= 0 || !wait_for_after(report, from, static_cast<int>(left.count()))) return false;
  }
}

int Controller::stop(int sig) {
  wait_stop_permissive();
  kill(pid_, sig);
  return wait_exit();
}

int Controller::wait_exit(int timeout_ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  char buf[4096];
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    pollfd p{out_fd_, POLLIN, 0};
    if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0) {
      output_ += "\n[test] the controller did not end in time and was killed\n";
      kill(pid_, SIGKILL);
      break;
    }
    const ssize_t n = read(out_fd_, buf, sizeof buf);
    if (n <= 0) break;
    output_.append(buf, static_cast<std::size_t>(n));
  }
  int status = 0;
  waitpid(pid_, &status, 0);
  reaped_ = true;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool Controller::read_output(int timeout_ms) {
  pollfd p{out_fd_, POLLIN, 0};
  const int ready = poll(&p, 1, timeout_ms);
  if (ready < 0) return false;
  if (ready == 0) return true;
  char buf[4096];
  const ssize_t n = read(out_fd_, buf, sizeof buf);
  if (n <= 0) return false;
  output_.append(buf, static_cast<std::size_t>(n));
  return true;
}

void Controller::drain() {
  char buf[4096];
  for (;;) {
    pollfd p{out_fd_, POLLIN, 0};
    if (poll(&p, 1, 0) <= 0) return;
    const ssize_t n = read(out_fd_, buf, sizeof buf);
    if (n <= 0) return;
    output_.append(buf, static_cast<std::size_t>(n));
  }
}

TempRoot::TempRoot() {
  char tmpl[] = "/tmp/controller_run_XXXXXX";
  if (mkdtemp(tmpl)) dir = tmpl;
}

TempRoot::~TempRoot() {
  if (!dir.empty()) std::filesystem::remove_all(dir);
}

}  // namespace test_support
