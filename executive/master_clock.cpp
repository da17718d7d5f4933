/*
 * Drives five periodic rate-group processes from one tick routine. On each call MasterClockSched
 * writes the watchdog registers, swaps status words with the application, counts every group down
 * and, when a count runs out, resumes that group's process and judges whether its previous pass
 * finished. The per-group state lives in plain globals that the rows of rate_group_rows point to,
 * so one set of helpers serves all groups. CreateAllRgTasks loads the countdowns and process ids
 * that the tick relies on, so it belongs before the first tick; the suspend and delete routines
 * walk the same table.
 */
#include "executive/master_clock.h"

#include "executive/app_memory.h"
#include "executive/appmain.h"
#include "executive/dispatch.h"
#include "executive/exec_port.h"
#include "executive/io_gather.h"
#include "executive/runtime_pins.h"
#include "executive/task_times.h"
#include "executive/transfers.h"
#include "platform/can_controller.h"
#include "platform/ztiobus.h"

// Ticks left until the group's next frame: these count down and are reloaded with the period, they
// do not total frames.
std::int32_t R10_frame_count = 0, R20_frame_count = 0, R40_frame_count = 0, R80_frame_count = 0,
             R160_frame_count = 0;
// A debt rather than a tally of slips: a missed pass adds 64, a good one takes off 1, and it never
// stays below 0.
std::int32_t R10_slip_count = 0, R20_slip_count = 0, R40_slip_count = 0, R80_slip_count = 0, R160_slip_count = 0;
std::int32_t R10_pid = 0, R20_pid = 0, R40_pid = 0, R80_pid = 0, R160_pid = 0;
std::uint32_t TaskCounter_R10 = 0, TaskCounter_R20 = 0, TaskCounter_R40 = 0, TaskCounter_R80 = 0,
              TaskCounter_R160 = 0;
std::uint32_t TaskCounter_R10Z = 0, TaskCounter_R20Z = 0, TaskCounter_R40Z = 0, TaskCounter_R80Z = 0,
              TaskCounter_R160Z = 0;
std::uint8_t ko_R10_watchdog = 0, ko_R20_watchdog = 0, ko_R40_watchdog = 0, ko_R80_watchdog = 0,
             ko_R160_watchdog = 0;
std::uint32_t RGSlipCounter[9] = {};

std::uint16_t key = 0, OldKey = 0, sKey = 0;
float GatherTime = 0.0f;
std::int32_t RtcSeconds = 0;
std::uint16_t SYS_INFO_TS_SEC_HI = 0, SYS_INFO_TS_SEC_LO = 0;
std::uint32_t ll_tick_count = 0, sysclock_ticks = 0, ztspl_sysclock_ticks = 0;
std::int32_t zt_sleep_ticks = 0, ztspl_resched = 0;
std::uint32_t SuspendLogTime[2] = {};
std::int32_t RGSuspendValues[8] = {};

// Rows run from fastest to slowest, and code that uses an index depends on it. A tick is 5 ms, so
// 10 ms is a period of 2 and 160 ms one of 32. Each first count is its period plus 2, which puts
// the first frames on ticks 4, 6, 10, 18 and 34; from then on a slower group's frame always falls
// on a tick where every faster group has one too.
const RateGroupRow rate_group_rows[kRateGroups] = {
    {"_R10", R10_TASK, 11, 33360, 2, 4, 2, 10, 0x707, &R10_frame_count, &R10_slip_count, &R10_pid,
     &TaskCounter_R10, &TaskCounter_R10Z, &ko_R10_watchdog, R10_iogather},
    {"_R20", R20_TASK, 12, 34336, 4, 6, 3, 20, 0x706, &R20_frame_count, &R20_slip_count, &R20_pid,
     &TaskCounter_R20, &TaskCounter_R20Z, &ko_R20_watchdog, R20_iogather},
    {"_R40", R40_TASK, 13, 33344, 8, 10, 4, 40, 0x705, &R40_frame_count, &R40_slip_count, &R40_pid,
     &TaskCounter_R40, &TaskCounter_R40Z, &ko_R40_watchdog, nullptr},
    {"_R80", R80_TASK, 14, 32768, 16, 18, 5, 80, 0x704, &R80_frame_count, &R80_slip_count, &R80_pid,
     &TaskCounter_R80, &TaskCounter_R80Z, &ko_R80_watchdog, R80_iogather},
    {"_R160", R160_TASK, 15, 34300, 32, 34, 6, 160, 0x703, &R160_frame_count, &R160_slip_count, &R160_pid,
     &TaskCounter_R160, &TaskCounter_R160Z, &ko_R160_watchdog, nullptr},
};

