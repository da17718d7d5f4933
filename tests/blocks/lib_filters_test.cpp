// Lags, rate limiter and ramp, run on cells of their own with the period set
// as the block initialisation would set it.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "blocks/lags.h"
#include "blocks/ramps.h"
#include "support/test_cells.h"

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

template <VarType K> void bind(Pin<K>& pin, typename Pin<K>::value_type& cell) { pin.bind(&cell); }

TEST(LibLags, CoefficientFloorAndValues) {
  struct Row {
    float tau, T, k;
  };
  const float floor02 = 0.02f / ((0.04f / 3.14f) + (0.04f / 3.14f) + 0.02f);
  const Row rows[] = {
      {0.0f, 0.02f, floor02},                    // below 2T/3.14: the floor, about 3.14/7.14
      {-5.0f, 0.02f, floor02},
      {2.0f, 0.01f, 0.01f / (2.0f + 2.0f + 0.01f)},  // 0.01 / 4.01
      {1.0f, 0.01f, 0.01f / 2.01f},
      {kInf, 0.08f, 0.0f},                       // holds its output
  };
  for (const Row& r : rows) {
    float k = -1;
    tune_lag(&k, r.tau, r.T);
    EXPECT_EQ(k, r.k) << r.tau << " at " << r.T;
  }
  EXPECT_NEAR(floor02, 3.14 / 7.14, 1e-6);
  float k = 0;
  tune_lag(&k, kNaN, 0.01f);
  EXPECT_TRUE(std::isnan(k));
}

struct LagCells {
  float out = 0, deriv = 0, tau = 1, in = 0, k = 0, x_prev = 0;
};

TEST(LibLags, LagStepAndNonFiniteValues) {
  Lag lag;
  LagCells& c = test_cell<LagCells>();
  bind(lag.LAG, c.out);
  bind(lag.DERIV, c.deriv);
  bind(lag.LAG_TAU, c.tau);
  bind(lag.IN, c.in);
  bind(lag.K, c.k);
  bind(lag.X_PREV, c.x_prev);
  lag.T = 0.01f;
  lag.rederive();
  EXPECT_EQ(c.k, 0.01f / 2.01f);
  c.in = 10;
  lag.pass();
  const float d = c.k * (10.0f + 0.0f - 0.0f);
  EXPECT_EQ(c.out, d);
  EXPECT_EQ(c.deriv, d / 0.01f);
  EXPECT_EQ(c.x_prev, 10.0f);
  for (float bad : {kNaN, kInf, -kInf}) {  // a non-finite input counts as 0
    LagCells before = c;
    c.in = bad;
    lag.pass();
    const float dd = before.k * (0.0f + before.x_prev - 2.0f * before.out);
    EXPECT_EQ(c.out, before.out + dd);
    EXPECT_EQ(c.x_prev, 0.0f);
  }
  c.k = kNaN;  // a NaN coefficient (NaN time constant): outputs become 0
  lag.pass();
  EXPECT_EQ(c.out, 0.0f);
  EXPECT_EQ(c.deriv, 0.0f);
  c.k = 1e30f;  // an overflowing step
  c.in = 1e30f;
  lag.pass();
  EXPECT_EQ(c.out, 0.0f);
  EXPECT_EQ(c.deriv, 0.0f);
}

TEST(LibLags, WiredTimeConstantIsFlooredEveryPass) {
  Lag2 lag;
  LagCells& c = test_cell<LagCells>();
  bind(lag.LAG_2, c.out);
  bind(lag.DERIV, c.deriv);
  bind(lag.LAG_TAU, c.tau);
  bind(lag.IN, c.in);
  bind(lag.X_PREV, c.x_prev);
  lag.T = 0.04f;
  c.in = 1;
  c.tau = 0;  // raised to T / 1.57
  lag.pass();
  const float tau = 0.04f / 1.57f;
  EXPECT_EQ(c.out, (0.04f / (2.0f * tau + 0.04f)) * 1.0f);
  c.tau = 2;
  const float before = c.out;
  lag.pass();
  EXPECT_EQ(c.out, before + (0.04f / (2.0f * 2.0f + 0.04f)) * (1.0f + 1.0f - 2.0f * before));
  c.tau = -kInf;
  c.in = kNaN;
  lag.pass();
  EXPECT_TRUE(std::isfinite(c.out));
}

