// Sampled tunable whose loading can be held off: while HOLD is 1 its edge
// memory is cleared and nothing is loaded, so a LOAD that stands when HOLD
// falls loads once. The running limits are applied upper first and lower last
// as in LowerLastSampledTune (crossed limits give the lower one), and only once
// every rate group has run.
#pragma once
#include "blocks/reference_blocks.h"

struct HeldSampledTune : LowerLastSampledTune {
  PinB HOLD;
  void pins(PinList& p) {
    LowerLastSampledTune::pins(p);
    p.in(HOLD, "HOLD");
  }
  void pass() {
    if (on(*HOLD)) {
      *PREV_LOAD = 0;
    } else {
      float v = *LOAD_VAL;
      if (v > *LOAD_HI) v = *LOAD_HI;
      if (v < *LOAD_LO) v = *LOAD_LO;
      if (on(*LOAD) && !on(*PREV_LOAD)) *TUNE = v;
      *PREV_LOAD = bit(on(*LOAD));
    }
    const float lo = *LO_LIM, hi = *HI_LIM;
    std::int32_t limited = 0;
    if (on(AllRgExecutedwMMM)) {
      if (*TUNE >= hi) {
        *TUNE = hi;
        limited = 1;
      }
      if (*TUNE <= lo) {
        *TUNE = lo;
        limited = 1;
      }
    }
    *LIMITED = limited;
    *OUT = *TUNE;
    *EN_ENT_OUT = *ENBL_ENTER;
    *LO_LIM_OUT = lo;
    *HI_LIM_OUT = lo > hi ? lo : hi;
  }
};
