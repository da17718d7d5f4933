// The fast data log: 118 control values copied every 10 ms into a ring of
// 17,700 lines (177 s) in an 8 MiB block, frozen by a stop event and printed
// by the process "DATALOG_FAST_DLOG_17894" into DATALOG_FAST_DLOG1.log ...
// DATALOG_FAST_DLOG5.log, each column thinned to the period of the rate group
// that computes it.
//
// Without the 8 MiB block (start-up could not take it) no collection starts
// and a print writes every record empty.
#pragma once
#include <cstdint>

#include "executive/appmain.h"

#include "executive/app_types.h"

inline constexpr int FAST_DLOG_COLUMNS = 118;
inline constexpr int FAST_DLOG_FIRST_BOOLEAN = 70;
inline constexpr std::int32_t FAST_DLOG_LINES = 17700;
inline constexpr char FAST_DLOG_BLOCK_NAME[] = "DATALOG_FAST_DLOG_17894";

struct FastDlogColumn {
  const char* label;
  const char* name;  // category and block
  const char* type;  // "A4" or "b"
  std::uint32_t interval_ms;
  const char* source;  // category, block and pin
};
extern const FastDlogColumn fastDlogColumns[FAST_DLOG_COLUMNS];

// The ring's words (lines, words per line, the stop-line pointer, the write
// pointer) are the executive's, set by its start-up (executive/appmain.h);
// the index of the next line to write is the fast log's own.
extern std::int32_t DATALOG_FAST_DLOG_17894_Line;

// The pins and hidden words of the block DLOG (sheet DATALOG_FAST) and the
// sheet's requests: runtime pins of the application (executive/runtime_pins.h),
// stub cells while the sheet is not built. B_ENABLE and CNTATOI read 1 while
// the application does not build them.
struct FastDlogPins {
  std::int32_t* B_ENABLE;    // DATALOG_FAST.DLOG.B_ENABLE (initial 1)
  std::int32_t* COLLECTING;  // DATALOG_FAST.DLOG.COLLECTING
  std::int32_t* BUF_FULL;
  std::int32_t* PRINTING;
  std::int32_t* P_ERROR;
  std::int32_t* MAX_SEC;
  std::int32_t* EVENT_STRT;  // DATALOG_FAST.EVENT_STRT.OR
  std::int32_t* EVENT_STP;   // DATALOG_FAST.EVENT_STP.OR
  std::int32_t* PRINT;       // DATALOG_FAST.PRINT.OR
  std::int32_t* STOP_PRT;    // DATALOG_FAST.STOP_PRT.OR
  std::int32_t* CNTATOI;     // DATALOG_FAST.CNTATOI.OUT_1
  TimerValue* TOD;           // VANTAT92_IO.RTC.TOD
};
extern FastDlogPins fast_dlog_pins;

struct FastDlogHidden {
  std::int32_t ARMED;
  std::int32_t LINE_DIV;
  std::int32_t DIV_COUNT;
  TimerValue STOP_TIME;
  std::int32_t PRINT_LATCH;
};
extern FastDlogHidden DATALOG_FAST_DLOG;

// The 32-bit word copied into each column; a source the application does not
// build reads as zero.
extern const std::uint32_t* fast_dlog_sources[FAST_DLOG_COLUMNS];

// Points the pins and the sources at the cells the last link gave them.
void bind_fast_dlog_pins();
// As bind_fast_dlog_pins, and the hidden words cleared.
void reset_fast_dlog_block();

// The collecting step, once per pass of the 10 ms group.
void DATALOG_FAST_DLOG_17894_Collect();
// Samples a column with step s (lines) holds when the ring is printed up to
// end_row.
std::uint32_t fast_dlog_count(std::int32_t end_row, std::int32_t step);
// One round of the process after its 100 ms sleep.
void DataLogFastPoll();
// Entry of the process "DATALOG_FAST_DLOG_17894" (stack 8192, priority 42).
void DATALOG_FAST_DLOG_17894(std::intptr_t arg);
