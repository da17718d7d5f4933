#include "executive/appmain.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "executive/app_memory.h"
#include "executive/exec_port.h"
#include "executive/housekeeping.h"
#include "executive/send_evt.h"
#include "executive/symbol_table.h"
#include "platform/app_running.h"  // ApplicationRunning: device writes are refused while it is 0
#include "platform/console.h"
#include "platform/kernel.h"
#include "platform/platform_services.h"
#include "platform/ztiodprt.h"
#include "platform/ztosleep.h"
#include "platform/ztosmem.h"
#include "platform/ztiodev.h"
#include "platform/ztosproc.h"
#include "platform/ztossem.h"

std::int32_t ApplicationIsNotStopped = 0;
std::int32_t ApplicationInitedOK = 0;
std::int32_t CurrentAppState = 0;
std::uint32_t ApplicationIsRunning = 0;
std::int32_t SlipSent = 0;
char OSReleaseDate[40];
char OSVersionNumber[40];

std::int32_t app_inited = 0;
std::int32_t AppEventMonitorPID = 0;
std::int32_t MThread = 0;
std::int32_t RunMasterClockSched = 0;
std::int32_t TTYTaskPid = 0;
std::int32_t FRTimeTaskPid = 0;
std::int32_t _tcpscan = 0;
std::int32_t MASTER_CHASS_T92_4821pid = 0;
std::int32_t LogEventMonitorPID = 0;
std::int32_t CANOPEN_QKTSlowMsgPid0 = 0;
std::int32_t QKT_Tx_Rcv_IdentityPid0 = 0;
std::int32_t DATALOG_FAST_DLOG_17894pid = 0;
void* DATALOG_FAST_DLOG_17894_SAptr = nullptr;
std::int32_t DATALOG_FAST_DLOG_17894_NumLines = 0;
std::int32_t DATALOG_FAST_DLOG_17894_LineLength = 0;
std::uint32_t* DATALOG_FAST_DLOG_17894_Aptr = nullptr;
std::int32_t* DATALOG_FAST_DLOG_17894_LineOn = nullptr;
std::int32_t DATALOG_FAST_DLOG_17894_TLineOn = 0;
std::int32_t using_data_log = 0;
std::int32_t COND_MON_NV_MEM_LOG_17753pid = 0;
std::int32_t _scan_tcpPid = 0;
std::int32_t DATA_LOG_M_pid = 0;
void* DATA_LOG_M_MEMORY_START = nullptr;
std::uint32_t DATA_LOG_M_MEMORY_SIZE = 0;
std::atomic<std::uint32_t> ListenersPending{0};
std::atomic<std::uint32_t> ListenersRefused{0};

namespace {

constexpr const char* kNotRunning = "Application is NOT running";
// init_application's answer when the application did not link.
constexpr std::int32_t kNotLinked = -2;
constexpr const char* kStopRefused = "Can not stop. SYS_INFO->STOP_PER field is FALSE.";
// The longest wait of the start for its listeners: far above the service
// listener's one-second delay, so that only a listener that never runs ends it.
constexpr int kListenerWaitMs = 60000;
constexpr int kListenerPollMs = 10;

// Set by the stop once it has written the stopped heartbeat: from then on
// "SlipMonitor" writes no running marker, even in the moments before the stop
// deletes it.
bool heartbeatEnded = false;

std::int32_t keyBroadcastCount = 0;

void copy_text(char* to, const char* from, std::size_t size) {
  std::strncpy(to, from, size - 1);
  to[size - 1] = '\0';
}

// Deletes the process when the kept id passes the test and clears the id, so
// that no later stop deletes it (or a process that reuses the id) again.
void kill_nonzero(std::int32_t& pid) {
  if (pid != 0) ZTOS_KillProcess(pid);
  pid = 0;
}

void kill_positive(std::int32_t& pid) {
  if (pid > 0) ZTOS_KillProcess(pid);
  pid = 0;
}

void free_block(void*& block, std::uint32_t bytes) {
  if (block) ZTOS_FreeMem(block, bytes);
  block = nullptr;
}

// Takes the task lock at a moment when no save of the tunables is under way.
// The caller deletes processes that may save while it keeps the lock, so a
// save file is never cut in half.
void lock_when_no_save() {
  for (;;) {
    ZTOS_TaskLock();
    if (SYS_INFO_EE_BUSY == 0) return;
    ZTOS_TaskUnlock();
    ZTOS_SleepMillisec(10);
  }
}

void SlipMonitorProcess(std::intptr_t arg) { SlipMonitor(arg); }
void TtyTaskProcess(std::intptr_t) { ttytask(); }

bool platform_matches(const char* part_number) {
  const std::string version = platform::os_version();
  return std::strncmp(version.c_str(), "VxWorks 6.9", 11) == 0 &&
         std::strncmp(part_number, "7300-2185", 9) == 0;
}

// Halts the control: the rate groups run no more, the clock hook only keeps
// the clock time (a slip, or a start that cannot serve).
void halt_control() {
  ApplicationRunning = 0;
  ZTClkConnect(RgSchedDoNotRun, 0);
}

}  // namespace

