// Counters that start over by themselves, and the self-resetting up-counter.
#pragma once
#include "blocks/block_support.h"

// One pass of a counter that starts over by itself: a pass that finds cmp_out
// at 1 for the first time (seen_cmp remembers it from the last pass) puts
// count back to `restart` and cmp_out to 0; then a rising edge of `in` (against
// prev_in, which then takes it) adds 1, and cmp_out becomes 1 once count >=
// `limit`. A count that reaches the limit therefore lasts one pass. The
// inputs are read where the pass reads them, after the restart.
inline void restarting_count(float restart, const PinR& count, const PinB& cmp_out, const PinB& seen_cmp, const PinB& in,
                             const PinB& prev_in, const PinR& limit) {
  const bool cmp = on(*cmp_out);
  if (cmp && !on(*seen_cmp)) {
    *count = restart;
    *cmp_out = 0;
  }
  *seen_cmp = bit(cmp);
  if (on(*in) && !on(*prev_in)) *count = *count + 1.0f;
  *prev_in = bit(on(*in));
  if (*count >= *limit) *cmp_out = 1;
}

// Self-resetting up-counter: the counter above starting over from 0, counting
// the rising edges of CNT_IN up to IN_1.
struct UpCounter {
  static constexpr const char* type_name = "UP_COUNTER";
  PinR COUNTER;
  PinB CMP_OUT;
  PinB CNT_IN;
  PinR IN_1;
  PinB PREV_IN, PREV_CMP;
  void pins(PinList& p) {
    p.out(TC_PINS(COUNTER, CMP_OUT));
    p.in(TC_PINS(CNT_IN, IN_1));
    p.hidden(TC_PINS(PREV_IN, PREV_CMP));
  }
  void pass() { restarting_count(0.0f, COUNTER, CMP_OUT, PREV_CMP, CNT_IN, PREV_IN, IN_1); }
};
