// Modbus link 1 in the running controller: plant masters on its serial port
// (pymodbus, ASCII) and on Modbus TCP (mbpoll, libmodbus) and a service tool
// that reads the link block's pins and puts the link in use. The default
// configuration raises configuration errors on purpose until the unit is
// configured, so the start enable never comes and the link's power-up hold
// stays on: every write is answered and held at 0.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "support/command.h"
#include "support/peers.h"
#include "support/service_reads.h"

namespace {

constexpr const char* kPython = "/usr/bin/python3";

std::string script(const char* name) { return std::string(TC_SOURCE_DIR) + "/tests/" + name; }

TEST(Link1Controller, MastersAndServiceToolAgainstTheRunningLink) {
  REQUIRE_PEER("command -v mbpoll", "mbpoll", "mbpoll");
  REQUIRE_PEER(std::string(kPython) + " -c 'import pymodbus.client'", "pymodbus", "python3-pymodbus");
  REQUIRE_PEER(std::string(kPython) + " -c 'import ctypes; ctypes.CDLL(\"libmodbus.so.5\")'", "libmodbus",
               "libmodbus5");
  test_support::ServedController s;
  std::string accounts;
  ASSERT_TRUE(s.make_accounts(&accounts));
  const int offset = s.offset;
  ASSERT_TRUE(s.start({"--accounts", accounts}));
  std::smatch tty;
  const std::string out = s.controller().output();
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
