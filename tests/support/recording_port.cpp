/*
 * Fills the executive's port tables with stand-alone hooks that mostly append a text to a list or
 * raise a per-name counter, then answer with a fixed value. One function builds each part of the
 * port, and record_exec_port() assigns them all, zeroes the words they point into and resets the
 * list and the counters. A static initializer makes the first such call, before main. The list and
 * the counters live in a single Recorder: its mutex covers the list and the finding or making of a
 * counter, while raising a counter already found takes no lock.
 */
#include "support/recording_port.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <deque>
#include <mutex>

#include "executive/app_memory.h"
#include "platform/ztosproc.h"

namespace {

// A counted call: one counter per call site (and per number, for the calls
// that name a channel or port), made and listed at its first call. The calls
// counted come at every tick, so a count costs no lock, no lookup and no text
// built. Hooks are called by the token's holder only, one at a time, so an
// add needs no atomic read-modify-write; the counter is atomic for the test
// thread that reads it.
struct Tally {
  explicit Tally(std::string text) : name(std::move(text)) {}
  void add() { n.store(n.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed); }
  std::string name;
  std::atomic<int> n{0};
};

struct Recorder {
  // Guards calls and the growth of tallies. The numbers inside the tallies are atomics and are
  // raised without it.
  std::mutex m;
  std::vector<std::string> calls;
  std::deque<Tally> tallies;  // every counter made so far, each at its place for good
};

// Built at first use, so it is ready even when a static initializer makes the first call.
Recorder& recorder() {
  static Recorder r;
  return r;
}

// The caller has already built the text, so the lock is held just for the append.
void record(const std::string& call) {
  Recorder& r = recorder();
  std::lock_guard<std::mutex> lk(r.m);
  r.calls.push_back(call);
}

// The counter of a name, found or made.
Tally& tally_named(const std::string& name) {
  // The search and the insertion share one lock; otherwise two first calls with the same name
  // could each make a counter and split the count. The returned reference is used after the lock
  // is gone, which works because a deque's emplace_back leaves existing elements where they are
  // and no code here erases one.
  Recorder& r = recorder();
  std::lock_guard<std::mutex> lk(r.m);
  for (Tally& t : r.tallies)
    if (t.name == name) return t;
  return r.tallies.emplace_back(name);
}

// A call's name as a template argument, so that each name has its own counter.
template <std::size_t N> struct FixedName {
  // N includes the literal's closing zero, so text is a complete C string: "CanOpen" gives N = 8.
  // The constructor must stay implicit for count<"CanOpen">() to compile.
  constexpr FixedName(const char (&s)[N]) { std::copy_n(s, N, text); }
  char text[N];
};

template <FixedName Name> void count() {
  // The name is looked up once, at the first call. Call sites with the same name share this
  // instantiation and therefore the same counter.
  static Tally& t = tally_named(Name.text);
  t.add();
}

// The call with its channel or port, counted under "<name> <number>".
template <FixedName Name> void count(std::int32_t number) {
  constexpr std::int32_t kNumbers = 8;  // made in advance; the rest are found by name
  // The first call with any number makes all eight counters, "<name> 0" to "<name> 7". Those not
  // yet used stand at 0, the same answer recorded_count() gives for a name it does not know.
  static const std::array<Tally*, kNumbers> made = [] {
    std::array<Tally*, kNumbers> a{};
    for (std::int32_t i = 0; i < kNumbers; ++i) a[i] = &tally_named(std::string(Name.text) + " " + std::to_string(i));
    return a;
  }();
  // Number 3 goes straight to made[3]. Numbers 8 or -1 fail the range test, so their text is built
  // and searched for under the lock at every call.
  Tally& t = number >= 0 && number < kNumbers ? *made[number]
                                              : tally_named(std::string(Name.text) + " " + std::to_string(number));
  t.add();
}

// Upper-case digits without padding: 32768 becomes "0x8000". The longest result, "0x" and eight
// digits with the closing zero, takes 11 of the 16 characters.
std::string hex(std::uint32_t value) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%X", value);
  return buf;
}

