// The configuration checks judge the working values of the pass in which a
// configuration period copies them: the isolated controller's flags reach the
// analog-input checks, and the load sources their source checks, in that
// same 160 ms pass.
#include <gtest/gtest.h>

#include <vector>

#include "cfg3_bench.h"

namespace {

// The check sheets with the isolated controller's interface sheet, whose list
// the analog-input checks depend on.
std::vector<SheetFn> same_pass_sheets() {
  std::vector<SheetFn> v = cfg3_sheets();
  for (SheetFn f : sheets_named({"IFACE_IN_ISOL"})) v.push_back(f);
  return v;
}

// Started, the power-up copy over, then outputs locked: configuration mode.
struct CfgSamePass : ::testing::Test {
  CfgBench b{same_pass_sheets()};
  void SetUp() override {
    b.power_up();
    for (const auto& [name, value] : cfg_baseline())
      if (b.is_stub(name)) b.set(name, value);
    b.set(cfg3_ai(1), 22);  // isolated PID process value
    b.set(cfg3_ai(2), 23);  // isolated PID remote setpoint
    b.run_ms(3000);
    ASSERT_FALSE(b.config_mode());
    b.enter_config();
  }
};

TEST_F(CfgSamePass, IsolatedControllerFlagsClearTheInputChecksInOnePass) {
  EXPECT_EQ(b.get("CNFG_CHECK_AI.AI_01_CFG_ER.B_NAME"), 1);
  EXPECT_EQ(b.get("CNFG_CHECK_AI.AI_02_CFG_ER.B_NAME"), 1);
  b.set("IFACE_IN_ISOL.CONFIG_B.IN_1", 1);  // the isolated PID is used
  b.set("IFACE_IN_ISOL.CONFIG_B.IN_6", 1);  // with its remote setpoint
  b.run_passes();
  EXPECT_EQ(b.get("CNFG_CHECK.RMT_ISO_CONF.AND"), 1);
  EXPECT_EQ(b.get("CNFG_CHECK_AI.AI_01_CFG_ER.B_NAME"), 0);
  EXPECT_EQ(b.get("CNFG_CHECK_AI.AI_02_CFG_ER.B_NAME"), 0);
}

TEST_F(CfgSamePass, LoadSourceChecksSeeTheSourcesOfThePass) {
  b.set("CNFG_OPERATE.CONFIG_B.IN_1", 1);  // a generator set
  b.set("CNFG_OPERATE.CONFIG_I.IN_2", 2);  // load source 1: the load input, not configured
  b.set("CNFG_OPERATE.CONFIG_I.IN_3", 2);  // load source 2: the same
  b.run_passes();
  EXPECT_EQ(b.get("CNFG_OPERATE.KW_SRC1.I_NAME"), 2);
  EXPECT_EQ(b.get("CNFG_CHECK.KW1_NOT_CNFG.AND"), 1);
  EXPECT_EQ(b.get("CNFG_CHECK.KW2_NOT_CNFG.AND"), 1);
  EXPECT_EQ(b.get("CNFG_CHECK.KW_1_OR_2_NOT_CNFG.OR"), 1);
  // Back to no source: cleared in the next pass.
  b.set("CNFG_OPERATE.CONFIG_I.IN_2", 1);
  b.set("CNFG_OPERATE.CONFIG_I.IN_3", 1);
  b.run_passes();
  EXPECT_EQ(b.get("CNFG_CHECK.KW_1_OR_2_NOT_CNFG.OR"), 0);
}

}  // namespace
