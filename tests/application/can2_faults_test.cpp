// The positioners' fault lists, status flags and alarm lists, and the fault
// routing by function.
#include <gtest/gtest.h>

#include "tests/application/can2_bench.h"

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
