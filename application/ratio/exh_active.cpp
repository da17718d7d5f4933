// EXH_ACTIVE: the exhaust-pressure controller in use and in control (the
// activation sheet of pressure_enable.h with the exhaust differences), with the
// breaker-open alarms; in control with a healthy process value later in the
// pass, before the controller's feedback selection.
#include "application/ratio/pressure_enable.h"
#include "executive/registry.h"

namespace {

void declare_EXH_ACTIVE(AppDecl& app) {
  pressure_enable::declare_active(app, pressure_enable::exhaust());
  SheetDecl& s = app.sheet("EXH_ACTIVE");
  // _R10_TASK_27, before the feedback selection.
  PassSeq q{RateGroup::R10, 27, 590};
  s.add<And<2>>("EXH_EN_N_FLD", q, {"EXH_EN_CTL.AND", "EXH_N_FLD.NOT"});
  app.sheet("IFACE_OUT_EXH").add<BName>("EXH_EN_N_FLD", q, {"EXH_ACTIVE.EXH_EN_N_FLD.AND"});
}

}  // namespace

TC_REGISTER_SHEET(EXH_ACTIVE, "ratio", declare_EXH_ACTIVE);
