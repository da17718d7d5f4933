// Blocks of the valve drivers: the linearisation curve whose output is one
// single-precision fused multiply-add, and the action block that answers 0
// while its output is not configured.
#pragma once
#include <cmath>

#include "blocks/arith.h"
#include "blocks/curves.h"

// The curve of Curves2 (order repair, segment search from the previous
// segment, extrapolation at both ends) with CURVES_2 = y_k + (u - x_k) * slope_k
// computed as one fused multiply-add, so the drivers' output carries a single
// rounding.
template <int N> struct FmaCurve : Curves2<N> {
  void pass() {
    Curves2<N>::pass();
    const int k = *this->SEG;
    const float u = *this->IN;
    *this->CURVES_2 = std::fmaf(u - *this->TAB_X[k], *this->TAB_SLOPE[k], *this->TAB_Y[k]);
  }
};

// Proportional block of a valve output: PROP = GAIN * (REF - IN) while ENBL
// is 1 (the output is configured), else 0.
using PropEn = PropBlock<true>;
