// Sheet SPD_CLTR: the maximum-governor margin of the previous 40 ms pass, which
// the speed controller's margin compare reads.
#include "blocks/unit_delay.h"
#include "executive/registry.h"

namespace {

void declare_SPD_CLTR(AppDecl& app) {
  SheetDecl& s = app.sheet("SPD_CLTR");
  s.wire(s.block<ZMinus1>("Z_REFBACK", RateGroup::R40).IN, "SPD_CTRL.MAX_SETPT.SUBTRACT");
}

}  // namespace

TC_REGISTER_SHEET(SPD_CLTR, "speed", declare_SPD_CLTR);
