// The blocks between a relay's command and its output: the board relay block,
// which hands the command to the 10 ms I/O gather and compares the relay's
// readback with the command of one frame earlier, and the node relay output
// block, which makes the command one bit of a distributed node's relay word,
// held off while the I/O is locked, and shows the node's readback of it.
#pragma once
#include <cstdint>

#include "blocks/block_support.h"
#include "executive/app_memory.h"

// Board relay: DISPLAY is the command the I/O gather writes to the relay at the
// start of the next pass; READBACK the relay's state the gather read at the
// start of this pass. The gather's write and read are one frame apart, so the
// readback of this pass answers the command DISPLAY held when the previous
// pass reached the block: RDBK_FAULT compares the two, with no debounce.
struct BoardRelay {
  static constexpr const char* type_name = "RELAY";
  PinB DISPLAY, RDBK_FAULT;
  PinB IN;        // the relay's command of this pass
  PinB READBACK;  // written by the I/O gather
  PinB PREV;      // DISPLAY as the previous pass left it
  void pins(PinList& p) {
    p.out(TC_PINS(DISPLAY, RDBK_FAULT));
    p.in(TC_PINS(IN, READBACK));
    p.hidden(PREV, "PREV");
  }
  void pass() {
    *RDBK_FAULT = *READBACK != *PREV ? 1 : 0;
    *PREV = *DISPLAY;
    *DISPLAY = *IN;
  }
};

// Node relay output: DISPLAY is bit n - 1 of the node's relay word, which the
// 20 ms node task reads directly and may read in the middle of this block's
// 40 ms pass. It is therefore stored once per pass with its final value: the
// command, or 0 while the I/O lock is set (the executive's lock word, the one
// the service protocol answers the lock query from). READBACK is the node's
// readback bit, written by the executive between 40 ms passes; RDBK shows its
// complement.
struct NodeRelayOut {
  static constexpr const char* type_name = "BOUT";
  PinB DISPLAY, RDBK;
  PinB IN;        // the relay's command of this pass
  PinI READBACK;  // written by the network-B unpack
  void pins(PinList& p) {
    p.out(TC_PINS(DISPLAY, RDBK));
    p.in(TC_PINS(IN, READBACK));
  }
  void pass() {
    const std::int32_t command = SYS_INFO_C_PWD != 0 ? 0 : *IN;
    *DISPLAY = command;
    *RDBK = *READBACK == 0 ? 1 : 0;
  }
};
