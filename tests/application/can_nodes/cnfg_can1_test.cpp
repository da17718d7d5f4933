// The positioner channel block: function selection, the demand and shutdown
// handed on, and the stroke-test forcing.
//
// The positioner device blocks on the real stack against a positioner double
// on network A's simulated bus: the network sheets set network A up, the
// chassis cycle opens it, the network block makes it operational; then the
// double's messages reach the decoded pins and the demand message reaches the
// double every pass.
//
// The positioners' fault lists, status flags and alarm lists, and the fault
// routing by function.
//
// The positioner pieces in the whole application: the stubs they still read,
// and where they run in the 10 ms and 40 ms passes.
//
// The positioners' messages on network A: decoding of the eight received
// messages, the demand message, message supervision and the link supervision.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "application/can_nodes/qkt_node.h"
#include "board/VantaMasterChassis.h"
#include "canopen/canopen_mscan.h"
#include "canopen/canopen_obj_dctn.h"
#include "canopen/canopen_pdo.h"
#include "canopen/rx_take.h"
#include "host/can_bus.h"
#include "host/platform_services.h"
#include "host/positioner_double.h"
#include "support/link_checks.h"
#include "tests/application/can_nodes/can_nodes.h"

namespace {

const std::string kDev = "CNFG_CAN1.QKT_DEVICE_1.";

// Function in effect, as sampling in configuration mode leaves it.
void function(Can2Bench& b, const std::string& dev, int f) {
  b.set(dev + "ACT_FUNCTION.TUNE", f);
  b.set(dev + "ACT_FUNCTION.SAMP_ITUNE", f);
}

// Forcing enabled (stroke latch on, calibration mode) at the force rate
// `rate` %/s, after the start-up pulses have run out.
void forcing(Can2Bench& b, double rate) {
  b.set("CNFG_ACT.ACT_FORCE_RATE.SAMP_TUNE", rate);
  b.set("CALMODE.NOTCALMODE.B_NAME", 0);
  b.pass(100);
  b.set("HP_DRIVER.STRK_LTCH.LATCH_R", 1);
  b.pass();
}

TEST(Can2Channel, FunctionPicksDemandShutdownAndText) {
  Can2Bench b;
  b.open_network();
  b.set("IFACE_OUT_VLV.HP_DMD.A_NAME", 31);
  b.set("IFACE_OUT_VLV.HP2_DMD.A_NAME", 42);
  b.set("IFACE_OUT_VLV.LP_DMD.A_NAME", 53);
  b.set("DRVR_REDUN.N_SD_DRVB.AND", 1);
  b.set("DRVR_LP.SDDRV.B_NAME", 1);
  // Function 1 (not used) at start: no demand, always shut down.
  b.pass();
  EXPECT_EQ(b.get(kDev + "DEMAND.A_NAME"), 0);
  EXPECT_EQ(b.get(kDev + "SD.B_NAME"), 1);
  EXPECT_EQ(b.text(kDev + "FUNCT_STRG.S_NAME"), "Not Used");
  const struct {
    int f;
    double demand;
    int sd;
    const char* text;
  } cases[] = {{2, 31, 0, "HP Demand"}, {3, 42, 1, "HP2 Demand (Split Valve)"}, {4, 53, 1, "LP Demand"}};
  for (const auto& c : cases) {
    function(b, kDev, c.f);
    b.pass();
    EXPECT_FLOAT_EQ(b.get(kDev + "DEMAND.A_NAME"), c.demand) << c.f;
    EXPECT_FLOAT_EQ(b.get("CNFG_CAN1.SIM_MODE1.A_SW"), c.demand) << c.f;
    EXPECT_EQ(b.get(kDev + "SD.B_NAME"), c.sd) << c.f;
    EXPECT_EQ(b.text(kDev + "FUNCT_STRG.S_NAME"), c.text);
    EXPECT_EQ(b.get(kDev + "FUNCT_INT.I_NAME"), c.f);
  }
  // A function outside 1-4 keeps the demand and the shutdown; the text reads
  // "Not Used".
  function(b, kDev, 7);
  b.set("IFACE_OUT_VLV.LP_DMD.A_NAME", 60);
  b.pass();
  EXPECT_FLOAT_EQ(b.get(kDev + "DEMAND.A_NAME"), 53);
  EXPECT_EQ(b.text(kDev + "FUNCT_STRG.S_NAME"), "Not Used");
  // The simulator running the actuators hands 0 to the device block.
  function(b, kDev, 2);
  b.set("SPEED_SIM.SIM_MODE_ACTS.B_NAME", 1);
  b.pass();
  EXPECT_FLOAT_EQ(b.get(kDev + "DEMAND.A_NAME"), 31);
  EXPECT_EQ(b.get("CNFG_CAN1.SIM_MODE1.A_SW"), 0);
  EXPECT_EQ(b.get("CNFG_CAN1.QKT1.QKT"), 0);
}

TEST(Can2Channel, FunctionIsSampledOnlyInConfigurationMode) {
  Can2Bench b;
  const std::string dev2 = "CNFG_CAN1.QKT_DEVICE_2.";
  b.set("CNFG_CAN1.QKT2_FUNCT_INT.I_NAME", 3);
  b.set("CALMODE.CFG_SAMPL_OK.B_NAME", 1);  // a pulse outside configuration mode
  b.pass();
  EXPECT_EQ(b.get(dev2 + "ACT_FUNCTION.SAMP_ITUNE"), 1);
  b.set("CALMODE.CFG_SAMPL_OK.B_NAME", 0);
  b.set("MASTER.IO_LOCK_OR_PWR.B_NAME", 1);
  b.set(dev2 + "WIZ_ENA.IN", 1);
  b.set(dev2 + "WIZ_FUNCT.IN", 4);
  b.pass();
  b.set("CALMODE.CFG_SAMPL_OK.B_NAME", 1);
  b.pass();
  EXPECT_EQ(b.get(dev2 + "ACT_FUNCTION.TUNE"), 4);
  EXPECT_EQ(b.get(dev2 + "ACT_FUNCTION.SAMP_ITUNE"), 4);
  b.set("CALMODE.CFG_SAMPL_OK.B_NAME", 0);
  b.set("MASTER.IO_LOCK_OR_PWR.B_NAME", 0);
  b.set(dev2 + "WIZ_FUNCT.IN", 2);
  b.pass();
  b.set("CALMODE.CFG_SAMPL_OK.B_NAME", 1);
  b.pass();
  EXPECT_EQ(b.get(dev2 + "ACT_FUNCTION.SAMP_ITUNE"), 4);
  // Without the wizard the configured function is taken, clamped to 1-4.
  b.set("MASTER.IO_LOCK_OR_PWR.B_NAME", 1);
  b.set(dev2 + "WIZ_ENA.IN", 0);
  b.set("CNFG_CAN1.QKT2_FUNCT_INT.I_NAME", 9);
  b.set("CALMODE.CFG_SAMPL_OK.B_NAME", 0);
  b.pass();
  b.set("CALMODE.CFG_SAMPL_OK.B_NAME", 1);
  b.pass();
  EXPECT_EQ(b.get(dev2 + "ACT_FUNCTION.SAMP_ITUNE"), 4);
}

// Forced at 80 % with the selected demand at 20 %, the stroke latch drops:
// the demand returns in 10 % steps, the force set point is 0 at once.
TEST(Can2Channel, StrokeLatchDropReturnsTheDemandInTenPercentSteps) {
  Can2Bench b;
  function(b, kDev, 2);
  b.set("IFACE_OUT_VLV.HP_DMD.A_NAME", 20);
  forcing(b, 100);
  b.set(kDev + "ENTR_SETPT.TUNE", 80);
  b.write(kDev + "COMMANDS.IN_5", 1);
  b.pass(100);
  EXPECT_FLOAT_EQ(b.get(kDev + "FORCE_SETPT.RAMP"), 80);
  EXPECT_FLOAT_EQ(b.get(kDev + "DEMAND.A_NAME"), 80);
  EXPECT_EQ(b.get(kDev + "ACT_FORCE.FRC"), 1);
  b.write(kDev + "COMMANDS.IN_5", 0);
  b.set("HP_DRIVER.STRK_LTCH.LATCH_R", 0);
  for (double want : {70, 60, 50, 40, 30}) {
    b.pass();
    EXPECT_NEAR(b.get(kDev + "DEMAND.A_NAME"), want, 1e-4);
    EXPECT_EQ(b.get(kDev + "ACT_FORCE.FRC"), 1);
    EXPECT_EQ(b.get(kDev + "FORCE_SETPT.RAMP"), 0);
  }
  b.pass();
  EXPECT_FLOAT_EQ(b.get(kDev + "DEMAND.A_NAME"), 20);
  EXPECT_EQ(b.get(kDev + "ACT_FORCE.FRC"), 0);
}

// Outside calibration mode the set point still moves but the demand stays on
// the selected one.
TEST(Can2Channel, ForcingInhibitedOutsideCalibrationMode) {
  Can2Bench b;
  function(b, kDev, 4);
  b.set("IFACE_OUT_VLV.LP_DMD.A_NAME", 12);
  forcing(b, 100);
  b.set("CALMODE.NOTCALMODE.B_NAME", 1);
  b.write(kDev + "COMMANDS.IN_3", 1);  // go to maximum
  b.pass(50);
  EXPECT_NEAR(b.get(kDev + "FORCE_SETPT.RAMP"), 50, 1e-3);
  EXPECT_FLOAT_EQ(b.get(kDev + "DEMAND.A_NAME"), 12);
}

// Momentary raise held 2 s at 1 %/s: +2 %, stopping in the pass of release.
TEST(Can2Channel, RaiseHeldTwoSecondsGivesTwoPercent) {
  Can2Bench b;
  function(b, kDev, 2);
  forcing(b, 1);
  b.write(kDev + "COMMANDS.IN_1", 1);
  b.pass(200);
  EXPECT_EQ(b.get(kDev + "FORCE_SETPT.MOVING_UP"), 1);
  b.write(kDev + "COMMANDS.IN_1", 0);
  b.pass();
  const double held = b.get(kDev + "FORCE_SETPT.RAMP");
  EXPECT_NEAR(held, 2.0, 1e-3);
  EXPECT_EQ(b.get(kDev + "FRC_RSE.B_ACTION"), 0);
  b.pass(50);
  EXPECT_EQ(b.get(kDev + "FORCE_SETPT.RAMP"), held);
  EXPECT_EQ(b.get(kDev + "FORCE_SP.A_NAME"), held);
  EXPECT_NEAR(b.get(kDev + "DEMAND.A_NAME"), 2.0, 1e-3);
}

// Go-to set point 30: sampled during the pulse, ramps to 30, the action ends
// the pass after it arrives; a raise cancels a go-to.
TEST(Can2Channel, GoToSetPointAndRaiseCancelsIt) {
  Can2Bench b;
  function(b, kDev, 2);
  forcing(b, 10);
  EXPECT_EQ(b.get(kDev + "ENTR_SETPT.SAMP_TUNE"), 0);  // restarts at 0 on enabling
  b.set(kDev + "ENTR_SETPT.TUNE", 30);
  b.write(kDev + "COMMANDS.IN_5", 1);
  b.pass();
  EXPECT_EQ(b.get(kDev + "ENTR_SETPT_A_SW.A_SW"), 30);
  b.pass(39);
  b.set(kDev + "ENTR_SETPT.TUNE", 70);  // after the pulse: not taken
  int passes = 40;
  while (b.get(kDev + "FORCE_SETPT.RAMP") < 30 && passes < 1000) {
    b.pass();
    ++passes;
  }
  EXPECT_NEAR(passes, 300, 2);
  EXPECT_EQ(b.get(kDev + "FORCE_SETPT.P_LIM_3"), 1);
  EXPECT_EQ(b.get(kDev + "GOTO_CMD.B_ACTION"), 1);
  b.pass();
  EXPECT_EQ(b.get(kDev + "GOTO_CMD.B_ACTION"), 0);
  EXPECT_EQ(b.get(kDev + "FORCE_SETPT.RAMP"), 30);
  // A new go-to to 70, cancelled by a raise.
  b.write(kDev + "COMMANDS.IN_5", 0);
  b.pass(40);
  b.write(kDev + "COMMANDS.IN_5", 1);
  b.pass(10);
  EXPECT_EQ(b.get(kDev + "GOTO_CMD.B_ACTION"), 1);
  b.write(kDev + "COMMANDS.IN_1", 1);
  b.pass();
  EXPECT_EQ(b.get(kDev + "GOTO_CMD.B_ACTION"), 0);
  // The raise starts once the go-to of the previous pass no longer resets it.
  b.pass();
  EXPECT_EQ(b.get(kDev + "FRC_RSE.B_ACTION"), 1);
  EXPECT_EQ(b.get(kDev + "FORCE_SETPT.POS_SEL"), 2);
}

}  // namespace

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
    block_port.positioners = {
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
    block_port_reset();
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

namespace {

const std::string kLat = "CNFG_CAN1.QKT1_FLT_LAT.";

// Network A and both positioners used, frames arriving on the bus, message 1
// of both positioners arriving every pass; the use flags reach the 10 ms group.
struct Can2Faults : ::testing::Test {
  Can2Bench b;
  bool silent_bus = false;
  bool message1[2] = {true, true};
  std::uint8_t status1 = 0;  // status byte of positioner 1's message 1

  void SetUp() override {
    b.open_network();
    b.set("CNFG_CAN1.CAN1_USED.LIST_1", 1);
    b.set("CNFG_CAN1.CNFG_B_QKT1.LIST_1", 1);
    b.set("CNFG_CAN1.CNFG_B_QKT2.LIST_1", 1);
    b.set("SPEED_SIM.ACTFLTS_DIS.NOT", 1);
    run_ms(400);
    EXPECT_EQ(b.get(kLat + "LATCH1"), 0);
  }
  void feed() {
    if (!silent_bus) ++b.stack().rx_count;
    if (message1[0]) b.stack().receive(1, 1, {0xC4, 0x09, 0, 0, status1, 0, 0, 0});
    if (message1[1]) b.stack().receive(2, 1, {0xC4, 0x09, 0, 0, 0, 0, 0, 0});
  }
  // Every group, with the transfers, 10 ms at a time.
  void run_ms(int ms) {
    for (int t = 0; t < ms; t += 10) {
      feed();
      b.bench().run_ms(10);
    }
  }
  // 10 ms passes only.
  void pass(int n = 1) {
    for (int k = 0; k < n; ++k) {
      feed();
      b.pass();
    }
  }
};

TEST_F(Can2Faults, TimeOutLatchesTheCommunicationFaultAndRoutesIt) {
  b.set("CNFG_CAN1.QKT1_FUNCT_INT.I_NAME", 2);
  message1[0] = false;
  pass(3);
  EXPECT_EQ(b.get("CNFG_CAN1.QKT1_COMMFLT.AND"), 0);
  pass();
  EXPECT_EQ(b.get("CNFG_CAN1.QKT1_COMMFLT.AND"), 1);
  EXPECT_EQ(b.get(kLat + "SEL_3"), 1);
  EXPECT_EQ(b.get(kLat + "FIRST_ALM"), 3);
  EXPECT_EQ(b.get(kLat + "ALM_NO_3"), 1);
  EXPECT_EQ(b.get("CNFG_CAN1.QKT1_FLT.B_NAME"), 1);
  EXPECT_EQ(b.get("ACT_MUX.FLT_QKT.OUT_2"), 1);
  EXPECT_EQ(b.get("ACT_MUX.HP_FLT_QKTOUT.B_NAME"), 1);
  EXPECT_EQ(b.get("ACT_MUX.HP2_FLT_QKTOUT.B_NAME"), 0);
  // Message 1 resumes: the entry stays until the reset.
  message1[0] = true;
  pass(5);
  EXPECT_EQ(b.get("CNFG_CAN1.QKT1.MSG_TO1"), 0);
  EXPECT_EQ(b.get(kLat + "LOGICAL_OR"), 0);
  EXPECT_EQ(b.get(kLat + "SEL_3"), 1);
  EXPECT_EQ(b.get(kLat + "LATCH1"), 1);
  b.set("RESET.RESET.B_NAME", 1);
  pass();
  b.set("RESET.RESET.B_NAME", 0);
  EXPECT_EQ(b.get(kLat + "SEL_3"), 0);
  EXPECT_EQ(b.get(kLat + "FIRST_ALM"), 0);
  EXPECT_EQ(b.get("ACT_MUX.HP_FLT_QKTOUT.B_NAME"), 0);
}

// Link error and internal shutdown bit in one pass: numbered in input order.
TEST_F(Can2Faults, InputsLatchingTogetherAreNumberedInInputOrder) {
  silent_bus = true;
  pass(2);
  EXPECT_EQ(b.get("CNFG_CAN1.CAN1_FLT.AND"), 0);
  status1 = 0x08;
  pass();
  EXPECT_EQ(b.get("CNFG_CAN1.CAN1_FLT.AND"), 1);
  EXPECT_EQ(b.get(kLat + "FIRST_ALM"), 1);
  EXPECT_EQ(b.get(kLat + "ALM_NO_1"), 1);
  EXPECT_EQ(b.get(kLat + "ALM_NO_2"), 2);
  EXPECT_EQ(b.get(kLat + "HORN"), 1);
  // The link error also reaches positioner 2's list, later in the pass.
  EXPECT_EQ(b.get("CNFG_CAN1.QKT2_FLT_LAT.FIRST_ALM"), 1);
  EXPECT_EQ(b.get("CNFG_CAN1.QKT2_FLT.B_NAME"), 1);
}

TEST_F(Can2Faults, OverrideLatchesNothing) {
  b.set("CNFG_CAN1.OVRD.OR", 1);
  message1[0] = false;
  pass(10);
  EXPECT_EQ(b.get("CNFG_CAN1.QKT1_COMMFLT.AND"), 1);
  EXPECT_EQ(b.get(kLat + "LOGICAL_OR"), 1);
  EXPECT_EQ(b.get(kLat + "LATCH1"), 0);
}

// Both positioners on one function: positioner 2 decides the slot. The
// actuator slots likewise take the last input with their function. The
// simulator's disable zeroes every routed fault.
TEST_F(Can2Faults, RoutingByFunctionLaterWriteWinsAndSimulatorDisables) {
  b.set("CNFG_CAN1.QKT1_FUNCT_INT.I_NAME", 3);
  b.set("CNFG_CAN1.QKT2_FUNCT_INT.I_NAME", 3);
  message1[0] = false;
  pass(5);
  EXPECT_EQ(b.get("CNFG_CAN1.QKT1_FLT.B_NAME"), 1);
  EXPECT_EQ(b.get("ACT_MUX.FLT_QKT.OUT_3"), 0);
  b.set("CNFG_CAN1.QKT2_FUNCT_INT.I_NAME", 4);
  pass();
  EXPECT_EQ(b.get("ACT_MUX.HP2_FLT_QKTOUT.B_NAME"), 1);
  EXPECT_EQ(b.get("ACT_MUX.LP_FLT_QKTOUT.B_NAME"), 0);

  const struct {
    int f1, f2, ao;  // functions of actuator outputs 1, 2 and analog output 1
    int flt1, flt2, flt_ao;
    int hp, hp2, lp;
  } cases[] = {
      {2, 2, 1, 1, 0, 1, 0, 0, 0},  // output 2 overwrites output 1's HP slot
      {2, 5, 1, 1, 1, 0, 1, 0, 1},
      {3, 4, 3, 0, 1, 1, 0, 1, 0},  // function 4 (readout) goes nowhere read
      {3, 1, 3, 1, 0, 0, 0, 0, 0},  // analog output 1 overwrites output 1's HP2 slot
      {9, 0, 6, 1, 1, 1, 0, 0, 0},  // outside 1-5: nowhere
  };
  for (const auto& c : cases) {
    b.set("CNFG_ACT.ACT_01.FUNCT_INT.I_NAME", c.f1);
    b.set("CNFG_ACT.ACT_02.FUNCT_INT.I_NAME", c.f2);
    b.set("ACT_MUX.HP2_AO.I_SW", c.ao);
    b.set("CNFG_ACT.ACT_01_FLT_ANY.OR", c.flt1);
    b.set("CNFG_ACT.ACT_02_FLT_ANY.OR", c.flt2);
    b.set("ACT_MUX.HP2_AO_01_FLT.AND", c.flt_ao);
    pass();
    EXPECT_EQ(b.get("ACT_MUX.HP_FLT_ACTOUT.B_NAME"), c.hp) << c.f1 << c.f2 << c.ao;
    EXPECT_EQ(b.get("ACT_MUX.HP2_FLT_ACTOUT.B_NAME"), c.hp2) << c.f1 << c.f2 << c.ao;
    EXPECT_EQ(b.get("ACT_MUX.LP_FLT_ACTOUT.B_NAME"), c.lp) << c.f1 << c.f2 << c.ao;
  }
  b.set("CNFG_ACT.ACT_01.FUNCT_INT.I_NAME", 2);
  b.set("SPEED_SIM.ACTFLTS_DIS.NOT", 0);
  pass();
  EXPECT_EQ(b.get("ACT_MUX.FLT_ACT.OUT_2"), 1);
  EXPECT_EQ(b.get("ACT_MUX.FLT_QKT.OUT_3"), 1);
  for (const char* out : {"HP_FLT_ACTOUT", "HP2_FLT_ACTOUT", "LP_FLT_ACTOUT", "HP_FLT_QKTOUT", "HP2_FLT_QKTOUT",
                          "LP_FLT_QKTOUT"})
    EXPECT_EQ(b.get(std::string("ACT_MUX.") + out + ".B_NAME"), 0) << out;
}

// Status-error word 2 = 0x000C: flags 3 and 4, the analog input's fault; it
// and the latched fault enter the alarm list only with an analog path.
TEST_F(Can2Faults, StatusFlagsAndAlarmList) {
  b.stack().receive(1, 6, {0, 0, 0, 0, 0x0C, 0x00, 0, 0});
  message1[0] = false;
  run_ms(200);
  for (int k = 1; k <= 32; ++k)
    EXPECT_EQ(b.get("CNFG_CAN1.QKT1_STATUS_FLAG2.OUT_" + std::to_string(k) + "_1"), k == 3 || k == 4) << k;
  EXPECT_EQ(b.get("CNFG_CAN1.QKT1_AI_FLT.OR"), 1);
  EXPECT_EQ(b.get("CNFG_CAN1.QKT1_FLT_LAT.LATCH1"), 1);
  // No analog path: the alarm list sees neither.
  EXPECT_EQ(b.get("CNFG_CAN1.QKT1_FLT_ALM.B_SW"), 0);
  EXPECT_EQ(b.get("CNFG_CAN1.QKT1_ALM_LAT.LATCH1"), 0);
  b.set("CNFG_CAN1.QKT1_FLT_ALM.NC", 1);
  run_ms(80);
  EXPECT_EQ(b.get("CNFG_CAN1.QKT1_FLT_ALM.B_SW"), 1);
  EXPECT_EQ(b.get("CNFG_CAN1.QKT1_ALM_LAT.FIRST_ALM"), 1);
  b.set("CNFG_CAN1.QKT1_FLT_ALM.NC", 0);
  b.set("CNFG_CAN1.QKT1_AI_BKUP.OR", 1);
  run_ms(80);
  EXPECT_EQ(b.get("CNFG_CAN1.QKT1_AIFLT_ENA.AND"), 1);
  EXPECT_EQ(b.get("CNFG_CAN1.QKT1_ALM_LAT.SEL_3"), 1);
  EXPECT_EQ(b.get("CNFG_CAN1.QKT1_ALM_LAT.ALM_NO_3"), 2);
  EXPECT_EQ(b.get("CNFG_CAN1.QKT1_ALM.B_NAME"), 1);
  // The positioner's alarm bit; positioner 2's list is its own.
  status1 = 0x10;
  message1[0] = true;
  run_ms(80);
  EXPECT_EQ(b.get("CNFG_CAN1.QKT1_ALM_LAT.SEL_2"), 1);
  EXPECT_EQ(b.get("CNFG_CAN1.QKT2_ALM.B_NAME"), 0);
}

}  // namespace

namespace {

using Can2Whole = test_support::WholeAppLink;

// Each piece runs in its task function in the order of the pass: the
// actuator fault routing after analog output 1's HP2 fault, the link
// supervision, then positioner 1's channel; positioner 1's shutdown select,
// device block and fault list, then positioner 2's; positioner 2's fault list
// opening _R10_TASK_20 before the positioner routing and the shutdown logic;
// the 40 ms lists around the alarm latches that read them.
TEST_F(Can2Whole, PiecesRunInTheirTaskFunctionsInPassOrder) {
  ASSERT_TRUE(report.ok());
  const auto at = test_support::pass_order_positions();
  test_support::expect_in_order(at, {
      {"_R10_TASK_18",
       {"ACT_MUX.HP2_AO_01_FLT", "ACT_MUX.FLT_ACT", "CNFG_CAN1.CAN1_RST", "CNFG_CAN1.P_STAT", "CNFG_CAN1.CAN1_FLT",
        "CNFG_CAN1.QKT_DEVICE_1.CNFG_ENBL", "CNFG_CAN1.QKT_DEVICE_1.ACT_FUNCTION", "CNFG_CAN1.QKT_DEVICE_1.ACT1_MUX",
        "CNFG_CAN1.QKT_DEVICE_1.RST_FRC", "CNFG_CAN1.QKT_DEVICE_1.COMMANDS", "CNFG_CAN1.QKT_DEVICE_1.FRC_LWR",
        "CNFG_CAN1.QKT_DEVICE_1.FRC_RSE", "CNFG_CAN1.QKT_DEVICE_1.GOTO_CMD", "CNFG_CAN1.QKT_DEVICE_1.ENTR_SETPT",
        "CNFG_CAN1.QKT_DEVICE_1.FORCE_SETPT", "CNFG_CAN1.QKT_DEVICE_1.ACT_FORCE", "CNFG_CAN1.QKT_DEVICE_1.DEMAND",
        "CNFG_CAN1.SIM_MODE1"}},
      {"_R10_TASK_19",
       {"CNFG_CAN1.QKT_DEVICE_1.HP_SD", "CNFG_CAN1.QKT_DEVICE_1.SD", "CNFG_CAN1.SD_POS1", "CNFG_CAN1.QKT1",
        "CNFG_CAN1.QKT1_COMMFLT", "CNFG_CAN1.QKT1_FLT_LAT", "CNFG_CAN1.QKT1_FLT", "CNFG_CAN1.QKT_DEVICE_2.CNFG_ENBL",
        "CNFG_CAN1.QKT_DEVICE_2.DEMAND", "CNFG_CAN1.SIM_MODE2", "CNFG_CAN1.QKT_DEVICE_2.SD", "CNFG_CAN1.SD_POS2",
        "CNFG_CAN1.QKT2", "CNFG_CAN1.QKT2_COMMFLT"}},
      {"_R10_TASK_20",
       {"CNFG_CAN1.QKT2_FLT_LAT", "CNFG_CAN1.QKT2_FLT", "ACT_MUX.FLT_QKT", "ACT_MUX.OVRD_HP2_FLT_ACT",
        "ACT_MUX.HP2_FLT_ACTOUT", "ACT_MUX.OVRD_HP2_FLT_QKT", "ACT_MUX.HP2_FLT_QKTOUT", "ACT_MUX.OVRD_HP_FLT_ACT",
        "ACT_MUX.HP_FLT_QKTOUT", "ACT_MUX.OVRD_LP_FLT_QKT", "ACT_MUX.LP_FLT_QKTOUT", "SHUTDOWNS.NOT_SD"}},
      {"_R10_TASK_37", {"CNFG_CAN1.QKT_DEVICE_1.ACT_FUNC_SEL_STRG", "CNFG_CAN1.QKT_DEVICE_2.FUNCT_STRG"}},
      {"_R40_TASK_6",
       {"AI_EVENT.PV3.TRIP_LVL2", "CNFG_CAN1.QKT1_FLT_ALM", "CNFG_CAN1.QKT1_STATUS_FLAG2", "CNFG_CAN1.QKT1_AI_FLT",
        "CNFG_CAN1.QKT1_AIFLT_ENA", "CNFG_CAN1.QKT1_ALM_LAT", "CNFG_CAN1.QKT1_ALM", "ALARMS.ALM_080",
        "ALARMS.ALM_087", "CNFG_CAN1.QKT2_FLT_ALM", "CNFG_CAN1.QKT2_ALM_LAT"}},
      {"_R40_TASK_7", {"CNFG_CAN1.QKT2_ALM", "ALARMS.ALM_088"}},
      {"_R80_TASK_18", {"CNFG_CAN1.QKT1_RST", "CNFG_CAN1.QKT2_RST", "CNFG_CAN1.RST_CAN1", "CNFG_CAN1.CAN1_RST_OS"}},
  });
  // The unit delays of the channel blocks run at the end of the pass.
  EXPECT_EQ(at.count("CNFG_CAN1.QKT_DEVICE_1.P_LIM_1_DLY"), 0u);
}

}  // namespace

namespace {

const std::string kQ1 = "CNFG_CAN1.QKT1.";

std::array<std::uint8_t, 8> floats(float a, float b) {
  std::array<std::uint8_t, 8> d{};
  std::memcpy(d.data(), &a, 4);
  std::memcpy(d.data() + 4, &b, 4);
  return d;
}

TEST(Can2Messages, MessageOneDecodesPositionCurrentAndStatus) {
  const struct {
    std::array<std::uint8_t, 8> data;
    float pos, cur;
    int status[6];  // QKT_SD, QKT_SD_POS, QKT_SD_SYS, QKT_SD_INT, QKT_AL, PWRUPRST
  } cases[] = {
      {{0xC4, 0x09, 0xF4, 0x7E, 0x01, 0, 0, 0}, 0.0f, 32500.0f * 0.0013333f - 43.333332f, {1, 0, 0, 0, 0, 0}},
      {{0x24, 0xF4, 0x00, 0x00, 0x3E, 0xFF, 0xFF, 0xFF}, 60000.0f * 0.0016667f, -43.333332f, {0, 1, 1, 1, 1, 1}},
      {{0x00, 0x00, 0xFF, 0xFF, 0xC0, 0, 0, 0}, -2500.0f * 0.0016667f, 65535.0f * 0.0013333f - 43.333332f,
       {0, 0, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    Can2Bench b;
    b.open_network();
    b.stack().receive(1, 1, c.data);
    b.pass();
    EXPECT_EQ(b.get(kQ1 + "NEW_MSG1"), 1);
    EXPECT_FLOAT_EQ(b.get(kQ1 + "POS_FDBK"), c.pos);
    EXPECT_FLOAT_EQ(b.get(kQ1 + "CUR_FDBK"), c.cur);
    const char* bits[6] = {"QKT_SD", "QKT_SD_POS", "QKT_SD_SYS", "QKT_SD_INT", "QKT_AL", "PWRUPRST"};
    for (int k = 0; k < 6; ++k) EXPECT_EQ(b.get(kQ1 + bits[k]), c.status[k]) << bits[k];
  }
  // The examples in numbers: 0 %, about -0.0011, 100.002 %, -4.1667 %, 44.044.
  Can2Bench b;
  b.open_network();
  b.stack().receive(1, 1, {0xC4, 0x09, 0xF4, 0x7E, 1, 0, 0, 0});
  b.pass();
  EXPECT_NEAR(b.get(kQ1 + "CUR_FDBK"), -0.0011, 0.0001);
  b.stack().receive(1, 1, {0x24, 0xF4, 0xFF, 0xFF, 0, 0, 0, 0});
  b.pass();
  EXPECT_NEAR(b.get(kQ1 + "POS_FDBK"), 100.002, 0.001);
  EXPECT_NEAR(b.get(kQ1 + "CUR_FDBK"), 44.044, 0.001);
}

TEST(Can2Messages, OtherMessagesDecodeFloatsAndStatusWords) {
  Can2Bench b;
  b.open_network();
  b.stack().receive(1, 2, floats(41.5f, 12.25f));
  b.stack().receive(1, 3, floats(23.5f, -24.0f));
  b.stack().receive(1, 4, floats(50.5f, 49.5f));
  b.stack().receive(1, 5, floats(0.75f, 99.0f));
  b.stack().receive(1, 6, {0x01, 0x00, 0x02, 0x00, 0x0C, 0x00, 0xFF, 0xFF});
  b.stack().receive(1, 7, {0x05, 0x00, 0x06, 0x00, 0x07, 0x00, 0x08, 0x80});
  b.stack().receive(1, 8, {0x09, 0x00, 0x0A, 0x00, 0x0B, 0x00, 0xEE, 0xEE});
  b.pass();
  const std::pair<const char*, double> want[] = {
      {"DRVR_TEMP", 41.5}, {"INPUT_CUR", 12.25}, {"INPT1_VOLT", 23.5}, {"INPT2_VOLT", -24.0}, {"POS_RDBK_1", 50.5},
      {"POS_RDBK_2", 49.5}, {"CUR_FDBK_F", 0.75}, {"STERR0", 1},      {"STERR1", 2},         {"STERR2", 12},
      {"STERR3", 65535},   {"STERR4", 5},        {"STERR5", 6},       {"STERR6", 7},         {"STERR7", 0x8008},
      {"STERR8", 9},       {"STERR9", 10},       {"STERR10", 11}};
  for (const auto& [pin, v] : want) EXPECT_EQ(b.get(kQ1 + pin), v) << pin;
  // Positioner 2 reads its own slots only.
  EXPECT_EQ(b.get("CNFG_CAN1.QKT2.DRVR_TEMP"), 0);
}

// Sum, then product, then truncation, all in single precision.
TEST(Can2Messages, DemandMessageBytes) {
  const struct {
    float demand;
    std::uint16_t count;
  } cases[] = {{0.0f, 2500},    {50.0f, 32500},  {100.0f, 62500}, {105.0f, 65500},
               {105.5f, 0xFFFF}, {-10.0f, 0},     {-4.16f, 3},     {-4.17f, 0}};
  for (const auto& c : cases) {
    Can2Bench b;
    b.open_network();
    b.set("CNFG_CAN1.QKT_DEVICE_1.ACT_FUNCTION.TUNE", 2);
    b.set("CNFG_CAN1.QKT_DEVICE_1.ACT_FUNCTION.SAMP_ITUNE", 2);
    b.set("IFACE_OUT_VLV.HP_DMD.A_NAME", c.demand);
    b.pass();
    const auto& d = b.demand(1);
    EXPECT_EQ(d[0] | d[1] << 8, c.count) << c.demand;
    EXPECT_FLOAT_EQ(b.get(kQ1 + "QKT"), c.demand);
  }
}

TEST(Can2Messages, DemandMessageCommandBitsAndSends) {
  Can2Bench b;
  b.open_network();
  b.set("CNFG_CAN1.QKT1.RES_ER_MD", 2);
  b.set("CNFG_CAN1.QKT1.AUTODET_RQ", 1);
  b.set("CNFG_CAN1.QKT1_A_PRIM.B_NAME", 1);
  b.pass();
  // Function 1 (not used) shuts the positioner down, but the position bit
  // needs its gate.
  EXPECT_EQ(b.get("CNFG_CAN1.QKT_DEVICE_1.SD.B_NAME"), 1);
  EXPECT_EQ(b.demand(1)[2], 0x08);
  EXPECT_EQ(b.demand(1)[3], 1);
  b.set("CNFG_CAN1.SD_POS1.IN_2", 1);
  b.set("CNFG_CAN1.QKT1_USE_ABKUP.B_NAME", 1);
  b.pass();
  EXPECT_EQ(b.demand(1)[2], 0x19);
  // RES_ER_MD waits in TPDO 5's record for the slow-message process.
  EXPECT_EQ(b.stack().tx[4][0], 2);
  EXPECT_EQ(b.stack().tx[4][1], 0);
  // One 4-byte demand per positioner and pass: TPDO 1, then TPDO 9.
  const std::vector<std::pair<int, int>> want = {{1, 4}, {9, 4}, {1, 4}, {9, 4}};
  EXPECT_EQ(b.stack().sent, want);
}

TEST(Can2Messages, NetworkNotEnabledFreezesTheDeviceBlocks) {
  Can2Bench b;
  b.open_network();
  b.set("CNFG_CAN1.NETWORK1.CAN_NTW_EN", 0);
  b.stack().receive(1, 1, {0x24, 0xF4, 0, 0, 0, 0, 0, 0});
  b.pass(10);
  EXPECT_TRUE(b.stack().sent.empty());
  EXPECT_EQ(b.get(kQ1 + "POS_FDBK"), 0);
  EXPECT_EQ(b.get(kQ1 + "MSG1ODATA"), 0);
  EXPECT_EQ(b.get(kQ1 + "MSG_TO1"), 0);
}

TEST(Can2Messages, MessageOneTimesOutAfterFourSilentPasses) {
  Can2Bench b;
  b.open_network();
  b.stack().receive(1, 1, {0x24, 0xF4, 0, 0, 0x01, 0, 0, 0});
  b.pass();
  EXPECT_FLOAT_EQ(b.get(kQ1 + "MSG1DRATE"), 1.0f);  // (9 x 0 + 10) / 10
  b.pass(3);
  EXPECT_EQ(b.get(kQ1 + "MSG1ODATA"), 30);
  EXPECT_EQ(b.get(kQ1 + "MSG_TO1"), 0);
  b.pass();
  EXPECT_EQ(b.get(kQ1 + "MSG1ODATA"), 40);
  EXPECT_EQ(b.get(kQ1 + "MSG_TO1"), 1);
  EXPECT_EQ(b.get(kQ1 + "POS_FDBK"), 0);
  EXPECT_EQ(b.get(kQ1 + "CUR_FDBK"), 0);
  EXPECT_EQ(b.get(kQ1 + "QKT_SD"), 0);
  // The next arrival clears it and pulls the rate up by the long interval.
  b.pass(2);
  b.stack().receive(1, 1, {0x24, 0xF4, 0, 0, 0, 0, 0, 0});
  b.pass();
  EXPECT_EQ(b.get(kQ1 + "MSG_TO1"), 0);
  EXPECT_EQ(b.get(kQ1 + "MSG1ODATA"), 0);
  EXPECT_FLOAT_EQ(b.get(kQ1 + "MSG1DRATE"), (9.0f * 1.0f + 70.0f) / 10.0f);
}

TEST(Can2Messages, RateOfASteadyMessageConvergesOnItsInterval) {
  Can2Bench b;
  b.open_network();
  for (int k = 0; k < 200; ++k) {
    if (k % 2 == 0) b.stack().receive(1, 2, floats(1, 2));
    b.pass();
  }
  EXPECT_NEAR(b.get(kQ1 + "MSG2DRATE"), 20.0, 0.01);
}

TEST(Can2Messages, MessagesTwoToSixRaiseTimeOutTwoSevenAndEightOnlyZero) {
  Can2Bench b;
  b.open_network();
  b.set(kQ1 + "TIMEOUT2", 100);
  b.stack().receive(1, 7, {1, 0, 2, 0, 3, 0, 4, 0});
  b.stack().receive(1, 8, {1, 0, 2, 0, 3, 0, 4, 0});
  // Messages 2-6 arrive every pass; 7 and 8 never again.
  for (int k = 0; k < 12; ++k) {
    for (int m = 2; m <= 6; ++m) b.stack().receive(1, m, {});
    b.pass();
  }
  EXPECT_EQ(b.get(kQ1 + "STERR4"), 0);
  EXPECT_EQ(b.get(kQ1 + "STERR10"), 0);
  EXPECT_EQ(b.get(kQ1 + "MSG_TO2"), 0);
  b.stack().receive(1, 3, floats(5, 6));
  b.pass(10);  // messages 2, 4, 5, 6 reach their 100 ms
  EXPECT_EQ(b.get(kQ1 + "MSG_TO2"), 1);
  EXPECT_EQ(b.get(kQ1 + "INPT1_VOLT"), 5);
  b.pass();
  EXPECT_EQ(b.get(kQ1 + "INPT1_VOLT"), 0);
  b.stack().receive(1, 3, floats(5, 6));
  b.stack().receive(1, 2, {});
  b.stack().receive(1, 4, {});
  b.stack().receive(1, 5, {});
  b.stack().receive(1, 6, {});
  b.pass();
  EXPECT_EQ(b.get(kQ1 + "MSG_TO2"), 0);  // not latched
}

// Defaults: one silent pass sets the alarm, three the error; both hold until
// a reset.
TEST(Can2Messages, LinkSupervisionLatchesUntilReset) {
  Can2Bench b;
  b.set("CNFG_CAN1.CAN1_USED.LIST_1", 1);
  b.bench().run_ms(400);  // the use flag reaches the 10 ms group
  b.set("RESET.RESET.B_NAME", 1);
  b.stack().rx_count = 5;
  b.pass();
  b.set("RESET.RESET.B_NAME", 0);
  EXPECT_EQ(b.get("CNFG_CAN1.P_STAT.LNK_ERR"), 0);
  EXPECT_EQ(b.get("CNFG_CAN1.P_STAT.LNK_ALM"), 0);
  b.pass();
  EXPECT_EQ(b.get("CNFG_CAN1.P_STAT.LNK_ALM"), 1);
  EXPECT_EQ(b.get("CNFG_CAN1.P_STAT.LNK_ERR"), 0);
  b.pass(2);
  EXPECT_EQ(b.get("CNFG_CAN1.P_STAT.LNK_ERR"), 1);
  EXPECT_EQ(b.get("CNFG_CAN1.CAN1_FLT.AND"), 1);
  for (int k = 0; k < 5; ++k) {
    ++b.stack().rx_count;
    b.pass();
  }
  EXPECT_EQ(b.get("CNFG_CAN1.P_STAT.LNK_ERR"), 1);
  b.set("RESET.RESET.B_NAME", 1);
  ++b.stack().rx_count;
  b.pass();
  b.set("RESET.RESET.B_NAME", 0);
  for (int k = 0; k < 5; ++k) {
    ++b.stack().rx_count;
    b.pass();
  }
  EXPECT_EQ(b.get("CNFG_CAN1.P_STAT.LNK_ALM"), 0);
  EXPECT_EQ(b.get("CNFG_CAN1.P_STAT.LNK_ERR"), 0);
  EXPECT_EQ(b.get("CNFG_CAN1.P_STAT.BKUP_ERR"), 1);
  EXPECT_EQ(b.get("CNFG_CAN1.CAN1_FLT.AND"), 0);
}

}  // namespace
