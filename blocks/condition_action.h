// Action block of a chart's transition condition: the activation is the OR of
// its set inputs IN_1 ... IN_NA, of which an instance may take some inverted
// and may leave some out (an input that exists as a tunable but takes part in
// no condition); the reset is the OR of RST_1 ... RST_NR. With those two it
// behaves exactly like the action block with several inputs.
#pragma once
#include "blocks/action_n.h"

template <int NA, int NR> struct BActionCond : BActionN<NA, NR> {
  unsigned inverted = 0;  // bit k - 1: IN_k takes part inverted
  unsigned unused = 0;    // bit k - 1: IN_k takes no part
  void pass() {
    bool a = false, r = false;
    for (int k = 0; k < NA; ++k) {
      if ((unused >> k) & 1u) continue;
      a = a || (on(*this->IN[static_cast<std::size_t>(k)]) != ((inverted >> k) & 1u));
    }
    for (const PinB& rst : this->RST) r = r || on(*rst);
    *this->A = bit(a);
    *this->R = bit(r);
    this->core.pass();
  }
};
