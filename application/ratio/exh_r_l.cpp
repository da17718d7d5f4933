// EXH_R_L: raise, lower and the step test of the exhaust-pressure setpoint.
#include "application/ratio/process_setpoint.h"
#include "executive/registry.h"

namespace {

void declare_EXH_R_L(AppDecl& app) { process_setpoint::declare_r_l(app, process_setpoint::kExh); }

}  // namespace

TC_REGISTER_SHEET(EXH_R_L, "ratio", declare_EXH_R_L);
