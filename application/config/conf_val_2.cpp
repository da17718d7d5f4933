// Sheet CONF_VAL_2: speed probe 2 is not configured (read by the failed-probe
// override of MPU_OVRD).
#include "blocks/logic.h"
#include "executive/registry.h"

TC_SHEET(CONF_VAL_2, "config_probes") {
  // _R160_TASK_31, after the probe-2 flag of CNFG_CHECK.
  PassSeq q{RateGroup::R160, 31, 3500};
  s.add<Not>("NO_MPU2", q, {"CNFG_CHECK.USE_MPU2.B_NAME"});
}
