// The Modbus scaling, local/remote and link-status sheets in the running
// controller: a service tool reads their pins and puts link 1 in use, and a
// plant master (mbpoll) reads the same values from the link's tables.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "support/command.h"
#include "support/controller_process.h"
#include "support/peers.h"

namespace {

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
int offset_with_modbus_port() {
  for (;;) {
    const int offset = test_support::free_port_offset();
    if (bindable(502 + offset)) return offset;
  }
}

TEST(Links5Controller, ServesTheLinkSheetsToToolAndMaster) {
  REQUIRE_PEER("command -v mbpoll", "mbpoll", "mbpoll");
  REQUIRE_PEER(test_support::python() + " -c 'import pymodbus.client'", "pymodbus", "python3-pymodbus");
  test_support::TempRoot tmp;
  const std::string accounts = tmp.dir + "/accounts";
  std::string out;
  ASSERT_EQ(test_support::run(test_support::python() + " " TC_SOURCE_DIR "/tests/service/peer_client.py accounts " +
                                  accounts + " 2>&1",
                              &out),
            0)
      << out;
  const int offset = offset_with_modbus_port();
  test_support::Controller c({"--root", tmp.root(), "--port-offset", std::to_string(offset), "--accounts", accounts});
  ASSERT_TRUE(c.wait_for("state 9: Application is running")) << c.output();
  ASSERT_EQ(test_support::run(test_support::python() + " " TC_SOURCE_DIR "/tests/peers/links5_link.py " +
                                  std::to_string(666 + offset) + " " + std::to_string(502 + offset) + " 2>&1",
                              &out),
            0)
      << out;
  EXPECT_EQ(out,
            "login 7\n"
            // Remote from power-up; no port enabled yet, so coil commands are held off.
            "remote at power-up 1 0\n"
            "hold-off before use 1\n"
            "use link 1 0\n"
            "permitted 1 1\n"
            "hold-off after 0\n"
            "discrete 10140-10141 1 1\n"
            "scale 30030 agrees\n"
            "scale 30037 agrees\n"
            "scale 30056 agrees\n"
            "scale 30163 agrees\n"
            "scale 30199 agrees\n"
            "entered speed 30060 agrees\n"
            "speed derivative 30144 0\n");
  c.stop();
}

}  // namespace
