#include "blocks/PID_2.h"

#include "platform/numeric.h"

void pid2(pid2_vars* v) {
  const float dt = v->DT;
  const float w = 1.0f / dt;

  // Lead time a, lag time T and reset rate K from I, SDR and the period.
  float a, T, K;
  if (v->SDR <= 1.0f) {
    if (v->I > 0.0f) {
      a = 1.0f / v->I;
      K = v->I;
    } else {
      a = 999.99994f;  // reciprocal of the 0.001 floor
      K = 0.001f;
    }
    if (v->SDR <= 0.01f || K / v->SDR > w) {
      T = 0.05f * a;
      K = 1.0f / T;
    } else {
      K = K / v->SDR;
      T = 0.2f * v->SDR * a;
    }
  } else {
    K = v->I > 0.0f ? v->I : 0.001f;
    if (v->SDR >= 100.0f) {
      a = 0.0f;
      T = 1.0f / (20.0f * K);
    } else {
      a = 1.0f / (K * v->SDR);
      if (dt > a) {
        a = 0.0f;
        T = 1.0f / (20.0f * K);
      } else {
        T = 0.2f * a;
      }
    }
  }
  if (T < dt) T = dt;
  if (K > w) K = w;

  // Gain and the lead-lag and reset coefficients.
  const bool p_only = v->P_ONLY != 0 && v->P_ONLY_I >= v->I;
  float g, c1 = 0.0f, c2 = 0.0f;
  if (p_only) {
    g = v->P;
  } else {
    g = v->I * v->P * (dt / 2.0f + 1.0f / K);
    if (v->RATE_CTRL != 0) g = g * dt;
    c1 = 2.0f * a / (dt + 2.0f * T);
    c2 = dt / (dt + 2.0f * T);
  }
  const float c3 = K * dt / 2.0f;

  // Filtered error: bilinear lead-lag (1 + a s) / (1 + T s); no lead, no lag.
  const float e = v->SP - v->PV;
  float ef;
  if (c1 == 0.0f) {
    ef = e;
  } else {
    ef = *v->E_FILT + c1 * (e - *v->E_PREV) + c2 * (e + *v->E_PREV - 2.0f * *v->E_FILT);
  }
  ef = finite_or_zero(ef);
  *v->E_FILT = ef;

  // Reset term: a lag of the feedback; the rate form adds the feedback's change.
  float reset = v->FDBK + (*v->RESET - v->FDBK) * (1.0f - c3) / (1.0f + c3);
  if (v->RATE_CTRL != 0) reset = reset + (v->FDBK - *v->FDBK_PREV);
  reset = finite_or_zero(reset);
  *v->RESET = reset;

  float u = g * ef;
  if (!p_only) u = u + reset;
  if (u > v->HI_LMT) u = v->HI_LMT;
  if (u < v->LO_LMT) u = v->LO_LMT;

  // Windup push: a controller out of control is put one unit beyond the limit
  // on the side its select ignores while its error is beyond the threshold.
  if (v->FEEDBACK1 == 0) {
    if (v->LSS_HSS == 1 && ef > v->THRESH) {
      u = v->HI_LMT + 1.0f;
    } else if (v->LSS_HSS == 2 && ef < -v->THRESH) {
      u = v->LO_LMT - 1.0f;
    }
  }

  *v->E_PREV = e;
  *v->FDBK_PREV = v->FDBK;
  *v->PID_2 = finite_or_zero(u);
}
