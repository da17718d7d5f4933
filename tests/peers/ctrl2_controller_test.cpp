// The running controller serves the cascade and isolated controllers'
// sheets: their settings listed with the operators' defaults and write
// levels, and their values, computed with nothing configured, read over TCP by
// the service tool's client.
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

TEST(Ctrl2Controller, ServesTheCascadeAndIsolatedControllerValues) {
  const test_support::ServedController* s = nullptr;
  ASSERT_NO_FATAL_FAILURE(test_support::shared_controller(&s));
  const auto& items = s->items;

  const struct {
    const char* name;
    double initial;
    int level;
  } settings[] = {
      {"CASC_RATE.FST_RATE.QT_FAST_RATE", 10, 2},
      {"CASC_CTRL.RTD_SETPT.QT_CASC_RATED_SP", 0, 2},
      {"IFACE_IN_CASC.CASC_DB.QT_CASC_DB", 0.1, 2},
      {"IFACE_IN_ISOL.PID_PROP.QT_PROP", 0.55, 2},
      {"IFACE_IN_ISOL.CONFIG_A.QT_SP_INIT", 100, 3},
  };
  for (const auto& s : settings) {
    const auto it = items.find(s.name);
    ASSERT_NE(it, items.end()) << s.name;
    EXPECT_DOUBLE_EQ(std::stod(it->second.initial), s.initial) << s.name;
    EXPECT_EQ(it->second.write_level, s.level) << s.name;
  }

  // Not configured: setpoints and the valve demand stay at 0; the tracking
  // rate follows the configured setpoint rate (5 x 75); the gauge tick is
  // the default step of 1.
  const std::pair<const char*, double> values[] = {
      {"CASC_RATE.TRACK_RATE.MULTIPLY", 375},
      {"CASC_SETPT.SETPT.RAMP", 0},
      {"IFACE_IN_CASC.TICK_CONFIG.A_MUX_N_1", 1},
      {"IFACE_OUT_ISOL.ISOL_VLV_DMD.A_NAME", 0},
      {"ISOL_SP.PID_SP.RAMP", 0},
  };
  ASSERT_NO_FATAL_FAILURE(s->expect_reals(values));
}

}  // namespace
