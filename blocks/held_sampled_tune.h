// Sampled tunable whose loading can be held off: while HOLD is 1 its edge
// memory is cleared and nothing is loaded, so a LOAD that stands when HOLD
// falls loads once. Otherwise as SampledTune: loaded within the tunable's own
// limits, the running limits applied upper first and lower last (crossed
// limits give the lower one), and only once every rate group has run.
#pragma once
#include "blocks/tunables.h"

struct HeldSampledTune : SampledTune {
  PinB HOLD;
  void pins(PinList& p) {
    SampledTune::pins(p);
    p.in(HOLD, "HOLD");
  }
  void pass() {
    if (*ENABLE != 1) return;
    if (on(*HOLD))
      *PREV_LOAD = 0;
    else if (load_edge())
      take(*LOAD_VAL);
    limit();
  }
};
