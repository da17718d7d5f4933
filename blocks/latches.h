// Latches, the toggle flip-flop and the counter. Edges are taken against
// hidden previous values of the inputs.
#pragma once
#include "blocks/block_support.h"
#include "blocks/type_name.h"

// Latches. Set wins (LATCH): SET 1 gives 1; otherwise RST 1 gives 0. Reset
// wins (LATCH_R): RST 1 gives 0; otherwise SET 1 gives 1. Otherwise the value
// stays.
template <bool ResetWins, BlockName Name> struct LatchBlock {
  static constexpr const char* type_name = Name.s;
  PinB OUT, SET, RST;
  void pins(PinList& p) {
    p.out(OUT, type_name);
    p.in(TC_PINS(SET, RST));
  }
  void pass() {
    const bool set = on(*SET), rst = on(*RST);
    if (ResetWins ? rst : set)
      *OUT = bit(!ResetWins);
    else if (ResetWins ? set : rst)
      *OUT = bit(ResetWins);
  }
};

using Latch = LatchBlock<false, "LATCH">;
using LatchR = LatchBlock<true, "LATCH_R">;

// Toggles on each rising edge of IN_1 or IN_2. While RST is 1 the output is 0
// and the edge memories take the inputs as they stand.
struct TFlipflop {
  static constexpr const char* type_name = "T_FLIPFLOP";
  PinB T_FLIPFLOP, IN_1, IN_2, RST;
  PinB PREV_1, PREV_2;
  void pins(PinList& p) {
    p.out(T_FLIPFLOP, "T_FLIPFLOP");
    p.in(TC_PINS(IN_1, IN_2, RST));
    p.hidden(TC_PINS(PREV_1, PREV_2));
  }
  void pass() {
    if (on(*RST)) {
      *T_FLIPFLOP = 0;
    } else {
      if (on(*IN_1) && !on(*PREV_1)) *T_FLIPFLOP = bit(!on(*T_FLIPFLOP));
      if (on(*IN_2) && !on(*PREV_2)) *T_FLIPFLOP = bit(!on(*T_FLIPFLOP));
    }
    *PREV_1 = bit(on(*IN_1));
    *PREV_2 = bit(on(*IN_2));
  }
};

// Up-counter: a rising edge of RST loads PRESET and clears CMP_OUT; a rising
// edge of IN_1 adds 1; CMP_OUT becomes 1 once COUNTER >= CMP and stays 1 until
// the next reset. PRESET is a real (Counter) or an integer loaded as a real
// (CounterOf<VarType::Int>).
template <VarType PresetKind> struct CounterOf {
  static constexpr const char* type_name = "COUNTER";
  PinR COUNTER;
  PinB CMP_OUT;
  PinB IN_1, RST;
  Pin<PresetKind> PRESET;
  PinR CMP;
  PinB PREV_IN, PREV_RST;
  void pins(PinList& p) {
    p.out(TC_PINS(COUNTER, CMP_OUT));
    p.in(TC_PINS(IN_1, RST, PRESET, CMP));
    p.hidden(TC_PINS(PREV_IN, PREV_RST));
  }
  void pass() {
    if (on(*RST) && !on(*PREV_RST)) {
      *COUNTER = static_cast<float>(*PRESET);
      *CMP_OUT = 0;
    }
    if (on(*IN_1) && !on(*PREV_IN)) *COUNTER = *COUNTER + 1.0f;
    if (*COUNTER >= *CMP) *CMP_OUT = 1;
    *PREV_IN = bit(on(*IN_1));
    *PREV_RST = bit(on(*RST));
  }
};

using Counter = CounterOf<VarType::Real>;
