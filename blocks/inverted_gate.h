// AND gate with inverted inputs: input k (1-based) takes part inverted when bit
// k - 1 of Inverted is set. The output is named AND like the plain gate's, so
// a diagram's AND with negated inputs keeps its pin name.
#pragma once
#include <array>

#include "blocks/block_support.h"

template <unsigned Inverted, int N> struct AndInv {
  static constexpr const char* type_name = "AND";
  PinB AND;
  std::array<PinB, N> IN;
  void pins(PinList& p) {
    p.out(AND, "AND");
    in_list(p, IN, "IN_");
  }
  void pass() {
    bool all = true;
    for (int k = 0; k < N; ++k) all = all && (on(*IN[k]) != ((Inverted >> k) & 1u));
    *AND = bit(all);
  }
};
