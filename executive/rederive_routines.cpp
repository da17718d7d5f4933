#include "executive/rederive_routines.h"

namespace {

constexpr float kGap = 0.001f;

// The bound when the bound > x, else x (a NaN x passes through).
float at_least(float x, float bound) { return bound > x ? bound : x; }
// The bound when x > the bound, else x.
float at_most(float x, float bound) { return x > bound ? bound : x; }

// Secant slope between two knots.
float secant(float xi, float yi, float xj, float yj) { return (yj - yi) / (xj - xi); }

struct PidTerms {
  float a, K, T;
};

// Lead time a, integral rate K and lag T of the PID block; `fast` is the
// form's test of an integral rate too fast for the period.
template <class Fast> PidTerms pid_terms(float I, float DT, float SDR, Fast fast) {
  const float W = 1.0f / DT;
  PidTerms p{};
  if (SDR < 1.0f) {
    p.a = 1.0f / I;
    if (SDR <= 0.01f || fast(I / SDR)) {
      p.T = 0.05f * p.a;
      p.K = 1.0f / p.T;
    } else {
      p.K = I / SDR;
      p.T = 0.2f * SDR * p.a;
    }
  } else if (SDR >= 100.0f) {
    p.a = 0.0f;
    p.K = I;
    p.T = 1.0f / (20.0f * I);
  } else {
    p.a = 1.0f / (SDR * I);
    if (DT >= p.a) {
      p.a = 0.0f;
      p.K = I;
      p.T = 1.0f / (20.0f * I);
    } else {
      p.K = I;
      p.T = 0.2f * p.a;
    }
  }
  p.T = at_least(p.T, DT);
  p.K = at_most(p.K, W);
  return p;
}

// Gain, reset factor and flag of the PID block from its terms; the lag and
// lead coefficients are the caller's form.
void pid_gain(const PidTerms& p, float* G, float* f, std::int32_t P_ONLY, std::int32_t* flag,
              std::int32_t RATE_CTRL, float P, float I, float DT, float P_ONLY_I) {
  const float half = p.K * DT / 2.0f;
  *f = (1.0f - half) / (1.0f + half);
  if (P_ONLY != 0 && I <= P_ONLY_I) {
    *G = P;
    *flag = 1;
    return;
  }
  *G = P * I * (1.0f / p.K + DT / 2.0f);
  if (RATE_CTRL != 0) *G = *G * DT;
  *flag = 0;
}

bool proportional_only(std::int32_t P_ONLY, float I, float P_ONLY_I) { return P_ONLY != 0 && I <= P_ONLY_I; }

}  // namespace

void tune_lead_lag(float* a, float* b, float lead, float lag, float T) {
  const float m = 2.0f * T / 3.14f;
  const float ld = at_least(lead, m);
  const float lg = at_least(lag, m);
  *a = T / (2.0f * lg + T);
  *b = 2.0f * ld / (2.0f * lg + T);
}

void tune_lead(float* a, float* b, float lead, float T) {
  const float ld = at_least(lead, 6.0f * T / 3.14f);
  const float lambda = at_least(0.1f * lead, 2.0f * T / 3.14f);
  *a = T / (2.0f * lambda + T);
  *b = 2.0f * ld / (2.0f * lambda + T);
}

void tune_pid(float* c2, float* G, float* c1, float* f, std::int32_t P_ONLY, std::int32_t* flag,
              std::int32_t RATE_CTRL, float P, float I, float DT, float, float, float, float P_ONLY_I,
              float SDR) {
  const float W = 1.0f / DT;
  const PidTerms p = pid_terms(I, DT, SDR, [W](float rate) { return rate > W; });
  pid_gain(p, G, f, P_ONLY, flag, RATE_CTRL, P, I, DT, P_ONLY_I);
  if (proportional_only(P_ONLY, I, P_ONLY_I)) {
    *c2 = 0.5f;
    *c1 = 0.0f;
  } else {
    *c2 = DT / (2.0f * p.T + DT);
    *c1 = 2.0f * p.a / (2.0f * p.T + DT);
  }
}

