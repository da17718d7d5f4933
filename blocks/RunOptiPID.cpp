/*
 * Runs a PID and, when enabled, tunes it by a relay test. RunOptiPID filters the measurement, lets
 * phase_logic advance the state machine, checks for faults and then takes OUT from the relay or
 * from PID_2_OPTI. The phases are 2 (settling), 3 and 4 in turn (relay high and low), 7 (output
 * held), 8 to 10 and 12 to 15 (check steps) and 16 (done); a fault leads to 11. The half-cycle
 * functions fill the sample arrays from which analyse forms the gains. State between passes lives
 * in the context, and the timers count DT per call.
 */
#include "blocks/RunOptiPID.h"

#include <cmath>
#include <limits>

#include "blocks/PID_2_OPTI.h"

namespace {

// Start value of the running minima and, negated, of the maxima, so that the first real
// measurement replaces it.
constexpr double BIG = 3e38;
constexpr double INF = std::numeric_limits<double>::infinity();

// This pass's view of the block's inputs. Odd process types measure PV
// against SP, even types the droop against its reference.
struct pass_terms {
  bool even;       // even process type
  double M;        // measurement
  double REF;      // its reference
  double LIM;      // move limit of the measurement
  bool up;         // direction of the test steps (sign of the move limit >= 0)
  double TS;       // settling time
  double PV;
  double SP;
  double FDBK;
  double OUT_MV_LMT;
  double RESP_TM_LMT;
  double FAST_SLOW;
  double SDR;
  double DT;
  double t;        // time of this pass
  std::int32_t P_PI_PID;
};

// Restart request of the PID in this pass: the clear flag and its feedback.
struct restart_req {
  std::int32_t clr = 0;
  double fb = 0.0;
};

// A later request in the same pass replaces an earlier one, so the fault handling at the end of
// RunOptiPID has the last word.
void restart_from(restart_req* r, double fb) {
  r->clr = 1;
  r->fb = fb;
}

// Reset list of a new test.
void reset_list(pid_opti_pdata* c) {
  c->M_MIN = c->PROC_MIN = c->SETTLE_MIN = BIG;
  c->M_MAX = c->PROC_MAX = c->SETTLE_MAX = -BIG;
  c->OUT_UP = -BIG;
  c->OUT_DN = BIG;
  // 41 lies beyond the last sample, so the test N > FIRST + 8 cannot hold until record_sample has
  // set a real start.
  c->FIRST = 41;
  c->SWITCHED = 0;
  // Both count as timed out because no half cycle has reached its threshold yet.
  c->UP_TO = c->DN_TO = 1;
  c->CROSS_T = 0.0;
  c->GAIN = c->M_START = 0.0;
  c->FILT_K = 0.3;
  c->STEP_UP = c->STEP_DN = 0.0;
  c->SEQ = 0.0;
}

void clear_samples(pid_opti_pdata* c) {
  for (int i = 0; i < OPTI_SAMPLES; ++i) {
    c->SW_TIME[i] = c->PEAK_HI[i] = c->PEAK_LO[i] = 0.0;
    c->OUT_AT_HI[i] = c->OUT_AT_LO[i] = c->CROSS_TIME[i] = 0.0;
  }
}

void use_input_gains(pid_opti_pdata* c, double P, double I, double SDR) {
  c->P_USE = P;
  c->I_USE = I;
  c->SDR_USE = SDR;
}

// Samples are numbered from 1.
double& at(double* arr, std::int32_t k) { return arr[k - 1]; }

// Extremes U and L of the half cycle; for even types raised by the movement
// of the process value beyond its settling range.
void half_cycle_extremes(pid_opti_pdata* c, const pass_terms& p, double* U, double* L) {
  *U = c->M_MAX;
  *L = c->M_MIN;
  // For odd types the measurement is PV itself, so there is no second movement to add.
  if (!p.even) return;
  if (p.PV < c->PROC_MIN) c->PROC_MIN = p.PV;
  if (p.PV > c->PROC_MAX) c->PROC_MAX = p.PV;
  const double du = c->PROC_MAX - c->SETTLE_MAX;
  // The addition is capped at the measurement's own swing from REF: with REF 1, M_MAX 3 and du 5
  // only 2 is added and U becomes 5.
  if (du > c->M_MAX - p.REF) {
    *U = 2.0 * c->M_MAX - p.REF;
  } else if (du >= 0.0) {
    *U = c->M_MAX + du;
  }
  const double dl = c->SETTLE_MIN - c->PROC_MIN;
  if (dl > p.REF - c->M_MIN) {
    *L = 2.0 * c->M_MIN - p.REF;
  } else if (dl >= 0.0) {
    *L = c->M_MIN - dl;
  }
}

// Records the half cycle that just ended at a switch as sample N.
void record_sample(pid_opti_pdata* c, double U, double L) {
  // Skips the first swings: at N = 2 FIRST becomes 4, so samples 4 to 12 are analysed. Sample 1
  // may hold an extreme that is still at its start value.
  if (c->N > 1 && c->FIRST > 40) c->FIRST = c->N + 2;
  at(c->SW_TIME, c->N) = c->TOTAL;
  at(c->PEAK_HI, c->N) = U;
  at(c->PEAK_LO, c->N) = L;
  at(c->OUT_AT_HI, c->N) = c->OUT_UP;
  at(c->OUT_AT_LO, c->N) = c->OUT_DN;
  at(c->CROSS_TIME, c->N) = c->CROSS_T;
  // Zero means not yet crossed and lets the next half cycle store its own crossing time.
  c->CROSS_T = 0.0;
}

// Alarms 32 (process movement in droop) and 64 (half cycles too slow).
void cycle_alarms(pid_opti_pdata* c, const pass_terms& p) {
  if (p.even && c->N > c->FIRST && c->FIRST < 40 &&
      c->PROC_MAX - c->PROC_MIN > c->M_MAX - c->M_MIN) {
    c->ALARM |= 32;
  }
  // N has already been advanced, so N - 1 is the sample just recorded. Two successive crossings
  // lie about one half cycle apart.
  if (c->N > 2 && c->FIRST < 40 &&
      at(c->CROSS_TIME, c->N - 1) - at(c->CROSS_TIME, c->N - 2) > 0.75 * p.RESP_TM_LMT) {
    c->ALARM |= 64;
  }
}

// Output high: wait for the measurement to pass the upper threshold.
void half_cycle_high(pid_opti_pdata* c, const pass_terms& p) {
  c->OUT = c->HIGH;
  // The measurement can go on falling after the switch to high, so the minimum is tracked here and
  // the maximum in the low half cycle.
  if (c->M_FILT < c->M_MIN) c->M_MIN = c->M_FILT;
  if (c->M_FILT > c->LO_THR && c->CROSS_T == 0.0) c->CROSS_T = c->TOTAL;
  double U, L;
  half_cycle_extremes(c, p, &U, &L);

  if (c->M_FILT > c->UP_THR) {
    // Must be set before record_sample, which stores it together with OUT_DN from the last low
    // half cycle.
    c->OUT_UP = c->HIGH;
    record_sample(c, U, L);
    if (c->SEQ == 2.0) c->SEQ = 3.0;
    c->N = c->N + 1;
    c->PHASE = 4;
    c->UP_TO = 0;
  } else if (c->TIMER > p.RESP_TM_LMT) {
    // A time-out breaks the regular oscillation, so the samples are counted from 1 again and the
    // relay switches without the threshold being reached.
    c->FIRST = 41;
    c->N = 1;
    c->PHASE = 4;
    c->UP_TO = 1;
    if (c->SEQ == 0.0) c->SEQ = 1.0;
  } else {
    return;
  }

  c->TIMER = 0.0;
  // Before the first switch there is no low half cycle to judge, and the step from settle stays.
  if (c->SWITCHED == 1) {
    // Adapt the low step to how the last low half cycle went.
    const double b = p.REF - c->LO_THR;
    // b is the distance from REF to the threshold. With b = 0.2 a trough 1.3 below REF shrinks the
    // step to 0.75, one 0.21 below doubles it, and those between raise it by half. After a
    // time-out the step grows by 4 if the measurement never got below REF, otherwise by 2.
    if (c->DN_TO == 1) {
      c->STEP_DN = c->STEP_DN * (L > p.REF ? 4.0 : 2.0);
    } else if (L < p.REF - 6.0 * b) {
      c->STEP_DN = c->STEP_DN * 0.75;
    } else if (c->UP_TO == 1) {
      // keep the step
    } else if (L > p.REF - 1.1 * b) {
      c->STEP_DN = c->STEP_DN * 2.0;
      // Doubling upsets the oscillation, so the analysis window has to start afresh; N runs on.
      c->FIRST = 41;
    } else {
      c->STEP_DN = c->STEP_DN * 1.5;
    }
    c->LOW = c->CENTRE - c->STEP_DN;
    cycle_alarms(c, p);
    if (c->LOW < 0.0) {
      c->LOW = 0.0;
      c->ALARM |= 8;
    } else if (c->LOW <= c->CENTRE - 0.99 * p.OUT_MV_LMT) {
      c->ALARM |= 8;
    }
    if (c->LOW < c->CENTRE - p.OUT_MV_LMT) c->LOW = c->CENTRE - p.OUT_MV_LMT;
  }
  // The new maximum starts from the present value. M_MIN is kept, because the next sample pairs it
  // with the coming peak.
  c->M_MAX = c->M_FILT;
  if (p.even) c->PROC_MAX = p.PV;
  c->SWITCHED = 1;
}

// Output low: the mirror image.
void half_cycle_low(pid_opti_pdata* c, const pass_terms& p) {
  c->OUT = c->LOW;
  if (c->M_FILT > c->M_MAX) c->M_MAX = c->M_FILT;
  if (c->M_FILT < c->UP_THR && c->CROSS_T == 0.0) c->CROSS_T = c->TOTAL;
  double U, L;
  half_cycle_extremes(c, p, &U, &L);

  if (c->M_FILT < c->LO_THR) {
    c->OUT_DN = c->LOW;
    record_sample(c, U, L);
    if (c->SEQ == 1.0) c->SEQ = 2.0;
    c->N = c->N + 1;
    c->PHASE = 3;
    c->DN_TO = 0;
  } else if (c->TIMER > p.RESP_TM_LMT) {
    c->FIRST = 41;
    c->N = 1;
    c->PHASE = 3;
    c->DN_TO = 1;
    // SEQ gets to 3 by a timed-out high half cycle, then a low and later a high one that reached
    // their thresholds. A low time-out after that raises the alarm.
    if (c->SEQ == 3.0) c->ALARM |= 64;
  } else {
    return;
  }

  c->TIMER = 0.0;
  if (c->SWITCHED == 1) {
    const double b = c->UP_THR - p.REF;
    // Same rules as for the low step, with peaks above REF: 4 or 2 after a time-out, 0.75 beyond 6
    // b, 2 below 1.1 b, otherwise 1.5.
    if (c->UP_TO == 1) {
      c->STEP_UP = c->STEP_UP * (p.REF > U ? 4.0 : 2.0);
    } else if (U > p.REF + 6.0 * b) {
      c->STEP_UP = c->STEP_UP * 0.75;
    } else if (c->DN_TO == 1) {
      // keep the step
    } else if (U < p.REF + 1.1 * b) {
      c->STEP_UP = c->STEP_UP * 2.0;
      c->FIRST = 41;
    } else {
      c->STEP_UP = c->STEP_UP * 1.5;
    }
    c->HIGH = c->CENTRE + c->STEP_UP;
    cycle_alarms(c, p);
    if (c->HIGH > 100.0) {
      c->HIGH = 100.0;
      // The alarm is also raised just short of the move limit, at 99 % of it.
      c->ALARM |= 8;
    } else if (c->HIGH >= c->CENTRE + 0.99 * p.OUT_MV_LMT) {
      c->ALARM |= 8;
    }
    if (c->HIGH > c->CENTRE + p.OUT_MV_LMT) c->HIGH = c->CENTRE + p.OUT_MV_LMT;
  }
  c->M_MIN = c->M_FILT;
  if (p.even) c->PROC_MIN = p.PV;
  c->SWITCHED = 1;
}

// Analysis of the nine samples from FIRST: process gain, period and relative
// dead time give the new gains, which go into service at once.
void analyse(pid_opti_pdata* c, const pass_terms& p) {
  c->PERIOD = 0.0;
  // A window that starts this late is rejected, which also keeps FIRST + 8 inside the arrays.
  if (c->FIRST > 30) {
    c->FAULT = 4;
    return;
  }
  double A = 0.0, D = 0.0;
  double g_min = INF, g_max = -INF, p_min = INF, p_max = -INF;
  c->GAIN = 0.0;
  for (std::int32_t k = c->FIRST; k <= c->FIRST + 8; ++k) {
    const double a = at(c->PEAK_HI, k) - at(c->PEAK_LO, k);
    if (a > A) A = a;
    // Guards the divisions by the swing and by the threshold band below.
    if (!(a > 0.0 && c->UP_THR > c->LO_THR)) {
      c->FAULT = 4;
      continue;
    }
    if (k < c->FIRST + 6) {
      // Output swing per measurement swing, so a sensitive process gives a small value. Only the
      // first six samples count, since the period needs sample k + 2.
      const double g = (at(c->OUT_AT_HI, k) - at(c->OUT_AT_LO, k)) / a;
      if (g > 0.0) {
        c->GAIN = c->GAIN + g;
      } else {
        c->FAULT = 4;
      }
      if (g < g_min) g_min = g;
      if (g > g_max) g_max = g;
      // Two switches on is the same switching direction again, so this is a full period.
      double per = at(c->SW_TIME, k + 2) - at(c->SW_TIME, k);
      if (per < 0.05) per = 0.05;
      c->PERIOD = c->PERIOD + per;
      if (per < p_min) p_min = per;
      if (per > p_max) p_max = per;
    }
    if (k > c->FIRST + 2) {
      // Stretches the time between the thresholds to the full swing: 1 s across a band of 2 counts
      // as 2 s for a swing of 4. The six half cycles summed here make three periods, hence D / 3
      // below.
      D = D + a / (c->UP_THR - c->LO_THR) * (at(c->SW_TIME, k) - at(c->CROSS_TIME, k));
    }
  }
  c->PERIOD = c->PERIOD / 6.0;
  c->MON = 1.0 / c->PERIOD;
  c->GAIN = c->GAIN / 6.0;

  // FAULT is tested first because after rejected samples the extremes may still be infinite.
  // Multiplied out, the test trips when the longest period exceeds 21 times the shortest.
  if (c->FAULT == 0 && std::fabs(1.0 / p_min - 1.0 / p_max) > 20.0 / p_max) c->FAULT = 3;

  const double f = p.FAST_SLOW;
  // 50 takes the means, 0 the smallest gain and longest period, 100 the largest gain and shortest
  // period. At 25 the result lies halfway between mean and cautious end.
  if (f < 50.0) {
    c->GAIN = (f * c->GAIN + (50.0 - f) * g_min) / 50.0;
    c->MON = (f * c->MON + (50.0 - f) / p_max) / 50.0;
  } else {
    c->GAIN = ((100.0 - f) * c->GAIN + (f - 50.0) * g_max) / 50.0;
    c->MON = ((100.0 - f) * c->MON + (f - 50.0) / p_min) / 50.0;
  }

  // Share of the period not explained by the ramps: PERIOD 8 and D 12 give (8 - 4) / 8 = 0.5.
  c->DT_RATIO = (c->PERIOD - D / 3.0) / c->PERIOD;
  // A ratio of 0.5 gives 1, 0.7 gives 2 and 0.9 gives 3. The alarm starts above 1.25, that is
  // above a ratio of 0.55.
  double F = 5.0 * c->DT_RATIO - 1.5;
  if (F < 1.0) {
    F = 1.0;
  } else if (F > 3.0) {
    F = 3.0;
    c->ALARM |= 16;
  } else if (F > 1.25) {
    c->ALARM |= 16;
  }
  c->MON = c->MON * F;
  const double G = c->GAIN / F;

  c->FILT_K = 20.0 * p.DT / p.RESP_TM_LMT;
  if (c->FILT_K > 0.3) c->FILT_K = 0.3;

  // Runs from 0.25 at FAST_SLOW 0 through 1.125 at 50 to 2.0 at 100.
  const double k = 0.25 + 0.0175 * f;
  bool sdr_set = false;
  if (p.P_PI_PID == 1) {
    c->CALC_P = 0.2 * G * k;
    c->CALC_I = 0.0;
  } else if (p.P_PI_PID == 2) {
    c->CALC_P = 0.3 * G * k;
    c->CALC_I = 0.4 * c->MON;
  } else {
    c->CALC_P = 0.35 * G * k;
    c->CALC_I = 0.76 * c->MON;
    if (0.192 / c->MON > 0.0) {
      // The result stays on the same side of 1 as the SDR input; the two values are reciprocals.
      c->CALC_SDR = p.SDR > 1.0 ? 6.8531 : 0.1459;
      sdr_set = true;
    }
  }
  if (!sdr_set) c->CALC_SDR = p.SDR > 1.0 ? 100.0 : 0.01;

  // Fewer than 40 passes fit into the shortest period.
  if (40.0 * p.t > p_min) c->ALARM |= 1;

  // Keeps the relay level that the last switch called for while phase 7 waits.
  c->LEVEL = c->PHASE == 3 ? c->HIGH : c->LOW;
  c->OUT = c->LEVEL;
  c->P_USE = c->CALC_P;
  c->I_USE = c->CALC_I;
  c->SDR_USE = c->CALC_SDR;
  c->PHASE = 7;
  c->TIMER = 0.0;

  // Size of the check steps: at least a fifth of the largest swing, at most
  // a quarter of the move limit.
  if (c->UP_THR - p.REF < A / 5.0) c->UP_THR = p.REF + A / 5.0;
  if (c->UP_THR - p.REF > p.LIM / 4.0) c->UP_THR = p.REF + p.LIM / 4.0;
}

// Settling: hold the output at CENTRE, measure the noise, then start the relay.
void settle(pid_opti_pdata* c, const pass_terms& p) {
  c->CALC_P = c->CALC_I = c->CALC_SDR = 0.0;
  if (c->TIMER <= 2.0 * p.TS) {
    c->OUT = c->CENTRE;
    // The first TS only lets the process calm down; the extremes are taken in the second.
    if (c->TIMER > p.TS) {
      if (c->M_FILT > c->M_MAX) c->M_MAX = c->M_FILT;
      if (c->M_FILT < c->M_MIN) c->M_MIN = c->M_FILT;
      if (p.even) {
        if (p.PV < c->SETTLE_MIN) c->SETTLE_MIN = p.PV;
        if (p.PV > c->SETTLE_MAX) c->SETTLE_MAX = p.PV;
        c->PROC_MIN = c->SETTLE_MIN;
        c->PROC_MAX = c->SETTLE_MAX;
      } else {
        c->SETTLE_MIN = c->SETTLE_MAX = c->PROC_MIN = c->PROC_MAX = 0.0;
      }
    }
    return;
  }
  double n = c->M_MAX - c->M_MIN;
  // Keeps the band from collapsing on a quiet measurement: REF 100 gives at least 0.05 on either
  // side.
  if (n < 0.0005 * p.REF) n = 0.0005 * p.REF;
  c->UP_THR = p.REF + n;
  c->LO_THR = p.REF - n;
  if (c->UP_THR > p.REF + p.LIM / 10.0 || c->LO_THR < p.REF - p.LIM / 10.0) c->FAULT = 2;
  c->M_MIN = BIG;
  c->M_MAX = -BIG;
  // Scales the first step with the relative noise: n = 0.1 at a measurement of 50 gives 1.0. A
  // zero measurement would divide by zero and takes the move limit.
  c->STEP_UP = c->M_FILT == 0.0 ? p.OUT_MV_LMT : 500.0 * n / c->M_FILT;
  c->STEP_DN = c->STEP_UP;
  if (c->STEP_UP < 0.5) {
    c->STEP_UP = 0.5;
  } else if (c->STEP_UP > p.OUT_MV_LMT) {
    c->STEP_UP = p.OUT_MV_LMT;
  }
  if (c->STEP_DN < 0.5) {
    c->STEP_DN = 0.5;
  } else if (c->STEP_DN > p.OUT_MV_LMT) {
    c->STEP_DN = p.OUT_MV_LMT;
  }
  c->HIGH = c->CENTRE + c->STEP_UP;
  c->LOW = c->CENTRE - c->STEP_DN;
  c->MON = c->STEP_UP;
  // Starts towards the reference, so the first half cycle heads for the far threshold.
  if (p.REF > c->M_FILT) {
    c->PHASE = 3;
    c->OUT = c->HIGH;
  } else {
    c->PHASE = 4;
    c->OUT = c->LOW;
  }
  c->TIMER = 0.0;
  if (c->HIGH > 100.0) c->HIGH = 100.0;
  if (c->LOW < 0.0) c->LOW = 0.0;
}

// Holding the setpoint with the new gains (phases 8, 10 and 12).
void hold_at_setpoint(pid_opti_pdata* c, const pass_terms& p) {
  // Overwritten in each pass of the hold, so what remains is the state just before the step.
  c->M_MAX = c->M_MIN = p.M;
  c->OUT_DN = c->OUT_PREV;
  c->M_START = c->M_FILT;
}

// A setpoint step of size s in the direction of the move limit (phases 9, 13).
void step_setpoint(pid_opti_pdata* c, const pass_terms& p, double s, double* USE_REF) {
  if (p.up) {
    *USE_REF = p.SP + s;
    if (p.M > c->M_MAX) c->M_MAX = p.M;
  } else {
    *USE_REF = p.SP - s;
    if (p.M < c->M_MIN) c->M_MIN = p.M;
  }
  c->OUT_UP = c->OUT_PREV;
}

// Integral correction after the first check step: a response slower or
// faster than expected from the relay gain scales the integral gain.
void correct_integral(pid_opti_pdata* c, const pass_terms& p) {
  // Without movement the ratio below would divide by zero.
  if (c->M_FILT == c->M_START) {
    c->FAULT = 4;
    return;
  }
  const double r = std::fabs((c->OUT_UP - c->OUT_DN) / (c->M_FILT - c->M_START));
  double x;
  if (r <= 0.0) {
    x = 1.0;
    c->MON = 0.0;
  } else {
    // GAIN / r = 1 gives 4 and so a factor of 2, 5.5 gives 2 and 1.5, and 10 or more gives a
    // factor of 1. The factor stays within 1 to 2.
    const double x0 = -0.444444 * c->GAIN / r + 4.444444;
    c->MON = x0;
    if (x0 > 4.0) {
      x = 2.0;
    } else if (x0 < 0.0) {
      x = 1.0;
    } else {
      x = 1.0 + 0.25 * x0;
    }
  }
  c->CALC_I = c->CALC_I * (0.5 + 0.0075 * p.FAST_SLOW) * x;
  c->I_USE = c->CALC_I;
}

void phase_logic(pid_opti_pdata* c, const pass_terms& p, std::int32_t CLR_EDGE, double RESTART,
                 double* USE_REF, restart_req* rq) {
  // A test starts from phase 1, which a pass with ENA_OPTI at zero sets, or through RESTART.
  if (c->PHASE == 1) c->PHASE = 2;
  if (RESTART == 1.0) {
    c->PHASE = 2;
    c->TIMER = c->TOTAL = 0.0;
    c->N = 1;
    reset_list(c);
  }
  if (CLR_EDGE != 0) {
    c->FAULT = 1;
    c->OUT_PREV = c->OUT_MEAN = p.FDBK;
    restart_from(rq, p.FDBK);
    return;
  }
  const double s = c->UP_THR - p.REF;
  switch (c->PHASE) {
    case 2:
      settle(c, p);
      return;
    case 7:
      c->OUT = c->LEVEL;
      if (c->TIMER >= c->PERIOD / 4.0) {
        c->MON = c->DT_RATIO;
        c->PHASE = 8;
        c->TIMER = 0.0;
        // The relay phases bypass the PID, so it is restarted from CENTRE in the pass that hands
        // the output back to it.
        restart_from(rq, c->CENTRE);
      }
      return;
    case 8:
      hold_at_setpoint(c, p);
      if (c->TIMER >= p.RESP_TM_LMT) {
        c->TIMER = 0.0;
        c->PHASE = 9;
      }
      return;
    case 9:
      step_setpoint(c, p, s, USE_REF);
      if (c->TIMER > p.RESP_TM_LMT) {
        c->TIMER = 0.0;
        c->PHASE = 10;
        // Runs once, while M_FILT and OUT_UP still show the end of the step.
        correct_integral(c, p);
      }
      return;
    case 10:
    case 12:
      hold_at_setpoint(c, p);
      if (c->TIMER >= p.RESP_TM_LMT) {
        c->TIMER = 0.0;
        // Two holds in a row let the corrected integral gain settle before the larger step.
        c->PHASE = c->PHASE == 10 ? 12 : 13;
      }
      return;
    case 13:
      step_setpoint(c, p, 2.0 * s, USE_REF);
      if (c->TIMER >= p.RESP_TM_LMT) {
        c->TIMER = 0.0;
        c->PHASE = 14;
        if (p.up) {
          // The step is 2 s, so these limits are an overshoot of half the step and a response of
          // less than half of it.
          if (c->M_MAX > p.REF + 3.0 * s) c->ALARM |= 2;
          if (c->M_MAX < p.REF + s) c->ALARM |= 4;
        } else {
          if (c->M_MIN < p.REF - 3.0 * s) c->ALARM |= 2;
          if (c->M_MIN > p.REF - s) c->ALARM |= 4;
        }
      }
      return;
    case 14:
    case 15:
      if (c->TIMER >= p.RESP_TM_LMT) {
        c->TIMER = 0.0;
        c->PHASE = c->PHASE + 1;
      }
      return;
    default:
      break;
  }
  // Comes before the limit on N, so that a full window is analysed even if it used the last
  // sample.
  if ((c->PHASE == 3 || c->PHASE == 4) && c->N > c->FIRST + 8) {
    analyse(c, p);
    return;
  }
  // Must precede the half-cycle functions: N = 41 ends the test here before record_sample could
  // write past the arrays.
  if (c->PHASE < 8 && (c->N > 40 || c->TOTAL > 40.0 * p.RESP_TM_LMT)) {
    c->FAULT = 6;
    return;
  }
  if (c->PHASE == 3) {
    half_cycle_high(c, p);
  } else if (c->PHASE == 4) {
    half_cycle_low(c, p);
  }
}

}  // namespace

