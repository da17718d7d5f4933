// DRVR_LP, driver-shutdown piece of the LP actuator output (10 ms,
// _R10_TASK_17, after that of DRVR_REDUN): shut down one pass after a trip
// (the delayed trip of DRVR_SCALE, gated by the trip-actuators setting) when
// SD_DRV_AND.IN_2 allows it, never in calibration mode.
#include "blocks/logic.h"
#include "blocks/names.h"
#include "executive/registry.h"

TC_SHEET(DRVR_LP, "analog_out") {
  PassSeq q{RateGroup::R10, 17, 5150};
  s.add<Not>("CAL_DRVRS", q, {"CALMODE.CALMODE.B_NAME"});
  auto& sd = s.add<And<2>>("SD_DRV_AND", q, {"DRVR_SCALE.SD_DRV.AND"});
  s.tunable(sd.IN[1], true);
  s.add<And<2>>("N_SD_DRVRS", q, {"CAL_DRVRS.NOT", "SD_DRV_AND.AND"});
  s.add<BName>("SDDRV", q, {"N_SD_DRVRS.AND"});
}
