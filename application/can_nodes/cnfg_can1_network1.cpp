// Network A's block of sheet CNFG_CAN1, registered apart from the sheet's
// positioner pieces so that each can be linked on its own bench.
#include "application/can_nodes/network1.h"
#include "executive/registry.h"

namespace {

void declare_CNFG_CAN1_NETWORK1(AppDecl& app) { declare_NETWORK1(app.sheet("CNFG_CAN1")); }

}  // namespace

TC_REGISTER_SHEET(CNFG_CAN1_NETWORK1, "can_nodes", declare_CNFG_CAN1_NETWORK1);