namespace {

// `text` whole when it fits in `room` characters; else cut at a word boundary
// and marked "...", the mark within the room.
std::string fit_event_text(const std::string& text, std::size_t room) {
  if (text.size() <= room) return text;
  constexpr std::string_view kCut = "...";
  if (room < kCut.size()) return text.substr(0, room);
  std::size_t keep = room - kCut.size();
  // Back to the last word boundary within the room, unless the first word
  // alone fills it.
  if (text[keep] != ' ') {
    const std::size_t blank = text.rfind(' ', keep);
    if (blank != std::string::npos && blank > 0) keep = blank;
  }
  while (keep > 0 && text[keep - 1] == ' ') --keep;
  return text.substr(0, keep) + std::string(kCut);
}

}  // namespace

void report_listener(std::uint32_t bit, const char* what, std::uint16_t port, ListenOutcome outcome,
                     const char* reason) {
  // The console line is whole; the event's text is the same unless it is
  // longer than an event's text may be, then the reason is cut to fit, so that
  // the outcome stays in it ("retrying", "not retrying").
  const std::string head = std::string(what) + " " + std::to_string(port);
  std::string text, event;
  if (outcome == ListenOutcome::listening) {
    text = event = head + " listening";
  } else {
    const std::string bound = head + " cannot be bound (";
    const std::string tail = outcome == ListenOutcome::held ? "): retrying" : "): not retrying";
    const std::string why = reason ? reason : "";
    text = bound + why + tail;
    event = text;
    if (event.size() > kAppEventTextBytes) {
      const std::size_t fixed = bound.size() + tail.size();
      event = fixed + 4 <= kAppEventTextBytes ? bound + fit_event_text(why, kAppEventTextBytes - fixed) + tail
                                              : fit_event_text(text, kAppEventTextBytes);
    }
  }
  switch (outcome) {
    case ListenOutcome::listening:
      platform::console_printf("%s\n", text.c_str());
      SendAppEvent(3, event.c_str());
      break;
    case ListenOutcome::held:
      platform::console_printf("%s\n", text.c_str());
      SendAppEvent(6, event.c_str());
      break;
    case ListenOutcome::refused:
      // The event holds the report; the console line says what to do as well.
      platform::console_printf("%s; %s\n", text.c_str(), kListenRefusedRemedy);
      SendAppEvent(6, event.c_str());
      ListenersRefused.fetch_or(bit);
      break;
  }
  listener_settled(bit);
}

