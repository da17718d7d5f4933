// Action block with several activating inputs and several reset inputs: the
// activation is IN_1 OR ... OR IN_NA, the reset RST_1 OR ... OR RST_NR; with
// those two it behaves exactly like the action block of charts.h (qualifier
// ACT_Q, time D_TIME), whose pass it runs.
#pragma once
#include <array>

#include "blocks/block_support.h"
#include "blocks/charts.h"

template <int NA, int NR> struct BActionN {
  static constexpr const char* type_name = "B_ACTION";
  PinB B_ACTION;
  PinI ACT_OUT;
  PinR E_TIME, R_TIME;
  PinI ACT_Q;
  PinR D_TIME;
  std::array<PinB, NA> IN;
  std::array<PinB, NR> RST;
  PinB STORED, PREV_A;
  PinB A, R, NO_RST;  // the combined activation and reset, and a reset that is never set
  BAction core;       // runs on this block's cells

  void pins(PinList& p) {
    p.out(B_ACTION, "B_ACTION");
    p.out(ACT_OUT, "ACT_OUT");
    p.out(E_TIME, "E_TIME");
    p.out(R_TIME, "R_TIME");
    p.in(ACT_Q, "ACT_Q");
    p.in(D_TIME, "D_TIME");
    in_list(p, IN, "IN_");
    in_list(p, RST, "RST_");
    p.hidden(STORED, "STORED");
    p.hidden(PREV_A, "PREV_A");
    p.hidden(A, "A");
    p.hidden(R, "R");
    p.hidden(NO_RST, "NO_RST");
  }
  void init() {
    core.B_ACTION = B_ACTION;
    core.ACT_OUT = ACT_OUT;
    core.E_TIME = E_TIME;
    core.R_TIME = R_TIME;
    core.ACT_Q = ACT_Q;
    core.D_TIME = D_TIME;
    core.IN_1 = A;
    core.RST_1 = R;
    core.RST_2 = NO_RST;
    core.RST_3 = NO_RST;
    core.STORED = STORED;
    core.PREV_A = PREV_A;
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
