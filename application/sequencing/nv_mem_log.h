// The cells of the condition monitor's log block (sheet COND_MON, block
// NV_MEM_LOG) that the value-log process works on: the eleven outputs and the
// write count it fills at start, the logged copies it writes to the file, the
// write-request word it clears and the result word it sets. The block hands
// them over at its initialisation, before the start gate opens, through the
// binding the program installs (the loader points it at the process's cells).
#pragma once
#include <cstdint>

inline constexpr int kNvMemLogValues = 11;

struct NvMemLogBlockCells {
  float* out[kNvMemLogValues] = {};
  std::int32_t* count = nullptr;
  float* logged[kNvMemLogValues] = {};
  std::int32_t* write_request = nullptr;
  std::int32_t* result = nullptr;
};

// Called by the block's initialisation with its cells; null: nobody takes them.
extern void (*nv_mem_log_bind)(const NvMemLogBlockCells& cells);
