// Sheet CONF_VAL_2: speed probe 2 is not configured (read by the failed-probe
// override of MPU_OVRD).
#include "blocks/logic.h"
#include "executive/registry.h"

namespace {

void declare_CONF_VAL_2(AppDecl& app) {
  SheetDecl& s = app.sheet("CONF_VAL_2");
  // _R160_TASK_31, after the probe-2 flag of CNFG_CHECK.
  PassSeq q{RateGroup::R160, 31, 3500};
  s.add<Not>("NO_MPU2", q, {"CNFG_CHECK.USE_MPU2.B_NAME"});
}

}  // namespace

TC_REGISTER_SHEET(CONF_VAL_2, "config_probes", declare_CONF_VAL_2);
