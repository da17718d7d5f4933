// Arithmetic blocks: single-precision reals as written (no finiteness test,
// except the expression block), wrapping 32-bit integers.
#pragma once
#include <array>
#include <cmath>

#include "blocks/block_support.h"

template <int N = 2> struct Multiply {
  static constexpr const char* type_name = "MULTIPLY";
  PinR MULTIPLY;
  std::array<PinR, N> IN;
  void pins(PinList& p) {
    p.out(MULTIPLY, "MULTIPLY");
    in_list(p, IN, "IN_");
  }
  void pass() {
    float r = *IN[0];
    for (int k = 1; k < N; ++k) r = r * *IN[k];
    *MULTIPLY = r;
  }
};

template <int N = 2> struct Add {
  static constexpr const char* type_name = "ADD";
  PinR ADD;
  std::array<PinR, N> IN;
  void pins(PinList& p) {
    p.out(ADD, "ADD");
    in_list(p, IN, "IN_");
  }
  void pass() {
    float r = *IN[0];
    for (int k = 1; k < N; ++k) r = r + *IN[k];
    *ADD = r;
  }
};

// SUBTRACT = IN_1 - IN_2.
struct Subtract {
  static constexpr const char* type_name = "SUBTRACT";
  PinR SUBTRACT, IN_1, IN_2;
  void pins(PinList& p) {
    p.out(SUBTRACT, "SUBTRACT");
    p.in(IN_1, "IN_1");
    p.in(IN_2, "IN_2");
  }
  void pass() { *SUBTRACT = *IN_1 - *IN_2; }
};

struct Absolute {
  static constexpr const char* type_name = "ABSOLUTE";
  PinR ABSOLUTE, IN;
  void pins(PinList& p) {
    p.out(ABSOLUTE, "ABSOLUTE");
    p.in(IN, "IN");
  }
  void pass() { *ABSOLUTE = std::fabs(*IN); }
};

struct Negate {
  static constexpr const char* type_name = "NEGATE";
  PinR NEGATE, IN;
  void pins(PinList& p) {
    p.out(NEGATE, "NEGATE");
    p.in(IN, "IN");
  }
  void pass() { *NEGATE = -*IN; }
};

// Proportional block: PROP = GAIN * (REF - IN).
struct Prop {
  static constexpr const char* type_name = "PROP";
  PinR PROP, IN, REF, GAIN;
  void pins(PinList& p) {
    p.out(PROP, "PROP");
    p.in(IN, "IN");
    p.in(REF, "REF");
    p.in(GAIN, "GAIN");
  }
  void pass() { *PROP = *GAIN * (*REF - *IN); }
};

// DIVIDE = IN_1 / IN_2; a divisor of 0 gives +1e34 for a dividend >= 0, else -1e34.
struct Divide {
  static constexpr const char* type_name = "DIVIDE";
  PinR DIVIDE, IN_1, IN_2;
  void pins(PinList& p) {
    p.out(DIVIDE, "DIVIDE");
    p.in(IN_1, "IN_1");
    p.in(IN_2, "IN_2");
  }
  void pass() {
    if (*IN_2 != 0.0f)
      *DIVIDE = *IN_1 / *IN_2;
    else
      *DIVIDE = *IN_1 >= 0.0f ? 1e34f : -1e34f;
  }
};

// Largest input. The value kept so far stays only when strictly greater than
// the next input, so ties (and a NaN kept so far) give the later input.
template <int N = 2> struct AMax {
  static constexpr const char* type_name = "A_MAX";
  PinR A_MAX;
  std::array<PinR, N> IN;
  void pins(PinList& p) {
    p.out(A_MAX, "A_MAX");
    in_list(p, IN, "IN_");
  }
  void pass() {
    float r = *IN[0];
    for (int k = 1; k < N; ++k) r = r > *IN[k] ? r : *IN[k];
    *A_MAX = r;
  }
};

// Smallest input; ties give the later input.
template <int N = 2> struct AMin {
  static constexpr const char* type_name = "A_MIN";
  PinR A_MIN;
  std::array<PinR, N> IN;
  void pins(PinList& p) {
    p.out(A_MIN, "A_MIN");
    in_list(p, IN, "IN_");
  }
  void pass() {
    float r = *IN[0];
    for (int k = 1; k < N; ++k) r = r < *IN[k] ? r : *IN[k];
    *A_MIN = r;
  }
};

template <int N = 2> struct IAdd {
  static constexpr const char* type_name = "I_ADD";
  PinI I_ADD;
  std::array<PinI, N> IN;
  void pins(PinList& p) {
    p.out(I_ADD, "I_ADD");
    in_list(p, IN, "IN_");
  }
  void pass() {
    std::int32_t r = *IN[0];
    for (int k = 1; k < N; ++k) r = wrap_add(r, *IN[k]);
    *I_ADD = r;
  }
};

// I_SUBTRACT = IN_1 - IN_2.
struct ISubtract {
  static constexpr const char* type_name = "I_SUBTRACT";
  PinI I_SUBTRACT, IN_1, IN_2;
  void pins(PinList& p) {
    p.out(I_SUBTRACT, "I_SUBTRACT");
    p.in(IN_1, "IN_1");
    p.in(IN_2, "IN_2");
  }
  void pass() { *I_SUBTRACT = wrap_sub(*IN_1, *IN_2); }
};

template <int N = 2> struct IMultiply {
  static constexpr const char* type_name = "I_MULTIPLY";
  PinI I_MULTIPLY;
  std::array<PinI, N> IN;
  void pins(PinList& p) {
    p.out(I_MULTIPLY, "I_MULTIPLY");
    in_list(p, IN, "IN_");
  }
  void pass() {
    std::int32_t r = *IN[0];
    for (int k = 1; k < N; ++k) r = wrap_mul(r, *IN[k]);
    *I_MULTIPLY = r;
  }
};

// Expression block: CALCULATE = the instance's expression over IN_1 ... IN_N,
// in single precision; a non-finite result is stored as 0. ALM stays 0.
template <int N = 2> struct Calculate {
  static constexpr const char* type_name = "CALCULATE";
  using Expression = float (*)(const std::array<float, N>& in);
  PinR CALCULATE;
  PinB ALM;
  std::array<PinR, N> IN;
  Expression expr = nullptr;  // set by the sheet that declares the block
  void pins(PinList& p) {
    p.out(CALCULATE, "CALCULATE");
    p.out(ALM, "ALM");
    in_list(p, IN, "IN_");
  }
  void pass() {
    std::array<float, N> x;
    for (int k = 0; k < N; ++k) x[k] = *IN[k];
    *CALCULATE = finite_or_zero(expr != nullptr ? expr(x) : 0.0f);
    *ALM = 0;
  }
};
