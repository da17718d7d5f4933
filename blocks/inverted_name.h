// A boolean published under a name, inverted: B_NAME = NOT IN. A diagram's
// named connection fed through a negated input keeps its pin name.
#pragma once
#include "blocks/block_support.h"

struct BNameNot {
  static constexpr const char* type_name = "B_NAME";
  PinB B_NAME, IN;
  void pins(PinList& p) {
    p.out(B_NAME, "B_NAME");
    p.in(IN, "IN");
  }
  void pass() { *B_NAME = bit(!on(*IN)); }
};
