// The TCP listeners against a port that another program holds. The service
// listener, at the start and across a reset: the controller reports once that
// it cannot bind the port, keeps trying, and serves the service protocol as
// soon as the port is free again. The Modbus TCP listener at the start: its
// report comes before "Application is running", and its listening once the
// port is free.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "support/controller_process.h"
#include "support/peers.h"
#include "support/service_socket.h"

namespace {

using namespace std::chrono_literals;
using test_support::Bytes;
using test_support::exchange;
using test_support::kServiceConnect;
using test_support::kServiceConnected;
using test_support::kServicePing;
using Clock = std::chrono::steady_clock;

// A listening socket on 127.0.0.1:port, as another program holds it; -1 while
// the port is taken. Not inherited by the controller started after it.
int hold_port(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const int on = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<std::uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, 8) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

using test_support::service_session;
constexpr auto request = test_support::service_request;

bool served(int port, int ms) {
  const int fd = service_session(port, ms);
  if (fd < 0) return false;
  const bool ok = exchange(fd, request(Bytes{0x00}), kServicePing.size(), 10000) == kServicePing;
  ::close(fd);
  return ok;
}

class ServicePortHeld : public ::testing::Test {
 protected:
  std::string text_of(const char* what) const {
    return "Service port " + std::to_string(port_) + " " + what;
  }
  // Holds the port while the controller finds it taken, then frees it: the
  // report shows once, the service comes up, and its recovery is reported.
  void expect_report_then_served(test_support::Controller& c, std::size_t from, int holder) {
    ASSERT_TRUE(c.wait_for_line_after(text_of("cannot be bound (Address already in use): retrying"), from, 60000))
        << c.output().substr(from);
    EXPECT_TRUE(c.wait_for_after("event 6: " + text_of("cannot be bound"), from, 10000)) << "as an event";
    // Kept trying for a while: still one report on the console and one event.
    std::this_thread::sleep_for(1500ms);
    const std::string since = c.output().substr(from);
    EXPECT_EQ(test_support::count_lines(c.output(), text_of("cannot be bound"), from), 1u)
        << "reported once: " << since;
    const std::string event = "event 6: " + text_of("cannot be bound");
    EXPECT_EQ(since.find(event), since.rfind(event)) << "one event: " << since;
    ::close(holder);
    EXPECT_TRUE(served(port_, 30000)) << "served once the port is free";
    EXPECT_TRUE(c.wait_for_after(text_of("listening"), from, 10000)) << c.output().substr(from);
  }

