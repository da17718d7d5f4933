// Sheet IDLE_RTD: the configured ramp-to-idle and idle-priority selections,
// and the chart's request to move to idle or to rated.
#include "blocks/logic.h"
#include "blocks/names.h"
#include "executive/registry.h"

TC_SHEET(IDLE_RTD, "sequencing") {
  // _R160_TASK_98, after the interface copies, before IDLE_RATE's negations.
  PassSeq q{RateGroup::R160, 98, 3900};
  s.add<BName>("USE_IDLE", q, {"IFACE_IN_START.USE_RAMP_TO_IDLE.IN"});
  s.add<BName>("IDL_PRIOR", q, {"IFACE_IN_START.IDLE_PRIORITY.IN"});

  // _R80_TASK_19: to idle from step A11 with idle selected and ramp-to-idle
  // configured, to rated from step A07 with rated selected.
  q = {RateGroup::R80, 19, 2900};
  s.add<And<3>>("AND_TOILDE", q, {"SPDC.A11_STEP.SFC_STEP", "IDLE_RATE.IDLE.AND", "USE_IDLE.B_NAME"});
  s.add<And<2>>("AND_TORATD", q, {"SPDC.A07_STEP.SFC_STEP", "IDLE_RATE.RATED.LATCH_R"});
  s.add<Or<2>>("IDL_OR_RTD", q, {"AND_TORATD.AND", "AND_TOILDE.AND"});
}
