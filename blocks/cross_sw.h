// Crossover switch of two signals: while CTRL is 1, NC = IN_1 and NO = IN_2;
// otherwise the two outputs swap (NC = IN_2, NO = IN_1).
#pragma once
#include "blocks/block_support.h"

struct CrossSw {
  static constexpr const char* type_name = "NC";
  PinB CTRL;
  PinR NC, NO, IN_1, IN_2;
  void pins(PinList& p) {
    p.in(CTRL, "CTRL");
    p.out(NC, "NC");
    p.out(NO, "NO");
    p.in(IN_1, "IN_1");
    p.in(IN_2, "IN_2");
  }
  void pass() {
    const bool straight = on(*CTRL);
    const float a = *IN_1, b = *IN_2;
    *NC = straight ? a : b;
    *NO = straight ? b : a;
  }
};
