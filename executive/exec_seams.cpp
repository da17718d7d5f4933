#include "executive/exec_seams.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>

#include "executive/app_memory.h"
#include "executive/master_clock.h"
#include "executive/startup_list.h"
#include "executive/task_times.h"
#include "platform/ztosproc.h"

namespace {

// A counted call: one counter per call site (and per number, for the calls
// that name a channel or port), made and listed at its first call. The calls
// counted come at every tick, so a count costs no lock, no lookup and no text
// built. Stand-ins are called by the token's holder only, one at a time, so an
// add needs no atomic read-modify-write; the counter is atomic for the test
// thread that reads it.
struct Tally {
  explicit Tally(std::string text) : name(std::move(text)) {}
  void add() { n.store(n.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed); }
  std::string name;
  std::atomic<int> n{0};
};

// The mutex guards the call list and the list of counters, not the counts themselves, which are
// atomic. The counters sit in a deque because appending to it leaves references to its elements
// valid, and the count functions keep such references for the whole run.
struct Recorder {
  std::mutex m;
  std::vector<std::string> calls;
  std::deque<Tally> tallies;  // every counter made so far, each at its place for good
};

Recorder& recorder() {
  static Recorder r;
  return r;
}

// Appends under the lock, so the list holds calls from several threads in the order they got it.
// The list grows until the next reset, which is why calls that come at every tick go to a counter
// instead.
void record(const std::string& call) {
  Recorder& r = recorder();
  std::lock_guard<std::mutex> lk(r.m);
  r.calls.push_back(call);
}

// The counter of a name, found or made.
Tally& tally_named(const std::string& name) {
  // Search and creation happen under one lock, so two call sites that use the same name share one
  // counter and no name is listed twice.
  Recorder& r = recorder();
  std::lock_guard<std::mutex> lk(r.m);
  for (Tally& t : r.tallies)
    if (t.name == name) return t;
  return r.tallies.emplace_back(name);
}

// A call's name as a template argument, so that each name has its own counter.
template <std::size_t N> struct FixedName {
  // Left implicit so that a literal can be written directly as the template argument; a pointer to
  // a literal is not allowed there, so the characters are copied. N includes the terminating zero:
  // "CanOpen" gives N = 8, and text can be read as a C string.
  constexpr FixedName(const char (&s)[N]) { std::copy_n(s, N, text); }
  char text[N];
};

template <FixedName Name> void count() {
  // The lookup runs once per name; later calls go straight to the counter. The reference is never
  // renewed, so a counter must not be removed once it is made.
  static Tally& t = tally_named(Name.text);
  t.add();
}

// The call with its channel or port, counted under "<name> <number>".
template <FixedName Name> void count(std::int32_t number) {
  constexpr std::int32_t kNumbers = 8;  // made in advance; the rest are found by name
  // The first call for a name makes all eight counters, "<name> 0" to "<name> 7", so later calls
  // with these numbers take no lock. A counter made here but not yet used reads 0, just as an
  // unknown name does.
  static const std::array<Tally*, kNumbers> made = [] {
    std::array<Tally*, kNumbers> a{};
    for (std::int32_t i = 0; i < kNumbers; ++i) a[i] = &tally_named(std::string(Name.text) + " " + std::to_string(i));
    return a;
  }();
  // Number 1 under "FilterVantaTss" adds to the ready counter "FilterVantaTss 1"; number 9 or a
  // negative one builds its text and searches the list under the lock at each call.
  Tally& t = number >= 0 && number < kNumbers ? *made[number]
                                              : tally_named(std::string(Name.text) + " " + std::to_string(number));
  t.add();
}

// Upper-case digits without padding, so mask 0x7FFF is recorded as "io_lock 0x7FFF". The longest
// text, "0xFFFFFFFF", takes 11 bytes with its terminator and fits the buffer.
std::string hex(std::uint32_t value) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%X", value);
  return buf;
}

