// Timer blocks. T is the period of the block's rate group; times are single-
// precision seconds, compared before the period is added, so the pass counts
// follow from single-precision sums of T. R_TIME is the whole seconds left,
// truncated toward zero and never below 0.
#pragma once
#include <cstdint>

#include "blocks/block_support.h"

// One period T of a time value kept with a hidden fraction of a second: the
// fraction grows by T and, above 1.0, the seconds grow by 1, the microseconds
// become 0 and the fraction loses 1.0; otherwise the microseconds grow by
// step_us (the period in whole microseconds, as the block rounds it).
inline void advance_elapsed(TimerValue& t, float& frac, float T, std::uint32_t step_us) {
  const float f = frac + T;
  if (f > 1.0f) {
    t.sec = wrap_add(t.sec, 1);
    t.usec = 0;
    frac = f - 1.0f;
  } else {
    t.usec = t.usec + step_us;
    frac = f;
  }
}

// On/off delay of TRIGGER: DELAY rises once the input has been 1 for DLY_TIME
// (in the same pass for 0) and falls once it has been 0 for NEG_DTIME.
struct Delay {
  static constexpr const char* type_name = "DELAY";
  PinB DELAY;
  PinI R_TIME;
  PinB TRIGGER;
  PinR DLY_TIME, NEG_DTIME;
  PinB P;            // previous output
  PinR T_ON, T_OFF;  // on-time, off-time
  float T = 0.0f;
  void pins(PinList& p) {
    p.out(TC_PINS(DELAY, R_TIME));
    p.in(TC_PINS(TRIGGER, DLY_TIME, NEG_DTIME));
    p.hidden(TC_PINS(P, T_ON, T_OFF));
  }
  void init() { T = block_period(this); }
  [[gnu::hot]] void pass();
};

// Pulse of DLY_TIME seconds started when TRIGGER rises; it starts again only
// after input and output have both been 0. RST ends (and spends) a pulse.
struct OneShot {
  static constexpr const char* type_name = "ONE_SHOT";
  PinB ONE_SHOT;
  PinI R_TIME;
  PinB TRIGGER;
  PinR DLY_TIME;
  PinB RST;
  PinR T_P;  // pulse time
  PinB P;    // previous output
  float T = 0.0f;
  void pins(PinList& p) {
    p.out(TC_PINS(ONE_SHOT, R_TIME));
    p.in(TC_PINS(TRIGGER, DLY_TIME, RST));
    p.hidden(T_P, "T");
    p.hidden(P, "P");
  }
  void init() { T = block_period(this); }
  [[gnu::hot]] void pass();
};

// Elapsed time while RST is 0: OUT_1 in real seconds and ELAP_TIME as a time
// value whose microseconds come from a hidden fraction of a second; RST 1
// clears all.
struct ElapTime {
  static constexpr const char* type_name = "ELAP_TIME";
  PinT ELAP_TIME;
  PinR OUT_1;
  PinB RST;
  PinR FRAC;
  float T = 0.0f;
  void pins(PinList& p) {
    p.out(TC_PINS(ELAP_TIME, OUT_1));
    p.in(RST, "RST");
    p.hidden(FRAC, "FRAC");
  }
  void init() { T = block_period(this); }
  [[gnu::hot]] void pass();
};
