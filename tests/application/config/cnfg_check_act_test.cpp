// The channel and valve-driver checks in the whole application: the stubs
// they still read, and where their pieces run in the 160 ms pass.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "application/config/config_check_io.h"
#include "support/link_checks.h"

namespace {

using Cfg3Whole = test_support::WholeAppLink;

// Each piece runs in its task function, in the order of the pass: the
// analog-input checks after the flags of the configuration sheets they read,
// each relay's check in the task function of its channel's configuration
// half, the analog-output checks and positioner use flags before the HP-driver
// finding, the counts and readout checks before the maximum-load check and the
// positioner LP flags, and the LP checks opening _R160_TASK_44.
TEST_F(Cfg3Whole, PiecesRunInTheirTaskFunctionsInPassOrder) {
  ASSERT_TRUE(report.ok());
  const auto at = test_support::pass_order_positions();  // step -> task function, index
  test_support::expect_in_order(at, {
      {"_R160_TASK_38",
       {"CNFG_DUP_CHK_AI.DUP_AI", "CNFG_CHECK_AI.DUPLICATE_AI", "CNFG_DRIVER.HP2_USED", "CNFG_EXTRACT.RMT_SP_USED",
        "CNFG_EXT_DMD.CONFIG_B", "CNFG_EXT_DMD.USE_RMT_SP", "CNFG_CHECK_AI.USE_RMT_P", "CNFG_EXHAUST.RMT_SP_USED",
        "CNFG_INLET.RMT_SP_USED", "CNFG_CHECK_AI.AI_01_FUNC_CHK", "CNFG_CHECK_AI.AI_08_CFG_ER"}},
      {"_R160_TASK_39", {"CNFG_CHECK_BO.RLY1ER", "CNFG_CHECK_BO.BO_02LVL_SW_NOT", "CNFG_CHECK_BO.RLY2ER",
                         "CNFG_CHECK_BO.BO_03_LVL_SW_NOT", "CNFG_CHECK_BO.RLY3ER"}},
      {"_R160_TASK_40", {"CNFG_CHECK_BO.BO_04_LVL_SW_NOT", "CNFG_CHECK_BO.RLY4ER", "CNFG_CHECK_BO.RLY5ER"}},
      {"_R160_TASK_41", {"CNFG_CHECK_BO.BO_06_NOT_LVL", "CNFG_CHECK_BO.RLY6ER", "CNFG_CHECK_BO.RLY7ER"}},
      {"_R160_TASK_42",
       {"CNFG_CHECK_BO.RLY8ER", "CNFG_CHECK_AO.AO_01_FUNC_CHK", "CNFG_CHECK_AO.AO06CFG_ER", "CNFG_CAN1.CAN1_USED",
        "CNFG_CAN1.CAN1_QKT2_NOT_USED", "CNFG_CHECK_ACT.AO_01_HP", "CNFG_CHECK_ACT.CHK_AO1",
        "CNFG_CHECK_ACT.ACT_CNFG_CHK", "CNFG_CHECK_ACT.NO_HP_CNFG", "CNFG_CHECK_ACT.AO1_ACTHP"}},
      {"_R160_TASK_43",
       {"CNFG_CHECK_ACT.HP_SUM", "CNFG_CHECK_ACT.DUP_HP2_CNFG", "CNFG_CHECK_ACT.ACT_01_FUNCT",
        "CNFG_CHECK_ACT.ACT_01_RO_ERR", "CNFG_CHECK_ACT.ACT_02_FUNCT", "CNFG_CHECK_ACT.ACT_02_RO_ERR",
        "CONF_CHECK.KW_SCL_CHK", "CONF_CHECK.KW_TOO_HI", "CNFG_CHECK.NO_KW1", "CNFG_CHECK.KW2_NOT_CNFG",
        "CNFG_CAN1.FUNCT_QKT1", "CNFG_CAN1.LP_QKT2", "CNFG_CAN1.LP_CAN"}},
      {"_R160_TASK_44", {"CNFG_CHECK_ACT.LP_YES", "CNFG_CHECK_ACT.DUP_LP_CNFG", "CNFG_CHECK.SYNC_LS"}},
      {"_R160_TASK_74", {"CONF_CHECK.REDUND_KW", "CONF_CHECK.TRAX2_AI_BKUP"}},
  });
  // The LP checks open _R160_TASK_44 (steps count from 1).
  EXPECT_EQ(at.at("CNFG_CHECK_ACT.LP_YES").second, 1);
}

}  // namespace
