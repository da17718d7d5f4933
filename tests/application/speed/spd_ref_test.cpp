// The speed-reference ramp block on its own: steps of one fused multiply-add
// that land exactly on the target, the instant rate, a rate of 0 and values
// that are not numbers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "blocks/reference_blocks.h"
#include "support/test_cells.h"

namespace {

template <class P, class C> void bind(P& pin, C& cell) { pin.bind(&cell); }

// A ramp with two positions (target 1 selected) and one rate select (off):
// the default rate applies.
struct RampFixture {
  FusedRamp<2, 1> r;
  float &ramp = test_cell(0.0f), &rev = test_cell(5.0f), &dflt = test_cell(0.0f), &r_sp = test_cell(0.0f);
  float (&p_sp)[2] = test_cells<float, 2>();
  float& prev = test_cell(0.0f);
  std::int32_t &up = test_cell<std::int32_t>(0), &dn = test_cell<std::int32_t>(0), &pos = test_cell<std::int32_t>(0);
  std::int32_t (&p_lim)[2] = test_cells<std::int32_t, 2>();
  std::int32_t& r_sel = test_cell<std::int32_t>(0);
  std::int32_t (&p_sel)[2] = test_cells<std::int32_t, 2>();
  RampFixture() {
    p_sel[0] = 1;
    bind(r.RAMP, ramp);
    bind(r.REV_RAMP, rev);
    bind(r.MOVING_UP, up);
    bind(r.MOVING_DN, dn);
    bind(r.POS_SEL, pos);
    bind(r.DFLT_RATE, dflt);
    bind(r.R_SEL[0], r_sel);
    bind(r.R_SP[0], r_sp);
    for (int k = 0; k < 2; ++k) {
      bind(r.P_LIM[k], p_lim[k]);
      bind(r.P_SEL[k], p_sel[k]);
      bind(r.P_SP[k], p_sp[k]);
    }
    bind(r.PREV, prev);
    r.T = 0.04f;
  }
  void go(float from, float target, float rate) {
    prev = from;
    p_sp[0] = target;
    dflt = rate;
  }
};

TEST(Tc3Ramp, StepsLandExactlyOnTheTarget) {
  struct Case {
    const char* what;
    float from, target, rate;
    int passes;      // passes until the output equals the target
    float first;     // output after the first pass
    int moving_dir;  // +1 up, -1 down while moving
  };
  const Case cases[] = {
      {"2500 rpm/s reaches 100 rpm in one pass", 0, 100, 2500, 1, 100, +1},
      {"1 rpm at 10 rpm/s: 0.4 rpm per pass", 0, 1, 10, 3, std::fma(0.04f, 10.0f, 0.0f), +1},
      {"instant rate: 1300 rpm per pass", 0, 3000, 32500, 3, 1300, +1},
      {"instant rate downward", 3000, -1, 32500, 3, 1700, -1},
      {"9e20 moves at once", -1, 3600, 9e20f, 1, 3600, +1},
      {"down by 0.4 rpm", 1000, 999, 10, 3, std::fma(-0.04f, 10.0f, 1000.0f), -1},
  };
  for (const Case& c : cases) {
    RampFixture f;
    f.go(c.from, c.target, c.rate);
    int n = 0;
    while (f.ramp != c.target && n < 10) {
      f.r.pass();
      ++n;
      if (n == 1) {
        EXPECT_EQ(f.ramp, c.first) << c.what;
      }
      const bool arrived = f.ramp == c.target;
      EXPECT_EQ(f.up, !arrived && c.moving_dir > 0) << c.what << " pass " << n;
      EXPECT_EQ(f.dn, !arrived && c.moving_dir < 0) << c.what << " pass " << n;
      EXPECT_EQ(f.p_lim[0], arrived) << c.what;
      EXPECT_EQ(f.prev, f.ramp) << c.what;
    }
    EXPECT_EQ(n, c.passes) << c.what;
    EXPECT_EQ(f.pos, 1) << c.what;
    EXPECT_EQ(f.rev, 0.0f) << c.what;
  }
}

TEST(Tc3Ramp, StepIsRoundedOnceAsAFusedMultiplyAdd) {
  // A memory and a rate whose step rounds differently when the product is
  // rounded before the sum: the last bit, which the equality flags see.
  const float m = 2.5f, rate = 25.3f;
  volatile float product = 0.04f * rate;
  const float twice_rounded = m + product;
  RampFixture f;
  f.go(m, 100, rate);
  f.r.pass();
  EXPECT_EQ(f.ramp, std::fma(0.04f, rate, m));
  EXPECT_NE(f.ramp, twice_rounded);
  f.go(m, -100, rate);
  f.r.pass();
  EXPECT_EQ(f.ramp, std::fma(-0.04f, rate, m));
}

TEST(Tc3Ramp, HoldsWithoutTargetRateOrNumber) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* what;
    float target, rate;
    int select;  // position select of target 1
    int up, dn;
  };
  const Case cases[] = {
      // The idle holds: a rate of 0 reports moving without moving.
      {"rate 0, target above", 600, 0, 1, 1, 0},
      {"rate 0, target below", 400, 0, 1, 0, 1},
      {"target equal", 500, 100, 1, 0, 0},
      {"target not a number", nan, 100, 1, 0, 0},
      {"no position selected", 600, 100, 0, 0, 0},
      // A rate that is not a number would leave the reference not a number
      // for good: the ramp holds instead and reports moving.
      {"rate not a number", 600, nan, 1, 1, 0},
  };
  for (const Case& c : cases) {
    RampFixture f;
    f.go(500, c.target, c.rate);
    f.p_sel[0] = c.select;
    for (int n = 0; n < 3; ++n) f.r.pass();
    EXPECT_EQ(f.ramp, 500.0f) << c.what;
    EXPECT_EQ(f.prev, 500.0f) << c.what;
    EXPECT_EQ(f.up, c.up) << c.what;
    EXPECT_EQ(f.dn, c.dn) << c.what;
    EXPECT_EQ(f.pos, c.select) << c.what;
  }
}

TEST(Tc3Ramp, FirstSelectedPositionAndFirstSelectedRateWin) {
  RampFixture f;
  f.p_sp[0] = 100;
  f.p_sp[1] = 50;
  f.p_sel[0] = 1;
  f.p_sel[1] = 1;
  f.dflt = 10;
  f.r_sp = 2500;
  f.r_sel = 1;
  f.r.pass();
  EXPECT_EQ(f.pos, 1);
  EXPECT_EQ(f.ramp, 100.0f);  // the selected rate, not the default
  EXPECT_EQ(f.p_lim[0], 1);
  EXPECT_EQ(f.p_lim[1], 0);
  f.p_sel[0] = 0;
  f.r_sel = 0;
  f.r.pass();
  EXPECT_EQ(f.pos, 2);
  EXPECT_EQ(f.ramp, std::fma(-0.04f, 10.0f, 100.0f));
  EXPECT_EQ(f.dn, 1);
}

}  // namespace
