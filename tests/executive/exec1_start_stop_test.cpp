// Start and stop of the module in manual clock, with the subsystems' stand-ins
// and the host playing the platform (event list, reader, identity answers).
#include <gtest/gtest.h>

#include <atomic>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "exec2_fixture.h"
#include "executive/app_memory.h"
#include "executive/appmain.h"
#include "executive/send_evt.h"
#include "host/console.h"
#include "host/kernel.h"
#include "host/platform_services.h"
#include "loader/platform_events.h"
#include "platform/app_running.h"
#include "platform/ztosmem.h"
#include "platform/ztosproc.h"
#include "support/recording_port.h"

namespace {

using Procs = std::vector<std::pair<std::string, int>>;

// Name and priority of each process in order of creation, the form procs() returns. The whole
// lists are compared, so a missing, extra or reordered process fails as surely as a wrong
// priority.
const Procs kStartedProcs = {{"AppEventMonitor", 40},
                             {"ttytask", 40},
                             {"FRTimeTask", 251},
                             {"SlipMonitor", 40},
                             {"MasterClockProcess", 8}};

const std::vector<std::string> kStartEvents = {
    "state 8: Application is initializing", "event 12: ",
    "state 3: Footprint 7300-2185 (VxWorks version 6.9)", "state 9: Application is running"};

// Compared with the whole of recorded_calls(), so one port call more or less during a start fails
// the test. The scheduler's passes are not in this list although recorded_count() counts them.
const std::vector<std::string> kStartCalls = {"init_eeram",
                                              "InitEthPorts",
                                              "init_devs",
                                              "ZTIO_devPuts 0 System Initializing",
                                              "ZTIO_devPutc 0 12",
                                              "init_io",
                                              "init_blks",
                                              "update_ee",
                                              "io_lock 0x8000",
                                              "WatchdogEnable"};

// Holds for a module that was started and for one that never was: the stop makes the same calls in
// both cases. The first test compares it with the tail of the list, the never-started test with
// the whole list.
const std::vector<std::string> kStopCalls = {"Vanta_application_stop_tasks",
                                             "io_lock 0x7FFF",
                                             "DeleteRateGroups",
                                             "KillTaskTimes 10",
                                             "CanOpenClose 0",
                                             "CanOpenClose 2",
                                             "CanOpenClose 1",
                                             "DisconnectMsCanInt",
                                             "TarnwickClose",
                                             "DeleteDevs"};

// The module's words as they are at load.
void module_loaded() {
  // These words are globals that outlive a test. A failed start, for example, leaves
  // ApplicationIsNotStopped at 1 and ApplicationInitedOK at -1, which the next test would
  // otherwise inherit.
  ApplicationIsNotStopped = 0;
  ApplicationRunning = 0;
  ApplicationInitedOK = 0;
  CurrentAppState = 0;
  ApplicationIsRunning = 0;
  SlipSent = 0;
  app_inited = AppEventMonitorPID = MThread = RunMasterClockSched = 0;
  TTYTaskPid = FRTimeTaskPid = _tcpscan = 0;
  exec2::forget_stop_processes();  // the other subsystems' processes
  hAppEvent = 0;
  // Equal indexes mean an empty ring. They go back to zero and not merely to a common value,
  // because a test below reads its records from EventSharedMem[0] on.
  HeadEvent = TailEvent = 0;
  SYS_INFO_EE_BUSY = 0;
}

// Every test begins and ends with the module's words as at load, so the tests can run in any
// order. The manual clock stands still until a test advances it; one tick is 5 ms, so 200 ticks
// are one second.
class Exec1StartStop : public ::testing::Test {
 protected:
  // A member, so that it outlives the reader started on it: TearDown resets the kernel, which ends
  // the tasks, before the fixture is destroyed.
  loader::PlatformEventList list;

  void SetUp() override {
    host::reset_all();
    record_exec_port();
    // The start and stop alone: the scheduler and the start-up list are stand-ins.
    exec_sched = recording_scheduler();
    module_loaded();
  }
  void TearDown() override {
    // The kernel goes first: once its tasks have ended, none of them can write to the words that
    // module_loaded() clears.
    host::reset_all();
    record_exec_port();
    module_loaded();
  }

