// Droop display sheet: the droop setpoint for the display and the fixed
// megawatt selection of the message texts.
#include "blocks/names.h"
#include "executive/registry.h"

TC_SHEET(S_DROOP, "speed") {
  // _R160_TASK_57, after the droop scale.
  PassSeq q{RateGroup::R160, 57, 1290};
  s.add<AName>("S1", q, {"DROOP_SEL.DROOP_SETPOINT.RAMP"});
  // _R160_TASK_89, with the general messages. A saved constant, not a tunable.
  q = {RateGroup::R160, 89, 500};
  auto& mw = s.add<BName>("S5", q);
  s.constant(mw.IN, 0);
}