void tune_pid824(float* c2, float* G, float* c1, float* f, std::int32_t P_ONLY, std::int32_t* flag,
                 std::int32_t RATE_CTRL, float P, float I, float DT, float, float, float, float P_ONLY_I,
                 float SDR) {
  const PidTerms p = pid_terms(I, DT, SDR, [DT](float rate) { return DT * rate > 1.0f; });
  pid_gain(p, G, f, P_ONLY, flag, RATE_CTRL, P, I, DT, P_ONLY_I);
  if (proportional_only(P_ONLY, I, P_ONLY_I)) {
    *c2 = 0.5f;
    *c1 = 0.0f;
  } else {
    *c2 = (DT / 2.0f) / (DT / 2.0f + p.T);
    *c1 = p.a / (DT / 2.0f + p.T);
  }
}

void crv_less_than_edit(float* x, float limit) {
  if (*x >= limit) *x = limit - kGap;
}

void crv_gtr_than_edit(float* x, float limit) {
  if (*x <= limit) *x = limit + kGap;
}

void cal_slope_intercept(float* slope, float* intercept, float x1, float y1, float x2, float y2) {
  *slope = (y2 - y1) / (x2 - x1);
  *intercept = y1 - *slope * x1;
}

void tune_crv_fxy(float* x0, float y0, float* intercept, float* slope, float x1, float y1) {
  crv_less_than_edit(x0, x1);
  cal_slope_intercept(slope, intercept, *x0, y0, x1, y1);
}

void tune_crv_mxy(float xp, float yp, float* intercept_left, float* slope_left, float* x, float y,
                  float* intercept_right, float* slope_right, float xn, float yn) {
  crv_less_than_edit(x, xn);
  crv_gtr_than_edit(x, xp);
  cal_slope_intercept(slope_left, intercept_left, xp, yp, *x, y);
  cal_slope_intercept(slope_right, intercept_right, *x, y, xn, yn);
}

void tune_crv_lxy(float xp, float yp, float* intercept, float* slope, float* x, float y) {
  crv_gtr_than_edit(x, xp);
  cal_slope_intercept(slope, intercept, xp, yp, *x, y);
}

void tune_spline_fm(float* x0, float y0, float* m0, float x1, float y1, float x2, float y2, float w) {
  crv_less_than_edit(x0, x1);
  *m0 = secant(*x0, y0, x1, y1) + w * (secant(*x0, y0, x2, y2) - secant(x1, y1, x2, y2));
}

void tune_spline_lm(float* xn, float yn, float* mn, float xa, float ya, float xb, float yb, float w) {
  crv_gtr_than_edit(xn, xa);
  *mn = secant(xa, ya, *xn, yn) + w * (secant(xb, yb, *xn, yn) - secant(xb, yb, xa, ya));
}

void tune_spline_im(float* xi, float yi, float* mi, float xp, float yp, float xn, float yn, float w) {
  crv_less_than_edit(xi, xn);
  crv_gtr_than_edit(xi, xp);
  const float sL = secant(xp, yp, *xi, yi);
  const float sR = secant(*xi, yi, xn, yn);
  const float r = (*xi - xp) / (xn - xp);
  *mi = w * sL + (1.0f - w) * sR + (2.0f * w - 1.0f) * r * (sR - sL);
}

void tune_spline_g(float x0, float y0, float m0, float* c1, float* c2, float* c3, float x1, float y1,
                   float m1) {
  const float h = x1 - x0;
  const float d = y1 - y0;
  *c1 = m0 * h;
  *c2 = 3.0f * d - (2.0f * m0 + m1) * h;
  *c3 = (m0 + m1) * h - 2.0f * d;
}

void tune_spline_gl(float a, float b, float c, float* a_out, float* b_out, float* c_out) {
  *a_out = a;
  *b_out = b;
  *c_out = c;
}
