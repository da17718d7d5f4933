// Momentary command of the display and the service tool: N inputs IN_k written
// through their handles, outputs OUT_k, and a hold timer per input. HOLD is the
// block's hold time in seconds.
#pragma once
#include <array>

#include "blocks/block_support.h"

template <int N, int HOLD> struct HmiVal {
  static constexpr const char* type_name = "HMI_VAL";
  static constexpr float hold = static_cast<float>(HOLD);
  PinB HMI_VAL;
  std::array<PinB, N> IN, OUT;
  std::array<PinR, N> TIMER;
  float T = 0.0f;

  void pins(PinList& p) {
    p.out(HMI_VAL, "HMI_VAL");
    for (int k = 0; k < N; ++k) {
      p.in(IN[k], numbered("IN_", k + 1), PIN_REDERIVE);
      p.out(OUT[k], numbered("OUT_", k + 1));
    }
    hidden_list(p, TIMER, "TIMER_", hold);
  }

  // At start every timer stands at the hold time and every output is 0, so the
  // first pass clears an input that is still set.
  void init() {
    T = block_period(this);
    for (int k = 0; k < N; ++k) {
      *TIMER[k] = hold;
      *OUT[k] = 0;
    }
  }

  // After a write of input k (0-based): a nonzero value restarts its timer, a
  // zero ends the command in the next pass.
  void rederive_input(int k) { *TIMER[k] = on(*IN[k]) ? 0.0f : hold; }
  // After a write at `written`, the address of one of the inputs.
  void rederive(const void* written) {
    for (int k = 0; k < N; ++k)
      if (IN[k].get() == written) rederive_input(k);
  }

  void pass() {
    for (int k = 0; k < N; ++k) {
      if (*TIMER[k] >= hold) {
        *OUT[k] = 0;
        *IN[k] = 0;
      } else {
        *TIMER[k] = *TIMER[k] + T;
        *OUT[k] = *IN[k];
      }
    }
  }
};
