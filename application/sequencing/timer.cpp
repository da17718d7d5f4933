// Sheet TIMER: the enable of the start timers. It drops to 0 once the start
// chart has stood in step A08 for 10 s while the shutdown timer was at 0 % in
// the previous pass; the timers of the start, rate and turbine-time sheets hold
// their values while it is 0.
#include "blocks/logic.h"
#include "blocks/timers.h"
#include "executive/registry.h"

TC_SHEET(TIMER, "sequencing") {
  // _R160_TASK_25, ahead of the sheets whose timers it enables.
  PassSeq q{RateGroup::R160, 25, 9510};
  s.add<Delay>("DLY_OFF", q, {"SPDC.A08_STEP.SFC_STEP", 10.0, 0});
  s.add<Nand<2>>("ENABLED", q, {"DLY_OFF.DELAY", "TURB_TIME.WARMSDTMR_P_LIM_1.ZMINUS1_B"});
}
