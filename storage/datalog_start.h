// The start-up steps of the logs' processes, called by the executive's start-up
// list through the storage part of its port, in the list's order: the fast data
// log's memory, then the event log, the fast data log, the condition monitor's
// value log and the trend data log. Each process keeps its id in the executive's word for it
// (executive/appmain.h), from which the stop ends it.
#pragma once
#include <cstdint>

// The fast data log's lines in its memory.
inline constexpr std::int32_t kFastDataLogLines = 17700;
inline constexpr std::int32_t kFastDataLogLineWords = 118;

// Takes the fast data log's memory and clears its lines. Without the memory it
// reports it (console and event) and the start goes on without the fast data
// log (its users test for the missing buffer).
void TakeFastDataLogMemory();
// Starts the event log's process.
void StartEventLog();
// Clears the fast data log's collecting state and stop line (a start in the
// same process finds the previous start's), sets its line count and length and
// starts its process.
void StartFastDataLog();
// Starts the condition monitor's value-log process.
void StartValueLog();
// Loads the trend data log's static configuration and starts its process.
void StartTrendDataLog();
