// The positioner device blocks on the real stack against a positioner double
// on network A's simulated bus: the network sheets set network A up, the
// chassis cycle opens it, the network block makes it operational; then the
// double's messages reach the decoded pins and the demand message reaches the
// double every pass.
#include <gtest/gtest.h>

#include <memory>

#include "application/can_nodes/qkt_node.h"
#include "board/VantaMasterChassis.h"
#include "can3_bench.h"
#include "canopen/canopen_mscan.h"
#include "canopen/canopen_obj_dctn.h"
#include "canopen/canopen_pdo.h"
#include "canopen/rx_take.h"
#include "host/can_bus.h"
#include "host/platform_services.h"
#include "host/positioner_double.h"

namespace {

class Can2Double : public ::testing::Test {
 protected:
  void SetUp() override {
    host::can_bus_reset();
    host::reset_all();
    VmeMasterController = 1;
    CANControllerMemory = {};
    bind_real_can_stack();
    bind_real_node_stack();
    // As the loader binds them: network A's received PDOs under the lock, its
    // transmit records and the stack's immediate send.
    qkt_node_stack = {
        [](int slot, std::uint8_t* data) {
          return canopen_rx::take_rx_pdo(RxPdoBufferA[static_cast<std::size_t>(slot)], data);
        },
        [](int pdo) { return COAFifoTx[static_cast<std::size_t>(pdo - 1)].data(); },
        [](int pdo, int length) {
          return CanOpenSendPdoNow(0, static_cast<std::uint16_t>(pdo), static_cast<std::uint16_t>(length));
        },
    };
    ChassisReset();
    b_ = std::make_unique<Can1Bench>();
    b_->set("CNFG_CAN1.QKT1_NOD_ID.I_NAME", 10);
    b_->set("CNFG_CAN1.QKT2_NOD_ID.I_NAME", 11);
    qkt_ = std::make_unique<host::PositionerDouble>(0, 10);
    init_can_protocols();
  }
  void TearDown() override {
    for (int port = 0; port < 3; ++port) CanOpenClose(port);
    host::can_bus_reset();
    host::reset_all();
    CanOpenInit(nullptr, 0);
    CanOpenDriverAttachGetCanOpenImageCallBack(nullptr);
    VmeMasterController = 0;
    AllRgExecutedwMMM = 0;
    qkt_node_stack_reset();
    unbind_node_stack();
    b_.reset();
  }
  // One 5 ms tick: network A's receive cycle before each 10 ms pass, the bus,
  // the double, one chassis cycle.
  void tick() {
    if (ticks_ % 2 == 0) CanOpen(0, 10);
    b_->run_ms(5);
    host::can_bus_run();
    qkt_->serve();
    host::can_bus_run();
    if (b_->bench().passes(RateGroup::R160) >= 1) AllRgExecutedwMMM = 1;
    ChassisCycle();
    host::can_bus_run();
    ++ticks_;
  }
  void run_ms(int ms) {
    for (int t = 0; t < ms / 5; ++t) tick();
  }

  std::unique_ptr<Can1Bench> b_;
  std::unique_ptr<host::PositionerDouble> qkt_;
  int ticks_ = 0;
};

TEST_F(Can2Double, MessagesAndDemandCrossTheBus) {
  run_ms(1500);
  ASSERT_EQ(b_->get("CNFG_CAN1.NETWORK1.STATE"), 2);
  ASSERT_EQ(b_->get("CNFG_CAN1.QKT1.MSG1IDOUT"), 0x180 + 10);
  // Function 1: no demand, count 2500; the demand goes out every 10 ms.
  const auto demands = qkt_->received(0x200);
  ASSERT_GT(demands.size(), 20u);
  EXPECT_EQ(demands.back(), (std::vector<std::uint8_t>{0xC4, 0x09, 0x00, 0x00}));
  const std::size_t before = demands.size();
  for (int k = 0; k < 10; ++k) {
    qkt_->send_message(1, {0x24, 0xF4, 0xF4, 0x7E, 0x10, 0, 0, 0});
    run_ms(10);
  }
  EXPECT_NEAR(static_cast<double>(qkt_->received(0x200).size() - before), 10, 1);
  EXPECT_NEAR(b_->get("CNFG_CAN1.QKT1.POS_FDBK"), 100.002, 0.001);
  EXPECT_EQ(b_->get("CNFG_CAN1.QKT1.QKT_AL"), 1);
  EXPECT_EQ(b_->get("CNFG_CAN1.QKT1.MSG_TO1"), 0);
  // The double falls silent: message 1 times out after 40 ms.
  run_ms(60);
  EXPECT_EQ(b_->get("CNFG_CAN1.QKT1.MSG_TO1"), 1);
  EXPECT_EQ(b_->get("CNFG_CAN1.QKT1.POS_FDBK"), 0);
}

}  // namespace
