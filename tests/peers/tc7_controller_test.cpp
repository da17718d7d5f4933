// The running controller serves the manual extraction/admission demand and
// the HP and LP valve limiters: their settings listed with their initial
// values, and their values after start-up, with nothing configured, read over
// TCP by the service tool's client.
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

TEST(Tc7Controller, ServesTheDemandAndTheValveLimiters) {
  const test_support::ServedController* s = nullptr;
  ASSERT_NO_FATAL_FAILURE(test_support::shared_controller(&s));
  const std::string port = s->port();
  const auto& items = s->items;
  std::string out;

  const std::pair<const char*, double> settings[] = {
      {"EXT_DMD_RAMP.FST_RATE.QT_FAST_RATE", 10},  // a rate under its service item
      {"EXT_DMD_ENBL.ACTIVE_HOLD.NEG_DTIME", 0.16},
      {"HP_LIMTER.LIMITED.DLY_TIME", 3},
      {"LP_LIMTER.LP_SNAP_POS.IN_2", 2},
      {"LPLM.LOAD_REJECT_DELAY.NC", 0.5},
  };
  for (const auto& [name, initial] : settings) {
    const auto it = items.find(name);
    ASSERT_NE(it, items.end()) << name;
    EXPECT_FLOAT_EQ(static_cast<float>(std::stod(it->second.initial)), static_cast<float>(initial)) << name;
  }

  // Both limiters rest closed in their charts' off steps; the demand of an
  // unconfigured turbine (no steam map) reads 0.
  const std::pair<const char*, double> values[] = {
      {"HP_LIMTER.HP_RAMP.RAMP", 0},
      {"LP_LIMTER.LP_RAMP.RAMP", 0},
      {"IFACE_OUT_EXT_DMD.DMD_SP.A_NAME", 0},
  };
  ASSERT_NO_FATAL_FAILURE(s->expect_reals(values));
}

}  // namespace
