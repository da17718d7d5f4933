// Piecewise-linear curve over N points X_k, Y_k. Each pass the points are
// copied into the point table (x, y, slope per point), put in order, the slopes
// recomputed, and the segment of the input found by a search that starts at the
// segment of the previous pass. Both end segments extrapolate.
#pragma once
#include <array>

#include "blocks/block_support.h"

// Orders the x values of a point table from the last point down: a point whose
// x is not below the next point's x gets that x - 0.001. Returns the 1-based
// number of the lowest moved point, 0 when none moved.
[[gnu::hot]] int order_curve_points(float* x, int n);
// Segment of `in`: the last segment (0 ... n-2) whose starting x is below the
// input, 0 when none; the search starts at `start`, widens in doubling steps
// toward the input and ends with a bisection.
[[gnu::hot]] int find_curve_segment(const float* x, int n, float in, int start);

template <int N> struct Curves2 {
  static_assert(N >= 2, "a curve has at least two points");
  static constexpr const char* type_name = "CURVES_2";
  PinR CURVES_2;
  PinI FIRST_X_A;
  PinB LIMIT_ALM;
  PinC REV_OUT;  // stays empty
  PinR IN;
  std::array<PinR, N> X, Y;
  std::array<PinR, N> TAB_X, TAB_Y, TAB_SLOPE;  // the point table
  PinI SEG;                                     // segment of the previous pass

  void pins(PinList& p) {
    p.out(TC_PINS(CURVES_2, FIRST_X_A, LIMIT_ALM, REV_OUT));
    p.in(IN, "IN");
    for (int k = 0; k < N; ++k) {
      p.in(X[k], numbered("X_", k + 1));
      p.in(Y[k], numbered("Y_", k + 1));
    }
    for (int k = 0; k < N; ++k) {
      p.hidden(TAB_X[k], numbered("TAB_X_", k + 1));
      p.hidden(TAB_Y[k], numbered("TAB_Y_", k + 1));
      p.hidden(TAB_SLOPE[k], numbered("TAB_SLOPE_", k + 1));
    }
    p.hidden(SEG, "SEG");
  }

  void pass() {
    std::array<float, N> x, y;
    for (int k = 0; k < N; ++k) {
      x[k] = *X[k];
      y[k] = *Y[k];
    }
    const int first = order_curve_points(x.data(), N);
    *FIRST_X_A = first;
    *LIMIT_ALM = bit(first != 0);
    for (int k = 0; k < N; ++k) {
      *TAB_X[k] = x[k];
      *TAB_Y[k] = y[k];
      *TAB_SLOPE[k] = k + 1 < N ? (y[k + 1] - y[k]) / (x[k + 1] - x[k]) : 0.0f;
    }
    const int seg = find_curve_segment(x.data(), N, *IN, *SEG);
    *SEG = seg;
    *CURVES_2 = y[seg] + (*IN - x[seg]) * *TAB_SLOPE[seg];
  }
};
