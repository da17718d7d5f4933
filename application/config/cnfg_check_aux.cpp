// Sheet CNFG_CHECK_AUX: checks of the auxiliary controller's input selection
// (1 its analog input, 2 the generator load) against the analog inputs and the
// turbine type.
#include <string>

#include "application/config/config_lists.h"
#include "blocks/compare.h"
#include "blocks/logic.h"
#include "executive/registry.h"

TC_SHEET(CNFG_CHECK_AUX, "config_checks") {
  // _R160_TASK_30, before the feature flags that read them: the input
  // selection while the auxiliary controller is used.
  PassSeq q{RateGroup::R160, 30, 3140};
  cfg::input_selection(
      s, q, "CNFG_AUX.INPUT.I_NAME", "CNFG_AUX.USE_AUX.B_NAME",
      {{"AUX_IN_SEL", "AUX_IN_USD", 1}, {"AUX_KW_SEL", "AUX_KW", 2}, {"AUX1_LOAD_SEL", "AUX1_LOAD", 2}});

  // _R160_TASK_47: the checks.
  q = {RateGroup::R160, 47, 3000};
  cfg::needs_input(s, q, "NO_AUX_AI", "AI_MUX.AUX1_USED.B_NAME", "AUX_NO_AI", "AUX_IN_USD.AND");
  s.add<And<2>>("KW_AUX_ERR", q, {"AUX_KW.AND", "AI_MUX.AUX1_USED.B_NAME"});
  s.add<And<2>>("LOAD_AUX1_ERR", q, {"CNFG_CHECK.NOT_GEN_SET.NOT", "AUX1_LOAD.AND"});
}
