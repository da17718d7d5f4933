// Platform events and application states.
//
// Every part of the system reports through SendAppState and SendAppEvent. Both
// only append a record to a local ring and wake the process "AppEventMonitor",
// so they never wait and may be called from any process and from interrupt
// handlers. The monitor moves the records one at a time into the platform's
// shared event list ("_VxSharedMem"), under the platform's mutex
// ("_hVxServiceMutex"), and gives the platform's service event
// ("_hVxServiceEvent") after each one.
#pragma once
#include <cstddef>
#include <cstdint>

// One record, in the ring and in the platform's list. A state message has
// level 2, an event has state 2.
struct AppEventRecord {
  std::uint32_t level;
  std::uint32_t state;
  char text[80];
};

inline constexpr std::int32_t kAppEventRingSize = 60;
inline constexpr std::size_t kAppEventTextBytes = 80;

// Layout of the platform's list (big-endian words): a record count, 20 records
// of 88 bytes (state, level, text), and the application state word.
inline constexpr std::size_t kAppEventRecordBytes = 88;
inline constexpr std::uint32_t kAppEventListRecords = 20;
inline constexpr std::size_t kAppEventListStateOffset = 1764;
inline constexpr std::size_t kAppEventListBytes = 1768;

// The ring. It holds at most kAppEventRingSize - 1 pending records: the entry
// at TailEvent may be in the monitor's hands and is never written by an append.
extern AppEventRecord EventSharedMem[kAppEventRingSize];
extern std::int32_t HeadEvent;  // next entry to write
extern std::int32_t TailEvent;  // next entry to hand over; empty when equal to HeadEvent
extern std::int32_t hAppEvent;  // counting semaphore "hAppEvent", one give per record
// Records refused because the ring was full.
extern std::uint32_t AppEventDrops;

// Addresses of the three platform symbols, found by GetMemorySymbols.
extern void* phVxServiceMutex;
extern void* phVxServiceEvent;
extern void* pVxSharedMem;

// Creates "hAppEvent" (closing the one of an earlier start) and empties the
// ring. The start calls it before the monitor exists and before the first
// record is appended.
void InitAppEventRing();

// Append one record; answer the result of giving "hAppEvent" (1 done), or 0
// when the ring was full and the record was dropped. Texts are cut to 80
// characters; a text of 80 or more fills the field without a terminator.
std::int32_t SendAppState(std::uint32_t state, const char* text);
std::int32_t SendAppEvent(std::uint32_t level, const char* text);

// 1 when the ring is empty; otherwise 0, after waking the monitor once when
// `kick` is 1.
std::int32_t AppEventEmpty(std::int32_t kick);

// Looks the platform symbols up in the order mutex, event, list; 1 when all
// three were found, else 0.
std::int32_t GetMemorySymbols();

// Body of "AppEventMonitor": answers 0 when the platform symbols are missing,
// otherwise never returns.
std::int32_t AppEventMonitor();
// Process entry of "AppEventMonitor".
void AppEventMonitorProcess(std::intptr_t arg);
