// The CAN networks in the running controller: once every rate group has run
// the chassis cycle opens the three ports, and a service tool reads the network
// blocks' state and settings over TCP.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "support/service_reads.h"

namespace {

TEST(CanNetworksRunning, PortsOpenAndTheBlocksAreServed) {
  const test_support::ServedController* s = nullptr;
  ASSERT_NO_FATAL_FAILURE(test_support::shared_controller(&s));
  const std::vector<std::string> names = {
      "CNFG_CAN1.NETWORK1.STATE", "CNFG_CAN2.CAN2_NTW1.STATE", "CNFG_CAN3.NETWORK3.STATE",
      "CNFG_CAN3.NETWORK3.QT_CAN3_ID", "CNFG_CAN3.PWR_MGMT_BAUD.QT_CAN3_BAUD", "CNFG_CAN3.NETWORK3.BUS_OFF",
      "CNFG_CAN3.CAN3_PORT.VERSION"};
  std::map<std::string, long> v;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  do {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    v.clear();
    s->read_integers(names, &v);
  } while (v["CNFG_CAN3.NETWORK3.STATE"] != 2 && std::chrono::steady_clock::now() < end);
  EXPECT_EQ(v["CNFG_CAN1.NETWORK1.STATE"], 2);
  EXPECT_EQ(v["CNFG_CAN2.CAN2_NTW1.STATE"], 2);
  EXPECT_EQ(v["CNFG_CAN3.NETWORK3.STATE"], 2);
  EXPECT_EQ(v["CNFG_CAN3.NETWORK3.QT_CAN3_ID"], 55);
  EXPECT_EQ(v["CNFG_CAN3.PWR_MGMT_BAUD.QT_CAN3_BAUD"], 3);
  EXPECT_EQ(v["CNFG_CAN3.NETWORK3.BUS_OFF"], 0);
  EXPECT_EQ(v["CNFG_CAN3.CAN3_PORT.VERSION"], 3);
}

}  // namespace
