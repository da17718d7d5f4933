// LP valve-limiter sheet, 40 ms part: the lag of the limiter ramp and its
// copy into the valve interface sheet.
#include "blocks/lags.h"
#include "blocks/names.h"
#include "executive/registry.h"

namespace {

void declare_LP_LIMTER(AppDecl& app) {
  SheetDecl& s = app.sheet("LP_LIMTER");
  PassSeq q{RateGroup::R40, 20, 140};
  auto& lag = s.add<Lag>("RAMP_LAG", q, {0, "LP_LIMTER.LP_RAMP.RAMP"});
  s.named(lag.DERIV);
  s.tunable(lag.LAG_TAU, 0, 0, 10);
  app.sheet("IFACE_OUT_VLV").add<AName>("LP_LMT_LAGGED", q, {"LP_LIMTER.RAMP_LAG.LAG"});
}

}  // namespace

TC_REGISTER_SHEET(LP_LIMTER, "speed", declare_LP_LIMTER);