// A recording process body: it stays suspended.
void idle_process(std::intptr_t) {
  // The loop suspends the process again whenever something resumes it, so the body does not
  // return.
  for (;;) ZTOS_SuspendProcess(ZTOS_GetCurrentProcessid());
}

// The words and buffers the recording port points at.
struct Words {
  // These have static storage, so the addresses handed to the port stay valid for the whole
  // program and are the same after each reinstall.
  std::uint32_t VantaTssUsed[2];
  std::uint32_t LoEventLatch, HiEventLatch;
  TimerValue TimeStampClockVanta;
  std::uint32_t TimeStampMsCntrVanta;
  std::int32_t COisused[3];
  std::uint8_t RxPdoBufferB[kRxPdoRecordsB * kRxPdoRecordBytes];
  std::uint8_t NmtCanMessageBuffer[3][16];
  std::int32_t modSPid[kModProcessSlots];
  std::int32_t modMPid[kModProcessSlots];
  std::uint32_t VmeMasterController;
} words;

// The parts' hooks are set one by one: a hook that no test calls may stay
// empty.
ExecutivePort::Board recording_board() {
  ExecutivePort::Board p{};
  p.CpuIntrHandler = [](std::intptr_t) { record("CpuIntrHandler"); return 0; };
  p.init_io = [] { record("init_io"); };
  // The mask is part of the recorded text, so a test can tell one lock call from another.
  p.io_lock = [](std::uint32_t mask) { record("io_lock " + hex(mask)); };
  p.WatchdogEnable = [] { record("WatchdogEnable"); };
  p.Vanta_application_stop_tasks = [] { record("Vanta_application_stop_tasks"); };
  p.UpdateVantaDITimeStamp = [] { count<"UpdateVantaDITimeStamp">(); };
  p.Assert_IOLOCK = [] { record("Assert_IOLOCK"); };
  // The channel is dropped: reads of all channels add up under one name. FilterVantaTss below
  // keeps a count for each channel instead.
  p.ReadBooleanInput = [](std::int32_t) { count<"ReadBooleanInput">(); return std::int32_t{0}; };
  p.GatherVantaSrcRetReadback = [](std::int32_t) { count<"GatherVantaSrcRetReadback">(); };
  p.WriteVantaActOut = [](std::int32_t, float) { count<"WriteVantaActOut">(); };
  // Leaves no trace in the list or the counters; it just answers 0.
  p.VantaActDrive = [](std::int32_t) { return 0.0f; };
  p.WriteAnalogOut = [](std::int32_t, float) { count<"WriteAnalogOut">(); };
  p.WriteBooleanOutput = [](std::int32_t, std::int32_t) { count<"WriteBooleanOutput">(); };
  // The pointer argument is not written, so whatever the caller had stored there stays.
  p.ReadVantaAnalogIn = [](std::int32_t, std::int32_t*) { count<"ReadVantaAnalogIn">(); return 0.0f; };
  p.GetFpgaAdcFault = [] { count<"GetFpgaAdcFault">(); return std::int32_t{0}; };
  p.ReadVantaEstop = [] { count<"ReadVantaEstop">(); return std::int32_t{0}; };
  p.FilterVantaTss = [](std::int32_t channel) { count<"FilterVantaTss">(channel); };
  p.VantaTssUsed = words.VantaTssUsed;
  p.LoEventLatch = &words.LoEventLatch;
  p.HiEventLatch = &words.HiEventLatch;
  p.TimeStampClockVanta = &words.TimeStampClockVanta;
  p.TimeStampMsCntrVanta = &words.TimeStampMsCntrVanta;
  p.start_speed_channel = [](std::int32_t channel) { record("start_speed_channel " + std::to_string(channel)); };
  p.start_chassis_status = [] { record("start_chassis_status"); };
  return p;
}

