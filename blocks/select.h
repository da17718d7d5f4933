// Switches, the routing switch, low/high-signal selects with limits,
// multiplexers, the priority select and the boolean decoder.
#pragma once
#include <array>

#include "blocks/block_support.h"

// Two-way switches: the output is IN_1 while CTRL is 1, else IN_2. CTRL is
// wired or a tunable boolean.
struct ASw {
  static constexpr const char* type_name = "A_SW";
  PinR A_SW;
  PinB CTRL;
  PinR IN_1, IN_2;
  void pins(PinList& p) {
    p.out(A_SW, "A_SW");
    p.in(CTRL, "CTRL");
    p.in(IN_1, "IN_1");
    p.in(IN_2, "IN_2");
  }
  void pass() { *A_SW = on(*CTRL) ? *IN_1 : *IN_2; }
};

struct BSw {
  static constexpr const char* type_name = "B_SW";
  PinB B_SW, CTRL, IN_1, IN_2;
  void pins(PinList& p) {
    p.out(B_SW, "B_SW");
    p.in(CTRL, "CTRL");
    p.in(IN_1, "IN_1");
    p.in(IN_2, "IN_2");
  }
  void pass() { *B_SW = on(*CTRL) ? *IN_1 : *IN_2; }
};

struct ISw {
  static constexpr const char* type_name = "I_SW";
  PinI I_SW;
  PinB CTRL;
  PinI IN_1, IN_2;
  void pins(PinList& p) {
    p.out(I_SW, "I_SW");
    p.in(CTRL, "CTRL");
    p.in(IN_1, "IN_1");
    p.in(IN_2, "IN_2");
  }
  void pass() { *I_SW = on(*CTRL) ? *IN_1 : *IN_2; }
};

// Text switch: the selected text is copied.
struct SSw {
  static constexpr const char* type_name = "S_SW";
  PinC S_SW;
  PinB CTRL;
  PinC IN_1, IN_2;
  void pins(PinList& p) {
    p.out(S_SW, "S_SW");
    p.in(CTRL, "CTRL");
    p.in(IN_1, "IN_1");
    p.in(IN_2, "IN_2");
  }
  void pass() { copy_text_plain(*S_SW, on(*CTRL) ? *IN_1 : *IN_2); }
};

struct TSw {
  static constexpr const char* type_name = "T_SW";
  PinT T_SW;
  PinB CTRL;
  PinT IN_1, IN_2;
  void pins(PinList& p) {
    p.out(T_SW, "T_SW");
    p.in(CTRL, "CTRL");
    p.in(IN_1, "IN_1");
    p.in(IN_2, "IN_2");
  }
  void pass() { *T_SW = on(*CTRL) ? *IN_1 : *IN_2; }
};

// Routing switch of one signal: while CTRL is 1, NC = IN and NO = 0; otherwise
// NC = 0 and NO = IN. An instance whose sheet routes the other way sets
// `nc_when_ctrl` to false (NO = IN while CTRL is 1).
template <VarType K = VarType::Real> struct RouteSw {
  static constexpr const char* type_name = "NC";
  PinB CTRL;
  Pin<K> NC, NO, IN;
  bool nc_when_ctrl = true;
  void pins(PinList& p) {
    p.in(CTRL, "CTRL");
    p.out(NC, "NC");
    p.out(NO, "NO");
    p.in(IN, "IN");
  }
  void pass() {
    using V = typename Pin<K>::value_type;
    const bool to_nc = on(*CTRL) == nc_when_ctrl;
    *NC = to_nc ? *IN : V{};
    *NO = to_nc ? V{} : *IN;
  }
};

namespace select_detail {
// Clamps the selected value to the limits and sets the limit flags.
inline float clamp_flags(float r, float hi, float lo, std::int32_t& hi_flag, std::int32_t& lo_flag) {
  if (r >= hi) {
    hi_flag = 1;
    lo_flag = 0;
    return hi;
  }
  hi_flag = 0;
  if (r <= lo) {
    lo_flag = 1;
    return lo;
  }
  lo_flag = 0;
  return r;
}
}  // namespace select_detail

// Low-signal select: a later input replaces the current one only when strictly
// lower; SEL_k flags the winner; the result is then limited to HI_LIM/LO_LIM.
template <int N = 2> struct Lss {
  static constexpr const char* type_name = "LSS_BUS";
  PinR LSS_BUS;
  std::array<PinB, N> SEL;
  PinB HI_LIM_I, LO_LIM_I;
  std::array<PinR, N> IN;
  PinR HI_LIM, LO_LIM;
  void pins(PinList& p) {
    p.out(LSS_BUS, "LSS_BUS");
    out_list(p, SEL, "SEL_");
    p.out(HI_LIM_I, "HI_LIM_I");
    p.out(LO_LIM_I, "LO_LIM_I");
    in_list(p, IN, "IN_");
    p.in(HI_LIM, "HI_LIM");
    p.in(LO_LIM, "LO_LIM");
  }
  void pass() {
    int win = 0;
    float r = *IN[0];
    for (int k = 1; k < N; ++k)
      if (*IN[k] < r) {
        r = *IN[k];
        win = k;
      }
    for (int k = 0; k < N; ++k) *SEL[k] = bit(k == win);
    *LSS_BUS = select_detail::clamp_flags(r, *HI_LIM, *LO_LIM, *HI_LIM_I, *LO_LIM_I);
  }
};