std::uint32_t tRGStart() {
  // 1. A second start while started is refused.
  if (ApplicationIsNotStopped == 1) return kAppRefused;

  // 2.
  copy_text(OSReleaseDate, "7/28/2016", sizeof OSReleaseDate);
  copy_text(OSVersionNumber, "1.01-1", sizeof OSVersionNumber);
  CurrentAppState = 7;
  ApplicationIsNotStopped = 1;
  heartbeatEnded = false;
  ListenersPending = 0;
  ListenersRefused = 0;

  // 3.
  ZTOS_SleepMillisec(200);
  ApplicationRunning = 0;

  // 4. The ring exists and is empty before the monitor runs and before the
  // first record below, whatever the priority of the calling process.
  InitAppEventRing();
  AppEventMonitorPID = ZTOS_CreateProcess(AppEventMonitorProcess, 8192, 40, "AppEventMonitor", 0);
  ZTOS_ResumeProcess(AppEventMonitorPID);

  // 5.
  CurrentAppState = 8;
  SendAppState(8, "Application is initializing");

  // 6. The start gate.
  app_inited = ZTOS_CreateSemaphore("app_inited", 0, 500);

  // 7.
  for (int i = 0; i < kModProcessSlots; ++i) {
    exec_port.modbus.modSPid[i] = -1;
    exec_port.modbus.modMPid[i] = -1;
  }
  _tcpscan = -1;

  // 8.
  ZTClkConnect(RgSchedDoNotRun, 0);
  ZTCpuRqstConnect(exec_port.board.CpuIntrHandler, 0);
  ZTCpuRqstInit();

  // 9.
  ApplicationInitedOK = init_application();
  // Without a linked application nothing may run, not even the master clock's
  // first pass: the start ends here, refused.
  if (ApplicationInitedOK == kNotLinked) {
    SendAppState(9, kNotRunning);
    SendAppState(18, kNotRunning);
    return kAppRefused;
  }

  // 10. Platform compatibility check.
  char part_number[40] = {};
  ZTGetFootprintPartNumber(part_number);
  part_number[sizeof part_number - 1] = '\0';
  if (platform_matches(part_number)) {
    SendAppState(3, "Footprint 7300-2185 (VxWorks version 6.9)");
  } else {
    SendAppEvent(6, "ERROR: Wrong footprint version installed.");
    char text[120];
    ZTIO_sprintf(text, sizeof text, "  The footprint is %s, expected 7300-2185", part_number);
    SendAppEvent(3, text);
    ApplicationInitedOK = -1;
  }

  // 11, 12.
  MThread = ZTOS_CreateProcess(SlipMonitorProcess, 4096, 40, "SlipMonitor", 0);
  ZTOS_ResumeProcess(MThread);
  RunMasterClockSched = ZTOS_CreateProcess(RunMasterClockProcess, 4096, 8, "MasterClockProcess", 0);

  // 13. No released process runs before the hook, the gate and the flag are set.
  ZTOS_SleepMillisec(10);
  ZTOS_TaskLock();
  if (ApplicationInitedOK == 0) ZTClkConnect(RgSchedDoRun, 0);
  ZTOS_FlushSemaphore(app_inited);
  if (ApplicationInitedOK == 0) ApplicationRunning = 1;
  ZTOS_TaskUnlock();

  // 14.
  CurrentAppState = 9;

  // 15.
  if (ApplicationInitedOK == 0) {
    exec_port.board.io_lock(0x8000);
    exec_port.board.WatchdogEnable();
    // The control runs; the message waits until the listeners created by the
    // start accept connections (or have reported that they cannot yet).
    for (int waited = 0; ListenersPending.load() != 0 && waited < kListenerWaitMs; waited += kListenerPollMs)
      ZTOS_SleepMillisec(kListenerPollMs);
    if (ListenersRefused.load() == 0) {
      SendAppState(9, "Application is running");
      return kAppStartOK;
    }
    // A listener this user may not bind: no tool and no plant master could
    // reach the control, and no retry can change that. The control halts as
    // at a slip (the stop then needs no permissive) and the start is refused,
    // so that the platform stops the module.
    ZTOS_TaskLock();
    halt_control();
    ZTOS_TaskUnlock();
    SendAppState(9, kNotRunning);
    SendAppState(18, kNotRunning);
    return kAppRefused;
  }

  // 16. The module stays started: a stop is needed before another start.
  SendAppState(9, kNotRunning);
  SendAppState(18, kNotRunning);
  ZTOS_SleepMillisec(4000);
  exec_port.service.TarnwickClose();
  return kAppRefused;
}

std::int32_t init_application() {
  // The application's memory and tables exist from the link on.
  if (exec_port.app.link() != 0) return kNotLinked;
  // The steps of the start run while the platform's tasks and the clock run:
  // between two of them, with nothing half-built, they get the CPU.
  platform::preempt_point();
  *exec_port.can.VmeMasterController = 1;
  init_blk_ram();
  platform::preempt_point();
  exec_port.storage.init_eeram();
  init_stest();
  exec_port.links.InitEthPorts();
  if (ZTGetAccountManagement() != 0) SendAppEvent(3, "Cyber Security Enabled");
  exec_port.links.init_devs();
  TTYTaskPid = ZTOS_CreateProcess(TtyTaskProcess, 8192, 40, "ttytask", 0);
  ZTOS_ResumeProcess(TTYTaskPid);
  FRTimeTaskPid = ZTOS_CreateProcess(exec_sched.FRTimeTask, 4096, 251, "FRTimeTask", 0);
  ZTOS_ResumeProcess(FRTimeTaskPid);
  exec_port.links.ZTIO_devPuts(0, "System Initializing");
  exec_port.links.ZTIO_devPutc(0, 12);
  exec_port.board.init_io();
  SendAppEvent(12, "");
  exec_sched.init_blks();
  init_service();
  exec_port.storage.update_ee();
  return 0;
}

