// List block of one value kind: the block that gathers signals of many sheets
// under one name, LIST_k = IN_k (a text copied up to and including its
// terminating zero). Its instances are the boolean, integer and text lists.
#pragma once
#include <array>

#include "blocks/block_support.h"
#include "blocks/type_name.h"

template <VarType K, int N> struct ValueList {
  static constexpr const char* type_name = "LIST";
  std::array<Pin<K>, N> IN, LIST;
  void pins(PinList& p) {
    in_list(p, IN, "IN_");
    out_list(p, LIST, "LIST_");
  }
  void pass() {
    for (int k = 0; k < N; ++k) copy_value(*LIST[k], *IN[k]);
  }
};
