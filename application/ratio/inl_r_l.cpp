// INL_R_L: raise, lower and the step test of the inlet-pressure setpoint.
#include "application/ratio/process_setpoint.h"
#include "executive/registry.h"

namespace {

void declare_INL_R_L(AppDecl& app) { process_setpoint::declare_r_l(app, process_setpoint::kInl); }

}  // namespace

TC_REGISTER_SHEET(INL_R_L, "ratio", declare_INL_R_L);
