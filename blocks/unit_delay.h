// Unit delays: during a pass the output is the value the input had at the end
// of the group's previous pass. The end of pass first samples every input into
// the block's store (sample()), then presents every store (present()); a
// non-finite real presents +0.0. The blocks have no pass of their own.
#pragma once
#include "blocks/block_support.h"

struct ZMinus1 {
  static constexpr const char* type_name = "ZMINUS1";
  PinR ZMINUS1, IN;
  PinR STORE;
  void pins(PinList& p) {
    p.out(ZMINUS1, "ZMINUS1");
    p.in(IN, "IN");
    p.hidden(STORE, "STORE");
  }
  void sample() { *STORE = *IN; }
  void present() { *ZMINUS1 = finite_or_zero(*STORE); }
};

struct ZMinus1B {
  static constexpr const char* type_name = "ZMINUS1_B";
  PinB ZMINUS1_B, IN;
  PinB STORE;
  void pins(PinList& p) {
    p.out(ZMINUS1_B, "ZMINUS1_B");
    p.in(IN, "IN");
    p.hidden(STORE, "STORE");
  }
  void sample() { *STORE = *IN; }
  void present() { *ZMINUS1_B = *STORE; }
};

struct ZMinus1I {
  static constexpr const char* type_name = "ZMINUS1_I";
  PinI ZMINUS1_I, IN;
  PinI STORE;
  void pins(PinList& p) {
    p.out(ZMINUS1_I, "ZMINUS1_I");
    p.in(IN, "IN");
    p.hidden(STORE, "STORE");
  }
  void sample() { *STORE = *IN; }
  void present() { *ZMINUS1_I = *STORE; }
};
