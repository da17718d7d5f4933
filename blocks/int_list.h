// Integer list: the block that gathers integer signals (function numbers,
// decimals) of several channels under one name, LIST_k = IN_k.
#pragma once
#include <array>

#include "blocks/block_support.h"

template <int N> struct IntList {
  static constexpr const char* type_name = "LIST";
  std::array<PinI, N> IN, LIST;
  void pins(PinList& p) {
    in_list(p, IN, "IN_");
    out_list(p, LIST, "LIST_");
  }
  void pass() {
    for (std::size_t k = 0; k < N; ++k) *LIST[k] = *IN[k];
  }
};