// The order within the pass matters. The filter runs before the phase logic, which switches on
// M_FILT, and the fault handling follows so that it can withdraw gains, setpoint and restart
// request before the PID uses them.
void RunOptiPID(pid_opti_pdata** CONTEXT, std::int32_t RATE_CTRL, std::int32_t FEEDBACK1,
                std::int32_t ENA_OPTI, std::int32_t P_PI_PID, std::int32_t PROC_TYPE,
                std::int32_t CLR_EDGE, std::int32_t LSS_HSS, double P, double I, double SDR,
                double THRESH, double PV, double SP, double FDBK, double PRC_MV_LMT,
                double OUT_MV_LMT, double RESP_TM_LMT, double FAST_SLOW, double DT,
                std::int32_t CHANGE, double DROOP, double DRP_MV_LMT, double DRP_REF,
                double RESTART, double STROBE, std::int32_t DRP_CHK, double* out,
                double* CALC_P, double* CALC_I, double* CALC_SDR, std::int32_t* OPTI_STATUS,
                std::int32_t* OPTI_ALARM, std::int32_t* OPTI_FAULT, double* USE_REF,
                float* OPTI_MON) {
  pid_opti_pdata* c = *CONTEXT;

  pass_terms p;
  p.even = PROC_TYPE % 2 == 0;
  p.M = p.even ? DROOP : PV;
  p.REF = p.even ? DRP_REF : SP;
  const double mv_lmt = p.even ? DRP_MV_LMT : PRC_MV_LMT;
  p.LIM = std::fabs(mv_lmt);
  p.up = mv_lmt >= 0.0;
  // Settling takes twice this time: a RESP_TM_LMT of 20 s gives 4 s for types 1 and 2 and 20 s for
  // the others.
  p.TS = (PROC_TYPE == 1 || PROC_TYPE == 2) ? RESP_TM_LMT / 10.0 : RESP_TM_LMT / 2.0;
  p.PV = PV;
  p.SP = SP;
  p.FDBK = FDBK;
  p.OUT_MV_LMT = OUT_MV_LMT;
  p.RESP_TM_LMT = RESP_TM_LMT;
  p.FAST_SLOW = FAST_SLOW;
  p.SDR = SDR;
  p.DT = DT;
  p.P_PI_PID = P_PI_PID;

  const bool first = c->INIT == 0;
  if (first) {
    c->INIT = 1;
    use_input_gains(c, P, I, SDR);
    c->CALC_P = c->CALC_I = c->CALC_SDR = 0.0;
    c->ALARM = 0;
    c->FAULT = 0;
    c->PHASE = 0;
    // Starting at the measurement spares the filter a run up from zero.
    c->M_PREV = c->M_FILT = p.M;
    c->OUT_PREV = c->OUT_MEAN = c->CENTRE = c->OUT = FDBK;
    c->UP_THR = p.REF + p.LIM / 10.0;
    c->LO_THR = p.REF - p.LIM / 10.0;
    reset_list(c);
    c->HIGH = -BIG;
    c->LOW = BIG;
    c->MON = c->PERIOD = c->LEVEL = c->DT_RATIO = c->PASSES = 0.0;
    clear_samples(c);
  }

  *USE_REF = SP;
  c->M_FILT = c->M_FILT + c->FILT_K * ((p.M + c->M_PREV) / 2.0 - c->M_FILT);
  c->M_PREV = p.M;
  c->PASSES = c->PASSES + 1.0;
  p.t = DT * c->PASSES;
  c->PASSES = 0.0;

  restart_req rq;
  if (ENA_OPTI != 0) {
    phase_logic(c, p, CLR_EDGE, RESTART, USE_REF, &rq);
    if (c->FAULT == 0) {
      const double b = p.even ? SP - DRP_REF : SP;
      // For even types PV + DROOP is held at SP, so PV belongs at SP - DRP_REF: SP 100, DRP_REF 4
      // and a limit of 2 allow 94 to 98.
      const double pl = std::fabs(PRC_MV_LMT);
      if (PV < b - pl || PV > b + pl) c->FAULT = 5;
      const double dl = std::fabs(DRP_MV_LMT);
      if (DRP_CHK == 1 && (DROOP < DRP_REF - dl || DROOP > DRP_REF + dl)) c->FAULT = 7;
      if (c->PHASE < 16) {
        c->TIMER = c->TIMER + p.t;
        c->TOTAL = c->TOTAL + p.t;
      }
    }
  } else if (c->PHASE == 1) {
    c->M_FILT = p.M;
    // Follows the slow mean while ready, so that a test swings around the usual output.
    c->CENTRE = c->OUT_MEAN;
    use_input_gains(c, P, I, SDR);
    if (CLR_EDGE != 0) {
      c->OUT_PREV = c->OUT_MEAN = FDBK;
      restart_from(&rq, FDBK);
    }
  } else {
    // First pass after the tuner is switched off: drops the calculated gains and clears the fault,
    // which otherwise stays. CALC_P, CALC_I and CALC_SDR remain readable until the next settling.
    use_input_gains(c, P, I, SDR);
    c->ALARM = 0;
    c->FAULT = 0;
    c->PHASE = 1;
    c->TIMER = c->TOTAL = 0.0;
    c->N = 1;
    c->M_FILT = p.M;
    c->CENTRE = c->OUT_MEAN;
    reset_list(c);
    clear_samples(c);
    c->PERIOD = c->LEVEL = c->DT_RATIO = 0.0;
    c->OUT_PREV = c->OUT_MEAN = FDBK;
    restart_from(&rq, FDBK);
  }

  // The higher code wins, whether or not a test is running.
  if (CHANGE > c->FAULT) c->FAULT = CHANGE;
  if (c->FAULT > 0) {
    use_input_gains(c, P, I, SDR);
    *USE_REF = SP;
    // Only the pass that enters phase 11 restarts the PID; repeating it would pin the output to
    // CENTRE.
    if (c->PHASE != 11) {
      c->PHASE = 11;
      restart_from(&rq, c->CENTRE);
    }
  }

  const std::int32_t ph = c->PHASE;
  // In these phases the relay logic has already set OUT.
  if (ph != 2 && ph != 3 && ph != 4 && ph != 7) {
    c->OUT = PID_2_OPTI(c, P_PI_PID, RATE_CTRL, LSS_HSS, FEEDBACK1, rq.clr, *USE_REF, PV + DROOP,
                        rq.clr != 0 ? rq.fb : FDBK, c->P_USE, c->I_USE, c->SDR_USE, THRESH, p.t,
                        first ? 1.0 : 0.0);
  }

  // Needs OUT_PREV from the pass before, so it must come ahead of the next line.
  c->OUT_MEAN = c->OUT_MEAN + 0.005 * ((c->OUT + c->OUT_PREV) / 2.0 - c->OUT_MEAN);
  c->OUT_PREV = c->OUT;

  *out = c->OUT;
  *CALC_P = c->CALC_P;
  *CALC_I = c->CALC_I;
  *CALC_SDR = c->CALC_SDR;
  // 5 and 6 are only shown, never stored in PHASE: they mark relay half cycles after at least one
  // recorded sample.
  std::int32_t status = c->PHASE;
  if (c->N > 1 && status == 3) status = 5;
  if (c->N > 1 && status == 4) status = 6;
  *OPTI_STATUS = status;
  *OPTI_ALARM = static_cast<std::int32_t>(c->ALARM);
  *OPTI_FAULT = c->FAULT;
  *OPTI_MON = static_cast<float>(c->MON);
}

