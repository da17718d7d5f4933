// Sheet X_RESET: a free-running short pulse (two 160 ms passes about every
// BLNK_RST.DLY_TIME seconds) that clears the acceleration peak hold.
#include "blocks/logic.h"
#include "blocks/timers.h"
#include "executive/registry.h"

TC_SHEET(X_RESET, "sequencing") {
  // _R80_TASK_1, last: the pulse inverted (the oscillator's feedback).
  PassSeq q{RateGroup::R80, 1, 2200};
  s.add<Not>("N_BLINK2", q, {"BLINK_RST2.ONE_SHOT"});

  // _R160_TASK_11: the period and the pulse.
  q = {RateGroup::R160, 11, 200};
  auto& blnk = s.add<Delay>("BLNK_RST", q, {"N_BLINK2.NOT"});
  s.tunable(blnk.DLY_TIME, 1.0, 0.01, 600.0);
  s.add<OneShot>("BLINK_RST2", q, {"BLNK_RST.DELAY", 0.2, 0});
}
