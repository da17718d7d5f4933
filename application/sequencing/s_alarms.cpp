// Sheet S_ALARMS: option settings of the alarm and shutdown sheets: the alarm
// LED blink, the jump to a new alarm, and the power-up trip.
#include "blocks/names.h"
#include "executive/registry.h"

namespace {

void declare_S_ALARMS(AppDecl& app) {
  SheetDecl& s = app.sheet("S_ALARMS");
  // _R160_TASK_12, after the shutdown settings.
  PassSeq q{RateGroup::R160, 12, 200};
  auto& s2 = s.add<BName>("S2", q);
  s.tunable(s2.IN, false);
  auto& s3 = s.add<BName>("S3", q);
  s.tunable(s3.IN, false);
  auto& s6 = s.add<BName>("S6", q);
  s.tunable(s6.IN, true);
}

}  // namespace

TC_REGISTER_SHEET(S_ALARMS, "sequencing", declare_S_ALARMS);
