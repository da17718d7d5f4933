#include "platform/ztosmem.h"

#include <algorithm>

#include "host/mempart.h"
#include "platform/ztosproc.h"

namespace {

// The figures travel in 32-bit words that callers may read as signed.
constexpr std::uint64_t kMaxFigure = 0x7FFFFFFF;

std::uint32_t saturate(std::uint64_t v) { return static_cast<std::uint32_t>(std::min(v, kMaxFigure)); }

}  // namespace

void* ZTOS_GetMem(std::uint32_t bytes) {
  std::int32_t key = 0;
  disableTMR(&key);
  void* block = host::mem_alloc(bytes);
  restoreTMR(key);
  return block;
}

std::int32_t ZTOS_FreeMem(void* block, std::uint32_t) {
  std::int32_t key = 0;
  disableTMR(&key);
  host::mem_free(block);
  restoreTMR(key);
  return 1;
}

std::int32_t ZTOS_memAvail(std::uint32_t* free_bytes) {
  if (!free_bytes) return -1;
  *free_bytes = saturate(host::mem_free_bytes());
  return 0;
}

std::uint32_t ZTOS_FindMaxMemChunk() { return saturate(host::mem_largest_free()); }

void ZTOS_InitMem() {}
void MallocFail() {}
