// The running controller serves the auxiliary controller's sheets: their
// settings listed with the operators' defaults and write levels, and their
// values, computed with nothing configured, read over TCP by the service
// tool's client.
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

TEST(Ctrl1Controller, ServesTheAuxiliaryControllerValues) {
  const test_support::ServedController* s = nullptr;
  ASSERT_NO_FATAL_FAILURE(test_support::shared_controller(&s));
  const auto& items = s->items;
  std::string out;

  const struct {
    const char* name;
    double initial;
    int level;
  } settings[] = {
      {"AUX_CTRL.P_GAIN.QT_P", 1, 2},
      {"AUX_RATE.FST_RATE.QT_FAST_RATE", 10, 2},
      {"AUX_ENTRD.ENTR_AUX_SP.QT_GOTO_ENTR_SP", 0, 1},
      {"IFACE_IN_AUX.THRESH_LIM.QT_THRESH_LIM", 10, 2},
  };
  for (const auto& s : settings) {
    const auto it = items.find(s.name);
    ASSERT_NE(it, items.end()) << s.name;
    EXPECT_DOUBLE_EQ(std::stod(it->second.initial), s.initial) << s.name;
    EXPECT_EQ(it->second.write_level, s.level) << s.name;
  }

  // Not configured: the demand stays out of the select; the tracking rate
  // follows the configured setpoint rate (5 x 3 x 25).
  const std::pair<const char*, double> values[] = {
      {"IFACE_OUT_AUX.AUX_PID_LSS.A_NAME", 101},
      {"AUX_RATE.TRACK_RATE.MULTIPLY", 375},
      {"AUX_SETPT.SETPT.RAMP", 0},
  };
  ASSERT_NO_FATAL_FAILURE(s->expect_reals(values));
}

}  // namespace
