// The arithmetic the two PID forms share (the plain PID block in single
// precision, the tuner's PID in double): the gain and the coefficients of the
// lead-lag and of the reset from the gains, the derivative ratio and the
// period, the filtered error and the reset term. Written once for the number
// type R; every constant is an R, so the single-precision form rounds exactly
// as with float literals.
#pragma once
#include "platform/numeric.h"

template <class R> struct PidTerms {
  R g;       // gain on the filtered error
  R c1, c2;  // lead-lag coefficients (both 0: no lead, no lag)
  R c3;      // reset coefficient
};

// The terms of one pass. `ki` is the integral gain with its floor applied
// (positive); `I` the gain as set, which scales the gain. Proportional-only
// gives the gain P and no lead-lag; the rate form multiplies the gain by the
// period.
template <class R> PidTerms<R> pid_terms(R I, R P, R SDR, R ki, R dt, bool p_only, bool rate) {
  const R w = R(1) / dt;
  // Lead time a, lag time T and reset rate K.
  R a, T, K;
  if (SDR <= R(1)) {
    a = R(1) / ki;
    K = ki;
    if (SDR <= R(0.01) || K / SDR > w) {
      T = R(0.05) * a;
      K = R(1) / T;
    } else {
      K = K / SDR;
      T = R(0.2) * SDR * a;
    }
  } else {
    K = ki;
    if (SDR >= R(100)) {
      a = R(0);
      T = R(1) / (R(20) * K);
    } else {
      a = R(1) / (K * SDR);
      if (dt > a) {
        a = R(0);
        T = R(1) / (R(20) * K);
      } else {
        T = R(0.2) * a;
      }
    }
  }
  if (T < dt) T = dt;
  if (K > w) K = w;

  PidTerms<R> t{};
  if (p_only) {
    t.g = P;
  } else {
    t.g = I * P * (dt / R(2) + R(1) / K);
    if (rate) t.g = t.g * dt;
    t.c1 = R(2) * a / (dt + R(2) * T);
    t.c2 = dt / (dt + R(2) * T);
  }
  t.c3 = K * dt / R(2);
  return t;
}

// Filtered error: the bilinear lead-lag (1 + a s) / (1 + T s) of the error e
// from the previous error and filtered error; with no lead-lag the error
// itself. Not finite: 0.
template <class R> R pid_filtered_error(const PidTerms<R>& t, R e, R e_prev, R e_filt) {
  R ef;
  if (t.c1 == R(0)) {
    ef = e;
  } else {
    ef = e_filt + t.c1 * (e - e_prev) + t.c2 * (e + e_prev - R(2) * e_filt);
  }
  return finite_or_zero(ef);
}

// Reset term: a lag of the feedback from the previous reset term; the rate
// form adds the feedback's change since the previous pass. Not finite: 0.
template <class R> R pid_reset(const PidTerms<R>& t, R fdbk, R reset_prev, R fdbk_prev, bool rate) {
  R reset = fdbk + (reset_prev - fdbk) * (R(1) - t.c3) / (R(1) + t.c3);
  if (rate) reset = reset + (fdbk - fdbk_prev);
  return finite_or_zero(reset);
}
