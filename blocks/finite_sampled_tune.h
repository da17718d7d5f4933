// Sampled tunable that takes only finite samples: on a rising edge of LOAD it
// takes LOAD_VAL limited to LOAD_LO ... LOAD_HI, unless LOAD_VAL is not a
// finite number, in which case the tunable keeps its value (the edge is spent
// all the same), so a saved tunable never holds an infinity or a not-a-number.
// Otherwise as LowerLastSampledTune: the running limits act only once every
// rate group has run, upper first and lower last.
#pragma once
#include "blocks/reference_blocks.h"

struct FiniteSampledTune : LowerLastSampledTune {
  void pass() {
    if (*ENABLE != 1) return;
    if (on(*LOAD) && !on(*PREV_LOAD) && is_finite_real(*LOAD_VAL)) {
      float v = *LOAD_VAL;
      if (v > *LOAD_HI) v = *LOAD_HI;
      if (v < *LOAD_LO) v = *LOAD_LO;
      *TUNE = v;
    }
    *PREV_LOAD = bit(on(*LOAD));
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
