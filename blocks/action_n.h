// Action block with several activating inputs and several reset inputs: the
// activation is IN_1 OR ... OR IN_NA, the reset RST_1 OR ... OR RST_NR; with
// those two it behaves exactly like the action block of charts.h (qualifier
// ACT_Q, time D_TIME), whose pass it runs.
#pragma once
#include <array>

#include "blocks/block_support.h"
#include "blocks/charts.h"

template <int NA, int NR> struct BActionN : ActionHead {
  std::array<PinB, NA> IN;
  std::array<PinB, NR> RST;
  PinB STORED;
  PinB A, R, NO_RST;  // the combined activation and reset, and a reset that is never set
  BAction core;       // runs on this block's cells

  void pins(PinList& p) {
    head_pins(p);
    in_list(p, IN, "IN_");
    in_list(p, RST, "RST_");
    p.hidden(TC_PINS(STORED, A, R, NO_RST));
  }
  void init() {
    static_cast<ActionHead&>(core) = *this;  // the outputs, qualifier and time are this block's
    core.IN_1 = A;
    core.RST_1 = R;
    core.RST_2 = NO_RST;
    core.RST_3 = NO_RST;
    core.STORED = STORED;
    core.T = block_period(this);
  }
  void pass() {
    bool a = false, r = false;
    for (const PinB& in : IN) a = a || on(*in);
    for (const PinB& rst : RST) r = r || on(*rst);
    *A = bit(a);
    *R = bit(r);
    core.pass();
  }
};
