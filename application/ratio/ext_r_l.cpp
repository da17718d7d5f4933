// EXT_R_L: raise, lower and the step test of the extraction/admission setpoint.
#include "application/ratio/process_setpoint.h"
#include "executive/registry.h"

namespace {

void declare_EXT_R_L(AppDecl& app) { process_setpoint::declare_r_l(app, process_setpoint::kExt); }

}  // namespace

TC_REGISTER_SHEET(EXT_R_L, "ratio", declare_EXT_R_L);
