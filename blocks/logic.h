// Boolean gates over N inputs IN_1 ... IN_N (NOT over IN): outputs 0 or 1.
#pragma once
#include <array>

#include "blocks/block_support.h"
#include "blocks/type_name.h"

namespace logic_detail {
// The number of inputs that are 1, input k (0-based) counted inverted when bit
// k of Inverted is set.
template <unsigned Inverted, std::size_t N> int count_on(const std::array<PinB, N>& in) {
  int n = 0;
  for (std::size_t k = 0; k < N; ++k) {
    const bool inverted = k < 32 && ((Inverted >> k) & 1u) != 0;
    n += on(*in[k]) != inverted ? 1 : 0;
  }
  return n;
}
// Each gate's output from the number of inputs that are 1 and the input count.
constexpr bool all(int on_count, int n) { return on_count == n; }
constexpr bool any(int on_count, int) { return on_count > 0; }
constexpr bool not_all(int on_count, int n) { return on_count != n; }
constexpr bool none(int on_count, int) { return on_count == 0; }
constexpr bool odd(int on_count, int) { return on_count % 2 == 1; }
}  // namespace logic_detail

// A gate over IN_1 ... IN_N whose output (named as the type) follows Rule.
// Input k (1-based) takes part inverted when bit k - 1 of Inverted is set.
template <BlockName Name, auto Rule, int N, unsigned Inverted = 0u> struct Gate {
  static constexpr const char* type_name = Name.s;
  PinB OUT;
  std::array<PinB, N> IN;
  void pins(PinList& p) {
    p.out(OUT, type_name);
    in_list(p, IN, "IN_");
  }
  void pass() { *OUT = bit(Rule(logic_detail::count_on<Inverted>(IN), N)); }
};

template <int N = 2> using And = Gate<"AND", logic_detail::all, N>;
template <int N = 2> using Or = Gate<"OR", logic_detail::any, N>;
template <int N = 2> using Nand = Gate<"NAND", logic_detail::not_all, N>;
template <int N = 2> using Nor = Gate<"NOR", logic_detail::none, N>;
// Exclusive or: 1 when an odd number of inputs is 1 (for two inputs: when they differ).
template <int N = 2> using Xor = Gate<"XOR", logic_detail::odd, N>;

struct Not {
  static constexpr const char* type_name = "NOT";
  PinB NOT, IN;
  void pins(PinList& p) {
    p.out(NOT, "NOT");
    p.in(IN, "IN");
  }
  void pass() { *NOT = bit(!on(*IN)); }
};
