// Comparators, dead bands, the limiter and the raise/lower comparator.
#pragma once
#include <cmath>

#include "blocks/block_support.h"

// Real compare of A = IN_1 with B = IN_2 and hysteresis h = HYSTER (0 when not
// set): with h >= 0 A_COMPARE becomes 1 when A >= B + h and 0 when A < B; with
// h < 0, 1 when A >= B and 0 when A < B + h; between, and when an input is not a
// number, it keeps its value. A_EQUAL = (A == B), exact.
struct ACompare {
  static constexpr const char* type_name = "A_COMPARE";
  PinB A_COMPARE, A_EQUAL;
  PinR IN_1, IN_2, HYSTER;
  void pins(PinList& p) {
    p.out(TC_PINS(A_COMPARE, A_EQUAL));
    p.in(TC_PINS(IN_1, IN_2, HYSTER));
  }
  void pass() {
    const float a = *IN_1, b = *IN_2, h = *HYSTER;
    if (h >= 0.0f) {
      if (a >= b + h)
        *A_COMPARE = 1;
      else if (a < b)
        *A_COMPARE = 0;
    } else {
      if (a >= b)
        *A_COMPARE = 1;
      else if (a < b + h)
        *A_COMPARE = 0;
    }
    *A_EQUAL = bit(a == b);
  }
};

// Integer three-way compare of IN_1 with IN_2: exactly one of GT, EQ, LT is 1.
struct ICompare {
  static constexpr const char* type_name = "EQ";
  PinB GT, EQ, LT;
  PinI IN_1, IN_2;
  void pins(PinList& p) {
    p.out(TC_PINS(GT, EQ, LT));
    p.in(TC_PINS(IN_1, IN_2));
  }
  void pass() {
    *GT = bit(*IN_1 > *IN_2);
    *EQ = bit(*IN_1 == *IN_2);
    *LT = bit(*IN_1 < *IN_2);
  }
};

// Dead band: A_DEADBAND = IN_2 limited to IN_1 - BAND ... IN_1 + BAND, first to
// at most IN_1 + BAND, then to at least IN_1 - BAND.
struct ADeadband {
  static constexpr const char* type_name = "A_DEADBAND";
  PinR A_DEADBAND, IN_1, BAND, IN_2;
  void pins(PinList& p) {
    p.out(A_DEADBAND, "A_DEADBAND");
    p.in(TC_PINS(IN_1, BAND, IN_2));
  }
  void pass() {
    const float hi = *IN_1 + *BAND, lo = *IN_1 - *BAND;
    float r = *IN_2;
    if (r > hi) r = hi;
    if (r < lo) r = lo;
    *A_DEADBAND = r;
  }
};

// The limiter comes in two forms, which differ only when the limits cross
// (LO_LIM above HI_LIM); each sheet uses the one its diagram gives. Both have
// the same pins.
struct LimiterPins {
  static constexpr const char* type_name = "A_LIMITER";
  PinR A_LIMITER, IN, LO_LIM, HI_LIM;
  void pins(PinList& p) {
    p.out(A_LIMITER, "A_LIMITER");
    p.in(TC_PINS(IN, LO_LIM, HI_LIM));
  }
};

// Limiter: LO_LIM when IN < LO_LIM, else IN; then HI_LIM when that is above
// HI_LIM. With crossed limits the result is always HI_LIM.
struct ALimiter : LimiterPins {
  void pass() {
    float r = *IN < *LO_LIM ? *LO_LIM : *IN;
    if (r > *HI_LIM) r = *HI_LIM;
    *A_LIMITER = r;
  }
};

// Limiter that tests the upper limit first: HI_LIM when IN is above it, else
// LO_LIM when IN is below that, else IN. With crossed limits an input above
// HI_LIM gives HI_LIM and any other input LO_LIM.
struct UpperFirstLimiter : LimiterPins {
  void pass() {
    const float x = *IN;
    *A_LIMITER = x > *HI_LIM ? *HI_LIM : (x < *LO_LIM ? *LO_LIM : x);
  }
};

// Raise/lower comparator: while ENBL is 1, with d = IN_1 - IN_2, RAISE_VAL when
// d exceeds DB_1, LOWER_VAL when -d exceeds it, EXCD_DB_2 when |d| exceeds DB_2.
struct RaiseLower {
  static constexpr const char* type_name = "RAISE_VAL";
  PinB RAISE_VAL, LOWER_VAL, EXCD_DB_2, ENBL;
  PinR IN_1, IN_2, DB_1, DB_2;
  void pins(PinList& p) {
    p.out(TC_PINS(RAISE_VAL, LOWER_VAL, EXCD_DB_2));
    p.in(TC_PINS(ENBL, IN_1, IN_2, DB_1, DB_2));
  }
  void pass() {
    if (!on(*ENBL)) {
      *RAISE_VAL = *LOWER_VAL = *EXCD_DB_2 = 0;
      return;
    }
    const float d = *IN_1 - *IN_2;
    if (d >= 0.0f) {
      *LOWER_VAL = 0;
      *RAISE_VAL = bit(d > *DB_1);
    } else {
      *RAISE_VAL = 0;
      *LOWER_VAL = bit(-d > *DB_1);
    }
    *EXCD_DB_2 = bit(std::fabs(d) > *DB_2);
  }
};

// Level switch with hysteresis of IN between LVL_ON and LVL_OFF. With
// LVL_ON >= LVL_OFF it switches on at or above LVL_ON and off at or below
// LVL_OFF (B_OUT_2 = 0); otherwise (or with a level that is not a number) on
// at or below LVL_ON and off at or above LVL_OFF (B_OUT_2 = 1). The off test
// comes second and wins; between the levels, and for an input that is not a
// number, B_OUT_1 keeps its value. A_OUT_1, I_OUT_1 and ALM are not written.
struct LevelSwitch {
  static constexpr const char* type_name = "LSW_CALC";
  PinR A_OUT_1;
  PinI I_OUT_1;
  PinB B_OUT_1, B_OUT_2, ALM;
  PinR IN, LVL_ON, LVL_OFF;
  void pins(PinList& p) {
    p.out(TC_PINS(A_OUT_1, I_OUT_1, B_OUT_1, B_OUT_2, ALM));
    p.in(TC_PINS(IN, LVL_ON, LVL_OFF));
  }
  void pass() {
    const float v = *IN, lon = *LVL_ON, loff = *LVL_OFF;
    std::int32_t s = *B_OUT_1;
    if (lon >= loff) {
      if (v >= lon) s = 1;
      if (v <= loff) s = 0;
      *B_OUT_2 = 0;
    } else {
      if (v <= lon) s = 1;
      if (v >= loff) s = 0;
      *B_OUT_2 = 1;
    }
    *B_OUT_1 = s;
  }
};
