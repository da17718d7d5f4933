// The two-level analog alarms and the RTD node in the running controller: the
// setpoints in effect, the RTD channels' values and the lost node's fault read
// over TCP, with the alarm and channel settings in the interface definition.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "support/command.h"
#include "support/service_reads.h"

namespace {

using test_support::python;
using test_support::run;

TEST(Ai3Controller, ServesTheAlarmsAndTheRtdChannels) {
  test_support::ServedController s;
  ASSERT_TRUE(s.start());
  ASSERT_TRUE(s.fetch_definition());
  test_support::Controller& controller = s.controller();
  auto& items = s.items;
  ASSERT_FALSE(items.empty());

  const auto read = [&](const std::string& name) { return s.read_real(name); };
  // The client reads every item as a 32-bit real: an integer or a boolean
  // comes back as the real with the same bits.
  const auto read_int = [&](const std::string& name) { return s.read_real_bits(name); };
  // PV1 watches function 1: its substitute range top 50 limits both setpoints.
  EXPECT_EQ(read("AI_EVENT.PV1.ALM_SP1_MAX.A_MIN"), 50.0);
  EXPECT_EQ(read("AI_EVENT.PV1.ALM_SP2_MAX.A_MIN"), 50.0);
  // The RTD node is not on the network; settings as configured.
  EXPECT_EQ(read("KO3_RTD.CNFG_RTD_3.RANGE_HI.A_NAME"), 1500.0);
  EXPECT_EQ(read("KO3_RTD.CNFG_RTD_5.MOD_MULT.A_NAME"), 1.0);
  EXPECT_EQ(read_int("KO3_RTD.CNFG_RTD_2.FUN_NUM.SAMP_ITUNE"), 1);
  const double c = read("KO3_RTD.CNFG_RTD_4.TEMP_C.A_NAME");
  EXPECT_GT(c, 0.0) << "tending to the substitute value";

  struct Param {
    const char* name;
    int write_level;
    const char* initial;
  } params[] = {
      {"AI_EVENT.PV3.ALM_SP1.QT_ALM_SP1", 2, "60"},
      {"AI_EVENT.EXH_PRESS.HYSTER.QT_HYSTER", 2, "-3"},
      {"KO1_AIO.AI_1_EVENT.MSG.QT_MSG_EVENT1", 0, "KO1_AI_1 Event1 Message"},
      {"KO3_RTD.RTD_8_EVENT.SPDENA.QT_SPDENA_HYSTER", 2, "10"},
      {"KO3_RTD.CNFG_RTD_1.FUNCT.QT_RTD_FUNCT", 3, "1"},
      {"KO3_RTD.CNFG_RTD_6.TAG.QT_TAG", 1, "RTD_6"},
      {"KO3_RTD.RTD_2.LATCH_DLY", 0, "0.2"},
  };
  for (const Param& p : params) {
    SCOPED_TRACE(p.name);
    ASSERT_TRUE(items.count(p.name));
    EXPECT_EQ(items[p.name].write_level, p.write_level);
    EXPECT_EQ(items[p.name].initial, p.initial);
  }
  EXPECT_EQ(controller.stop(SIGINT), 0);
}

}  // namespace
