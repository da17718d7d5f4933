// Master clock scheduler and rate-group tasks.
//
// The 5 ms clock hook resumes "MasterClockProcess", which runs one pass of
// MasterClockSched and suspends itself. A pass writes the board's watchdog
// pattern, exchanges the status words with the application memory, keeps the
// task times and load figures, and for each rate group (fastest first) counts
// its frame down; at the group's frame it sets the transfer flags towards the
// group, releases the group's task, judges whether the previous pass finished
// in time (overrun debt: +64 per missed frame, -1 per completed frame, above
// 128 the application stops) and runs the group's I/O gather. It ends with the
// 160 ms time stamp, the board time sample, the speed-sensor filters and the
// tick counters.
//
// Names that C++ reserves keep their registered spelling: R10_frame_count is
// "_R10_frame_count", RGSlipCounter "_RGSlipCounter", DeleteRateGroups
// "_DeleteRateGroups", SuspendRateGroups "_SuspendRateGroups".
#pragma once
#include <cstdint>

#include "platform/ztosproc.h"

extern std::int32_t R10_frame_count, R20_frame_count, R40_frame_count, R80_frame_count, R160_frame_count;
extern std::int32_t R10_slip_count, R20_slip_count, R40_slip_count, R80_slip_count, R160_slip_count;
extern std::int32_t R10_pid, R20_pid, R40_pid, R80_pid, R160_pid;
// Passes completed by each group's task (written by its dispatcher).
extern std::uint32_t TaskCounter_R10, TaskCounter_R20, TaskCounter_R40, TaskCounter_R80, TaskCounter_R160;
// The scheduler's count of each group's successful releases.
extern std::uint32_t TaskCounter_R10Z, TaskCounter_R20Z, TaskCounter_R40Z, TaskCounter_R80Z, TaskCounter_R160Z;
// Frames of each group, wrapping at 256.
extern std::uint8_t ko_R10_watchdog, ko_R20_watchdog, ko_R40_watchdog, ko_R80_watchdog, ko_R160_watchdog;
// Frames at whose end a group's overrun debt was above 0; the group's entry is
// 9 minus its timing record (10 ms: 7 ... 160 ms: 3).
extern std::uint32_t RGSlipCounter[9];

// Progress words (for outside inspection only).
extern std::uint16_t key, OldKey, sKey;
extern float GatherTime;
extern std::int32_t RtcSeconds;
extern std::uint16_t SYS_INFO_TS_SEC_HI, SYS_INFO_TS_SEC_LO;
extern std::uint32_t ll_tick_count, sysclock_ticks, ztspl_sysclock_ticks;
extern std::int32_t zt_sleep_ticks, ztspl_resched;
extern std::uint32_t SuspendLogTime[2];
extern std::int32_t RGSuspendValues[8];

// Board registers of the pass.
inline constexpr std::uint32_t kWatchdogReg1 = 0x80805554u;
inline constexpr std::uint32_t kWatchdogReg2 = 0x8080AAAAu;
inline constexpr std::uint32_t kFrameMarkReg = 0x8080F024u;
inline constexpr std::uint32_t kGatherTimeReg = 0x8080F028u;

// One row per rate group, fastest first.
struct RateGroupRow {
  const char* name;  // task name
  ZTOS_ProcessEntry entry;
  std::int32_t priority;
  std::int32_t stack;
  std::int32_t period;       // ticks
  std::int32_t first_count;  // frame count at creation
  std::int32_t record;       // timing record
  std::int32_t period_ms;    // passed to _Slip_Error
  std::uint16_t progress;    // key one tick before the frame
  std::int32_t* frame_count;
  std::int32_t* slip_count;
  std::int32_t* pid;
  std::uint32_t* pass_count;
  std::uint32_t* release_count;
  std::uint8_t* frames;
  void (*gather)();
};
inline constexpr int kRateGroups = 5;
extern const RateGroupRow rate_group_rows[kRateGroups];

[[gnu::hot]] void MasterClockSched();
// Creates the five rate-group tasks; the id of the 160 ms task.
std::int32_t CreateAllRgTasks();
// Deletes the tasks 10 ... 160 ms (an id of 0 is skipped); the last result.
std::int32_t DeleteRateGroups();
// Suspends the tasks 160 ... 10 ms; the last result.
std::int32_t SuspendRateGroups();
void DisconnectMsCanInt();
void broadcast_io();
