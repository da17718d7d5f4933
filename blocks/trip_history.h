// Small blocks of the first-out history: the edge sample-and-hold, the
// integer-to-real copy with an OUT_1 pin, the saturating conversion of several
// reals to integers, and the most-recent-first ordering of a ring of slots.
#pragma once
#include <array>

#include "blocks/block_support.h"
#include "blocks/convert.h"

// Sample-and-hold on a rising edge: in a pass where TRIGGER is 1 and was 0 at
// the previous pass, OUT_1 = IN; otherwise OUT_1 keeps its value.
struct EdgeHold {
  static constexpr const char* type_name = "HOLD";
  PinR OUT_1;
  PinB TRIGGER;
  PinR IN;
  PinB PREV;
  void pins(PinList& p) {
    p.out(OUT_1, "OUT_1");
    p.in(TC_PINS(TRIGGER, IN));
    p.hidden(PREV, "PREV");
  }
  void pass() {
    if (on(*TRIGGER) && !on(*PREV)) *OUT_1 = *IN;
    *PREV = bit(on(*TRIGGER));
  }
};

// OUT_1 = IN as a single-precision real.
using IntToReal = Conversion<VarType::Real, VarType::Int, "I_TO_A", "OUT_1", convert_detail::int_to_real>;

// OUT_k = IN_k truncated toward zero and saturated at the integer range (a
// value that is not a number gives the most negative integer).
template <int N> using AToIntN = ConversionN<VarType::Int, VarType::Real, "A_TO_INT", sat_f2i, N>;

// Ring of N slots shown most recent first: with c the largest k whose SEL_k is
// 1, I_OUT_j = IN_m with m = ((c - j) mod N) + 1; with no SEL_k at 1 the
// outputs keep their values.
template <int N> struct RecentFirst {
  static constexpr const char* type_name = "I_OUT";
  std::array<PinI, N> I_OUT;
  std::array<PinI, N> IN;
  std::array<PinB, N> SEL;
  void pins(PinList& p) {
    out_list(p, I_OUT, "I_OUT_");
    in_list(p, IN, "IN_");
    in_list(p, SEL, "SEL_");
  }
  void pass() {
    int c = 0;
    for (int k = 0; k < N; ++k)
      if (on(*SEL[k])) c = k + 1;
    if (c == 0) return;
    for (int j = 1; j <= N; ++j) {
      const int m = ((c - j) % N + N) % N + 1;
      *I_OUT[j - 1] = *IN[m - 1];
    }
  }
};
