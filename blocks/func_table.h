// The function table of the duplicate-function checks and the boolean-to-integer
// conversion of several flags.
#pragma once
#include <array>
#include <cstdint>

#include "blocks/block_support.h"
#include "blocks/convert.h"

// Function table: every OUT_k is cleared, then each input v in IN_1 ... IN_M
// order with 1 <= v <= N writes v into OUT_v. A function named by several
// inputs therefore appears once, so the sum of the table is the sum of the
// distinct functions in use; a value outside 1 ... N marks nothing.
template <int N, int M> struct IFuncTable {
  static constexpr const char* type_name = "I_DEMUX";
  std::array<PinI, N> OUT;
  std::array<PinI, M> IN;
  void pins(PinList& p) {
    out_list(p, OUT, "OUT_");
    in_list(p, IN, "IN_");
  }
  void pass() {
    for (PinI& o : OUT) *o = 0;
    for (const PinI& in : IN) {
      const std::int32_t v = *in;
      if (v >= 1 && v <= N) *OUT[v - 1] = v;
    }
  }
};

// OUT_k = 1 when IN_k is 1, else 0, as integers (to count flags with an adder).
template <int N> using BToIN = ConversionN<VarType::Int, VarType::Bool, "B_TO_I", convert_detail::flag_to_int, N>;
