// Sheet CONF_CHK_5: a critical band's minimum at or above its maximum, for
// each band enabled with an idle sequence (configuration error).
#include "application/config/speed_checks.h"
#include "executive/registry.h"

namespace {

using namespace speed_cfg;

TC_SHEET(CONF_CHK_5, "config_checks") {
  PassSeq q{RateGroup::R160, 50, 1200};
  band_check(s, q, "CRIT_MINMAX", [](int b) { return band_min(b); }, [](int b) { return band_max(b); });
}

}  // namespace
