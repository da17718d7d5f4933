// The CAN networks in their places: the stack's port set-up and in-use words
// for the start-up list and the dispatchers, the network blocks' stack calls,
// and the chassis supervision thread (board/VantaMasterChassis.h) that opens
// and resets the ports, with the SNTP client state its settings logic shows.
#pragma once
#include "blocks/block_port.h"
#include "board/VantaSeams.h"

namespace loader {

void bind_can_networks();
// The board port's part chassis: the chassis supervision thread's stack calls.
ChassisCalls chassis_binding();
// The block port's part can_network: the network blocks' stack calls.
CanNetworkStack can_network_binding();

}  // namespace loader
