// RMT_CAS: the cascade controller's remote setpoint value and range, one member of the
// remote-setpoint pattern (remote_member.h).
#include "application/aux_control/remote_member.h"
#include "executive/registry.h"

namespace {

void declare_RMT_CAS(AppDecl& app) { remote_member::declare_value_sheet(app, remote_member::cascade()); }

}  // namespace

TC_REGISTER_SHEET(RMT_CAS, "aux_control", declare_RMT_CAS);
