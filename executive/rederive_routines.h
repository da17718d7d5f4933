// Re-derivation routines of the runtime for block kinds this application does
// not use (lead-lag, lead and PID blocks, curve and spline breakpoints). They
// keep the runtime complete; nothing in the application calls them.
//
// All work in single precision. A lower bound is applied as "the bound when the
// bound > x, else x" and an upper bound as "the bound when x > the bound, else
// x", so a value that is not a number passes through, as in tune_lag; a test
// x >= y or x <= y is false when either is not a number.
#pragma once
#include <cstdint>

// Lead-lag: a = T / (2 lag' + T), b = 2 lead' / (2 lag' + T), both time
// constants raised to at least 2T/3.14.
void tune_lead_lag(float* a, float* b, float lead, float lag, float T);
// Lead with its implied lag max(0.1 lead, 2T/3.14); the lead raised to at least
// 6T/3.14.
void tune_lead(float* a, float* b, float lead, float T);

// Coefficients of the plain PID block: c2 lag coefficient, G gain, c1 lead
// coefficient, f reset factor, flag the proportional-only output. The three
// reals after DT are not used.
void tune_pid(float* c2, float* G, float* c1, float* f, std::int32_t P_ONLY, std::int32_t* flag,
              std::int32_t RATE_CTRL, float P, float I, float DT, float, float, float, float P_ONLY_I,
              float SDR);
// The same results in the other form of the coefficients (c2 = (DT/2)/(DT/2+T),
// c1 = a/(DT/2+T)) and of the first test (DT * (I/SDR) > 1).
void tune_pid824(float* c2, float* G, float* c1, float* f, std::int32_t P_ONLY, std::int32_t* flag,
                 std::int32_t RATE_CTRL, float P, float I, float DT, float, float, float, float P_ONLY_I,
                 float SDR);

// Curve breakpoints: x strictly increasing by at least 0.001; each segment is
// y = slope x + intercept. Edited x values are written back.
void crv_less_than_edit(float* x, float limit);
void crv_gtr_than_edit(float* x, float limit);
void cal_slope_intercept(float* slope, float* intercept, float x1, float y1, float x2, float y2);
void tune_crv_fxy(float* x0, float y0, float* intercept, float* slope, float x1, float y1);
void tune_crv_mxy(float xp, float yp, float* intercept_left, float* slope_left, float* x, float y,
                  float* intercept_right, float* slope_right, float xn, float yn);
void tune_crv_lxy(float xp, float yp, float* intercept, float* slope, float* x, float y);

// Spline knots: slopes from the neighbouring secants with weight w; the edited
// knot's x stays 0.001 away from its neighbours and is written back.
void tune_spline_fm(float* x0, float y0, float* m0, float x1, float y1, float x2, float y2, float w);
void tune_spline_lm(float* xn, float yn, float* mn, float xa, float ya, float xb, float yb, float w);
void tune_spline_im(float* xi, float yi, float* mi, float xp, float yp, float xn, float yn, float w);
// Cubic of a segment in t from 0 to 1: y = y0 + c1 t + c2 t^2 + c3 t^3.
void tune_spline_g(float x0, float y0, float m0, float* c1, float* c2, float* c3, float x1, float y1,
                   float m1);
void tune_spline_gl(float a, float b, float c, float* a_out, float* b_out, float* c_out);
