// Integer list: the block that gathers integer signals (function numbers,
// decimals) of several channels under one name, LIST_k = IN_k.
#pragma once
#include "blocks/value_list.h"

template <int N> using IntList = ValueList<VarType::Int, N>;
