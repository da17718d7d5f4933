// Sheet CRIT_CHECK_IDLE3: idle setpoint 3 lies in an enabled critical band,
// with an automatic sequence using idles 2 and 3 (configuration error).
#include "application/config/speed_checks.h"
#include "executive/registry.h"

namespace {

using namespace speed_cfg;

void declare_CRIT_CHECK_IDLE3(AppDecl& app) { declare_idle_check(app, 3, kIdle3, {kAutoSeqx, kIdle23}); }

}  // namespace

TC_REGISTER_SHEET(CRIT_CHECK_IDLE3, "config_checks", declare_CRIT_CHECK_IDLE3);
