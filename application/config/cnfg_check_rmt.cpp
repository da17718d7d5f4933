// Sheet CNFG_CHECK_RMT: every remote setpoint and the speed feed-forward that
// is configured needs its analog input; the remote speed and remote kW
// setpoints exclude each other.
#include "application/config/config_lists.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "blocks/select.h"
#include "executive/registry.h"

TC_SHEET(CNFG_CHECK_RMT, "config_checks") {
  // _R160_TASK_48.
  PassSeq q{RateGroup::R160, 48, 3000};
  cfg::needs_input(s, q, "NO_RMT_AUX_AI", "AI_MUX.RMT_AUX1_USED.B_NAME", "RMT_AUX_NO_AI",
                   "IFACE_IN_AUX.AUX_RMT.B_NAME");
  cfg::needs_input_sw(s, q, "RMT_AI_NOT", "AI_MUX.RMT_SPD_USED.B_NAME", "RMT_SP_CNFG_ERR",
                      "CNFG_SETPT.USE_RMT_SPD_SP.B_NAME", "REMSPD_CFG");
  cfg::needs_input_sw(s, q, "FFW_AI_NOT", "AI_MUX.SPD_FF_USED.B_NAME", "FFW_CNFG_ERR", "CNFG_CHECK.USE_FFW.AND",
                      "FW_CFG");
  cfg::needs_input_sw(s, q, "RMT_KW_AI_NOT", "AI_MUX.RMT_KW_USED.B_NAME", "RMT_KW_CNFG_ERR",
                      "CNFG_SETPT.USE_RMT_KW_SP.B_NAME");
  s.add<And<2>>("RMT_SPD_AND_KW", q, {"AI_MUX.RMT_KW_USED.B_NAME", "CNFG_SETPT.USE_RMT_SPD_SP.B_NAME"});
}
