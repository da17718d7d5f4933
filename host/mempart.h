// The system memory partition: blocks come from the host heap, but free and
// largest-free figures are those of a partition of configured size (64 MiB by
// default), so that they fit the system's 32-bit words and do not depend on the
// machine.
#pragma once
#include <cstddef>
#include <cstdint>

namespace host {

inline constexpr std::uint64_t kDefaultPartitionBytes = 64ull * 1024 * 1024;

// A block of `bytes` (not cleared); nullptr when the partition has no room.
void* mem_alloc(std::size_t bytes);
// Returns a block of mem_alloc; an address it did not hand out is ignored.
void mem_free(void* block);
// Free bytes of the partition, and the largest block that can be taken.
std::uint64_t mem_free_bytes();
std::uint64_t mem_largest_free();
std::uint64_t mem_partition_size();
void set_mem_partition_size(std::uint64_t bytes);
// Back to the default size (outstanding blocks stay accounted).
void mem_reset();

}  // namespace host
