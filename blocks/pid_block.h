// The plain PID as a sheet block: each pass copies the wired inputs into the
// instance's record and runs pid2 on it. The record's state words and output
// are cells of the application memory; limits and the select mode are
// constants of the instance, set at start.
#pragma once
#include "blocks/PID_2.h"
#include "blocks/block_support.h"

struct Pid2Block {
  static constexpr const char* type_name = "PID_2";
  PinR PID_2;
  PinR PV, SP, I, P, SDR, THRESH, FDBK;
  PinB FEEDBACK1;
  PinR LO_LMT, HI_LMT;
  PinI LSS_HSS;
  PinR E_PREV, E_FILT, RESET, FDBK_PREV;
  std::int32_t rate_ctrl = 0;  // 1: rate form, a constant of the instance
  pid2_vars v{};

  void pins(PinList& p) {
    p.out(PID_2, "PID_2");
    p.in(TC_PINS(PV, SP, I, P, SDR, THRESH, FDBK, FEEDBACK1, LO_LMT, HI_LMT, LSS_HSS));
    p.preset(HI_LMT, 100);
    p.preset(LSS_HSS, 1);
    p.hidden(TC_PINS(E_PREV, E_FILT, RESET, FDBK_PREV));
  }
  void init();
  [[gnu::hot]] void pass();
};
