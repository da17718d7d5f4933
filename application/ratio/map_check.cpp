// Body of the mode coefficient check (custom function map_check, instance
// CNFG_CHECK_MAP.MODE_D_CALCS). From the coefficients in use K1 ... K6 it forms,
// for each ratio mode 1 ... 5, the six coefficients D1 ... D6 that the ratio
// limiter applies in that mode; output 6*(m-1)+d is Dd of mode m. A product
// over a divisor is formed as the product first, then divided. The divisors are
// not guarded: a zero coefficient gives infinities or not-a-number values,
// which the configuration check reads as they are.
#include "application/ratio/steam_map_fns.h"
#include "blocks/custom_fn.h"

namespace steam_map {

void map_check(const char*, std::uint32_t*, const double* ai, const std::int32_t*, const std::int32_t*,
               float* const* ao, std::int32_t* const*, std::int32_t* const* bo, double) {
  const double k1 = ai[0], k2 = ai[1], k3 = ai[2], k4 = ai[3], k5 = ai[4], k6 = ai[5];
  const double d[5][6] = {
      {0.0, 1.0, 0.0, k4 - (k1 * k5) / k2, k5 / k2, k6 - (k3 * k5) / k2},
      {1.0, 0.0, 0.0, k4 / k1, k5 - (k2 * k4) / k1, k6 - (k3 * k4) / k1},
      {k1 - (k2 * k4) / k5, k2 / k5, k3 - (k2 * k6) / k5, 0.0, 1.0, 0.0},
      {k1 / k4, k2 - (k1 * k5) / k4, k3 - (k1 * k6) / k4, 1.0, 0.0, 0.0},
      {1.0, 0.0, 0.0, 0.0, 1.0, 0.0},
  };
  for (int m = 0; m < 5; ++m)
    for (int n = 0; n < 6; ++n) *ao[6 * m + n] = static_cast<float>(d[m][n]);
  *bo[0] = 1;
}

void map_check_hook(float*, std::int32_t*, std::int32_t*) {}

namespace {
[[maybe_unused]] const bool installed = custom_fn_install("map_check", map_check, map_check_hook);
}  // namespace

}  // namespace steam_map
