// EXT_SETPT: the extraction/admission setpoint ramp, its tracking and targets.
#include "application/ratio/process_setpoint.h"
#include "executive/registry.h"

namespace {

void declare_EXT_SETPT(AppDecl& app) { process_setpoint::declare_setpt(app, process_setpoint::kExt); }

}  // namespace

TC_REGISTER_SHEET(EXT_SETPT, "ratio", declare_EXT_SETPT);
