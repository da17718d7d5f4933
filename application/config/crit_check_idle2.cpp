// Sheet CRIT_CHECK_IDLE2: idle setpoint 2 lies in an enabled critical band,
// with an automatic sequence using idle 2 (configuration error).
#include "application/config/speed_checks.h"
#include "executive/registry.h"

namespace {

using namespace speed_cfg;

void declare_CRIT_CHECK_IDLE2(AppDecl& app) { declare_idle_check(app, 2, kIdle2, {kAutoSeqx, kIdle2Aseq}); }

}  // namespace

TC_REGISTER_SHEET(CRIT_CHECK_IDLE2, "config_checks", declare_CRIT_CHECK_IDLE2);
