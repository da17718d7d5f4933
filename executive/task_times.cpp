/*
 * Measures the processor time of each rate group and turns it into load percentages. Start and end
 * calls stamp a record with the module clock; on each scheduler pass task_load_step has
 * UpdateTaskTimes book the finished passes, and on every 402nd it also converts the sums into
 * loads and an idle figure. Records run from faster to slower, and charges are handed along in
 * that order. InitTaskTimes comes first, because the calls that touch records return early without
 * its table.
 */
#include "executive/task_times.h"

#include <cstring>
#include <string>

#include "executive/appmain.h"
#include "executive/runtime_pins.h"
#include "platform/console.h"
#include "platform/platform_services.h"
#include "platform/ztosleep.h"
#include "platform/ztosmem.h"
#include "platform/ztossem.h"

TaskTimeRecord* TaskTimesRG = nullptr;
// Keeps its value after a failed allocation or KillTaskTimes, so test TaskTimesRG to learn whether
// the table exists.
std::int32_t numRGInApplication = 0;
std::int32_t CPUAffinity[kTaskTimeRecords] = {};
std::uint32_t SystemClockTime = 0;
std::uint32_t CurTime = 0;
std::uint32_t LoadintervalStartTime[2] = {};
std::uint32_t task_load_interval = 0;
std::int32_t FR_LooperCount = 0;
std::int32_t FR_LooperCount2 = 0;
std::int32_t TimeOutTimer = 0;

namespace {

constexpr std::uint32_t kTickMicros = 5000;
constexpr std::uint32_t kTimerMask = 0xFFFFFF;  // the platform timer's bits in use

bool valid(std::int32_t index) { return TaskTimesRG && index >= 0 && index < numRGInApplication; }

// Takes the charge of the faster records on the processor of record i.
std::uint32_t collect_charge(std::int32_t i) {
  std::uint32_t sum = 0;
  for (std::int32_t j = 0; j < i; ++j) {
    if (TaskTimesRG[j].affinity != TaskTimesRG[i].affinity) continue;
    sum += TaskTimesRG[j].charge;
    // Zeroing hands each charge on once; otherwise a later collection would subtract the same time
    // again.
    TaskTimesRG[j].charge = 0;
  }
  return sum;
}

// Stores a figure only when, taken as unsigned, it is at most 100.
void store_percent(std::int32_t* pin, std::int32_t value) {
  if (static_cast<std::uint32_t>(value) <= 100) *pin = value;
}

}  // namespace

const SysInfoLoads sys_info_loads;

std::uint32_t UpdateClockTime() {
  SystemClockTime += kTickMicros;
  CurTime = ZTGetTimer();
  return CurTime;
}

// The mask keeps the difference right across a timer wrap: CurTime 0xFFFFF0 and a reading of
// 0x000010 give 0x20, so 32 µs are added.
std::uint32_t GetClockTime() { return SystemClockTime + ((ZTGetTimer() - CurTime) & kTimerMask); }

std::int32_t InitTaskTimes(std::int32_t count, const std::int32_t* affinities) {
  SystemClockTime = 0;
  numRGInApplication = count;
  void* table = count > 0 ? ZTOS_GetMem(static_cast<std::uint32_t>(count) * sizeof(TaskTimeRecord)) : nullptr;
  if (!table) {
    platform::console_printf("Error allocating TaskTimesRG Table\n");
    TaskTimesRG = nullptr;
    return 0;
  }
  TaskTimesRG = static_cast<TaskTimeRecord*>(table);
  std::memset(TaskTimesRG, 0, static_cast<std::size_t>(count) * sizeof(TaskTimeRecord));
  for (std::int32_t i = 0; i < count; ++i) TaskTimesRG[i].affinity = static_cast<std::uint32_t>(affinities[i]);
  LoadintervalStartTime[0] = 0;
  LoadintervalStartTime[1] = GetClockTime();
  return 1;
}

void KillTaskTimes(std::int32_t count) {
  if (!TaskTimesRG) return;
  ZTOS_FreeMem(TaskTimesRG, static_cast<std::uint32_t>(count) * sizeof(TaskTimeRecord));
  TaskTimesRG = nullptr;
}

void StartTaskTimeForRG(std::int32_t index) {
  if (!valid(index)) return;
  // Charges left from before this release are folded in here, so that they are not subtracted from
  // a pass they did not interrupt, yet a slower record can still collect them.
  TaskTimesRG[index].charge += collect_charge(index);
  TaskTimesRG[index].start = GetClockTime();
}

void EndTaskTimeForRG(std::int32_t index) {
  if (valid(index)) TaskTimesRG[index].end = GetClockTime();
}

