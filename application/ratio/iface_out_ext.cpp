// IFACE_OUT_EXT: the extraction/admission controller's state published under fixed names
// for the display, the Modbus map and the other sheets.
#include "application/common/iface_tuner.h"
#include "application/ratio/process_iface.h"
#include "executive/registry.h"

namespace {

void declare_IFACE_OUT_EXT(AppDecl& app) {
  SheetDecl& s = process_iface::declare_out(app, "EXT", 14000);
  // The tuner's status flags, after the status lamps (_R160_TASK_101).
  PassSeq q{RateGroup::R160, 101, 14000};
  iface::tuner_flags(s, q);
}

}  // namespace

TC_REGISTER_SHEET(IFACE_OUT_EXT, "ratio", declare_IFACE_OUT_EXT);
