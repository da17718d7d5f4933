// The condition-monitor value log: eleven values of the application, with a
// count of how often they were written, kept in "<application name>.nlg" across
// restarts. The process "COND_MON_NV_MEM_LOG_17753" gives the stored values back
// to the block's outputs at start and writes a new snapshot when the block asks.
#pragma once
#include <cstdint>
#include <string>

#include "executive/nv_mem_log_cells.h"

inline constexpr char NV_BIN_HEADER[] = "NVLog Variables Save File (Binary Format)";
inline constexpr std::int32_t NV_LOG_SIZE = 2001;  // indices 0 to 2000

extern float _NVlogBuffer[NV_LOG_SIZE];
extern std::uint32_t _NVnumWrites;

// Stores the value at the index (0 to 2000; other indexes are refused). With
// write nonzero, writes values 0 to index into the file: 1 when the new file
// replaced the old one, else 0. With write 0: 0.
std::int32_t EElog(std::int32_t index, std::int32_t write, float value);
// The stored value at the index (0 to 2000), or the stored write count for -1;
// 0.0 when the file is missing, holds no value there, or the index is refused.
float EEget(std::int32_t index);
// Reads the file into _NVlogBuffer: the number of values, or -1 when the file
// is missing or shorter than its counts say.
std::int32_t NVLogReadTable();

std::string nv_file_name();
std::string nv_tmp_name();

// Cells of the block NV_MEM_LOG (sheet COND_MON) that the process uses, bound
// by the block before the start gate opens (executive/nv_mem_log_cells.h).
extern NvMemLogCells nv_mem_log_cells;

// Entry of the process "COND_MON_NV_MEM_LOG_17753" (stack 8192, priority 40).
void COND_MON_NV_MEM_LOG_17753(std::intptr_t arg);
