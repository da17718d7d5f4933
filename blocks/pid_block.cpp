/*
 * Points the record at its state cells once, then feeds pid2 the inputs each pass.
 */
#include "blocks/pid_block.h"

void Pid2Block::init() {
  v = pid2_vars{};
  v.DT = block_period(this);
  v.E_PREV = E_PREV.get();
  v.E_FILT = E_FILT.get();
  v.RESET = RESET.get();
  v.FDBK_PREV = FDBK_PREV.get();
  v.PID_2 = PID_2.get();
  // Sampled once, so later pin changes wait for another init.
  v.LO_LMT = *LO_LMT;
  v.HI_LMT = *HI_LMT;
  v.LSS_HSS = *LSS_HSS;
  v.RATE_CTRL = rate_ctrl;
}

void Pid2Block::pass() {
  v.PV = *PV;
  v.SP = *SP;
  v.I = *I;
  v.P = *P;
  v.SDR = *SDR;
  v.THRESH = *THRESH;
  v.FDBK = *FDBK;
  v.FEEDBACK1 = *FEEDBACK1;
  pid2(&v);
}
