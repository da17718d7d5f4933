// AND gate with inverted inputs: input k (1-based) takes part inverted when bit
// k - 1 of Inverted is set. The output is named AND like the plain gate's, so
// a diagram's AND with negated inputs keeps its pin name.
#pragma once
#include "blocks/logic.h"

template <unsigned Inverted, int N> using AndInv = Gate<"AND", logic_detail::all, N, Inverted>;
