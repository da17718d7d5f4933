// The controller against a hostile local client on the service port: queued
// slow logins do not hold up a stop; a hang-up signal stops in order.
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
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/command.h"
#include "support/controller_process.h"
#include "support/peers.h"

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
    ASSERT_TRUE(controller_->wait_for("Application is running", 60000)) << controller_->output();
  }
  // A session that has made its connect request (the listener takes
  // connections one second after the start).
  std::unique_ptr<Session> session() {
    for (int attempt = 0; attempt < 100; ++attempt) {
      auto s = std::make_unique<Session>(666 + offset_);
      if (s->ok() && s->send_bytes(kConnect) && s->read_bytes(7, 2000).size() == 7) return s;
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
  const test_support::CommandOutput made = test_support::run_command("mkpasswd -m yescrypt -R 7 secret");
  ASSERT_EQ(made.status, 0);
  const std::string accounts = root_.dir + "/accounts";
  std::ofstream(accounts) << "eng:11:" << made.lines().at(0) << "\n";
  start({"--accounts", accounts});
  auto s = session();
  ASSERT_TRUE(s);
  Bytes queued;
  for (int k = 0; k < 20; ++k) {
    const Bytes l = login("eng");
    queued.insert(queued.end(), l.begin(), l.end());
  }
  const auto sent = std::chrono::steady_clock::now();
  ASSERT_TRUE(s->send_bytes(queued));
  EXPECT_EQ(s->read_bytes(4, 10000).size(), 4u) << "the first login was answered";
  // Serving the 19 queued logins would take about 19 times the first one on
  // top of the stop itself; a busy machine or a sanitizer build makes both
  // slower alike, and the whole application's stop takes seconds there.
  const double one_login = std::chrono::duration<double>(std::chrono::steady_clock::now() - sent).count();
  int status = -1;
  const double seconds = stop(SIGINT, &status);
  EXPECT_EQ(status, 0) << controller_->output();
  EXPECT_LT(seconds, std::max(5.0, 12 * one_login)) << "the queued logins are dropped at the stop; one login took "
                                                     << one_login << " s";
}

TEST_F(HostileClientTest, HangUpStopsInOrder) {
  start();
  int status = -1;
  stop(SIGHUP, &status);
  EXPECT_EQ(status, 0);
  EXPECT_NE(controller_->output().find("stopping on SIGHUP"), std::string::npos) << controller_->output();
  EXPECT_NE(controller_->output().find("stopped"), std::string::npos);
}
