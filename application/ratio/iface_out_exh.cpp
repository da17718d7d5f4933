// IFACE_OUT_EXH: the exhaust-pressure controller's state published under fixed names
// for the display, the Modbus map and the other sheets.
#include "application/ratio/process_iface.h"
#include "executive/registry.h"

namespace {

void declare_IFACE_OUT_EXH(AppDecl& app) {
  SheetDecl& s = app.sheet("IFACE_OUT_EXH");
  process_iface::Placer placer(16000);
  process_iface::declare_table(s, "IFACE_OUT_EXH", placer);
}

}  // namespace

TC_REGISTER_SHEET(IFACE_OUT_EXH, "ratio", declare_IFACE_OUT_EXH);
