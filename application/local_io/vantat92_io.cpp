// Board sheet VANTAT92_IO: the chassis status block. The board's processes and
// the start-up write its supplies, faults and product model; the chassis
// process reads its LED commands; the 20 ms pass (_R20_TASK_12) copies the
// board temperature into CELSIUS.
#include "blocks/device_link.h"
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
}

}  // namespace

TC_REGISTER_SHEET(VANTAT92_IO, "local_io", declare_VANTAT92_IO);
