// Blocks of the speed-reference path: the ramp to a selected position whose
// step is one fused multiply-add and the hold pair that freezes one of its two
// copies (the limiter that tests its upper limit first is in blocks/compare.h).
#pragma once
#include <array>
#include <cmath>

#include "blocks/block_support.h"
#include "blocks/compare.h"  // UpperFirstLimiter
#include "blocks/ramps.h"    // RampToPosition
#include "blocks/select.h"   // RoutePins

// Ramp to a selected position: NP position entries (P_SEL_k, P_SP_k) and NR
// rate entries (R_SEL_k, R_SP_k) in priority order, plus DFLT_RATE. The first
// true position select gives the target and POS_SEL (none: POS_SEL 0 and the
// output holds); the first true rate select gives the rate, else DFLT_RATE.
// The step from the previous output m is m +/- T x rate computed as one
// single-precision fused multiply-add (rounded once); a step that reaches or
// passes the target lands exactly on it, so a huge rate (9e20) moves at once.
// A target that is not a number holds the output with both moving flags
// false. A rate of 0 with a differing target leaves the output where it is and
// reports it as moving; so does a rate that is not a number, which would
// otherwise make the reference itself not a number for good.
template <int NP, int NR> struct FusedRamp : RampToPosition<NP, NR> {
  using RampToPosition<NP, NR>::P_SP, RampToPosition<NP, NR>::PREV, RampToPosition<NP, NR>::T;

  void pins(PinList& p) {
    this->position_pins(p);
    p.hidden(PREV, "PREV");
  }
  void init() { T = block_period(this); }

  void pass() {
    const int pos = this->select_position();
    const float m = *PREV;
    float out = m;
    int up = 0, dn = 0;
    if (pos != 0) {
      const float target = *P_SP[pos - 1];
      const float rate = this->selected_rate();
      if (target < m) {
        float next = std::fma(-T, rate, m);
        if (std::isnan(next)) next = m;
        if (next <= target) {
          out = target;
        } else {
          out = next;
          dn = 1;
        }
      } else if (target > m) {
        float next = std::fma(T, rate, m);
        if (std::isnan(next)) next = m;
        if (next >= target) {
          out = target;
        } else {
          out = next;
          up = 1;
        }
      }
    }
    this->put_step(out, up, dn);
  }
};

// Hold pair: NO always takes IN; NC takes IN while CTRL is 0 and keeps the
// last value from before CTRL rose while it is 1.
struct HoldPair : RoutePins<VarType::Real> {
  void pass() {
    if (!on(*CTRL)) *NC = *IN;
    *NO = *IN;
  }
};
