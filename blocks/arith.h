// Arithmetic blocks: single-precision reals as written (no finiteness test,
// except the expression block), wrapping 32-bit integers.
#pragma once
#include <array>
#include <cmath>

#include "blocks/block_support.h"
#include "blocks/convert.h"  // Conversion
#include "blocks/type_name.h"

namespace arith_detail {
inline float mul(float a, float b) { return a * b; }
inline float add(float a, float b) { return a + b; }
inline float sub(float a, float b) { return a - b; }
// The value kept so far stays only when strictly greater (smaller) than the
// next input, so ties (and a NaN kept so far) give the later input.
inline float max(float a, float b) { return a > b ? a : b; }
inline float min(float a, float b) { return a < b ? a : b; }
inline float abs(float a) { return std::fabs(a); }
inline float neg(float a) { return -a; }
}  // namespace arith_detail

// Output = IN_1 op IN_2 op ... op IN_N, taken from left to right.
template <VarType K, BlockName Name, auto Op, int N> struct ChainBlock {
  static constexpr const char* type_name = Name.s;
  Pin<K> OUT;
  std::array<Pin<K>, N> IN;
  void pins(PinList& p) {
    p.out(OUT, type_name);
    in_list(p, IN, "IN_");
  }
  void pass() {
    auto r = *IN[0];
    for (int k = 1; k < N; ++k) r = Op(r, *IN[k]);
    *OUT = r;
  }
};

// Output = IN_1 op IN_2.
template <VarType K, BlockName Name, auto Op> struct BinaryBlock {
  static constexpr const char* type_name = Name.s;
  Pin<K> OUT, IN_1, IN_2;
  void pins(PinList& p) {
    p.out(OUT, type_name);
    p.in(TC_PINS(IN_1, IN_2));
  }
  void pass() { *OUT = Op(*IN_1, *IN_2); }
};

// Output (named as the type) = op IN.
template <BlockName Name, auto Op> using UnaryBlock = Conversion<VarType::Real, VarType::Real, Name, Name, Op>;

template <int N = 2> using Multiply = ChainBlock<VarType::Real, "MULTIPLY", arith_detail::mul, N>;
template <int N = 2> using Add = ChainBlock<VarType::Real, "ADD", arith_detail::add, N>;
using Subtract = BinaryBlock<VarType::Real, "SUBTRACT", arith_detail::sub>;
using Absolute = UnaryBlock<"ABSOLUTE", arith_detail::abs>;
using Negate = UnaryBlock<"NEGATE", arith_detail::neg>;
template <int N = 2> using AMax = ChainBlock<VarType::Real, "A_MAX", arith_detail::max, N>;
template <int N = 2> using AMin = ChainBlock<VarType::Real, "A_MIN", arith_detail::min, N>;
// Integer arithmetic wraps around.
template <int N = 2> using IAdd = ChainBlock<VarType::Int, "I_ADD", wrap_add, N>;
using ISubtract = BinaryBlock<VarType::Int, "I_SUBTRACT", wrap_sub>;
template <int N = 2> using IMultiply = ChainBlock<VarType::Int, "I_MULTIPLY", wrap_mul, N>;

// Proportional block: PROP = GAIN * (REF - IN). The form with an enable has
// the input ENBL after those and gives 0 while ENBL is 0.
template <bool Enable> struct PropBlock {
  static constexpr const char* type_name = "PROP";
  PinR PROP, IN, REF, GAIN;
  PinB ENBL;
  void pins(PinList& p) {
    p.out(PROP, "PROP");
    p.in(TC_PINS(IN, REF, GAIN));
    if constexpr (Enable) p.in(ENBL, "ENBL");
  }
  void pass() {
    if constexpr (Enable) {
      if (!on(*ENBL)) {
        *PROP = 0.0f;
        return;
      }
    }
    *PROP = *GAIN * (*REF - *IN);
  }
};

using Prop = PropBlock<false>;

// DIVIDE = IN_1 / IN_2; a divisor of 0 gives +1e34 for a dividend >= 0, else -1e34.
struct Divide {
  static constexpr const char* type_name = "DIVIDE";
  PinR DIVIDE, IN_1, IN_2;
  void pins(PinList& p) {
    p.out(DIVIDE, "DIVIDE");
    p.in(TC_PINS(IN_1, IN_2));
  }
  void pass() {
    if (*IN_2 != 0.0f)
      *DIVIDE = *IN_1 / *IN_2;
    else
      *DIVIDE = *IN_1 >= 0.0f ? 1e34f : -1e34f;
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
    p.out(TC_PINS(CALCULATE, ALM));
    in_list(p, IN, "IN_");
  }
  void pass() {
    std::array<float, N> x;
    for (int k = 0; k < N; ++k) x[k] = *IN[k];
    *CALCULATE = finite_or_zero(expr != nullptr ? expr(x) : 0.0f);
    *ALM = 0;
  }
};