namespace {

constexpr int k160 = kRateGroups - 1;
constexpr std::int32_t kDebtPerMiss = 64;
constexpr std::int32_t kDebtLimit = 128;

// Status words of the module exchanged with the application every 5 ms. The
// words the module reads are left alone while the application does not build
// their pin (a stub): a stub's zero would clear the stop permissive every pass
// and the module could never be stopped.
constexpr const char* kWho = "scheduler status words";
const AppWriter<VarType::Bool> sys_flt{"_MASTER._SYS_INFO.SYS_FLT", kWho};
const AppWriter<VarType::Bool> s_pwd{"_MASTER._SYS_INFO.S_PWD", kWho};
const AppWriter<VarType::Bool> c_pwd{"_MASTER._SYS_INFO.C_PWD", kWho};
const AppWriter<VarType::Bool> ee_busy{"_MASTER._SYS_INFO.EE_BUSY", kWho};
const AppWriter<VarType::Bool> rg_slip{"_MASTER._SYS_INFO.RG_SLIP", kWho};
const AppWriter<VarType::Bool> sys_alm{"_MASTER._SYS_INFO.SYS_ALM", kWho};
const AppReader<VarType::Bool> calperm{"CALMODE.CALPERM.B_NAME", kWho};
// The unit's trip state, on which the stop permissive rests. While the
// application does not build it (a stub), nothing can ever trip the unit, and
// the module stays stoppable as it is while the permissive itself is a stub.
const AppReader<VarType::Bool> trip_state{"SHUTDOWNS.ANY_SD.B_NAME", kWho};
const AppReader<VarType::Bool> ee_update{"MASTER.EE_UPDATE.B_NAME", kWho};
const AppReader<VarType::Bool> iolock_cmd{"MASTER.IOLOCK_CMD.B_NAME", kWho};
const AppReader<VarType::Bool> alm_rst{"_MASTER._SYS_INFO.ALM_RST", kWho};
// The application's clock, stamped every 160 ms.
const AppReader<VarType::Timer> tod{"VANTAT92_IO.RTC.TOD", "scheduler time stamp"};

void exchange_status_words() {
  *sys_flt = SYS_INFO_FAULT;
  *s_pwd = SYS_INFO_S_PWD;
  *c_pwd = SYS_INFO_C_PWD;
  *ee_busy = SYS_INFO_EE_BUSY;
  *rg_slip = SYS_INFO_RG_SLIP;
  // With a real CALPERM of 0 and a stubbed trip state, the lock permissive becomes 0 but the stop
  // permissive stays 1.
  if (!calperm.stubbed()) {
    SYS_INFO_LOCK_PER = *calperm;
    SYS_INFO_STOP_PER = *calperm || trip_state.stubbed();
  }
  if (!ee_update.stubbed()) SYS_INFO_UPDATE_EE = *ee_update;
  if (!iolock_cmd.stubbed()) SYS_INFO_LOCK_IO = *iolock_cmd;
  *sys_alm = SYS_INFO_ALARM;
  if (!alm_rst.stubbed()) SYS_INFO_ALM_RST = *alm_rst;
}

void time_stamp_clock() {
  SYS_INFO_TS_CLOCK = *tod;
  std::int32_t lock = 0;
  // The stamp and its millisecond counter are written under one lock so that they change as a
  // pair.
  disableTMR(&lock);
  *exec_port.board.TimeStampClockVanta = SYS_INFO_TS_CLOCK;
  *exec_port.board.TimeStampMsCntrVanta = 0;
  restoreTMR(lock);
  RtcSeconds = SYS_INFO_TS_CLOCK.sec;
  // Converted to unsigned before the split so the shift brings in zeros: 0x12345678 gives 0x1234
  // and 0x5678.
  const auto seconds = static_cast<std::uint32_t>(RtcSeconds);
  SYS_INFO_TS_SEC_HI = static_cast<std::uint16_t>(seconds >> 16);
  SYS_INFO_TS_SEC_LO = static_cast<std::uint16_t>(seconds & 0xFFFF);
}

// The release of a group at its frame and the judgement of its previous pass.
void release_group(const RateGroupRow& g) {
  // The release count goes up whether or not the resume succeeded. A pass is good only if the
  // resume returned 1 and the pass count has moved on by exactly one since the two last matched.
  const bool resumed = ZTOS_ResumeProcess(*g.pid) == 1;
  ++*g.release_count;
  if (resumed && *g.release_count == *g.pass_count) {
    if (--*g.slip_count < 0) *g.slip_count = 0;
    StartTaskTimeForRG(g.record);
  } else {
    *g.slip_count += kDebtPerMiss;
    // From zero, two misses in a row give 64 and 128, which is tolerated; a third gives 192 and
    // raises the slip error. Below the limit the release count is set back to the pass count, so
    // one miss does not make the next release look late as well.
    if (*g.slip_count > kDebtLimit) {
      std::int32_t lock = 0;
      disableTMR(&lock);
      Slip_Error(g.period_ms);
      *rg_slip = 1;
      restoreTMR(lock);
    } else {
      *g.release_count = *g.pass_count;
    }
  }
  // Counts frames that end with debt outstanding, not misses: one miss from zero adds 64 frames'
  // worth, because the debt needs 64 good passes to clear. Records 2 to 6 land in elements 7 down
  // to 3.
  if (*g.slip_count > 0) ++RGSlipCounter[9 - g.record];
}

void group_frame(int index) {
  const RateGroupRow& g = rate_group_rows[index];
  if (index == 0) sKey = 0x707;
  if (index == k160) zt_sleep_ticks = ztspl_resched = 0;
  // The flags of pairs in which this group is the slower side go up before the group is released
  // below.
  for (const TransferPair& p : transfer_pairs)
    if (static_cast<int>(p.slower) == index) *p.flag = 1;
  *g.frame_count = g.period;
  ++*g.frames;
  release_group(g);
  if (g.gather) g.gather();
  if (index == k160) time_stamp_clock();
}

void group_count_down(int index) {
  const RateGroupRow& g = rate_group_rows[index];
  if (--*g.frame_count <= 0) {
    group_frame(index);
    return;
  }
  // One tick ahead of its frame a group leaves its progress code in key. Groups are handled
  // fastest first, so when several are one tick away the slowest one's code remains, 0x703 ahead
  // of a 160 ms frame.
  if (*g.frame_count == 1) key = g.progress;
  if (index != k160) return;
  // The count restarts at 32, so 30, 28, 24 and 16 come 10, 20, 40 and 80 ms after the 160 ms
  // frame; each copies the stamp taken at that frame.
  switch (*g.frame_count) {
    case 30: SYS_INFO_TS_CLOCK_7 = SYS_INFO_TS_CLOCK; break;
    case 28: SYS_INFO_TS_CLOCK_6 = SYS_INFO_TS_CLOCK; break;
    case 24: SYS_INFO_TS_CLOCK_5 = SYS_INFO_TS_CLOCK; break;
    case 16: SYS_INFO_TS_CLOCK_4 = SYS_INFO_TS_CLOCK; break;
    case 1: ZTIO_fpgaWrUint16(kFrameMarkReg, 1); break;
    default: break;
  }
}

}  // namespace

