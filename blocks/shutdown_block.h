// Shutdown block: a latched trip. The condition is the AND of the inputs
// IN_1 ... IN_N, input k taking part inverted when bit k - 1 of Inverted is
// set (e.g. "not power-up override and contact open"); with an override pin
// OVRD (a tunable), OVRD 1 disables the block. When the condition is 1,
// B_ALARM, LIGHT and HORN become 1; when it is 0, the reset RESET clears all
// three; otherwise they keep their values, so a reset clears only a trip whose
// condition is gone.
#pragma once
#include <array>

#include "blocks/block_support.h"
#include "blocks/logic.h"  // the inputs taken inverted

template <int N, unsigned Inverted = 0, bool HasOvrd = false> struct ShutdownBlock {
  static constexpr const char* type_name = "B_ALARM";
  PinB B_ALARM, LIGHT, HORN;
  std::array<PinB, N> IN;
  PinB RESET, OVRD;
  void pins(PinList& p) {
    p.out(TC_PINS(B_ALARM, LIGHT, HORN));
    in_list(p, IN, "IN_");
    p.in(RESET, "RESET");
    if constexpr (HasOvrd) p.in(OVRD, "OVRD");
  }
  void pass() {
    bool cond = logic_detail::all(logic_detail::count_on<Inverted>(IN), N);
    if constexpr (HasOvrd) cond = cond && !on(*OVRD);
    if (cond) {
      *B_ALARM = *LIGHT = *HORN = 1;
    } else if (on(*RESET)) {
      *B_ALARM = *LIGHT = *HORN = 0;
    }
  }
};
