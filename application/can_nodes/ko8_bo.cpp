// Sheet KO8_BO: the latched command of network B's relay 8 (Modbus commands
// 51 and 52 or its saved inputs), in _R80_TASK_35 with the other node relays'
// commands; its Modbus relay command MOD_RELAY8_ON stands in sheet KO5_BO.
#include "application/can_nodes/node_relay_commands.h"
#include "executive/registry.h"

namespace {

void declare_KO8_BO(AppDecl& app) { node_relay::declare(app, 8); }

}  // namespace

TC_REGISTER_SHEET(KO8_BO, "can_nodes", declare_KO8_BO);
