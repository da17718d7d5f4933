// Alarm-latch display of N inputs: a first-out display that is rebuilt from
// the inputs in every pass in which it is enabled and frozen otherwise.
#pragma once
#include "blocks/alarms.h"  // FirstOutPins
#include "blocks/block_support.h"

// While ENBL is 1 the display is cleared at the start of the pass (every SEL_k
// and ALM_NO_k, FIRST_ALM, HORN, LATCH1 and both counts) and then each input
// that is 1 latches in input order, unless INHIBIT is 1: SEL_k = 1, HORN =
// LATCH1 = 1, the count grows by one and ALM_NO_k takes it; FIRST_ALM is the
// number of the first input latched in the pass. LOGICAL_OR = 1 when any input
// is 1, latched or not. While ENBL is 0 every output keeps its value.
template <int N> struct AlarmDisplay : FirstOutPins<N> {
  using FirstOutPins<N>::FIRST_ALM, FirstOutPins<N>::HORN, FirstOutPins<N>::LATCH1, FirstOutPins<N>::LOGICAL_OR,
      FirstOutPins<N>::SEL, FirstOutPins<N>::ALM_NO, FirstOutPins<N>::IN;
  PinB ENBL, INHIBIT;
  PinI Q, M;  // running count and first-out hold

  void pins(PinList& p) {
    this->display_pins(p);
    p.in(TC_PINS(ENBL, INHIBIT));
    p.hidden(TC_PINS(Q, M));
  }

  void pass() {
    if (!on(*ENBL)) return;
    *FIRST_ALM = 0;
    *HORN = *LATCH1 = 0;
    *Q = *M = 0;
    bool any = false;
    for (int k = 0; k < N; ++k) {
      *SEL[k] = 0;
      *ALM_NO[k] = 0;
      if (!on(*IN[k])) continue;
      any = true;
      if (on(*INHIBIT)) continue;
      if (*Q == 0) *FIRST_ALM = k + 1;
      *HORN = *LATCH1 = *SEL[k] = 1;
      *Q = *Q + 1;
      *M = *Q;
      *ALM_NO[k] = *Q;
    }
    *LOGICAL_OR = bit(any);
  }
};
