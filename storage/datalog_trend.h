// The process "DATA_LOG_M": the control of the trend data log. It turns the
// sheet's start and stop conditions into a collection (laying the sample
// buffers out and raising COLLECT_REQ) and prints the buffers into binary
// data-log files: in one-shot mode the last buffer contents on request into
// TREND_DLOG1.log ... TREND_DLOG5.log, in continuous mode each completed half
// into RamLog/TREND_DLOG_1.log or RamLog/TREND_DLOG_2.log.
//
// A file is written under its name with ".tmp" and renamed over the old file
// only when every write, the close and the rename succeeded; otherwise the old
// file stays, PRINT_FAIL is set and an event of level 3 says why.
#pragma once
#include <cstdint>

inline constexpr char DATA_LOG_M_BLOCK_NAME[] = "DATALOG_SLOW_TREND_DLOG";

// Progress codes of an abandoned print.
inline constexpr std::uint32_t DLOG_FAIL_SPACE = 0x12341111;
inline constexpr std::uint32_t DLOG_FAIL_HEADER = 0x12342222;
inline constexpr std::uint32_t DLOG_FAIL_STATIC = 0x12343333;
inline constexpr std::uint32_t DLOG_FAIL_DYNAMIC = 0x12344444;

// 1 from a print attempt until a poll sees the print request at 0.
extern std::int32_t DataLogMPrintLatch;

// Entry of the process "DATA_LOG_M" (stack 8192, priority 42, argument 0).
void DATA_LOG_M(std::intptr_t arg);
// One round of the process after its 100 ms sleep.
void DataLogMPoll();
// Prints the buffers into the file of the current mode.
void DataLogMPrint();
