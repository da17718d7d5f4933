// Block types of the analog-output channel: the scaling of the selected
// function value to 4..20 mA, the current clamp, the forcing override of the
// fast half, the forced-position ramp of the forcing side, and the board output
// block that hands the channel current to the board driver.
//
// The board output block reaches the driver through the block port's part
// analog_out, which the loader points at the board's driver functions (the
// application does not include the board folder). The stand-ins read zero
// readbacks and the identity calibration pair and store nothing.
#pragma once
#include <cmath>
#include <cstdint>

#include "blocks/block_port.h"  // block_port.analog_out: the driver calls
#include "blocks/block_support.h"
#include "blocks/compare.h"

// Range scaling: CALCULATE = (IN - MIN) / (MAX - MIN) x SPAN + BASE, the
// multiply-add fused, not limited; a non-finite result (zero-width range,
// non-finite value) gives 0. ALM is written 0 in every pass.
template <int SPAN, int BASE>
struct RangeScale {
  static constexpr const char* type_name = "CALCULATE";
  PinR CALCULATE;
  PinB ALM;
  PinR IN, MIN, MAX;
  void pins(PinList& p) {
    p.out(TC_PINS(CALCULATE, ALM));
    p.in(TC_PINS(IN, MIN, MAX));
  }
  void pass() {
    const float q = (*IN - *MIN) / (*MAX - *MIN);
    const float v = std::fma(q, static_cast<float>(SPAN), static_cast<float>(BASE));
    *CALCULATE = std::isfinite(v) ? v : 0.0f;
    *ALM = 0;
  }
};

// An analog output's 4..20 mA scaling.
using AoScale = RangeScale<16, 4>;

// Current clamp with the upper limit tested first: HI_LIM above it, else
// LO_LIM below it, else IN. With LO_LIM above HI_LIM the values above HI_LIM
// give HI_LIM and all others LO_LIM.
using AoClamp = UpperFirstLimiter;

// One pass of a channel's forcing override: while `forced` the output is
// `forced_value` and FRC is 1; once forcing is withdrawn the output steps from
// the last forced value towards `normal` by `step` per pass, ending on it when
// within one step or once it has been crossed (FRC back to 0); otherwise the
// output is `normal`. `held` keeps the working value and `dir` the release
// direction (0 unknown, 1 above `normal`, 2 below). Returns the output.
inline float forcing_pass(bool forced, float forced_value, float normal, float step, PinB& frc, PinI& dir, PinR& held) {
  float r = *held;
  if (forced) {
    *frc = 1;
    r = forced_value;
    *dir = 0;
  } else if (on(*frc)) {
    const float e = r - normal;
    if (*dir == 0) *dir = e > 0.0f ? 1 : 2;
    if (std::fabs(e) <= step) {
      *frc = 0;
      r = normal;
    } else {
      const std::int32_t side = r > normal ? 1 : 2;
      r = r > normal ? r - step : r + step;
      if (*dir != side) r = normal;
    }
  } else {
    r = normal;
  }
  *held = r;
  return r;
}

// Forcing override between the clamped current IN and the channel output:
// while ENBL is 1 and INH is 0 the output is SETPT and FRC is 1; once forcing is
// withdrawn the output steps from the last forced value towards IN by `step`
// per pass (ending on IN when within one step or when IN has been crossed) and
// FRC falls with the arrival; otherwise the output is IN. RAMP and DIR are the
// working value and the release direction (0 unknown, 1 above IN, 2 below).
struct AoForce {
  static constexpr const char* type_name = "AO_FORCE";
  PinR AO_FORCE;
  PinB FRC;
  PinR IN;
  PinB ENBL, INH;
  PinR SETPT;
  PinR RAMP;
  PinI DIR;
  float step = 1000.0f;  // release step per pass, mA
  void pins(PinList& p) {
    p.out(TC_PINS(AO_FORCE, FRC));
    p.in(TC_PINS(IN, ENBL, INH, SETPT));
    p.hidden(TC_PINS(RAMP, DIR));
  }
  void pass() { *AO_FORCE = forcing_pass(on(*ENBL) && !on(*INH), *SETPT, *IN, step, FRC, DIR, RAMP); }
};

