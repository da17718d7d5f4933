// Alarm block and first-out list.
#pragma once
#include <array>

#include "blocks/block_support.h"

// Alarm: while IN is 1 and OVRD is 0, B_ALARM, LIGHT and HORN become 1; while
// IN is 0 (or OVRD is 1) the common reset RESET clears all three and the hidden
// delay timer is held at 0.
struct BAlarm {
  static constexpr const char* type_name = "B_ALARM";
  PinB B_ALARM, LIGHT, HORN;
  PinB IN, OVRD, RESET;
  PinR DLY_T;
  void pins(PinList& p) {
    p.out(TC_PINS(B_ALARM, LIGHT, HORN));
    p.in(TC_PINS(IN, OVRD, RESET));
    p.hidden(DLY_T, "DLY_T");
  }
  void pass() {
    if (on(*IN) && !on(*OVRD)) {
      *B_ALARM = *LIGHT = *HORN = 1;
      return;
    }
    *DLY_T = 0.0f;
    if (on(*RESET)) *B_ALARM = *LIGHT = *HORN = 0;
  }
};

// The pins both first-out displays start with, in this order: the first-out
// number, the horn, the latch flag, the OR of the inputs, a selected flag and
// an arrival number per input, then the inputs (the alarm-latch display in
// blocks/alarm_display.h and the first-out list below).
template <int N> struct FirstOutPins {
  static constexpr const char* type_name = "FIRST_ALM";
  PinI FIRST_ALM;
  PinB HORN, LATCH1, LOGICAL_OR;
  std::array<PinB, N> SEL;
  std::array<PinI, N> ALM_NO;
  std::array<PinB, N> IN;

  // FIRST_ALM ... IN_N, in that order.
  void display_pins(PinList& p) {
    p.out(TC_PINS(FIRST_ALM, HORN, LATCH1, LOGICAL_OR));
    out_list(p, SEL, "SEL_");
    out_list(p, ALM_NO, "ALM_NO_");
    in_list(p, IN, "IN_");
  }
};

// First-out list of N inputs with reset RST and inhibit INHIBIT. Hidden: a
// latched flag per input, the arrival count Q and the count at the last arrival
// M. Lists with `clear_each_pass` (the inhibit lists of the enable sheets) clear
// HORN, FIRST_ALM and M in every pass, so FIRST_ALM is the first input latched
// in the current pass and HORN lasts one pass.
template <int N> struct FirstOut : FirstOutPins<N> {
  using FirstOutPins<N>::FIRST_ALM, FirstOutPins<N>::HORN, FirstOutPins<N>::LATCH1, FirstOutPins<N>::LOGICAL_OR,
      FirstOutPins<N>::SEL, FirstOutPins<N>::ALM_NO, FirstOutPins<N>::IN;
  PinB RST, INHIBIT;
  std::array<PinB, N> LATCHED;
  PinI Q, M;
  bool clear_each_pass = false;

  void pins(PinList& p) {
    this->display_pins(p);
    p.in(TC_PINS(RST, INHIBIT));
    hidden_list(p, LATCHED, "LATCHED_");
    p.hidden(TC_PINS(Q, M));
  }

  void pass() {
    if (on(*RST)) {
      *LATCH1 = *HORN = 0;
      *FIRST_ALM = 0;
      *Q = 0;
      for (int k = 0; k < N; ++k) {
        *SEL[k] = 0;
        *ALM_NO[k] = 0;
        *LATCHED[k] = 0;
      }
    }
    if (clear_each_pass) {
      *HORN = 0;
      *FIRST_ALM = 0;
      *M = 0;
    }
    bool any = false;
    for (int k = 0; k < N; ++k) {
      if (!on(*IN[k])) continue;
      any = true;
      if (on(*LATCHED[k]) || on(*INHIBIT)) continue;
      if (*Q == 0 || *M == 0) *FIRST_ALM = k + 1;
      *HORN = 1;
      *SEL[k] = 1;
      *LATCH1 = 1;
      *LATCHED[k] = 1;
      *Q = wrap_add(*Q, 1);
      *M = *Q;
      *ALM_NO[k] = *Q;
    }
    *LOGICAL_OR = bit(any);
  }
};
