// The CAN networks in their places: the stack's port set-up and in-use words
// for the start-up list and the dispatchers, the network blocks' stack calls,
// and the chassis supervision thread (board/VantaMasterChassis.h) that opens
// and resets the ports, with the SNTP client state its settings logic shows.
#pragma once

namespace loader {

void bind_can_networks();

}  // namespace loader
