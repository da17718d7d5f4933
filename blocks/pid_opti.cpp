/*
 * Runs one pass of the self-tuning PID around RunOptiPID. Before the call it detects the enable
 * and clear edges and reduces setting changes to a single CHANGE code; afterwards it replaces
 * non-finite results and holds the first fault. The record carries edges, latched settings and the
 * held fault between passes, so each instance needs its own.
 */
#include "blocks/pid_opti.h"

#include "platform/numeric.h"

namespace {

// Settings-change code while enabled: each test that holds overwrites the
// code, so the last in this order wins.
void compare_settings(pid_opti_vars* v) {
  // Nothing here resets CHANGE, so a code persists until the tuner is disabled or enabled afresh.
  // If PROC_TYPE and SP both differ, 15 is overwritten by 17.
  if (v->CLR_STATE == 1) v->CHANGE = 1;
  if (v->RATE_CTRL == 1) v->CHANGE = 8;
  if (v->FEEDBACK1 == 0) v->CHANGE = 9;
  if (v->PRC_MV_LMT != v->LATCHED_PRC_MV_LMT) v->CHANGE = 10;
  if (v->OUT_MV_LMT != v->LATCHED_OUT_MV_LMT) v->CHANGE = 11;
  if ((v->PROC_TYPE == 1 || v->PROC_TYPE == 2) && v->RESP_TM_LMT != v->LATCHED_RESP_TM_LMT) {
    v->CHANGE = 12;
  }
  if (v->P_PI_PID != v->LATCHED_P_PI_PID) v->CHANGE = 13;
  if (v->FAST_SLOW != v->LATCHED_FAST_SLOW) v->CHANGE = 14;
  if (v->DRP_REF != v->LATCHED_DRP_REF) v->CHANGE = 18;
  if (v->DRP_MV_LMT != v->LATCHED_DRP_MV_LMT) v->CHANGE = 20;
  if (v->PROC_TYPE != v->LATCHED_PROC_TYPE) v->CHANGE = 15;
  // Only crossing 1.0 counts, where pid_terms changes its formulas: 0.8 to 1.2 gives 16, 0.8 to
  // 0.5 gives nothing.
  if ((v->LATCHED_SDR > 1.0f && v->SDR < 1.0f) || (v->LATCHED_SDR < 1.0f && v->SDR > 1.0f)) {
    v->CHANGE = 16;
  }
  if (v->SP != v->LATCHED_SP) v->CHANGE = 17;
}

// Called only on the enable edge, so later passes compare with the settings at enabling, not with
// those of the previous pass.
void latch_settings(pid_opti_vars* v) {
  v->LATCHED_SDR = v->SDR;
  v->LATCHED_SP = v->SP;
  v->LATCHED_PRC_MV_LMT = v->PRC_MV_LMT;
  v->LATCHED_OUT_MV_LMT = v->OUT_MV_LMT;
  v->LATCHED_DRP_MV_LMT = v->DRP_MV_LMT;
  v->LATCHED_RESP_TM_LMT = v->RESP_TM_LMT;
  v->LATCHED_P_PI_PID = v->P_PI_PID;
  v->LATCHED_FAST_SLOW = v->FAST_SLOW;
  v->LATCHED_PROC_TYPE = v->PROC_TYPE;
  v->LATCHED_DRP_REF = v->DRP_REF;
}

// A context value that is not finite in single precision is set to 0; the
// output goes to 0 and, while tuning, the pass reports fault 4.
void check_finite(pid_opti_vars* v, double* value) {
  // The narrowing matters: a finite double too large for a float is also zeroed.
  if (is_finite_real(static_cast<float>(*value))) return;
  *value = 0.0;
  *v->PID_OPTI = 0.0f;
  if (v->ENA_OPTI == 1) {
    *v->OPTI_FAULT = 4;
    // Set after RunOptiPID has run, so the tuner can see this code on the next pass at the
    // earliest.
    v->CHANGE = 4;
  }
}

}  // namespace

