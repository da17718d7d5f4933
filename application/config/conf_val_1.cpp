// Sheet CONF_VAL_1: the auxiliary controller's enable contact is meaningful
// only while the auxiliary controller is used with its enable option.
#include "application/config/config_lists.h"
#include "blocks/logic.h"
#include "executive/registry.h"

TC_SHEET(CONF_VAL_1, "config_checks") {
  // _R160_TASK_30, before the feature flag that reads it.
  PassSeq q{RateGroup::R160, 30, 3160};
  s.add<And<2>>("AUX_ENBL", q, {"CNFG_AUX.AUX_CTRL_EN.B_NAME", "CNFG_AUX.USE_AUX.B_NAME"});

  // _R160_TASK_30: no cascade configured, and the cascade configured with
  // setpoint tracking (a Modbus status).
  PassSeq casc{RateGroup::R160, 30, 9500};
  s.add<Not>("NO_CASC", casc, {"IFACE_IN_CASC.USE_CASC.B_NAME"});
  s.add<And<2>>("CAS_EN_TRK", casc, {"IFACE_IN_CASC.USE_CASC.B_NAME", "CNFG_CASC.USE_SP_TRACK.B_NAME"});
}
