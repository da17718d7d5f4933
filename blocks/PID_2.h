// Plain PID block: proportional-integral-derivative controller with integral
// action by reset feedback and a derivative ratio, in single precision.
#pragma once
#include <cstdint>

// One record per block instance. The inputs are copied in by the calling task
// function before every call; the state and output fields hold the addresses
// of cells in the application memory, set once at start.
struct pid2_vars {
  float PV;         // process value
  float SP;         // setpoint; the error is SP - PV
  float I;          // integral gain (repeats per second)
  float P;          // proportional gain
  float SDR;        // derivative ratio, effective 0.01 .. 100
  float P_ONLY_I;   // integral gain at or below which P_ONLY acts
  float* E_PREV;    // state: error of the previous pass
  float* E_FILT;    // state: error after the lead-lag
  float* RESET;     // state: reset (integral) term
  float* FDBK_PREV; // state: feedback of the previous pass
  float* PID_2;     // output pin
  float THRESH;     // windup-push threshold on the filtered error
  float LO_LMT;     // lower output limit
  float HI_LMT;     // upper output limit
  float FDBK;       // output of the select this controller feeds
  float DT;         // period of the owning rate group, s
  std::int32_t LSS_HSS;   // 1 low select, 2 high select, else no push
  std::int32_t RATE_CTRL; // nonzero: rate form
  std::int32_t FEEDBACK1; // nonzero while this controller is selected
  std::int32_t P_ONLY;    // nonzero enables proportional-only below P_ONLY_I
};

// One pass: reads the inputs and states, writes the states and the output pin.
[[gnu::hot]] void pid2(pid2_vars* v);
