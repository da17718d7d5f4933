// Start and stop of the module.
//
// The platform starts the application with tRGStart and stops it with tRGEnd,
// both from a process of its own. The start creates the executive's processes,
// initialises every subsystem (init_application), checks that the platform is
// the one the module was built for, and opens the start gate "app_inited" on
// which nearly every process waits before its loop. The stop takes everything
// down again in a fixed order, deleting each process by the id kept when it was
// created and returning the memory blocks taken at start.
//
// The 5 ms clock hooks: RgSchedDoNotRun only keeps the clock time; RgSchedDoRun
// resumes "MasterClockProcess", which runs one scheduler pass per resume.
#pragma once
#include <atomic>
#include <cstdint>

#include "platform/vxwsock2.h"  // ListenOutcome

// Results of tRGStart and tRGEnd.
inline constexpr std::uint32_t kAppStartOK = 0;
inline constexpr std::uint32_t kAppRefused = 0x80000000u;

// Heartbeat values of ApplicationIsRunning.
inline constexpr std::uint32_t kHeartbeatRunning = 0x12345678u;
inline constexpr std::uint32_t kHeartbeatStopped = 0x98765432u;

// Module state.
extern std::int32_t ApplicationIsNotStopped;  // 1 from the start until the stop has finished
extern std::int32_t ApplicationInitedOK;      // 0 success, -1 platform check failed
extern std::int32_t CurrentAppState;          // 7, 8, 9, 10 or 17
extern std::uint32_t ApplicationIsRunning;    // heartbeat for the platform
extern std::int32_t SlipSent;                 // period (ms) of the first overrun not yet reported
extern char OSReleaseDate[40];
extern char OSVersionNumber[40];

// Ids kept for the stop (0: none).
extern std::int32_t app_inited;  // the start gate
extern std::int32_t AppEventMonitorPID;
extern std::int32_t MThread;              // "SlipMonitor"
extern std::int32_t RunMasterClockSched;  // "MasterClockProcess"
extern std::int32_t TTYTaskPid;
extern std::int32_t FRTimeTaskPid;
extern std::int32_t _tcpscan;
// Processes and memory of other subsystems, which they record here when they
// create them so that the stop can return them.
extern std::int32_t MASTER_CHASS_T92_4821pid;  // "__MASTER_CHASS_T92_4821"
extern std::int32_t LogEventMonitorPID;
extern std::int32_t CANOPEN_QKTSlowMsgPid0;    // "_CANOPEN_QKTSlowMsgPid0"
extern std::int32_t QKT_Tx_Rcv_IdentityPid0;   // "_QKT_Tx_Rcv_IdentityPid0"
extern std::int32_t DATALOG_FAST_DLOG_17894pid;
extern void* DATALOG_FAST_DLOG_17894_SAptr;  // 0x800000 bytes of ZTOS_GetMem
// The fast data log's lines in that memory: NumLines lines of LineLength words,
// written through Aptr; LineOn points at the line flag TLineOn. using_data_log
// is 1 once the fast data log is set up.
extern std::int32_t DATALOG_FAST_DLOG_17894_NumLines;
extern std::int32_t DATALOG_FAST_DLOG_17894_LineLength;
extern std::uint32_t* DATALOG_FAST_DLOG_17894_Aptr;
extern std::int32_t* DATALOG_FAST_DLOG_17894_LineOn;
extern std::int32_t DATALOG_FAST_DLOG_17894_TLineOn;
extern std::int32_t using_data_log;
extern std::int32_t COND_MON_NV_MEM_LOG_17753pid;
extern std::int32_t _scan_tcpPid;
extern std::int32_t DATA_LOG_M_pid;
extern void* DATA_LOG_M_MEMORY_START;  // DATA_LOG_M_MEMORY_SIZE bytes of ZTOS_GetMem
extern std::uint32_t DATA_LOG_M_MEMORY_SIZE;

inline constexpr std::uint32_t kFastDataLogBytes = 0x800000;

