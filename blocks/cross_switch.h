// Crossover switch of a pair: while CTRL is 0, NC = IN_1 and NO = IN_2; while
// CTRL is 1 the two are exchanged (NC = IN_2, NO = IN_1). Used where a sheet
// hands a pair on in one of two orders (direct or reverse action, limits put
// in order).
#pragma once
#include "blocks/block_support.h"

struct CrossSw {
  static constexpr const char* type_name = "NC";
  PinB CTRL;
  PinR NC, NO, IN_1, IN_2;
  void pins(PinList& p) {
    p.in(CTRL, "CTRL");
    p.out(TC_PINS(NC, NO));
    p.in(TC_PINS(IN_1, IN_2));
  }
  void pass() {
    const float a = *IN_1, b = *IN_2;
    const bool swap = on(*CTRL);
    *NC = swap ? b : a;
    *NO = swap ? a : b;
  }
};
