// Sheet ACT1ADJUST: the linearisation points of the HP output.
#include "application/speed/adjust_points.h"
#include "executive/registry.h"

namespace {

void declare_ACT1ADJUST(AppDecl& app) {
  PassSeq q{RateGroup::R160, 126, 100};
  declare_adjust_points(app.sheet("ACT1ADJUST"), q);
}

}  // namespace

TC_REGISTER_SHEET(ACT1ADJUST, "speed", declare_ACT1ADJUST);
