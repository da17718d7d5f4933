// Sampled tunable that takes only finite samples: on a rising edge of LOAD it
// takes LOAD_VAL limited to the tunable's own limits, unless LOAD_VAL is not a
// finite number, in which case the tunable keeps its value (the edge is spent
// all the same), so a saved tunable never holds an infinity or a not-a-number.
// Otherwise as SampledTune: the running limits act only once every rate group
// has run, upper first and lower last.
#pragma once
#include "blocks/tunables.h"

struct FiniteSampledTune : SampledTune {
  void pass() {
    if (*ENABLE != 1) return;
    if (load_edge() && is_finite_real(*LOAD_VAL)) take(*LOAD_VAL);
    limit();
  }
};
