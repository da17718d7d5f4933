// The running controller serves the feed-forward, ratio tuning and extraction
// simulator sheets: their tunables are listed with the sheets' initial values,
// and over TCP the ratio tuning block reads ready (status 1, no fault), the
// simulated load with the breakers open its 0.1 kW, and the feed-forward bias
// 0 while feed-forward is off.
#include <gtest/gtest.h>

#include <utility>

#include "support/service_reads.h"

namespace {

TEST(Tc13Controller, ServesFeedForwardRatioTuningAndSimulatorPins) {
  const test_support::ServedController* s = nullptr;
  ASSERT_NO_FATAL_FAILURE(test_support::shared_controller(&s));

  const std::pair<const char*, double> initial[] = {
      {"FORWARD.LAG_BOOST.LAG_TAU", 0.5},       {"FORWARD.BOOST_LAG.IN_2", 3},
      {"OPTI_RATIO.ENA_OPTI.D_TIME", 500},      {"EXTRACT_SIM.SPD_LAG.LAG_TAU", 0.2},
      {"EXTRACT_SIM.INL_SCALE.IN_4", 0.25},     {"EXTRACT_SIM.ZERO_S_VAL.IN", 10},
  };
  ASSERT_NO_FATAL_FAILURE(s->expect_initial_values(initial));

  const std::pair<const char*, long> ints[] = {{"OPTI_RATIO.RUN_OPTI_RATIO.STATUS", 1},
                                               {"OPTI_RATIO.RUN_OPTI_RATIO.FAULT", 0},
                                               {"OPTI_RATIO.OPTI_RATIO_STATUS.I_NAME", 1}};
  ASSERT_NO_FATAL_FAILURE(s->expect_integers(ints));
  const std::pair<const char*, double> reals[] = {{"OPTI_RATIO.RUN_OPTI_RATIO.DEBUG", 1},
                                                  {"EXTRACT_SIM.KW_LOAD_SIM.A_NAME", 0.1},
                                                  {"FORWARD.SW_DPC_FW.A_SW", 0}};
  ASSERT_NO_FATAL_FAILURE(s->expect_reals(reals));
}

}  // namespace
