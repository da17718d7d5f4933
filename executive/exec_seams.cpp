#include "executive/exec_seams.h"

#include <cstdio>
#include <map>
#include <mutex>

#include "executive/app_memory.h"
#include "executive/master_clock.h"
#include "executive/startup_list.h"
#include "executive/task_times.h"
#include "platform/ztosproc.h"

namespace {

struct Recorder {
  std::mutex m;
  std::vector<std::string> calls;
  std::map<std::string, int> counts;
};

Recorder& recorder() {
  static Recorder r;
  return r;
}

void record(const std::string& call) {
  Recorder& r = recorder();
  std::lock_guard<std::mutex> lk(r.m);
  r.calls.push_back(call);
}

void count(const std::string& name) {
  Recorder& r = recorder();
  std::lock_guard<std::mutex> lk(r.m);
  ++r.counts[name];
}

std::string hex(std::uint32_t value) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%X", value);
  return buf;
}

// A stand-in process body: it stays suspended.
void idle_process() {
  for (;;) ZTOS_SuspendProcess(ZTOS_GetCurrentProcessid());
}

// A stand-in process that ends at once, as the board's monitors do once the
// application no longer runs.
void ending_process(std::intptr_t) {}

std::int32_t modSPid_standin[kModProcessSlots];
std::int32_t modMPid_standin[kModProcessSlots];
std::uint32_t VmeMasterController_standin = 0;

// Words and buffers the stand-ins of the board and CAN tables point at.
struct StandinWords {
  std::uint32_t VantaTssUsed[2];
  std::uint32_t LoEventLatch, HiEventLatch;
  TimerValue TimeStampClockVanta;
  std::uint32_t TimeStampMsCntrVanta;
  std::int32_t COisused[3];
  std::uint8_t RxPdoBufferB[kRxPdoRecordsB * kRxPdoRecordBytes];
  std::uint8_t NmtCanMessageBuffer[3][16];
} standin_words;

DeviceSeam default_devices() {
  return {
      [] { record("init_devs"); return std::int32_t{0}; },
      [] { record("DeleteDevs"); return std::int32_t{0}; },
      [](std::int32_t dev, const char* text) {
        record("ZTIO_devPuts " + std::to_string(dev) + " " + text);
        return std::uint32_t{0};
      },
      [](std::int32_t dev, std::int32_t ch) {
        record("ZTIO_devPutc " + std::to_string(dev) + " " + std::to_string(ch));
        return std::uint32_t{1};
      },
  };
}

FileSeam default_files() {
  return {[](const char* path) { record(std::string("ioDefPathSet \"") + path + "\""); }};
}

BoardSeam default_board() {
  return {
      [](std::intptr_t) { record("CpuIntrHandler"); return 0; },
      [] { record("init_io"); },
      [](std::uint32_t mask) { record("io_lock " + hex(mask)); },
      [] { record("WatchdogEnable"); },
      [] { record("Vanta_application_stop_tasks"); },
      [] { count("UpdateVantaDITimeStamp"); },
      [] { record("Assert_IOLOCK"); },
  };
}

SavedValuesSeam default_saved() {
  return {[] { record("init_eeram"); }, [] { record("update_ee"); }};
}

ServiceSeam default_service() {
  return {[] { record("TarnwickClose"); }, [] { record("RestartControl"); }};
}

CanSeam default_can() {
  return {[](std::int32_t port) { record("CanOpenClose " + std::to_string(port)); },
          &VmeMasterController_standin};
}

ModbusSeam default_modbus() { return {modSPid_standin, modMPid_standin}; }

LinksSeam default_links() {
  return {[] { record("InitEthPorts"); }, [] { count("CheckTTYControlPrams"); },
          [](std::intptr_t) { idle_process(); }};
}

BoardIoSeam default_board_io() {
  StandinWords& w = standin_words;
  return {
      [](std::int32_t) { count("ReadBooleanInput"); return std::int32_t{0}; },
      [](std::int32_t) { count("GatherVantaSrcRetReadback"); },
      [](std::int32_t, float) { count("WriteVantaActOut"); },
      [](std::int32_t) { return 0.0f; },
      [](std::int32_t, float) { count("WriteAnalogOut"); },
      [](std::int32_t, std::int32_t) { count("WriteBooleanOutput"); },
      [](std::int32_t, std::int32_t*) { count("ReadVantaAnalogIn"); return 0.0f; },
      [] { count("GetFpgaAdcFault"); return std::int32_t{0}; },
      [] { count("ReadVantaEstop"); return std::int32_t{0}; },
      [](std::int32_t channel) { count("FilterVantaTss " + std::to_string(channel)); },
      w.VantaTssUsed,
      &w.LoEventLatch,
      &w.HiEventLatch,
      &w.TimeStampClockVanta,
      &w.TimeStampMsCntrVanta,
      [](std::int32_t channel) { record("InitVantaTss " + std::to_string(channel)); },
      [] { record("InitVantaPSMon"); return std::int32_t{1}; },
      ending_process,
      ending_process,
      ending_process,
  };
}

