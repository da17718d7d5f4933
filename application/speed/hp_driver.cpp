// HP valve driver sheet, 40 ms part: the pressure-compensation factor ramps
// towards 1.0 while compensation is disabled, else towards the curve value.
#include "blocks/ramps.h"
#include "executive/registry.h"

namespace {

void declare_HP_DRIVER(AppDecl& app) {
  SheetDecl& s = app.sheet("HP_DRIVER");
  PassSeq q{RateGroup::R40, 20, 120};
  auto& ramp = s.add<Ramp<2, 1>>("P_COMP_MULT", q);
  s.wire(ramp.P_SEL[0], "DISABLE_P_COMP.OR");
  s.preset(ramp.P_SP[0], 1.0);
  s.preset(ramp.P_SEL[1], 1);
  s.wire(ramp.P_SP[1], "P_COMP_CRV.CURVES_2");
  s.preset(ramp.R_SEL[0], 1);
  s.tunable(ramp.R_SP[0], 0.001, 0.001, 1);
  s.preset(ramp.PREV, 1.0);  // the factor starts at 1 at power-up
}

}  // namespace

TC_REGISTER_SHEET(HP_DRIVER, "speed", declare_HP_DRIVER);
