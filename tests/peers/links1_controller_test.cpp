// Modbus link 1 in the running controller: plant masters on its serial port
// (pymodbus, ASCII) and on Modbus TCP (mbpoll, libmodbus) and a service tool
// that reads the link block's pins and puts the link in use. Power-up is not
// complete in this controller (its sheet is not built), so every write is
// answered and held at 0.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <regex>
#include <string>

#include "support/command.h"
#include "support/controller_process.h"
#include "support/peers.h"

namespace {

constexpr const char* kPython = "/usr/bin/python3";

bool bindable(int port) {
  const int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(static_cast<std::uint16_t>(port));
  const bool ok = bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  close(s);
  return ok;
}

// A port offset whose service port (666) and Modbus TCP port (502) are free now.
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
    if (port > 666 && port - 666 <= 60000 && bindable(port - 666 + 502)) return port - 666;
  }
}

std::string script(const char* name) { return std::string(TC_SOURCE_DIR) + "/tests/" + name; }

TEST(Link1Controller, MastersAndServiceToolAgainstTheRunningLink) {
  REQUIRE_PEER("command -v mbpoll", "mbpoll", "mbpoll");
  REQUIRE_PEER(std::string(kPython) + " -c 'import pymodbus.client'", "pymodbus", "python3-pymodbus");
  REQUIRE_PEER(std::string(kPython) + " -c 'import ctypes; ctypes.CDLL(\"libmodbus.so.5\")'", "libmodbus",
               "libmodbus5");
  test_support::TempRoot tmp;
  const std::string accounts = tmp.dir + "/accounts";
  const test_support::CommandOutput made =
      test_support::run_command(std::string(kPython) + " " + script("service/peer_client.py") + " accounts " +
                                accounts + " 2>&1");
  ASSERT_EQ(made.status, 0) << made.out;
  const int offset = free_port_offset();
  test_support::Controller c({"--root", tmp.root(), "--port-offset", std::to_string(offset), "--accounts", accounts});
  ASSERT_TRUE(c.wait_for("state 9: Application is running")) << c.output();
  std::smatch tty;
  const std::string out = c.output();
  ASSERT_TRUE(std::regex_search(out, tty, std::regex(R"(Serial port /tyCo/0 is at (\S+))"))) << out;

  const test_support::CommandOutput r = test_support::run_command(
      std::string(kPython) + " " + script("peers/links1_link.py") + " controller " + std::to_string(666 + offset) +
      " " + std::to_string(502 + offset) + " " + tty[1].str() + " 2>&1");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out,
            "time_out 10.0 10.0\n"
            // The link not in use: read and written over the serial port, nothing stored.
            "serial discrete 10208 1\n"
            "serial input 30059 0\n"
            "serial write coil 5 ok\n"
            "serial coils 1-8 0 0 0 0 0 0 0 0\n"
            "not in use 0 0 0\n"
            // In use: port 2 on the first TCP device, reached through the listener.
            "login 7\n"
            "use link 1 0\n"
            "port 2 1 2\n"
            "mbpoll coil 5 Written 1 references.\n"
            "mbpoll holding 1-2 Written 2 references.\n"
            // The power-up hold: nothing reaches the application, the tables read 0.
            "held 1 0 0.0\n"
            "libmodbus coils 1-8 0 0 0 0 0 0 0 0\n"
            "libmodbus holding 1-2 0 0\n"
            "mbpoll past the end exception 2\n"
            "error latch 1\n"
            // No request for 10 s: every port in link error.
            "silent 1 1 1\n");
}

}  // namespace
