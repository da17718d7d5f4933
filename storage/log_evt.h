// The event log: the latched alarm, shutdown and list events of the rate
// groups, queued by SendEventlogEntry and appended by the process
// "LogEventMonitor" as text lines to "ae_eventlog.csv" in the application
// directory, which moves to "ae_eventlog.bak" once it holds 500 KiB.
#pragma once
#include <cstdint>

#include "executive/app_types.h"

inline constexpr std::uint32_t LOG_EVENT_SLOTS = 101;  // one always stays empty
inline constexpr char EVENT_LOG_FILE[] = "ae_eventlog.csv";
inline constexpr char EVENT_LOG_BACKUP[] = "ae_eventlog.bak";
inline constexpr std::int32_t EVENT_LOG_LIMIT_KIB = 500;
inline constexpr std::uint32_t EVENT_LOG_BATCH = 20;
// Room for a list event's whole text ("SHEET.BLOCK.SEL_n,<entry text>,,500"),
// which is longer than a 40-byte application text.
inline constexpr int EVENT_TEXT_LEN = 128;

// A queued event: its time and text as they were when it was queued.
struct LogEventSlot {
  std::int32_t present;  // 0: a null entry, skipped by the writer
  std::uint32_t seconds;
  std::uint32_t microseconds;
  char text[EVENT_TEXT_LEN];
};

// The queue, published by "LogEventMonitor" while it runs (null otherwise).
extern LogEventSlot* pLatchAEqueue;
extern volatile std::uint32_t LogEventHead;  // next slot to fill
extern volatile std::uint32_t LogEventTail;  // next slot to write
extern volatile std::uint32_t LogEventLostEvents;

// Queues one event of a latched list entry: its time (seconds since 1970,
// microseconds) and its text. A null time or text queues a null entry. Never
// blocks; an event that finds the queue full or absent is counted as lost.
void SendEventlogEntry(const TimerValue* event_time, const char* event_text);

// Entry of the process "LogEventMonitor" (stack 8192, priority 40).
void LogEventMonitor(std::intptr_t arg);

// "Jan" ... "Dec" for 1 to 12, "???" otherwise.
const char* ToMonthString(std::uint32_t month);

// Shelf hooks of the platform: this system keeps no event or data shelves.
std::int32_t EventMgrSize();
std::int32_t GetNextEventInfo();
std::int32_t NumberOfShelves();
void ResetEventShelfIndex();
void ResetDataShelfIndex();
std::int32_t GetNextDataInfo(std::int32_t index, std::uint16_t* out);
