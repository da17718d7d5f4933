// Sheet ACT2ADJUST: the linearisation points of the HP2 output, and beside
// them the HP2 driver's demand before and after linearisation.
#include "application/speed/adjust_points.h"
#include "executive/registry.h"

namespace {

void declare_ACT2ADJUST(AppDecl& app) {
  declare_driver_adjust(app.sheet("ACT2ADJUST"), {RateGroup::R160, 126, 200}, "HP2_DRIVER", "HP2_ACT");
}

}  // namespace

TC_REGISTER_SHEET(ACT2ADJUST, "speed", declare_ACT2ADJUST);
