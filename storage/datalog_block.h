// The words of the trend data-log block TREND_DLOG (sheet DATALOG_SLOW) that
// the data logger reads and writes: its sixteen internal words, which have no
// symbol-table entry, and the pins it shares with the sheet.
//
// The pins are runtime pins of the application (executive/runtime_pins.h):
// while the sheet is not built the link gives them stub cells, and the inputs
// with a start value of their own read that value instead (the trend_dlog_*
// functions below).
#pragma once
#include <cstdint>

#include "executive/app_types.h"

struct TrendDlogWords {
  std::int32_t EVENT_RUN;
  std::int32_t START_REQ;
  std::int32_t COLLECT_REQ;
  std::int32_t COLLECT_ACT;
  std::int32_t WRAPPED;
  std::int32_t PRINT_BUSY;
  std::int32_t PRINT_FAIL;
  std::int32_t CFG_FAIL;
  std::int32_t MEM_MB;
  std::int32_t HOLD_SEC;
  std::int32_t SAMPLE_MS;
  std::int32_t REAL_TOTAL;
  std::int32_t INT_TOTAL;
  std::int32_t BOOL_TOTAL;
  Text40 CFG_REV;
  TimerValue LOG_TIME;
};
extern TrendDlogWords TREND_DLOG;

struct TrendDlogPins {
  // Inputs.
  std::int32_t* B_ENABLE;      // DATALOG_SLOW.TREND_DLOG.B_ENABLE (initial 1)
  std::int32_t* REQ_SEC;       // DATALOG_SLOW.TREND_DLOG.REQ_SEC (initial 100000)
  std::int32_t* CONTIN;        // DATALOG_SLOW.CONTIN.B_SW (initial 0)
  std::int32_t* MININTVL;      // DATALOG_SLOW.MININTVL.I_SW (initial 1000)
  TimerValue* TOD;             // VANTAT92_IO.RTC.TOD
  std::int32_t* EVENT_STRT;    // DATALOG_SLOW.EVENT_STRT.OR: start a collection
  std::int32_t* EVENT_STP;     // DATALOG_SLOW.EVENT_STP.OR: stop it
  std::int32_t* PRINT;         // DATALOG_SLOW.PRINT.OR: print request
  std::int32_t* STOP_PRT;      // DATALOG_SLOW.STOP_PRT.OR: abandon a print
  std::int32_t* CNTATOI;       // DATALOG_SLOW.CNTATOI.OUT_1: number of the file to print
  // Outputs.
  std::int32_t* COLLECTING;
  std::int32_t* CONTINUING;
  std::int32_t* BUF_FULL;
  std::int32_t* ACTUAL_MEM;
  std::int32_t* MAX_SEC;
  std::int32_t* PRINTING;
  std::int32_t* P_ERROR;
  std::int32_t* CFG_ERROR;
  Text40* CFG_ID;
  std::int32_t* BOOL_CNT;
  std::int32_t* ANALOG_CNT;
  std::int32_t* INT_CNT;
};
extern TrendDlogPins trend_dlog_pins;

// Points the pins at the cells the last link gave them.
void bind_trend_dlog_pins();
// As bind_trend_dlog_pins, and clears the internal words.
void reset_trend_dlog_block();

// The inputs with a start value: the pin's value, or the start value while the
// application does not build the pin (B_ENABLE 1, REQ_SEC 100000, MININTVL
// 1000, CNTATOI 1).
std::int32_t trend_dlog_enable();
std::int32_t trend_dlog_req_sec();
std::int32_t trend_dlog_min_interval();
std::int32_t trend_dlog_file_number();
