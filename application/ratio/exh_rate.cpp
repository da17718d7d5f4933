// EXH_RATE: the rates of the exhaust-pressure setpoint ramp.
#include "application/ratio/process_setpoint.h"
#include "executive/registry.h"

namespace {

void declare_EXH_RATE(AppDecl& app) { process_setpoint::declare_rate(app, process_setpoint::kExh); }

}  // namespace

TC_REGISTER_SHEET(EXH_RATE, "ratio", declare_EXH_RATE);
