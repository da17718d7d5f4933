// The configuration checks in the whole application: the stubs they still
// read and where their pieces run in the 160 ms pass.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "support/link_checks.h"

namespace {

using Cfg2Whole = test_support::WholeAppLink;


// Each piece runs in its task function, in the order of the pass: the node
// slices in the node channels' task functions, the duplicate tests after the
// last slice, the start and feature flags before the contact-input checks that
// read them, and the checks after the flags.
TEST_F(Cfg2Whole, PiecesRunInTheirTaskFunctionsInPassOrder) {
  // The assertion is fatal: with a report that is not ok the test ends here, so the order checks
  // below do not add a long list of follow-on failures to the first cause.
  ASSERT_TRUE(report.ok());
  // Both parts of a position matter. The task function tells whether a step stayed in its row's
  // task, and the index orders steps that share one, such as CHNL_SUM, BI_FUNCT and DUP_BI, which
  // all run in _R160_TASK_30.
  const auto at = test_support::pass_order_positions();  // step -> task function, index
  // Rows and the steps in them are listed in run order, as samples: node inputs 3 and 4 have no
  // entry between KO4_BI_2_SW and KO4_BI_5_SW. A slice may straddle two tasks: KO4_BI_6_NOT_USED
  // ends the row of task 27, while its OR and SW open task 28. CHNL_SUM must follow KO4_BI_16_SW,
  // or the duplicate test would work with an input's function from the pass before. Likewise the
  // flags of tasks 30 and 31 precede BI_02_FUNC_CHK in task 32. DI01CFG_ER can sit among those
  // flags because input 1's slot comes from its own tunable, not from a function lookup.
  test_support::expect_in_order(at, {
      {"_R160_TASK_25", {"CNFG_START.CONFIG_B", "CNFG_OPERATE.CONFIG_B", "CNFG_DRIVER.LP_USED",
                         "CNFG_DUP_CHK_BI.BI_02_NOT_USED", "CNFG_DUP_CHK_BI.BI_20_SW", "CNFG_DUP_CHK_BI.BI_ADD1"}},
      {"_R160_TASK_26", {"CNFG_DUP_CHK_BI.KO4_BI_1_NOT_USED", "CNFG_DUP_CHK_BI.KO4_BI_1_NOT_USED_OR",
                         "CNFG_DUP_CHK_BI.KO4_BI_1_SW"}},
      {"_R160_TASK_27", {"CNFG_DUP_CHK_BI.KO4_BI_2_SW", "CNFG_DUP_CHK_BI.KO4_BI_5_SW",
                         "CNFG_DUP_CHK_BI.KO4_BI_6_NOT_USED"}},
      {"_R160_TASK_28", {"CNFG_DUP_CHK_BI.KO4_BI_6_NOT_USED_OR", "CNFG_DUP_CHK_BI.KO4_BI_6_SW",
                         "CNFG_DUP_CHK_BI.KO4_BI_7_NOT_USED", "CNFG_DUP_CHK_BI.KO4_BI_9_N_USED_OR",
                         "CNFG_DUP_CHK_BI.KO4_BI_10_SW"}},
      {"_R160_TASK_29", {"CNFG_DUP_CHK_BI.KO4_BI_11_NOT_USED", "CNFG_DUP_CHK_BI.KO4_BI_14_SW"}},
      {"_R160_TASK_30", {"CNFG_DUP_CHK_BI.KO4_BI_15_SW", "CNFG_DUP_CHK_BI.KO4_BI_16_SW", "CNFG_DUP_CHK_BI.CHNL_SUM",
                         "CNFG_DUP_CHK_BI.BI_FUNCT", "CNFG_DUP_CHK_BI.DUP_BI", "CNFG_CHECK_BI.DUPLICATDI",
                         "CNFG_COM_TRAX.USE_TRAX2", "CNFG_CHECK.GEN_SET", "CNFG_CHECK.USE_LOCRMT",
                         "CNFG_CHECK_BI.DI01CFG_ER", "CNFG_CHECK_CASC.CASC_KW", "CNFG_CHECK_AUX.AUX_KW",
                         "CONF_VAL_1.AUX_ENBL", "CNFG_CHECK.N_GEN_SET", "CNFG_OPERATE.FF_AND_MECH",
                         "CNFG_CHECK.USE_FFW", "CNFG_CHECK.USE_KW_IN", "CNFG_CHECK.PRESSURE_COMP_NO_AI"}},
      {"_R160_TASK_31", {"CNFG_CHECK.USE_MPU2", "CNFG_CHECK.CRIT_BAND3", "CNFG_CHECK.OTHR_STRT"}},
      {"_R160_TASK_32", {"CNFG_CHECK_BI.BI_02_FUNC_CHK", "CNFG_CHECK_BI.DI12CFG_ER"}},
      {"_R160_TASK_33", {"CNFG_DUP_CHK_AI.AI_01_NOT_USED", "CNFG_DUP_CHK_AI.AI_07_SW",
                         "CNFG_CHECK_BI.BI_13_FUNC_CHK", "CNFG_CHECK_BI.DI20CFG_ER"}},
      {"_R160_TASK_34", {"CNFG_DUP_CHK_AI.AI_08_SW", "CNFG_DUP_CHK_AI.KO1_AI_1_SW", "CNFG_DUP_CHK_AI.KO1_AI_3_SW"}},
      {"_R160_TASK_35", {"CNFG_DUP_CHK_AI.KO1_AI_4_NOT_USED", "CNFG_DUP_CHK_AI.KO1_AI_7_SW"}},
      {"_R160_TASK_36", {"CNFG_DUP_CHK_AI.KO1_AI_8_SW", "CNFG_DUP_CHK_AI.KO2_AI_1_NOT_USED",
                         "CNFG_DUP_CHK_AI.KO2_AI_4_NOT_USED_OR"}},
      {"_R160_TASK_37", {"CNFG_DUP_CHK_AI.KO2_AI_4_SW", "CNFG_DUP_CHK_AI.KO2_AI_8_SW", "CNFG_DUP_CHK_AI.AI_ADD1"}},
      {"_R160_TASK_38", {"CNFG_DUP_CHK_AI.AI_FUNCT", "CNFG_DUP_CHK_AI.DUP_AI", "CNFG_DRIVER.HP2_USED"}},
      {"_R160_TASK_43", {"CNFG_CHECK.NO_SYNC1", "CNFG_CHECK.KW2_NOT_CNFG", "CNFG_CHECK.SYNCLS_USED_NO_SRC"}},
      {"_R160_TASK_44", {"CNFG_CHECK.SYNC_LS", "CNFG_CHECK.ISO_ER", "CNFG_CHECK.RMT_KW_N_GEN"}},
      {"_R160_TASK_47", {"CNFG_CHECK_AUX.NO_AUX_AI", "CNFG_CHECK_AUX.LOAD_AUX1_ERR"}},
      {"_R160_TASK_48", {"CNFG_CHECK_RMT.NO_RMT_AUX_AI", "CNFG_CHECK_RMT.RMT_SPD_AND_KW"}},
      {"_R160_TASK_52", {"CNFG_CHK_INL_EXH.INL_AI_BOTH", "CNFG_CHK_INL_EXH.RMT_EXH_NO_AI",
                         "CNFG_CHECK_XT.EXT_ADM_IN_USED_NOT", "CNFG_CHECK_XT.RMT_EXT_NO_AI"}},
      {"_R160_TASK_53", {"CNFG_CHECK_CASC.NO_CASC_AI", "CNFG_CHECK_CASC.SPD_LIM_ERR", "CNFG_CHECK_CASC.LOAD_CASC_ERR",
                         "CONF_CHECK.RMT_CASC_NO_AI"}},
      {"_R160_TASK_54", {"CNFG_CHECK.ENA_CAN3", "CNFG_CHECK.CAN3_SUM", "CNFG_CHECK.CAN3_GT_1",
                         "CNFG_CHECK.CAN3_ID_CHK"}},
  });
}

}  // namespace
