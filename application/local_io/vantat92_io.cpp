// Board sheet VANTAT92_IO.
// - The chassis status block: the board's processes and the start-up write its
//   supplies, faults and product model; the chassis process reads its LED
//   commands; the 20 ms pass (_R20_TASK_12) copies the board temperature into
//   CELSIUS.
// - 160 ms: the I/O power-up window. PWRUP_OS is open for its DLY_TIME after
//   start; IOLOCK_PWRUP is that window or the outputs locked, the time in which
//   invert settings of the board channels take effect.
#include "blocks/device_link.h"
#include "blocks/logic.h"
#include "blocks/timers.h"
#include "executive/registry.h"

namespace {

void declare_VANTAT92_IO(AppDecl& app) {
  SheetDecl& s = app.sheet("VANTAT92_IO");
  PassSeq q{RateGroup::R20, 12, 600};  // after the process values of the controllers
  auto& c = s.add<ChassisStatus>("CHASS_STATUS", q);
  for (auto& ps : c.PS) s.named(ps);
  s.named(c.FPGA_ADC_FLT);
  s.named(c.CAL_FLT);
  s.named(c.PRODUCT_MODEL);
  s.tunable(c.CPU_GREEN_LED, false);
  s.tunable(c.CPU_RED_LED, false);

  // _R160_TASK_63, after the analog-output settings.
  PassSeq window_q{RateGroup::R160, 63, 300};
  auto& window = s.add<OneShot>("PWRUP_OS", window_q, {1, 20.0, 0});
  s.tunable(window.DLY_TIME, 20.0, 1.0, 30.0);
  s.add<Or<2>>("IOLOCK_PWRUP", window_q, {"MASTER.IO_LOCK.B_NAME", "PWRUP_OS.ONE_SHOT"});
}

}  // namespace

TC_REGISTER_SHEET(VANTAT92_IO, "local_io", declare_VANTAT92_IO);
