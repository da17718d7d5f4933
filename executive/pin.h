// Pin handles: what block code holds to reach its pins and hidden cells.
//
// A handle is a member of a block object. It is empty while the sheets are
// declared; the link step points it at the pin's element of the application
// memory (or, for a wired input, at the element of its source, a transfer slot
// or a stub). Block code then reads and writes through it: `*OUT = *IN_1 + 1`.
#pragma once
#include "executive/app_types.h"

struct PinBase {
  void* raw = nullptr;
};

template <VarType K> struct Pin : PinBase {
  using value_type = typename CellOf<K>::type;
  static constexpr VarType kind = K;

  value_type& operator*() const { return *static_cast<value_type*>(raw); }
  value_type* operator->() const { return static_cast<value_type*>(raw); }
  value_type* get() const { return static_cast<value_type*>(raw); }
};

using PinR = Pin<VarType::Real>;      // real (float)
using PinB = Pin<VarType::Bool>;      // boolean word (0/1)
using PinI = Pin<VarType::Int>;       // signed integer
using PinU = Pin<VarType::Unsigned>;  // unsigned integer (integer array)
using PinC = Pin<VarType::Text>;      // 40-byte text
using PinT = Pin<VarType::Timer>;     // timer value
