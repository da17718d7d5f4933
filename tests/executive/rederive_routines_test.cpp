// The runtime's re-derivation routines for block kinds the application does not
// use: worked values, the lower bounds, and the write-back of edited x values.
#include "executive/rederive_routines.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(RederiveRoutines, LeadLagAndLeadWithTheirFloors) {
  float a = 0, b = 0;
  tune_lead_lag(&a, &b, 1.0f, 2.0f, 0.01f);
  EXPECT_NEAR(a, 0.01 / 4.01, 1e-7);
  EXPECT_NEAR(b, 2.0 / 4.01, 1e-6);
  tune_lead_lag(&a, &b, 0.0f, 0.0f, 0.01f);  // both raised to 2T/3.14
  EXPECT_NEAR(a, 3.14 / 7.14, 1e-6);
  EXPECT_NEAR(b, 4.0 / 7.14, 1e-6);
  tune_lead_lag(&a, &b, NAN, 1.0f, 0.01f);  // a NaN time constant passes through
  EXPECT_TRUE(std::isnan(b));

  tune_lead(&a, &b, 1.0f, 0.01f);  // implied lag 0.1
  EXPECT_NEAR(a, 0.01 / 0.21, 1e-6);
  EXPECT_NEAR(b, 2.0 / 0.21, 1e-5);
  tune_lead(&a, &b, 0.0f, 0.01f);  // lead 6T/3.14, lag 2T/3.14
  EXPECT_NEAR(a, 0.01 / (0.04 / 3.14 + 0.01), 1e-6);
  EXPECT_NEAR(b, (0.12 / 3.14) / (0.04 / 3.14 + 0.01), 1e-5);
}

struct PidCase {
  float SDR, I;
  std::int32_t P_ONLY, RATE_CTRL;
  double c2, G, c1, f;
  std::int32_t flag;
};

TEST(RederiveRoutines, PidCoefficientsInBothForms) {
  const float P = 2.0f, DT = 0.01f, P_ONLY_I = 1.0f;
  const double f_half = (1 - 0.5 * 0.01 / 2) / (1 + 0.5 * 0.01 / 2);  // K = 0.5
  const PidCase cases[] = {
      // lead 0.2 s > DT: K = I, T = 0.04
      {10.0f, 0.5f, 0, 0, 0.01 / 0.09, 2 * 0.5 * (2 + 0.005), 0.4 / 0.09, f_half, 0},
      {10.0f, 0.5f, 0, 1, 0.01 / 0.09, 2 * 0.5 * (2 + 0.005) * 0.01, 0.4 / 0.09, f_half, 0},
      // proportional only while I <= P_ONLY_I
      {10.0f, 0.5f, 1, 0, 0.5, 2.0, 0.0, f_half, 1},
      // SDR < 1: a = 1/I = 2, K = I/SDR = 1, T = 0.2 SDR a = 0.2
      {0.5f, 0.5f, 0, 0, 0.01 / 0.41, 2 * 0.5 * (1 + 0.005), 4.0 / 0.41, (1 - 0.005) / (1 + 0.005), 0},
      // SDR <= 0.01: T = 0.05 a = 0.1, K = 10
      {0.001f, 0.5f, 0, 0, 0.01 / 0.21, 2 * 0.5 * (0.1 + 0.005), 4.0 / 0.21, (1 - 0.05) / (1 + 0.05), 0},
      // SDR >= 100: no lead, K = I, T = 1/(20 I) = 0.1
      {200.0f, 0.5f, 0, 0, 0.01 / 0.21, 2 * 0.5 * (2 + 0.005), 0.0, f_half, 0},
  };
  for (auto tune : {tune_pid, tune_pid824}) {
    for (const PidCase& k : cases) {
      float c2 = -1, G = -1, c1 = -1, f = -1;
      std::int32_t flag = -1;
      tune(&c2, &G, &c1, &f, k.P_ONLY, &flag, k.RATE_CTRL, P, k.I, DT, 7.0f, 7.0f, 7.0f, P_ONLY_I, k.SDR);
      EXPECT_NEAR(c2, k.c2, 1e-6) << k.SDR;
      EXPECT_NEAR(G, k.G, 1e-5) << k.SDR;
      EXPECT_NEAR(c1, k.c1, 1e-5) << k.SDR;
      EXPECT_NEAR(f, k.f, 1e-6) << k.SDR;
      EXPECT_EQ(flag, k.flag) << k.SDR;
    }
  }
}

