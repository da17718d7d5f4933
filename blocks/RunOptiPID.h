// Step-test tuner of the self-tuning PID: a relay test around the reference,
// analysis of nine half cycles, new P, I and SDR gains, two check steps.
#pragma once
#include <cstdint>

inline constexpr int OPTI_SAMPLES = 40;  // half-cycle samples, numbered 1 .. 40

// Tuner context, one per block instance, in the application memory (which
// starts zeroed). The last five fields are the states of PID_2_OPTI.
struct pid_opti_pdata {
  std::uint32_t ALARM;   // alarm bits
  std::int32_t FAULT;    // fault code, 0 none
  double CALC_P, CALC_I, CALC_SDR;  // calculated gains
  double P_USE, I_USE, SDR_USE;     // gains given to the PID
  std::uint8_t INIT;     // 0 until the first call
  std::int32_t PHASE;    // 0 .. 16
  double M_PREV;         // measurement of the previous pass
  double OUT_PREV;       // output of the previous pass
  double OUT_MEAN;       // slow mean of the output
  double M_FILT;         // filtered measurement
  double FILT_K;         // factor of the measurement filter
  double PERIOD;         // mean oscillation period
  double DT_RATIO;       // relative dead-time figure
  double TIMER;          // seconds in the current phase
  double TOTAL;          // seconds since the test started
  std::int32_t N;        // number of the next half-cycle sample, from 1
  double SW_TIME[OPTI_SAMPLES];  // TOTAL at the switch
  double MON;            // monitor value
  double LEVEL;          // output held while the gains are calculated
  double SEQ;            // sequence marker 0 .. 3 for alarm 64
  double M_MIN, M_MAX;   // extremes of the measurement in the half cycle
  double UP_THR, LO_THR; // switching thresholds
  double PEAK_HI[OPTI_SAMPLES], PEAK_LO[OPTI_SAMPLES];
  double OUT_AT_HI[OPTI_SAMPLES], OUT_AT_LO[OPTI_SAMPLES];
  double CROSS_TIME[OPTI_SAMPLES];  // TOTAL when the far threshold was left
  double CROSS_T;        // that crossing in the current half cycle, 0 if none
  std::int32_t FIRST;    // first sample of the analysis; 41 none yet
  double CENTRE;         // output centre of the test
  double HIGH, LOW;      // relay output levels
  double OUT_UP, OUT_DN; // output at the last high and low level
  std::int32_t SWITCHED; // 0 until the first switch
  std::int32_t UP_TO, DN_TO;  // last high / low half cycle timed out
  double GAIN;           // mean output swing per measurement swing
  double M_START;        // filtered measurement at the start of a step test
  double PASSES;         // passes since the phase logic last ran
  double PROC_MIN, PROC_MAX;      // extremes of PV in the half cycle
  double STEP_UP, STEP_DN;        // output steps above and below CENTRE
  double SETTLE_MIN, SETTLE_MAX;  // extremes of PV while settling
  double OUT;            // output of this pass
  double E_PREV;         // PID: error of the previous pass
  std::uint8_t PID_INIT; // PID: initialised flag
  double E_FILT;         // PID: filtered error
  double RESET;          // PID: reset term
  double FDBK_PREV;      // PID: feedback of the previous pass
};

// One pass of the tuner (and of the PID it wraps). CONTEXT is the cell that
// holds the context's address.
[[gnu::hot]]
void RunOptiPID(pid_opti_pdata** CONTEXT, std::int32_t RATE_CTRL, std::int32_t FEEDBACK1,
                std::int32_t ENA_OPTI, std::int32_t P_PI_PID, std::int32_t PROC_TYPE,
                std::int32_t CLR_EDGE, std::int32_t LSS_HSS, double P, double I, double SDR,
                double THRESH, double PV, double SP, double FDBK, double PRC_MV_LMT,
                double OUT_MV_LMT, double RESP_TM_LMT, double FAST_SLOW, double DT,
                std::int32_t CHANGE, double DROOP, double DRP_MV_LMT, double DRP_REF,
                double RESTART, double STROBE, std::int32_t DRP_CHK, double* out,
                double* CALC_P, double* CALC_I, double* CALC_SDR, std::int32_t* OPTI_STATUS,
                std::int32_t* OPTI_ALARM, std::int32_t* OPTI_FAULT, double* USE_REF,
                float* OPTI_MON);

// Texts of the tuner's codes: status 1 .. 16 ("OFF" otherwise), fault 1 .. 20
// ("None" otherwise), and the alarm value with exactly one bit set ("None"
// otherwise).
const char* opti_status_text(std::int32_t status);
const char* opti_fault_text(std::int32_t fault);
const char* opti_alarm_text(std::int32_t alarm);
