// A toy application for the executive tests: a few block types and sheets in
// four rate groups, with user-block instances (one nested), tunables, a
// re-derived tunable, a momentary command, a sampled tunable and info values.
#pragma once
#include <array>
#include <cstdint>
#include <span>

#include "executive/app_memory.h"
#include "executive/declare.h"

namespace toy {

// Named real connection: A_NAME = IN.
struct AName {
  static constexpr const char* type_name = "A_NAME";
  PinR A_NAME, IN;
  void pins(PinList& p) {
    p.out(A_NAME, "A_NAME");
    p.in(IN, "IN");
  }
  void pass() { *A_NAME = *IN; }
};

struct BName {
  static constexpr const char* type_name = "B_NAME";
  PinB B_NAME, IN;
  void pins(PinList& p) {
    p.out(B_NAME, "B_NAME");
    p.in(IN, "IN");
  }
  void pass() { *B_NAME = *IN; }
};

struct IName {
  static constexpr const char* type_name = "I_NAME";
  PinI I_NAME, IN;
  void pins(PinList& p) {
    p.out(I_NAME, "I_NAME");
    p.in(IN, "IN");
  }
  void pass() { *I_NAME = *IN; }
};

struct SName {
  static constexpr const char* type_name = "S_NAME";
  PinC S_NAME, IN;
  void pins(PinList& p) {
    p.out(S_NAME, "S_NAME");
    p.in(IN, "IN");
  }
  void pass() { *S_NAME = *IN; }
};

struct And {
  static constexpr const char* type_name = "AND";
  PinB AND, IN_1, IN_2;
  void pins(PinList& p) {
    p.out(AND, "AND");
    p.in(IN_1, "IN_1");
    p.in(IN_2, "IN_2");
  }
  void pass() { *AND = (*IN_1 != 0 && *IN_2 != 0) ? 1 : 0; }
};

// Lag whose coefficient is re-derived from its tunable time constant.
struct Lag {
  static constexpr const char* type_name = "LAG";
  static constexpr float T = 0.02f;
  PinR LAG, DERIV, LAG_TAU, IN;
  PinR k;
  void pins(PinList& p) {
    p.out(LAG, "LAG");
    p.out(DERIV, "DERIV", PIN_OPTIONAL);
    p.in(LAG_TAU, "LAG_TAU", PIN_REDERIVE);
    p.in(IN, "IN");
    p.hidden(k, "K");
  }
  void init() { rederive(); }
  void rederive() { *k = T / (2.0f * *LAG_TAU + T); }
  void pass() {
    const float d = *k * (*IN - *LAG);
    *LAG = *LAG + d;
    *DERIV = d / T;
  }
};

// Momentary command with one input and a 60 s hold time.
struct Momentary {
  static constexpr const char* type_name = "HMI_VAL";
  PinB HMI_VAL, IN_1, OUT_1;
  PinR hold_1;
  void pins(PinList& p) {
    p.out(HMI_VAL, "HMI_VAL");
    p.in(IN_1, "IN_1", PIN_REDERIVE);
    p.out(OUT_1, "OUT_1");
    p.hidden(hold_1, "HOLD_1", 60.0);
  }
  void rederive() { *hold_1 = *IN_1 != 0 ? 0.0f : 60.0f; }
};

// Real sampled tunable: output takes the tunable's value at start.
struct SampTune {
  static constexpr const char* type_name = "SAMP_TUNE";
  PinR SAMP_TUNE;
  PinB LIMITED, EN_ENT_OUT;
  PinR LO_LIM_OUT, HI_LIM_OUT, TUNE;
  PinB ENBL_ENTER;
  void pins(PinList& p) {
    p.out(SAMP_TUNE, "SAMP_TUNE");
    p.out(LIMITED, "LIMITED");
    p.out(EN_ENT_OUT, "EN_ENT_OUT");
    p.out(LO_LIM_OUT, "LO_LIM_OUT");
    p.out(HI_LIM_OUT, "HI_LIM_OUT");
    p.in(TUNE, "TUNE");
    p.in(ENBL_ENTER, "ENBL_ENTER");
    p.sampled_tune(TUNE, EN_ENT_OUT);
  }
  void init() { *SAMP_TUNE = *TUNE; }
};

struct ASw {
  static constexpr const char* type_name = "A_SW";
  PinR A_SW, IN;
  void pins(PinList& p) {
    p.out(A_SW, "A_SW");
    p.in(IN, "IN");
  }
  void pass() { *A_SW = *IN; }
};

// Counts its passes.
struct PassCount {
  static constexpr const char* type_name = "COUNT";
  PinR COUNT;
  void pins(PinList& p) { p.out(COUNT, "COUNT"); }
  void pass() { *COUNT = *COUNT + 1.0f; }
};

struct TName {
  static constexpr const char* type_name = "T_NAME";
  PinT T_NAME, IN;
  void pins(PinList& p) {
    p.out(T_NAME, "T_NAME");
    p.in(IN, "IN");
  }
  void pass() { *T_NAME = *IN; }
};

struct Ramp {
  static constexpr const char* type_name = "RAMP";
  PinR RAMP, IN;
  void pins(PinList& p) {
    p.out(RAMP, "RAMP");
    p.in(IN, "IN");
  }
  void pass() { *RAMP = *IN; }
};

// Unit delays: registered with the end of pass, no pass of their own.
struct ZMinus1 {
  static constexpr const char* type_name = "ZMINUS1";
  PinR ZMINUS1, IN;
  void pins(PinList& p) {
    p.out(ZMINUS1, "ZMINUS1");
    p.in(IN, "IN");
    p.unit_delay(IN, ZMINUS1);
  }
};

struct ZMinus1B {
  static constexpr const char* type_name = "ZMINUS1_B";
  PinB ZMINUS1_B, IN;
  void pins(PinList& p) {
    p.out(ZMINUS1_B, "ZMINUS1_B");
    p.in(IN, "IN");
    p.unit_delay(IN, ZMINUS1_B);
  }
};

struct ZMinus1I {
  static constexpr const char* type_name = "ZMINUS1_I";
  PinI ZMINUS1_I, IN;
  void pins(PinList& p) {
    p.out(ZMINUS1_I, "ZMINUS1_I");
    p.in(IN, "IN");
    p.unit_delay(IN, ZMINUS1_I);
  }
};

// "TRAN_1" ... "TRAN_10", "IN_1" ... "IN_10".
const char* numbered(const char* prefix, int k);

// Chart step with N leaving transitions whose conditions are IN_1 ... IN_N in
// priority order; writes STAY and TRAN_k from SFC_STEP as the pass found it.
template <int N> struct SfcStep {
  static constexpr const char* type_name = "SFC_STEP";
  static constexpr float T = 0.08f;
  PinB SFC_STEP;
  std::array<PinB, N> TRAN;
  PinR ACTIVETIME;
  std::array<PinB, N> IN;
  PinB STAY;
  void pins(PinList& p) {
    p.out(SFC_STEP, "SFC_STEP");
    for (int k = 0; k < N; ++k) p.out(TRAN[k], numbered("TRAN_", k + 1));
    p.out(ACTIVETIME, "ACTIVETIME");
    for (int k = 0; k < N; ++k) p.in(IN[k], numbered("IN_", k + 1));
    p.hidden(STAY, "STAY");
    p.chart_step(SFC_STEP, STAY, TRAN);
  }
  void pass() {
    int fired = 0;
    if (*SFC_STEP != 0) {
      for (int k = 0; k < N && fired == 0; ++k)
        if (*IN[k] != 0) fired = k + 1;
      *STAY = fired == 0 ? 1 : 0;
      *ACTIVETIME = *ACTIVETIME + T;
    } else {
      *STAY = 0;
      *ACTIVETIME = 0.0f;
    }
    for (int k = 0; k < N; ++k) *TRAN[k] = fired == k + 1 ? 1 : 0;
  }
};

// Integer sampled tunable: output takes the tunable's value at start.
struct SampITune {
  static constexpr const char* type_name = "SAMP_ITUNE";
  PinI SAMP_ITUNE, TUNE;
  void pins(PinList& p) {
    p.out(SAMP_ITUNE, "SAMP_ITUNE");
    p.in(TUNE, "TUNE");
    p.sampled_itune(TUNE);
  }
  void init() { *SAMP_ITUNE = *TUNE; }
};

// Values of the runtime published under _SYS_VARS / _APP_VARS.
extern Text40 product_name, os_version, app_name;
extern std::int32_t zkp_count;

void declare_MPU(AppDecl& app);
void declare_ACCEL(AppDecl& app);
void declare_AI_EVENT(AppDecl& app);
void declare_IFACE_KB7(AppDecl& app);
void declare_SELF_PWR(AppDecl& app);
void declare_info(AppDecl& app);
// Values crossing between the 10, 40 and 160 ms groups (XFER).
void declare_XFER(AppDecl& app);
// A chain of five real unit delays, 10 ms (SPEED_SIM), and a delay fed through
// a transfer slot, 80 ms (ISOL_CNTRL).
void declare_SPEED_SIM(AppDecl& app);
void declare_ISOL_CNTRL(AppDecl& app);
// The demonstration chart, 80 ms (UNIT_DEMO1); its conditions are named inputs.
void declare_UNIT_DEMO1(AppDecl& app);

}  // namespace toy
