// Hold of the control-mode changes until the start sequence is complete: the
// output (named NAND, as the diagram names it) is 1 while the hold is wanted
// (IN_2) and the start sequence's completion step (IN_1) has not been
// reached; with IN_2 cleared nothing is held.
#pragma once
#include "blocks/block_support.h"

struct StartHold {
  static constexpr const char* type_name = "NAND";
  PinB NAND, IN_1, IN_2;
  void pins(PinList& p) {
    p.out(NAND, "NAND");
    p.in(TC_PINS(IN_1, IN_2));
  }
  void pass() { *NAND = bit(on(*IN_2) && !on(*IN_1)); }
};
