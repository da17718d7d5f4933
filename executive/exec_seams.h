// Where the executive's start, stop and housekeeping reach the other subsystems.
//
// The executive sits below the runtime subsystems (board I/O, saved values,
// service protocol, CAN, Modbus, links) and below the rate-group scheduler's
// tables, so it calls them through one table of function pointers (or word
// addresses) per subsystem. Each table starts with recording stand-ins; a
// subsystem installs its own functions into its table when it is linked into
// the controller (the loader does this before the start).
//
// The stand-ins record every call by name, in order (exec_seam_calls), except
// the ones made every tick or every housekeeping cycle, which are only counted
// (exec_seam_count).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "host/platform_services.h"
#include "platform/app_running.h"  // ApplicationRunning: device writes are refused while it is 0

// Device table and device calls.
struct DeviceSeam {
  std::int32_t (*init_devs)();
  std::int32_t (*DeleteDevs)();
  std::uint32_t (*ZTIO_devPuts)(std::int32_t dev, const char* text);
  std::uint32_t (*ZTIO_devPutc)(std::int32_t dev, std::int32_t ch);
};

// The operating system's default I/O path.
struct FileSeam {
  void (*ioDefPathSet)(const char* path);
};

// Board I/O and the I/O lock.
struct BoardSeam {
  ZTIntRoutine CpuIntrHandler;  // CPU request interrupt (power fail, watchdog)
  void (*init_io)();
  void (*io_lock)(std::uint32_t mask);  // 0x8000 releases, 0x7FFF locks the outputs
  void (*WatchdogEnable)();
  void (*Vanta_application_stop_tasks)();  // LEDs of a stopped application
  void (*UpdateVantaDITimeStamp)();        // every 5 ms tick, interrupt context
  void (*Assert_IOLOCK)();
};

// Saved values.
struct SavedValuesSeam {
  void (*init_eeram)();
  void (*update_ee)();
};

// Service protocol.
struct ServiceSeam {
  void (*TarnwickClose)();
  void (*RestartControl)();
};

// CAN networks.
struct CanSeam {
  void (*CanOpenClose)(std::int32_t port);
  std::uint32_t* VmeMasterController;
};

// Modbus: the process tables of the slave and master instances (200 ids each).
inline constexpr int kModProcessSlots = 200;
struct ModbusSeam {
  std::int32_t* modSPid;
  std::int32_t* modMPid;
};

// Communication links.
struct LinksSeam {
  void (*InitEthPorts)();
  void (*CheckTTYControlPrams)();
  void (*MASTER_CHASS_T92_4821)(std::intptr_t arg);  // the free-running chassis thread
};

// Master clock, rate groups, task timing and the generated start-up list.
struct SchedulerSeam {
  void (*MasterClockSched)();
  std::uint32_t (*UpdateClockTime)();  // answers the platform timer value it read
  void (*init_blks)();
  void (*DeleteRateGroups)();
  void (*DisconnectMsCanInt)();
  void (*FRTimeTask)(std::intptr_t arg);
  void (*KillTaskTimes)(std::int32_t count);
  std::int32_t* AllRgExecutedwMMM;
};

extern DeviceSeam exec_devices;
extern FileSeam exec_files;
extern BoardSeam exec_board;
extern SavedValuesSeam exec_saved;
extern ServiceSeam exec_service;
extern CanSeam exec_can;
extern ModbusSeam exec_modbus;
extern LinksSeam exec_links;
extern SchedulerSeam exec_sched;

// Every table back to its stand-ins; recorded calls and counts cleared.
void exec_seams_reset();
// Calls recorded by the stand-ins, in order ("init_io", "io_lock 0x8000", ...).
std::vector<std::string> exec_seam_calls();
// How often a counted stand-in ran ("MasterClockSched", "UpdateClockTime",
// "UpdateVantaDITimeStamp", "CheckTTYControlPrams").
int exec_seam_count(const std::string& name);
