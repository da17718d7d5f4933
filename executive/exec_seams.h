// Where the executive's start, stop and housekeeping reach the other subsystems.
//
// The executive sits below the runtime subsystems (board I/O, saved values,
// service protocol, CAN, Modbus, links) and below the rate-group scheduler's
// tables, so it calls them through one table of function pointers (or word
// addresses) per subsystem. Each table but the scheduler's (which holds the
// executive's own functions) starts with recording stand-ins; a subsystem
// installs its own functions into its table when it is linked into the
// controller (the loader does this before the start).
//
// The stand-ins record every call by name, in order (exec_seam_calls), except
// the ones made every tick or every housekeeping cycle, which are only counted
// (exec_seam_count).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "executive/app_types.h"
#include "platform/platform_services.h"
#include "platform/app_running.h"  // ApplicationRunning: device writes are refused while it is 0
#include "platform/ztosproc.h"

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

// The application: linked before its first pass (the loader links every
// registered sheet). 0 when linked; anything else stops the start.
struct ApplicationSeam {
  std::int32_t (*link)();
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

// Master clock, rate groups, task timing and the generated start-up list. By
// default the executive's own functions (executive/master_clock.h,
// executive/task_times.h, executive/startup_list.h).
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

// Board I/O of the scheduler's pass, the I/O gathers and the start-up list.
struct BoardIoSeam {
  std::int32_t (*ReadBooleanInput)(std::int32_t input);  // 1 or 0
  void (*GatherVantaSrcRetReadback)(std::int32_t channel);
  void (*WriteVantaActOut)(std::int32_t channel, float counts);
  float (*VantaActDrive)(std::int32_t channel);  // drive value of record `channel` of stVantaActData
  void (*WriteAnalogOut)(std::int32_t output, float counts);
  void (*WriteBooleanOutput)(std::int32_t relay, std::int32_t state);
  float (*ReadVantaAnalogIn)(std::int32_t channel, std::int32_t* fault);  // mA
  std::int32_t (*GetFpgaAdcFault)();
  std::int32_t (*ReadVantaEstop)();
  void (*FilterVantaTss)(std::int32_t channel);
  const std::uint32_t* VantaTssUsed;  // one flag per speed channel (two)
  const std::uint32_t* LoEventLatch;
  const std::uint32_t* HiEventLatch;
  TimerValue* TimeStampClockVanta;      // base of the discrete-input time stamps
  std::uint32_t* TimeStampMsCntrVanta;  // ms since that base
  void (*InitVantaTss)(std::int32_t channel);
  std::int32_t (*InitVantaPSMon)();
  ZTOS_ProcessEntry VANTAT92_IO_TSS_01_4517OpenWireTest;
  ZTOS_ProcessEntry VANTAT92_IO_TSS_02_4520OpenWireTest;
  ZTOS_ProcessEntry VANTAT92_IO_CHASS_STATUS_4460Temp;
};

// CANopen stack calls of the dispatchers, the gathers and the start-up list.
inline constexpr int kRxPdoRecordsB = 13;
inline constexpr int kRxPdoRecordBytes = 9;  // new-data flag, then 8 data bytes
struct CanIoSeam {
  std::int32_t (*CanOpen)(std::int32_t port, std::int32_t period_ms);
  std::int32_t (*CanOpenSendNmtNow)(std::int32_t port, std::uint32_t cob_id, void* frame,
                                    std::uint16_t length);
  std::int32_t* COisused;      // in-use word of networks A, B, C
  std::uint8_t* RxPdoBufferB;  // kRxPdoRecordsB records of kRxPdoRecordBytes
  void* NmtCanMessageBufferA;  // the prepared SYNC frame of each network
  void* NmtCanMessageBufferB;
  void* NmtCanMessageBufferC;
  std::int32_t (*CanVersion)();
  void (*init_can_protocols)();
  ZTOS_ProcessEntry CANOPEN_QKTSlowMsg0;
  ZTOS_ProcessEntry QKT_Tx_Rcv_Identity0;
};

// Data logging: the samplers of the dispatchers and the processes of the start-up list.
struct DataLogSeam {
  void (*populate_R10Data_Log_Values)();
  void (*populate_R20Data_Log_Values)();
  void (*populate_R40Data_Log_Values)();
  void (*populate_R80Data_Log_Values)();
  void (*populate_R160Data_Log_Values)();
  void (*UpdateDataLogOutputValues)();
  void (*LoadStaticDATA_LOG_M_Configuration)();
  ZTOS_ProcessEntry DATA_LOG_M;
  ZTOS_ProcessEntry DATALOG_FAST_DLOG_17894;
  ZTOS_ProcessEntry LogEventMonitor;
  ZTOS_ProcessEntry COND_MON_NV_MEM_LOG_17753;
  void (*copy_ControlID)();  // ram_ControlID := ee_ControlID (31 characters at most)
  void (*DATALOG_FAST_DLOG_17894_Collect)();  // the fast log's collecting step, from its block's pass
};

// The rest of the start-up list: block records, serial settings, Modbus
// instances and the service protocol.
struct StartListSeam {
  void (*wire_R10_pid_records)();   // the five 10 ms PIDs
  void (*wire_slow_pid_records)();  // the 20 and 80 ms PIDs
  void (*sio_control)(std::int32_t dev);
  ZTOS_ProcessEntry scan_tcp;
  void (*modbus_slave)(std::int32_t instance);   // starts slave instance 5 ... 8 with its tables
  void (*modbus_master)(std::int32_t instance);  // starts master instance 3 or 4 with its tables
  void (*set_ChangeTokenHandle)();  // the value handle of IFACE_MODE.TARNWICK.LOCK_WRITE
  std::int32_t (*InitializeTarnwick)(std::int32_t tcp, std::int32_t serial_ports, std::uint8_t read_level,
                                     std::uint8_t write_level, std::uint8_t user_level);
};

extern DeviceSeam exec_devices;
extern FileSeam exec_files;
extern BoardSeam exec_board;
extern ApplicationSeam exec_app;
extern SavedValuesSeam exec_saved;
extern ServiceSeam exec_service;
extern CanSeam exec_can;
extern ModbusSeam exec_modbus;
extern LinksSeam exec_links;
extern SchedulerSeam exec_sched;
extern BoardIoSeam exec_board_io;
extern CanIoSeam exec_can_io;
extern DataLogSeam exec_datalog;
extern StartListSeam exec_start_list;

// The scheduler table's recording stand-ins (exec_sched holds the executive's
// own functions by default): for tests of the start and stop alone.
SchedulerSeam exec_sched_standins();

// Every table back to its stand-ins; recorded calls and counts cleared.
void exec_seams_reset();
// Calls recorded by the stand-ins, in order ("init_io", "io_lock 0x8000", ...).
std::vector<std::string> exec_seam_calls();
// How often a counted stand-in ran ("MasterClockSched", "UpdateClockTime",
// "UpdateVantaDITimeStamp", "CheckTTYControlPrams", and the calls of the
// scheduler's pass, the gathers and the dispatchers: "ReadBooleanInput",
// "CanOpen 1", "populate_R20Data_Log_Values", ...).
int exec_seam_count(const std::string& name);
