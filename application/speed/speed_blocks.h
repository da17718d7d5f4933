// Block types of the speed sheets that the shared library does not offer
// under the pin names these sheets publish.
#pragma once
#include <array>

#include "blocks/block_support.h"

// Two-way switches: A_SW = NO while CTRL is 1, else NC.
struct SwitchA {
  static constexpr const char* type_name = "A_SW";
  PinR A_SW;
  PinB CTRL;
  PinR NO, NC;
  void pins(PinList& p) {
    p.out(A_SW, "A_SW");
    p.in(CTRL, "CTRL");
    p.in(NO, "NO");
    p.in(NC, "NC");
  }
  void pass() { *A_SW = on(*CTRL) ? *NO : *NC; }
};

struct SwitchB {
  static constexpr const char* type_name = "B_SW";
  PinB B_SW, CTRL, NO, NC;
  void pins(PinList& p) {
    p.out(B_SW, "B_SW");
    p.in(CTRL, "CTRL");
    p.in(NO, "NO");
    p.in(NC, "NC");
  }
  void pass() { *B_SW = on(*CTRL) ? *NO : *NC; }
};

// Integers to reals: OUT_k = IN_k.
template <int N = 1> struct IntToReal {
  static constexpr const char* type_name = "I_TO_A";
  std::array<PinR, N> OUT;
  std::array<PinI, N> IN;
  void pins(PinList& p) {
    out_list(p, OUT, "OUT_");
    in_list(p, IN, "IN_");
  }
  void pass() {
    for (int k = 0; k < N; ++k) *OUT[k] = static_cast<float>(*IN[k]);
  }
};
