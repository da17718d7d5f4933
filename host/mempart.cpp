/*
 * Simulates a memory partition of limited size on top of the host heap. A table of live blocks
 * remembers the size asked for each one, so that freeing can give the same amount back; one mutex
 * guards the figures.
 */
#include "host/mempart.h"

#include <cstdlib>
#include <mutex>
#include <unordered_map>

namespace host {

namespace {

struct Partition {
  std::mutex m;
  std::uint64_t size = kDefaultPartitionBytes;
  std::uint64_t used = 0;
  std::unordered_map<void*, std::size_t> blocks;
};

// Never destroyed, so blocks can still be freed while the program's static objects are torn down.
Partition& part() {
  static Partition* p = new Partition;
  return *p;
}

}  // namespace

void* mem_alloc(std::size_t bytes) {
  Partition& p = part();
  std::lock_guard<std::mutex> lk(p.m);
  // `used` can exceed `size` after the partition is shrunk; testing that first keeps the unsigned
  // subtraction from wrapping.
  if (p.used > p.size || bytes > p.size - p.used) return nullptr;
  // A request for 0 bytes still gets a block of its own, counted as 0.
  void* block = std::malloc(bytes ? bytes : 1);
  if (!block) return nullptr;
  p.blocks.emplace(block, bytes);
  p.used += bytes;
  return block;
}

void mem_free(void* block) {
  if (!block) return;
  Partition& p = part();
  std::lock_guard<std::mutex> lk(p.m);
  auto it = p.blocks.find(block);
  // Pointers not in the table, including blocks already freed, are ignored.
  if (it == p.blocks.end()) return;
  p.used -= it->second;
  p.blocks.erase(it);
  std::free(block);
}

std::uint64_t mem_free_bytes() {
  Partition& p = part();
  std::lock_guard<std::mutex> lk(p.m);
  return p.used >= p.size ? 0 : p.size - p.used;
}

// The host heap does not fragment the partition's figures: the largest block
// is all that is free.
std::uint64_t mem_largest_free() { return mem_free_bytes(); }

std::uint64_t mem_partition_size() {
  std::lock_guard<std::mutex> lk(part().m);
  return part().size;
}

void set_mem_partition_size(std::uint64_t bytes) {
  std::lock_guard<std::mutex> lk(part().m);
  part().size = bytes;
}

// Restores the size only; live blocks stay counted.
void mem_reset() { set_mem_partition_size(kDefaultPartitionBytes); }

}  // namespace host
