// Sheet ACTLPADJUST: the linearisation points of the LP output, and beside
// them the LP driver's demand before and after linearisation.
#include "application/speed/adjust_points.h"
#include "executive/registry.h"

namespace {

void declare_ACTLPADJUST(AppDecl& app) {
  declare_driver_adjust(app.sheet("ACTLPADJUST"), {RateGroup::R160, 126, 300}, "LP_DRIVER", "LP_ACT");
}

}  // namespace

TC_REGISTER_SHEET(ACTLPADJUST, "speed", declare_ACTLPADJUST);
