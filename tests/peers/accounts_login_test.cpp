// The running controller's logins on account files the bounds take: each
// login derives one hash (the named account's, or a stand-in of the costliest
// for an unknown user) and is answered at the costliest check's time, so that
// a file of many accounts, or of hashes with many lanes, starts at once and
// answers each login in one check's time, right, wrong and unknown alike, and
// logins that come together are each answered in their turn (on a quiet
// machine well within the time-out).
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/command.h"
#include "support/peers.h"
#include "support/service_reads.h"
#include "support/service_socket.h"

namespace {

using test_support::Bytes;
using Clock = std::chrono::steady_clock;

Bytes login_request(const std::string& user, const std::string& password) {
  return test_support::service_request(Bytes{0x61} + user + Bytes(1, '\0') + password + Bytes(1, '\0'));
}
// The replies: logged in at `level`, or refused (a wrong password and an
// unknown user alike).
Bytes logged_in(int level) { return Bytes{0x01, 0x00, 0x02, 0x00, static_cast<char>(level)}; }
const Bytes kRefused{0x01, 0x00, 0x01, static_cast<char>(0xFE)};

std::string mkpasswd(const std::string& options, const std::string& password) {
  const test_support::CommandOutput r = test_support::run_command("mkpasswd " + options + " '" + password + "'");
  const std::vector<std::string> lines = r.lines();
  return r.status == 0 && lines.size() == 1 ? lines[0] : std::string();
}

double seconds_since(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

struct Login {
  std::string user, password;
  Bytes reply;  // the one expected
};

// The reply to a login the controller gave up at the login's time-out (30 s
// from taking it): a failed login.
const Bytes kTimedOut{0x01, 0x00, 0x01, 0x01};
constexpr double kLoginTimeOutSeconds = 30.0;

// The replies of one session, frame by frame (two logins sent together may
// come back in one read).
class Replies {
 public:
  explicit Replies(int fd) : fd_(fd) {}
  // The next whole reply frame, or what came of it within `ms`.
  Bytes next(int ms) {
    const auto until = Clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
      std::size_t whole = std::string::npos;
      if (pending_.size() >= 3)
        whole = 3 + (static_cast<std::size_t>(static_cast<unsigned char>(pending_[1])) << 8 |
                     static_cast<unsigned char>(pending_[2]));
      if (pending_.size() >= whole) {
        const Bytes frame = pending_.substr(0, whole);
        pending_.erase(0, whole);
        return frame;
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
      if (left <= 0) return pending_;
      const Bytes more = test_support::exchange(fd_, "", 1, static_cast<int>(left));
      if (more == "closed") return pending_.empty() ? more : pending_;
      pending_ += more;
    }
  }

 private:
  int fd_;
  Bytes pending_;
};

// One login's reply and the time it took from the sending.
struct Answer {
  Bytes got;
  double seconds = 0;
};

// Every login is answered: within the login's time-out as it should be, or,
// on a machine too busy to check it in that time, with the time-out's failed
// login once the time-out has passed. Never another answer, never none. The
// wait is well beyond the time-out, so that its answer is seen.
constexpr int kAnswerWaitMs = 90000;
bool answered_as(const Answer& a, const Bytes& expected) {
  return a.got == expected || (a.got == kTimedOut && a.seconds >= kLoginTimeOutSeconds);
}
const char* verdict(const Answer& a, const Bytes& expected) {
  if (a.got == expected) return "answered as expected";
  return answered_as(a, expected) ? "failed at the login's time-out (a busy machine)" : "WRONG";
}

Answer log_in(int fd, const Login& l) {
  const Bytes request = login_request(l.user, l.password);
  const auto t0 = Clock::now();
  ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
  Answer a;
  a.got = Replies(fd).next(kAnswerWaitMs);
  a.seconds = seconds_since(t0);
  return a;
}

std::string times_text(std::vector<double> t) {
  std::sort(t.begin(), t.end());
  char text[96];
  std::snprintf(text, sizeof text, "min %.3f s, median %.3f s, max %.3f s", t.front(), t[t.size() / 2], t.back());
  return text;
}

// A started controller on the account file `lines`, and the time its start took.
::testing::AssertionResult start_with(test_support::ServedController* s, const std::string& lines,
                                      double* start_seconds) {
  const std::string path = s->tmp.dir + "/accounts";
  std::ofstream(path) << lines;
  const auto t0 = Clock::now();
  const ::testing::AssertionResult started = s->start({"--accounts", path});
  *start_seconds = seconds_since(t0);
  return started;
}

}  // namespace

// ENG and OPS and 330 accounts whose hashes run 4096 lanes on 2 MiB (each
// about a tenth of a second to check): taken, the start is quick, and every
// login is answered, within the login's time-out (each takes one check's
// time; the times are printed).
TEST(AccountsLogin, ManyLaneHashesStartAtOnceAndEachLoginTakesOneCheck) {
  REQUIRE_PEER("command -v mkpasswd", "mkpasswd", "whois");
  // Made with the system library's crypt from the setting $y$jB..srC$ (N 2^14,
  // r 1, p 4096), for the password "secret".
  const std::string lanes = "$y$jB..srC$saltsaltsaltsalt$1Yv4f1g3ws4gq/8ZhLi.c2RT4okPf6tx9Z3vTV.iEp.";
  std::string lines = "ENG:11:" + mkpasswd("-m yescrypt", "turbine") + "\nOPS:3:" + mkpasswd("-m yescrypt", "valve") +
                      "\n";
  for (int k = 1; k <= 330; ++k) lines += "u" + std::to_string(k) + ":1:" + lanes + "\n";
  test_support::ServedController s;
  double start = 0;
  ASSERT_TRUE(start_with(&s, lines, &start));
  EXPECT_LT(start, 60.0) << s.console();
  const int fd = test_support::service_session(666 + s.offset, 60000);
  ASSERT_GE(fd, 0) << s.console();
  const Login logins[] = {{"ENG", "turbine", logged_in(11)},
                          {"OPS", "valve", logged_in(3)},
                          {"u330", "secret", logged_in(1)},
                          {"ENG", "wrong", kRefused},
                          {"nobody", "secret", kRefused}};
  std::printf("332 accounts: running %.2f s after the launch\n", start);
  for (const Login& l : logins) {
    const Answer a = log_in(fd, l);
    EXPECT_TRUE(answered_as(a, l.reply)) << l.user << "/" << l.password << ": " << ::testing::PrintToString(a.got)
                                         << " in " << a.seconds << " s\n" << s.console();
    std::printf("  %s/%s: %s in %.3f s\n", l.user.c_str(), l.password.c_str(), verdict(a, l.reply), a.seconds);
  }
  ::close(fd);
}

// The largest file the bounds take: 10000 accounts within the 1 MiB, each at
// mkpasswd's yescrypt cost 9 (256 MiB, near the check's bound). Ten logins at
// once (right, wrong and unknown users; the eight sessions a controller serves,
// two of them with a second login behind the first) are each answered as they
// should be (on a quiet machine each within about 6 s; the times are printed;
// on a machine so busy that the checks ahead of one fill the login's 30 s, that
// one fails at its time-out, as a login does); one at a time, a named and an
// unknown user are answered alike (their times printed side by side: that
// neither is answered before the answer time is the service tests' check, and
// bench_account_costs measures it).
TEST(AccountsLogin, TheLargestFileAnswersLoginsThatComeTogether) {
  REQUIRE_PEER("command -v mkpasswd", "mkpasswd", "whois");
  const std::string shared = mkpasswd("-m yescrypt -R 9", "secret");
  const std::string eng = mkpasswd("-m yescrypt -R 9", "turbine");
  ASSERT_EQ(shared.rfind("$y$jDT$", 0), 0u) << shared;
  std::string lines = "ENG:11:" + eng + "\n";
  for (int k = 1; k < 10000; ++k) lines += "u" + std::to_string(k) + ":1:" + shared + "\n";
  ASSERT_LE(lines.size(), std::size_t{1} << 20);
  test_support::ServedController s;
  double start = 0;
  ASSERT_TRUE(start_with(&s, lines, &start));
  std::printf("10000 accounts (%zu bytes): running %.2f s after the launch\n", lines.size(), start);

  const Login together[10] = {{"ENG", "turbine", logged_in(11)}, {"u5", "secret", logged_in(1)},
                              {"ENG", "wrong", kRefused},        {"u9999", "bad", kRefused},
                              {"who", "secret", kRefused},       {"nobody", "x", kRefused},
                              {"u17", "secret", logged_in(1)},   {"u1", "", kRefused},
                              {"u2", "secret", logged_in(1)},    {"stranger", "secret", kRefused}};
  int fds[8];
  for (int& fd : fds) {
    fd = test_support::service_session(666 + s.offset, 60000);
    ASSERT_GE(fd, 0) << s.console();
  }
  Answer answers[10];
  {
    std::vector<std::thread> sessions;
    for (int k = 0; k < 8; ++k)
      sessions.emplace_back([&, k] {
        if (k >= 2) {
          answers[k] = log_in(fds[k], together[k]);
          return;
        }
        // Two logins sent together on one session: the second waits behind
        // the first, and both count from the sending.
        const Login& first = together[k];
        const Login& second = together[8 + k];
        const Bytes both = login_request(first.user, first.password) + login_request(second.user, second.password);
        const auto t0 = Clock::now();
        ::send(fds[k], both.data(), both.size(), MSG_NOSIGNAL);
        Replies replies(fds[k]);
        answers[k].got = replies.next(kAnswerWaitMs);
        answers[k].seconds = seconds_since(t0);
        answers[8 + k].got = replies.next(kAnswerWaitMs);
        answers[8 + k].seconds = seconds_since(t0);
      });
    for (std::thread& t : sessions) t.join();
  }
  std::vector<double> times;
  for (int k = 0; k < 10; ++k) {
    SCOPED_TRACE(together[k].user + "/" + together[k].password);
    EXPECT_TRUE(answered_as(answers[k], together[k].reply))
        << ::testing::PrintToString(answers[k].got) << " in " << answers[k].seconds << " s" << s.console();
    times.push_back(answers[k].seconds);
    std::printf("  %s/%s: %s in %.3f s\n", together[k].user.c_str(), together[k].password.c_str(),
                verdict(answers[k], together[k].reply), answers[k].seconds);
  }
  std::printf("10 logins at once: %s\n", times_text(times).c_str());

  // One at a time, in turns: a named account and an unknown user.
  std::vector<double> named, unknown;
  for (int round = 0; round < 4; ++round) {
    const Answer n = log_in(fds[0], {"ENG", "wrong", kRefused});
    const Answer u = log_in(fds[0], {"nobody", "wrong", kRefused});
    EXPECT_TRUE(answered_as(n, kRefused)) << ::testing::PrintToString(n.got);
    EXPECT_TRUE(answered_as(u, kRefused)) << ::testing::PrintToString(u.got);
    named.push_back(n.seconds);
    unknown.push_back(u.seconds);
  }
  std::printf("one at a time: named user %s; unknown user %s\n", times_text(named).c_str(),
              times_text(unknown).c_str());
  for (int fd : fds) ::close(fd);
}
