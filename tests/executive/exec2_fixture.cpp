/*
 * Links a small application with one block per rate group that can be made to overrun, and runs
 * the executive's scheduler over it. SetUp resets the kernel, the port and the scheduler's words,
 * then links the application and prepares its memory; start() afterwards creates the gate and the
 * tasks and opens the gate once they wait there. A test asks for an overrun through stall_ms or
 * compute_ms, and the group's next pass takes the request and clears it. TearDown ends the tasks
 * before it frees their memory and forgets their ids.
 */
#include "exec2_fixture.h"

#include <time.h>

#include "executive/app_memory.h"
#include "executive/appmain.h"
#include "executive/dispatch.h"
#include "executive/link.h"
#include "executive/master_clock.h"
#include "executive/send_evt.h"
#include "executive/startup_list.h"
#include "executive/task_times.h"
#include "host/kernel.h"
#include "host/platform_services.h"
#include "platform/app_running.h"
#include "platform/ztosleep.h"
#include "platform/ztosmem.h"
#include "platform/ztossem.h"
#include "support/recording_port.h"

namespace exec2 {

std::int32_t stall_ms[5] = {};
std::atomic<std::int32_t> compute_ms[5] = {};

namespace {

// Storage and names for the status words, without a pass of its own; it is therefore declared with
// RateGroup::None.
struct SysInfo {
  static constexpr const char* type_name = "SYS_INFO";
  PinB SYS_FLT, S_PWD, C_PWD, EE_BUSY, RG_SLIP, SYS_ALM, ALM_RST;
  PinI RG10_LOAD, RG20_LOAD, RG40_LOAD, RG80_LOAD, RG160_LOAD, RG5_LOAD, RG1_LOAD, SYS_LOAD, M_TOT_LOAD,
      M_TOT_LOAD_C2, IDLE_TIME;
  void pins(PinList& p) {
    // The words the scheduler writes are inputs that code outside the block
    // writes (named by the sheet); ALM_RST is the application's output.
    p.in(SYS_FLT, "SYS_FLT");
    p.in(S_PWD, "S_PWD");
    p.in(C_PWD, "C_PWD");
    p.in(EE_BUSY, "EE_BUSY");
    p.in(RG_SLIP, "RG_SLIP");
    p.in(SYS_ALM, "SYS_ALM");
    p.out(ALM_RST, "ALM_RST");
    p.in(RG10_LOAD, "RG10_LOAD");
    p.in(RG20_LOAD, "RG20_LOAD");
    p.in(RG40_LOAD, "RG40_LOAD");
    p.in(RG80_LOAD, "RG80_LOAD");
    p.in(RG160_LOAD, "RG160_LOAD");
    p.in(RG5_LOAD, "RG5_LOAD");
    p.in(RG1_LOAD, "RG1_LOAD");
    p.in(SYS_LOAD, "SYS_LOAD");
    p.in(M_TOT_LOAD, "M_TOT_LOAD");
    p.in(M_TOT_LOAD_C2, "M_TOT_LOAD_C2");
    p.in(IDLE_TIME, "IDLE_TIME");
  }
};

struct Flag {
  static constexpr const char* type_name = "B_NAME";
  PinB B_NAME;
  void pins(PinList& p) { p.out(B_NAME, "B_NAME"); }
};

struct Rtc {
  static constexpr const char* type_name = "RTC";
  PinT TOD;
  void pins(PinList& p) { p.out(TOD, "TOD"); }
};

// G is both the index into stall_ms and compute_ms and the value of the rate group: 0 is the 10 ms
// group, 4 the 160 ms group. The parameter gives each group a type of its own.
template <int G> struct Stall {
  static constexpr const char* type_name = "STALL";
  PinI COUNT;
  void pins(PinList& p) { p.out(COUNT, "COUNT"); }
  void pass() {
    // Counted on entry, so a pass that is still sleeping or computing is already included.
    ++*COUNT;
    if (stall_ms[G] > 0) {
      const std::int32_t ms = stall_ms[G];
      // Cleared before the sleep and not after it: a value set while this pass sleeps is then kept
      // for the next one.
      stall_ms[G] = 0;
      ZTOS_SleepMillisec(static_cast<std::uint32_t>(ms));
    }
    // Reads and clears in one atomic step. With a separate read and write, a value stored by the
    // test's thread in between would be lost.
    if (const std::int32_t ms = compute_ms[G].exchange(0); ms > 0) {
      // The thread's own processor time, which stands still while other tasks have the CPU. A
      // request of 30 ms during which others run for 10 ms thus lasts about 40 ms by the wall
      // clock.
      const auto cpu_ns = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
      };
      // Widened before the multiplication: 3000 ms are 3,000,000,000 ns, more than 32 signed bits
      // hold.
      const std::int64_t until = cpu_ns() + std::int64_t{ms} * 1'000'000;
      // At the hand-over points of a dispatcher's long loop: the clock and
      // the master clock's pass get the CPU at their times, the group does not.
      while (cpu_ns() < until) host::preempt_point();
    }
  }
};

template <int G> void stall_block(SheetDecl& s, const char* name) {
  auto& b = s.block<Stall<G>>(name, static_cast<RateGroup>(G));
  s.run(b, 1, 1);
}

}  // namespace

