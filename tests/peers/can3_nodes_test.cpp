// Network B's nodes in the running controller: with no node on the bus, the
// first opening's reset starts every node's start-up, which ends without a
// boot-up (identity fault, never started), and the link supervision reports
// the silent bus; a service tool reads it all over TCP.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "support/service_reads.h"

namespace {

TEST(CanNodesRunning, NodesWithoutABootUpEndTheirStartUpWithAnIdentityFault) {
  const test_support::ServedController* s = nullptr;
  ASSERT_NO_FATAL_FAILURE(test_support::shared_controller(&s));
  const std::vector<std::string> names = {
      "CNFG_CAN2.KO_NODE3_RTD_8C.ID_FAULT", "CNFG_CAN2.KO_NODE3_RTD_8C.CFG_FAULT", "CNFG_CAN2.KO_NODE1_AIO.ACTIVE",
      "CNFG_CAN2.CAN2_P_STAT.LNK_ALM", "CNFG_CAN2.NTW1_STATE.I_NAME", "CNFG_CAN2.STAT_5.EQ"};
  std::map<std::string, long> v;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  do {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    v.clear();
    s->read_integers(names, &v);
  } while (v["CNFG_CAN2.KO_NODE3_RTD_8C.ID_FAULT"] != 1 && std::chrono::steady_clock::now() < end);
  EXPECT_EQ(v["CNFG_CAN2.KO_NODE3_RTD_8C.ID_FAULT"], 1);
  EXPECT_EQ(v["CNFG_CAN2.KO_NODE3_RTD_8C.CFG_FAULT"], 1);
  EXPECT_EQ(v["CNFG_CAN2.KO_NODE1_AIO.ACTIVE"], 0);
  EXPECT_EQ(v["CNFG_CAN2.CAN2_P_STAT.LNK_ALM"], 1);
  EXPECT_EQ(v["CNFG_CAN2.NTW1_STATE.I_NAME"], 2);
}

}  // namespace
