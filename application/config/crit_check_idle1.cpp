// Sheet CRIT_CHECK_IDLE1: idle setpoint 1 lies in an enabled critical band,
// with an idle sequence configured (configuration error).
#include "application/config/speed_checks.h"
#include "executive/registry.h"

namespace {

using namespace speed_cfg;

void declare_CRIT_CHECK_IDLE1(AppDecl& app) {
  SheetDecl& s = app.sheet("CRIT_CHECK_IDLE1");
  PassSeq q{RateGroup::R160, 48, 1000};
  idle_in_band(s, q, kIdle1);
  s.add<And<2>>("IDLE1_IN_CRIT", q, {kOthrStrt, "CRIT_BAND.OR"});
}

}  // namespace

TC_REGISTER_SHEET(CRIT_CHECK_IDLE1, "config_checks", declare_CRIT_CHECK_IDLE1);
