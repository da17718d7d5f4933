// IFACE_OUT_INL: the inlet-pressure controller's state published under fixed names
// for the display, the Modbus map and the other sheets.
#include "application/ratio/process_iface.h"
#include "executive/registry.h"

namespace {

void declare_IFACE_OUT_INL(AppDecl& app) {
  SheetDecl& s = app.sheet("IFACE_OUT_INL");
  process_iface::Placer placer(15000);
  process_iface::declare_table(s, "IFACE_OUT_INL", placer);
}

}  // namespace

TC_REGISTER_SHEET(IFACE_OUT_INL, "ratio", declare_IFACE_OUT_INL);
