// Switches, the routing switch, low/high-signal selects with limits,
// multiplexers, the priority select and the boolean decoder.
#pragma once
#include <array>

#include "blocks/block_support.h"
#include "blocks/type_name.h"

// Two-way switches: the output is NO while CTRL is 1, else NC (a text is
// copied). CTRL is wired or a tunable boolean.
template <VarType K, BlockName Name> struct Switch {
  static constexpr const char* type_name = Name.s;
  Pin<K> OUT;
  PinB CTRL;
  Pin<K> NO, NC;
  void pins(PinList& p) {
    p.out(OUT, type_name);
    p.in(TC_PINS(CTRL, NO, NC));
  }
  void pass() { copy_value(*OUT, on(*CTRL) ? *NO : *NC); }
};

using ASw = Switch<VarType::Real, "A_SW">;
using BSw = Switch<VarType::Bool, "B_SW">;
using ISw = Switch<VarType::Int, "I_SW">;
using SSw = Switch<VarType::Text, "S_SW">;
using TSw = Switch<VarType::Timer, "T_SW">;

// The pins of a block that hands one signal IN on to NC and NO under CTRL
// (the routing switch here, the hold pair in blocks/reference_blocks.h).
template <VarType K> struct RoutePins {
  static constexpr const char* type_name = "NC";
  PinB CTRL;
  Pin<K> NC, NO, IN;
  void pins(PinList& p) {
    p.in(CTRL, "CTRL");
    p.out(TC_PINS(NC, NO));
    p.in(IN, "IN");
  }
};

// Routing switch of one signal: while CTRL is 1, NC = IN and NO = 0; otherwise
// NC = 0 and NO = IN. An instance whose sheet routes the other way sets
// `nc_when_ctrl` to false (NO = IN while CTRL is 1).
template <VarType K = VarType::Real> struct RouteSw : RoutePins<K> {
  using RoutePins<K>::CTRL, RoutePins<K>::NC, RoutePins<K>::NO, RoutePins<K>::IN;
  bool nc_when_ctrl = true;
  void pass() {
    using V = typename Pin<K>::value_type;
    const bool to_nc = on(*CTRL) == nc_when_ctrl;
    *NC = to_nc ? *IN : V{};
    *NO = to_nc ? V{} : *IN;
  }
};

namespace select_detail {
// Clamps the selected value to the limits and sets the limit flags. The low
// test normally runs only on a value the high limit left alone; with
// `low_after_high` it runs on the result of the high clamp too, so a high limit
// at or below the low one gives the low limit with both flags set.
inline float clamp_flags(float r, float hi, float lo, std::int32_t& hi_flag, std::int32_t& lo_flag,
                         bool low_after_high = false) {
  if (r >= hi) {
    hi_flag = 1;
    if (!low_after_high) {
      lo_flag = 0;
      return hi;
    }
    r = hi;
  } else {
    hi_flag = 0;
  }
  if (r <= lo) {
    lo_flag = 1;
    return lo;
  }
  lo_flag = 0;
  return r;
}
}  // namespace select_detail

// Signal selects: a later input replaces the current one only when strictly
// lower (low-signal select, LSS_BUS) or strictly higher (high-signal select,
// HSS_BUS); SEL_k flags the winner; the result is then limited to
// HI_LIM/LO_LIM. An instance whose sheet tests the low limit separately,
// after the high clamp, sets `low_after_high` (see clamp_flags).
template <bool Low, BlockName Name, int N> struct SignalSelect {
  static constexpr const char* type_name = Name.s;
  PinR OUT;
  std::array<PinB, N> SEL;
  PinB HI_LIM_I, LO_LIM_I;
  std::array<PinR, N> IN;
  PinR HI_LIM, LO_LIM;
  bool low_after_high = false;
  void pins(PinList& p) {
    p.out(OUT, type_name);
    out_list(p, SEL, "SEL_");
    p.out(TC_PINS(HI_LIM_I, LO_LIM_I));
    in_list(p, IN, "IN_");
    p.in(TC_PINS(HI_LIM, LO_LIM));
  }
  void pass() {
    int win = 0;
    float r = *IN[0];
    for (int k = 1; k < N; ++k)
      if (Low ? *IN[k] < r : *IN[k] > r) {
        r = *IN[k];
        win = k;
      }
    for (int k = 0; k < N; ++k) *SEL[k] = bit(k == win);
    *OUT = select_detail::clamp_flags(r, *HI_LIM, *LO_LIM, *HI_LIM_I, *LO_LIM_I, low_after_high);
  }
};

template <int N = 2> using Lss = SignalSelect<true, "LSS_BUS", N>;
template <int N = 2> using Hss = SignalSelect<false, "HSS_BUS", N>;

// Multiplexers: output = IN_n for the integer selector SEL = n in 1 ... N
// (a text is copied); any other selector leaves the output unchanged.
template <VarType K, BlockName Name, int N> struct MuxN1 {
  static constexpr const char* type_name = Name.s;
  Pin<K> OUT;
  PinI SEL;
  std::array<Pin<K>, N> IN;
  void pins(PinList& p) {
    p.out(OUT, type_name);
    p.in(SEL, "SEL");
    in_list(p, IN, "IN_");
  }
  void pass() {
    if (*SEL >= 1 && *SEL <= N) copy_value(*OUT, *IN[*SEL - 1]);
  }
};

template <int N = 2> using AMuxN1 = MuxN1<VarType::Real, "A_MUX_N_1", N>;
template <int N = 2> using BMuxN1 = MuxN1<VarType::Bool, "B_MUX_N_1", N>;
template <int N = 2> using IMuxN1 = MuxN1<VarType::Int, "I_MUX_N_1", N>;
template <int N = 2> using SMuxN1 = MuxN1<VarType::Text, "S_MUX_N_1", N>;

// Priority select: conditions SEL_1 ... SEL_N in order, each true one replacing
// the choice so far (the highest-numbered true condition wins); INT_SEL = its
// number and the output its IN_k; with none true INT_SEL = 0 and the output DFLT.
template <VarType K, BlockName Name, int N> struct MuxHss {
  static constexpr const char* type_name = Name.s;
  Pin<K> OUT;
  PinI INT_SEL;
  Pin<K> DFLT;
  std::array<PinB, N> SEL;
  std::array<Pin<K>, N> IN;
  void pins(PinList& p) {
    p.out(OUT, type_name);
    p.out(INT_SEL, "INT_SEL");
    p.in(DFLT, "DFLT");
    in_list(p, SEL, "SEL_");
    in_list(p, IN, "IN_");
  }
  void pass() {
    int n = 0;
    for (int k = 0; k < N; ++k)
      if (on(*SEL[k])) n = k + 1;
    *INT_SEL = n;
    *OUT = n == 0 ? *DFLT : *IN[n - 1];
  }
};

template <int N = 2> using AMuxHss = MuxHss<VarType::Real, "A_MUX_HSS", N>;
template <int N = 2> using IMuxHss = MuxHss<VarType::Int, "I_MUX_HSS", N>;

// Boolean decoder: every OUT_k is cleared, then OUT_n set for IN = n in 1 ... N.
template <int N = 16> struct BDecode {
  static constexpr const char* type_name = "B_DECODE";
  std::array<PinB, N> OUT;
  PinI IN;
  void pins(PinList& p) {
    out_list(p, OUT, "OUT_");
    p.in(IN, "IN");
  }
  void pass() {
    for (int k = 0; k < N; ++k) *OUT[k] = bit(*IN == k + 1);
  }
};
