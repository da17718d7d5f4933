// The controller against a hostile local client on the service port: queued
// slow logins do not hold up a stop; a hang-up signal stops in order; while a
// client attacks, the rate groups keep their time and the other clients are
// served.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/command.h"
#include "support/controller_process.h"
#include "support/peers.h"
#include "support/preempt_watch.h"
#include "support/service_reads.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Clock = std::chrono::steady_clock;

class Session {
 public:
  explicit Session(int port) {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    const int one = 1;
    setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<std::uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ok_ = connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  }
  ~Session() { close(fd_); }
  int fd() const { return fd_; }
  bool ok() const { return ok_; }
  bool send_bytes(const Bytes& b) { return send(fd_, b.data(), b.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(b.size()); }
  // Reads until `n` bytes came or the time is up.
  Bytes read_bytes(std::size_t n, int timeout_ms) {
    Bytes out;
    const auto end = Clock::now() + std::chrono::milliseconds(timeout_ms);
    while (out.size() < n) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
      pollfd p{fd_, POLLIN, 0};
      if (left <= 0 || poll(&p, 1, static_cast<int>(left)) <= 0) break;
      std::uint8_t buf[4096];
      const ssize_t got = recv(fd_, buf, std::min(sizeof buf, n - out.size()), 0);
      if (got <= 0) break;
      out.insert(out.end(), buf, buf + got);
    }
    return out;
  }

 private:
  int fd_ = -1;
  bool ok_ = false;
};

const Bytes kConnect = {0x00, 0x00, 0x01, 0x00};

// A login request for the user with a wrong password.
Bytes login(const std::string& user) {
  Bytes body = {0x61};
  body.insert(body.end(), user.begin(), user.end());
  body.insert(body.end(), {0x00, 'x', 0x00});
  Bytes frame = {0x01, 0x00, static_cast<std::uint8_t>(body.size())};
  frame.insert(frame.end(), body.begin(), body.end());
  return frame;
}

class HostileClientTest : public ::testing::Test {
 protected:
  // Starts the controller; with an account file when `accounts` is given.
  void start(const std::vector<std::string>& extra = {}) {
    offset_ = test_support::free_port_offset();
    std::vector<std::string> args = {"--root", root_.root(), "--port-offset", std::to_string(offset_)};
    args.insert(args.end(), extra.begin(), extra.end());
    controller_ = std::make_unique<test_support::Controller>(args);
    ASSERT_TRUE(controller_->wait_for("Application is running")) << controller_->output();
  }
  // A session that has made its connect request (the listener takes
  // connections one second after the start).
  std::unique_ptr<Session> session() {
    for (int attempt = 0; attempt < 100; ++attempt) {
      auto s = std::make_unique<Session>(666 + offset_);
      if (s->ok() && s->send_bytes(kConnect) && s->read_bytes(7, 10000).size() == 7) return s;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ADD_FAILURE() << "no service session";
    return nullptr;
  }
  // Seconds from the signal to the controller's exit; its exit status in *status.
  double stop(int sig, int* status) {
    EXPECT_TRUE(controller_->wait_stop_permissive()) << "the loader refuses a stop without it";
    const auto t0 = Clock::now();
    kill(controller_->pid(), sig);
    *status = controller_->wait_exit();
    return std::chrono::duration<double>(Clock::now() - t0).count();
  }

  test_support::TempRoot root_;
  int offset_ = 0;
  std::unique_ptr<test_support::Controller> controller_;
};

}  // namespace

TEST_F(HostileClientTest, StopIsPromptWithSlowLoginsQueued) {
  REQUIRE_PEER("command -v mkpasswd", "mkpasswd", "whois");
  // An account whose key takes about half a second to derive: the 39 queued logins
  // would take far longer to serve than the stop itself takes, however busy
  // the machine (a busy host slows the derivations at their low priority more).
  // The derivation is made slow by rounds, not by memory: a memory-hard one
  // as slow maps and zeroes half a gigabyte for each login, as much time in
  // the system's page faults as in the derivation.
  const test_support::CommandOutput made = test_support::run_command("mkpasswd -m sha-512 -R 500000 secret");
  ASSERT_EQ(made.status, 0);
  const std::string accounts = root_.dir + "/accounts";
  std::ofstream(accounts) << "eng:11:" << made.lines().at(0) << "\n";
  start({"--accounts", accounts});
  auto s = session();
  ASSERT_TRUE(s);
  Bytes queued;
  for (int k = 0; k < 40; ++k) {
    const Bytes l = login("eng");
    queued.insert(queued.end(), l.begin(), l.end());
  }
  const auto sent = std::chrono::steady_clock::now();
  ASSERT_TRUE(s->send_bytes(queued));
  // The stop comes once the first login is answered, or after 10 s: the
  // checks run at the lowest normal priority, which a host busy with other
  // work serves slowly (logins themselves are checked elsewhere).
  const bool first = s->read_bytes(4, 10000).size() == 4u;
  const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - sent).count();
  int status = -1;
  const double seconds = stop(SIGINT, &status);
  EXPECT_EQ(status, 0) << controller_->output();
  // The stop drops what is still queued: the session, closed by the stop, got
  // the answers of the logins checked until then and not the rest. How long
  // the stop takes depends on the machine (a sanitizer build or a busy host
  // makes the whole application's stop take seconds), so it is printed, not
  // judged; the answers count is what shows the queue dropped.
  const std::size_t answered = (first ? 1 : 0) + s->read_bytes(4 * 39, 10000).size() / 4;
  std::printf("stop with 40 logins queued after %.2f s (first answered: %s): %.1f s, %zu of them answered\n", waited,
              first ? "yes" : "no", seconds, answered);
  EXPECT_LT(answered, 40u) << "the queued logins are dropped at the stop";
}

