// IFACE_IN_LOAD: the load sheets' names for the breaker contacts and the
// configuration they read, and the stored load settings and display commands.
#include "application/speed/speed_iface.h"
#include "blocks/names.h"
#include "executive/registry.h"

TC_SHEET(IFACE_IN_LOAD, "speed") {
  iface::Placer placer(64000);
  // The generator breaker contact, with the shutdown summary (_R10_TASK_7).
  PassSeq& brkr = placer.at(RateGroup::R10, 7);
  s.add<BName>("GEN_BRKR", brkr, {"BI_MUX.GEN_BRKR_CONT.B_NAME"});
  // The feed-forward configuration, first in the feed-forward task.
  PassSeq ff{RateGroup::R160, 89, 50};
  s.add<BName>("FWRD_CF", ff, {"CNFG_OPERATE.FF_AND_MECH.AND"});
  // The load-sharing gain's hold switch before the load-sharing sheet reads it.
  PassSeq early{RateGroup::R160, 99, 60};
  iface::declare_table(s, speed_iface::kFamily, "IFACE_IN_LOAD", placer, {{"HOLD_CHANGES", {.seq = &early}}});
}
