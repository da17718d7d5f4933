// The running controller serves the speed-PID, valve-driver and adjustment
// sheets: their values read over TCP by the service tool's client, their
// tunables listed with the initial values of the sheets.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/command.h"
#include "support/service_reads.h"

namespace {

using test_support::python;
using test_support::run;

TEST(Tc1Controller, ServesTheDriverAndSpeedPidValues) {
  const test_support::ServedController* s = nullptr;
  ASSERT_NO_FATAL_FAILURE(test_support::shared_controller(&s));
  const auto& items = s->items;

  // Tunables with the sheets' initial values.
  const std::pair<const char*, double> initial[] = {
      {"ACT1ADJUST.S21.IN", 100},           {"HP_DRIVER.MAX_HP_RATE_LIM.RATE_UP", 1},
      {"SPD_CTRL.ENA_FREQ_TEST.DLY_TIME", 300}, {"SPD_CTRL.SPD_PID.THRESH", 100},
  };
  for (const auto& [name, value] : initial) {
    const auto it = items.find(name);
    ASSERT_NE(it, items.end()) << name;
    EXPECT_DOUBLE_EQ(std::stod(it->second.initial), value) << name;
  }

  // Values the running sheets compute with nothing configured: no split
  // valve (gain 1), the shutdown latched at start (trip at 0, LP limit at -1),
  // identity points, and the normalisation factor of the configured
  // overspeed-test limit (100 / 1100).
  const std::pair<const char*, double> values[] = {
      {"HP2_DRIVER.GAIN.DIVIDE", 1},   {"HP_DRIVER.TRIP.A_SW", 0}, {"LP_DRIVER.SD.A_SW", -1},
      {"ACT1ADJUST.S21.A_NAME", 100},  {"ACTLPADJUST.S8.A_NAME", 30}, {"SPD_CTRL.INV_MX_SPD.DIVIDE", 100.0 / 1100},
  };
  ASSERT_NO_FATAL_FAILURE(s->expect_reals(values));
}

}  // namespace
