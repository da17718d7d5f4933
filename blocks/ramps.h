// Ramp to a selected position: NP position entries (P_SEL_k, P_SP_k) and NR
// rate entries (R_SEL_k, R_SP_k) in priority order, plus DFLT_RATE. The ramp
// keeps its own previous output PREV, from which each step starts.
#pragma once
#include <array>

#include "blocks/block_support.h"

template <int NP = 2, int NR = 1> struct Ramp {
  static constexpr const char* type_name = "RAMP";
  PinR RAMP, REV_RAMP;
  PinB MOVING_UP, MOVING_DN;
  PinI POS_SEL;
  std::array<PinB, NP> P_LIM;
  PinR DFLT_RATE;
  std::array<PinB, NR> R_SEL;
  std::array<PinR, NR> R_SP;
  std::array<PinB, NP> P_SEL;
  std::array<PinR, NP> P_SP;
  PinB ENBL;  // 0: RAMP reads 0 and the ramp stands still
  PinR PREV;
  float T = 0.0f;

  void pins(PinList& p) {
    p.out(RAMP, "RAMP");
    p.out(REV_RAMP, "REV_RAMP");
    p.out(MOVING_UP, "MOVING_UP");
    p.out(MOVING_DN, "MOVING_DN");
    p.out(POS_SEL, "POS_SEL");
    out_list(p, P_LIM, "P_LIM_");
    p.in(DFLT_RATE, "DFLT_RATE");
    in_list(p, R_SEL, "R_SEL_");
    in_list(p, R_SP, "R_SP_");
    in_list(p, P_SEL, "P_SEL_");
    in_list(p, P_SP, "P_SP_");
    p.in(ENBL, "ENBL");
    p.preset(ENBL, 1);
    p.hidden(PREV, "PREV");
  }
  void init() { T = block_period(this); }

  void pass() {
    if (!on(*ENBL)) {
      *RAMP = 0.0f;
      return;
    }
    int pos = 0;
    for (int k = 0; k < NP && pos == 0; ++k)
      if (on(*P_SEL[k])) pos = k + 1;
    *POS_SEL = pos;
    float out = *PREV;
    int up = 0, dn = 0;
    if (pos != 0) {
      const float target = *P_SP[pos - 1];
      float rate = *DFLT_RATE;
      for (int k = 0; k < NR; ++k)
        if (on(*R_SEL[k])) {
          rate = *R_SP[k];
          break;
        }
      if (out < target) {
        out = out + rate * T;
        if (out > target) out = target;
        up = bit(out != target);
      } else if (out > target) {
        out = out - rate * T;
        if (out < target) out = target;
        dn = bit(out != target);
      }
    }
    *MOVING_UP = up;
    *MOVING_DN = dn;
    for (int k = 0; k < NP; ++k) *P_LIM[k] = bit(out == *P_SP[k]);
    *PREV = out;
    *RAMP = out;
    *REV_RAMP = 0.0f;
  }
};
