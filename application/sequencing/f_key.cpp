// Sheet F_KEY: the blinker of the alarm LED. BLINK_OFF.ONE_SHOT is lit for
// BLINK_OFF.DLY_TIME, then dark until the on-delay BLINK_ON has run again on
// the pulse's inverted previous value.
//
// Placement: _R160_TASK_11, after the alarm logic's 160 ms pieces and before
// the alarm sheet's blink enable.
#include "blocks/logic.h"
#include "blocks/timers.h"
#include "blocks/unit_delay.h"
#include "executive/registry.h"

TC_SHEET(F_KEY, "sequencing") {
  s.wire(s.block<ZMinus1B>("Z1", RateGroup::R160).IN, "BLINK_OFF.ONE_SHOT");
  PassSeq q{RateGroup::R160, 11, 1500};
  s.add<Not>("N_BLINK", q, {"Z1.ZMINUS1_B"});
  auto& on = s.add<Delay>("BLINK_ON", q, {"N_BLINK.NOT", 0.5, 0.0});
  s.tunable(on.DLY_TIME, 0.5, 0.0, 10.0);
  auto& off = s.add<OneShot>("BLINK_OFF", q, {"BLINK_ON.DELAY", 0.4, 0});
  s.tunable(off.DLY_TIME, 0.4, 0.0, 10.0);
}
