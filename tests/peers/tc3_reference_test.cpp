// The running controller serves the speed-reference sheets: their tunables
// are listed with the sheets' initial values, and the reference of a unit
// that is shut down or ready to start, read over TCP, stands at the
// shutdown preset of -1 rpm.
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

TEST(Tc3Controller, ServesTheSpeedReference) {
  const test_support::ServedController* s = nullptr;
  ASSERT_NO_FATAL_FAILURE(test_support::shared_controller(&s));
  const auto& items = s->items;

  const std::pair<const char*, double> initial[] = {
      {"SPDC.SPEED_REF.P_SP_1", -1},        {"SPDC.SPD_GT_MIN.HYSTER", -100},
      {"SPDC.SPD_GT_MIN_DELAY.DLY_TIME", 3}, {"SPD_SETPT.SPD_TRK_LG.LAG_TAU", 2.5},
      {"SPD_SETPT.BELOW_SYNC.TUNE", 3000},   {"ENTR_SETPT.LIMITED.DLY_TIME", 3},
      {"ENTR_SETPT.CRIT_ENTRD.DLY_TIME", 1.5}, {"SPDC.QT_LOW.NC", 0},
  };
  for (const auto& [name, value] : initial) {
    const auto it = items.find(name);
    ASSERT_NE(it, items.end()) << name;
    ASSERT_TRUE(it->second.has_initial) << name;
    EXPECT_DOUBLE_EQ(std::stod(it->second.initial), value) << name;
  }

  // Shut down or ready to start: the reference moved at once to the preset.
  const std::pair<const char*, double> values[] = {
      {"SPDC.SPEED_REF.RAMP", -1},
      {"SPDC.SPD_REF.A_SW", -1},
      {"SPDC.MN_REF.ZMINUS1", -1},
      {"IFACE_OUT_SPEED.SPD_REF.A_NAME", -1},
  };
  ASSERT_NO_FATAL_FAILURE(s->expect_reals(values));
}

}  // namespace