std::uint32_t tRGEnd() {
  // 1.
  if (ApplicationIsNotStopped == 0) {
    CurrentAppState = 10;
    SendAppState(10, "Application is stopped");
  }

  // 2. Refusal while running without the stop permissive.
  if (SYS_INFO_STOP_PER == 0 && ApplicationRunning == 1) {
    SendAppState(3, kStopRefused);
    platform::console_printf("%s\n", kStopRefused);
    return kAppRefused;
  }

  // 3.
  CurrentAppState = 17;
  SendAppState(17, "Application is stopping");
  ApplicationRunning = 0;
  platform::console_printf("Begin tRGEnd\n");

  // 4, 5.
  AllRtCanNtwGoPreOperational();
  exec_port.board.Vanta_application_stop_tasks();
  exec_port.board.io_lock(0x7FFF);

  // 6, 7.
  ZTClkDisconnect();
  ZTOS_SleepMillisec(200);

  // 8 - 10.
  exec_sched.DeleteRateGroups();
  ShutdownApplicationMemory();
  exec_sched.DisconnectMsCanInt();

  // 11. "ttytask" is deleted under the SPI bus semaphore, never in a save.
  if (TTYTaskPid != 0) {
    YV_WaitSpi5Sem();
    lock_when_no_save();
    ZTOS_KillProcess(TTYTaskPid);
    TTYTaskPid = 0;
    ZTOS_TaskUnlock();
    YV_SignalSpi5Sem();
  }

  // 12.
  ZTOS_SleepMillisec(1000);
  ZTCleanup();

  // 13.
  lock_when_no_save();
  for (int i = 0; i < kModProcessSlots; ++i) {
    kill_positive(exec_port.modbus.modSPid[i]);
    kill_positive(exec_port.modbus.modMPid[i]);
  }
  kill_positive(_tcpscan);
  ZTOS_TaskUnlock();

  // 14.
  exec_port.service.TarnwickClose();
  exec_port.links.DeleteDevs();

  // 15.
  ApplicationIsRunning = kHeartbeatStopped;
  heartbeatEnded = true;

  // 16.
  CurrentAppState = 10;
  SendAppState(10, "Application is stopped");

  // 17. Let the ring drain, at most 40 s. It is looked at every 50 ms so that
  // a ring the monitor has emptied ends the wait at once.
  for (int i = 0; i < 40 * 20; ++i) {
    ZTOS_SleepMillisec(50);
    if (AppEventEmpty(1) == 1) break;
  }

  // 18.
  if (app_inited) ZTOS_CloseSemaphore(app_inited);
  app_inited = 0;
  kill_nonzero(AppEventMonitorPID);
  kill_nonzero(MThread);
  kill_nonzero(RunMasterClockSched);

  // 19.
  ApplicationIsNotStopped = 0;
  platform::console_printf("tRGEnd Done\n");
  return kAppStartOK;
}

void ShutdownApplicationMemory() {
  kill_positive(MASTER_CHASS_T92_4821pid);
  exec_sched.KillTaskTimes(10);
  kill_nonzero(LogEventMonitorPID);
  kill_positive(CANOPEN_QKTSlowMsgPid0);
  kill_positive(QKT_Tx_Rcv_IdentityPid0);
  exec_port.can.CanOpenClose(0);
  ZTCanLed1Off();
  exec_port.can.CanOpenClose(2);
  kill_nonzero(DATALOG_FAST_DLOG_17894pid);
  free_block(DATALOG_FAST_DLOG_17894_SAptr, kFastDataLogBytes);
  exec_port.can.CanOpenClose(1);
  ZTCanLed2Off();
  kill_nonzero(COND_MON_NV_MEM_LOG_17753pid);
  kill_nonzero(_scan_tcpPid);
  kill_nonzero(DATA_LOG_M_pid);
  free_block(DATA_LOG_M_MEMORY_START, DATA_LOG_M_MEMORY_SIZE);
  kill_nonzero(FRTimeTaskPid);
}

