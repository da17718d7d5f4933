// Sheet ACTLPADJUST: the linearisation points of the LP output, and beside
// them the LP driver's demand before and after linearisation.
#include "application/speed/adjust_points.h"
#include "executive/registry.h"

namespace {

void declare_ACTLPADJUST(AppDecl& app) {
  SheetDecl& s = app.sheet("ACTLPADJUST");
  PassSeq q{RateGroup::R160, 126, 300};
  declare_adjust_points(s, q);
  s.add<AName>("S23", q, {"LP_DRIVER.FORWRD_REV.PROP"});
  s.add<AName>("S24", q, {"LP_DRIVER.LP_ACT.A_NAME"});
}

}  // namespace

TC_REGISTER_SHEET(ACTLPADJUST, "speed", declare_ACTLPADJUST);
