// Integer-to-real conversion of one or more channels: OUT_k = IN_k as a
// single-precision real (exact up to 2^24 in magnitude, rounded to the nearest
// real beyond). The block is named I_TO_AN on the sheets; an instance that
// converts several integers (the remaining times of three timers, two scale
// codes) has one channel per integer.
#pragma once
#include <array>

#include "blocks/block_support.h"

template <int N = 1> struct IToAnN {
  static constexpr const char* type_name = "I_TO_AN";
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
