// Block types of the speed sheets that the shared library does not offer.
#pragma once
#include <array>

#include "blocks/block_support.h"

// Integers to reals: OUT_k = IN_k.
template <int N = 1> struct IntToReal {
  static constexpr const char* type_name = "I_TO_A";
  std::array<PinR, N> OUT;
  std::array<PinI, N> IN;
  void pins(PinList& p) {
    out_list(p, OUT, "OUT_");
    in_list(p, IN, "IN_");
  }
  void pass() {
    for (int k = 0; k < N; ++k) *OUT[k] = static_cast<float>(*IN[k]);
  }
};
