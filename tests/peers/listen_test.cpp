// The controller's TCP listeners on the address the loader is given: the
// service protocol and Modbus TCP reachable at the machine's own address with
// --listen, and nothing but loopback answering without it.
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "support/controller_process.h"
#include "support/machine_address.h"
#include "support/service_socket.h"

namespace {

using namespace std::chrono_literals;
using test_support::Bytes;
using test_support::connect_to;
using test_support::exchange;
using test_support::kServiceConnect;
using test_support::kServiceConnected;
using test_support::kServicePing;

// Connects to the service port, retrying while the listener is not up yet
// (it listens a second after the start, later on a loaded machine); true when
// the connect and a ping are answered, each awaited for 10 s.
bool service_answers(const std::string& address, int port) {
  const auto until = std::chrono::steady_clock::now() + 30s;
  int fd = -1;
  while ((fd = connect_to(address, port)) < 0 && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(50ms);
  if (fd < 0) return false;
  const bool ok = exchange(fd, kServiceConnect, kServiceConnected.size(), 10000) == kServiceConnected &&
                  exchange(fd, kServicePing, kServicePing.size(), 10000) == kServicePing;
  ::close(fd);
  return ok;
}

// A Modbus TCP client's read request is taken by the listener: the connection
// is accepted and, since no slave port of this application serves the unit, the
// listener closes it after reading the request.
bool modbus_takes_request(const std::string& address, int port) {
  const int fd = connect_to(address, port);
  if (fd < 0) return false;
  const Bytes read_request{0x00, 0x01, 0x00, 0x00, 0x00, 0x06, 0x11, 0x03, 0x00, 0x00, 0x00, 0x01};
  const Bytes answer = exchange(fd, read_request, 9, 10000);
  ::close(fd);
  return answer == "closed" || answer.size() >= 9;
}

bool refused(const std::string& address, int port) {
  const int fd = connect_to(address, port);
  if (fd >= 0) ::close(fd);
  return fd < 0;
}

TEST(ListenAddress, ServedOnTheChosenAddressAndOnlyOnLoopbackWithout) {
  const std::string machine = test_support::machine_address();
  if (machine.empty()) GTEST_SKIP() << "this machine has no IPv4 interface besides loopback: nothing to show";
  struct Case {
    const char* listen;  // null: no --listen option
    int offset;
    std::string served, not_served;
  };
  const Case cases[] = {
      {nullptr, test_support::free_port_offset(), "127.0.0.1", machine},
      {"0.0.0.0", test_support::free_port_offset(), machine, ""},
      {machine.c_str(), test_support::free_port_offset(), machine, "127.0.0.1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.listen ? c.listen : "no --listen");
    test_support::TempRoot tmp;
    std::vector<std::string> args = {"--root", tmp.root(), "--port-offset", std::to_string(c.offset)};
    if (c.listen) args.insert(args.end(), {"--listen", c.listen});
    test_support::Controller controller(args);
    ASSERT_TRUE(controller.wait_for("state 9: Application is running")) << controller.output();
    EXPECT_EQ(controller.output().find("reachable from the network") != std::string::npos, c.listen != nullptr);
    const int service = 666 + c.offset, modbus = 502 + c.offset;
    EXPECT_TRUE(service_answers(c.served, service)) << c.served;
    EXPECT_TRUE(modbus_takes_request(c.served, modbus)) << c.served;
    if (!c.not_served.empty()) {
      EXPECT_TRUE(refused(c.not_served, service)) << c.not_served;
      EXPECT_TRUE(refused(c.not_served, modbus)) << c.not_served;
    }
  }
}

// An address not on this machine (a documentation address, on no host): both
// listeners report it whole on the console and go on trying (an interface may
// come up later); their events hold the report, the reason cut and marked
// where the event's text is too short for it; the controller still stops in order.
TEST(ListenAddress, AnAddressNotOnThisMachineIsReportedWholeAndRetried) {
  test_support::TempRoot tmp;
  const int offset = test_support::free_port_offset();
  test_support::Controller c({"--root", tmp.root(), "--port-offset", std::to_string(offset), "--listen", "192.0.2.1"});
  ASSERT_TRUE(c.wait_for("state 9: Application is running")) << c.output();
  const std::string reason = " cannot be bound (Cannot assign requested address): retrying";
  const std::string service = "Service port " + std::to_string(666 + offset);
  const std::string modbus = "Modbus TCP port " + std::to_string(502 + offset);
  for (const std::string& line : {service + reason, modbus + reason}) {
    const std::size_t at = c.output().find("\n" + line + "\n");
    EXPECT_NE(at, std::string::npos) << "whole on the console: " << line << "\n" << c.output();
    if (at != std::string::npos) std::printf("the console's line: %s\n", line.c_str());
  }
  // 78 characters: the service port's event is whole; the Modbus port's, 81, is cut.
  EXPECT_NE(c.output().find("event 6: " + service + reason + "\n"), std::string::npos) << c.output();
  EXPECT_NE(c.output().find("event 6: " + modbus + " cannot be bound (Cannot assign requested...): retrying\n"),
            std::string::npos)
      << c.output();
  EXPECT_EQ(c.output().find(" listening\n"), std::string::npos) << "neither listens\n" << c.output();
  EXPECT_EQ(c.stop(), 0) << c.output();
}

}  // namespace
