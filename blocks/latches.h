// Latches, the toggle flip-flop and the counter. Edges are taken against
// hidden previous values of the inputs.
#pragma once
#include "blocks/block_support.h"

// Set wins: SET 1 gives 1; otherwise RST 1 gives 0; otherwise the value stays.
struct Latch {
  static constexpr const char* type_name = "LATCH";
  PinB LATCH, SET, RST;
  void pins(PinList& p) {
    p.out(LATCH, "LATCH");
    p.in(SET, "SET");
    p.in(RST, "RST");
  }
  void pass() {
    if (on(*SET))
      *LATCH = 1;
    else if (on(*RST))
      *LATCH = 0;
  }
};

// Reset wins: RST 1 gives 0; otherwise SET 1 gives 1; otherwise the value stays.
struct LatchR {
  static constexpr const char* type_name = "LATCH_R";
  PinB LATCH_R, SET, RST;
  void pins(PinList& p) {
    p.out(LATCH_R, "LATCH_R");
    p.in(SET, "SET");
    p.in(RST, "RST");
  }
  void pass() {
    if (on(*RST))
      *LATCH_R = 0;
    else if (on(*SET))
      *LATCH_R = 1;
  }
};

// Toggles on each rising edge of IN_1 or IN_2. While RST is 1 the output is 0
// and the edge memories take the inputs as they stand.
struct TFlipflop {
  static constexpr const char* type_name = "T_FLIPFLOP";
  PinB T_FLIPFLOP, IN_1, IN_2, RST;
  PinB PREV_1, PREV_2;
  void pins(PinList& p) {
    p.out(T_FLIPFLOP, "T_FLIPFLOP");
    p.in(IN_1, "IN_1");
    p.in(IN_2, "IN_2");
    p.in(RST, "RST");
    p.hidden(PREV_1, "PREV_1");
    p.hidden(PREV_2, "PREV_2");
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
// the next reset.
struct Counter {
  static constexpr const char* type_name = "COUNTER";
  PinR COUNTER;
  PinB CMP_OUT;
  PinB IN_1, RST;
  PinR PRESET, CMP;
  PinB PREV_IN, PREV_RST;
  void pins(PinList& p) {
    p.out(COUNTER, "COUNTER");
    p.out(CMP_OUT, "CMP_OUT");
    p.in(IN_1, "IN_1");
    p.in(RST, "RST");
    p.in(PRESET, "PRESET");
    p.in(CMP, "CMP");
    p.hidden(PREV_IN, "PREV_IN");
    p.hidden(PREV_RST, "PREV_RST");
  }
  void pass() {
    if (on(*RST) && !on(*PREV_RST)) {
      *COUNTER = *PRESET;
      *CMP_OUT = 0;
    }
    if (on(*IN_1) && !on(*PREV_IN)) *COUNTER = *COUNTER + 1.0f;
    if (*COUNTER >= *CMP) *CMP_OUT = 1;
    *PREV_IN = bit(on(*IN_1));
    *PREV_RST = bit(on(*RST));
  }
};
