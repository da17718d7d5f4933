// Ramp to a selected position: NP position entries (P_SEL_k, P_SP_k) and NR
// rate entries (R_SEL_k, R_SP_k) in priority order, plus DFLT_RATE. The ramp
// keeps its own previous output PREV, from which each step starts.
#pragma once
#include <array>

#include "blocks/block_support.h"

// What the ramps to a selected position share: their pins up to the last
// position setpoint, the hidden previous output PREV (each ramp places it after
// pins of its own), the choice of target and rate, and the outputs of a step.
template <int NP, int NR> struct RampToPosition {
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
  PinR PREV;
  float T = 0.0f;

  // RAMP ... P_SP_NP, in that order.
  void position_pins(PinList& p) {
    p.out(TC_PINS(RAMP, REV_RAMP, MOVING_UP, MOVING_DN, POS_SEL));
    out_list(p, P_LIM, "P_LIM_");
    p.in(DFLT_RATE, "DFLT_RATE");
    in_list(p, R_SEL, "R_SEL_");
    in_list(p, R_SP, "R_SP_");
    in_list(p, P_SEL, "P_SEL_");
    in_list(p, P_SP, "P_SP_");
  }
  // The number of the first true position select (0 for none), also written
  // to POS_SEL.
  int select_position() {
    int pos = 0;
    for (int k = 0; k < NP && pos == 0; ++k)
      if (on(*P_SEL[k])) pos = k + 1;
    *POS_SEL = pos;
    return pos;
  }
  // The rate of the first true rate select, else DFLT_RATE.
  float selected_rate() const {
    for (int k = 0; k < NR; ++k)
      if (on(*R_SEL[k])) return *R_SP[k];
    return *DFLT_RATE;
  }
  // The step's result: the moving flags, the flags of the positions it stands
  // on, PREV and RAMP; REV_RAMP is always 0.
  void put_step(float out, int up, int dn) {
    *MOVING_UP = up;
    *MOVING_DN = dn;
    for (int k = 0; k < NP; ++k) *P_LIM[k] = bit(out == *P_SP[k]);
    *PREV = out;
    *RAMP = out;
    *REV_RAMP = 0.0f;
  }
};

// The ramp that steps from PREV by rate x T in plain single precision and
// stops on the target when it would pass it.
template <int NP = 2, int NR = 1> struct Ramp : RampToPosition<NP, NR> {
  using RampToPosition<NP, NR>::RAMP, RampToPosition<NP, NR>::P_SP, RampToPosition<NP, NR>::PREV,
      RampToPosition<NP, NR>::T;
  PinB ENBL;  // 0: RAMP reads 0 and the ramp stands still

  void pins(PinList& p) {
    this->position_pins(p);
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
    const int pos = this->select_position();
    float out = *PREV;
    int up = 0, dn = 0;
    if (pos != 0) {
      const float target = *P_SP[pos - 1];
      const float rate = this->selected_rate();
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
    this->put_step(out, up, dn);
  }
};
