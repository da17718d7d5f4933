// Entered speed setpoint sheet, 40 ms part: the speed reference has reached
// the entered value.
#include "blocks/logic.h"
#include "executive/registry.h"

namespace {

void declare_ENTR_SETPT(AppDecl& app) {
  SheetDecl& s = app.sheet("ENTR_SETPT");
  PassSeq q{RateGroup::R40, 20, 160};
  s.add<And<2>>("ENTR_MTCHD", q, {"ENTR_SETPT.B_H_SER_OK_NOT.NOT", "SPDC.SPEED_REF.P_LIM_12"});
}

}  // namespace

TC_REGISTER_SHEET(ENTR_SETPT, "speed", declare_ENTR_SETPT);
