// The CAN networks in their places: the stack's port set-up and in-use words
// for the start-up list and the dispatchers, the network blocks' stack calls,
// and the chassis cycle that opens and resets the ports.
#pragma once

namespace loader {

void bind_can_networks();

}  // namespace loader
