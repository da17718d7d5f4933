// Function demultiplexer: each pass every output slot first takes its preset
// (DFLT_n: a constant, a tunable or a wired value), then each input in order is
// written into the slot its selector names (SEL_k = n writes IN_k into OUT_n);
// a selector outside 1 ... Slots writes nothing. A later input overwrites an
// earlier one with the same selector. The multiplexer keeps no state between
// passes.
#pragma once
#include <array>

#include "blocks/block_support.h"
#include "blocks/type_name.h"

template <VarType K, BlockName Name, int Slots, int Inputs> struct FuncDemux {
  static constexpr const char* type_name = Name.s;
  std::array<Pin<K>, Slots> OUT;
  std::array<Pin<K>, Slots> DFLT;
  std::array<Pin<K>, Inputs> IN;
  std::array<PinI, Inputs> SEL;
  void pins(PinList& p) {
    out_list(p, OUT, "OUT_");
    in_list(p, DFLT, "DFLT_");
    in_list(p, IN, "IN_");
    in_list(p, SEL, "SEL_");
  }
  void pass() {
    for (int n = 0; n < Slots; ++n) copy_value(*OUT[n], *DFLT[n]);
    for (int k = 0; k < Inputs; ++k) {
      const std::int32_t s = *SEL[k];
      if (s >= 1 && s <= Slots) copy_value(*OUT[s - 1], *IN[k]);
    }
  }
};

template <int Slots, int Inputs> using BFuncDemux = FuncDemux<VarType::Bool, "B_MUX", Slots, Inputs>;
template <int Slots, int Inputs> using TFuncDemux = FuncDemux<VarType::Timer, "T_MUX", Slots, Inputs>;
template <int Slots, int Inputs> using AFuncDemux = FuncDemux<VarType::Real, "A_MUX", Slots, Inputs>;
