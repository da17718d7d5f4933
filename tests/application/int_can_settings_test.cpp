// Network A's positioner settings, network B's node enables and configuration
// pulse, and the actuators' force setpoints by function, each on a bench of its
// own registration (the other sheets' pins it reads are driven directly).
#include <gtest/gtest.h>

#include <string>

#include "support/app_bench.h"
#include "executive/registry.h"

namespace {

TEST(IntCanForce, SetpointsRoutedByFunctionChannelTwoWins) {
  AppBench b(sheets_named({"ACT_MUX_FORCE"}));
  b.start();
  const struct {
    int f1, f2;
    double out[5];
  } cases[] = {
      {2, 5, {0, 11, 0, 0, 22}},  // HP and LP
      {3, 3, {0, 0, 22, 0, 0}},   // same function: channel 2 wins
      {0, 6, {0, 0, 0, 0, 0}},    // outside 1 ... 5: nothing routed
      {1, 2, {11, 22, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    b.set("CNFG_ACT.ACT_01.FORCE_SETPT.RAMP", 11);
    b.set("CNFG_ACT.ACT_02.FORCE_SETPT.RAMP", 22);
    b.set("CNFG_ACT.ACT_01.FUNCT_INT.I_NAME", c.f1);
    b.set("CNFG_ACT.ACT_02.FUNCT_INT.I_NAME", c.f2);
    b.run_pass(RateGroup::R10);
    for (int n = 1; n <= 5; ++n)
      EXPECT_EQ(b.get("ACT_MUX.FRC_SEL.OUT_" + std::to_string(n)), c.out[n - 1])
          << c.f1 << "/" << c.f2 << " OUT_" << n;
  }
}

struct IntCan1Settings : ::testing::Test {
  AppBench b{sheets_named({"CNFG_CAN1_SETTINGS"})};
  void SetUp() override { b.start(); }
  void pass() { b.run_pass(RateGroup::R160); }
  void set(const std::string& pin, double v) { b.set("CNFG_CAN1." + pin, v); }
  double get(const std::string& pin) { return b.get("CNFG_CAN1." + pin); }
};

TEST_F(IntCan1Settings, NodeIdsAndFunctionsTakenOnlyInConfigurationMode) {
  b.set("MASTER.IO_LOCK_OR_PWR.B_NAME", 1);
  pass();
  EXPECT_EQ(get("QKT1_NOD_ID.I_NAME"), 1);
  EXPECT_EQ(get("QKT2_NOD_ID.I_NAME"), 2);
  EXPECT_EQ(get("QKT1_FUNCT_INT.I_NAME"), 1);
  EXPECT_EQ(get("QKT2_FUNCT_INT.I_NAME"), 1);
  b.set("MASTER.IO_LOCK_OR_PWR.B_NAME", 0);
  set("CNFG_I_QKT1.IN_2", 3);
  pass();
  EXPECT_EQ(get("QKT1_FUNCT_INT.I_NAME"), 1);
  b.set("MASTER.IO_LOCK_OR_PWR.B_NAME", 1);
  pass();
  EXPECT_EQ(get("QKT1_FUNCT_INT.I_NAME"), 3);
}

TEST_F(IntCan1Settings, OverridesValvesAndRedundancy) {
  // Positioner 1 used on HP as the backup of a single other HP drive, analog
  // demand as primary; positioner 2 not used.
  set("CAN1_USE.B_NAME", 1);
  set("CAN1_NOT_USED.NOT", 0);
  set("QKT1_USED.B_NAME", 1);
  set("QKT1_NOT_USED.NOT", 0);
  set("QKT2_USED.B_NAME", 0);
  set("QKT2_NOT_USED.NOT", 1);
  set("FUNCT_QKT1.OUT_2", 1);
  set("CNFG_B_QKT1.LIST_2", 1);
  set("CNFG_B_QKT1.LIST_3", 0);
  b.set("CNFG_CHECK_ACT.HP_SUM_CHK.EQ", 1);
  pass();
  EXPECT_EQ(get("QKT1_USE_ABKUP.B_NAME"), 1);
  EXPECT_EQ(get("QKT1_A_PRIM.B_NAME"), 0);
  EXPECT_EQ(get("QKT1_AI_BKUP.OR"), 1);
  EXPECT_EQ(get("OVRD.OR"), 0);
  EXPECT_EQ(get("OVRD2.OR"), 1);
  EXPECT_EQ(get("HP_CAN.OR"), 1);
  EXPECT_EQ(get("HP2_CAN.OR"), 0);
  EXPECT_EQ(get("HP_REDUND1.AND"), 1);
  EXPECT_EQ(get("HP_REDUND2.AND"), 0);
  EXPECT_EQ(get("LP_REDUND1.AND"), 0);
  // The simulator driving the actuators overrides positioner 1's fault list;
  // a second other HP drive ends the redundancy; network A not used ends the
  // HP drive.
  b.set("SPEED_SIM.SIM_MODE_ACTS.B_NAME", 1);
  b.set("CNFG_CHECK_ACT.HP_SUM_CHK.EQ", 0);
  pass();
  EXPECT_EQ(get("OVRD.OR"), 1);
  EXPECT_EQ(get("HP_REDUND1.AND"), 0);
  EXPECT_EQ(get("HP_CAN.OR"), 1);
  set("CAN1_USE.B_NAME", 0);
  pass();
  EXPECT_EQ(get("HP_CAN.OR"), 0);
}

struct IntCan2Nodes : ::testing::Test {
  AppBench b{sheets_named({"CNFG_CAN2_NODES"})};
  void SetUp() override { b.start(); }
  double get(const std::string& pin) { return b.get("CNFG_CAN2." + pin); }
};

TEST_F(IntCan2Nodes, EnablesAndNoNodeActive) {
  b.run_pass(RateGroup::R80);
  EXPECT_EQ(get("KO1_ENABLED.B_NAME"), 0);
  EXPECT_EQ(get("KO1_NOT_ENBL.NOT"), 1);
  EXPECT_EQ(get("KO2_NOT_ENBL.NOT"), 1);
  EXPECT_EQ(get("KO3_ENA.B_NAME"), 0);
  EXPECT_EQ(get("NONE_ACTIV.NOR"), 1);
  b.set("KORV_VIB.WIZ_VIB.B_NAME", 1);  // the vibration wizard enables node 1
  b.set("CNFG_CAN2.KO2_ENA.IN", 1);
  b.set("CNFG_CAN2.KO_NODE4_BI.ACTIVE", 1);
  b.run_pass(RateGroup::R80);
  EXPECT_EQ(get("KO1_ENABLED.B_NAME"), 1);
  EXPECT_EQ(get("KO1_NOT_ENBL.NOT"), 0);
  EXPECT_EQ(get("KO2_NOT_ENBL.NOT"), 0);
  EXPECT_EQ(get("NONE_ACTIV.NOR"), 0);
}

TEST_F(IntCan2Nodes, SamplePulseEverySecondPassWhileConfigurationIsOn) {
  int pulses = 0;
  for (int k = 0; k < 4; ++k) {
    b.run_pass(RateGroup::R160);
    pulses += static_cast<int>(get("SAMPL_LIVE.AND"));
  }
  EXPECT_EQ(get("CNFG_KORV.B_NAME"), 0);
  EXPECT_EQ(pulses, 0);
  b.set("CNFG_CAN2.CNFG_LIVE.IN", 1);
  double last = -1;
  for (int k = 0; k < 4; ++k) {
    b.run_pass(RateGroup::R160);
    EXPECT_EQ(get("CNFG_KORV.B_NAME"), 1);
    EXPECT_NE(get("SAMPL_LIVE.AND"), last);  // toggles every pass
    last = get("SAMPL_LIVE.AND");
    pulses += static_cast<int>(last);
  }
  EXPECT_EQ(pulses, 2);
  b.set("CNFG_CAN2.CNFG_LIVE.IN", 0);
  b.set("MASTER.IO_LOCK_OR_PWR.B_NAME", 1);
  b.run_pass(RateGroup::R160);
  EXPECT_EQ(get("CNFG_KORV.B_NAME"), 1);
}

TEST_F(IntCan2Nodes, InitialisationPulsesOfNodesOneAndTwo) {
  b.run_pass(RateGroup::R80);
  EXPECT_EQ(get("KO1_INIT_OS.ONE_SHOT"), 0);
  b.set("CNFG_CAN2.KO1_INIT.IN_3", 1);
  b.run_pass(RateGroup::R80);
  EXPECT_EQ(get("KO1_INIT_OS.ONE_SHOT"), 1);
  EXPECT_EQ(get("KO2_INIT_OS.ONE_SHOT"), 0);
  b.set("CNFG_CAN2.INIT_ALL.IN", 1);
  b.run_pass(RateGroup::R80);
  EXPECT_EQ(get("KO2_INIT_OS.ONE_SHOT"), 1);
}

}  // namespace
