// Stop signals given to the running controller while the loader is busy, with
// accounts (so that the logins' derivation process and the thread that made
// and watches it exist from the top of the program): one during the start, one
// during a service reset, more during the stop. Each time the application is
// stopped in order once what was under way has ended: exit status 0, "loader:
// stopped", the tick record written, the derivation process ended with the
// controller.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/controller_process.h"
#include "support/peers.h"
#include "support/service_reads.h"
#include "support/service_socket.h"

namespace {

using namespace std::chrono_literals;
using test_support::Bytes;
using test_support::Controller;
using test_support::exchange;
using test_support::service_session;
constexpr auto request = test_support::service_request;

// The signals the loader takes, the reset request among them.
constexpr int kTaken[] = {SIGINT, SIGTERM, SIGHUP, SIGUSR1};

// The threads of `pid` that may be handed one of kTaken (their blocked masks
// as the system shows them), by name; empty when every thread blocks them all.
std::string threads_open_to_signals(pid_t pid) {
  std::string open;
  std::error_code e;
  for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", e)) {
    std::ifstream status(task.path() / "status");
    std::string line, name;
    while (std::getline(status, line)) {
      if (line.rfind("Name:", 0) == 0) name = line.substr(line.find_first_not_of(" \t", 5));
      if (line.rfind("SigBlk:", 0) != 0) continue;
      const unsigned long long blocked = std::stoull(line.substr(7), nullptr, 16);
      for (int sig : kTaken)
        if (!(blocked >> (sig - 1) & 1)) {
          open += task.path().filename().string() + " (" + name + ") ";
          break;
        }
    }
  }
  return open;
}

// Whether every process of `pids` has ended, within 20 s.
bool all_ended(const std::vector<pid_t>& pids) {
  const auto deadline = std::chrono::steady_clock::now() + 20s;
  for (pid_t pid : pids)
    while (kill(pid, 0) == 0 || errno != ESRCH) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(10ms);
    }
  return true;
}

std::string last_lines(const std::string& text, int n) {
  std::size_t at = text.size();
  if (at > 0 && text[at - 1] == '\n') --at;
  while (n-- > 0 && at != std::string::npos && at > 0) at = text.rfind('\n', at - 1);
  return at == std::string::npos ? text : text.substr(at + 1);
}

// Asks for a service reset as the service tool does: the service user's
// login, the shutdown, the reset; the next connection carries it out.
void ask_for_reset(int port) {
  const int fd = service_session(port, 60000);
  ASSERT_GE(fd, 0);
  const Bytes login = request(Bytes{0x61} + "service" + Bytes(1, '\0') + "Turbine-11" + Bytes(1, '\0'));
  const Bytes done{0x01, 0x00, 0x01, 0x00};
  EXPECT_EQ(exchange(fd, login, 5, 60000), (Bytes{0x01, 0x00, 0x02, 0x00, 0x0B})) << "login";
  EXPECT_EQ(exchange(fd, request(Bytes{0x11}), done.size(), 10000), done) << "shutdown";
  EXPECT_EQ(exchange(fd, request(Bytes{0x10}), done.size(), 10000), done) << "reset";
  ::close(fd);
  const int next = service_session(port, 60000);
  if (next >= 0) ::close(next);
}

enum class Moment { start, reset, stop };

TEST(StopSignals, TakenInOrderWheneverTheyCome) {
  REQUIRE_PEER("command -v mkpasswd", "mkpasswd", "whois");
  for (const Moment moment : {Moment::start, Moment::reset, Moment::stop}) {
    const char* name = moment == Moment::start ? "a signal during the start"
                       : moment == Moment::reset ? "a signal during a service reset"
                                                 : "three signals during the stop";
    SCOPED_TRACE(name);
    test_support::ServedController s;  // the root, the port offset and the accounts
    std::string accounts;
    ASSERT_TRUE(s.make_accounts(&accounts));
    const std::string ticks = s.tmp.dir + "/ticks.txt";
    Controller c({"--root", s.tmp.root(), "--port-offset", std::to_string(s.offset), "--accounts", accounts,
                  "--tick-record", ticks});
    ASSERT_TRUE(c.wait_for("state 8: Application is initializing")) << c.output();
    const std::vector<pid_t> derivation = test_support::derivation_processes(c.pid());
    EXPECT_EQ(derivation.size(), 1u);
    EXPECT_EQ(threads_open_to_signals(c.pid()), "") << "threads that a stop signal could end";

    std::size_t signalled = 0;  // where the output stood at the signal that stops
    if (moment == Moment::start) {
      signalled = c.output().size();
      kill(c.pid(), SIGINT);
    }
    ASSERT_TRUE(c.wait_for("state 9: Application is running")) << c.output();
    if (moment == Moment::reset) {
      ASSERT_TRUE(c.wait_stop_permissive()) << c.output();
      const std::size_t before = c.output().size();
      ASSERT_NO_FATAL_FAILURE(ask_for_reset(666 + s.offset));
      ASSERT_TRUE(c.wait_for_after("loader: reset requested", before, 60000)) << c.output();
      std::this_thread::sleep_for(300ms);
      signalled = c.output().size();
      kill(c.pid(), SIGINT);
      EXPECT_TRUE(c.wait_for_after("loader: reset: started", before, 180000)) << c.output();
    }
    if (moment == Moment::stop) {
      ASSERT_TRUE(c.wait_stop_permissive()) << c.output();
      signalled = c.output().size();
      kill(c.pid(), SIGINT);
      ASSERT_TRUE(c.wait_for_after("Begin tRGEnd", signalled, 60000)) << c.output();
      kill(c.pid(), SIGINT);
      std::this_thread::sleep_for(300ms);
      kill(c.pid(), SIGTERM);
      kill(c.pid(), SIGHUP);
    }

    const int status = c.wait_exit();
    const std::string& out = c.output();
    const std::size_t shown = out.rfind('\n', signalled > 0 ? signalled - 1 : 0);
    std::printf("%s: exit status %d; the console from the signal on:\n%s", name, status,
                out.substr(shown == std::string::npos ? 0 : shown + 1).c_str());
    EXPECT_EQ(status, 0) << out;
    const std::size_t stopping = out.find("loader: stopping on SIGINT", signalled);
    ASSERT_NE(stopping, std::string::npos) << out;
    if (moment == Moment::start) {
      EXPECT_LT(out.find("state 9: Application is running"), stopping) << "the start ends first\n" << out;
    }
    if (moment == Moment::reset) {
      EXPECT_LT(out.find("loader: reset: started", signalled), stopping) << "the reset ends first\n" << out;
    }
    EXPECT_EQ(out.find("loader: stopping on", stopping + 1), std::string::npos) << "one stop\n" << out;
    EXPECT_NE(out.find("tRGEnd Done", stopping), std::string::npos) << out;
    EXPECT_EQ(last_lines(out, 1).find("loader: stopped"), 24u) << out;
    EXPECT_GT(std::filesystem::exists(ticks) ? std::filesystem::file_size(ticks) : 0, 0u) << "the tick record";
    EXPECT_TRUE(all_ended(derivation)) << "the derivation process ends with the controller";
  }
}

}  // namespace
