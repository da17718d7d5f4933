// IFACE_OUT_LOAD: the breaker states and the frequency-control mode published
// for the speed and load sheets and the other subsystems.
#include "application/speed/speed_iface.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "executive/registry.h"

TC_SHEET(IFACE_OUT_LOAD, "speed") {
  // _R10_TASK_11, before the manual-demand enable logic.
  PassSeq q{RateGroup::R10, 11, 790};
  s.add<BName>("BOTH_BRKRS", q, {"BRKR_LOGIC.BOTH_BRKRS.AND"});

  iface::Placer placer(66000);
  // The breakers-open and speed-control copies beside the breaker logic
  // (_R10_TASK_32), the rest late in their groups.
  iface::declare_table(s, speed_iface::kFamily, "IFACE_OUT_LOAD", placer,
                       {{"BRKRS_OPEN", {.task_fn = 32}}, {"SPD_CTRL", {.task_fn = 32}}});
  s.add<Not>("NOT_BOTH_BRKRS", placer.at(RateGroup::R10, 32), {"BOTH_BRKRS.B_NAME"});
}
