// The cells of the value-log block (NV_MEM_LOG, sheet COND_MON) that the
// value-log process works on: the eleven outputs and the write count it fills
// at start, the logged copies it writes to the file, the write-request word it
// clears and the result word it sets. The block hands them over at its
// initialisation, through the block port (blocks/block_port.h); the loader
// gives them to the value log (storage/NVLOG.h) as they are.
#pragma once
#include <cstdint>

inline constexpr int NV_MEM_LOG_VALUES = 11;

struct NvMemLogCells {
  float* out[NV_MEM_LOG_VALUES] = {};
  std::int32_t* count = nullptr;
  float* logged[NV_MEM_LOG_VALUES] = {};
  std::int32_t* write_request = nullptr;
  std::int32_t* result = nullptr;
};
