// IFACE_OUT_EXT: the extraction/admission controller's state published under fixed names
// for the display, the Modbus map and the other sheets.
#include "application/ratio/process_iface.h"
#include "executive/registry.h"

namespace {

void declare_IFACE_OUT_EXT(AppDecl& app) {
  SheetDecl& s = app.sheet("IFACE_OUT_EXT");
  process_iface::Placer placer(14000);
  process_iface::declare_table(s, "IFACE_OUT_EXT", placer);
}

}  // namespace

TC_REGISTER_SHEET(IFACE_OUT_EXT, "ratio", declare_IFACE_OUT_EXT);
