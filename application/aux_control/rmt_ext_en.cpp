// RMT_EXT_EN: enabling the extraction/admission controller's remote setpoint, one member of the
// remote-setpoint pattern (remote_member.h).
#include "application/aux_control/remote_member.h"
#include "executive/registry.h"

namespace {

void declare_RMT_EXT_EN(AppDecl& app) { remote_member::declare_enable_sheet(app, remote_member::extraction()); }

}  // namespace

TC_REGISTER_SHEET(RMT_EXT_EN, "aux_control", declare_RMT_EXT_EN);
