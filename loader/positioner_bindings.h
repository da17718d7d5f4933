// The valve positioners of network A in their places: the identity and
// slow-message processes for the start-up list, and the device blocks' view of
// network A's received and transmitted PDOs.
#pragma once

namespace loader {

void bind_positioners();

}  // namespace loader
