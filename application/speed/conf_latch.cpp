// CONF_LATCH: power-up not yet complete, which makes the droop setpoint jump
// to its target instead of ramping.
#include "blocks/logic.h"
#include "executive/registry.h"

TC_SHEET(CONF_LATCH, "speed") {
  // _R160_TASK_57, right before the droop setpoint ramp.
  PassSeq q{RateGroup::R160, 57, 670};
  s.add<Not>("COMPLETE_N", q, {"PWR_UP_MSG.PWR_UP_COMPLETE.DELAY"});
}