namespace {

const char* const STATUS_TEXTS[16] = {
    "Ready",
    "Enabled / Settling",
    "Step Up Analysis",
    "Step Down Analysis",
    "Step Up to Threshold",
    "Step Down to Threshold",
    "Calculating Gains",
    "Using OPID Gains at Setpoint",
    "Step Test 1 with OPID Gains",
    "Step Test 1 with OPID Gains",
    "Fault - Analysis Aborted",
    "Using OPID Gains at Setpoint",
    "Step Test 2 with OPID Gains",
    "Step Test 2 with OPID Gains",
    "System Settling",
    "Complete - Using New OPID Gains",
};

// Codes 8 to 20 are not set by the tuner itself and arrive through CHANGE.
const char* const FAULT_TEXTS[20] = {
    "CLR_STATE toggled",
    "PRC_MV or DRP_MV limit low",
    "Hi Response time variant",
    "PRC_MV vs Act wrong",
    "PRC_MV > MV_LMT",
    "Test Timeout",
    "DRP_MV > MV_LMT",
    "RATE_CTRL was True",
    "FEEDBACK1 was False",
    "PRC_MV_LMT was changed",
    "OUT_MV_LMT was changed",
    "RESP_TO was changed",
    "PID Type was changed",
    "FAST_SLOW changed",
    "PROC_TYPE changed",
    "SDR crossed 1 in either direction",
    "SP changed",
    "DRP_REF changed",
    "SYSCON failed",
    "DRP_MV_LMT changed",
};

const char* const ALARM_TEXTS[7] = {
    "Rate group not fast enough",
    "Exceeded overshoot on test step",
    "Response to step test sluggish",
    "Act Movement was limited",
    "High relative deadtime",
    "High process movement in Droop",
    "RESP_TM_LMT too short for response",
};

}  // namespace

const char* opti_status_text(std::int32_t status) {
  return status >= 1 && status <= 16 ? STATUS_TEXTS[status - 1] : "OFF";
}

const char* opti_fault_text(std::int32_t fault) {
  return fault >= 1 && fault <= 20 ? FAULT_TEXTS[fault - 1] : "None";
}

// Combined alarms have no text of their own: 16 finds entry 4, but 48 gives "None".
const char* opti_alarm_text(std::int32_t alarm) {
  for (int bit = 0; bit < 7; ++bit) {
    if (alarm == (1 << bit)) return ALARM_TEXTS[bit];
  }
  return "None";
}
