// The trend data log's sample buffers: fifteen circular segments, one per
// value group, laid out in the data-log memory after the configuration records
// for every collection, filled by the rate-group tasks after each frame, and
// read by the process "DATA_LOG_M" to print them.
//
// A row of a segment is one sample of its group's values of that type: static
// values first, then dynamic ones; 4 bytes per real or integer (the word copied
// unchanged) and 1 byte per boolean. Each rate group samples every
// ActualSampleRate(period) ms; one cycle (ActualSampleRate(160) ms) gives every
// group the same span of time.
//
// In continuous mode the segments are two halves, [Begin, Middle) and
// [Middle, End): while one is filled the other, once complete, is printed.
#pragma once
#include <cstdint>

#include "executive/app_types.h"
#include "storage/datalog_cfg.h"

struct DataLogSegment {
  std::uint8_t* Begin;
  std::uint8_t* Cur;
  std::uint8_t* Middle;
  std::uint8_t* End;
};
// Indexed [rate][type].
extern DataLogSegment dataLogSegments[DL_NUM_RATES][DL_NUM_TYPES];

// Layout figures.
extern std::uint32_t numBytesPerCycle;
extern std::uint32_t DataLogMConfigureSpace;
extern std::uint32_t DataLogMDataSpace;
extern std::int32_t DataLogNumCycles;  // N, the cycles the segments hold
// Frame counters of the five groups between samples (DataLog_R10Cycle ...).
extern std::int32_t DataLogCycle[DL_NUM_RATES];
// 1 when the last layout gave the segments room for at least one cycle in a
// data-log memory; the samplers write nothing and a collection does not start
// while it is 0.
extern std::int32_t DataLogLayoutValid;

// Collection and continuous-mode state.
extern std::int32_t RequestDatalogPrintOnMFT;
extern std::int32_t ContinuousDatalogCollectSection;  // 1 or 2
extern std::int32_t ContinuousDatalogPrintSection;    // 0 before the first switch
extern std::int32_t DatalogPrintRequested;
extern std::int32_t DATALOG_SLOW_TREND_DLOGPrintFlag;
// Counts the half switches; a print of a half that sees it change has been
// overtaken by the samplers.
extern std::uint32_t DataLogHalfSwitches;

// Lays the segments out for a new collection (process "DATA_LOG_M").
void configure_Log_Dataspace();

// The samplers, one per rate group, called by the group's dispatcher when the
// group's task is resumed for a new frame. The 10 ms one also does the work of
// each 160 ms frame boundary.
void populate_R10Data_Log_Values();
void populate_R20Data_Log_Values();
void populate_R40Data_Log_Values();
void populate_R80Data_Log_Values();
void populate_R160Data_Log_Values();
// Copies the data logger's state to the block's output pins (160 ms, after
// the 160 ms sampler).
void UpdateDataLogOutputValues();

// How full the buffers are, 0-100 (50 in continuous mode).
std::int32_t percentDatalogBufferToPrint();
// The period at which a rate group of `period_ms` samples.
std::int32_t ActualSampleRate(std::int32_t period_ms);
// Adds milliseconds to a timer value.
void IncRealTime(TimerValue* time, std::uint32_t ms);
// For the platform: stops sampling at once; a pending start lays the buffers
// out again.
void TriggerDataLogRefresh();
// For the platform: nothing to do in this system.
void UpdateEventEE();

// Forgets the layout and the collection state: the buffers of a new
// data-log memory are laid out afresh.
void clear_datalog_layout();

// The sample interval for a requested interval (ms).
std::int32_t datalog_sample_ms(std::int32_t requested_ms);