void declare_test_app(AppDecl& app) {
  SheetDecl& master = app.sheet("_MASTER");
  auto& info = master.block<SysInfo>("_SYS_INFO", RateGroup::None);
  // The block's seventeen inputs; ALM_RST is missing because it is an output. The casts give the
  // list one element type, since PinB and PinI pointers differ. An input added to SysInfo needs an
  // entry here to be named by the sheet.
  for (PinBase* p : {static_cast<PinBase*>(&info.SYS_FLT), static_cast<PinBase*>(&info.S_PWD),
                     static_cast<PinBase*>(&info.C_PWD), static_cast<PinBase*>(&info.EE_BUSY),
                     static_cast<PinBase*>(&info.RG_SLIP), static_cast<PinBase*>(&info.SYS_ALM),
                     static_cast<PinBase*>(&info.RG10_LOAD), static_cast<PinBase*>(&info.RG20_LOAD),
                     static_cast<PinBase*>(&info.RG40_LOAD), static_cast<PinBase*>(&info.RG80_LOAD),
                     static_cast<PinBase*>(&info.RG160_LOAD), static_cast<PinBase*>(&info.RG5_LOAD),
                     static_cast<PinBase*>(&info.RG1_LOAD), static_cast<PinBase*>(&info.SYS_LOAD),
                     static_cast<PinBase*>(&info.M_TOT_LOAD), static_cast<PinBase*>(&info.M_TOT_LOAD_C2),
                     static_cast<PinBase*>(&info.IDLE_TIME)})
    master.named(*p);
  app.sheet("CALMODE").block<Flag>("CALPERM", RateGroup::None);
  app.sheet("VANTAT92_IO").block<Rtc>("RTC", RateGroup::None);
  SheetDecl& s = app.sheet("LOAD");
  stall_block<0>(s, "R10");
  stall_block<1>(s, "R20");
  stall_block<2>(s, "R40");
  stall_block<3>(s, "R80");
  stall_block<4>(s, "R160");
}

std::int32_t& int_pin(const std::string& name) {
  CellRef c{};
  // A misspelt name ends the test with the name as its message. The type of the cell is not
  // checked, so the name must belong to a pin held as a 32-bit integer.
  if (!find_cell(name, c)) throw std::out_of_range(name);
  return *static_cast<std::int32_t*>(c.address);
}

TimerValue& timer_pin(const std::string& name) {
  CellRef c{};
  if (!find_cell(name, c)) throw std::out_of_range(name);
  return *static_cast<TimerValue*>(c.address);
}

void Exec2Schedule::SetUp() {
  host::reset_all();
  record_exec_port();
  InitAppEventRing();
  for (std::int32_t& s : stall_ms) s = 0;
  for (auto& c : compute_ms) c = 0;
  // The scheduler's words as they are at load.
  for (std::uint32_t& c : RGSlipCounter) c = 0;
  for (const RateGroupRow& r : rate_group_rows) {
    *r.pass_count = *r.release_count = 0;
    *r.frames = 0;
  }
  ll_tick_count = sysclock_ticks = ztspl_sysclock_ticks = 0;
  SlipSent = 0;
  SYS_INFO_RG_SLIP = 0;
  TaskTimesRG = nullptr;
  DATALOG_FAST_DLOG_17894_SAptr = nullptr;
  auto decl = std::make_unique<AppDecl>();
  declare_test_app(*decl);
  const LinkReport r = link_application(std::move(decl), {.allow_stubs = true});
  // Each link error is reported as a failure of its own first; the ASSERT then ends SetUp before
  // any block memory is touched.
  for (const std::string& e : r.errors) ADD_FAILURE() << e;
  ASSERT_TRUE(r.ok());
  init_blk_ram();
  init_saved_values();
}

void forget_stop_processes() {
  MASTER_CHASS_T92_4821pid = LogEventMonitorPID = CANOPEN_QKTSlowMsgPid0 = QKT_Tx_Rcv_IdentityPid0 = 0;
  DATALOG_FAST_DLOG_17894pid = COND_MON_NV_MEM_LOG_17753pid = _scan_tcpPid = DATA_LOG_M_pid = 0;
}

void Exec2Schedule::TearDown() {
  host::reset_all();
  record_exec_port();
  // The partition keeps its blocks accounted across a reset: give them back.
  KillTaskTimes(kTaskTimeRecords);
  // Done after the kernel reset, when no task can still be using the block. A null pointer means
  // the test never had one.
  if (DATALOG_FAST_DLOG_17894_SAptr) ZTOS_FreeMem(DATALOG_FAST_DLOG_17894_SAptr, kFastDataLogBytes);
  DATALOG_FAST_DLOG_17894_SAptr = nullptr;
  app_inited = RunMasterClockSched = FRTimeTaskPid = 0;
  forget_stop_processes();
  ApplicationRunning = 0;
}

void Exec2Schedule::start(bool real_clock, bool idle_task) {
  if (real_clock) host::set_clock_mode(host::ClockMode::real);
  // Created empty, so that the tasks made below block on it until the flush.
  app_inited = ZTOS_CreateSemaphore("app_inited", 0, 500);
  if (idle_task) FRTimeTaskPid = ZTOS_CreateProcess(FRTimeTask, 4096, 251, "FRTimeTask", 0);
  // Comes before "MasterClockProcess" is created, because that process makes its first pass at
  // once.
  init_blks();
  RunMasterClockSched = ZTOS_CreateProcess(RunMasterClockProcess, 4096, 8, "MasterClockProcess", 0);
  // Every task made so far waits at the gate before it opens, on either clock:
  // a flush frees only the tasks already waiting, and a group that came to the
  // gate late would wait there for good (the module's start sleeps 10 ms here
  // so that its lower-priority tasks reach the gate).
  host::run_until_idle();
  // Set before the clock hook is connected: while it is 0, ticks release no scheduler passes.
  ApplicationRunning = 1;
  ZTClkConnect(RgSchedDoRun, 0);
  ZTOS_FlushSemaphore(app_inited);
  // On the manual clock the first passes are complete when start() returns. On the real clock the
  // tasks run on by themselves, and a test has to wait for what it needs.
  if (!real_clock) host::run_until_idle();
}

}  // namespace exec2
