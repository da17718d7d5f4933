// Number helpers shared by every layer: the one float-to-int32 conversion and
// the finiteness test of reals.
#pragma once
#include <cmath>
#include <cstdint>
#include <limits>

// Truncates toward zero and saturates at the int32 range; NaN gives the most
// negative value. Every real-to-integer conversion of the system goes through it.
inline std::int32_t sat_f2i(double value) {
  if (std::isnan(value)) return std::numeric_limits<std::int32_t>::min();
  if (value >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
  if (value <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(value);
}

// "Finite" means finite when widened to double.
inline bool is_finite_real(float value) { return std::isfinite(static_cast<double>(value)); }
inline bool is_finite_real(double value) { return std::isfinite(value); }

// A non-finite result becomes +0.0.
inline float finite_or_zero(float value) { return is_finite_real(value) ? value : 0.0f; }
inline double finite_or_zero(double value) { return is_finite_real(value) ? value : 0.0; }
