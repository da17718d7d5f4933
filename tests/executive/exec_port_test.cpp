// The check the loader runs before the start: every hook of the executive's
// port holds an address, and an empty one is named by its part and place.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/recording_port.h"

namespace {

class ExecPort : public ::testing::Test {
 protected:
  void SetUp() override { record_exec_port(); }
  void TearDown() override { record_exec_port(); }
};

TEST_F(ExecPort, FullPortLeavesNothingUnbound) { EXPECT_EQ(exec_port_unbound(), std::vector<std::string>{}); }

TEST_F(ExecPort, EmptyHooksAreNamedByPartAndPlace) {
  exec_port.can.COisused = nullptr;                              // the fifth of the CAN part's 12
  exec_port.board.start_chassis_status = nullptr;  // the board part's last
  exec_port.app = {};
  EXPECT_EQ(exec_port_unbound(), (std::vector<std::string>{"executive port, board: hook 24 of 24 is empty",
                                                           "executive port, CAN: hook 5 of 12 is empty",
                                                           "executive port, application: hook 1 of 1 is empty"}));
}

// Every part is seen whole: an emptied part reports each of its hooks.
TEST_F(ExecPort, EveryHookOfEveryPartIsChecked) {
  struct Case {
    const char* part;
    void (*empty)();
    int hooks;
  };
  const Case cases[] = {
      {"board", [] { exec_port.board = {}; }, 24},     {"storage", [] { exec_port.storage = {}; }, 15},
      {"service", [] { exec_port.service = {}; }, 5},  {"CAN", [] { exec_port.can = {}; }, 12},
      {"Modbus", [] { exec_port.modbus = {}; }, 5},    {"links", [] { exec_port.links = {}; }, 8},
      {"application", [] { exec_port.app = {}; }, 1},
  };
  for (const Case& c : cases) {
    record_exec_port();
    c.empty();
    const std::vector<std::string> left = exec_port_unbound();
    ASSERT_EQ(left.size(), static_cast<std::size_t>(c.hooks)) << c.part;
    EXPECT_EQ(left.front(), "executive port, " + std::string(c.part) + ": hook 1 of " + std::to_string(c.hooks) +
                                " is empty");
  }
}

}  // namespace
