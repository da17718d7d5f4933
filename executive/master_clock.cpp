#include "executive/master_clock.h"

#include "executive/app_memory.h"
#include "executive/appmain.h"
#include "executive/dispatch.h"
#include "executive/exec_pins.h"
#include "executive/exec_seams.h"
#include "executive/io_gather.h"
#include "executive/task_times.h"
#include "executive/transfers.h"
#include "platform/can_controller.h"
#include "platform/ztiobus.h"

std::int32_t R10_frame_count = 0, R20_frame_count = 0, R40_frame_count = 0, R80_frame_count = 0,
             R160_frame_count = 0;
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

// Status pins. Those the module reads are skipped while the loaded application
// lacks them, so that an application without them keeps the module's words
// (the stop permissive stays 1); those it writes fall back to own cells.
struct StatusPins {
  std::int32_t* SYS_FLT;
  std::int32_t* S_PWD;
  std::int32_t* C_PWD;
  std::int32_t* EE_BUSY;
  std::int32_t* RG_SLIP;
  std::int32_t* SYS_ALM;
  const std::int32_t* CALPERM;     // CALMODE.CALPERM.B_NAME
  const std::int32_t* EE_UPDATE;   // MASTER.EE_UPDATE.B_NAME
  const std::int32_t* IOLOCK_CMD;  // MASTER.IOLOCK_CMD.B_NAME
  const std::int32_t* ALM_RST;
  const TimerValue* TOD;           // VANTAT92_IO.RTC.TOD
};

struct OwnStatusCells {
  std::int32_t flt, s_pwd, c_pwd, ee_busy, rg_slip, alm;
  TimerValue tod;
} own;

StatusPins pins = {&own.flt, &own.s_pwd, &own.c_pwd, &own.ee_busy, &own.rg_slip, &own.alm,
                   nullptr,  nullptr,    nullptr,    nullptr,      &own.tod};

std::int32_t* out_pin(const char* name, std::int32_t* fallback) {
  return static_cast<std::int32_t*>(bind_app_cell(name, VarType::Bool, fallback));
}
const std::int32_t* in_pin(const char* name) {
  return static_cast<const std::int32_t*>(bind_app_cell(name, VarType::Bool, nullptr));
}

void exchange_status_words() {
  *pins.SYS_FLT = SYS_INFO_FAULT;
  *pins.S_PWD = SYS_INFO_S_PWD;
  *pins.C_PWD = SYS_INFO_C_PWD;
  *pins.EE_BUSY = SYS_INFO_EE_BUSY;
  *pins.RG_SLIP = SYS_INFO_RG_SLIP;
  if (pins.CALPERM) SYS_INFO_STOP_PER = SYS_INFO_LOCK_PER = *pins.CALPERM;
  if (pins.EE_UPDATE) SYS_INFO_UPDATE_EE = *pins.EE_UPDATE;
  if (pins.IOLOCK_CMD) SYS_INFO_LOCK_IO = *pins.IOLOCK_CMD;
  *pins.SYS_ALM = SYS_INFO_ALARM;
  if (pins.ALM_RST) SYS_INFO_ALM_RST = *pins.ALM_RST;
}

void time_stamp_clock() {
  SYS_INFO_TS_CLOCK = *pins.TOD;
  std::int32_t lock = 0;
  disableTMR(&lock);
  *exec_board_io.TimeStampClockVanta = SYS_INFO_TS_CLOCK;
  *exec_board_io.TimeStampMsCntrVanta = 0;
  restoreTMR(lock);
  RtcSeconds = SYS_INFO_TS_CLOCK.sec;
  const auto seconds = static_cast<std::uint32_t>(RtcSeconds);
  SYS_INFO_TS_SEC_HI = static_cast<std::uint16_t>(seconds >> 16);
  SYS_INFO_TS_SEC_LO = static_cast<std::uint16_t>(seconds & 0xFFFF);
}

// The release of a group at its frame and the judgement of its previous pass.
void release_group(const RateGroupRow& g) {
  const bool resumed = ZTOS_ResumeProcess(*g.pid) == 1;
  ++*g.release_count;
  if (resumed && *g.release_count == *g.pass_count) {
    if (--*g.slip_count < 0) *g.slip_count = 0;
    StartTaskTimeForRG(g.record);
  } else {
    *g.slip_count += kDebtPerMiss;
    if (*g.slip_count > kDebtLimit) {
      std::int32_t lock = 0;
      disableTMR(&lock);
      Slip_Error(g.period_ms);
      *pins.RG_SLIP = 1;
      restoreTMR(lock);
    } else {
      *g.release_count = *g.pass_count;
    }
  }
  if (*g.slip_count > 0) ++RGSlipCounter[9 - g.record];
}

void group_frame(int index) {
  const RateGroupRow& g = rate_group_rows[index];
  if (index == 0) sKey = 0x707;
  if (index == k160) zt_sleep_ticks = ztspl_resched = 0;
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
  if (*g.frame_count == 1) key = g.progress;
  if (index != k160) return;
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

void bind_master_clock_pins() {
  pins = {out_pin("_MASTER._SYS_INFO.SYS_FLT", &own.flt),
          out_pin("_MASTER._SYS_INFO.S_PWD", &own.s_pwd),
          out_pin("_MASTER._SYS_INFO.C_PWD", &own.c_pwd),
          out_pin("_MASTER._SYS_INFO.EE_BUSY", &own.ee_busy),
          out_pin("_MASTER._SYS_INFO.RG_SLIP", &own.rg_slip),
          out_pin("_MASTER._SYS_INFO.SYS_ALM", &own.alm),
          in_pin("CALMODE.CALPERM.B_NAME"),
          in_pin("MASTER.EE_UPDATE.B_NAME"),
          in_pin("MASTER.IOLOCK_CMD.B_NAME"),
          in_pin("_MASTER._SYS_INFO.ALM_RST"),
          static_cast<const TimerValue*>(bind_app_cell("VANTAT92_IO.RTC.TOD", VarType::Timer, &own.tod))};
}

void MasterClockSched() {
  OldKey = key;
  ZTIO_fpgaWrUint16(kWatchdogReg1, 0x5555);
  ZTIO_fpgaWrUint16(kWatchdogReg1, 0xAAAA);
  ZTIO_fpgaWrUint16(kWatchdogReg2, 0x5555);
  ZTIO_fpgaWrUint16(kWatchdogReg2, 0xAAAA);
  exchange_status_words();
  key = 0x70A;
  task_load_step();
  for (int i = 0; i < kRateGroups; ++i) group_count_down(i);
  GatherTime = static_cast<float>(ZTIO_fpgaRdUint16(kGatherTimeReg) >> 1);
  for (std::int32_t channel = 0; channel < 2; ++channel)
    if (exec_board_io.VantaTssUsed[channel]) exec_board_io.FilterVantaTss(channel);
  broadcast_io();
}

void broadcast_io() {
  ++ll_tick_count;
  ++sysclock_ticks;
  ++ztspl_sysclock_ticks;
}

std::int32_t CreateAllRgTasks() {
  for (const RateGroupRow& g : rate_group_rows) {
    *g.frame_count = g.first_count;
    *g.slip_count = 0;
    *g.pid = ZTOS_CreateProcess(g.entry, g.stack, g.priority, g.name, 0);
  }
  return R160_pid;
}

std::int32_t DeleteRateGroups() {
  std::int32_t result = 0;
  for (const RateGroupRow& g : rate_group_rows) {
    if (*g.pid == 0) continue;
    result = ZTOS_KillProcess(*g.pid);
    *g.pid = 0;
  }
  return result;
}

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