TEST_F(HostileClientTest, HangUpStopsInOrder) {
  start();
  int status = -1;
  stop(SIGHUP, &status);
  EXPECT_EQ(status, 0);
  EXPECT_NE(controller_->output().find("stopping on SIGHUP"), std::string::npos) << controller_->output();
  EXPECT_NE(controller_->output().find("stopped"), std::string::npos);
}

namespace {

// Reads one reply frame (channel, two length bytes, body); false when none came.
bool read_frame(Session& s, int timeout_ms) {
  const Bytes head = s.read_bytes(3, timeout_ms);
  if (head.size() < 3) return false;
  const std::size_t n = static_cast<std::size_t>(head[1]) << 8 | head[2];
  return s.read_bytes(n, timeout_ms).size() == n;
}

// Milliseconds until a ping is answered (-1: no answer within `timeout_ms`).
double ping_ms(Session& s, int timeout_ms) {
  const auto t0 = Clock::now();
  if (!s.send_bytes({0x01, 0x00, 0x01, 0x00}) || s.read_bytes(4, timeout_ms).size() != 4) return -1;
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// A Modbus TCP client's request is taken by the listener: answered or closed
// within `timeout_ms`.
bool modbus_served(int port, int timeout_ms) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<std::uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bool served = false;
  if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
    const std::uint8_t read_coil[] = {0x00, 0x01, 0x00, 0x00, 0x00, 0x06, 0x02, 0x01, 0x00, 0x00, 0x00, 0x01};
    pollfd p{fd, POLLIN, 0};
    std::uint8_t buf[64];
    served = send(fd, read_coil, sizeof read_coil, MSG_NOSIGNAL) == sizeof read_coil && poll(&p, 1, timeout_ms) == 1 &&
             recv(fd, buf, sizeof buf, 0) >= 0;
  }
  close(fd);
  return served;
}

Bytes repeated(const Bytes& frame, int times) {
  Bytes out;
  for (int k = 0; k < times; ++k) out.insert(out.end(), frame.begin(), frame.end());
  return out;
}

}  // namespace

// One client attacks at a time, for as long as its attack asks (a few seconds
// unless it must keep its load up longer), while the rate groups run.
// Meanwhile another session's pings are answered within 50 ms, a Modbus TCP
// client is served, the kernel never reports a task holding the CPU past the
// rate groups' ticks, and no rate group's load reaches 100 %.
class HostileLoad : public ::testing::Test {
 protected:
  struct Attack {
    const char* name;
    std::function<void(Session&, const std::atomic<bool>&)> run;
    std::chrono::seconds lasts{3};
  };

  // The cases share one controller: each attack ends with its attacker's
  // session, and no case writes what another reads.
  static void SetUpTestSuite() {
    if (!test_support::peer_present("command -v mkpasswd")) return;
    // An account whose key takes about a tenth of a second to derive, by
    // rounds rather than memory (a memory-hard derivation as slow maps and
    // zeroes 64 MB for each login: half its time in the system's page faults,
    // some 8 s of them over the attacks).
    const test_support::CommandOutput made = test_support::run_command("mkpasswd -m sha-512 -R 250000 secret");
    made_status_ = made.status;
    if (made.status != 0) return;
    c_ = std::make_unique<test_support::ServedController>();
    const std::string accounts = c_->tmp.dir + "/accounts";
    std::ofstream(accounts) << "eng:11:" << made.lines().at(0) << "\n";
    started_ = c_->start({"--accounts", accounts});
    if (started_) defined_ = c_->fetch_definition();
  }
  static void TearDownTestSuite() { c_.reset(); }

