// Sheet CNFG_CHECK_XT: the extraction/admission controller needs its process
// input and, with a remote setpoint, its analog input.
#include "application/config/config_lists.h"
#include "blocks/logic.h"
#include "executive/registry.h"

namespace {

void declare_CNFG_CHECK_XT(AppDecl& app) {
  SheetDecl& s = app.sheet("CNFG_CHECK_XT");

  // _R160_TASK_52, after the pressure controllers' checks.
  PassSeq q{RateGroup::R160, 52, 3500};
  s.add<Not>("EXT_ADM_IN_USED_NOT", q, {"AI_MUX.EXT_ADM_IN_USED.B_NAME"});
  s.add<And<2>>("EXT_USED_NO_AI", q, {"CNFG_EXTRACT.USE_EXT.B_NAME", "EXT_ADM_IN_USED_NOT.NOT"});
  s.add<Not>("RMT_EXT_USED_NOT", q, {"AI_MUX.RMT_EXT_ADM_SP_USED.B_NAME"});
  s.add<And<2>>("RMT_EXT_NO_AI", q, {"IFACE_IN_EXT.EXT_RMT.B_NAME", "RMT_EXT_USED_NOT.NOT"});
}

}  // namespace

TC_REGISTER_SHEET(CNFG_CHECK_XT, "config_checks", declare_CNFG_CHECK_XT);