  // A failed ASSERT here returns from this helper alone. The test goes on, and its later checks
  // fail as well.
  void offer_platform() {
    ASSERT_TRUE(loader::offer_event_list(list));
    ASSERT_NE(loader::start_event_reader(list, 30), 0);
  }

  // Calls a module entry from a platform process of the given priority and
  // runs the clock until it answers; *ticks gets the time it took.
  std::uint32_t call(std::uint32_t (*entry)(), int priority = 50, std::uint64_t* ticks = nullptr) {
    // Written by the spawned task and read by the test's thread, hence atomic. The task reaches
    // them by reference.
    std::atomic<bool> done{false};
    std::atomic<std::uint32_t> result{0};
    const std::uint64_t t0 = host::tick_count();
    EXPECT_NE(host::task_spawn("tPlatformCall", priority, 0, 0,
                               [&] {
                                 // The result is stored before the flag, so whoever sees done as
                                 // true also reads the entry's own answer.
                                 result = entry();
                                 done = true;
                               }),
              0);
    // Lets an entry that needs no clock time finish at tick 0, before the loop below starts to add
    // time.
    host::run_until_idle();
    // The limit is 2000 steps of 10 ticks, 100 s in all, which leaves room for a stop that waits
    // 40 s for the event ring. The time reported is rounded up to the end of a step, so it can
    // exceed the true one by up to 9 ticks; upper bounds in the tests must allow for this.
    for (int i = 0; !done && i < 2000; ++i) host::advance_ticks(10);
    EXPECT_TRUE(done);
    if (ticks) *ticks = host::tick_count() - t0;
    return result;
  }

  // Live processes of the module, in creation order (the platform's own excluded).
  static Procs procs() {
    Procs out;
    for (host::TaskId id : host::task_list()) {
      const std::string name = host::task_name(id);
      // rfind with position 0 is a test for a prefix. The dummies are left out too, so an empty
      // result does not show that a stop deleted them; the first test counts all live tasks for
      // that.
      if (name.rfind("tPlatform", 0) == 0 || name.rfind("dummy", 0) == 0) continue;
      out.emplace_back(name, host::task_priority_get(id));
    }
    return out;
  }

  // The index must not be beyond the end of the list. Callers take it from the size of the same
  // list before the step they examine, and the list only grows during a test.
  static std::vector<std::string> tail(const std::vector<std::string>& all, std::size_t from) {
    return {all.begin() + static_cast<std::ptrdiff_t>(from), all.end()};
  }
  static std::vector<std::string> events_since(std::size_t from) {
    return tail(host::event_lines(), from);
  }