void UpdateTaskTimes() {
  if (!TaskTimesRG) return;
  UpdateClockTime();
  // Ascending order books a faster record's time before a slower record collects it.
  for (std::int32_t i = 0; i < numRGInApplication; ++i) {
    TaskTimeRecord& r = TaskTimesRG[i];
    if (r.end == 0) continue;
    r.elapsed = r.end - r.start;
    // If record 1 ran 1000 µs inside a 5000 µs pass of record 2, record 2 nets 4000. Its charge
    // then grows by the full 5000, which already contains record 1's share.
    r.net = r.elapsed - collect_charge(i);
    r.net_sum += r.net;
    r.charge += r.elapsed;
    r.end = 0;
  }
}

void UpdateTaskTimesLoadPercentages() {
  if (!TaskTimesRG) return;
  const std::uint32_t now = GetClockTime();
  task_load_interval = now - LoadintervalStartTime[1];
  LoadintervalStartTime[0] = 0;
  LoadintervalStartTime[1] = now;
  const auto interval = static_cast<std::int32_t>(task_load_interval);
  for (std::int32_t i = 0; i < numRGInApplication; ++i) {
    TaskTimeRecord& r = TaskTimesRG[i];
    // An empty interval gives no figure: the previous load stays.
    if (interval != 0) {
      // With an interval of 2010000 µs (402 ticks), a net_sum of 502500 gives 25. A negative
      // quotient or one above 100 leaves the previous load.
      const auto p = static_cast<std::int32_t>(r.net_sum * 100u) / interval;
      if (static_cast<std::uint32_t>(p) <= 100) r.load = static_cast<std::uint32_t>(p);
    }
    r.net_sum = 0;
  }
}

std::int32_t GetLoadPercentageForRG(std::int32_t index) {
  return valid(index) ? static_cast<std::int32_t>(TaskTimesRG[index].load) : 0;
}

void task_load_step() {
  UpdateTaskTimes();
  const SysInfoLoads& s = sys_info_loads;
  // The value before the increment is compared, so counting from 0 the 402nd call is the first to
  // enter (401 > 400).
  if (TimeOutTimer++ > kLoadIntervalPasses - 2) {
    const std::int32_t idle = static_cast<std::int32_t>(static_cast<std::uint32_t>(FR_LooperCount) * 100u) / kLoadIntervalPasses;
    FR_LooperCount = 0;
    TimeOutTimer = 0;
    UpdateTaskTimesLoadPercentages();
    *s.RG160_LOAD = GetLoadPercentageForRG(6);
    *s.RG80_LOAD = GetLoadPercentageForRG(5);
    *s.RG40_LOAD = GetLoadPercentageForRG(4);
    *s.RG20_LOAD = GetLoadPercentageForRG(3);
    *s.RG10_LOAD = GetLoadPercentageForRG(2);
    *s.RG5_LOAD = GetLoadPercentageForRG(1);
    *s.M_TOT_LOAD_C2 = 0;
    *s.RG1_LOAD = 0;
    // M_TOT_LOAD still holds an earlier pass's total, as it is rewritten further down. A total of
    // 40, SYS_LOAD 0 and idle 50 give 60 * 50 / 100 = 30.
    const std::uint32_t spare = 100u - static_cast<std::uint32_t>(*s.M_TOT_LOAD) - static_cast<std::uint32_t>(*s.SYS_LOAD);
    store_percent(s.IDLE_TIME.get(), static_cast<std::int32_t>(spare * static_cast<std::uint32_t>(idle)) / 100);
    *s.SYS_LOAD = 0;
  }
  const std::uint32_t sum = static_cast<std::uint32_t>(*s.RG10_LOAD) + static_cast<std::uint32_t>(*s.RG5_LOAD) +
                            static_cast<std::uint32_t>(*s.RG20_LOAD) + static_cast<std::uint32_t>(*s.RG40_LOAD) +
                            static_cast<std::uint32_t>(*s.RG80_LOAD) + static_cast<std::uint32_t>(*s.RG160_LOAD) +
                            static_cast<std::uint32_t>(*s.SYS_LOAD);
  store_percent(s.M_TOT_LOAD.get(), static_cast<std::int32_t>(sum));
  *s.M_TOT_LOAD_C2 = 0;
}

namespace {

[[noreturn]] void count_idle(std::int32_t& counter) {
  // Nothing is counted until this wait returns.
  ZTOS_WaitSemaphore(app_inited, -1);
  for (;;) {
    ++counter;
    ZTOS_SleepMillisec(1);
  }
}

}  // namespace

void FRTimeTask(std::intptr_t) { count_idle(FR_LooperCount); }
void FRTimeTask2(std::intptr_t) { count_idle(FR_LooperCount2); }
