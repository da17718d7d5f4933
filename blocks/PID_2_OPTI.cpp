#include "blocks/PID_2_OPTI.h"

#include "blocks/RunOptiPID.h"
#include "blocks/pid_terms.h"
#include "platform/numeric.h"

namespace {

// Output limits 0 .. 100 (upper first), then the windup push toward the
// select's ignored side while the controller is not in control.
double limit_and_push(double u, double ef, std::int32_t LSS_HSS, std::int32_t FEEDBACK1,
                      double THRESH) {
  if (u > 100.0) u = 100.0;
  if (u < 0.0) u = 0.0;
  if (FEEDBACK1 == 0) {
    if (LSS_HSS == 1 && ef > THRESH) {
      u = 101.0;
    } else if (LSS_HSS == 2 && ef < -THRESH) {
      u = -1.0;
    }
  }
  return u;
}

}  // namespace

double PID_2_OPTI(pid_opti_pdata* ctx, std::int32_t P_PI_PID, std::int32_t RATE_CTRL,
                  std::int32_t LSS_HSS, std::int32_t FEEDBACK1, std::int32_t CLR, double SP,
                  double PV, double FDBK, double P, double I, double SDR, double THRESH,
                  double DT, double REINIT) {
  if (ctx->PID_INIT == 0 || REINIT == 1.0) {
    ctx->E_PREV = 0.0;
    ctx->E_FILT = 0.0;
    ctx->RESET = FDBK;
    ctx->FDBK_PREV = FDBK;
    ctx->PID_INIT = 1;
  }
  // A non-positive I counts as 1e-5 here. Type 1 is proportional-only: gain
  // P, no lead (the filtered error is the error itself); the reset term is
  // still kept up to date.
  const double ki = I > 0.0 ? I : 1e-5;
  const bool p_only = P_PI_PID == 1;
  const bool rate = RATE_CTRL != 0;
  const PidTerms<double> t = pid_terms(I, P, SDR, ki, DT, p_only, rate);
  const double g = t.g, c1 = t.c1, c3 = t.c3;

  const double e = SP - PV;
  const double ef = pid_filtered_error(t, e, ctx->E_PREV, ctx->E_FILT);
  ctx->E_FILT = ef;

  const double f = (1.0 - c3) / (1.0 + c3);
  const double reset = pid_reset(t, FDBK, ctx->RESET, ctx->FDBK_PREV, rate);
  ctx->RESET = reset;

  double u = g * ef;
  if (!p_only) u = u + reset;
  ctx->E_PREV = e;

  const bool restart = CLR > 0 && !p_only;
  if (restart) u = FDBK;
  u = limit_and_push(u, ef, LSS_HSS, FEEDBACK1, THRESH);

  if (restart) {
    // Restarting from the feedback: the states are set so that the next pass
    // continues smoothly from the output given now.
    const double k = c1;
    const double d = RATE_CTRL != 0 ? FDBK - ctx->FDBK_PREV : 0.0;
    double div = 2.0 * k - 1.0;
    if (div == 0.0) div = 1e-5;
    ctx->E_PREV = (2.0 * k + 1.0) * e / div;
    ctx->E_FILT = (ctx->E_PREV - e) * k;
    ctx->RESET = FDBK - d / f;
    if (k == 0.0) ctx->RESET = ctx->RESET - e * g;
  }

  ctx->FDBK_PREV = FDBK;
  return u;
}
