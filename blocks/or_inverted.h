// OR gate with inverted inputs: input k (1-based) takes part inverted when bit
// k - 1 of Inverted is set. The output is named OR like the plain gate's, so a
// diagram's OR with negated inputs keeps its pin name.
#pragma once
#include <array>

#include "blocks/block_support.h"

template <unsigned Inverted, int N> struct OrInv {
  static constexpr const char* type_name = "OR";
  PinB OR;
  std::array<PinB, N> IN;
  void pins(PinList& p) {
    p.out(OR, "OR");
    in_list(p, IN, "IN_");
  }
  void pass() {
    bool any = false;
    for (int k = 0; k < N; ++k) any = any || (on(*IN[k]) != ((Inverted >> k) & 1u));
    *OR = bit(any);
  }
};
