// The self-tuning PID as a sheet block: each pass copies the wired inputs into
// the instance's record, with the limits every caller applies, and runs
// pid_opti on it in mode 0. The record, the tuner context, the cell holding the
// context's address and the reference cell belong to the instance; the output
// pins and the saved copies are cells of the application memory, pointed at
// once by the block initialisation.
#pragma once
#include "blocks/block_support.h"
#include "blocks/pid_opti.h"

struct PidOptiBlock {
  static constexpr const char* type_name = "PID_OPTI";
  PinR PID_OPTI, PROC_ERR, CALC_P, CALC_I, CALC_SDR;
  PinI OPTI_STATUS, OPTI_ALARM, OPTI_FAULT;
  PinR OPTI_MON;
  PinR PV, SP, DROOP, I, P, SDR, RESTART, THRESH, FDBK;
  PinB FEEDBACK1, CLR_STATE, ENA_OPTI;
  PinR PRC_MV_LMT, OUT_MV_LMT, DRP_MV_LMT, DRP_REF, RESP_TM_LMT;
  PinI P_PI_PID;
  PinR FAST_SLOW;
  PinI PROC_TYPE, LSS_HSS;
  // Saved copies of the PID and tuner states (read and written only by the
  // modes 1 and 2, which this application does not use).
  PinR SV_E_PREV, SV_E_FILT, SV_RESET, SV_FDBK_PREV, SV_PV_FILT, SV_OUT_MEAN;
  PinB SV_CLR_PREV, SV_ENA_PREV, SV_INIT;
  PinI SV_FAULT_HOLD;

  // Instance settings, fixed at declaration: which of the tuner settings the
  // calling code limits (the 10 ms and 20 ms controllers limit FAST_SLOW, the
  // 10 ms ones also OUT_MV_LMT and RESP_TM_LMT) and the droop-movement check.
  bool limit_fast_slow = true;
  bool limit_moves = true;
  bool limit_thresh = false;  // the process controllers also limit THRESH to 0 ... 9e20
  std::int32_t drp_chk = 1;

  pid_opti_vars vars{};            // the record (..._vars)
  pid_opti_pdata pData{};          // the tuner context (..._pData)
  pid_opti_pdata* sData = nullptr;  // the cell holding the context's address (..._sData)
  double vars_UseRef = 0.0;        // the reference given to the PID (..._vars_UseRef)

  void pins(PinList& p);
  void init();
  [[gnu::hot]] void pass();
};
