// The running controller serves the gain, droop and control-mode sheets:
// their tunables are listed with the sheets' initial values, and their values
// read over TCP are those of an unconfigured unit: the first gain-curve point
// stands at its saved speed and the droop capacity range is 0 to 100 %.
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

TEST(Tc4Controller, ServesGainsDroopAndTheReferenceLogic) {
  const test_support::ServedController* s = nullptr;
  ASSERT_NO_FATAL_FAILURE(test_support::shared_controller(&s));
  const auto& items = s->items;

  const std::pair<const char*, double> initial[] = {
      {"SPD_DYN.P_OFFLINE.TUNE", 5},       {"SPD_DYN.SPD_GT_MIN.HYSTER", -50}, {"SPD_GAINS.ONLIN_SP2.TUNE", 3690},
      {"SPD_GAINS.OPTI_CMPLT.IN_2", 16},   {"DROOP.F_MIN_LOAD.TUNE", 10},      {"DROOP.GEN_BRKR_DELAY.NEG_DTIME", 5},
      {"DROOP.LOAD_PCT_LAG.LAG_TAU", 2.5}, {"SPDC.LAG_SPEED.LAG_TAU", 5},      {"SPDC.FSPD_ONLIN.TUNE", 10},
      {"IFACE_IN_SPEED.ONLINE_DB.IN", 0},
  };
  for (const auto& [name, value] : initial) {
    const auto it = items.find(name);
    ASSERT_NE(it, items.end()) << name;
    ASSERT_TRUE(it->second.has_initial) << name;
    EXPECT_DOUBLE_EQ(std::stod(it->second.initial), value) << name;
  }

  // The level compares of the reference logic are served.
  for (const char* name : {"SPDC.NO_IDLE.AND", "SPDC.SR__GE_L1.A_COMPARE", "SPDC.SR__GE_RAT.A_EQUAL",
                           "SPDC.SR__LT_RAT.NOT", "SPDC.IDLE_3_CMPL.AND", "SPDC.SPD_LT_L2.NOT"})
    EXPECT_NE(items.find(name), items.end()) << name;

  const std::pair<const char*, double> values[] = {
      {"SPDC.SUB_1.SUBTRACT", 0},        {"SPDC.S3CONFORTE.A_NAME", 10}, {"SPD_GAINS.SPD_SETPT1.A_NAME", 3600},
      {"SPD_GAINS.PT1_X.SUBTRACT", 3590}, {"DROOP.MAX_CAP.A_NAME", 100},
  };
  ASSERT_NO_FATAL_FAILURE(s->expect_reals(values));
}

}  // namespace