void MasterClockSched() {
  OldKey = key;
  ZTIO_fpgaWrUint16(kWatchdogReg1, 0x5555);
  ZTIO_fpgaWrUint16(kWatchdogReg1, 0xAAAA);
  ZTIO_fpgaWrUint16(kWatchdogReg2, 0x5555);
  ZTIO_fpgaWrUint16(kWatchdogReg2, 0xAAAA);
  exchange_status_words();
  // Stays in key through the countdowns unless a group one tick from its frame replaces it.
  key = 0x70A;
  task_load_step();
  for (int i = 0; i < kRateGroups; ++i) group_count_down(i);
  // The shift is done on the integer, so an odd reading loses its half: 7 gives 3.0.
  GatherTime = static_cast<float>(ZTIO_fpgaRdUint16(kGatherTimeReg) >> 1);
  for (std::int32_t channel = 0; channel < 2; ++channel)
    if (exec_port.board.VantaTssUsed[channel]) exec_port.board.FilterVantaTss(channel);
  broadcast_io();
}

void broadcast_io() {
  ++ll_tick_count;
  ++sysclock_ticks;
  ++ztspl_sysclock_ticks;
}

// Countdown and debt are set before the process is created. The result is the 160 ms group's id
// alone, the last one created.
std::int32_t CreateAllRgTasks() {
  for (const RateGroupRow& g : rate_group_rows) {
    *g.frame_count = g.first_count;
    *g.slip_count = 0;
    *g.pid = ZTOS_CreateProcess(g.entry, g.stack, g.priority, g.name, 0);
  }
  return R160_pid;
}

// An id of 0 means no process, so a second call does nothing and returns 0. Otherwise the result
// is that of the last kill made.
std::int32_t DeleteRateGroups() {
  std::int32_t result = 0;
  for (const RateGroupRow& g : rate_group_rows) {
    if (*g.pid == 0) continue;
    result = ZTOS_KillProcess(*g.pid);
    *g.pid = 0;
  }
  return result;
}

// Suspends slowest first and keeps the ids. Results go to elements 3 (160 ms) to 7 (10 ms), the
// same places as in RGSlipCounter, with 0 for a group that has no process; the return value is the
// 10 ms group's.
std::int32_t SuspendRateGroups() {
  SuspendLogTime[1] = ZTGetTimer();
  std::int32_t result = 0;
  for (int i = kRateGroups - 1; i >= 0; --i) {
    const std::int32_t pid = *rate_group_rows[i].pid;
    result = pid != 0 ? ZTOS_SuspendProcess(pid) : 0;
    RGSuspendValues[7 - i] = result;
  }
  return result;
}

void DisconnectMsCanInt() {
  MSCANADisconnect(MSCANAInterrupt);
  MSCANBDisconnect(MSCANBInterrupt);
  MSCANCDisconnect(MSCANCInterrupt);
}