int RgSchedDoRun(std::intptr_t) {
  exec_port.board.UpdateVantaDITimeStamp();
  ZTOS_ResumeProcess(RunMasterClockSched);
  return 0;
}

int RgSchedDoNotRun(std::intptr_t) { return static_cast<int>(exec_sched.UpdateClockTime()); }

void RunMasterClockProcess(std::intptr_t) {
  for (;;) {
    exec_sched.MasterClockSched();
    ZTOS_SuspendProcess(ZTOS_GetCurrentProcessid());
  }
}

void Slip_Error(std::int32_t period_ms) {
  if (SlipSent == 0) SlipSent = period_ms;
  halt_control();
  SendAppState(18, kNotRunning);
}

void SlipMonitor(std::intptr_t) {
  ZTOS_SleepMillisec(1000);
  SYS_INFO_RG_SLIP = 0;
  for (;;) {
    if (SlipSent != 0) {
      const std::int32_t period = SlipSent;
      char text[80];
      ZTIO_sprintf(text, sizeof text, "RateGroup%d Slip detected, all I/O is disabled", period);
      SendAppEvent(6, text);
      platform::console_printf("\nRateGroup Slip #%d\n\n", period);
      SlipSent = 0;
      SYS_INFO_RG_SLIP = 1;
      *exec_sched.AllRgExecutedwMMM = 0;
    }
    if (!heartbeatEnded) ApplicationIsRunning = kHeartbeatRunning;
    ZTOS_SleepMillisec(100);
  }
}

std::int32_t RGStartsFreerunThread() {
  MASTER_CHASS_T92_4821pid =
      ZTOS_CreateProcess(exec_port.links.MASTER_CHASS_T92_4821, 8192, 39, "__MASTER_CHASS_T92_4821", 0);
  return ZTOS_ResumeProcess(MASTER_CHASS_T92_4821pid);
}

// ---- Small hooks ---------------------------------------------------------------

void load_conf_values() {}
void init_service() {}
void init_stest() {}
void AllRtCanNtwGoPreOperational() {}
void CheckSIOControlPrams() {}
void resync_ftios() {}
void resync_control() {}
void ft_rmt_run() {}
void init_ll_ram() {}
void reinit_rtc() {}
void reset_sio4c() {}
void ActCorrReloadResync() {}
void Coder_New_App_ee_init() {}
void reset_io_modules() {}
void KillEthernetStatusMonitorProcess() {}
void ResumeRateGroups() {}
void PublishRGFrameCounts() {}
void GetRGFrameCounts() {}
void RavixComStartDPRam() {}
void mft_broadcast() {}
void SignalIOPflags() {}
void StartRTNs() {}
void RTN1SignalMFT() {}
void reset_borea_modules() {}
void disableComm() {}
void restoreComm() {}
void StopAllSpiSequences() {}
std::int32_t resync_rmts() { return 0; }
std::int32_t CheckRGFrameCounts() { return 0; }
std::int32_t ConvertToSlot() { return 0; }
std::int32_t GenRedundantChecksum() { return 0; }
std::int32_t StartActCorrectionBlock() { return -1; }
std::int32_t SendSysMessage(std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t) { return 1; }
std::int32_t get_real_time1(std::int32_t value) { return value; }
void init_first_dbug_service() { FIRST_DBUG_HDR_INDEX = 1; }

std::int32_t tunable_print = 0;
void check_service_print() { tunable_print = 0; }

std::int32_t serv_ports_used[5] = {};
void set_service_pwds() {
  for (std::int32_t& word : serv_ports_used) word = 0;
}

std::uint32_t clear_screen(std::int32_t dev) { return ZTIO_devControl(dev, 12, 0, 0); }
std::uint32_t gotoxy(std::int32_t dev, std::int32_t x, std::int32_t y) { return ZTIO_devControl(dev, 11, x, y); }
std::uint32_t clear_line(std::int32_t dev, std::int32_t line) { return ZTIO_devControl(dev, 13, line, 0); }

std::int32_t key_broadcast() {
  if (++keyBroadcastCount > 200) keyBroadcastCount = 0;
  return keyBroadcastCount;
}
