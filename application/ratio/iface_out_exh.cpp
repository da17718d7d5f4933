// IFACE_OUT_EXH: the exhaust-pressure controller's state published under fixed names
// for the display, the Modbus map and the other sheets.
#include "application/ratio/process_iface.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "executive/registry.h"

namespace {

void declare_IFACE_OUT_EXH(AppDecl& app) {
  SheetDecl& s = app.sheet("IFACE_OUT_EXH");
  iface::Placer placer(16000);
  iface::declare_table(s, process_iface::kFamily, "IFACE_OUT_EXH", placer);
  // The tuner in use, beside the other 80 ms copies.
  PassSeq dyn{RateGroup::R80, 9, 16900};
  s.add<BName>("USING_OPTIDYN", dyn, {"EXH_CTRL.OPTI_STATUS.OPTIDYN_IN_USE.AND"});
}

}  // namespace

TC_REGISTER_SHEET(IFACE_OUT_EXH, "ratio", declare_IFACE_OUT_EXH);
