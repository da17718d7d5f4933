// Auto-tune supervision: the user block that watches a self-tuning PID's tuner
// beside the controller sheet. It turns the tuner's status, fault and alarm
// codes into texts and flags, latches a tuner fault and holds its code until a
// reset, and while the tuner is ready checks that the setpoint has settled and
// that the process and droop values move little enough for a clean step test.
// It never writes to the PID or its tuner.
//
// Its inner blocks run in three rate groups: a fast domain (the group of the
// instance, 10 or 80 ms), a 40 ms domain and a 160 ms domain.
#pragma once
#include <array>
#include <string>

#include "blocks/block_support.h"
#include "blocks/tunables.h"

// Sample and hold of N values: on a rising edge of TRIGGER, OUT_k = IN_k;
// otherwise the outputs hold.
template <int N = 2> struct SampleHold {
  static constexpr const char* type_name = "SAMPLE";
  std::array<PinR, N> OUT;
  PinB TRIGGER;
  std::array<PinR, N> IN;
  PinB PREV;
  void pins(PinList& p) {
    out_list(p, OUT, "OUT_");
    p.in(TRIGGER, "TRIGGER");
    in_list(p, IN, "IN_");
    p.hidden(PREV, "PREV");
  }
  void pass() {
    if (on(*TRIGGER) && !on(*PREV))
      for (int k = 0; k < N; ++k) *OUT[k] = *IN[k];
    *PREV = bit(on(*TRIGGER));
  }
};

// Time accumulator: while RST is 1, OUT_1 and ELAP_TIME are 0; otherwise,
// while ENBL is 1, OUT_1 (seconds, a non-finite sum becomes 0) and ELAP_TIME
// (time value) grow by the period; else both hold.
struct TimeAccum {
  static constexpr const char* type_name = "ACCUM";
  PinR OUT_1;
  PinT ELAP_TIME;
  PinB ENBL, RST;
  float T = 0.0f;
  std::uint32_t step_us = 0;  // the period in whole microseconds
  void pins(PinList& p) {
    p.out(TC_PINS(OUT_1, ELAP_TIME));
    p.in(TC_PINS(ENBL, RST));
  }
  void init();
  [[gnu::hot]] void pass();
};

// Text of a tuner alarm value: a single bit (1, 2, 4 ... 64) its own text; any
// other value from 3 to 63 the list of its set bit values in ascending order
// joined by ", "; any other value "None".
const char* opti_alarm_list_text(std::int32_t alarm);

// What one supervision instance reads (full pin names). `droop_in_use` empty:
// the instance's own tunable boolean DROOP_N_RDY.IN_1 (default false), which is
// also published as DROOP_ACTIVE.
struct OptiStatusWiring {
  std::string status = {}, fault = {}, alarm = {};  // the tuner's codes
  std::string fault_reset = {};                     // resets the latched fault
  std::string sp_moving = {};                       // the controller's setpoint is moving
  std::string process = {}, droop = {};             // values whose movement is measured
  std::string proc_mv_limit = {}, droop_mv_limit = {};
  std::string droop_in_use = {};
};

// Where the three domains of one instance run: the sequence of each domain
// (its rate group, task function and first key), given by the controller sheet
// that declares the instance.
struct OptiStatusPlacement {
  PassSeq fast;  // 10 or 80 ms
  PassSeq r40;
  PassSeq r160;
};

// Declares the inner blocks, tunables and output pins of one supervision
// instance `ub` (SheetDecl::instance of its controller sheet).
void OPTI_STATUS(SheetDecl& ub, const OptiStatusWiring& w, OptiStatusPlacement at);
