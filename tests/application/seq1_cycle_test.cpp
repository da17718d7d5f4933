// The configuration cycle end to end on the kernel's manual clock: the real
// scheduler and dispatchers run MASTER, CALMODE and RESET, exchange the status
// words every 5 ms tick, and the housekeeping task locks the outputs on the
// lock request's rising edge, saves on the save request's and asks for the
// restart on the lock request's falling edge. The I/O lock is the platform
// layer's (its board switch left out).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "executive/app_memory.h"
#include "executive/appmain.h"
#include "executive/exec_seams.h"
#include "executive/housekeeping.h"
#include "executive/link.h"
#include "executive/master_clock.h"
#include "executive/rederive.h"
#include "executive/send_evt.h"
#include "executive/startup_list.h"
#include "executive/task_times.h"
#include "host/kernel.h"
#include "host/platform_services.h"
#include "platform/ztiobus.h"
#include "platform/ztosmem.h"
#include "platform/ztosproc.h"
#include "platform/ztossem.h"
#include "tests/application/seq1_bench.h"

namespace {

constexpr int kPassTicks = 32;  // one 160 ms frame in 5 ms ticks

class Seq1Cycle : public ::testing::Test {
 protected:
  void SetUp() override {
    host::reset_all();
    exec_seams_reset();
    InitAppEventRing();
    SYS_INFO_C_PWD = SYS_INFO_LOCK_PER = SYS_INFO_STOP_PER = SYS_INFO_UPDATE_EE = SYS_INFO_LOCK_IO = 0;
    SYS_INFO_RG_SLIP = 0;
    AllRgExecutedwMMM = 0;
    set_simulation_environment(false);
    TaskTimesRG = nullptr;
    DATALOG_FAST_DLOG_17894_SAptr = nullptr;
    ZTIO_BindIoLock(&SYS_INFO_C_PWD, &SYS_INFO_LOCK_PER, nullptr);
    exec_board.Assert_IOLOCK = Assert_IOLOCK;
    const LinkReport r = link_application(declare_sheets(seq1_sheets()), {.allow_stubs = true});
    for (const std::string& e : r.errors) ADD_FAILURE() << e;
    ASSERT_TRUE(r.ok());
    init_blk_ram();
    init_saved_values();
    start();
  }
  void TearDown() override {
    host::reset_all();
    exec_seams_reset();
    KillTaskTimes(kTaskTimeRecords);
    if (DATALOG_FAST_DLOG_17894_SAptr) ZTOS_FreeMem(DATALOG_FAST_DLOG_17894_SAptr, kFastDataLogBytes);
    DATALOG_FAST_DLOG_17894_SAptr = nullptr;
    app_inited = RunMasterClockSched = FRTimeTaskPid = 0;
    ApplicationRunning = 0;
    AllRgExecutedwMMM = 0;
    ZTIO_BindIoLock(nullptr, nullptr, nullptr);
  }

  // The module's start as far as the scheduler and the housekeeping task go.
  static void start() {
    app_inited = ZTOS_CreateSemaphore("app_inited", 0, 500);
    init_blks();
    RunMasterClockSched = ZTOS_CreateProcess(RunMasterClockProcess, 4096, 8, "MasterClockProcess", 0);
    ASSERT_NE(ZTOS_CreateProcess([](std::intptr_t) { ttytask(); }, 8192, 40, "ttytask", 0), 0);
    host::run_until_idle();
    ApplicationRunning = 1;
    ZTClkConnect(RgSchedDoRun, 0);
    ZTOS_FlushSemaphore(app_inited);
    host::run_until_idle();
  }