// A stand-in process body: it stays suspended.
void idle_process() {
  // The loop suspends the process again whenever something resumes it, so the body never returns.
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
  // 13 records of 9 bytes, 117 in all, the size exec_port.h gives for network B's records.
  std::uint8_t RxPdoBufferB[kRxPdoRecordsB * kRxPdoRecordBytes];
  std::uint8_t NmtCanMessageBuffer[3][16];
} standin_words;

// As in the tables below, the entries are given without names and must stand in the order of the
// struct's fields. The lambdas capture nothing, so each call of this function yields the same
// addresses; the comparison in exec_seams_standins_left depends on that.
DeviceSeam default_devices() {
  return {
      [] { record("init_devs"); return std::int32_t{0}; },
      [] { record("DeleteDevs"); return std::int32_t{0}; },
      [](std::int32_t dev, const char* text) {
        record("ZTIO_devPuts " + std::to_string(dev) + " " + text);
        // The lambda's return type is deduced from this value and must match the function
        // pointer's exactly, so the zero is written with its type.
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

// Only the time-stamp hook is counted, since it comes at every 5 ms tick and would add 200 texts a
// second to the call list; the others are recorded with their order.
BoardSeam default_board() {
  return {
      [](std::intptr_t) { record("CpuIntrHandler"); return 0; },
      [] { record("init_io"); },
      [](std::uint32_t mask) { record("io_lock " + hex(mask)); },
      [] { record("WatchdogEnable"); },
      [] { record("Vanta_application_stop_tasks"); },
      [] { count<"UpdateVantaDITimeStamp">(); },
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

// Hands out the two arrays themselves, so process ids written through the table stay there until
// the reset zeroes them.
ModbusSeam default_modbus() { return {modSPid_standin, modMPid_standin}; }

LinksSeam default_links() {
  return {[] { record("InitEthPorts"); }, [] { count<"CheckTTYControlPrams">(); },
          [](std::intptr_t) { idle_process(); }};
}

// Inputs read as 0 and the analog read leaves the caller's fault word untouched. Channels are
// counted together under one name except for FilterVantaTss, which has a counter per channel;
// VantaActDrive answers 0.0 and leaves no trace. The last three entries are process bodies that
// return at once.
BoardIoSeam default_board_io() {
  StandinWords& w = standin_words;
  return {
      [](std::int32_t) { count<"ReadBooleanInput">(); return std::int32_t{0}; },
      [](std::int32_t) { count<"GatherVantaSrcRetReadback">(); },
      [](std::int32_t, float) { count<"WriteVantaActOut">(); },
      [](std::int32_t) { return 0.0f; },
      [](std::int32_t, float) { count<"WriteAnalogOut">(); },
      [](std::int32_t, std::int32_t) { count<"WriteBooleanOutput">(); },
      [](std::int32_t, std::int32_t*) { count<"ReadVantaAnalogIn">(); return 0.0f; },
      [] { count<"GetFpgaAdcFault">(); return std::int32_t{0}; },
      [] { count<"ReadVantaEstop">(); return std::int32_t{0}; },
      [](std::int32_t channel) { count<"FilterVantaTss">(channel); },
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

// The in-use words start at 0 for all three networks, so a test that wants a network in use sets
// its word in standin_words through the COisused pointer.
CanIoSeam default_can_io() {
  StandinWords& w = standin_words;
  return {
      [](std::int32_t port, std::int32_t) { count<"CanOpen">(port); return std::int32_t{0}; },
      [](std::int32_t port, std::uint32_t, void*, std::uint16_t) {
        // Counted per port, as "CanOpenSendNmtNow 0" for port 0; the identifier, the frame and its
        // length are not kept.
        count<"CanOpenSendNmtNow">(port);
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

// Each rate group's sampler has its own counter, so a test can compare how often the groups ran.
// The log processes only stay suspended.
DataLogSeam default_datalog() {
  return {
      [] { count<"populate_R10Data_Log_Values">(); },
      [] { count<"populate_R20Data_Log_Values">(); },
      [] { count<"populate_R40Data_Log_Values">(); },
      [] { count<"populate_R80Data_Log_Values">(); },
      [] { count<"populate_R160Data_Log_Values">(); },
      [] { count<"UpdateDataLogOutputValues">(); },
      [] { record("LoadStaticDATA_LOG_M_Configuration"); },
      [](std::intptr_t) { idle_process(); },
      [](std::intptr_t) { idle_process(); },
      [](std::intptr_t) { idle_process(); },
      [](std::intptr_t) { idle_process(); },
      [] { record("copy_ControlID"); },
      [] { count<"DATALOG_FAST_DLOG_17894_Collect">(); },
  };
}

// Start-up steps are recorded with their arguments, so the call list shows both which instances
// were started and in what order.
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
        // to_string takes the 8-bit levels as integers, so a level of 2 is recorded as the digit 2
        // and not as a character code.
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

// Replaces the scheduler's functions but keeps the real AllRgExecutedwMMM word, so code that reads
// the flag through the table and code that reads it directly see the same value.
SchedulerSeam standin_sched() {
  return {
      [] { count<"MasterClockSched">(); },
      [] {
        count<"UpdateClockTime">();
        // The real timer value is passed on, so callers that work out elapsed time still see it
        // advance.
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

// Answers 0, which means linked, so the start goes on without linking anything.
ApplicationSeam default_app() {
  return {[] { return std::int32_t{0}; }};
}

}  // namespace

DeviceSeam exec_devices = default_devices();
FileSeam exec_files = default_files();
BoardSeam exec_board = default_board();
// Without a loader the application is the one a test has linked.
ApplicationSeam exec_app = default_app();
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

// Only builds the table; it takes effect once the caller assigns it to exec_sched, and
// exec_seams_reset puts the own functions back.
SchedulerSeam exec_sched_standins() { return standin_sched(); }

void exec_seams_reset() {
  exec_devices = default_devices();
  exec_files = default_files();
  exec_board = default_board();
  exec_app = default_app();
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
  // Both scheduler tables point at this word, so restoring the table alone would leave the flag of
  // an earlier run set.
  AllRgExecutedwMMM = 0;
  Recorder& r = recorder();
  std::lock_guard<std::mutex> lk(r.m);
  r.calls.clear();
  // Counters are set to zero and not erased, because the static references in the count functions
  // still point at them.
  for (Tally& t : r.tallies) t.n.store(0, std::memory_order_relaxed);
}

std::vector<std::string> exec_seam_calls() {
  Recorder& r = recorder();
  std::lock_guard<std::mutex> lk(r.m);
  return r.calls;
}

// Knows counters only: a call kept as text, such as "init_io", gives 0 here, as does a name never
// counted. Calls counted with a number need it in the name, so "CanOpen 1" finds a count where
// "CanOpen" gives 0.
int exec_seam_count(const std::string& name) {
  Recorder& r = recorder();
  std::lock_guard<std::mutex> lk(r.m);
  for (const Tally& t : r.tallies)
    if (t.name == name) return t.n.load(std::memory_order_relaxed);
  return 0;
}

// Each field of a table compared with the same field of its stand-in table.
// The field lists cover every byte of each table (checked by their sizes), so
// a field added to a table without a line here fails the static checks.
std::vector<std::string> exec_seams_standins_left() {
  std::vector<std::string> left;
  // Bytes of the current table compared so far; TC_SEAM_TABLE checks the sum and sets it back to
  // 0.
  std::size_t covered = 0;
  auto field = [&](const char* name, const void* now, const void* standin, std::size_t size) {
    covered += size;
    if (std::memcmp(now, standin, size) == 0) left.emplace_back(name);
  };
// Builds the reported name from the arguments: exec_can and CanOpenClose give
// "exec_can.CanOpenClose".
#define TC_SEAM(table, standin, member) \
  field(#table "." #member, &table.member, &standin.member, sizeof table.member)
// Must close each table's block. With 8-byte pointers the four fields of exec_devices add up to
// 32; leaving one out gives 24 and adds an entry to the answer, so the gap shows up when the
// function runs.
#define TC_SEAM_TABLE(table) \
  if (covered != sizeof table) left.emplace_back(#table ": fields not all checked"); \
  covered = 0
  {
    const DeviceSeam d = default_devices();
    TC_SEAM(exec_devices, d, init_devs);
    TC_SEAM(exec_devices, d, DeleteDevs);
    TC_SEAM(exec_devices, d, ZTIO_devPuts);
    TC_SEAM(exec_devices, d, ZTIO_devPutc);
    TC_SEAM_TABLE(exec_devices);
  }
  {
    const FileSeam d = default_files();
    TC_SEAM(exec_files, d, ioDefPathSet);
    TC_SEAM_TABLE(exec_files);
  }
  {
    const BoardSeam d = default_board();
    TC_SEAM(exec_board, d, CpuIntrHandler);
    TC_SEAM(exec_board, d, init_io);
    TC_SEAM(exec_board, d, io_lock);
    TC_SEAM(exec_board, d, WatchdogEnable);
    TC_SEAM(exec_board, d, Vanta_application_stop_tasks);
    TC_SEAM(exec_board, d, UpdateVantaDITimeStamp);
    TC_SEAM(exec_board, d, Assert_IOLOCK);
    TC_SEAM_TABLE(exec_board);
  }
  {
    const ApplicationSeam d = default_app();
    TC_SEAM(exec_app, d, link);
    TC_SEAM_TABLE(exec_app);
  }
  {
    const SavedValuesSeam d = default_saved();
    TC_SEAM(exec_saved, d, init_eeram);
    TC_SEAM(exec_saved, d, update_ee);
    TC_SEAM_TABLE(exec_saved);
  }
  {
    const ServiceSeam d = default_service();
    TC_SEAM(exec_service, d, TarnwickClose);
    TC_SEAM(exec_service, d, RestartControl);
    TC_SEAM_TABLE(exec_service);
  }
  {
    const CanSeam d = default_can();
    TC_SEAM(exec_can, d, CanOpenClose);
    TC_SEAM(exec_can, d, VmeMasterController);
    TC_SEAM_TABLE(exec_can);
  }
  {
    const ModbusSeam d = default_modbus();
    TC_SEAM(exec_modbus, d, modSPid);
    TC_SEAM(exec_modbus, d, modMPid);
    TC_SEAM_TABLE(exec_modbus);
  }
  {
    const LinksSeam d = default_links();
    TC_SEAM(exec_links, d, InitEthPorts);
    TC_SEAM(exec_links, d, CheckTTYControlPrams);
    TC_SEAM(exec_links, d, MASTER_CHASS_T92_4821);
    TC_SEAM_TABLE(exec_links);
  }
  {
    const BoardIoSeam d = default_board_io();
    TC_SEAM(exec_board_io, d, ReadBooleanInput);
    TC_SEAM(exec_board_io, d, GatherVantaSrcRetReadback);
    TC_SEAM(exec_board_io, d, WriteVantaActOut);
    TC_SEAM(exec_board_io, d, VantaActDrive);
    TC_SEAM(exec_board_io, d, WriteAnalogOut);
    TC_SEAM(exec_board_io, d, WriteBooleanOutput);
    TC_SEAM(exec_board_io, d, ReadVantaAnalogIn);
    TC_SEAM(exec_board_io, d, GetFpgaAdcFault);
    TC_SEAM(exec_board_io, d, ReadVantaEstop);
    TC_SEAM(exec_board_io, d, FilterVantaTss);
    TC_SEAM(exec_board_io, d, VantaTssUsed);
    TC_SEAM(exec_board_io, d, LoEventLatch);
    TC_SEAM(exec_board_io, d, HiEventLatch);
    TC_SEAM(exec_board_io, d, TimeStampClockVanta);
    TC_SEAM(exec_board_io, d, TimeStampMsCntrVanta);
    TC_SEAM(exec_board_io, d, InitVantaTss);
    TC_SEAM(exec_board_io, d, InitVantaPSMon);
    TC_SEAM(exec_board_io, d, VANTAT92_IO_TSS_01_4517OpenWireTest);
    TC_SEAM(exec_board_io, d, VANTAT92_IO_TSS_02_4520OpenWireTest);
    TC_SEAM(exec_board_io, d, VANTAT92_IO_CHASS_STATUS_4460Temp);
    TC_SEAM_TABLE(exec_board_io);
  }
  {
    const CanIoSeam d = default_can_io();
    TC_SEAM(exec_can_io, d, CanOpen);
    TC_SEAM(exec_can_io, d, CanOpenSendNmtNow);
    TC_SEAM(exec_can_io, d, COisused);
    TC_SEAM(exec_can_io, d, RxPdoBufferB);
    TC_SEAM(exec_can_io, d, NmtCanMessageBufferA);
    TC_SEAM(exec_can_io, d, NmtCanMessageBufferB);
    TC_SEAM(exec_can_io, d, NmtCanMessageBufferC);
    TC_SEAM(exec_can_io, d, CanVersion);
    TC_SEAM(exec_can_io, d, init_can_protocols);
    TC_SEAM(exec_can_io, d, CANOPEN_QKTSlowMsg0);
    TC_SEAM(exec_can_io, d, QKT_Tx_Rcv_Identity0);
    TC_SEAM_TABLE(exec_can_io);
  }
  {
    const DataLogSeam d = default_datalog();
    TC_SEAM(exec_datalog, d, populate_R10Data_Log_Values);
    TC_SEAM(exec_datalog, d, populate_R20Data_Log_Values);
    TC_SEAM(exec_datalog, d, populate_R40Data_Log_Values);
    TC_SEAM(exec_datalog, d, populate_R80Data_Log_Values);
    TC_SEAM(exec_datalog, d, populate_R160Data_Log_Values);
    TC_SEAM(exec_datalog, d, UpdateDataLogOutputValues);
    TC_SEAM(exec_datalog, d, LoadStaticDATA_LOG_M_Configuration);
    TC_SEAM(exec_datalog, d, DATA_LOG_M);
    TC_SEAM(exec_datalog, d, DATALOG_FAST_DLOG_17894);
    TC_SEAM(exec_datalog, d, LogEventMonitor);
    TC_SEAM(exec_datalog, d, COND_MON_NV_MEM_LOG_17753);
    TC_SEAM(exec_datalog, d, copy_ControlID);
    TC_SEAM(exec_datalog, d, DATALOG_FAST_DLOG_17894_Collect);
    TC_SEAM_TABLE(exec_datalog);
  }
  {
    const StartListSeam d = default_start_list();
    TC_SEAM(exec_start_list, d, wire_R10_pid_records);
    TC_SEAM(exec_start_list, d, wire_slow_pid_records);
    TC_SEAM(exec_start_list, d, sio_control);
    TC_SEAM(exec_start_list, d, scan_tcp);
    TC_SEAM(exec_start_list, d, modbus_slave);
    TC_SEAM(exec_start_list, d, modbus_master);
    TC_SEAM(exec_start_list, d, set_ChangeTokenHandle);
    TC_SEAM(exec_start_list, d, InitializeTarnwick);
    TC_SEAM_TABLE(exec_start_list);
  }
  {
    // The scheduler's table holds the executive's own functions by default:
    // only its recording stand-ins count as left in place.
    const SchedulerSeam d = standin_sched();
    TC_SEAM(exec_sched, d, MasterClockSched);
    TC_SEAM(exec_sched, d, UpdateClockTime);
    TC_SEAM(exec_sched, d, init_blks);
    TC_SEAM(exec_sched, d, DeleteRateGroups);
    TC_SEAM(exec_sched, d, DisconnectMsCanInt);
    TC_SEAM(exec_sched, d, FRTimeTask);
    TC_SEAM(exec_sched, d, KillTaskTimes);
    // Only the size is added: a comparison would find the pointers equal and report the field each
    // time, and without the size the table's sum would fall short.
    covered += sizeof exec_sched.AllRgExecutedwMMM;  // the same word either way
    TC_SEAM_TABLE(exec_sched);
  }
#undef TC_SEAM
#undef TC_SEAM_TABLE
  return left;
}
