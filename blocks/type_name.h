// Block types that differ only in value kind or operator are written once as a
// template; the registered type name (which is also the name of the output
// pin) is a template argument: `MuxN1<VarType::Real, "A_MUX_N_1", N>`.
#pragma once
#include <algorithm>
#include <cstddef>
#include <type_traits>

#include "blocks/block_support.h"

template <std::size_t L> struct BlockName {
  char s[L];
  constexpr BlockName(const char (&v)[L]) { std::copy_n(v, L, s); }  // NOLINT: implicit from a literal
};

// Copies one value of a pin kind: texts as a plain text copy (the characters
// and the terminator), everything else as a value.
template <class V> void copy_value(V& dst, const V& src) {
  if constexpr (std::is_same_v<V, Text40>)
    copy_text_plain(dst, src);
  else
    dst = src;
}
