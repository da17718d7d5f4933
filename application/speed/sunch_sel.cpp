// Synchronising-input selection sheet, 40 ms part: a hold pulse when the
// selected synchronising or load-sharing input fails, during which the
// load-sharing bias is frozen.
#include "blocks/timers.h"
#include "executive/registry.h"

TC_SHEET(SUNCH_SEL, "speed") {
  // _R40_TASK_9, between the speed setpoint's sampled speed and its setback
  // term: four 40 ms passes.
  PassSeq q{RateGroup::R40, 9, 520};
  s.add<OneShot>("SH_HDL", q, {"SYNC_SEL.FLT_HOLD.B_SW", 0.16, 0});
}
