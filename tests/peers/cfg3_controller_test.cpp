// The channel and valve-driver checks in the running controller: the service
// tool finds their switches in the interface definition with their defaults
// and levels, and reads their findings over TCP with the independent client.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <utility>

#include "support/command.h"
#include "support/service_reads.h"

namespace {

using test_support::python;
using test_support::run;

TEST(Cfg3Controller, ServesTheChannelAndDriverChecks) {
  const test_support::ServedController* s = nullptr;
  ASSERT_NO_FATAL_FAILURE(test_support::shared_controller(&s));
  const auto& items = s->items;

  // The switches: relay 1's error slot and the network A / positioner use
  // settings under their service names, with their defaults.
  for (const auto& [name, initial] : {std::pair<const char*, const char*>{"CNFG_CHECK_BO.RLY1ER.IN", "false"},
                                      std::pair<const char*, const char*>{"CNFG_CAN1.CAN1_USED.QT_CAN1", "false"},
                                      std::pair<const char*, const char*>{"CNFG_CAN1.CNFG_B_QKT1.QT_QKT1", "false"},
                                      std::pair<const char*, const char*>{"CNFG_CAN1.CNFG_B_QKT2.QT_QKT2_A_BKUP", "true"}}) {
    const auto it = items.find(name);
    ASSERT_NE(it, items.end()) << name;
    EXPECT_EQ(it->second.initial, initial) << name;
  }

  // Findings of the default configuration, which do not depend on sheets
  // still missing: network A and the positioners unused (the default true
  // entries copied during the power-up configuration period), relay 1 clear,
  // load source 1 below 5.
  const std::pair<const char*, long> expected[] = {{"CNFG_CAN1.CAN1_USE.B_NAME", 0},
                                                   {"CNFG_CAN1.CAN1_QKT1_NOT_USED.OR", 1},
                                                   {"CNFG_CAN1.CNFG_B_QKT2.LIST_2", 1},
                                                   {"CNFG_CAN1.LP_CAN.OR", 0},
                                                   {"CNFG_CHECK_BO.RLY1ER.B_NAME", 0},
                                                   {"CONF_CHECK.REDUND_KW.LT", 1},
                                                   {"CONF_CHECK.TRAX2_AI_BKUP.B_NAME", 0}};
  ASSERT_NO_FATAL_FAILURE(s->expect_integers(expected));
}

}  // namespace
