// HP valve-limiter sheet, 40 ms part: the lag of the limiter ramp and its
// copy into the valve interface sheet.
#include "blocks/lags.h"
#include "blocks/names.h"
#include "executive/registry.h"

namespace {

void declare_HP_LIMTER(AppDecl& app) {
  SheetDecl& s = app.sheet("HP_LIMTER");
  PassSeq q{RateGroup::R40, 20, 130};
  auto& lag = s.add<Lag>("RAMP_LAG", q, {0, "HP_LIMTER.HP_RAMP.RAMP"});
  s.named(lag.DERIV);
  s.tunable(lag.LAG_TAU, 0, 0, 10);
  app.sheet("IFACE_OUT_VLV").add<AName>("V1LMTR_VAL", q, {"HP_LIMTER.RAMP_LAG.LAG"});
}

}  // namespace

TC_REGISTER_SHEET(HP_LIMTER, "speed", declare_HP_LIMTER);
