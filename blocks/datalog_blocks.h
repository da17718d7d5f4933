// Blocks of the data-log sheets: the self-restarting print counter, the
// commissioning timer in hours, the fast data log's collection block and the
// trend data log's block, whose status pins the data-log processes write.
#pragma once
#include <vector>

#include "blocks/block_support.h"
#include "blocks/timers.h"      // advance_elapsed
#include "blocks/up_counter.h"  // restarting_count
#include "executive/exec_port.h"

// Counter that starts over by itself (restarting_count, blocks/up_counter.h):
// a CMP_OUT seen at 1 for the first time brings COUNTER back to 1 and CMP_OUT
// to 0; a rising edge of TRIGGER adds 1; CMP_OUT becomes 1 once COUNTER >=
// IN_1. So the counter shows the value IN_1 for one pass and then starts over.
struct CycleCounter {
  static constexpr const char* type_name = "COUNTER";
  PinR COUNTER;
  PinB CMP_OUT;
  PinR IN_1;
  PinB TRIGGER;
  PinB SEEN_CMP, PREV_IN;  // edge memories
  void pins(PinList& p) {
    p.out(TC_PINS(COUNTER, CMP_OUT));
    p.in(TC_PINS(IN_1, TRIGGER));
    p.hidden(TC_PINS(SEEN_CMP, PREV_IN));
    p.preset(COUNTER, 1.0);
  }
  void pass() { restarting_count(1.0f, COUNTER, CMP_OUT, SEEN_CMP, TRIGGER, PREV_IN, IN_1); }
};

// Running time in hours while ENBL is 1: OUT_1 grows by the period in hours
// each pass (a sum that is no longer a number starts again at 0); ELAP_TIME
// counts whole seconds from a hidden fraction, its microseconds growing by the
// period until the fraction passes one second. RST 1 clears all.
struct ElapHours {
  static constexpr const char* type_name = "ELAP_TIME";
  PinB ENBL;
  PinR OUT_1;
  PinT ELAP_TIME;
  PinB RST;
  PinR FRAC;
  float T = 0.0f;
  float hours = 0.0f;
  void pins(PinList& p) {
    p.in(ENBL, "ENBL");
    p.out(TC_PINS(OUT_1, ELAP_TIME));
    p.in(RST, "RST");
    p.hidden(FRAC, "FRAC");
  }
  void init() {
    T = block_period(this);
    hours = T / 3600.0f;
  }
  void pass() {
    if (on(*RST)) {
      *OUT_1 = 0.0f;
      *ELAP_TIME = {0, 0};
      *FRAC = 0.0f;
      return;
    }
    if (!on(*ENBL)) return;
    *OUT_1 = finite_or_zero(*OUT_1 + hours);
    advance_elapsed(*ELAP_TIME, *FRAC, T, static_cast<std::uint32_t>(sat_f2i(T * 1000000.0f + 0.5f)));
  }
};

// The fast data log's collection block: its pass is the fast log's collecting
// step (start and stop, one line of the ring per pass). COLLECTING, BUF_FULL
// and MAX_SEC are written by that step, PRINTING and P_ERROR by the fast-log
// process; the sheet names them as inputs written from outside. P_DELAY (the
// print delay the service tool sets) and EMAIL_STS belong to the block type
// but mean nothing to the fast log.
struct FastDlog {
  static constexpr const char* type_name = "DLOG";
  PinB B_ENABLE, COLLECTING, BUF_FULL;
  PinI MAX_SEC;
  PinB PRINTING, P_ERROR;
  PinI P_DELAY;
  PinC EMAIL_STS;
  void pins(PinList& p) {
    p.in(TC_PINS(B_ENABLE, COLLECTING, BUF_FULL, MAX_SEC, PRINTING, P_ERROR, P_DELAY, EMAIL_STS));
  }
  void pass() { exec_port.storage.DATALOG_FAST_DLOG_17894_Collect(); }
};

// The trend data log's block: the enable and the requested length, read by
// the data-log process and its configuration, and the status it writes. It
// has no pass of its own.
struct TrendDlog {
  static constexpr const char* type_name = "TREND_DLOG";
  PinB B_ENABLE;
  PinI REQ_SEC;
  PinB COLLECTING, BUF_FULL, PRINTING, P_ERROR, CFG_ERROR;
  PinI MAX_SEC, ACTUAL_MEM, BOOL_CNT, ANALOG_CNT, INT_CNT;
  PinB CONTINUING;
  PinC CFG_ID;
  void pins(PinList& p) {
    p.in(TC_PINS(B_ENABLE, REQ_SEC, COLLECTING, BUF_FULL, PRINTING, P_ERROR, CFG_ERROR, MAX_SEC, ACTUAL_MEM,
        BOOL_CNT, ANALOG_CNT, INT_CNT, CONTINUING, CFG_ID));
  }
  // The pins the data-log process writes.
  std::vector<PinBase*> written() {
    return {&COLLECTING, &BUF_FULL,   &PRINTING, &P_ERROR,    &CFG_ERROR, &MAX_SEC,   &ACTUAL_MEM,
            &BOOL_CNT,   &ANALOG_CNT, &INT_CNT,  &CONTINUING, &CFG_ID};
  }
};
