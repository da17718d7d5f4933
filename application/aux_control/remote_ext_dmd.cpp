// REMOTE_EXT_DMD: the remote extraction demand's value and range, one member of the
// remote-setpoint pattern (remote_member.h).
#include "application/aux_control/remote_member.h"
#include "executive/registry.h"

namespace {

void declare_REMOTE_EXT_DMD(AppDecl& app) { remote_member::declare_value_sheet(app, remote_member::extraction_demand()); }

}  // namespace

TC_REGISTER_SHEET(REMOTE_EXT_DMD, "aux_control", declare_REMOTE_EXT_DMD);