// Forced-position ramp: the target is LOW_POS while SEL_LOW is 1, else
// HIGH_POS while SEL_HIGH is 1, else GOTO while SEL_GOTO is 1 (POS_SEL 1, 2, 3;
// 0 with no target). It moves at RATE per second while RATE_SEL is 1, else at
// the unlimited rate, one fused multiply-add per pass, and stops on the target.
// P_LIM_1..3: the output equals LOW_POS, HIGH_POS, GOTO. STATE is the working
// value (the instance presets it to the low position).
struct ForceRamp {
  static constexpr const char* type_name = "RAMP";
  static constexpr float kUnlimited = 1000000.0f;
  PinR RAMP, REV_RAMP;
  PinI POS_SEL;
  PinB MOVING_UP, MOVING_DN, P_LIM_1, P_LIM_2, P_LIM_3;
  PinB SEL_LOW, SEL_HIGH, SEL_GOTO, RATE_SEL;
  PinR RATE, GOTO, LOW_POS, HIGH_POS;
  PinR STATE;
  float T = 0.0f;
  void pins(PinList& p) {
    p.out(TC_PINS(RAMP, REV_RAMP, POS_SEL, MOVING_UP, MOVING_DN, P_LIM_1, P_LIM_2, P_LIM_3));
    p.in(TC_PINS(SEL_LOW, SEL_HIGH, SEL_GOTO, RATE_SEL, RATE, GOTO, LOW_POS, HIGH_POS));
    p.hidden(STATE, "STATE");
  }
  void init() { T = block_period(this); }
  void pass() {
    const float P = *STATE;
    std::int32_t pos = 0;
    float target = 0.0f;
    if (on(*SEL_LOW)) {
      pos = 1;
      target = *LOW_POS;
    } else if (on(*SEL_HIGH)) {
      pos = 2;
      target = *HIGH_POS;
    } else if (on(*SEL_GOTO)) {
      pos = 3;
      target = *GOTO;
    }
    *POS_SEL = pos;
    const float rate = on(*RATE_SEL) ? *RATE : kUnlimited;
    float out = P;
    if (pos == 0 || target == P) {
      *MOVING_UP = 0;
      *MOVING_DN = 0;
    } else if (target < P) {
      const float v = std::fma(-rate, T, P);
      *MOVING_DN = bit(v > target);
      out = v <= target ? target : v;
      *MOVING_UP = 0;
    } else {
      const float v = std::fma(rate, T, P);
      *MOVING_UP = bit(v < target);
      out = v >= target ? target : v;
      *MOVING_DN = 0;
    }
    *P_LIM_1 = bit(out == *LOW_POS);
    *P_LIM_2 = bit(out == *HIGH_POS);
    *P_LIM_3 = bit(out == *GOTO);
    *STATE = out;
    *RAMP = out;
    *REV_RAMP = 0.0f;
  }
};

// The readbacks of a board output channel (the analog outputs here, the
// actuators in blocks/act_channel.h): the driver `d` computes and checks them,
// then the block shows the filtered source and return currents and flags
// their faults.
template <class Driver>
void board_readbacks(const Driver& d, const std::int32_t& channel, const PinR& src, const PinR& ret, const PinB& src_flt,
                     const PinB& ret_flt) {
  d.CalcVantaSrcRetReadback(channel);
  d.CheckVantaSrcRetReadbackFaults(channel);
  BoardAoReadbacks rb;
  d.Readbacks(channel, &rb);
  *src = rb.filt_src_ma;
  *ret = rb.filt_rtn_ma;
  *src_flt = bit(rb.source_err == 1);
  *ret_flt = bit(rb.return_err == 1);
}

// Board output block of output `channel` + 1: readbacks and faults from the
// driver, current limits from MIN_CUR/MAX_CUR (recomputed when either
// changes), gain/offset trim, limit, shutdown, the demand to the driver and the
// output counts (COUNTS, read by the 10 ms I/O gather).
struct BoardAoOut {
  static constexpr const char* type_name = "AO_VANTA";
  static constexpr float kCountsPerMa = 568.89f;
  static constexpr float kMaxMa = 27.5f;
  static constexpr float kMaxCounts = 15644.4755859375f;
  PinR DISPLAY;
  PinB SD;
  PinR MIN_CUR, MAX_CUR;
  PinR RDBK_SRC, RDBK_RET;
  PinB RB_SRC_FLT, RB_RET_FLT;
  PinR COUNTS;
  PinR MA, GAIN, OFFSET;
  PinR MIN_S, MAX_S, LO, HI;
  std::int32_t channel = 0;
  void pins(PinList& p) {
    p.out(DISPLAY, "DISPLAY");
    p.in(TC_PINS(SD, MIN_CUR, MAX_CUR));
    p.out(TC_PINS(RDBK_SRC, RDBK_RET, RB_SRC_FLT, RB_RET_FLT));
    p.out(COUNTS, "COUNTS", PIN_OPTIONAL);
    p.in(TC_PINS(MA, GAIN, OFFSET));
    p.hidden(TC_PINS(MIN_S, MAX_S, LO, HI));
  }
  void pass() {
    const BoardAoDriver& d = block_port.analog_out;
    board_readbacks(d, channel, RDBK_SRC, RDBK_RET, RB_SRC_FLT, RB_RET_FLT);
    if (*MIN_CUR != *MIN_S || *MAX_CUR != *MAX_S) {
      *MIN_S = *MIN_CUR;
      *MAX_S = *MAX_CUR;
      if (*MIN_CUR > *MAX_CUR) {
        *LO = 0.0f;
        *HI = 0.0f;
      } else {
        *LO = *MIN_CUR < 0.0f ? 0.0f : *MIN_CUR;
        *HI = *MAX_CUR > kMaxMa ? kMaxMa : *MAX_CUR;
      }
    }
    *DISPLAY = *MA;
    float v = std::fma(*GAIN, *DISPLAY, *OFFSET);
    v = v > *HI ? *HI : v < *LO ? *LO : v;
    const bool sd = on(*SD);
    if (sd) v = 0.0f;
    d.SetDemand(channel, v, sd ? 1u : 0u);
    float gain = 1.0f, offset = 0.0f;
    d.CalPair(8 + channel, &gain, &offset);
    const float c = std::fma(v, gain, offset);
    *COUNTS = c < 0.0f ? 0.0f : c > kMaxMa ? kMaxCounts : c * kCountsPerMa;
  }
};
