// EXH_SETPT: the exhaust-pressure setpoint ramp, its tracking and targets.
#include "application/ratio/process_setpoint.h"
#include "executive/registry.h"

namespace {

void declare_EXH_SETPT(AppDecl& app) { process_setpoint::declare_setpt(app, process_setpoint::kExh); }

}  // namespace

TC_REGISTER_SHEET(EXH_SETPT, "ratio", declare_EXH_SETPT);
