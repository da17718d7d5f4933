// IFACE_OUT_EXH: the exhaust-pressure controller's state published under fixed names
// for the display, the Modbus map and the other sheets.
#include "application/ratio/process_iface.h"
#include "executive/registry.h"

namespace {

void declare_IFACE_OUT_EXH(AppDecl& app) { process_iface::declare_out(app, "EXH", 16000); }

}  // namespace

TC_REGISTER_SHEET(IFACE_OUT_EXH, "ratio", declare_IFACE_OUT_EXH);
