// The custom functions of the ratio tuning and of the inverse steam map, as
// installed in the custom function table (blocks/custom_fn.h) at program start:
//  - opti_ratio (instance OPTI_RATIO.RUN_OPTI_RATIO): coordinates the speed
//    and extraction tuners while the ratio limiter couples the two loops;
//  - ratio_lim_fdbk (instance RATIO_LIM.FDBK_CALC): the S and P feedbacks from
//    the HP and LP driver demands, with the transfer ramp into ratio control;
//  - rev_map (instance EXTRACT_SIM.REV_MAP_SIM): S and P of the simulated
//    valve positions for the extraction simulator.
// All three compute in double precision and store single-precision results.
#pragma once
#include <cstdint>

namespace ratio_tuning {

[[gnu::hot]]
void opti_ratio(const char* name, std::uint32_t* rpt, const double* ai, const std::int32_t* ii,
                const std::int32_t* bi, float* const* ao, std::int32_t* const* io, std::int32_t* const* bo,
                double period);
[[gnu::hot]]
void ratio_lim_fdbk(const char* name, std::uint32_t* rpt, const double* ai, const std::int32_t* ii,
                    const std::int32_t* bi, float* const* ao, std::int32_t* const* io, std::int32_t* const* bo,
                    double period);
[[gnu::hot]]
void rev_map(const char* name, std::uint32_t* rpt, const double* ai, const std::int32_t* ii, const std::int32_t* bi,
             float* const* ao, std::int32_t* const* io, std::int32_t* const* bo, double period);

// Response time handed to a tuner that must not step its loop: above the PID
// record's clamp, which turns it into its maximum.
inline constexpr double kHoldResponseTime = 3e35;

}  // namespace ratio_tuning