  // A plain search for a substring: it tells neither how often nor in what order the texts were
  // printed.
  static bool console_has(const std::string& text) {
    return host::console_text().find(text) != std::string::npos;
  }
};

// The parameter is the caller's priority, where a lower number is more urgent. 5 goes ahead of
// "MasterClockProcess" at 8, 50 comes behind the processes at 40, and 100 is further behind but
// still ahead of "FRTimeTask" at 251.
class Exec1StartStopPriority : public Exec1StartStop, public ::testing::WithParamInterface<int> {};

// The whole life of a start: the processes, messages and calls in order, the
// second start refused, the stop deleting everything it kept, and a new start.
TEST_P(Exec1StartStopPriority, StartRunStopAndStartAgain) {
  offer_platform();
  const int caller = GetParam();
  ASSERT_EQ(call(tRGStart, caller), kAppStartOK);
  // One second of clock, in which the monitor hands the records of the start to the platform's
  // reader. Without it the list of events could still be incomplete.
  host::advance_ticks(200);

  EXPECT_EQ(procs(), kStartedProcs);
  EXPECT_EQ(host::event_lines(), kStartEvents);
  EXPECT_EQ(recorded_calls(), kStartCalls);
  const std::vector<std::string> platform_calls = {"ZTClkConnect", "ZTCpuRqstConnect", "ZTCpuRqstInit",
                                                   "ZTClkConnect"};
  // host::recorded_calls() is the list of the platform services, the unqualified recorded_calls()
  // that of the recording port. Order is checked within each list but not between the two.
  EXPECT_EQ(host::recorded_calls(), platform_calls);
  EXPECT_EQ(ApplicationRunning, 1);
  // Zero is the good result here: a start that fails the compatibility check leaves -1.
  EXPECT_EQ(ApplicationInitedOK, 0);
  EXPECT_EQ(CurrentAppState, 9);
  EXPECT_EQ(*exec_port.can.VmeMasterController, 1u);
  EXPECT_STREQ(OSReleaseDate, "7/28/2016");
  EXPECT_STREQ(OSVersionNumber, "1.01-1");
  // After a start an id without a process reads -1, while an id whose process the stop has deleted
  // reads 0, as modSPid[3] does below.
  EXPECT_EQ(exec_port.modbus.modSPid[0], -1);
  EXPECT_EQ(exec_port.modbus.modMPid[199], -1);
  EXPECT_EQ(_tcpscan, -1);

  // The running hook releases one scheduler pass per tick.
  const int passes = recorded_count("MasterClockSched");
  host::advance_ticks(10);
  EXPECT_EQ(recorded_count("MasterClockSched"), passes + 10);

  // A second start is refused and sends nothing.
  const std::size_t n_events = host::event_lines().size();
  EXPECT_EQ(call(tRGStart, caller), kAppRefused);
  // Time for a record sent by the refused call to reach the reader, so that the unchanged count
  // means something.
  host::advance_ticks(200);
  EXPECT_EQ(host::event_lines().size(), n_events);
  EXPECT_EQ(recorded_calls(), kStartCalls);
  EXPECT_EQ(procs(), kStartedProcs);

  // Processes and memory of other subsystems, recorded where the stop finds them.
  auto dummy = [](const char* name) {
    // The process suspends itself and so stays alive until somebody deletes it. If it simply
    // returned, it would be gone before the stop could find it. Its name begins with "dummy",
    // which keeps it out of procs().
    return ZTOS_CreateProcess([](std::intptr_t) { ZTOS_SuspendProcess(ZTOS_GetCurrentProcessid()); },
                              4096, 60, name, 0);
  };
  std::uint32_t free_before = 0;
  // Read after the start but before the processes and blocks below are made. If the stop gives
  // back exactly what is taken from here on, the two readings are equal.
  ASSERT_EQ(ZTOS_memAvail(&free_before), 0);
  exec_port.modbus.modSPid[3] = dummy("dummyModSlave");
  exec_port.modbus.modMPid[0] = dummy("dummyModMaster");
  LogEventMonitorPID = dummy("dummyLog");
  CANOPEN_QKTSlowMsgPid0 = dummy("dummyQkt");
  // The size word is set first and then used for the request, so that the word and the block
  // agree; ZTOS_FreeMem takes a size along with the pointer.
  DATA_LOG_M_MEMORY_SIZE = 4096;
  DATA_LOG_M_MEMORY_START = ZTOS_GetMem(DATA_LOG_M_MEMORY_SIZE);
  DATALOG_FAST_DLOG_17894_SAptr = ZTOS_GetMem(kFastDataLogBytes);
  ASSERT_NE(DATALOG_FAST_DLOG_17894_SAptr, nullptr);
  // Brings the four dummies to their suspension before the live tasks are counted.
  host::run_until_idle();
  const std::size_t live_before_stop = host::task_list().size();

  // The three lists run on from the start, so their present lengths mark where the stop's own
  // entries begin.
  const std::size_t calls_before_stop = recorded_calls().size();
  const std::size_t platform_calls_before_stop = host::recorded_calls().size();
  const std::size_t events_before_stop = host::event_lines().size();
  ASSERT_EQ(call(tRGEnd, caller), kAppStartOK);

  EXPECT_EQ(events_since(events_before_stop),
            (std::vector<std::string>{"state 17: Application is stopping",
                                      "state 10: Application is stopped"}));
  EXPECT_EQ(tail(recorded_calls(), calls_before_stop), kStopCalls);
  const std::vector<std::string> stop_platform_calls = {
      "ZTClkDisconnect", "ZTCanLed1Off",     "ZTCanLed2Off",
      "YV_WaitSpi5Sem",  "YV_SignalSpi5Sem", "ZTCleanup"};
  EXPECT_EQ(tail(host::recorded_calls(), platform_calls_before_stop), stop_platform_calls);
  EXPECT_TRUE(procs().empty());
  // Nine tasks go: the five of kStartedProcs and the four dummies. The platform's event reader is
  // in both counts and survives the stop.
  EXPECT_EQ(host::task_list().size(), live_before_stop - kStartedProcs.size() - 4);
  // Ids and pointers are cleared along with what they named, so a later stop finds nothing to
  // delete or free a second time.
  EXPECT_EQ(exec_port.modbus.modSPid[3], 0);
  EXPECT_EQ(LogEventMonitorPID, 0);
  EXPECT_EQ(DATA_LOG_M_MEMORY_START, nullptr);
  EXPECT_EQ(DATALOG_FAST_DLOG_17894_SAptr, nullptr);
  std::uint32_t free_after = 0;
  ASSERT_EQ(ZTOS_memAvail(&free_after), 0);
  EXPECT_EQ(free_after, free_before);
  EXPECT_EQ(ApplicationIsNotStopped, 0);
  EXPECT_EQ(ApplicationRunning, 0);
  EXPECT_EQ(CurrentAppState, 10);
  EXPECT_EQ(app_inited, 0);
  EXPECT_TRUE(console_has("Begin tRGEnd"));
  EXPECT_TRUE(console_has("tRGEnd Done"));
  EXPECT_EQ(ApplicationIsRunning, kHeartbeatStopped);
  // Five seconds, many times the heartbeat's period of at most 20 ticks. The value stays because
  // no process is left that would write the running one.
  host::advance_ticks(1000);
  EXPECT_EQ(ApplicationIsRunning, kHeartbeatStopped);

  // A new start in the same load creates everything anew.
  const std::size_t events_before_restart = host::event_lines().size();
  ASSERT_EQ(call(tRGStart, caller), kAppStartOK);
  host::advance_ticks(200);
  EXPECT_EQ(procs(), kStartedProcs);
  EXPECT_EQ(events_since(events_before_restart), kStartEvents);
  EXPECT_EQ(ApplicationRunning, 1);
}

// The platform may call from a process above or below the executive's own.
INSTANTIATE_TEST_SUITE_P(CallerPriority, Exec1StartStopPriority, ::testing::Values(5, 50, 100));

struct Platform {
  const char* os_version;
  const char* part_number;
  bool passes;
};

// googletest finds this by the argument's type, so it must be in the same namespace as Platform.
// Without it a failure would print the raw bytes of the struct, pointers included.
void PrintTo(const Platform& p, std::ostream* os) { *os << p.os_version << " / " << p.part_number; }

class Exec1Footprint : public Exec1StartStop, public ::testing::WithParamInterface<Platform> {};

TEST_P(Exec1Footprint, CompatibilityCheck) {
  const Platform p = GetParam();
  // Begins with the current configuration, so that the case differs from it in the two fields
  // under test and nothing else.
  host::PlatformConfig config = host::platform_config();
  config.os_version = p.os_version;
  config.part_number = p.part_number;
  host::set_platform_config(config);
  offer_platform();

  std::uint64_t ticks = 0;
  const std::uint32_t result = call(tRGStart, 50, &ticks);
  host::advance_ticks(200);
  if (p.passes) {
    EXPECT_EQ(result, kAppStartOK);
    EXPECT_EQ(host::event_lines(), kStartEvents);
    return;
  }
  EXPECT_EQ(result, kAppRefused);
  // At 5 ms a tick, 4 s are 800 ticks and 200 ms are 40. Only a lower bound is checked, since the
  // rest of the start and the steps of call() add to it.
  EXPECT_GE(ticks, 800u + 40u);  // 200 ms at the start, 4 s before the service close
  EXPECT_EQ(host::event_lines(),
            (std::vector<std::string>{
                "state 8: Application is initializing", "event 12: ",
                "event 6: ERROR: Wrong footprint version installed.",
                std::string("event 3:   The footprint is ") + p.part_number + ", expected 7300-2185",
                "state 9: Application is NOT running", "state 18: Application is NOT running"}));
  // A failed start ends its port calls here, whereas a stop goes on to DeleteDevs. The devices and
  // processes are left for the stop.
  EXPECT_EQ(recorded_calls().back(), "TarnwickClose");
  EXPECT_EQ(ApplicationRunning, 0);
  EXPECT_EQ(ApplicationInitedOK, -1);
  // The failed start still counts as not stopped, and its processes stay alive. That is why the
  // next start is refused until a stop has been made.
  EXPECT_EQ(ApplicationIsNotStopped, 1);
  EXPECT_EQ(procs(), kStartedProcs);
  // Only the pass made when "MasterClockProcess" was created.
  host::advance_ticks(100);
  // ApplicationRunning is 0, so the ticks release no scheduler passes and the count stays where it
  // was.
  EXPECT_EQ(recorded_count("MasterClockSched"), 1);

  // Refused again until stopped; the stop is accepted whatever the permissive.
  EXPECT_EQ(call(tRGStart), kAppRefused);
  // The permissive matters only while the application runs. Here ApplicationRunning is 0, so a
  // value of 0 does not hold the stop up, unlike in StopRefusedWhileRunningWithoutPermissive.
  SYS_INFO_STOP_PER = 0;
  EXPECT_EQ(call(tRGEnd), kAppStartOK);
  EXPECT_TRUE(procs().empty());

  host::set_platform_config(host::PlatformConfig{});
  EXPECT_EQ(call(tRGStart), kAppStartOK);
  EXPECT_EQ(ApplicationRunning, 1);
}

// The second case shows that text after the expected version and part number is accepted. The
// third and fourth each spoil one of the two fields, and the last is shorter than the expected
// text in both.
INSTANTIATE_TEST_SUITE_P(Platforms, Exec1Footprint,
                         ::testing::Values(Platform{"VxWorks 6.9", "7300-2185", true},
                                           Platform{"VxWorks 6.9.4.1", "7300-2185-07", true},
                                           Platform{"VxWorks 6.8", "7300-2185", false},
                                           Platform{"VxWorks 6.9", "7300-2186", false},
                                           Platform{"VxWorks", "7300", false}),
                         [](const ::testing::TestParamInfo<Platform>& info) {
                           // Test names must be unique and made of letters and digits, so the
                           // index is used and not the version text: "Passes0", "Fails2".
                           return std::string(info.param.passes ? "Passes" : "Fails") +
                                  std::to_string(info.index);
                         });

TEST_F(Exec1StartStop, CyberSecurityReportedWhenAccountManagementIsOn) {
  host::PlatformConfig config = host::platform_config();
  // Adds one record directly after "initializing"; the others keep their text and order.
  config.account_management = 1;
  host::set_platform_config(config);
  offer_platform();
  ASSERT_EQ(call(tRGStart), kAppStartOK);
  host::advance_ticks(200);
  EXPECT_EQ(host::event_lines(),
            (std::vector<std::string>{"state 8: Application is initializing",
                                      "event 3: Cyber Security Enabled", "event 12: ",
                                      "state 3: Footprint 7300-2185 (VxWorks version 6.9)",
                                      "state 9: Application is running"}));
}

TEST_F(Exec1StartStop, StopRefusedWhileRunningWithoutPermissive) {
  offer_platform();
  ASSERT_EQ(call(tRGStart), kAppStartOK);
  host::advance_ticks(200);
  const std::size_t n = host::event_lines().size();
  SYS_INFO_STOP_PER = 0;
  EXPECT_EQ(call(tRGEnd), kAppRefused);
  host::advance_ticks(200);
  EXPECT_EQ(events_since(n), (std::vector<std::string>{
                                 "state 3: Can not stop. SYS_INFO->STOP_PER field is FALSE."}));
  EXPECT_TRUE(console_has("Can not stop. SYS_INFO->STOP_PER field is FALSE.\n"));
  EXPECT_EQ(ApplicationRunning, 1);
  // The refusal goes out as a state 3 record, yet CurrentAppState keeps 9: the message does not
  // change the state of the running application.
  EXPECT_EQ(CurrentAppState, 9);
  EXPECT_EQ(procs(), kStartedProcs);

  SYS_INFO_STOP_PER = 1;
  EXPECT_EQ(call(tRGEnd), kAppStartOK);
  EXPECT_TRUE(procs().empty());
}

TEST_F(Exec1StartStop, OverrunStopsTheScheduleAndIsReported) {
  offer_platform();
  ASSERT_EQ(call(tRGStart), kAppStartOK);
  host::advance_ticks(300);
  *exec_sched.AllRgExecutedwMMM = 1;
  const std::size_t n = host::event_lines().size();

  // A second and third overrun before the report keep the first period.
  host::run_interrupt([] {
    // Both overruns fall within one interrupt, so "SlipMonitor" cannot report between them.
    Slip_Error(20);
    Slip_Error(40);
  });
  // The period is taken while SlipSent is 0 and then kept. The call with 40 therefore adds a
  // second "NOT running" record below, but the report names RateGroup20 alone.
  EXPECT_EQ(SlipSent, 20);
  EXPECT_EQ(ApplicationRunning, 0);
  const int passes = recorded_count("MasterClockSched");
  host::advance_ticks(25);  // about 100 ms later
  EXPECT_EQ(recorded_count("MasterClockSched"), passes);
  EXPECT_EQ(events_since(n), (std::vector<std::string>{
                                 "state 18: Application is NOT running",
                                 "state 18: Application is NOT running",
                                 "event 6: RateGroup20 Slip detected, all I/O is disabled"}));
  EXPECT_TRUE(console_has("\nRateGroup Slip #20\n\n"));
  // Cleared by the report, which makes room for the period of another overrun. SYS_INFO_RG_SLIP,
  // in contrast, is left at 1 for the application to see.
  EXPECT_EQ(SlipSent, 0);
  EXPECT_EQ(SYS_INFO_RG_SLIP, 1);
  EXPECT_EQ(*exec_sched.AllRgExecutedwMMM, 0);
  // As with the refused stop, the state 18 records leave CurrentAppState at its running value. The
  // overrun shows in ApplicationRunning.
  EXPECT_EQ(CurrentAppState, 9);

  // The heartbeat goes on; the stop is accepted whatever the permissive.
  ApplicationIsRunning = 0;
  // One tick more than the heartbeat's longest period, so a beat must fall within the wait and
  // overwrite the 0 set above.
  host::advance_ticks(21);
  EXPECT_EQ(ApplicationIsRunning, kHeartbeatRunning);
  SYS_INFO_STOP_PER = 0;
  EXPECT_EQ(call(tRGEnd), kAppStartOK);
  EXPECT_EQ(ApplicationIsRunning, kHeartbeatStopped);
}

TEST_F(Exec1StartStop, HeartbeatBeginsOneSecondAfterSlipMonitor) {
  offer_platform();
  ASSERT_EQ(call(tRGStart), kAppStartOK);
  // "SlipMonitor" is created 200 ms into the start (tick 40): its first
  // heartbeat comes 1 s later, at tick 240.
  host::advance_ticks(235 - host::tick_count());
  // Tick 235 is five short of the first beat, so the word still has its load value. The start must
  // have returned by then, because the difference above is unsigned.
  EXPECT_EQ(ApplicationIsRunning, 0u);
  // Reaches tick 245, just past the beat at 240.
  host::advance_ticks(10);
  EXPECT_EQ(ApplicationIsRunning, kHeartbeatRunning);
  ApplicationIsRunning = 0;
  // Twenty ticks are 100 ms, so after the first beat the next follows within that time and not
  // after another second.
  host::advance_ticks(20);
  EXPECT_EQ(ApplicationIsRunning, kHeartbeatRunning);
}

TEST_F(Exec1StartStop, StopOfAModuleNeverStarted) {
  offer_platform();
  ASSERT_EQ(call(tRGEnd), kAppStartOK);  // the calling process is not deleted by an id 0
  host::advance_ticks(200);
  // Without a start there is no monitor: the records wait in the ring.
  EXPECT_TRUE(host::event_lines().empty());
  // The difference of the indexes is the number of records not yet taken: the three whose texts
  // follow, oldest first.
  EXPECT_EQ(HeadEvent - TailEvent, 3);
  EXPECT_STREQ(EventSharedMem[0].text, "Application is stopped");
  EXPECT_STREQ(EventSharedMem[1].text, "Application is stopping");
  EXPECT_STREQ(EventSharedMem[2].text, "Application is stopped");
  EXPECT_EQ(recorded_calls(), kStopCalls);
  EXPECT_EQ(ApplicationIsRunning, kHeartbeatStopped);
  EXPECT_EQ(CurrentAppState, 10);

  // And the next start works.
  ASSERT_EQ(call(tRGStart), kAppStartOK);
  host::advance_ticks(200);
  // The list holds the start's records and nothing else, so the three that the earlier stop left
  // waiting in the ring were dropped by the start and not delivered late.
  EXPECT_EQ(host::event_lines(), kStartEvents);
}

TEST_F(Exec1StartStop, StopWaitsForTheEventRingAtMost40Seconds) {
  // Platform without an event list: the monitor ends and the ring never drains.
  ASSERT_EQ(call(tRGStart), kAppStartOK);
  host::advance_ticks(200);
  EXPECT_TRUE(console_has("AppEventMonitorProcess - GetMemorySymbols failed"));
  std::uint64_t ticks = 0;
  ASSERT_EQ(call(tRGEnd, 50, &ticks), kAppStartOK);
  // 41 s at 200 ticks a second are 8200 ticks: the full 40 s at the ring and 1 s before the
  // clean-up. The upper bound of 8400 leaves a second for the short waits and for the rounding in
  // call().
  EXPECT_GE(ticks, (40u + 1u) * 200u);
  EXPECT_LE(ticks, (40u + 2u) * 200u);

  // With a platform that takes the records: the drain ends as soon as the
  // ring is empty.
  offer_platform();
  ASSERT_EQ(call(tRGStart), kAppStartOK);
  host::advance_ticks(200);
  ASSERT_EQ(call(tRGEnd, 50, &ticks), kAppStartOK);
  // This makes 250 ticks. Together with the upper bound of 400 it shows that the 40 s are a limit
  // and not a fixed delay.
  EXPECT_GE(ticks, 40u + 200u + 10u);  // 200 ms + 1 s before the clean-up + a 50 ms look at the ring
  EXPECT_LE(ticks, 2u * 200u);
}

TEST_F(Exec1StartStop, StopNeverCutsASaveOfTheTunables) {
  offer_platform();
  ASSERT_EQ(call(tRGStart), kAppStartOK);
  host::advance_ticks(200);
  // Copied before the stop, so that the later checks ask about this very process whatever the stop
  // writes to TTYTaskPid.
  const std::int32_t tty = TTYTaskPid;
  SYS_INFO_EE_BUSY = 1;  // a save is under way

  std::atomic<bool> done{false};
  // Spawned by hand because call() returns only after the entry has answered or its limit has run
  // out, and here the test must act while the stop is still waiting.
  host::task_spawn("tPlatformStop", 50, 0, 0, [&] {
    tRGEnd();
    done = true;
  });
  // Ten seconds with the busy flag set. The stop must neither return nor delete "ttytask" in that
  // time.
  host::advance_ticks(2000);
  EXPECT_FALSE(done);
  EXPECT_TRUE(host::task_exists(tty));

  SYS_INFO_EE_BUSY = 0;
  for (int i = 0; !done && i < 200; ++i) host::advance_ticks(10);
  EXPECT_TRUE(done);
  EXPECT_FALSE(host::task_exists(tty));
}

// No fixture puts the counter back, so the result depends on key_broadcast() not having been
// called earlier in the same process.
TEST(Exec1Hooks, KeyBroadcastWrapsAfter200) {
  std::int32_t last = 0;
  for (int i = 0; i < 201; ++i) last = key_broadcast();
  EXPECT_EQ(last, 0);
  EXPECT_EQ(key_broadcast(), 1);
}

}  // namespace
