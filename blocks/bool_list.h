// Boolean list and the conjunction tag: the blocks that gather boolean status
// signals of many sheets under fixed names (the relay-state list of the relay
// outputs and its tags).
#pragma once
#include "blocks/block_support.h"
#include "blocks/value_list.h"

// Boolean list: LIST_k = IN_k.
template <int N> using BoolList = ValueList<VarType::Bool, N>;

// A tag that publishes the conjunction of two signals under its own name:
// B_NAME = IN_1 AND IN_2.
struct BNameAnd {
  static constexpr const char* type_name = "B_NAME";
  PinB B_NAME, IN_1, IN_2;
  void pins(PinList& p) {
    p.out(B_NAME, "B_NAME");
    p.in(TC_PINS(IN_1, IN_2));
  }
  void pass() { *B_NAME = bit(on(*IN_1) && on(*IN_2)); }
};