// The TCP listeners a tool connects to that the start waits for: a listener's
// bit is set when its process is created and cleared once it listens, or has
// reported that its port cannot be bound (held: it keeps trying; refused: this
// user lacks the privilege to bind it, and its bit goes into ListenersRefused
// as well). The start sends "Application is running" once the word is 0, so
// that a service tool or a plant master that connects on that message is
// accepted; with a refused listener nothing could reach the control, and the
// start is refused instead.
inline constexpr std::uint32_t kServiceListenerPending = 1;
inline constexpr std::uint32_t kModbusTcpListenerPending = 2;
extern std::atomic<std::uint32_t> ListenersPending;
extern std::atomic<std::uint32_t> ListenersRefused;
inline void listener_pending(std::uint32_t bit) { ListenersPending.fetch_or(bit); }
inline void listener_settled(std::uint32_t bit) { ListenersPending.fetch_and(~bit); }

// A listener's report of an attempt to bind its port ("<what> P listening",
// "<what> P cannot be bound (reason): retrying", or, refused, the same with
// "not retrying" and what the user can do), whole on the console and as an
// event, whose text holds at most kAppEventTextBytes characters: a longer one
// has its reason cut at a word boundary and marked "...". The listener's bit
// is settled (and marked refused).
void report_listener(std::uint32_t bit, const char* what, std::uint16_t port, ListenOutcome outcome,
                     const char* reason);

std::uint32_t tRGStart();
std::uint32_t tRGEnd();
// Initialises every subsystem in order; always 0.
std::int32_t init_application();

// Clock hooks (interrupt context).
int RgSchedDoRun(std::intptr_t arg);
int RgSchedDoNotRun(std::intptr_t arg);
// Body of "MasterClockProcess": one scheduler pass per resume.
void RunMasterClockProcess(std::intptr_t arg);
// Overrun stop, called by the scheduler with interrupts locked (registered
// name "_Slip_Error").
void Slip_Error(std::int32_t period_ms);
// Body of "SlipMonitor": overrun reports and the heartbeat.
void SlipMonitor(std::intptr_t arg);
// Deletes the auxiliary processes of the other subsystems and returns their memory.
void ShutdownApplicationMemory();
// Creates the free-running chassis thread; the resume's result (registered name
// "_RGStartsFreerunThread").
std::int32_t RGStartsFreerunThread();

// Small hooks the platform and the runtime expect to find in the module.
void load_conf_values();  // "_load_conf_values"
void init_service();
void init_stest();
void AllRtCanNtwGoPreOperational();
void CheckSIOControlPrams();
void resync_ftios();
void resync_control();
void ft_rmt_run();
void init_ll_ram();
void reinit_rtc();
void reset_sio4c();
void ActCorrReloadResync();
void Coder_New_App_ee_init();
void reset_io_modules();
void KillEthernetStatusMonitorProcess();
void ResumeRateGroups();  // "_ResumeRateGroups"
void PublishRGFrameCounts();
void GetRGFrameCounts();
void RavixComStartDPRam();
void mft_broadcast();
void SignalIOPflags();
void StartRTNs();
void RTN1SignalMFT();  // "_RTN1SignalMFT"
void reset_borea_modules();
void disableComm();
void restoreComm();
void StopAllSpiSequences();
std::int32_t resync_rmts();
std::int32_t CheckRGFrameCounts();
std::int32_t ConvertToSlot();
std::int32_t GenRedundantChecksum();
std::int32_t StartActCorrectionBlock();
std::int32_t SendSysMessage(std::uint32_t code, std::uint32_t a, std::uint32_t b, std::uint32_t c);
std::int32_t get_real_time1(std::int32_t value);
void init_first_dbug_service();
// Whether tunables are printed on the service console; cleared by
// _check_service_print.
extern std::int32_t tunable_print;
void check_service_print();  // "_check_service_print"
// Service ports in use; zeroed by set_service_pwds (the saved values call it).
extern std::int32_t serv_ports_used[5];
void set_service_pwds();
// Screen control of a character device: control codes 12 (clear screen),
// 11 (cursor to x, y) and 13 (clear a line); each answers the control's result.
std::uint32_t clear_screen(std::int32_t dev);
std::uint32_t gotoxy(std::int32_t dev, std::int32_t x, std::int32_t y);
std::uint32_t clear_line(std::int32_t dev, std::int32_t line);
// Adds 1 to a private counter that returns to 0 when it exceeds 200; answers the counter.
std::int32_t key_broadcast();
