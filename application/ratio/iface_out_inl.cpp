// IFACE_OUT_INL: the inlet-pressure controller's state published under fixed names
// for the display, the Modbus map and the other sheets.
#include "application/common/iface_tuner.h"
#include "application/ratio/process_iface.h"
#include "executive/registry.h"

namespace {

void declare_IFACE_OUT_INL(AppDecl& app) {
  SheetDecl& s = process_iface::declare_out(app, "INL", 15000);
  // The tuner's status lamps and their flags (_R160_TASK_101).
  PassSeq q{RateGroup::R160, 101, 15000};
  iface::tuner_lamps(s, q, "INL_CTRL.INL_PID.OPTI_STATUS");
  iface::tuner_flags(s, q);
}

}  // namespace

TC_REGISTER_SHEET(IFACE_OUT_INL, "ratio", declare_IFACE_OUT_INL);
