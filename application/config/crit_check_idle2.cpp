// Sheet CRIT_CHECK_IDLE2: idle setpoint 2 lies in an enabled critical band,
// with an automatic sequence using idle 2 (configuration error).
#include "application/config/speed_checks.h"
#include "executive/registry.h"

namespace {

using namespace speed_cfg;

void declare_CRIT_CHECK_IDLE2(AppDecl& app) {
  SheetDecl& s = app.sheet("CRIT_CHECK_IDLE2");
  PassSeq q{RateGroup::R160, 48, 1100};
  idle_in_band(s, q, kIdle2);
  s.add<And<3>>("IDLE2_IN_CRIT", q, {kAutoSeqx, kIdle2Aseq, "CRIT_BAND.OR"});
}

}  // namespace

TC_REGISTER_SHEET(CRIT_CHECK_IDLE2, "config_checks", declare_CRIT_CHECK_IDLE2);
