// The vibration wizard's calculation (custom function c_ub1 of the instance
// KORV_VIB.WIZ_VIB_ENA): with Q = integer input 0 (vibration channel count),
// E = boolean input 0 (wizard on) and F = boolean input 1, boolean output 1 is
// E, output k (2 ... 8) is E while Q > k - 1, else F, and output 0 is 1. It
// writes nothing else and keeps no state. Installed at program start.
#pragma once
#include <cstdint>

void korv_vib_enable(const char* name, std::uint32_t* rpt, const double* ai, const std::int32_t* ii,
                     const std::int32_t* bi, float* const* ao, std::int32_t* const* io, std::int32_t* const* bo,
                     double period);
