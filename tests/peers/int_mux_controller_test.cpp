// The running controller serves the output-side multiplexer values: the
// level-switch values, the analog-output slots the trend page reads, the
// auxiliary in-control flag and its delay times, read over TCP by the
// service tool's client.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "support/service_reads.h"

namespace {

TEST(IntMuxController, ServesTheMultiplexerValues) {
  const test_support::ServedController* s = nullptr;
  ASSERT_NO_FATAL_FAILURE(test_support::shared_controller(&s));
  const auto& items = s->items;

  for (const char* name : {"BO_MUX.DLY_LSS2.DLY_TIME", "BO_MUX.DLY_LSS2.NEG_DTIME"}) {
    const auto it = items.find(name);
    ASSERT_NE(it, items.end()) << name;
    EXPECT_DOUBLE_EQ(std::stod(it->second.initial), 0.5) << name;
  }

  const auto read = [&](const char* name) { return s->read_real(name); };

  EXPECT_DOUBLE_EQ(read("BO_MUX.DLY_LSS2.DLY_TIME"), 0.5);
  // The ratio limiter's demands move while it settles: served, compared on
  // the bench only.
  for (const char* name : {"AO_MUX.S_TERM_DEMAND.A_NAME", "AO_MUX.P_TERM_DEMAND.A_NAME", "AO_MUX.Q_TERM_DEMAND.A_NAME",
                           "AO_MUX.R_TERM_DEMAND.A_NAME", "BO_MUX.AUX_CTRL.B_NAME", "BO_MUX.AUTO_HALT.B_NAME"})
    EXPECT_TRUE(items.count(name)) << name;
  // At rest the values stand still: each level-switch value, its list entry
  // and the analog-output slot it copies agree.
  const char* const same[][3] = {
      {"BO_MUX.LSW_ACTUAL_SPEED.A_NAME", "BO_MUX.SEL_LSW.LIST_2", "AO_MUX.SPEED.A_NAME"},
      {"BO_MUX.LSW_AUXILIARY_INPUT.A_NAME", "BO_MUX.SEL_LSW.LIST_8", "AO_MUX.AUX_INPUT.A_NAME"},
      {"BO_MUX.LSW_AUXILIARY_SETPOINT.A_NAME", "BO_MUX.SEL_LSW.LIST_9", "CUST_TREND.TREND_VARS.LIST_18"},
      {"AO_MUX.RMT_CASC.A_NAME", "AO_MUX.SEL_OUTS.LIST_10", "CUST_TREND.TREND_VARS.LIST_16"},
  };
  for (const auto& row : same) {
    const double v = read(row[0]);
    EXPECT_DOUBLE_EQ(read(row[1]), v) << row[1];
    EXPECT_DOUBLE_EQ(read(row[2]), v) << row[2];
  }
}

}  // namespace
