// Sheet SPD_CLTR: the maximum-governor margin of the previous 40 ms pass, which
// the speed controller's margin compare reads.
#include "blocks/unit_delay.h"
#include "executive/registry.h"

TC_SHEET(SPD_CLTR, "speed") {
  s.wire(s.block<ZMinus1>("Z_REFBACK", RateGroup::R40).IN, "SPD_CTRL.MAX_SETPT.SUBTRACT");
}
