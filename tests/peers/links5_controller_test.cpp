// The Modbus scaling, local/remote and link-status sheets in the running
// controller: a service tool reads their pins and puts link 1 in use, and a
// plant master (mbpoll) reads the same values from the link's tables.
#include <gtest/gtest.h>

#include <string>

#include "support/command.h"
#include "support/peers.h"
#include "support/service_reads.h"

namespace {

TEST(Links5Controller, ServesTheLinkSheetsToToolAndMaster) {
  REQUIRE_PEER("command -v mbpoll", "mbpoll", "mbpoll");
  REQUIRE_PEER(test_support::python() + " -c 'import pymodbus.client'", "pymodbus", "python3-pymodbus");
  test_support::ServedController s;
  std::string accounts, out;
  ASSERT_TRUE(s.make_accounts(&accounts));
  ASSERT_TRUE(s.start({"--accounts", accounts}));
  ASSERT_EQ(test_support::run(test_support::python() + " " TC_SOURCE_DIR "/tests/peers/links5_link.py " + s.port() +
                                  " " + std::to_string(502 + s.offset) + " 2>&1",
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
  s.controller().stop();
}

}  // namespace
