#include "application/can_nodes/can_network.h"

namespace {

// Views and counters are still cleared, since callers like CanNetwork::pass read them straight
// after the call.
CanNetworkStack standins() {
  return {
      [](int) {},
      [](int, std::uint8_t) {},
      [](int) {},
      [](int, CanPortView* view) { *view = CanPortView{}; },
      [](int, std::uint16_t* frames, std::uint16_t* bytes) {
        *frames = 0;
        *bytes = 0;
      },
      [](int) { return std::uint16_t{0}; },
      [](int, int, std::uint8_t*) { return false; },
  };
}

}  // namespace

CanNetworkStack can_network_stack = standins();

void can_network_stack_reset() { can_network_stack = standins(); }