TEST(LibLags, RateLimiter) {
  RateLimit r;
  float &out = test_cell(0.0f), &in = test_cell(0.0f), &up = test_cell(10.0f), &dn = test_cell(5.0f),
        &mem = test_cell(0.0f);
  std::int32_t& en = test_cell<std::int32_t>(1);
  bind(r.RATE_LIMIT, out);
  bind(r.IN, in);
  bind(r.UP_RATE, up);
  bind(r.DN_RATE, dn);
  bind(r.ENBL, en);
  bind(r.MEM, mem);
  r.T = 0.1f;
  in = 100;
  r.pass();
  EXPECT_EQ(out, 0.0f + 10.0f * 0.1f);
  r.pass();
  EXPECT_EQ(out, 1.0f + 10.0f * 0.1f);
  in = -100;
  r.pass();
  EXPECT_EQ(out, 2.0f + -5.0f * 0.1f);
  en = 0;  // disabled: follows the input at once
  r.pass();
  EXPECT_EQ(out, -100.0f);
  EXPECT_EQ(mem, -100.0f);
  en = 1;
  in = kNaN;
  r.pass();
  EXPECT_EQ(out, 0.0f);  // and the memory too
  EXPECT_EQ(mem, 0.0f);
  in = kInf;  // an infinite input is rate limited like any other
  r.pass();
  EXPECT_EQ(out, 1.0f);
  en = 0;  // ... but passes unlimited while disabled, and becomes 0
  r.pass();
  EXPECT_EQ(out, 0.0f);
  EXPECT_EQ(mem, 0.0f);
  en = 1;
  up = 9e20f;  // no limit upward
  in = 1e6f;
  r.pass();
  EXPECT_EQ(out, 1e6f);
}

struct RampCells {
  float ramp = 0, rev = 5, dflt = 10, r_sp[1] = {1000}, p_sp[3] = {0, 100, 50}, prev = 0;
  std::int32_t up = 0, dn = 0, pos = 0, p_lim[3] = {}, r_sel[1] = {0}, p_sel[3] = {}, en = 1;
};

void bind_ramp(Ramp<3, 1>& r, RampCells& c) {
  bind(r.RAMP, c.ramp);
  bind(r.REV_RAMP, c.rev);
  bind(r.MOVING_UP, c.up);
  bind(r.MOVING_DN, c.dn);
  bind(r.POS_SEL, c.pos);
  bind(r.DFLT_RATE, c.dflt);
  bind(r.R_SEL[0], c.r_sel[0]);
  bind(r.R_SP[0], c.r_sp[0]);
  for (int k = 0; k < 3; ++k) {
    bind(r.P_LIM[k], c.p_lim[k]);
    bind(r.P_SEL[k], c.p_sel[k]);
    bind(r.P_SP[k], c.p_sp[k]);
  }
  bind(r.ENBL, c.en);
  bind(r.PREV, c.prev);
  r.T = 0.5f;
}

TEST(LibRamps, MovesTurnsAndStopsOnTheTarget) {
  Ramp<3, 1> r;
  RampCells& c = test_cell<RampCells>();
  bind_ramp(r, c);
  c.p_sel[1] = 1;  // target 100 at 10/s, 5 per pass
  struct Step {
    int pass;
    float out;
    int up, dn, pos;
  };
  r.pass();
  EXPECT_EQ(c.ramp, 5.0f);
  EXPECT_EQ(c.up, 1);
  EXPECT_EQ(c.dn, 0);
  EXPECT_EQ(c.pos, 2);
  EXPECT_EQ(c.rev, 0.0f);
  r.pass();
  EXPECT_EQ(c.ramp, 10.0f);
  c.p_sel[0] = 1;  // position 1 (target 0) has priority: turns in the same pass
  r.pass();
  EXPECT_EQ(c.ramp, 5.0f);
  EXPECT_EQ(c.up, 0);
  EXPECT_EQ(c.dn, 1);
  EXPECT_EQ(c.pos, 1);
  r.pass();  // reaches 0 exactly: both flags clear, P_LIM_1 set
  EXPECT_EQ(c.ramp, 0.0f);
  EXPECT_EQ(c.up + c.dn, 0);
  EXPECT_EQ(c.p_lim[0], 1);
  EXPECT_EQ(c.p_lim[1] + c.p_lim[2], 0);
  c.p_sel[0] = 0;
  c.p_sel[1] = 0;
  c.p_sel[2] = 1;  // target 50 with the fast rate: overshoot is cut at the target
  c.r_sel[0] = 1;
  r.pass();
  EXPECT_EQ(c.ramp, 50.0f);
  EXPECT_EQ(c.up, 0);
  EXPECT_EQ(c.p_lim[2], 1);
  c.p_sel[2] = 0;  // no position: holds, flags 0
  c.r_sel[0] = 0;
  r.pass();
  EXPECT_EQ(c.pos, 0);
  EXPECT_EQ(c.ramp, 50.0f);
  c.p_sel[1] = 1;
  c.p_sp[1] = kNaN;  // a NaN target: holds
  r.pass();
  EXPECT_EQ(c.ramp, 50.0f);
  EXPECT_EQ(c.up + c.dn, 0);
}

TEST(LibRamps, DisabledRampReadsZeroAndContinuesWhereItStood) {
  Ramp<3, 1> r;
  RampCells& c = test_cell<RampCells>();
  bind_ramp(r, c);
  c.p_sel[1] = 1;
  r.pass();
  r.pass();
  EXPECT_EQ(c.ramp, 10.0f);
  c.en = 0;
  r.pass();
  r.pass();
  EXPECT_EQ(c.ramp, 0.0f);
  EXPECT_EQ(c.prev, 10.0f);
  EXPECT_EQ(c.pos, 2);
  c.en = 1;
  r.pass();
  EXPECT_EQ(c.ramp, 15.0f);
}

}  // namespace
