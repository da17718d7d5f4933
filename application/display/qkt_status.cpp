// The positioners' status flags for the display (see the header beside
// sheet CNFG_CAN1's file).
#include "application/can_nodes/qkt_status_flags.h"
#include "executive/registry.h"

TC_REGISTER_SHEET(CNFG_CAN1_STATUS_FLAGS, "display", can_nodes::declare_qkt_status_flags);