  test_support::TempRoot tmp_;
  int offset_ = test_support::free_port_offset();
  int port_ = 666 + offset_;
};

TEST_F(ServicePortHeld, AtStartAndAcrossAReset) {
  REQUIRE_PEER("command -v mkpasswd", "mkpasswd", "whois");
  const std::string accounts = tmp_.dir + "/accounts";
  const std::string peer = std::string("python3 ") + TC_SOURCE_DIR + "/tests/service/peer_client.py ";
  ASSERT_EQ(std::system((peer + "accounts " + accounts).c_str()), 0);

  int holder = hold_port(port_);
  ASSERT_GE(holder, 0);
  test_support::Controller c({"--root", tmp_.root(), "--port-offset", std::to_string(offset_), "--accounts", accounts});
  ASSERT_TRUE(c.wait_for("state 9: Application is running")) << c.output();
  {
    SCOPED_TRACE("at the start");
    expect_report_then_served(c, 0, holder);
  }

  // The service user locks the I/O and asks for a reset; the next connect
  // carries it out. The port is taken again while the application restarts.
  const std::string permit = std::string("python3 ") + TC_SOURCE_DIR +
                             "/tests/peers/seq1_password_client.py permit " + std::to_string(port_) + " > /dev/null";
  ASSERT_EQ(std::system(permit.c_str()), 0);
  ASSERT_TRUE(c.wait_for("loader: stop permissive 1")) << c.output();
  std::this_thread::sleep_for(2s);  // published every 400 ms; an earlier line may have matched
  const int s = service_session(port_, 30000);
  ASSERT_GE(s, 0);
  const Bytes login = request(Bytes{0x61} + Bytes("service") + Bytes(1, '\0') + Bytes("Turbine-11") + Bytes(1, '\0'));
  ASSERT_EQ(exchange(s, login, 5, 20000), Bytes({0x01, 0x00, 0x02, 0x00, 0x0B}));
  ASSERT_EQ(exchange(s, request(Bytes{0x11}), 4, 10000), Bytes({0x01, 0x00, 0x01, 0x00})) << "shutdown";
  ASSERT_EQ(exchange(s, request(Bytes{0x10}), 4, 10000), Bytes({0x01, 0x00, 0x01, 0x00})) << "reset accepted";
  ::close(s);
  const std::size_t before_reset = c.output().size();
  const int trigger = service_session(port_, 30000);
  ASSERT_GE(trigger, 0) << "the connect that carries the reset out";
  holder = -1;
  const auto until = Clock::now() + 60s;
  while (holder < 0 && Clock::now() < until) {
    holder = hold_port(port_);
    if (holder < 0) std::this_thread::sleep_for(5ms);
  }
  ::close(trigger);
  ASSERT_GE(holder, 0) << "the stop freed the port";
  ASSERT_TRUE(c.wait_for_after("loader: reset: started", before_reset, 60000)) << c.output().substr(before_reset);
  {
    SCOPED_TRACE("after the reset");
    expect_report_then_served(c, before_reset, holder);
  }

  ASSERT_EQ(std::system(permit.c_str()), 0);
  EXPECT_EQ(c.stop(), 0) << c.output();
}

TEST(ModbusPortHeld, ReportedBeforeTheRunningLineThenListening) {
  test_support::TempRoot tmp;
  const int offset = test_support::free_port_offset();
  const int port = 502 + offset;
  const std::string name = "Modbus TCP port " + std::to_string(port);
  const std::string held = name + " cannot be bound (Address already in use): retrying";
  const int holder = hold_port(port);
  ASSERT_GE(holder, 0);
  test_support::Controller c({"--root", tmp.root(), "--port-offset", std::to_string(offset)});
  ASSERT_TRUE(c.wait_for("state 9: Application is running")) << c.output();
  {
    const std::string& out = c.output();
    const std::size_t report = test_support::find_line(out, held);
    ASSERT_NE(report, std::string::npos) << out;
    EXPECT_LT(report, out.find("state 9: Application is running")) << "the running line follows the report:\n" << out;
    EXPECT_EQ(out.find(name + " listening"), std::string::npos) << out;
  }
  EXPECT_TRUE(c.wait_for("event 6: " + held, 10000)) << "as an event:\n" << c.output();
  // Tried again every second meanwhile, in silence.
  std::this_thread::sleep_for(2500ms);
  EXPECT_EQ(test_support::count_lines(c.output(), held), 1u) << c.output();
  EXPECT_EQ(c.output().find("event 6: " + held), c.output().rfind("event 6: " + held)) << c.output();

  const std::size_t released = c.output().size();
  ::close(holder);
  // The console line may begin at `released` itself: searched as a line.
  ASSERT_TRUE(c.wait_for_line_after(name + " listening", released, 30000)) << c.output().substr(released);
  EXPECT_TRUE(c.wait_for_after("event 3: " + name + " listening", released, 10000)) << c.output().substr(released);
  const int fd = test_support::connect_to("127.0.0.1", port);
  EXPECT_GE(fd, 0) << "accepted once listening";
  if (fd >= 0) ::close(fd);
  EXPECT_EQ(test_support::count_lines(c.output(), held), 1u) << c.output();
  EXPECT_EQ(c.stop(), 0) << c.output();
}

}  // namespace
