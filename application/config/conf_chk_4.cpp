// Sheet CONF_CHK_4: a critical band's maximum at or above the minimum
// governor speed, for each band enabled with an idle sequence (configuration
// error).
#include "application/config/speed_checks.h"
#include "executive/registry.h"

namespace {

using namespace speed_cfg;

TC_SHEET(CONF_CHK_4, "config_checks") {
  PassSeq q{RateGroup::R160, 50, 1100};
  band_check(s, q, "CRIT_MINGOV", [](int b) { return band_max(b); }, [](int) { return std::string(kMinGov); });
}

}  // namespace