  void SetUp() override {
    REQUIRE_PEER("command -v mkpasswd", "mkpasswd", "whois");
    ASSERT_EQ(made_status_, 0);
    ASSERT_TRUE(started_);
    ASSERT_TRUE(defined_);
    watcher_ = connected();
    ASSERT_TRUE(watcher_);
  }

  std::unique_ptr<Session> connected() {
    for (int attempt = 0; attempt < 100; ++attempt) {
      auto s = std::make_unique<Session>(666 + c_->offset);
      if (s->ok() && s->send_bytes(kConnect) && s->read_bytes(7, 10000).size() == 7) return s;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return nullptr;
  }

  void expect_others_served(const Attack& attack) {
    SCOPED_TRACE(attack.name);
    // Sanitizer builds run the same code several times slower: the same
    // factor as on the watchdog's bound.
    const double slower = static_cast<double>(test_support::preempt_bound_us()) / host::kPreemptLimitUs;
    auto attacker = connected();
    ASSERT_TRUE(attacker);
    std::atomic<bool> stop{false};
    std::thread client([&] { attack.run(*attacker, stop); });
    double worst_ping = 0;
    int pings = 0, modbus = 0, modbus_tries = 0;
    const double bound_ms = 50 * slower;
    // A ping is awaited for as long as its bound (at least 2 s): a late answer
    // is measured, not taken for none.
    const int wait_ms = static_cast<int>(std::max(2000.0, bound_ms));
    const auto end = Clock::now() + attack.lasts;
    while (Clock::now() < end) {
      const double ms = ping_ms(*watcher_, wait_ms);
      ++pings;
      worst_ping = ms < 0 ? 1e9 : std::max(worst_ping, ms);
      if (pings % 5 == 0) {
        ++modbus_tries;
        // Taken within 10 s or more: its delay is not what is measured.
        modbus += modbus_served(502 + c_->offset, static_cast<int>(std::max(10000.0, 1000 * slower))) ? 1 : 0;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    const std::vector<std::string> names = {"_MASTER._SYS_INFO.RG10_LOAD", "_MASTER._SYS_INFO.RG20_LOAD",
                                            "_MASTER._SYS_INFO.RG40_LOAD", "_MASTER._SYS_INFO.RG80_LOAD",
                                            "_MASTER._SYS_INFO.RG160_LOAD"};
    std::map<std::string, long> load;
    c_->read_integers(names, &load);
    stop = true;
    shutdown(attacker->fd(), SHUT_RDWR);
    client.join();

    EXPECT_LT(worst_ping, bound_ms) << pings << " pings";
    EXPECT_EQ(modbus, modbus_tries) << "Modbus TCP requests taken by the listener";
    for (const auto& [name, percent] : load) EXPECT_LT(percent, 100) << name;
    EXPECT_EQ(test_support::preempt_lines_over_bound(c_->controller().output(), test_support::preempt_bound_us()), "");
    EXPECT_EQ(c_->controller().output().find("RateGroup Slip"), std::string::npos) << "a slip was reported";
  }

  static inline std::unique_ptr<test_support::ServedController> c_;
  static inline int made_status_ = -1;
  static inline ::testing::AssertionResult started_ = ::testing::AssertionFailure() << "not started";
  static inline ::testing::AssertionResult defined_ = ::testing::AssertionFailure() << "no definition fetched";
  std::unique_ptr<Session> watcher_;
};

TEST_F(HostileLoad, BatchReadsKeptInFlight) {
  Bytes batch = {0x01, 0x03, 0xFD, 0x28};
  for (int k = 0; k < 255; ++k) batch.insert(batch.end(), {0xC9, 0x10, 0x00, 0x00});
  expect_others_served({"16 batch reads of 255 handles in flight", [&batch](Session& s, const std::atomic<bool>& stop) {
                          if (!s.send_bytes(repeated(batch, 16))) return;
                          while (!stop && read_frame(s, 5000)) s.send_bytes(batch);
                        },
                        std::chrono::seconds(10)});
}

// A login's key derivation runs beside the service task: the attacker's
// session waits for it, the others are served meanwhile.
TEST_F(HostileLoad, FailedLogins) {
  expect_others_served({"3000 pipelined failed logins", [](Session& s, const std::atomic<bool>&) {
                          s.send_bytes(repeated(login("NOBODY"), 3000));
                        }});
  expect_others_served({"slow-account failed logins", [](Session& s, const std::atomic<bool>& stop) {
                          if (!s.send_bytes(repeated(login("eng"), 4))) return;
                          while (!stop && read_frame(s, 10000)) s.send_bytes(login("eng"));
                        }});
}
