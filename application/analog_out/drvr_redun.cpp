// DRVR_REDUN, the valve drivers' redundancy delay (10 ms, _R10_TASK_27): NO_SD
// rises once no shutdown has been active for NO_SD.DLY_TIME and falls in the
// pass a shutdown comes.
#include "blocks/timers.h"
#include "executive/registry.h"

namespace {

void declare_DRVR_REDUN(AppDecl& app) {
  SheetDecl& s = app.sheet("DRVR_REDUN");
  PassSeq q{RateGroup::R10, 27, 400};
  auto& no_sd = s.add<Delay>("NO_SD", q, {"SHUTDOWNS.NOT_SD.NOT"});
  s.tunable(no_sd.DLY_TIME, 3.5, 0, 5);
}

}  // namespace

TC_REGISTER_SHEET(DRVR_REDUN, "analog_out", declare_DRVR_REDUN);
