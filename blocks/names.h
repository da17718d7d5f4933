// Named connections and named constants: the output is the single input, a
// wire made visible under a name, or a tunable of the output's kind.
#pragma once
#include "blocks/block_support.h"

struct AName {
  static constexpr const char* type_name = "A_NAME";
  PinR A_NAME, IN;
  void pins(PinList& p) {
    p.out(A_NAME, "A_NAME");
    p.in(IN, "IN");
  }
  void pass() { *A_NAME = *IN; }
};

struct BName {
  static constexpr const char* type_name = "B_NAME";
  PinB B_NAME, IN;
  void pins(PinList& p) {
    p.out(B_NAME, "B_NAME");
    p.in(IN, "IN");
  }
  void pass() { *B_NAME = *IN; }
};

struct IName {
  static constexpr const char* type_name = "I_NAME";
  PinI I_NAME, IN;
  void pins(PinList& p) {
    p.out(I_NAME, "I_NAME");
    p.in(IN, "IN");
  }
  void pass() { *I_NAME = *IN; }
};

struct SName {
  static constexpr const char* type_name = "S_NAME";
  PinC S_NAME, IN;
  void pins(PinList& p) {
    p.out(S_NAME, "S_NAME");
    p.in(IN, "IN");
  }
  void pass() { copy_text_plain(*S_NAME, *IN); }
};

struct TName {
  static constexpr const char* type_name = "T_NAME";
  PinT T_NAME, IN;
  void pins(PinList& p) {
    p.out(T_NAME, "T_NAME");
    p.in(IN, "IN");
  }
  void pass() { *T_NAME = *IN; }
};
