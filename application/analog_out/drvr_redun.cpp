// DRVR_REDUN, the valve drivers' redundancy delay (10 ms, _R10_TASK_27): NO_SD
// rises once no shutdown has been active for NO_SD.DLY_TIME and falls in the
// pass a shutdown comes.
// Its driver-shutdown piece (10 ms, _R10_TASK_17, right after that of
// DRVR_SCALE): the HP2 actuator output is shut down one pass after a trip
// (the delayed trip of DRVR_SCALE, gated by the trip-actuators setting), never
// in calibration mode.
#include "blocks/logic.h"
#include "blocks/timers.h"
#include "executive/registry.h"

TC_SHEET(DRVR_REDUN, "analog_out") {
  PassSeq q{RateGroup::R10, 27, 400};
  auto& no_sd = s.add<Delay>("NO_SD", q, {"SHUTDOWNS.NOT_SD.NOT"});
  s.tunable(no_sd.DLY_TIME, 3.5, 0, 5);

  q = {RateGroup::R10, 17, 5100};
  s.add<Not>("CAL_DRVRSB", q, {"CALMODE.CALMODE.B_NAME"});
  s.add<And<2>>("N_SD_DRVB", q, {"CAL_DRVRSB.NOT", "DRVR_SCALE.SD_DRV.AND"});
}
