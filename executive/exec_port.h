// The executive's port: what its start, stop, rate-group passes and
// housekeeping need from the runtime subsystems around it.
//
// The executive sits below the board I/O, saved values and logs, the service
// protocol, CAN, Modbus and the communication links, so it reaches them
// through one struct of function pointers and word addresses, in one part per
// neighbour. The loader fills it once, before the start, in one function
// written with designated initializers (loader/module_bindings.cpp): a hook
// added here and left out there fails the build, since missing initializers
// are errors; `port_unbound` (executive/port_check.h) names any hook still
// empty, and the loader fails the start on it.
//
// The port has no default: a program that runs the executive without its
// subsystems (the tests and benchmarks) installs one of its own.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "executive/app_types.h"
#include "platform/platform_services.h"
#include "platform/ztosproc.h"

inline constexpr int kRxPdoRecordsB = 13;
inline constexpr int kRxPdoRecordBytes = 9;  // new-data flag, then 8 data bytes
inline constexpr int kModProcessSlots = 200;

struct ExecutivePort {
  // The board: its I/O lock, interrupts and monitors, the reads and writes of
  // the rate groups' I/O, and its speed channels.
  struct Board {
    ZTIntRoutine CpuIntrHandler;  // CPU request interrupt (power fail, watchdog)
    void (*init_io)();
    void (*io_lock)(std::uint32_t mask);  // 0x8000 releases, 0x7FFF locks the outputs
    void (*WatchdogEnable)();
    void (*Vanta_application_stop_tasks)();  // LEDs of a stopped application
    void (*UpdateVantaDITimeStamp)();        // every 5 ms tick, interrupt context
    void (*Assert_IOLOCK)();
    std::int32_t (*ReadBooleanInput)(std::int32_t input);  // 1 or 0
    void (*GatherVantaSrcRetReadback)(std::int32_t channel);
    void (*WriteVantaActOut)(std::int32_t channel, float counts);
    float (*VantaActDrive)(std::int32_t channel);  // drive value of actuator record `channel`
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
    // Start-up: a speed channel's initialisation and its monitor process; the
    // supply monitors, the product model and the chassis status process.
    void (*start_speed_channel)(std::int32_t channel);
    void (*start_chassis_status)();
  };

  // Storage: the saved values, the data logs' samplers and processes, the event
  // and condition-monitor logs.
  struct Storage {
    void (*init_eeram)();
    void (*update_ee)();
    void (*populate_R10Data_Log_Values)();
    void (*populate_R20Data_Log_Values)();
    void (*populate_R40Data_Log_Values)();
    void (*populate_R80Data_Log_Values)();
    void (*populate_R160Data_Log_Values)();
    void (*UpdateDataLogOutputValues)();
    void (*start_event_log)();  // start-up: the event log's process
    void (*copy_ControlID)();  // ram_ControlID := ee_ControlID (31 characters at most)
    void (*DATALOG_FAST_DLOG_17894_Collect)();  // the fast log's collecting step, from its block's pass
    // Start-up: the fast data log's memory (before the blocks' initial values),
    // then the fast data log's, the value log's and the trend data log's
    // processes, each with what it needs first.
    void (*take_fast_log_memory)();
    void (*start_fast_log)();
    void (*start_value_log)();
    void (*start_trend_log)();
  };

  // The service protocol.
  struct Service {
    void (*TarnwickClose)();
    void (*RestartControl)();
    void (*set_ChangeTokenHandle)();  // the value handle of IFACE_MODE.TARNWICK.LOCK_WRITE
    std::int32_t (*InitializeTarnwick)(std::int32_t tcp, std::int32_t serial_ports, std::uint8_t read_level,
                                       std::uint8_t write_level, std::uint8_t user_level);
    void (*identification_texts)();  // start-up: the identification texts the interface shows
  };

  // CANopen: the stack's start-up and periodic calls, its buffers (kRxPdoRecordsB
  // records of network B) and processes.
  struct Can {
    void (*CanOpenClose)(std::int32_t port);
    std::uint32_t* VmeMasterController;
    std::int32_t (*CanOpen)(std::int32_t port, std::int32_t period_ms);
    std::int32_t (*CanOpenSendNmtNow)(std::int32_t port, std::uint32_t cob_id, void* frame, std::uint16_t length);
    std::int32_t* COisused;      // in-use word of networks A, B, C
    std::uint8_t* RxPdoBufferB;  // kRxPdoRecordsB records of kRxPdoRecordBytes
    void* NmtCanMessageBufferA;  // the prepared SYNC frame of each network
    void* NmtCanMessageBufferB;
    void* NmtCanMessageBufferC;
    void (*show_version)(std::int32_t port);  // start-up: the stack's version in port `port`'s pin
    void (*init_can_protocols)();
    void (*start_positioner_processes)();  // start-up: the positioners' slow-message and identity processes
  };

  // Modbus: the process tables of the slave and master instances
  // (kModProcessSlots ids each), the TCP scanner and the instances the start-up list starts.
  struct Modbus {
    std::int32_t* modSPid;
    std::int32_t* modMPid;
    void (*start_scan_tcp)();  // start-up: the Modbus TCP listener's process
    void (*modbus_slave)(std::int32_t instance);   // starts slave instance 5 ... 8 with its tables
    void (*modbus_master)(std::int32_t instance);  // starts master instance 3 or 4 with its tables
  };

  // The devices and communication links: the device table and its writes, the
  // network and serial settings, the chassis supervision thread.
  struct Links {
    std::int32_t (*init_devs)();
    std::int32_t (*DeleteDevs)();
    std::uint32_t (*ZTIO_devPuts)(std::int32_t dev, const char* text);
    std::uint32_t (*ZTIO_devPutc)(std::int32_t dev, std::int32_t ch);
    void (*InitEthPorts)();
    void (*CheckTTYControlPrams)();
    void (*port_devices)();  // start-up: the ports' device numbers, the serial port's settings
    void (*MASTER_CHASS_T92_4821)(std::intptr_t arg);  // the free-running chassis thread
  };

  // The application: linked before its first pass (the loader links every
  // registered sheet). 0 when linked; anything else stops the start.
  struct Application {
    std::int32_t (*link)();
  };

  Board board;
  Storage storage;
  Service service;
  Can can;
  Modbus modbus;
  Links links;
  Application app;
};

extern ExecutivePort exec_port;

// "executive port, <part>: hook <n> of <count> is empty" for every hook that
// holds no address.
std::vector<std::string> exec_port_unbound();

// The master clock, rate groups, task timing and the generated start-up list:
// the executive's own functions (executive/master_clock.h,
// executive/task_times.h, executive/startup_list.h), called through this table
// so that a test can run the start and stop without them.
struct SchedulerHooks {
  void (*MasterClockSched)();
  std::uint32_t (*UpdateClockTime)();  // answers the platform timer value it read
  void (*init_blks)();
  void (*DeleteRateGroups)();
  void (*DisconnectMsCanInt)();
  void (*FRTimeTask)(std::intptr_t arg);
  void (*KillTaskTimes)(std::int32_t count);
  std::int32_t* AllRgExecutedwMMM;
};
extern SchedulerHooks exec_sched;
SchedulerHooks scheduler_own_hooks();
