// Entered load setpoint sheet, 40 ms part: the speed reference has reached the
// entered value.
#include "blocks/logic.h"
#include "executive/registry.h"

namespace {

void declare_ENTR_LOAD_SP(AppDecl& app) {
  SheetDecl& s = app.sheet("ENTR_LOAD_SP");
  PassSeq q{RateGroup::R40, 20, 150};
  s.add<And<2>>("ENTR_MTCHD", q, {"ENTR_LOAD_SP.NOT.NOT", "SPDC.SPEED_REF.P_LIM_12"});
}

}  // namespace

TC_REGISTER_SHEET(ENTR_LOAD_SP, "speed", declare_ENTR_LOAD_SP);