ExecutivePort::Storage recording_storage() {
  ExecutivePort::Storage p{};
  p.init_eeram = [] { record("init_eeram"); };
  p.update_ee = [] { record("update_ee"); };
  p.populate_R10Data_Log_Values = [] { count<"populate_R10Data_Log_Values">(); };
  p.populate_R20Data_Log_Values = [] { count<"populate_R20Data_Log_Values">(); };
  p.populate_R40Data_Log_Values = [] { count<"populate_R40Data_Log_Values">(); };
  p.populate_R80Data_Log_Values = [] { count<"populate_R80Data_Log_Values">(); };
  p.populate_R160Data_Log_Values = [] { count<"populate_R160Data_Log_Values">(); };
  p.UpdateDataLogOutputValues = [] { count<"UpdateDataLogOutputValues">(); };
  p.start_event_log = [] { record("start_event_log"); };
  p.copy_ControlID = [] { record("copy_ControlID"); };
  p.DATALOG_FAST_DLOG_17894_Collect = [] { count<"DATALOG_FAST_DLOG_17894_Collect">(); };
  p.take_fast_log_memory = [] { record("take_fast_log_memory"); };
  p.start_fast_log = [] { record("start_fast_log"); };
  p.start_value_log = [] { record("start_value_log"); };
  p.start_trend_log = [] { record("start_trend_log"); };
  return p;
}

ExecutivePort::Service recording_service() {
  ExecutivePort::Service p{};
  p.TarnwickClose = [] { record("TarnwickClose"); };
  p.RestartControl = [] { record("RestartControl"); };
  p.set_ChangeTokenHandle = [] { record("set_ChangeTokenHandle"); };
  // std::to_string prints the three byte arguments as numbers, not as characters: the arguments 2,
  // 1, 0, 0, 1 are recorded as "InitializeTarnwick 2 1 0 0 1".
  p.InitializeTarnwick = [](std::int32_t tcp, std::int32_t serial, std::uint8_t r, std::uint8_t w, std::uint8_t u) {
    record("InitializeTarnwick " + std::to_string(tcp) + " " + std::to_string(serial) + " " + std::to_string(r) + " " +
           std::to_string(w) + " " + std::to_string(u));
    return std::int32_t{0};
  };
  p.identification_texts = [] { record("identification_texts"); };
  return p;
}

ExecutivePort::Can recording_can() {
  ExecutivePort::Can p{};
  p.CanOpenClose = [](std::int32_t port) { record("CanOpenClose " + std::to_string(port)); };
  p.VmeMasterController = &words.VmeMasterController;
  p.CanOpen = [](std::int32_t port, std::int32_t) { count<"CanOpen">(port); return std::int32_t{0}; };
  p.CanOpenSendNmtNow = [](std::int32_t port, std::uint32_t, void*, std::uint16_t) {
    count<"CanOpenSendNmtNow">(port);
    return std::int32_t{0};
  };
  p.COisused = words.COisused;
  p.RxPdoBufferB = words.RxPdoBufferB;
  // The three buffers are the rows of one array, 16 bytes each, so a write past one row lands in
  // the next.
  p.NmtCanMessageBufferA = words.NmtCanMessageBuffer[0];
  p.NmtCanMessageBufferB = words.NmtCanMessageBuffer[1];
  p.NmtCanMessageBufferC = words.NmtCanMessageBuffer[2];
  p.show_version = [](std::int32_t port) { record("show_version " + std::to_string(port)); };
  p.init_can_protocols = [] { record("init_can_protocols"); };
  p.start_positioner_processes = [] { record("start_positioner_processes"); };
  return p;
}

ExecutivePort::Modbus recording_modbus() {
  ExecutivePort::Modbus p{};
  p.modSPid = words.modSPid;
  p.modMPid = words.modMPid;
  p.start_scan_tcp = [] { record("start_scan_tcp"); };
  // Recorded as "modbus <instance>" and, below, "modmstr <instance>", not under the hooks' own
  // names; a test has to look for those texts.
  p.modbus_slave = [](std::int32_t instance) { record("modbus " + std::to_string(instance)); };
  p.modbus_master = [](std::int32_t instance) { record("modmstr " + std::to_string(instance)); };
  return p;
}

