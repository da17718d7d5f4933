// First-order lags (bilinear discretisation) and the rate limiter. Non-finite
// results become +0.0; a lag also replaces a non-finite input by 0.
#pragma once
#include "blocks/block_support.h"
#include "executive/rederive.h"  // tune_lag: the lag coefficient of a time constant

// Lag with a tunable time constant: the coefficient K is derived from LAG_TAU
// at start and after every write of LAG_TAU.
struct Lag {
  static constexpr const char* type_name = "LAG";
  PinR LAG, DERIV, LAG_TAU, IN;
  PinR K, X_PREV;
  float T = 0.0f;
  void pins(PinList& p) {
    p.out(LAG, "LAG");
    p.out(DERIV, "DERIV", PIN_OPTIONAL);
    p.in(LAG_TAU, "LAG_TAU", PIN_REDERIVE);
    p.hidden(K, "K");
    p.in(IN, "IN");
    p.hidden(X_PREV, "X_PREV");
  }
  void init() {
    T = block_period(this);
    rederive();
  }
  void rederive() { tune_lag(K.get(), *LAG_TAU, T); }
  [[gnu::hot]] void pass();
};

// Lag with a wired time constant: k = T / (2 tau + T) every pass, tau raised to
// at least T / 1.57.
struct Lag2 {
  static constexpr const char* type_name = "LAG_2";
  PinR LAG_2, DERIV, LAG_TAU, IN;
  PinR X_PREV;
  float T = 0.0f;
  void pins(PinList& p) {
    p.out(LAG_2, "LAG_2");
    p.out(DERIV, "DERIV", PIN_OPTIONAL);
    p.in(TC_PINS(LAG_TAU, IN));
    p.hidden(X_PREV, "X_PREV");
  }
  void init() { T = block_period(this); }
  [[gnu::hot]] void pass();
};

// Rate limiter: while ENBL is 1 the change per second is limited to UP_RATE
// upward and DN_RATE downward (9e20: no limit); while ENBL is 0 the output is
// the input. The output, non-finite -> 0, is also the next pass's memory.
struct RateLimit {
  static constexpr const char* type_name = "RATE_LIMIT";
  PinR RATE_LIMIT, IN, UP_RATE, DN_RATE;
  PinB ENBL;
  PinR MEM;
  float T = 0.0f;
  void pins(PinList& p) {
    p.out(RATE_LIMIT, "RATE_LIMIT");
    p.in(TC_PINS(IN, UP_RATE, DN_RATE, ENBL));
    p.preset(UP_RATE, 9e20);
    p.preset(DN_RATE, 9e20);
    p.preset(ENBL, 1);
    p.hidden(MEM, "MEM");
  }
  void init() { T = block_period(this); }
  [[gnu::hot]] void pass();
};
