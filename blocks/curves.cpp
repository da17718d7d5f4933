#include "blocks/curves.h"

int order_curve_points(float* x, int n) {
  int first = 0;
  for (int i = n - 2; i >= 0; --i)
    if (!(x[i] < x[i + 1])) {
      x[i] = x[i + 1] - 0.001f;
      first = i + 1;
    }
  return first;
}

int find_curve_segment(const float* x, int n, float in, int start) {
  const int last = n - 2;  // last segment
  auto below = [&](int i) { return x[i] < in; };
  int j = start < 0 ? 0 : (start > last ? last : start);
  // Bracket: lo is -1 or a segment whose x is below the input; hi is n-1 or a
  // segment whose x is not.
  int lo, hi;
  if (below(j)) {
    lo = j;
    int step = 1;
    hi = j + 1;
    while (hi <= last && below(hi)) {
      lo = hi;
      step *= 2;
      hi = lo + step;
    }
    if (hi > n - 1) hi = n - 1;
  } else {
    hi = j;
    int step = 1;
    lo = j - 1;
    while (lo >= 0 && !below(lo)) {
      hi = lo;
      step *= 2;
      lo = hi - step;
    }
    if (lo < -1) lo = -1;
  }
  while (hi - lo > 1) {
    const int mid = lo + (hi - lo) / 2;
    if (below(mid))
      lo = mid;
    else
      hi = mid;
  }
  return lo < 0 ? 0 : lo;
}
