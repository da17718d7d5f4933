// Analog-input blocks: the board input block (loop power, calibration, 4/20 mA
// line, gain and offset, current latches), the node input block (channel word,
// rescale, gain and offset, node status, latches), and the two expression
// blocks of the analog-input channel (scaling, control-input check).
#pragma once
#include <cstdint>

#include "blocks/block_port.h"  // block_port.analog_in: loop power, calibration record
#include "blocks/block_support.h"

// Board analog-input block of one input (channel index `input`, 0..7). The
// 20 ms I/O gather writes RAW_MA and FAULT before the pass.
struct AiVanta {
  static constexpr const char* type_name = "AI_VANTA";
  PinR AI_4_20;
  PinB HI_LATCH, LO_LATCH, LATCH_OR, FAULT;
  PinR RAW_MA;
  PinR VAL_4, VAL_20, LATCH_DLY, LO_SP_MA, HI_SP_MA;
  PinI TYPE_SEL;
  PinB CH_DISAB;
  PinR GAIN, OFFSET;
  PinB RESET;
  PinR SLOPE, INTERCEPT, LAST_4, LAST_20, HI_TMR, LO_TMR;
  int input = 0;
  void pins(PinList& p) {
    p.out(TC_PINS(AI_4_20, HI_LATCH, LO_LATCH, LATCH_OR));
    p.in(TC_PINS(FAULT, RAW_MA, VAL_4, VAL_20, LATCH_DLY, LO_SP_MA, HI_SP_MA, TYPE_SEL, CH_DISAB, GAIN,
        OFFSET, RESET));
    p.hidden(TC_PINS(SLOPE, INTERCEPT, LAST_4, LAST_20, HI_TMR, LO_TMR));
  }
  [[gnu::hot]] void pass();
};

// Node analog-input block of one channel. The network-B unpack writes the
// channel word RAW_IN (bit 15 the node's fault bit, bits 0-14 the current in
// 1/1024 mA) before the pass.
struct KoAi {
  static constexpr const char* type_name = "KO_AI";
  PinR KO_AI;
  PinB FAULT, HI_LATCH, LO_LATCH, LATCH_OR;
  PinR VAL_MIN, VAL_MAX, LATCH_DLY, LO_SP, HI_SP;
  PinI RAW_IN;
  PinR GAIN, OFFSET;
  PinB TIME_OUT, ACTIVE, NODE_FLT, CH_DISAB, RESET;
  PinR SLOPE, INTERCEPT, LAST_MIN, LAST_MAX, HI_TMR, LO_TMR;
  void pins(PinList& p) {
    p.out(TC_PINS(KO_AI, FAULT, HI_LATCH, LO_LATCH, LATCH_OR));
    p.in(TC_PINS(VAL_MIN, VAL_MAX, LATCH_DLY, LO_SP, HI_SP, RAW_IN, GAIN, OFFSET, TIME_OUT, ACTIVE, NODE_FLT,
        CH_DISAB, RESET));
    p.hidden(TC_PINS(SLOPE, INTERCEPT, LAST_MIN, LAST_MAX, HI_TMR, LO_TMR));
  }
  [[gnu::hot]] void pass();
};

// Scaling of the channel current: f = (MA - 4) / 16, A_OUT_1 = (MAX - MIN) f +
// MIN in one fused multiply-add, A_OUT_2 = f, A_OUT_3 = 100 f. A result that is
// not finite becomes 0 and sets ALM, which nothing clears until the
// application restarts. I_OUT_1 and B_OUT_1 are not computed.
struct AiScale {
  static constexpr const char* type_name = "AI_SCALE";
  PinR A_OUT_1, A_OUT_2, A_OUT_3;
  PinI I_OUT_1;
  PinB B_OUT_1, ALM;
  PinR MA, MIN, MAX;
  void pins(PinList& p) {
    p.out(TC_PINS(A_OUT_1, A_OUT_2, A_OUT_3, I_OUT_1, B_OUT_1, ALM));
    p.in(TC_PINS(MA, MIN, MAX));
  }
  [[gnu::hot]] void pass();
};

// Control-input check of a function number: B_OUT_1 = 1 for the functions
// whose spike masking is always on (5, 8, 12, 18, 22, 29). A_OUT_1, I_OUT_1 and
// ALM are not computed.
struct AiControlCheck {
  static constexpr const char* type_name = "AI_CTRL_CHK";
  PinR A_OUT_1;
  PinI I_OUT_1;
  PinB B_OUT_1, ALM;
  PinI IN;
  void pins(PinList& p) {
    p.out(TC_PINS(A_OUT_1, I_OUT_1, B_OUT_1, ALM));
    p.in(IN, "IN");
  }
  [[gnu::hot]] void pass();
};