// High-signal select: the same with strictly higher.
template <int N = 2> struct Hss {
  static constexpr const char* type_name = "HSS_BUS";
  PinR HSS_BUS;
  std::array<PinB, N> SEL;
  PinB HI_LIM_I, LO_LIM_I;
  std::array<PinR, N> IN;
  PinR HI_LIM, LO_LIM;
  void pins(PinList& p) {
    p.out(HSS_BUS, "HSS_BUS");
    out_list(p, SEL, "SEL_");
    p.out(HI_LIM_I, "HI_LIM_I");
    p.out(LO_LIM_I, "LO_LIM_I");
    in_list(p, IN, "IN_");
    p.in(HI_LIM, "HI_LIM");
    p.in(LO_LIM, "LO_LIM");
  }
  void pass() {
    int win = 0;
    float r = *IN[0];
    for (int k = 1; k < N; ++k)
      if (*IN[k] > r) {
        r = *IN[k];
        win = k;
      }
    for (int k = 0; k < N; ++k) *SEL[k] = bit(k == win);
    *HSS_BUS = select_detail::clamp_flags(r, *HI_LIM, *LO_LIM, *HI_LIM_I, *LO_LIM_I);
  }
};

// Multiplexers: output = IN_n for the integer selector SEL = n in 1 ... N; any
// other selector leaves the output unchanged.
template <int N = 2> struct AMuxN1 {
  static constexpr const char* type_name = "A_MUX_N_1";
  PinR A_MUX_N_1;
  PinI SEL;
  std::array<PinR, N> IN;
  void pins(PinList& p) {
    p.out(A_MUX_N_1, "A_MUX_N_1");
    p.in(SEL, "SEL");
    in_list(p, IN, "IN_");
  }
  void pass() {
    if (*SEL >= 1 && *SEL <= N) *A_MUX_N_1 = *IN[*SEL - 1];
  }
};

template <int N = 2> struct BMuxN1 {
  static constexpr const char* type_name = "B_MUX_N_1";
  PinB B_MUX_N_1;
  PinI SEL;
  std::array<PinB, N> IN;
  void pins(PinList& p) {
    p.out(B_MUX_N_1, "B_MUX_N_1");
    p.in(SEL, "SEL");
    in_list(p, IN, "IN_");
  }
  void pass() {
    if (*SEL >= 1 && *SEL <= N) *B_MUX_N_1 = *IN[*SEL - 1];
  }
};

template <int N = 2> struct IMuxN1 {
  static constexpr const char* type_name = "I_MUX_N_1";
  PinI I_MUX_N_1;
  PinI SEL;
  std::array<PinI, N> IN;
  void pins(PinList& p) {
    p.out(I_MUX_N_1, "I_MUX_N_1");
    p.in(SEL, "SEL");
    in_list(p, IN, "IN_");
  }
  void pass() {
    if (*SEL >= 1 && *SEL <= N) *I_MUX_N_1 = *IN[*SEL - 1];
  }
};

template <int N = 2> struct SMuxN1 {
  static constexpr const char* type_name = "S_MUX_N_1";
  PinC S_MUX_N_1;
  PinI SEL;
  std::array<PinC, N> IN;
  void pins(PinList& p) {
    p.out(S_MUX_N_1, "S_MUX_N_1");
    p.in(SEL, "SEL");
    in_list(p, IN, "IN_");
  }
  void pass() {
    if (*SEL >= 1 && *SEL <= N) copy_text_plain(*S_MUX_N_1, *IN[*SEL - 1]);
  }
};

// Priority select: conditions SEL_1 ... SEL_N in order, each true one replacing
// the choice so far (the highest-numbered true condition wins); INT_SEL = its
// number and the output its IN_k; with none true INT_SEL = 0 and the output DFLT.
template <int N = 2> struct AMuxHss {
  static constexpr const char* type_name = "A_MUX_HSS";
  PinR A_MUX_HSS;
  PinI INT_SEL;
  PinR DFLT;
  std::array<PinB, N> SEL;
  std::array<PinR, N> IN;
  void pins(PinList& p) {
    p.out(A_MUX_HSS, "A_MUX_HSS");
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
    *A_MUX_HSS = n == 0 ? *DFLT : *IN[n - 1];
  }
};

template <int N = 2> struct IMuxHss {
  static constexpr const char* type_name = "I_MUX_HSS";
  PinI I_MUX_HSS;
  PinI INT_SEL;
  PinI DFLT;
  std::array<PinB, N> SEL;
  std::array<PinI, N> IN;
  void pins(PinList& p) {
    p.out(I_MUX_HSS, "I_MUX_HSS");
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
    *I_MUX_HSS = n == 0 ? *DFLT : *IN[n - 1];
  }
};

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