CanIoSeam default_can_io() {
  StandinWords& w = standin_words;
  return {
      [](std::int32_t port, std::int32_t) { count("CanOpen " + std::to_string(port)); return std::int32_t{0}; },
      [](std::int32_t port, std::uint32_t, void*, std::uint16_t) {
        count("CanOpenSendNmtNow " + std::to_string(port));
        return std::int32_t{0};
      },
      w.COisused,
      w.RxPdoBufferB,
      w.NmtCanMessageBuffer[0],
      w.NmtCanMessageBuffer[1],
      w.NmtCanMessageBuffer[2],
      [] { return std::int32_t{3}; },
      [] { record("init_can_protocols"); },
      [](std::intptr_t) { idle_process(); },
      [](std::intptr_t) { idle_process(); },
  };
}

DataLogSeam default_datalog() {
  return {
      [] { count("populate_R10Data_Log_Values"); },
      [] { count("populate_R20Data_Log_Values"); },
      [] { count("populate_R40Data_Log_Values"); },
      [] { count("populate_R80Data_Log_Values"); },
      [] { count("populate_R160Data_Log_Values"); },
      [] { count("UpdateDataLogOutputValues"); },
      [] { record("LoadStaticDATA_LOG_M_Configuration"); },
      [](std::intptr_t) { idle_process(); },
      [](std::intptr_t) { idle_process(); },
      [](std::intptr_t) { idle_process(); },
      [](std::intptr_t) { idle_process(); },
      [] { record("copy_ControlID"); },
      [] { count("DATALOG_FAST_DLOG_17894_Collect"); },
  };
}

StartListSeam default_start_list() {
  return {
      [] { record("wire_R10_pid_records"); },
      [] { record("wire_slow_pid_records"); },
      [](std::int32_t dev) { record("sio_control " + std::to_string(dev)); },
      [](std::intptr_t) { idle_process(); },
      [](std::int32_t instance) { record("modbus " + std::to_string(instance)); },
      [](std::int32_t instance) { record("modmstr " + std::to_string(instance)); },
      [] { record("set_ChangeTokenHandle"); },
      [](std::int32_t tcp, std::int32_t serial, std::uint8_t r, std::uint8_t w, std::uint8_t u) {
        record("InitializeTarnwick " + std::to_string(tcp) + " " + std::to_string(serial) + " " + std::to_string(r) +
               " " + std::to_string(w) + " " + std::to_string(u));
        return std::int32_t{0};
      },
  };
}

SchedulerSeam default_sched() {
  return {
      MasterClockSched, UpdateClockTime, init_blks, [] { DeleteRateGroups(); }, DisconnectMsCanInt,
      FRTimeTask,       KillTaskTimes,   &AllRgExecutedwMMM,
  };
}

SchedulerSeam standin_sched() {
  return {
      [] { count("MasterClockSched"); },
      [] {
        count("UpdateClockTime");
        return ZTGetTimer();
      },
      [] { record("init_blks"); },
      [] { record("DeleteRateGroups"); },
      [] { record("DisconnectMsCanInt"); },
      [](std::intptr_t) { idle_process(); },
      [](std::int32_t n) { record("KillTaskTimes " + std::to_string(n)); },
      &AllRgExecutedwMMM,
  };
}

}  // namespace

DeviceSeam exec_devices = default_devices();
FileSeam exec_files = default_files();
BoardSeam exec_board = default_board();
// Without a loader the application is the one a test has linked.
ApplicationSeam exec_app = {[] { return std::int32_t{0}; }};
SavedValuesSeam exec_saved = default_saved();
ServiceSeam exec_service = default_service();
CanSeam exec_can = default_can();
ModbusSeam exec_modbus = default_modbus();
LinksSeam exec_links = default_links();
SchedulerSeam exec_sched = default_sched();
BoardIoSeam exec_board_io = default_board_io();
CanIoSeam exec_can_io = default_can_io();
DataLogSeam exec_datalog = default_datalog();
StartListSeam exec_start_list = default_start_list();

SchedulerSeam exec_sched_standins() { return standin_sched(); }

void exec_seams_reset() {
  exec_devices = default_devices();
  exec_files = default_files();
  exec_board = default_board();
  exec_app = {[] { return std::int32_t{0}; }};
  exec_saved = default_saved();
  exec_service = default_service();
  exec_can = default_can();
  exec_modbus = default_modbus();
  exec_links = default_links();
  exec_sched = default_sched();
  exec_board_io = default_board_io();
  exec_can_io = default_can_io();
  exec_datalog = default_datalog();
  exec_start_list = default_start_list();
  standin_words = {};
  for (int i = 0; i < kModProcessSlots; ++i) modSPid_standin[i] = modMPid_standin[i] = 0;
  VmeMasterController_standin = 0;
  AllRgExecutedwMMM = 0;
  Recorder& r = recorder();
  std::lock_guard<std::mutex> lk(r.m);
  r.calls.clear();
  r.counts.clear();
}

std::vector<std::string> exec_seam_calls() {
  Recorder& r = recorder();
  std::lock_guard<std::mutex> lk(r.m);
  return r.calls;
}

int exec_seam_count(const std::string& name) {
  Recorder& r = recorder();
  std::lock_guard<std::mutex> lk(r.m);
  auto it = r.counts.find(name);
  return it == r.counts.end() ? 0 : it->second;
}
