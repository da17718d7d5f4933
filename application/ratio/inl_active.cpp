// INL_ACTIVE: the inlet-pressure controller in use and in control (the
// activation sheet of pressure_enable.h with the inlet differences), with the
// breaker-open alarms; in control with a healthy process value beside the PID.
#include "application/ratio/pressure_enable.h"
#include "executive/registry.h"

namespace {

void declare_INL_ACTIVE(AppDecl& app) {
  const pressure_enable::Differences d = pressure_enable::inlet();
  pressure_enable::declare_active(app, d);
  SheetDecl& s = app.sheet("INL_ACTIVE");
  PassSeq q = d.r10_active;
  q.position += 20;
  s.add<And<2>>("INL_EN_N_FLD", q, {"INL_EN_CTL.AND", "INL_N_FLD.NOT"});
}

}  // namespace

TC_REGISTER_SHEET(INL_ACTIVE, "ratio", declare_INL_ACTIVE);
