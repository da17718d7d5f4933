/*
 * Connects the block's pins to the record that pid_opti works on. init builds the record and its
 * pointers and must run before the first pass; pass then refreshes the inputs, limits some of them
 * and runs mode 0.
 */
#include "blocks/pid_opti_block.h"

namespace {
// A NaN fails both comparisons and is returned unchanged.
float limit(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
std::int32_t limit(std::int32_t v, std::int32_t lo, std::int32_t hi) { return v < lo ? lo : (v > hi ? hi : v); }
}  // namespace

void PidOptiBlock::pins(PinList& p) {
  p.out(TC_PINS(PID_OPTI, PROC_ERR, CALC_P, CALC_I, CALC_SDR, OPTI_STATUS, OPTI_ALARM, OPTI_FAULT, OPTI_MON));
  p.in(TC_PINS(PV, SP, DROOP, I, P, SDR, RESTART, THRESH, FDBK, FEEDBACK1, CLR_STATE, ENA_OPTI, PRC_MV_LMT,
      OUT_MV_LMT, DRP_MV_LMT, DRP_REF, RESP_TM_LMT, P_PI_PID, FAST_SLOW, PROC_TYPE, LSS_HSS));
  // 3 is neither 1 (P) nor 2 (PI), so the preset selects PID.
  p.preset(P_PI_PID, 3);
  p.preset(PROC_TYPE, 1);
  p.preset(LSS_HSS, 1);
  p.hidden(TC_PINS(SV_E_PREV, SV_E_FILT, SV_RESET, SV_FDBK_PREV, SV_PV_FILT, SV_OUT_MEAN, SV_CLR_PREV,
      SV_ENA_PREV, SV_INIT, SV_FAULT_HOLD));
}

void PidOptiBlock::init() {
  pData = pid_opti_pdata{};  // the tuner starts from its first call, the PID uninitialised
  // The record will point into this object through sData and vars_UseRef, so the instance must
  // stay at its address after init.
  sData = &pData;
  vars_UseRef = 0.0;
  // Zeroing also clears ENA_PREV and CLR_PREV, so an input already at 1 on the first pass counts
  // as a rising edge.
  vars = pid_opti_vars{};
  vars.SV_E_PREV = SV_E_PREV.get();
  vars.SV_E_FILT = SV_E_FILT.get();
  vars.SV_RESET = SV_RESET.get();
  vars.SV_FDBK_PREV = SV_FDBK_PREV.get();
  vars.PID_OPTI = PID_OPTI.get();
  vars.CALC_P = CALC_P.get();
  vars.CALC_I = CALC_I.get();
  vars.CALC_SDR = CALC_SDR.get();
  vars.OPTI_STATUS = OPTI_STATUS.get();
  vars.OPTI_ALARM = OPTI_ALARM.get();
  vars.OPTI_FAULT = OPTI_FAULT.get();
  vars.PROC_ERR = PROC_ERR.get();
  vars.DT = block_period(this);
  vars.CONTEXT = &sData;
  vars.SV_INIT = SV_INIT.get();
  *SV_INIT = 0;
  vars.USE_REF = &vars_UseRef;
  vars.OPTI_MON = OPTI_MON.get();
  vars.SV_PV_FILT = SV_PV_FILT.get();
  vars.SV_OUT_MEAN = SV_OUT_MEAN.get();
  vars.DRP_CHK = drp_chk;
  vars.SV_CLR_PREV = SV_CLR_PREV.get();
  vars.SV_ENA_PREV = SV_ENA_PREV.get();
  vars.SV_FAULT_HOLD = SV_FAULT_HOLD.get();
}

void PidOptiBlock::pass() {
  // The record's fields, in its order, with the limits of the calling code.
  vars.PV = *PV;
  vars.SP = *SP;
  vars.DROOP = *DROOP;
  // Keeps the integral gain above zero: an input of 0 runs as 0.00001.
  vars.I = limit(*I, 0.00001f, 50.0f);
  vars.P = limit(*P, 0.0f, 9e20f);
  // The ends match the points where pid_terms switches to its fixed lead-lag ratios.
  vars.SDR = limit(*SDR, 0.01f, 100.0f);
  vars.RESTART = *RESTART;
  vars.THRESH = limit_thresh ? limit(*THRESH, 0.0f, 9e20f) : *THRESH;
  vars.FDBK = *FDBK;
  vars.FEEDBACK1 = *FEEDBACK1;
  vars.CLR_STATE = *CLR_STATE;
  vars.ENA_OPTI = *ENA_OPTI;
  vars.PRC_MV_LMT = *PRC_MV_LMT;
  vars.OUT_MV_LMT = limit_moves ? limit(*OUT_MV_LMT, 0.0f, 100.0f) : *OUT_MV_LMT;
  vars.DRP_MV_LMT = *DRP_MV_LMT;
  vars.DRP_REF = *DRP_REF;
  vars.RESP_TM_LMT = limit_moves ? limit(*RESP_TM_LMT, 0.005f, 10000.0f) : *RESP_TM_LMT;
  vars.P_PI_PID = *P_PI_PID;
  vars.FAST_SLOW = limit_fast_slow ? limit(*FAST_SLOW, 0.0f, 200.0f) : *FAST_SLOW;
  // An input of 0 runs as type 1 and 6 runs as type 4, so types 5 and 6 cannot be selected here.
  vars.PROC_TYPE = limit(*PROC_TYPE, 1, 4);
  vars.LSS_HSS = limit(*LSS_HSS, 0, 2);
  // RATE_CTRL, SYSCON and STROBE are not copied above and keep the zeros from init.
  pid_opti(&vars, 0);
}
