// Sheet CNFG_CHECK_XT: the extraction/admission controller needs its process
// input and, with a remote setpoint, its analog input.
#include "application/config/config_lists.h"
#include "blocks/logic.h"
#include "executive/registry.h"

TC_SHEET(CNFG_CHECK_XT, "config_checks") {
  // _R160_TASK_52, after the pressure controllers' checks.
  PassSeq q{RateGroup::R160, 52, 3500};
  cfg::needs_input(s, q, "EXT_ADM_IN_USED_NOT", "AI_MUX.EXT_ADM_IN_USED.B_NAME", "EXT_USED_NO_AI",
                   "CNFG_EXTRACT.USE_EXT.B_NAME");
  cfg::needs_input(s, q, "RMT_EXT_USED_NOT", "AI_MUX.RMT_EXT_ADM_SP_USED.B_NAME", "RMT_EXT_NO_AI",
                   "IFACE_IN_EXT.EXT_RMT.B_NAME");
}
