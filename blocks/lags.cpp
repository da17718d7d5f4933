#include "blocks/lags.h"

namespace {

// One bilinear lag step: y += k (x + x_prev - 2 y); deriv = step / T.
void lag_step(float k, float T, float in, float& y, float& deriv, float& x_prev) {
  const float x = finite_or_zero(in);
  const float d = k * (x + x_prev - 2.0f * y);
  y = finite_or_zero(y + d);
  deriv = finite_or_zero(d / T);
  x_prev = x;
}

}  // namespace

void Lag::pass() {
  float deriv = 0.0f;
  lag_step(*K, T, *IN, *LAG, deriv, *X_PREV);
  *DERIV = deriv;
}

void Lag2::pass() {
  const float floor = T / 1.57f;
  float tau = *LAG_TAU;
  if (tau < floor) tau = floor;
  const float k = T / (2.0f * tau + T);
  float deriv = 0.0f;
  lag_step(k, T, *IN, *LAG_2, deriv, *X_PREV);
  *DERIV = deriv;
}

void RateLimit::pass() {
  float out;
  if (on(*ENBL)) {
    float r = (*IN - *MEM) / T;
    if (r >= 0.0f) {
      if (r > *UP_RATE) r = *UP_RATE;
    } else if (r < -*DN_RATE) {
      r = -*DN_RATE;
    }
    out = *MEM + r * T;
  } else {
    out = *IN;
  }
  out = finite_or_zero(out);
  *MEM = out;
  *RATE_LIMIT = out;
}