TEST(RederiveRoutines, CurvePointsKeepTheirOrderAndGiveSegments) {
  float x0 = 5.0f, slope = 0, intercept = 0;
  tune_crv_fxy(&x0, 1.0f, &intercept, &slope, 2.0f, 3.0f);  // first point past the second
  EXPECT_FLOAT_EQ(x0, 2.0f - 0.001f);
  EXPECT_NEAR(slope, 2.0 / 0.001, 1.0);

  float x = 4.0f, il = 0, sl = 0, ir = 0, sr = 0;
  tune_crv_mxy(0.0f, 0.0f, &il, &sl, &x, 2.0f, &ir, &sr, 4.0f, 6.0f);  // x at its right neighbour
  EXPECT_FLOAT_EQ(x, 4.0f - 0.001f);
  x = 2.0f;
  tune_crv_mxy(0.0f, 0.0f, &il, &sl, &x, 2.0f, &ir, &sr, 4.0f, 6.0f);
  EXPECT_FLOAT_EQ(x, 2.0f);
  EXPECT_FLOAT_EQ(sl, 1.0f);
  EXPECT_FLOAT_EQ(il, 0.0f);
  EXPECT_FLOAT_EQ(sr, 2.0f);
  EXPECT_FLOAT_EQ(ir, -2.0f);

  float xl = -1.0f;
  tune_crv_lxy(0.0f, 0.0f, &intercept, &slope, &xl, 1.0f);  // last point before its neighbour
  EXPECT_FLOAT_EQ(xl, 0.001f);
}

TEST(RederiveRoutines, SplineSlopesAndSegmentCubic) {
  // Knots (0,0), (1,1), (2,4) with weight 0.5.
  float x0 = 0.0f, m0 = 0;
  tune_spline_fm(&x0, 0.0f, &m0, 1.0f, 1.0f, 2.0f, 4.0f, 0.5f);
  EXPECT_FLOAT_EQ(m0, 0.5f);
  float xn = 2.0f, mn = 0;
  tune_spline_lm(&xn, 4.0f, &mn, 1.0f, 1.0f, 0.0f, 0.0f, 0.5f);
  EXPECT_FLOAT_EQ(mn, 3.5f);
  float xi = 1.0f, mi = 0;
  tune_spline_im(&xi, 1.0f, &mi, 0.0f, 0.0f, 2.0f, 4.0f, 0.5f);
  EXPECT_FLOAT_EQ(mi, 2.0f);
  xi = 3.0f;  // past its right neighbour: pulled back
  tune_spline_im(&xi, 1.0f, &mi, 0.0f, 0.0f, 2.0f, 4.0f, 0.5f);
  EXPECT_FLOAT_EQ(xi, 2.0f - 0.001f);

  float c1 = 0, c2 = 0, c3 = 0;
  tune_spline_g(0.0f, 0.0f, 1.0f, &c1, &c2, &c3, 2.0f, 4.0f, 3.0f);
  EXPECT_FLOAT_EQ(c1, 2.0f);
  EXPECT_FLOAT_EQ(c2, 2.0f);
  EXPECT_FLOAT_EQ(c3, 0.0f);
  EXPECT_FLOAT_EQ(0.0f + c1 + c2 + c3, 4.0f);  // the cubic ends at the next knot

  float a = 0, b = 0, c = 0;
  tune_spline_gl(1.0f, 2.0f, 3.0f, &a, &b, &c);
  EXPECT_EQ(a + b + c, 6.0f);
}

}  // namespace
