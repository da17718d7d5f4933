#include "executive/exec_seams.h"

#include <cstdio>
#include <map>
#include <mutex>

#include "executive/app_memory.h"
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

void count(const char* name) {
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

std::int32_t modSPid_standin[kModProcessSlots];
std::int32_t modMPid_standin[kModProcessSlots];
std::uint32_t VmeMasterController_standin = 0;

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

SchedulerSeam default_sched() {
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
SavedValuesSeam exec_saved = default_saved();
ServiceSeam exec_service = default_service();
CanSeam exec_can = default_can();
ModbusSeam exec_modbus = default_modbus();
LinksSeam exec_links = default_links();
SchedulerSeam exec_sched = default_sched();

void exec_seams_reset() {
  exec_devices = default_devices();
  exec_files = default_files();
  exec_board = default_board();
  exec_saved = default_saved();
  exec_service = default_service();
  exec_can = default_can();
  exec_modbus = default_modbus();
  exec_links = default_links();
  exec_sched = default_sched();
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
