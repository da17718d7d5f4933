// EXT_RATE: the rates of the extraction/admission setpoint ramp.
#include "application/ratio/process_setpoint.h"
#include "executive/registry.h"

namespace {

void declare_EXT_RATE(AppDecl& app) { process_setpoint::declare_rate(app, process_setpoint::kExt); }

}  // namespace

TC_REGISTER_SHEET(EXT_RATE, "ratio", declare_EXT_RATE);
