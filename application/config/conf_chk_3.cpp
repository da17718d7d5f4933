// Sheet CONF_CHK_3: idle setpoint 1 at or above a critical band's minimum,
// for each band enabled with an idle sequence (configuration error).
#include "application/config/speed_checks.h"
#include "executive/registry.h"

namespace {

using namespace speed_cfg;

TC_SHEET(CONF_CHK_3, "config_checks") {
  PassSeq q{RateGroup::R160, 50, 1000};
  band_check(s, q, "CRIT_IDLE", [](int) { return std::string(kIdle1); }, [](int b) { return band_min(b); });
}

}  // namespace
