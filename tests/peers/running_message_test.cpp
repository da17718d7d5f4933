// "Application is running" means a tool can connect: at the moment the line
// is read, the service port and the Modbus TCP port accept a connection at
// the first attempt, and both listeners' "listening" lines came before it.
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "support/controller_process.h"
#include "support/service_socket.h"

namespace {

TEST(RunningMessage, ComesOnceTheListenersAccept) {
  test_support::TempRoot tmp;
  const int offset = test_support::free_port_offset();
  test_support::Controller c({"--root", tmp.root(), "--port-offset", std::to_string(offset)});
  ASSERT_TRUE(c.wait_for("state 9: Application is running")) << c.output();
  // No retry: the first attempt must be accepted.
  const int service = test_support::connect_to("127.0.0.1", 666 + offset);
  const int modbus = test_support::connect_to("127.0.0.1", 502 + offset);
  EXPECT_GE(service, 0) << "service port refused";
  EXPECT_GE(modbus, 0) << "Modbus TCP port refused";
  if (service >= 0) {
    EXPECT_EQ(test_support::exchange(service, test_support::kServiceConnect, test_support::kServiceConnected.size(),
                                     10000),
              test_support::kServiceConnected);
    ::close(service);
  }
  if (modbus >= 0) ::close(modbus);
  const std::string& out = c.output();
  for (const std::string& listening :
       {"Service port " + std::to_string(666 + offset) + " listening",
        "Modbus TCP port " + std::to_string(502 + offset) + " listening"}) {
    const std::size_t at = test_support::find_line(out, listening);
    ASSERT_NE(at, std::string::npos) << listening << " in\n" << out;
    EXPECT_LT(at, out.find("state 9: Application is running")) << out;
    EXPECT_NE(out.find("event 3: " + listening), std::string::npos) << "as an event:\n" << out;
  }
  EXPECT_EQ(c.stop(), 0) << c.output();
}

}  // namespace
