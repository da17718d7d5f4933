// The driver configuration on the configuration bench: which outputs carry
// the HP2 and LP demands, analog output 1 as an actuator one pass after its
// setting, the fault-shutdown selection and the settings, all through the
// lists.
#include <gtest/gtest.h>

#include <string>

#include "tests/application/config/config.h"

namespace {

constexpr const char* kAct1 = "CNFG_ACT.ACT_01.FUNCT_INT.I_NAME";
constexpr const char* kAct2 = "CNFG_ACT.ACT_02.FUNCT_INT.I_NAME";
constexpr const char* kAo1 = "CNFG_AO.AO_01.FUNCT_INT.I_NAME";
constexpr const char* kQkt1 = "CNFG_CAN1.QKT1_FUNCT_INT.I_NAME";
constexpr const char* kQkt2 = "CNFG_CAN1.QKT2_FUNCT_INT.I_NAME";
constexpr const char* kUseAoAsAct = "CNFG_DRIVER.CONFIG_B.IN_8";  // QT_USE_AO01_HP2

class CfgDriver : public ::testing::Test {
 protected:
  void SetUp() override {
    b.power_up_clean();
    b.run_ms(2500);
    ASSERT_FALSE(b.config_mode());
  }
  double get(const std::string& pin) { return b.get("CNFG_DRIVER." + pin); }
  CfgBench b;
};

// Functions: actuator 1 and 2 (2 HP, 3 HP2, 4 readout, 5 LP), positioners 1
// and 2 (3 HP2, 4 LP), analog output 1 (20 HP2, 37 LP) and whether it may
// serve as an actuator; the findings after a configuration period.
TEST_F(CfgDriver, OutputAssignment) {
  struct Case {
    const char* what;
    int act1, act2, qkt1, qkt2, ao1, ao_as_act;
    int hp2, lp, readout;
  };
  const Case cases[] = {
      {"HP on actuator 1 only", 2, 1, 1, 1, 1, 0, 0, 0, 0},
      {"actuator 1 as HP2", 3, 1, 1, 1, 1, 0, 1, 0, 0},
      {"actuator 2 as HP2", 2, 3, 1, 1, 1, 0, 1, 0, 0},
      {"positioner 1 as HP2", 2, 1, 3, 1, 1, 0, 1, 0, 0},
      {"positioner 2 as HP2", 2, 1, 1, 3, 1, 0, 1, 0, 0},
      {"analog output 1 on HP2 without the actuator option", 2, 1, 1, 1, 20, 0, 0, 0, 0},
      {"analog output 1 as HP2", 2, 1, 1, 1, 20, 1, 1, 0, 0},
      {"actuator 2 as readout", 2, 4, 1, 1, 1, 0, 0, 0, 1},
      {"actuator 1 as LP", 5, 2, 1, 1, 1, 0, 0, 1, 0},
      {"actuator 2 as LP", 2, 5, 1, 1, 1, 0, 0, 1, 0},
      {"a positioner's LP function does not count", 2, 1, 4, 4, 1, 0, 0, 0, 0},
      {"analog output 1 on LP without the actuator option", 2, 1, 1, 1, 37, 0, 0, 0, 0},
      {"analog output 1 as LP", 2, 1, 1, 1, 37, 1, 0, 1, 0},
  };
  b.enter_config();
  for (const Case& c : cases) {
    b.set(kAct1, c.act1);
    b.set(kAct2, c.act2);
    b.set(kQkt1, c.qkt1);
    b.set(kQkt2, c.qkt2);
    b.set(kAo1, c.ao1);
    b.set(kUseAoAsAct, c.ao_as_act);
    b.run_passes(RateGroup::R160, 2);
    EXPECT_EQ(get("HP2_USED.B_NAME"), c.hp2) << c.what;
    EXPECT_EQ(get("LP_USED.B_NAME"), c.lp) << c.what;
    EXPECT_EQ(get("ACT2_READOUT_USED.B_NAME"), c.readout) << c.what;
    EXPECT_EQ(get("USE_AO1_HP2.AND"), c.ao_as_act && c.ao1 == 20) << c.what;
    EXPECT_EQ(get("USE_AO1_LP.AND"), c.ao_as_act && c.ao1 == 37) << c.what;
  }
}

TEST_F(CfgDriver, AFunctionChangeOutsideConfigurationModeIsIgnored) {
  b.set(kAct1, 3);
  b.set("CNFG_DRIVER.CONFIG_B.IN_1", 1);  // QT_INVERT
  b.run_ms(1000);
  EXPECT_EQ(get("HP2_CNFG.OR"), 1) << "the assignment itself is computed every pass";
  EXPECT_EQ(get("HP2_USED.B_NAME"), 0);
  EXPECT_EQ(get("INVERT.B_NAME"), 0);
  b.enter_config();
  b.run_passes();
  EXPECT_EQ(get("HP2_USED.B_NAME"), 1);
  EXPECT_EQ(get("INVERT.B_NAME"), 1);
}

// Analog output 1 as HP2 acts one pass after its list entry: the entry is
// copied in the pass, the assignment reads it through the unit delay in the
// next.
TEST_F(CfgDriver, AnalogOutputAsActuatorActsOnePassLater) {
  b.set(kAo1, 20);
  b.enter_config();
  b.run_passes();
  b.set(kUseAoAsAct, 1);
  b.run_passes();
  EXPECT_EQ(get("CONFIG_B.LIST_8"), 1);
  EXPECT_EQ(get("USE_AO1_HP2.AND"), 0);
  EXPECT_EQ(get("HP2_USED.B_NAME"), 0);
  b.run_passes();
  EXPECT_EQ(get("USE_AO1_HP2.AND"), 1);
  EXPECT_EQ(get("HP2_USED.B_NAME"), 1);
}

// When analog output 1 carries a valve demand, its own fault-shutdown option
// replaces that valve's.
TEST_F(CfgDriver, FaultShutdownSelection) {
  b.enter_config();
  b.set("CNFG_DRIVER.CONFIG_B.IN_9", 0);  // QT_USE_AO1_FLT_SD
  b.run_passes();
  EXPECT_EQ(get("USE_HP1_FLT_SD.B_NAME"), 1);
  EXPECT_EQ(get("USE_HP2_FLT_SD.B_NAME"), 1);
  EXPECT_EQ(get("USE_LP_FLT_SD.B_NAME"), 1);

  b.set("CNFG_CHECK_ACT.USE_AO1_HP.AND", 1);  // analog output 1 as the HP actuator
  b.run_passes();
  EXPECT_EQ(get("USE_HP1_FLT_SD.B_NAME"), 0) << "the HP option comes from the analog output's";
  EXPECT_EQ(get("USE_HP2_FLT_SD.B_NAME"), 1);

  b.set("CNFG_CHECK_ACT.USE_AO1_HP.AND", 0);
  b.set(kAo1, 20);
  b.set(kUseAoAsAct, 1);
  b.run_passes(RateGroup::R160, 2);
  EXPECT_EQ(get("USE_HP1_FLT_SD.B_NAME"), 1);
  EXPECT_EQ(get("USE_HP2_FLT_SD.B_NAME"), 0);

  b.set(kAo1, 37);
  b.set("CNFG_DRIVER.CONFIG_B.IN_7", 0);  // QT_USE_LP_FLT_SD
  b.set("CNFG_DRIVER.CONFIG_B.IN_9", 1);
  b.run_passes();
  EXPECT_EQ(get("USE_HP2_FLT_SD.B_NAME"), 1);
  EXPECT_EQ(get("USE_LP_FLT_SD.B_NAME"), 1) << "analog output 1 as LP: its option, not the LP valve's";
}

TEST_F(CfgDriver, SettingsActThroughTheListUnitCodeAtOnce) {
  b.enter_config();
  b.set("CNFG_DRIVER.CONFIG_A.IN_1", 12.5);  // QT_HP2_OFFSET
  b.set("CNFG_DRIVER.CONFIG_B.IN_10", 1);    // QT_LP_INVERT
  b.run_passes();
  EXPECT_FLOAT_EQ(get("HP2_OFFSET.A_NAME"), 12.5f);
  EXPECT_EQ(get("INVERT_LP.B_NAME"), 1);
  b.leave_config();
  b.run_ms(2500);
  b.set("CNFG_DRIVER.CONFIG_A.IN_1", 13);
  b.set("CNFG_DRIVER.IHB_UNITS.IN", 2);
  b.run_passes();
  EXPECT_FLOAT_EQ(get("HP2_OFFSET.A_NAME"), 12.5f);
  EXPECT_EQ(get("IHB_UNITS.I_NAME"), 2);
}

}  // namespace
