// Self-tuning PID block: the double-precision PID wrapped in the step-test
// tuner, with the settings-change codes, the fault hold and saved copies.
#pragma once
#include <cstdint>

#include "blocks/RunOptiPID.h"

// One record per block instance. Inputs are copied in by the calling task
// function before every call; pointer fields address cells of the
// application memory, set once at start. Flags are 1 for true.
struct pid_opti_vars {
  float PV, SP, I, P, SDR;
  float DROOP;              // controlled error is SP - PV - DROOP
  float* SV_E_PREV;         // saved copies of the PID states (modes 1, 2)
  float* SV_E_FILT;
  float* SV_RESET;
  float* SV_FDBK_PREV;
  float* PID_OPTI;          // output pin
  float THRESH;             // windup-push threshold
  float FDBK;               // output of the select this controller feeds
  std::int32_t FEEDBACK1;   // this controller is in control
  std::int32_t CLR_STATE;   // rising edge restarts the PID from the feedback
  std::int32_t CLR_PREV, CLR_EDGE;
  std::int32_t ENA_OPTI;    // tuner enable
  std::int32_t ENA_PREV, ENA_EDGE;
  float PRC_MV_LMT;         // process move limit; sign = direction of test steps
  float OUT_MV_LMT;         // output move limit of the tuner's steps
  float DRP_MV_LMT;         // droop move limit
  float RESP_TM_LMT;        // response-time limit, s
  std::int32_t P_PI_PID;    // 1 P, 2 PI, else PID
  float FAST_SLOW;          // 0 slow .. 100 fast, 50 neutral
  std::int32_t PROC_TYPE;   // odd: PV against SP; even: DROOP against DRP_REF
  float* CALC_P;            // output pins: calculated gains
  float* CALC_I;
  float* CALC_SDR;
  std::int32_t* OPTI_STATUS;  // output pins: status, alarm bits, fault code
  std::int32_t* OPTI_ALARM;
  std::int32_t* OPTI_FAULT;
  std::int32_t FAULT_HOLD;  // first fault seen while enabled
  float* PROC_ERR;          // output pin: SP - PV - DROOP
  float DT;                 // period of the owning rate group, s
  std::int32_t LSS_HSS;     // 1 low select, 2 high select, else no push
  std::int32_t RATE_CTRL;   // rate form of the PID
  pid_opti_pdata** CONTEXT; // cell holding the tuner context's address
  float LATCHED_SDR, LATCHED_SP, LATCHED_PRC_MV_LMT, LATCHED_OUT_MV_LMT, LATCHED_DRP_MV_LMT,
      LATCHED_RESP_TM_LMT;
  std::int32_t LATCHED_P_PI_PID;
  float LATCHED_FAST_SLOW;
  std::int32_t LATCHED_PROC_TYPE;
  std::int32_t CHANGE;      // settings-change code of this pass
  float RESTART;            // 1.0 restarts the test from settling
  float STROBE;             // phase-logic strobe of process types 5 and 6
  std::int32_t SYSCON;      // external failure flag
  std::int32_t* SV_INIT;    // saved copy of the PID's initialised flag
  double* USE_REF;          // setpoint given to the PID
  float* OPTI_MON;          // output pin: monitor value
  float* SV_PV_FILT;        // saved copies of the filtered measurement
  float* SV_OUT_MEAN;       //   and the mean output
  std::int32_t DRP_CHK;     // 1 enables the droop-movement fault
  std::int32_t* SV_CLR_PREV;
  std::int32_t* SV_ENA_PREV;
  std::int32_t* SV_FAULT_HOLD;
  float DRP_REF;            // droop reference
  float LATCHED_DRP_REF;
};

// One pass. Mode 0 runs the block; mode 2 first loads the states from the
// saved copies; mode 1 runs and then stores the states into them.
[[gnu::hot]] void pid_opti(pid_opti_vars* v, std::int32_t mode);
