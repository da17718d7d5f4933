// Board discrete-input block: the input's state as the board reports it, and
// the first falling and the first rising edge since the captures were last
// re-armed, with the board driver's time stamp of each.
//
// The board driver stamps edges in interrupt context and keeps a latch word per
// direction (bit n for input n, set at the first edge after the bit was
// cleared) with a stamp per input. The 10 ms I/O gather copies the input's
// state and both latch words into RAW_IN, LO_EVT and HI_EVT before the pass, so
// a block tests the latch state of the start of its pass. A re-arm clears the
// input's bit in the driver's latch words under the interrupt lock; the block
// reads a stamp only while its copy shows the bit set (the driver writes a
// stamp only when its bit goes from 0 to 1).
//
// The block finds the driver's latch words and stamps in the block port's part
// edge_latches; the loader binds them to the driver's, tests to theirs.
#pragma once
#include <cstdint>

#include "blocks/block_port.h"  // block_port.edge_latches: the driver's latches and stamps
#include "blocks/block_support.h"

struct BoardDiscreteIn {
  static constexpr const char* type_name = "BI_VANTA";
  PinB BI_VANTA, BI_NOT, LO_TSEVENT, HI_TSEVENT;
  PinT LO_TIME, HI_TIME;
  PinB TS_RESET;   // re-arm while 1
  PinB TS_ENABLE;  // captures enabled while 1 (1 unless wired)
  PinB RAW_IN;     // written by the I/O gather
  PinI LO_EVT, HI_EVT;
  PinI ARM;  // bit 0: a falling edge may be captured; bit 1: a rising edge
  int input = 0;       // board input number 0 ... 19: latch bit and stamp entry
  bool gated = true;   // false: captures always enabled, TS_ENABLE not tested
  void pins(PinList& p) {
    p.out(TC_PINS(BI_VANTA, BI_NOT, LO_TSEVENT, HI_TSEVENT, LO_TIME, HI_TIME));
    p.in(TC_PINS(TS_RESET, TS_ENABLE));
    p.preset(TS_ENABLE, 1);
    p.in(TC_PINS(RAW_IN, LO_EVT, HI_EVT));
    p.hidden(ARM, "ARM");
  }
  [[gnu::hot]] void pass();
};
