// Self-resetting up-counter: a pass that finds CMP_OUT at 1 for the first time
// clears COUNTER and CMP_OUT; then a rising edge of CNT_IN adds 1, and CMP_OUT
// becomes 1 once COUNTER >= IN_1. A count that reaches the limit therefore lasts
// one pass and starts again from 0 in the next.
#pragma once
#include "blocks/block_support.h"

struct UpCounter {
  static constexpr const char* type_name = "UP_COUNTER";
  PinR COUNTER;
  PinB CMP_OUT;
  PinB CNT_IN;
  PinR IN_1;
  PinB PREV_IN, PREV_CMP;
  void pins(PinList& p) {
    p.out(COUNTER, "COUNTER");
    p.out(CMP_OUT, "CMP_OUT");
    p.in(CNT_IN, "CNT_IN");
    p.in(IN_1, "IN_1");
    p.hidden(PREV_IN, "PREV_IN");
    p.hidden(PREV_CMP, "PREV_CMP");
  }
  void pass() {
    if (on(*CMP_OUT)) {
      if (!on(*PREV_CMP)) {
        *COUNTER = 0.0f;
        *CMP_OUT = 0;
        *PREV_CMP = 1;
      }
    } else {
      *PREV_CMP = 0;
    }
    if (on(*CNT_IN) && !on(*PREV_IN)) *COUNTER = *COUNTER + 1.0f;
    *PREV_IN = bit(on(*CNT_IN));
    if (*COUNTER >= *IN_1) *CMP_OUT = 1;
  }
};
