// Boolean gates over N inputs IN_1 ... IN_N (NOT over IN): outputs 0 or 1.
#pragma once
#include <array>

#include "blocks/block_support.h"

namespace logic_detail {
template <std::size_t N> int count_on(const std::array<PinB, N>& in) {
  int n = 0;
  for (const PinB& p : in) n += on(*p) ? 1 : 0;
  return n;
}
}  // namespace logic_detail

template <int N = 2> struct And {
  static constexpr const char* type_name = "AND";
  PinB AND;
  std::array<PinB, N> IN;
  void pins(PinList& p) {
    p.out(AND, "AND");
    in_list(p, IN, "IN_");
  }
  void pass() { *AND = bit(logic_detail::count_on(IN) == N); }
};

template <int N = 2> struct Or {
  static constexpr const char* type_name = "OR";
  PinB OR;
  std::array<PinB, N> IN;
  void pins(PinList& p) {
    p.out(OR, "OR");
    in_list(p, IN, "IN_");
  }
  void pass() { *OR = bit(logic_detail::count_on(IN) > 0); }
};

template <int N = 2> struct Nand {
  static constexpr const char* type_name = "NAND";
  PinB NAND;
  std::array<PinB, N> IN;
  void pins(PinList& p) {
    p.out(NAND, "NAND");
    in_list(p, IN, "IN_");
  }
  void pass() { *NAND = bit(logic_detail::count_on(IN) != N); }
};

template <int N = 2> struct Nor {
  static constexpr const char* type_name = "NOR";
  PinB NOR;
  std::array<PinB, N> IN;
  void pins(PinList& p) {
    p.out(NOR, "NOR");
    in_list(p, IN, "IN_");
  }
  void pass() { *NOR = bit(logic_detail::count_on(IN) == 0); }
};

// Exclusive or: 1 when an odd number of inputs is 1 (for two inputs: when they differ).
template <int N = 2> struct Xor {
  static constexpr const char* type_name = "XOR";
  PinB XOR;
  std::array<PinB, N> IN;
  void pins(PinList& p) {
    p.out(XOR, "XOR");
    in_list(p, IN, "IN_");
  }
  void pass() { *XOR = bit(logic_detail::count_on(IN) % 2 == 1); }
};

struct Not {
  static constexpr const char* type_name = "NOT";
  PinB NOT, IN;
  void pins(PinList& p) {
    p.out(NOT, "NOT");
    p.in(IN, "IN");
  }
  void pass() { *NOT = bit(!on(*IN)); }
};
