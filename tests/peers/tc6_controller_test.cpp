// The running controller serves the ratio enable and transfer, priority,
// in-control, steam-map and K-value sheets: their settings listed with their
// initial values, and their values, with nothing configured, read over TCP by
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

TEST(Tc6Controller, ServesTheTransferPrioritiesAndKValues) {
  const test_support::ServedController* s = nullptr;
  ASSERT_NO_FATAL_FAILURE(test_support::shared_controller(&s));
  const std::string port = s->port();
  const auto& items = s->items;
  std::string out;

  const std::pair<const char*, double> settings[] = {
      {"K_VALS.K4_ADJ.QT_K4_ADJ", 355},  // the tunable TUNE under its service item
      {"IN_CNTL_PID.DLY_LSS1.DLY_TIME", 0.5},
      {"RATIO_XFER.SPD_RATLIM.TUNE", 3500},
      {"RATIO_ENBL.EXT_ENBL_DLY.NO", 0.42},
  };
  for (const auto& [name, initial] : settings) {
    const auto it = items.find(name);
    ASSERT_NE(it, items.end()) << name;
    EXPECT_DOUBLE_EQ(std::stod(it->second.initial), initial) << name;
  }

  // Leaving the power-up lock samples the map of the unconfigured turbine
  // (all coefficients 0) into the coefficients in use, each held at its
  // tunable's minimum; the ramp stands at 0; with the transfer time's 30 s
  // its rate is 1/30; the limiter's S0 of 2000 is 10 % of the
  // map's S_MAX of 20000.
  const std::pair<const char*, double> values[] = {
      {"IFACE_OUT_RATIO.K4_SEL.A_NAME", 0.001},
      {"IFACE_OUT_RATIO.K5_SEL.A_NAME", 0},
      {"RATIO_XFER.RATIO_XFER.RAMP", 0},
      {"RATIO_XFER.RATIO_XFER_RATE.DIVIDE", 1.0 / 30},
      {"MAP.HP_0_NORM_MLT.MULTIPLY", 10},
  };
  ASSERT_NO_FATAL_FAILURE(s->expect_reals(values));
}

}  // namespace
