// Sheet VANTAT92_IO, 160 ms: the I/O power-up window. PWRUP_OS is open for
// its DLY_TIME after start; IOLOCK_PWRUP is that window or the outputs locked,
// the time in which invert settings of the board channels take effect.
#include "blocks/logic.h"
#include "blocks/timers.h"
#include "executive/registry.h"

namespace {

void declare_VANTAT92_IO(AppDecl& app) {
  SheetDecl& s = app.sheet("VANTAT92_IO");
  // _R160_TASK_63, after the analog-output settings.
  PassSeq q{RateGroup::R160, 63, 300};
  auto& window = s.add<OneShot>("PWRUP_OS", q, {1, 20.0, 0});
  s.tunable(window.DLY_TIME, 20.0, 1.0, 30.0);
  s.add<Or<2>>("IOLOCK_PWRUP", q, {"MASTER.IO_LOCK.B_NAME", "PWRUP_OS.ONE_SHOT"});
}

}  // namespace

TC_REGISTER_SHEET(VANTAT92_IO, "local_io", declare_VANTAT92_IO);
