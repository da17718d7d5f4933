// INL_RATE: the rates of the inlet-pressure setpoint ramp.
#include "application/ratio/process_setpoint.h"
#include "executive/registry.h"

namespace {

void declare_INL_RATE(AppDecl& app) { process_setpoint::declare_rate(app, process_setpoint::kInl); }

}  // namespace

TC_REGISTER_SHEET(INL_RATE, "ratio", declare_INL_RATE);
