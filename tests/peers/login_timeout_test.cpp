// The logins of the running controller when the process that derives their
// keys hangs or is killed from outside, or a session ends during its check: a
// hung derivation is ended when its check is given up at the time-out or at
// its session's end, a killed process is reaped and made again, and the next
// login is answered in its usual time.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "support/command.h"
#include "support/controller_process.h"
#include "support/peers.h"
#include "support/service_reads.h"
#include "support/service_socket.h"

namespace {

using namespace std::chrono_literals;
using test_support::Bytes;
using test_support::exchange;
using Clock = std::chrono::steady_clock;

using test_support::service_session;
constexpr auto request = test_support::service_request;

// The login of the account that make_accounts writes (level 11), and its replies.
const Bytes kLogin = request(Bytes{0x61} + "service" + Bytes(1, '\0') + "Turbine-11" + Bytes(1, '\0'));
const Bytes kLoggedIn{0x01, 0x00, 0x02, 0x00, 0x0B};
const Bytes kFailed{0x01, 0x00, 0x01, 0x01};

// Whether `condition` holds within 90 s: each awaits what must come, however
// busy the machine.
template <typename Condition>
bool eventually(Condition condition) {
  const auto deadline = Clock::now() + 90s;
  while (!condition()) {
    if (Clock::now() > deadline) return false;
    std::this_thread::sleep_for(10ms);
  }
  return true;
}

// The controller's derivation processes once there is one (a process ended
// just before may still be on its way out, and a live one's arguments can
// read back empty on a busy machine), or as they stand after the wait.
std::vector<pid_t> one_derivation_process(pid_t controller) {
  std::vector<pid_t> found;
  eventually([&] { return (found = test_support::derivation_processes(controller)).size() == 1; });
  return found;
}

// A process's state letter as the system shows it ('T' stopped), 0 when gone.
char process_state(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  const std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::size_t end = stat.rfind(')');
  return end == std::string::npos || end + 2 >= stat.size() ? 0 : stat[end + 2];
}

// The controller's children as the process list shows them.
std::string process_list(pid_t parent) {
  return test_support::run_command("ps -o pid,ppid,stat,ni,comm,args --ppid " + std::to_string(parent)).out;
}

double seconds_since(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

// Whether process `pid` has a request waiting on its socket (the system's
// socket list: the bytes queued to it).
bool request_waiting(pid_t pid) {
  const std::string owner = "pid=" + std::to_string(pid) + ",";
  for (const std::string& line : test_support::run_command("ss -xpH").lines()) {
    if (line.find(owner) == std::string::npos) continue;
    char kind[16] = {}, state[16] = {};
    long queued = 0;
    if (std::sscanf(line.c_str(), "%15s %15s %ld", kind, state, &queued) == 3 && queued > 0) return true;
  }
  return false;
}

}  // namespace

TEST(LoginTimeout, HungOrKilledDerivationProcessNeverHoldsTheNextLogin) {
  test_support::ServedController s;
  std::string accounts;
  ASSERT_TRUE(s.make_accounts(&accounts));
  ASSERT_TRUE(s.start({"--accounts", accounts}));
  const pid_t controller = s.controller().pid();
  const int fd = service_session(666 + s.offset, 60000);
  ASSERT_GE(fd, 0) << s.console();
  auto t0 = Clock::now();
  ASSERT_EQ(exchange(fd, kLogin, kLoggedIn.size(), 30000), kLoggedIn);
  std::printf("login: %.3f s\n", seconds_since(t0));
  const std::vector<pid_t> first = one_derivation_process(controller);
  ASSERT_EQ(first.size(), 1u) << process_list(controller);
  std::printf("before:\n%s", process_list(controller).c_str());

  // Killed from outside: reaped, and another one made.
  kill(first[0], SIGKILL);
  EXPECT_TRUE(eventually([&] { return test_support::child_processes(controller).count(first[0]) == 0; }))
      << "no zombie left\n" << process_list(controller);
  EXPECT_TRUE(eventually([&] { return test_support::derivation_processes(controller).size() == 1; })) << process_list(controller);
  std::printf("after the derivation process %d was killed:\n%s", static_cast<int>(first[0]),
              process_list(controller).c_str());
  t0 = Clock::now();
  EXPECT_EQ(exchange(fd, kLogin, kLoggedIn.size(), 30000), kLoggedIn);
  std::printf("login: %.3f s\n", seconds_since(t0));

  // Hung (stopped) in its derivation: the check is given up at its time-out,
  // which ends the process, and the next login is checked at once.
  const std::vector<pid_t> second = one_derivation_process(controller);
  ASSERT_EQ(second.size(), 1u) << process_list(controller);
  kill(second[0], SIGSTOP);
  t0 = Clock::now();
  EXPECT_EQ(exchange(fd, kLogin, kFailed.size(), 90000), kFailed) << "a failed login at the time-out";
  const double given_up = seconds_since(t0);
  EXPECT_GT(given_up, 25.0);
  t0 = Clock::now();
  EXPECT_EQ(exchange(fd, kLogin, kLoggedIn.size(), 60000), kLoggedIn) << "the next login waits for nothing";
  const double next = seconds_since(t0);
  std::printf("check given up after %.3f s; the next login answered in %.3f s\n", given_up, next);
  EXPECT_TRUE(eventually([&] { return test_support::child_processes(controller).count(second[0]) == 0; }))
      << "the hung process is ended and reaped\n" << process_list(controller);
  EXPECT_EQ(one_derivation_process(controller).size(), 1u) << process_list(controller);
  std::printf("after the given-up check:\n%s", process_list(controller).c_str());
  ::close(fd);
}

// A session that closes while its login is checked ends at once, which gives
// the check up: the derivation process, held stopped with the request on its
// socket so that nothing but the give-up can end the check, is ended and
// another made, well before the 30 s time-out, and the next session's login is
// answered in its usual time.
TEST(LoginTimeout, ASessionClosedDuringItsCheckGivesItUp) {
  REQUIRE_PEER("command -v ss", "ss", "iproute2");
  test_support::ServedController s;
  std::string accounts;
  ASSERT_TRUE(s.make_accounts(&accounts));
  ASSERT_TRUE(s.start({"--accounts", accounts}));
  const pid_t controller = s.controller().pid();
  const int first = service_session(666 + s.offset, 60000);
  ASSERT_GE(first, 0) << s.console();
  auto t0 = Clock::now();
  ASSERT_EQ(exchange(first, kLogin, kLoggedIn.size(), 30000), kLoggedIn);
  const double usual = seconds_since(t0);
  ::close(first);
  // The checking thread holds each check the costliest check's time, at most
  // as long as the login took: then it takes the next at once.
  std::this_thread::sleep_for(std::chrono::duration<double>(usual) + 500ms);

  const std::vector<pid_t> before = one_derivation_process(controller);
  ASSERT_EQ(before.size(), 1u) << process_list(controller);
  kill(before[0], SIGSTOP);
  // Stopped before the request comes: a process that a busy machine has not
  // yet scheduled to take the stop would take the request off its socket
  // first (and then stop holding it, where nothing shows it queued).
  ASSERT_TRUE(eventually([&] { return process_state(before[0]) == 'T'; })) << process_list(controller);
  const int closing = service_session(666 + s.offset, 60000);
  ASSERT_GE(closing, 0) << s.console();
  ASSERT_EQ(::send(closing, kLogin.data(), kLogin.size(), MSG_NOSIGNAL), static_cast<ssize_t>(kLogin.size()));
  const bool running = eventually([&] { return request_waiting(before[0]); });
  EXPECT_TRUE(running) << "the check was handed to the derivation process";
  ::close(closing);
  t0 = Clock::now();
  const bool ended = eventually([&] { return test_support::child_processes(controller).count(before[0]) == 0; });
  const double ended_after = seconds_since(t0);
  if (!ended) kill(before[0], SIGKILL);  // so that the logins below end
  EXPECT_TRUE(ended) << "the stopped derivation was ended when its session closed\n" << process_list(controller);
  EXPECT_TRUE(eventually([&] { return test_support::derivation_processes(controller).size() == 1; })) << process_list(controller);

  const int next = service_session(666 + s.offset, 60000);
  ASSERT_GE(next, 0) << s.console();
  t0 = Clock::now();
  EXPECT_EQ(exchange(next, kLogin, kLoggedIn.size(), 60000), kLoggedIn) << "the next login waits for nothing";
  std::printf("usual login %.3f s; closed during its check: the held derivation process %d ended %.3f s after the "
              "close; the next session's login answered in %.3f s\n",
              usual, static_cast<int>(before[0]), ended_after, seconds_since(t0));
  std::printf("after:\n%s", process_list(controller).c_str());
  ::close(next);
}
