// Sheet CNFG_CHK_INL_EXH: the inlet- and exhaust-pressure controllers need
// their process inputs and, with a remote setpoint, its analog input; a
// pressure that the cascade controller already takes as its input cannot also
// serve the pressure controller.
#include "application/config/config_lists.h"
#include "blocks/logic.h"
#include "executive/registry.h"

TC_SHEET(CNFG_CHK_INL_EXH, "config_checks") {
  // _R160_TASK_52.
  PassSeq q{RateGroup::R160, 52, 3000};
  s.add<And<3>>("INL_AI_BOTH", q,
                {"CNFG_INLET.USE_INL.B_NAME", "AI_MUX.INLET_PRESS_USED.B_NAME", "CNFG_CHECK_CASC.CASC_INL_PRES.AND"});
  s.add<And<3>>("EXH_AI_BOTH", q,
                {"CNFG_EXHAUST.USE_EXH.B_NAME", "AI_MUX.EXH_PRESS_USED.B_NAME", "CNFG_CHECK_CASC.CASC_EXH_PRES.AND"});
  cfg::needs_input(s, q, "INLET_PRESS_USED_NOT", "AI_MUX.INLET_PRESS_USED.B_NAME", "INL_USED_NO_AI",
                   "CNFG_INLET.USE_INL.B_NAME");
  cfg::needs_input(s, q, "EXH_PRESS_USED_NOT", "AI_MUX.EXH_PRESS_USED.B_NAME", "EXH_USED_NO_AI",
                   "CNFG_EXHAUST.USE_EXH.B_NAME");
  cfg::needs_input(s, q, "RMT_INL_USED_NOT", "AI_MUX.RMT_INL_PRES_SP_USED.B_NAME", "RMT_INL_NO_AI",
                   "IFACE_IN_INL.INL_RMT.B_NAME");
  cfg::needs_input(s, q, "RMT_EXH_USED_NOT", "AI_MUX.RMT_EXH_PRES_SP_USED.B_NAME", "RMT_EXH_NO_AI",
                   "IFACE_IN_EXH.EXH_RMT.B_NAME");
}