  static CellRef cell(std::string_view name) {
    CellRef c{};
    if (!find_cell(name, c)) throw std::out_of_range(std::string(name));
    return c;
  }
  static std::int32_t get(std::string_view name) { return *static_cast<std::int32_t*>(cell(name).address); }
  static void set(std::string_view name, float v) {
    const CellRef c = cell(name);
    if (c.type == VarType::Real)
      *static_cast<float*>(c.address) = v;
    else
      *static_cast<std::int32_t*>(c.address) = static_cast<std::int32_t>(v);
  }
  // A command of the service tool: the value and its timer restart in one step.
  static void command(std::string_view name) {
    set(name, 1);
    special_case_tune(cell(name).address);
  }
  static void stopped_and_tripped() {
    set("CNFG_SPEED.SPD1_LOW_SP.A_NAME", 200);
    set("CNFG_SPEED.SPD2_LOW_SP.A_NAME", 250);
    set("MPU.TURB_SPD.A_NAME", 0);
    set("SHUTDOWNS.ANY_SD.B_NAME", 1);
  }
  // Ticks until `pin` reads `value` (at most `limit`); answers the ticks taken.
  static int until(std::string_view pin, std::int32_t value, int limit) {
    int t = 0;
    while (get(pin) != value && t < limit) {
      host::advance_ticks(1);
      ++t;
    }
    return t;
  }
  static int calls(const std::string& name) {
    const auto c = exec_seam_calls();
    return static_cast<int>(std::count(c.begin(), c.end(), name));
  }
};

TEST_F(Seq1Cycle, EnterLockSampleExitSaveAndRestart) {
  stopped_and_tripped();
  host::advance_ticks(1000);  // 5 s: power-up over, housekeeping cycling
  ASSERT_EQ(SYS_INFO_LOCK_PER, 1);
  ASSERT_EQ(get("MASTER.IO_LOCK_OR_PWR.B_NAME"), 0);

  command("MASTER.COMMANDS.IN_2");
  const int to_latch = until("MASTER.LOCK_IO.LATCH", 1, 200);
  ASSERT_LE(to_latch, kPassTicks);
  const int on_delay = until("MASTER.IOLOCK_CMD.B_NAME", 1, 1000);
  EXPECT_EQ(on_delay, 13 * kPassTicks);  // 2.08 s
  // Within one tick the status word follows; the housekeeping task locks
  // within its 400 ms cycle, and the next pass sees the lock.
  host::advance_ticks(1);
  EXPECT_EQ(SYS_INFO_LOCK_IO, 1);
  EXPECT_LE(until("_MASTER._SYS_INFO.C_PWD", 1, 81), 81);
  EXPECT_EQ(SYS_INFO_C_PWD, 1);
  EXPECT_LE(until("MASTER.IO_LOCK_OR_PWR.B_NAME", 1, kPassTicks), kPassTicks);
  EXPECT_EQ(get("MASTER.IO_LOCK.B_NAME"), 1);
  int samples = 0;
  for (int k = 0; k < 10; ++k) {
    host::advance_ticks(kPassTicks);
    samples += get("CALMODE.CFG_SAMPL_OK.B_NAME");
    EXPECT_EQ(get("MASTER.IO_LOCK_OR_PWR.B_NAME"), 1);
  }
  EXPECT_EQ(samples, 5);  // every second pass

  // Exit: a 1 s save request, saved once; the lock request falls about 7 s
  // later and the housekeeping task asks for the restart.
  const int saves = calls("update_ee");
  command("MASTER.COMMANDS.IN_3");
  ASSERT_LE(until("MASTER.LOCK_IO.LATCH", 0, kPassTicks), kPassTicks);
  const int off_delay = until("MASTER.IOLOCK_CMD.B_NAME", 0, 2000);
  EXPECT_GE(off_delay, 43 * kPassTicks);
  EXPECT_LE(off_delay, 45 * kPassTicks);
  EXPECT_EQ(calls("update_ee"), saves + 1);
  EXPECT_EQ(calls("RestartControl"), 0);
  host::advance_ticks(81);
  EXPECT_EQ(calls("RestartControl"), 1);
}

TEST_F(Seq1Cycle, SaveRequestLastsOneSecond) {
  stopped_and_tripped();
  host::advance_ticks(1000);
  command("MASTER.COMMANDS.IN_2");
  until("MASTER.IO_LOCK.B_NAME", 1, 1000);
  host::advance_ticks(5 * kPassTicks);  // past the pulse that latches an outside lock
  command("MASTER.COMMANDS.IN_3");
  ASSERT_LE(until("MASTER.EE_UPDATE.B_NAME", 1, 2 * kPassTicks), 2 * kPassTicks);
  const int held = until("MASTER.EE_UPDATE.B_NAME", 0, 1000);
  EXPECT_EQ((held + kPassTicks - 1) / kPassTicks, 7);  // 1.12 s
}

TEST_F(Seq1Cycle, LockNotObtainedResetsTheLatch) {
  stopped_and_tripped();
  host::advance_ticks(1000);
  command("MASTER.COMMANDS.IN_2");
  until("MASTER.LOCK_IO.LATCH", 1, 100);
  // The trip is reset: the lock permissive falls before the request is made.
  set("SHUTDOWNS.ANY_SD.B_NAME", 0);
  until("MASTER.IOLOCK_CMD.B_NAME", 1, 1000);
  host::advance_ticks(200);
  EXPECT_EQ(SYS_INFO_C_PWD, 0);
  EXPECT_EQ(get("MASTER.LOCK_FAILED.AND"), 1);
  const int held = until("MASTER.LOCK_IO.LATCH", 0, 4000);
  EXPECT_NEAR(held * 0.005 + 1.0, 10.0 + 0.16, 0.33);  // 10 s after the lock request
  EXPECT_LE(until("MASTER.IOLOCK_CMD.B_NAME", 0, 2000), 45 * kPassTicks);
}

TEST_F(Seq1Cycle, ReleaseThatFailsSetsTheLatchAgain) {
  stopped_and_tripped();
  host::advance_ticks(1000);
  command("MASTER.COMMANDS.IN_2");
  until("MASTER.IO_LOCK.B_NAME", 1, 1000);
  host::advance_ticks(5 * kPassTicks);
  command("MASTER.COMMANDS.IN_3");
  until("MASTER.IOLOCK_CMD.B_NAME", 0, 2000);
  host::advance_ticks(81);
  ASSERT_EQ(calls("RestartControl"), 1);  // the stand-in restarts nothing: still locked
  ASSERT_EQ(SYS_INFO_C_PWD, 1);
  EXPECT_EQ(get("MASTER.RELEASE_FAILED.AND"), 1);
  const int again = until("MASTER.LOCK_IO.LATCH", 1, 4000);
  EXPECT_NEAR((again + 81) * 0.005, 10.0, 0.5);
}

TEST_F(Seq1Cycle, EnterWhileTurningDoesNothing) {
  stopped_and_tripped();
  set("MPU.TURB_SPD.A_NAME", 3000);
  host::advance_ticks(1000);
  command("MASTER.COMMANDS.IN_2");
  host::advance_ticks(1000);
  EXPECT_EQ(get("MASTER.LOCK_PERM.AND"), 0);
  EXPECT_EQ(get("MASTER.LOCK_IO.LATCH"), 0);
  EXPECT_EQ(get("MASTER.IOLOCK_CMD.B_NAME"), 0);
  EXPECT_EQ(SYS_INFO_LOCK_IO, 0);
  EXPECT_EQ(SYS_INFO_C_PWD, 0);
  EXPECT_EQ(SYS_INFO_LOCK_PER, 0);
}

}  // namespace
