// Sheet CONF_CHK_3: idle setpoint 1 at or above a critical band's minimum,
// for each band enabled with an idle sequence (configuration error).
#include "application/config/speed_checks.h"
#include "executive/registry.h"

namespace {

using namespace speed_cfg;

void declare_CONF_CHK_3(AppDecl& app) {
  SheetDecl& s = app.sheet("CONF_CHK_3");
  PassSeq q{RateGroup::R160, 50, 1000};
  band_check(s, q, "CRIT_IDLE", [](int) { return std::string(kIdle1); }, [](int b) { return band_min(b); });
}

}  // namespace

TC_REGISTER_SHEET(CONF_CHK_3, "config_checks", declare_CONF_CHK_3);
