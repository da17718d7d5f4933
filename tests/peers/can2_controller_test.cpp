// The running controller serves the valve positioners' pins: their settings
// are listed with the sheets' initial values and write levels, and over TCP
// an unused positioner (function 1) hands no demand on and a silent
// positioner's current reads 0.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "support/service_reads.h"

namespace {

TEST(Can2Controller, ServesThePositionerPins) {
  const test_support::ServedController* s = nullptr;
  ASSERT_NO_FATAL_FAILURE(test_support::shared_controller(&s));

  const std::pair<const char*, double> initial[] = {
      {"CNFG_CAN1.QKT1.TIMEOUT1", 40},
      {"CNFG_CAN1.QKT2.TIMEOUT2", 4000},
      {"CNFG_CAN1.QKT1.TRK_SD_LIM", 10},
      {"CNFG_CAN1.QKT2.RES_MX_DF2", 2},
      {"CNFG_CAN1.P_STAT.E_TIMEOUT", 40},
      {"CNFG_CAN1.P_STAT.A_TIMEOUT", 20},
      {"CNFG_CAN1.QKT_DEVICE_1.ACT_FORCE.RATE", 1000},
      {"CNFG_CAN1.QKT_DEVICE_2.RST_FRC.DLY_TIME", 0.5},
      {"CNFG_CAN1.QKT_DEVICE_2.GOTO_OS.DLY_TIME", 0.32},
      {"CNFG_CAN1.QKT_DEVICE_1.ENTR_SETPT.QT_FORCE_GOTO", 0},
  };
  ASSERT_NO_FATAL_FAILURE(s->expect_initial_values(initial));
  EXPECT_EQ(s->items.at("CNFG_CAN1.QKT_DEVICE_1.ENTR_SETPT.QT_FORCE_GOTO").write_level, 2);

  // With no positioner on the bus, message 1 has timed out and its values
  // read 0; function 1 hands no demand on.
  const std::pair<const char*, double> served[] = {{"CNFG_CAN1.QKT_DEVICE_2.DEMAND.A_NAME", 0},
                                                   {"CNFG_CAN1.QKT1.CUR_FDBK", 0},
                                                   {"CNFG_CAN1.QKT2.TRK_ALM_TM", 60},
                                                   {"CNFG_CAN1.QKT_DEVICE_1.ACT_FORCE.RATE", 1000}};
  ASSERT_NO_FATAL_FAILURE(s->expect_reals(served));
}

}  // namespace
