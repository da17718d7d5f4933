// Sheet S_ALARMS: option settings of the alarm and shutdown sheets: the alarm
// LED blink, the jump to a new alarm, and the power-up trip.
#include "application/common/settings.h"
#include "blocks/names.h"
#include "executive/registry.h"

TC_SHEET(S_ALARMS, "sequencing") {
  // _R160_TASK_12, after the shutdown settings.
  PassSeq q{RateGroup::R160, 12, 200};
  settings::boolean(s, q, "S2", false);
  settings::boolean(s, q, "S3", false);
  settings::boolean(s, q, "S6", true);
}
