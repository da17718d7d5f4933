// Chart steps and action blocks.
#pragma once
#include <array>

#include "blocks/block_support.h"

// Chart step with N leaving transitions whose conditions are IN_1 ... IN_N in
// priority order. While SFC_STEP is 1: the first true condition k gives
// TRAN_k = 1 (the others 0) and STAY = 0; with none, STAY = 1 and every TRAN is
// 0; while inactive all are 0. ACTIVETIME grows by T while active and is 0
// otherwise. SFC_STEP itself changes only at the end of the pass, which makes
// the new step states from the STAY flags and TRAN words: the block registers
// them with its group's end of pass, and each instance names on its sheet
// (SheetDecl::step) whether it is its chart's initial step and the step each
// transition enters.
template <int N> struct SfcStep {
  static constexpr const char* type_name = "SFC_STEP";
  PinB SFC_STEP;
  std::array<PinB, N> TRAN;
  PinR ACTIVETIME;
  std::array<PinB, N> IN;
  PinB STAY;
  float T = 0.0f;

  void pins(PinList& p) {
    p.out(SFC_STEP, "SFC_STEP");
    out_list(p, TRAN, "TRAN_");
    p.out(ACTIVETIME, "ACTIVETIME");
    in_list(p, IN, "IN_");
    p.hidden(STAY, "STAY");
    p.chart_step(SFC_STEP, STAY, TRAN);
  }
  void init() { T = block_period(this); }
  void pass() {
    int fired = 0;
    if (on(*SFC_STEP)) {
      for (int k = 0; k < N && fired == 0; ++k)
        if (on(*IN[k])) fired = k + 1;
      *STAY = bit(fired == 0);
      *ACTIVETIME = *ACTIVETIME + T;
    } else {
      *STAY = 0;
      *ACTIVETIME = 0.0f;
    }
    for (int k = 0; k < N; ++k) *TRAN[k] = bit(fired == k + 1);
  }
};

// The pins every action block starts with: the outputs, the qualifier and
// time inputs, and the timer's done flag.
struct ActionHead {
  static constexpr const char* type_name = "B_ACTION";
  PinB B_ACTION;
  PinI ACT_OUT;
  PinR E_TIME, R_TIME;
  PinI ACT_Q;
  PinR D_TIME;
  PinB DONE;  // set once the running timer has found E_TIME at t_q

  // B_ACTION ... D_TIME, in that order, then the hidden done flag.
  void head_pins(PinList& p) {
    p.out(TC_PINS(B_ACTION, ACT_OUT, E_TIME, R_TIME));
    p.in(TC_PINS(ACT_Q, D_TIME));
    p.hidden(DONE, "DONE");
  }
};

// Action block with qualifier ACT_Q (1 ... 8; a fixed qualifier is a preset),
// activation A = IN_1, reset R = RST_1 or RST_2 or RST_3, and time t_q = D_TIME.
// ACT_OUT = the qualifier in force; E_TIME = elapsed time, at most t_q;
// R_TIME = t_q - E_TIME. The timed qualifiers (3, 4, 6, 7, 8) take their
// output from DONE, which stays set until their run condition drops: a t_q
// changed after the time was reached leaves a completed action complete.
// Qualifiers 1, 2 and 5 leave the timer as it stands. STORED is the one flag
// of the stored qualifiers (6, 8) and the pulse's (5) edge memory.
struct BAction : ActionHead {
  PinB IN_1, RST_1, RST_2, RST_3;
  PinB STORED;
  float T = 0.0f;

  void pins(PinList& p) {
    head_pins(p);
    p.in(TC_PINS(IN_1, RST_1, RST_2, RST_3));
    p.hidden(STORED, "STORED");
  }
  void init() { T = block_period(this); }
  [[gnu::hot]] void pass();

 private:
  void timer(bool running);
};
