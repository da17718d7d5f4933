// The baud search of network C on the real stack, against a device on the
// simulated bus that talks at 125 kbit/s only: the chassis cycle's network
// check reopens the port at each stored code when the operator resets the
// link fault, until frames arrive.
#include <gtest/gtest.h>

#include <vector>

#include "can1_bench.h"
#include "canopen/canopen_mscan.h"
#include "host/can_bus.h"
#include "host/platform_services.h"

namespace {

class CanBaudSearch : public ::testing::Test {
 protected:
  void SetUp() override {
    host::can_bus_reset();
    host::reset_all();
    VmeMasterController = 1;
    CANControllerMemory = {};
    host::can_bus_set_bit_rate(2, 125'000);
    peer_ = host::can_test_node_add(2, 125'000);
    bind_real_can_stack();
    b_.set("MASTER.IO_LOCK_OR_PWR.B_NAME", 1);
    b_.set("CNFG_CAN3.CNFG_B_VQR.IN_1", 1);  // the relay is used on network C
    init_can_protocols();
  }
  void TearDown() override {
    for (int port = 0; port < 3; ++port) CanOpenClose(port);
    host::can_bus_reset();
    host::reset_all();
    CanOpenInit(nullptr, 0);
    CanOpenDriverAttachGetCanOpenImageCallBack(nullptr);
    VmeMasterController = 0;
  }

  // One 5 ms tick of the controller: the rate groups due, the peer's frame every
  // 10 ms, the bus, and one chassis cycle.
  void tick() {
    b_.run_ms(5);
    if (++ticks_ % 2 == 0) {
      host::CanBusFrame f;
      f.id = 0x714;  // the relay's heartbeat, operational
      f.length = 1;
      f.data[0] = 5;
      host::can_test_node_send(peer_, f);
    }
    host::can_bus_run();
    if (b_.bench().passes(RateGroup::R160) >= 2) AllRgExecutedwMMM = 1;
    COpenNtwCheckCNFG_CAN1_NETWORK1_11188();
    COpenNtwCheckCNFG_CAN2_CAN2_NTW1_4827();
    COpenNtwCheckCNFG_CAN3_NETWORK3_11339();
  }
  void run_ms(int ms) {
    for (int t = 0; t < ms / 5; ++t) tick();
  }

  Can1Bench b_;
  int peer_ = -1;
  int ticks_ = 0;
};

TEST_F(CanBaudSearch, StepsTheStoredCodeUntilTheLinkIsHealthy) {
  run_ms(2000);
  EXPECT_EQ(b_.get("CNFG_CAN3.NETWORK3.STATE"), 2);
  EXPECT_EQ(host::can_controller_bit_rate(2), 1'000'000u);  // the stored code 3
  EXPECT_EQ(b_.get("CNFG_CAN3.P_STAT.LNK_ERR"), 1);

  b_.set("CNFG_CAN3.FIND_BAUD.ENBL_PULSE.IN_1", 1);
  run_ms(320);
  b_.set("CNFG_CAN3.FIND_BAUD.ENBL_PULSE.IN_1", 0);
  std::vector<int> codes = {static_cast<int>(b_.get("CNFG_CAN3.PWR_MGMT_BAUD.TUNE"))};
  for (int ms = 0; ms < 30000 && b_.get("CNFG_CAN3.FIND_BAUD.ENABLED") == 1; ms += 5) {
    tick();
    const int code = static_cast<int>(b_.get("CNFG_CAN3.PWR_MGMT_BAUD.TUNE"));
    if (code == codes.back()) continue;
    codes.push_back(code);
    // The operator resets the link fault: the port reopens with the new code.
    run_ms(200);
    b_.set("RESET.RESET.B_NAME", 1);
    run_ms(80);
    b_.set("RESET.RESET.B_NAME", 0);
  }
  EXPECT_EQ(codes, (std::vector<int>{1, 2, 3, 0}));
  EXPECT_EQ(b_.get("CNFG_CAN3.FIND_BAUD.ENABLED"), 0);
  EXPECT_EQ(b_.get("CNFG_CAN3.FIND_BAUD.FOUND_BAUD"), 1);
  EXPECT_EQ(b_.get("CNFG_CAN3.FIND_BAUD.TIME_OUT"), 0);
  EXPECT_EQ(host::can_controller_bit_rate(2), 125'000u);
  EXPECT_EQ(b_.get("CNFG_CAN3.P_STAT.LNK_ERR"), 0);
  EXPECT_GT(b_.get("CNFG_CAN3.NETWORK3.CAN_LOAD"), 0);
}

}  // namespace
