// The PID of the self-tuning block in double precision, on the PID states of
// the tuner context.
#pragma once
#include <cstdint>

struct pid_opti_pdata;

// One pass; answers the output. P_PI_PID 1 is proportional-only; CLR > 0
// restarts the controller from FDBK; REINIT 1.0 forces initialisation.
[[gnu::hot]]
double PID_2_OPTI(pid_opti_pdata* ctx, std::int32_t P_PI_PID, std::int32_t RATE_CTRL,
                  std::int32_t LSS_HSS, std::int32_t FEEDBACK1, std::int32_t CLR, double SP,
                  double PV, double FDBK, double P, double I, double SDR, double THRESH,
                  double DT, double REINIT);
