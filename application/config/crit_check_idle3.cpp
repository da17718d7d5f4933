// Sheet CRIT_CHECK_IDLE3: idle setpoint 3 lies in an enabled critical band,
// with an automatic sequence using idles 2 and 3 (configuration error).
#include "application/config/speed_checks.h"
#include "executive/registry.h"

namespace {

using namespace speed_cfg;

void declare_CRIT_CHECK_IDLE3(AppDecl& app) {
  SheetDecl& s = app.sheet("CRIT_CHECK_IDLE3");
  PassSeq q{RateGroup::R160, 48, 1200};
  idle_in_band(s, q, kIdle3);
  s.add<And<3>>("IDLE3_IN_CRIT", q, {kAutoSeqx, kIdle23, "CRIT_BAND.OR"});
}

}  // namespace

TC_REGISTER_SHEET(CRIT_CHECK_IDLE3, "config_checks", declare_CRIT_CHECK_IDLE3);
