// Block types of the channel and event pieces that the shared library does
// not offer.
#pragma once
#include <array>
#include <cmath>

#include "blocks/block_support.h"

// Text list: LIST_k = IN_k, each a text copy up to and including its
// terminating zero.
template <int N> struct TextList {
  static constexpr const char* type_name = "LIST";
  std::array<PinC, N> IN, LIST;
  void pins(PinList& p) {
    in_list(p, IN, "IN_");
    out_list(p, LIST, "LIST_");
  }
  void pass() {
    for (int k = 0; k < N; ++k) copy_text_plain(*LIST[k], *IN[k]);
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
    p.out(A_OUT_1, "A_OUT_1");
    p.out(I_OUT_1, "I_OUT_1");
    p.out(B_OUT_1, "B_OUT_1");
    p.out(B_OUT_2, "B_OUT_2");
    p.out(ALM, "ALM");
    p.in(IN, "IN");
    p.in(LVL_ON, "LVL_ON");
    p.in(LVL_OFF, "LVL_OFF");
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
