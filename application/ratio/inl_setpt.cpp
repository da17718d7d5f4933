// INL_SETPT: the inlet-pressure setpoint ramp, its tracking and targets.
#include "application/ratio/process_setpoint.h"
#include "executive/registry.h"

namespace {

void declare_INL_SETPT(AppDecl& app) { process_setpoint::declare_setpt(app, process_setpoint::kInl); }

}  // namespace

TC_REGISTER_SHEET(INL_SETPT, "ratio", declare_INL_SETPT);
