// IFACE_OUT_EXT_DMD: the manual extraction demand's state published under fixed names
// for the display, the Modbus map and the other sheets.
#include "application/ratio/process_iface.h"
#include "executive/registry.h"

namespace {

void declare_IFACE_OUT_EXT_DMD(AppDecl& app) {
  SheetDecl& s = app.sheet("IFACE_OUT_EXT_DMD");
  process_iface::Placer placer(17000);
  process_iface::declare_table(s, "IFACE_OUT_EXT_DMD", placer);
}

}  // namespace

TC_REGISTER_SHEET(IFACE_OUT_EXT_DMD, "ratio", declare_IFACE_OUT_EXT_DMD);
