// IFACE_OUT_EXT_DMD: the manual extraction demand's state published under fixed names
// for the display, the Modbus map and the other sheets.
#include "application/ratio/process_iface.h"
#include "blocks/names.h"
#include "executive/registry.h"

TC_SHEET(IFACE_OUT_EXT_DMD, "ratio") {
  iface::Placer placer(17000);
  iface::declare_table(s, process_iface::kFamily, "IFACE_OUT_EXT_DMD", placer);

  // _R20_TASK_14, after the auxiliary controller's output tags: the
  // extraction demand offers no PID output of its own; both tags read 0.
  PassSeq zero{RateGroup::R20, 14, 420};
  s.add<AName>("EXT_PID", zero, {0});
  s.add<AName>("EXT_PID_LSS", zero, {0});
}
