// REMOTE_INL: the inlet-pressure controller's remote setpoint value and range, one member of the
// remote-setpoint pattern (remote_member.h).
#include "application/aux_control/remote_member.h"
#include "executive/registry.h"

namespace {

void declare_REMOTE_INL(AppDecl& app) { remote_member::declare_value_sheet(app, remote_member::inlet()); }

}  // namespace

TC_REGISTER_SHEET(REMOTE_INL, "aux_control", declare_REMOTE_INL);
