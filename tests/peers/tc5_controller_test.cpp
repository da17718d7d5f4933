// The running controller serves the process controllers' and the ratio-mode
// sheets: their settings listed with their initial values, and their values,
// computed with nothing configured, read over TCP by the service tool's client.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "support/command.h"
#include "support/service_reads.h"

namespace {

using test_support::python;
using test_support::run;

TEST(Tc5Controller, ServesTheProcessControllersAndTheRatioModes) {
  const test_support::ServedController* s = nullptr;
  ASSERT_NO_FATAL_FAILURE(test_support::shared_controller(&s));
  const std::string port = s->port();
  const auto& items = s->items;
  std::string out;

  const std::pair<const char*, double> settings[] = {
      {"EXT_CTRL.P_GAIN.TUNE", 1},
      {"INL_CTRL.ENA_OPTI.D_TIME", 300},
      {"EXT_ACTIVE.LOW_SPD_DLY.NEG_DTIME", 30},
  };
  for (const auto& [name, initial] : settings) {
    const auto it = items.find(name);
    ASSERT_NE(it, items.end()) << name;
    EXPECT_DOUBLE_EQ(std::stod(it->second.initial), initial) << name;
  }

  // Nothing configured: the pressure controllers stay out of the speed
  // select; the tuner speeds rest at 25.
  const std::pair<const char*, double> values[] = {
      {"IFACE_OUT_INL.INL_PID_LSS.A_NAME", 101},
      {"IFACE_IN_VLV.EXH_USE.A_NAME", 101},
      {"EXT_CTRL.FAST_SLOW.A_NAME", 25},
      {"INL_CTRL.FAST_SLOW_RAMP.RAMP", 25},
  };
  ASSERT_NO_FATAL_FAILURE(s->expect_reals(values));
}

}  // namespace
