// Unit delays: during a pass the output is the value the input had at the end
// of the group's previous pass. The blocks have no pass of their own: they
// register with their group's end of pass (executive/end_of_pass.h), which
// samples every input into the delay's store element and then presents every
// store, a non-finite real presenting +0.0.
#pragma once
#include "blocks/block_support.h"

namespace unit_delay_detail {
template <VarType K> struct Names;
template <> struct Names<VarType::Real> {
  static constexpr const char* name = "ZMINUS1";
};
template <> struct Names<VarType::Bool> {
  static constexpr const char* name = "ZMINUS1_B";
};
template <> struct Names<VarType::Int> {
  static constexpr const char* name = "ZMINUS1_I";
};
}  // namespace unit_delay_detail

// Unit delay of a real, boolean or integer: the output pin carries the type's
// name (ZMINUS1, ZMINUS1_B, ZMINUS1_I), the input is IN.
template <VarType K> struct ZDelay {
  static constexpr const char* type_name = unit_delay_detail::Names<K>::name;
  Pin<K> OUT, IN;
  void pins(PinList& p) {
    p.out(OUT, type_name);
    p.in(IN, "IN");
    p.unit_delay(IN, OUT);
  }
};

using ZMinus1 = ZDelay<VarType::Real>;
using ZMinus1B = ZDelay<VarType::Bool>;
using ZMinus1I = ZDelay<VarType::Int>;
