#include "blocks/PID_2.h"

#include "blocks/pid_terms.h"
#include "platform/numeric.h"

void pid2(pid2_vars* v) {
  const float dt = v->DT;
  // A non-positive I counts as 0.001 here.
  const float ki = v->I > 0.0f ? v->I : 0.001f;
  const bool p_only = v->P_ONLY != 0 && v->P_ONLY_I >= v->I;
  const bool rate = v->RATE_CTRL != 0;
  const PidTerms<float> t = pid_terms(v->I, v->P, v->SDR, ki, dt, p_only, rate);

  const float e = v->SP - v->PV;
  const float ef = pid_filtered_error(t, e, *v->E_PREV, *v->E_FILT);
  *v->E_FILT = ef;
  const float reset = pid_reset(t, v->FDBK, *v->RESET, *v->FDBK_PREV, rate);
  *v->RESET = reset;

  float u = t.g * ef;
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
