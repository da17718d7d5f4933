// Conversions between reals, integers, time values and calendar fields.
#pragma once
#include <array>

#include "blocks/block_support.h"
#include "blocks/type_name.h"

// One-input conversions: the output (named OutPin) = op(IN).
template <VarType KOut, VarType KIn, BlockName Name, BlockName OutPin, auto Op> struct Conversion {
  static constexpr const char* type_name = Name.s;
  Pin<KOut> OUT;
  Pin<KIn> IN;
  void pins(PinList& p) {
    p.out(OUT, OutPin.s);
    p.in(IN, "IN");
  }
  void pass() { *OUT = Op(*IN); }
};

// The same conversion of N inputs: OUT_k = op(IN_k).
template <VarType KOut, VarType KIn, BlockName Name, auto Op, int N> struct ConversionN {
  static constexpr const char* type_name = Name.s;
  std::array<Pin<KOut>, N> OUT;
  std::array<Pin<KIn>, N> IN;
  void pins(PinList& p) {
    out_list(p, OUT, "OUT_");
    in_list(p, IN, "IN_");
  }
  void pass() {
    for (int k = 0; k < N; ++k) *OUT[k] = Op(*IN[k]);
  }
};

namespace convert_detail {
inline float int_to_real(std::int32_t v) { return static_cast<float>(v); }
inline std::int32_t flag_to_int(std::int32_t b) { return bit(on(b)); }
inline float timer_to_seconds(const TimerValue& t) {
  return static_cast<float>(t.sec) + static_cast<float>(t.usec) / 1000000.0f;
}
}  // namespace convert_detail

// Real seconds to a time value: whole seconds truncated toward zero;
// microseconds = ((1000 x seconds, truncated) modulo 1000) x 1000.
TimerValue seconds_to_timer(float seconds);

// OUT_1 = IN truncated toward zero, saturated at the integer range (NaN gives
// the most negative integer).
using AToInt = Conversion<VarType::Int, VarType::Real, "A_TO_INT", "OUT_1", sat_f2i>;
using IToAn = Conversion<VarType::Real, VarType::Int, "I_TO_AN", "I_TO_AN", convert_detail::int_to_real>;
using AToT = Conversion<VarType::Timer, VarType::Real, "A_TO_T", "A_TO_T", seconds_to_timer>;
// Time value to real seconds.
using TToAn = Conversion<VarType::Real, VarType::Timer, "T_TO_AN", "T_TO_AN", convert_detail::timer_to_seconds>;

// A time value split into its calendar fields (seconds since 1970, so that a
// duration below 31 days reads year 1970, month 1, day = whole days + 1) and
// its microseconds, all as reals.
struct TimeFields {
  static constexpr const char* type_name = "YEAR";
  PinR YEAR, MONTH, DAY, HOUR, MIN, SEC, MICROSEC;
  PinT IN;
  void pins(PinList& p) {
    p.out(TC_PINS(YEAR, MONTH, DAY, HOUR, MIN, SEC, MICROSEC));
    p.in(IN, "IN");
  }
  [[gnu::hot]] void pass();
};
