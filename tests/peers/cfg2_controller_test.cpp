// The configuration checks in the running controller: the service tool finds
// the checks' switches in the interface definition with their defaults, and
// reads the checks' findings over TCP with the independent client.
#include <gtest/gtest.h>
#include <signal.h>

#include <map>
#include <sstream>
#include <string>
#include <utility>

#include "support/command.h"
#include "support/service_reads.h"

namespace {

using test_support::python;
using test_support::run;

TEST(Cfg2Controller, ServesTheConfigurationChecks) {
  const test_support::ServedController* s = nullptr;
  ASSERT_NO_FATAL_FAILURE(test_support::shared_controller(&s));
  const auto& items = s->items;

  // The switches of the checks, saved booleans with their defaults.
  for (const auto& [name, initial] : {std::pair<const char*, const char*>{"CNFG_CHECK_BI.DI01CFG_ER.IN", "false"},
                                      std::pair<const char*, const char*>{"CNFG_CHECK_CASC.SPD_MIN_ER.IN_4", "true"},
                                      std::pair<const char*, const char*>{"CNFG_CHECK.USE_EXH_PRES.IN_2", "false"}}) {
    const auto it = items.find(name);
    ASSERT_NE(it, items.end()) << name;
    EXPECT_EQ(it->second.initial, initial) << name;
  }

  // Findings of the default configuration: no duplicate discrete-input
  // function, input 1's slot clear, fewer than two devices on CAN network 3,
  // read as a tool reads integers and booleans.
  const std::pair<const char*, long> expected[] = {{"CNFG_DUP_CHK_BI.BI_FUNCT_EQ.EQ", 1},
                                                   {"CNFG_CHECK_BI.DUPLICATDI.B_NAME", 0},
                                                   {"CNFG_CHECK_BI.DI01CFG_ER.B_NAME", 0},
                                                   {"CNFG_CHECK.CAN3_GT_1.LT", 1},
                                                   {"CNFG_CHECK.CAN3_SUM.I_ADD", 0}};
  ASSERT_NO_FATAL_FAILURE(s->expect_integers(expected));
}

}  // namespace
