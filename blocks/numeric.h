// Number helpers shared by the blocks: the finiteness test and the one
// saturating conversion from a real to a 32-bit integer.
#pragma once
#include <cmath>
#include <cstdint>
#include <limits>

// A value is finite when, widened to double, it is neither NaN nor infinite.
inline bool is_finite(double v) { return std::isfinite(v); }

// A non-finite result becomes +0.0.
inline float finite_or_zero(float v) { return is_finite(v) ? v : 0.0f; }
inline double finite_or_zero(double v) { return is_finite(v) ? v : 0.0; }

// Real to int32: truncates toward zero and saturates at the range ends;
// NaN gives the most negative value.
inline std::int32_t to_i32_sat(double v) {
  if (std::isnan(v) || v <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
  if (v >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(v);
}
