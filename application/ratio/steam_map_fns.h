// The two steam-map custom functions of the ratio sheets, as installed in the
// custom function table (blocks/custom_fn.h) at program start:
//  - k_calc (instance MAP.K_VALUES): the coefficients K1 ... K6 of the direct
//    map, from the map points in percent;
//  - map_check (instance CNFG_CHECK_MAP.MODE_D_CALCS): from K1 ... K6 the six
//    coefficients D1 ... D6 the ratio limiter applies in each of the modes
//    1 ... 5, for the configuration check.
// Both compute in double precision and store single-precision results.
#pragma once
#include <cstdint>

namespace steam_map {

void k_calc(const char* name, std::uint32_t* rpt, const double* ai, const std::int32_t* ii, const std::int32_t* bi,
            float* const* ao, std::int32_t* const* io, std::int32_t* const* bo, double period);
void k_calc_hook(float* a, std::int32_t* i, std::int32_t* b);

void map_check(const char* name, std::uint32_t* rpt, const double* ai, const std::int32_t* ii,
               const std::int32_t* bi, float* const* ao, std::int32_t* const* io, std::int32_t* const* bo,
               double period);
void map_check_hook(float* a, std::int32_t* i, std::int32_t* b);

// The intermediate lines of the last k_calc call, for inspection.
struct KCalcLines {
  double CB_SLOPE, CB_INT, CA_SLOPE, CA_INT, BG_SLOPE, BG_INT, AG_SLOPE, AG_INT, LP_0_INT, LP_DIST, LP_POS_INT,
      LP_POS_DIST;
};
const KCalcLines& k_calc_lines();

}  // namespace steam_map
