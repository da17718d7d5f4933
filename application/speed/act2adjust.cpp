// Sheet ACT2ADJUST: the linearisation points of the HP2 output, and beside
// them the HP2 driver's demand before and after linearisation.
#include "application/speed/adjust_points.h"
#include "executive/registry.h"

namespace {

void declare_ACT2ADJUST(AppDecl& app) {
  SheetDecl& s = app.sheet("ACT2ADJUST");
  PassSeq q{RateGroup::R160, 126, 200};
  declare_adjust_points(s, q);
  s.add<AName>("S23", q, {"HP2_DRIVER.FORWRD_REV.PROP"});
  s.add<AName>("S24", q, {"HP2_DRIVER.HP2_ACT.A_NAME"});
}

}  // namespace

TC_REGISTER_SHEET(ACT2ADJUST, "speed", declare_ACT2ADJUST);
