#include "executive/block_arena.h"

#include <cstdint>
#include <new>

namespace {

// Arenas grow a page at a time: the pass's prefetching stops at page bounds
// anyway, and a few hundred arenas waste at most the rest of their last page.
constexpr std::size_t kChunkBytes = 4096;
// Chunks start on a cache line, so that the first object shares no line with
// whatever the heap put before it.
constexpr std::size_t kChunkAlign = 64;

std::size_t round_up(std::size_t n, std::size_t to) { return (n + to - 1) / to * to; }

}  // namespace

BlockArenas::~BlockArenas() {
  for (const Chunk& c : chunks_) ::operator delete(c.memory, std::align_val_t{c.align});
}

std::byte* BlockArenas::chunk(std::size_t bytes, std::size_t align) {
  auto* p = static_cast<std::byte*>(::operator new(bytes, std::align_val_t{align}));
  try {
    chunks_.push_back({p, bytes, align});
  } catch (...) {
    ::operator delete(p, std::align_val_t{align});
    throw;
  }
  return p;
}

void* BlockArenas::allocate(std::size_t size, std::size_t align, RateGroup group, int task_fn) {
  if (size == 0) size = 1;
  if (align > kChunkAlign) {
    // Over-aligned: a chunk of its own, aligned as asked.
    return chunk(round_up(size, align), align);
  }
  Arena& a = arenas_[{static_cast<int>(group), task_fn}];
  const auto fits = [&](const Arena& x) {
    if (!x.next) return static_cast<std::byte*>(nullptr);
    std::byte* p = x.next + (align - reinterpret_cast<std::uintptr_t>(x.next) % align) % align;
    return p + size <= x.end ? p : nullptr;
  };
  std::byte* p = fits(a);
  if (!p) {
    if (size > kChunkBytes / 4) {
      // A large object takes a chunk of its own; the arena's page goes on
      // taking the small ones.
      return chunk(round_up(size, kChunkAlign), kChunkAlign);
    }
    a.next = chunk(kChunkBytes, kChunkAlign);
    a.end = a.next + kChunkBytes;
    p = fits(a);
  }
  a.next = p + size;
  return p;
}
