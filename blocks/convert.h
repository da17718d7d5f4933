// Conversions between reals, integers, time values and calendar fields.
#pragma once
#include "blocks/block_support.h"

// OUT_1 = IN truncated toward zero, saturated at the integer range (NaN gives
// the most negative integer).
struct AToInt {
  static constexpr const char* type_name = "A_TO_INT";
  PinI OUT_1;
  PinR IN;
  void pins(PinList& p) {
    p.out(OUT_1, "OUT_1");
    p.in(IN, "IN");
  }
  void pass() { *OUT_1 = sat_f2i(*IN); }
};

struct IToAn {
  static constexpr const char* type_name = "I_TO_AN";
  PinR I_TO_AN;
  PinI IN;
  void pins(PinList& p) {
    p.out(I_TO_AN, "I_TO_AN");
    p.in(IN, "IN");
  }
  void pass() { *I_TO_AN = static_cast<float>(*IN); }
};

// Real seconds to a time value: whole seconds truncated toward zero;
// microseconds = ((1000 x seconds, truncated) modulo 1000) x 1000.
TimerValue seconds_to_timer(float seconds);

struct AToT {
  static constexpr const char* type_name = "A_TO_T";
  PinT A_TO_T;
  PinR IN;
  void pins(PinList& p) {
    p.out(A_TO_T, "A_TO_T");
    p.in(IN, "IN");
  }
  void pass() { *A_TO_T = seconds_to_timer(*IN); }
};

// Time value to real seconds.
struct TToAn {
  static constexpr const char* type_name = "T_TO_AN";
  PinR T_TO_AN;
  PinT IN;
  void pins(PinList& p) {
    p.out(T_TO_AN, "T_TO_AN");
    p.in(IN, "IN");
  }
  void pass() {
    *T_TO_AN = static_cast<float>(IN->sec) + static_cast<float>(IN->usec) / 1000000.0f;
  }
};

// A time value split into its calendar fields (seconds since 1970, so that a
// duration below 31 days reads year 1970, month 1, day = whole days + 1) and
// its microseconds, all as reals.
struct TimeFields {
  static constexpr const char* type_name = "YEAR";
  PinR YEAR, MONTH, DAY, HOUR, MIN, SEC, MICROSEC;
  PinT IN;
  void pins(PinList& p) {
    p.out(YEAR, "YEAR");
    p.out(MONTH, "MONTH");
    p.out(DAY, "DAY");
    p.out(HOUR, "HOUR");
    p.out(MIN, "MIN");
    p.out(SEC, "SEC");
    p.out(MICROSEC, "MICROSEC");
    p.in(IN, "IN");
  }
  void pass();
};
