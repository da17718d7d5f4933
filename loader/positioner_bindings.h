// The valve positioners of network A in their places: the device blocks' view
// of network A's received and transmitted PDOs. (Their identity and
// slow-message processes are the CAN port's, loader/module_bindings.cpp.)
#pragma once
#include "blocks/block_port.h"

namespace loader {

// The block port's part positioners.
QktNodeStack positioner_binding();

}  // namespace loader