void pid_opti(pid_opti_vars* v, std::int32_t mode) {
  pid_opti_pdata* c = *v->CONTEXT;
  *v->PROC_ERR = v->SP - v->PV - v->DROOP;

  std::int32_t kept_status = 0, kept_alarm = 0, kept_fault = 0;
  // Loading precedes the edge tests because they use the restored CLR_PREV and ENA_PREV.
  if (mode == 2) {
    c->E_PREV = *v->SV_E_PREV;
    c->E_FILT = *v->SV_E_FILT;
    c->RESET = *v->SV_RESET;
    c->FDBK_PREV = *v->SV_FDBK_PREV;
    c->PID_INIT = static_cast<std::uint8_t>(*v->SV_INIT);
    c->M_FILT = *v->SV_PV_FILT;
    c->OUT_MEAN = *v->SV_OUT_MEAN;
    v->CLR_PREV = *v->SV_CLR_PREV;
    v->ENA_PREV = *v->SV_ENA_PREV;
    v->FAULT_HOLD = *v->SV_FAULT_HOLD;
    kept_status = *v->OPTI_STATUS;
    kept_alarm = *v->OPTI_ALARM;
    kept_fault = *v->OPTI_FAULT;
  }

  // True for one pass per rise of CLR_STATE, since CLR_PREV is updated right after.
  v->CLR_EDGE = v->CLR_STATE == 1 && v->CLR_PREV == 0 ? 1 : 0;
  v->CLR_PREV = v->CLR_STATE;

  if (v->ENA_OPTI == 1) {
    if (v->ENA_PREV == 0) {
      v->ENA_EDGE = 1;
      v->CHANGE = 0;
    } else {
      v->ENA_EDGE = 0;
    }
  } else {
    v->CHANGE = 0;
    v->ENA_EDGE = 0;
  }
  v->ENA_PREV = v->ENA_OPTI;

  // The latched copies are still old on this pass, so only conditions that need no comparison are
  // tested before latching.
  if (v->ENA_EDGE == 1) {
    if (v->CLR_STATE == 1) v->CHANGE = 1;
    if (v->RATE_CTRL == 1) v->CHANGE = 8;
    if (v->FEEDBACK1 == 0) v->CHANGE = 9;
    latch_settings(v);
  } else if (v->ENA_OPTI == 1) {
    compare_settings(v);
  }
  // Tested last and regardless of ENA_OPTI, so 19 overrides every settings code.
  if (v->SYSCON == 1) v->CHANGE = 19;

  double out = 0.0, calc_p = 0.0, calc_i = 0.0, calc_sdr = 0.0;
  RunOptiPID(v->CONTEXT, v->RATE_CTRL, v->FEEDBACK1, v->ENA_OPTI, v->P_PI_PID, v->PROC_TYPE,
             v->CLR_EDGE, v->LSS_HSS, v->P, v->I, v->SDR, v->THRESH, v->PV, v->SP, v->FDBK,
             v->PRC_MV_LMT, v->OUT_MV_LMT, v->RESP_TM_LMT, v->FAST_SLOW, v->DT, v->CHANGE,
             v->DROOP, v->DRP_MV_LMT, v->DRP_REF, v->RESTART, v->STROBE, v->DRP_CHK, &out,
             &calc_p, &calc_i, &calc_sdr, v->OPTI_STATUS, v->OPTI_ALARM, v->OPTI_FAULT,
             v->USE_REF, v->OPTI_MON);
  *v->PID_OPTI = static_cast<float>(out);
  *v->CALC_P = static_cast<float>(calc_p);
  *v->CALC_I = static_cast<float>(calc_i);
  *v->CALC_SDR = static_cast<float>(calc_sdr);

  // Cleaned after the run so that the next pass does not start from a non-finite state.
  check_finite(v, &c->E_FILT);
  check_finite(v, &c->RESET);
  check_finite(v, &c->M_FILT);
  check_finite(v, &c->OUT_MEAN);
  if (!is_finite_real(*v->PID_OPTI)) {
    *v->PID_OPTI = 0.0f;
    if (v->ENA_OPTI == 1) {
      *v->OPTI_FAULT = 4;
      v->CHANGE = 4;
    }
  }

  // Puts back the pins as they stood before the run, which also discards a fault 4 raised just
  // above.
  if (mode == 2) {
    *v->OPTI_STATUS = kept_status;
    *v->OPTI_ALARM = kept_alarm;
    *v->OPTI_FAULT = kept_fault;
  }

  // The first fault of a tuning run stays visible until the tuner is disabled.
  if (v->ENA_OPTI == 1) {
    // Zero means nothing is held yet. After a fault 4, a pass reporting 0 or another code still
    // shows 4.
    if (v->FAULT_HOLD == 0) v->FAULT_HOLD = *v->OPTI_FAULT;
    if (v->FAULT_HOLD != 0) *v->OPTI_FAULT = v->FAULT_HOLD;
  } else {
    v->FAULT_HOLD = 0;
    *v->OPTI_FAULT = 0;
  }

  // Comes last so the copies include this pass's fault hold; the double states are rounded to
  // float.
  if (mode == 1) {
    *v->SV_E_PREV = static_cast<float>(c->E_PREV);
    *v->SV_E_FILT = static_cast<float>(c->E_FILT);
    *v->SV_RESET = static_cast<float>(c->RESET);
    *v->SV_FDBK_PREV = static_cast<float>(c->FDBK_PREV);
    *v->SV_INIT = c->PID_INIT;
    *v->SV_PV_FILT = static_cast<float>(c->M_FILT);
    *v->SV_OUT_MEAN = static_cast<float>(c->OUT_MEAN);
    *v->SV_CLR_PREV = v->CLR_PREV;
    *v->SV_ENA_PREV = v->ENA_PREV;
    *v->SV_FAULT_HOLD = v->FAULT_HOLD;
  }
}