ExecutivePort::Links recording_links() {
  ExecutivePort::Links p{};
  p.init_devs = [] { record("init_devs"); return std::int32_t{0}; };
  p.DeleteDevs = [] { record("DeleteDevs"); return std::int32_t{0}; };
  // The text is appended as a C string, so it must not be null.
  p.ZTIO_devPuts = [](std::int32_t dev, const char* text) {
    record("ZTIO_devPuts " + std::to_string(dev) + " " + text);
    return std::uint32_t{0};
  };
  // The character is recorded by its code: 'A' sent to device 1 gives "ZTIO_devPutc 1 65". The
  // answer is 1 here, while ZTIO_devPuts answers 0.
  p.ZTIO_devPutc = [](std::int32_t dev, std::int32_t ch) {
    record("ZTIO_devPutc " + std::to_string(dev) + " " + std::to_string(ch));
    return std::uint32_t{1};
  };
  p.InitEthPorts = [] { record("InitEthPorts"); };
  p.CheckTTYControlPrams = [] { count<"CheckTTYControlPrams">(); };
  p.port_devices = [] { record("port_devices"); };
  p.MASTER_CHASS_T92_4821 = idle_process;
  return p;
}

// Without a loader the application is the one a test has linked.
ExecutivePort::Application recording_app() { return {.link = [] { return std::int32_t{0}; }}; }

// Installed before the program's first test.
const bool installed = [] {
  record_exec_port();
  return true;
}();

}  // namespace

void record_exec_port() {
  // Cleared in place: the port holds the addresses of these words, not copies.
  words = {};
  exec_port.board = recording_board();
  exec_port.storage = recording_storage();
  exec_port.service = recording_service();
  exec_port.can = recording_can();
  exec_port.modbus = recording_modbus();
  exec_port.links = recording_links();
  exec_port.app = recording_app();
  // This replaces whatever table a test had set, so a test that wants recording_scheduler() has to
  // assign it after this call.
  exec_sched = scheduler_own_hooks();
  AllRgExecutedwMMM = 0;
  Recorder& r = recorder();
  std::lock_guard<std::mutex> lk(r.m);
  r.calls.clear();
  // Counters are set to zero, not removed, because the static references and pointers in count()
  // refer to them until the program ends.
  for (Tally& t : r.tallies) t.n.store(0, std::memory_order_relaxed);
}

// Returns a copy made under the lock, so a test can walk through it while hooks go on recording.
std::vector<std::string> recorded_calls() {
  Recorder& r = recorder();
  std::lock_guard<std::mutex> lk(r.m);
  return r.calls;
}

// An unknown name gives 0, so a misspelt name looks like a hook that did not run. Numbered calls
// need the number: "CanOpen 1" finds a counter, "CanOpen" alone does not.
int recorded_count(const std::string& name) {
  Recorder& r = recorder();
  std::lock_guard<std::mutex> lk(r.m);
  for (const Tally& t : r.tallies)
    if (t.name == name) return t.n.load(std::memory_order_relaxed);
  return 0;
}

SchedulerHooks recording_scheduler() {
  return {
      .MasterClockSched = [] { count<"MasterClockSched">(); },
      .UpdateClockTime =
          [] {
            // Counted, yet it still answers with the kernel's timer instead of a fixed value.
            count<"UpdateClockTime">();
            return ZTGetTimer();
          },
      .init_blks = [] { record("init_blks"); },
      .DeleteRateGroups = [] { record("DeleteRateGroups"); },
      .DisconnectMsCanInt = [] { record("DisconnectMsCanInt"); },
      .FRTimeTask = idle_process,
      .KillTaskTimes = [](std::int32_t n) { record("KillTaskTimes " + std::to_string(n)); },
      .AllRgExecutedwMMM = &AllRgExecutedwMMM,
  };
}

