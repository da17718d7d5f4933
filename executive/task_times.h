// Task timing and CPU load.
//
// Each rate-group pass is timed from its release by the scheduler
// (StartTaskTimeForRG) to the moment its task notes the end of the pass
// (EndTaskTimeForRG). The time faster groups ran while a slower group's pass was
// in progress is charged to the faster groups and taken out of the slower
// group's net time. Every 402 scheduler passes the net times become integer
// percentages in the status block _SYS_INFO; idle time is counted by
// "FRTimeTask", the lowest-priority task, in 1 ms sleeps.
//
// The module clock (SystemClockTime, µs) advances 5000 per 5 ms tick and is
// refined between ticks with the low 24 bits of the platform's free-running
// microsecond timer.
#pragma once
#include "executive/runtime_pins.h"
#include <cstdint>

struct TaskTimeRecord {
  std::uint32_t start;     // clock time of the group's last release
  std::uint32_t end;       // clock time its pass ended; 0: none since the last update
  std::uint32_t elapsed;   // end - start of the last finished pass
  std::uint32_t charge;    // time of this and faster groups not yet charged to a slower one
  std::uint32_t net;       // elapsed less the time charged in from faster groups
  std::uint32_t net_sum;   // sum of net over the current load interval
  std::uint32_t load;      // percent of the last interval
  std::uint32_t affinity;  // processor; charging only between records of one processor
};

inline constexpr std::int32_t kTaskTimeRecords = 10;
inline constexpr std::int32_t kLoadIntervalPasses = 402;

extern TaskTimeRecord* TaskTimesRG;  // null until created and after it is freed
extern std::int32_t numRGInApplication;
extern std::int32_t CPUAffinity[kTaskTimeRecords];  // registered name "_CPUAffinity"; all 0
extern std::uint32_t SystemClockTime;
extern std::uint32_t CurTime;
extern std::uint32_t LoadintervalStartTime[2];  // word 1: clock time the interval began
extern std::uint32_t task_load_interval;
extern std::int32_t FR_LooperCount;
extern std::int32_t FR_LooperCount2;
extern std::int32_t TimeOutTimer;

// 1 created, 0 allocation failed (printed; every timing call then does nothing).
std::int32_t InitTaskTimes(std::int32_t count, const std::int32_t* affinities);
void KillTaskTimes(std::int32_t count);
void StartTaskTimeForRG(std::int32_t index);
void EndTaskTimeForRG(std::int32_t index);
void UpdateTaskTimes();
void UpdateTaskTimesLoadPercentages();
// Load percent of the record; 0 without a table.
std::int32_t GetLoadPercentageForRG(std::int32_t index);
// Advances the clock by one tick; answers the platform timer value it read.
std::uint32_t UpdateClockTime();
std::uint32_t GetClockTime();
// Body of "FRTimeTask": counts its 1 ms sleeps in FR_LooperCount. FRTimeTask2
// counts in FR_LooperCount2 (no task runs it).
void FRTimeTask(std::intptr_t arg);
void FRTimeTask2(std::intptr_t arg);

// The load step of the scheduler's pass: the timing records every pass, the
// load figures every 402nd pass, the total every pass.
void task_load_step();

// The load pins of _SYS_INFO (percent) that the load step writes.
struct SysInfoLoads {
  AppWriter<VarType::Int> RG10_LOAD{"_MASTER._SYS_INFO.RG10_LOAD", "task load figures"};
  AppWriter<VarType::Int> RG20_LOAD{"_MASTER._SYS_INFO.RG20_LOAD", "task load figures"};
  AppWriter<VarType::Int> RG40_LOAD{"_MASTER._SYS_INFO.RG40_LOAD", "task load figures"};
  AppWriter<VarType::Int> RG80_LOAD{"_MASTER._SYS_INFO.RG80_LOAD", "task load figures"};
  AppWriter<VarType::Int> RG160_LOAD{"_MASTER._SYS_INFO.RG160_LOAD", "task load figures"};
  AppWriter<VarType::Int> RG5_LOAD{"_MASTER._SYS_INFO.RG5_LOAD", "task load figures"};
  AppWriter<VarType::Int> RG1_LOAD{"_MASTER._SYS_INFO.RG1_LOAD", "task load figures"};
  AppWriter<VarType::Int> SYS_LOAD{"_MASTER._SYS_INFO.SYS_LOAD", "task load figures"};
  AppWriter<VarType::Int> M_TOT_LOAD{"_MASTER._SYS_INFO.M_TOT_LOAD", "task load figures"};
  AppWriter<VarType::Int> M_TOT_LOAD_C2{"_MASTER._SYS_INFO.M_TOT_LOAD_C2", "task load figures"};
  AppWriter<VarType::Int> IDLE_TIME{"_MASTER._SYS_INFO.IDLE_TIME", "task load figures"};
};
extern const SysInfoLoads sys_info_loads;
