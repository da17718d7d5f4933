// Pin handles: what block code holds to reach its pins and hidden cells.
//
// A handle is a member of a block object. It is empty while the sheets are
// declared; the link step points it at the pin's element of the application
// memory (or, for a wired input, at the element of its source, a transfer slot
// or a stub). Block code then reads and writes through it: `*OUT = *IN_1 + 1`.
//
// A handle holds the element's distance from the start of the cell pool, the
// static area the application memory is laid out in (executive/app_memory.h),
// in 32 bits: half a pointer, so that the block objects a pass walks take half
// the cache lines. The pool lies in the program's own static data, so a handle
// reaches the pool and every static word of the program (scratch words,
// status words, the few values that live outside the memory): whatever lies
// within 2 GiB of the pool. A stack or memory mapped apart lies farther, and
// binding a handle there throws.
#pragma once
#include <cstddef>
#include <cstdint>

#include "executive/app_types.h"

// The cell pool: its first bytes are never handed out, so that distance 0
// means "not bound".
inline constexpr std::size_t kCellPoolBytes = std::size_t{64} << 20;
inline constexpr std::size_t kCellPoolReserved = 64;
extern std::byte cell_pool[kCellPoolBytes];

struct PinBase {
  std::int32_t offset = 0;  // distance of the element from cell_pool; 0: not bound

  // Points the handle at `address`, or unbinds it for nullptr. Throws
  // std::out_of_range for an address more than 2 GiB from the pool or in its
  // reserved bytes, and keeps the handle as it was.
  void bind(const void* address);
  bool bound() const { return offset != 0; }
  // The element's address; nullptr while not bound.
  void* address() const { return offset != 0 ? cell_pool + offset : nullptr; }
};

template <VarType K> struct Pin : PinBase {
  using value_type = typename CellOf<K>::type;
  static constexpr VarType kind = K;

  value_type& operator*() const { return *get(); }
  value_type* operator->() const { return get(); }
  value_type* get() const { return reinterpret_cast<value_type*>(cell_pool + offset); }
};

using PinR = Pin<VarType::Real>;      // real (float)
using PinB = Pin<VarType::Bool>;      // boolean word (0/1)
using PinI = Pin<VarType::Int>;       // signed integer
using PinU = Pin<VarType::Unsigned>;  // unsigned integer (integer array)
using PinC = Pin<VarType::Text>;      // 40-byte text
using PinT = Pin<VarType::Timer>;     // timer value
