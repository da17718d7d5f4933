// Integer-to-real conversion of one or more channels: OUT_k = IN_k as a
// single-precision real (exact up to 2^24 in magnitude, rounded to the nearest
// real beyond). The block is named I_TO_AN on the sheets; an instance that
// converts several integers (the remaining times of three timers, two scale
// codes) has one channel per integer.
#pragma once
#include "blocks/convert.h"

template <int N = 1> using IToAnN = ConversionN<VarType::Real, VarType::Int, "I_TO_AN", convert_detail::int_to_real, N>;
