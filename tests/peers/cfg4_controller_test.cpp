// The speed-probe configuration and the speed checks in the running
// controller: the service tool finds the probe settings in the interface
// definition with their defaults, and reads the probe values and the checks'
// findings of the default configuration over TCP with the independent clients.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <utility>

#include "support/command.h"
#include "support/service_reads.h"

namespace {

using test_support::python;
using test_support::run;

TEST(Cfg4Controller, ServesTheProbeSettingsAndTheSpeedChecks) {
  const test_support::ServedController* s = nullptr;
  ASSERT_NO_FATAL_FAILURE(test_support::shared_controller(&s));
  const std::string port = s->port();
  const auto& items = s->items;
  std::string out;

  // Settings under their service names with their defaults.
  for (const auto& [name, initial] : {std::pair<const char*, const char*>{"CNFG_SPEED.SPD2_USED.QT_SPD2_USED", "false"},
                                      std::pair<const char*, const char*>{"CNFG_SPEED.OWT_AT_START.QT_OWT_AT_START", "true"},
                                      std::pair<const char*, const char*>{"CNFG_SPEED.SPD1_TEETH.IN", "60"},
                                      std::pair<const char*, const char*>{"CNFG_SPEED.OPEN_CHK1.ACT_Q", "2"}}) {
    const auto it = items.find(name);
    ASSERT_NE(it, items.end()) << name;
    EXPECT_EQ(it->second.initial, initial) << name;
  }

  // Integers and booleans of the default configuration: a magnetic pickup of
  // 60 teeth, probe 2 not configured, no open-wire request, and the equal
  // default governor limits (1.0 each) flagged.
  const std::pair<const char*, long> expected[] = {{"CNFG_SPEED.SPD1_TEETH.I_NAME", 60},
                                                   {"CNFG_SPEED.SPD1_TYPE.I_SW", 1},
                                                   {"CNFG_SPEED.WAIT4RST1.DELAY", 0},
                                                   {"CONF_VAL_2.NO_MPU2.NOT", 1},
                                                   {"CNFG_CHECK_SPEED.MIN_MAX_ERR.AND", 1}};
  ASSERT_NO_FATAL_FAILURE(s->expect_integers(expected));

  // A real: the speed floor of probe 1, its maximum speed / 50.
  const auto floor = items.find("CNFG_SPEED.SPD1_MINSPD.DIVIDE");
  ASSERT_NE(floor, items.end());
  ASSERT_EQ(run(python() + " " TC_SOURCE_DIR "/tests/peers/controller_client.py " + port + " read " +
                    std::to_string(floor->second.handle),
                &out),
            0)
      << out;
  EXPECT_NE(out.find("value 20"), std::string::npos) << out;
}

}  // namespace
