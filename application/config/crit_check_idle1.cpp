// Sheet CRIT_CHECK_IDLE1: idle setpoint 1 lies in an enabled critical band,
// with an idle sequence configured (configuration error).
#include "application/config/speed_checks.h"
#include "executive/registry.h"

namespace {

using namespace speed_cfg;

void declare_CRIT_CHECK_IDLE1(AppDecl& app) { declare_idle_check(app, 1, kIdle1, {kOthrStrt}); }

}  // namespace

TC_REGISTER_SHEET(CRIT_CHECK_IDLE1, "config_checks", declare_CRIT_CHECK_IDLE1);
