// The save request and the delayed I/O-lock command that the time-out chain
// of MASTER shares its task function with, on the configuration-mode bench:
// the command rises 13 passes after configuration mode is entered and falls 44
// passes after it is left, a return within that time keeps it up, and a held
// save request gives the runtime one rising edge.
//
// The configuration cycle end to end on the kernel's manual clock: the real
// scheduler and dispatchers run MASTER, CALMODE and RESET, exchange the status
// words every 5 ms tick, and the housekeeping task locks the outputs on the
// lock request's rising edge, saves on the save request's and asks for the
// restart on the lock request's falling edge. The I/O lock is the platform
// layer's (its board switch left out).
//
// MASTER and CALMODE on the bench: the calibration permissive and latch, the
// commands of the display and service tool, the lock handshake with the
// status word driven by the test, the simulation flag, the time-out chain,
// the identification values and the idle-time average.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>

#include "executive/app_memory.h"
#include "executive/appmain.h"
#include "platform/app_running.h"
#include "support/recording_port.h"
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
#include "tests/application/sequencing/sequencing.h"

namespace {

constexpr RateGroup R160 = RateGroup::R160;

struct Disp2Master : ::testing::Test {
  Seq1Bench b;
  void SetUp() override {
    b.run_ms(3000);  // past the power-up window
    b.stopped_and_tripped();
    b.run_passes(R160, 2);
  }
  // A write of the display or the service tool, with its re-derivation.
  void write(std::string_view name, double v) {
    b.set(name, v);
    special_case_tune(b.bench().address(name));
  }
  double cmd() const { return b.get("MASTER.IOLOCK_CMD.B_NAME"); }
  double latch() const { return b.get("MASTER.LOCK_IO.LATCH"); }
};

TEST_F(Disp2Master, LockCommandDelayedOnAndOff) {
  write("MASTER.COMMANDS.IN_2", 1);
  b.run_passes(R160);
  ASSERT_EQ(latch(), 1);
  int on_delay = 0;
  while (cmd() == 0 && on_delay < 40) {
    b.run_passes(R160);
    ++on_delay;
  }
  EXPECT_EQ(on_delay, 13);  // 2.08 s
  // The runtime locks the outputs; its lock pulse (which sets the latch too)
  // passes before the operator leaves.
  b.set("_MASTER._SYS_INFO.C_PWD", 1);
  b.run_passes(R160, 10);
  write("MASTER.COMMANDS.IN_2", 0);
  write("MASTER.COMMANDS.IN_3", 1);
  b.run_passes(R160);
  ASSERT_EQ(latch(), 0);
  int held = cmd() == 1;
  while (cmd() == 1 && held < 80) {
    b.run_passes(R160);
    held += cmd() == 1;
  }
  EXPECT_EQ(held, pulse_passes(7.0f, 0.16f));
  EXPECT_EQ(held, 44);  // 7.04 s
}

TEST_F(Disp2Master, ReturnDuringTheOffDelayKeepsTheCommandUp) {
  write("MASTER.COMMANDS.IN_2", 1);
  b.run_passes(R160, 20);
  ASSERT_EQ(cmd(), 1);
  b.set("_MASTER._SYS_INFO.C_PWD", 1);
  write("MASTER.COMMANDS.IN_2", 0);
  write("MASTER.COMMANDS.IN_3", 1);
  b.run_passes(R160, 20);
  ASSERT_EQ(latch(), 0);
  write("MASTER.COMMANDS.IN_3", 0);
  write("MASTER.COMMANDS.IN_2", 1);
  for (int k = 0; k < 60; ++k) {
    b.run_passes(R160);
    ASSERT_EQ(cmd(), 1) << k;
  }
  EXPECT_EQ(latch(), 1);
}

TEST_F(Disp2Master, HeldSaveRequestRisesOnce) {
  b.run_passes(R160, 10);  // the save pulse of the power-up has passed
  ASSERT_EQ(b.get("MASTER.EE_UPDATE.B_NAME"), 0);
  b.set("MASTER.SAVETUNES.IN_1", 1);
  int rises = 0;
  double before = 0;
  for (int k = 0; k < 50; ++k) {
    b.run_passes(R160);
    const double now = b.get("MASTER.EE_UPDATE.B_NAME");
    rises += before == 0 && now == 1;
    before = now;
  }
  EXPECT_EQ(rises, 1);
  EXPECT_EQ(before, 1);
  b.set("MASTER.SAVETUNES.IN_1", 0);
  b.run_passes(R160);
  EXPECT_EQ(b.get("MASTER.EE_UPDATE.B_NAME"), 0);
}

}  // namespace

namespace {

constexpr int kPassTicks = 32;  // one 160 ms frame in 5 ms ticks

class Seq1Cycle : public ::testing::Test {
 protected:
  void SetUp() override {
    host::reset_all();
    record_exec_port();
    InitAppEventRing();
    SYS_INFO_C_PWD = SYS_INFO_LOCK_PER = SYS_INFO_STOP_PER = SYS_INFO_UPDATE_EE = SYS_INFO_LOCK_IO = 0;
    SYS_INFO_RG_SLIP = 0;
    AllRgExecutedwMMM = 0;
    set_simulation_environment(false);
    TaskTimesRG = nullptr;
    DATALOG_FAST_DLOG_17894_SAptr = nullptr;
    ZTIO_BindIoLock(&SYS_INFO_C_PWD, &SYS_INFO_LOCK_PER, nullptr);
    exec_port.board.Assert_IOLOCK = Assert_IOLOCK;
    const LinkReport r = link_application(declare_sheets(seq1_sheets()), {.allow_stubs = true});
    for (const std::string& e : r.errors) ADD_FAILURE() << e;
    ASSERT_TRUE(r.ok());
    init_blk_ram();
    init_saved_values();
    start();
  }
  void TearDown() override {
    host::reset_all();
    record_exec_port();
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
    const auto c = recorded_calls();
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

namespace {

constexpr RateGroup R40 = RateGroup::R40;

struct Seq1Master : ::testing::Test {
  Seq1Bench b;
  void SetUp() override { b.run_ms(3000); }  // past the power-up window
  // A write of the display or the service tool: the value and its
  // re-derivation, as the service protocol makes them.
  void write(std::string_view name, double v) {
    b.set(name, v);
    special_case_tune(b.bench().address(name));
  }
  double calperm() { return b.get("CALMODE.CALPERM.B_NAME"); }
};

TEST_F(Seq1Master, CalibrationPermissive) {
  struct Row {
    float speed;
    int tripped, speed_ovrd, trip_ovrd;
    int perm;
  } rows[] = {
      {0, 1, 0, 0, 1},      {200, 1, 0, 0, 1},  // at the lower low-speed level
      {300, 1, 0, 0, 0},    {100, 0, 0, 0, 0},    {300, 1, 1, 0, 1},
      {100, 0, 0, 1, 1},    {300, 0, 1, 1, 1},    {300, 0, 1, 0, 0},
  };
  for (const Row& r : rows) {
    Seq1Bench fresh;
    fresh.stopped_and_tripped();
    fresh.set("MPU.TURB_SPD.A_NAME", r.speed);
    fresh.set("SHUTDOWNS.ANY_SD.B_NAME", r.tripped);
    fresh.set("CALMODE.LO_CHECK_TEST_OVRD.IN_2", r.speed_ovrd);
    fresh.set("CALMODE.UNIT_OFF.IN_1", r.trip_ovrd);
    fresh.run_passes(R160, 3);
    EXPECT_EQ(fresh.get("CALMODE.CALPERM.B_NAME"), r.perm)
        << r.speed << " rpm, tripped " << r.tripped << ", overrides " << r.speed_ovrd << r.trip_ovrd;
    EXPECT_EQ(fresh.get("CALMODE.NOCALPERM.NOT"), 1 - r.perm);
    EXPECT_EQ(fresh.get("CALMODE.FORCE_INHI.OR"), 1 - r.perm);
    EXPECT_EQ(fresh.get("CALMODE.STOP_APPL.OR"), r.perm);
  }
}

TEST_F(Seq1Master, LowSpeedCheckHasAFiveRpmBand) {
  b.stopped_and_tripped();  // lower level 200 rpm
  struct Step {
    float speed;
    int compare;
  } steps[] = {{200, 1}, {204, 1}, {205, 1}, {205.5f, 0}, {203, 0}, {200.5f, 0}, {200, 1}};
  for (const Step& s : steps) {
    b.set("MPU.TURB_SPD.A_NAME", s.speed);
    b.run_passes(R160);
    EXPECT_EQ(b.get("CALMODE.LO_CHECK.A_COMPARE"), s.compare) << s.speed;
    EXPECT_EQ(b.get("CALMODE.LO_CHECK.A_EQUAL"), s.speed == 200.0f) << s.speed;
  }
  // Both levels 0 and speed 3: inside the band, the comparison keeps its value.
  b.set("CNFG_SPEED.SPD1_LOW_SP.A_NAME", 0);
  for (int before : {1, 0}) {
    b.set("MPU.TURB_SPD.A_NAME", before ? 0 : 10);
    b.run_passes(R160);
    b.set("MPU.TURB_SPD.A_NAME", 3);
    b.run_passes(R160);
    EXPECT_EQ(b.get("CALMODE.LO_CHECK.A_COMPARE"), before);
  }
}

TEST_F(Seq1Master, CalibrationModeEndsWhenTheSpeedRises) {
  b.stopped_and_tripped();
  b.run_passes(R160, 2);
  write("MASTER.COMMANDS.IN_4", 1);  // enter calibration
  b.run_passes(R160, 2);
  EXPECT_EQ(b.get("CALMODE.CALMODE.B_NAME"), 1);
  EXPECT_EQ(b.get("CALMODE.NOTCALMODE.B_NAME"), 0);
  EXPECT_EQ(b.get("CALMODE.ADJUSTOK.OR"), 1);
  // The trip reset takes the permissive away but not calibration mode.
  b.set("SHUTDOWNS.ANY_SD.B_NAME", 0);
  b.run_passes(R160, 10);
  EXPECT_EQ(calperm(), 0);
  EXPECT_EQ(b.get("CALMODE.CALMODE.B_NAME"), 1);
  // Calibration samples every second pass.
  int samples = 0;
  for (int k = 0; k < 10; ++k) {
    b.run_passes(R160);
    samples += static_cast<int>(b.get("CALMODE.CAL_SAMPL_OK.B_NAME"));
  }
  EXPECT_EQ(samples, 5);
  b.set("MPU.TURB_SPD.A_NAME", 206);
  b.run_passes(R160);
  EXPECT_EQ(b.get("CALMODE.CALMODE.B_NAME"), 0);
  EXPECT_EQ(b.get("CALMODE.NOTCALMODE.B_NAME"), 1);
  EXPECT_EQ(b.get("CALMODE.CAL_SAMPL_OK.B_NAME"), 0);

  // Entered again and left by the exit command.
  b.set("MPU.TURB_SPD.A_NAME", 0);
  b.set("SHUTDOWNS.ANY_SD.B_NAME", 1);
  b.set("CALMODE.CAL_ENABLE.IN_1", 1);
  b.run_passes(R160, 3);
  EXPECT_EQ(b.get("CALMODE.CALMODE.B_NAME"), 1);
  b.set("CALMODE.CAL_ENABLE.IN_1", 0);
  write("MASTER.COMMANDS.IN_5", 1);
  b.run_passes(R160, 3);
  EXPECT_EQ(b.get("CALMODE.CALMODE.B_NAME"), 0);
}

TEST_F(Seq1Master, SampleOverridesAndForceInhibit) {
  // Outside configuration and calibration: no samples unless forced.
  struct Row {
    const char* force;
    const char* output;
  } rows[] = {{"CALMODE.CAL_SAMPLOK.IN_2", "CALMODE.CAL_SAMPL_OK.B_NAME"},
              {"CALMODE.ADJUSTOK.IN_2", "CALMODE.ADJUST_OK.B_NAME"},
              {"CALMODE.FORCE_INHI.IN_2", "CALMODE.FORCE_INHI.OR"}};
  b.stopped_and_tripped();
  b.run_passes(R160, 2);
  EXPECT_EQ(b.get("CALMODE.CFG_SAMPL_OK.B_NAME"), 0);
  for (const Row& r : rows) {
    b.run_passes(R160);
    EXPECT_EQ(b.get(r.output), 0) << r.output;
    b.set(r.force, 1);
    b.run_passes(R160);
    EXPECT_EQ(b.get(r.output), 1) << r.output;
    b.set(r.force, 0);
  }
}

TEST_F(Seq1Master, UserStopPermissionForSixtySeconds) {
  EXPECT_EQ(b.get("CALMODE.USER_STOP.R_TIME"), 60);
  b.set("CALMODE.USER_STOP.TRIGGER", 1);  // held
  int on = 0;
  for (int k = 0; k < 400; ++k) {
    b.run_passes(R160);
    const int now = static_cast<int>(b.get("CALMODE.USER_STOP.ONE_SHOT"));
    on += now;
    EXPECT_EQ(b.get("CALMODE.STOP_APPL.OR"), now);
    if (k == 0) {
      EXPECT_EQ(b.get("CALMODE.USER_STOP.R_TIME"), 59);
    }
  }
  EXPECT_EQ(on, pulse_passes(60.0f, 0.16f));
  EXPECT_EQ(b.get("CALMODE.USER_STOP.R_TIME"), 0);
  b.set("CALMODE.USER_STOP.TRIGGER", 0);
  b.run_passes(R160);
  EXPECT_EQ(b.get("CALMODE.USER_STOP.R_TIME"), 60);
  b.set("CALMODE.USER_STOP.TRIGGER", 1);
  b.run_passes(R160);
  EXPECT_EQ(b.get("CALMODE.USER_STOP.ONE_SHOT"), 1);
}

TEST_F(Seq1Master, CommandWrittenWhileExpiredIsHeldForItsFullTime) {
  write("MASTER.COMMANDS.IN_2", 1);
  int on = 0;
  for (int k = 0; k < 12; ++k) {
    b.run_passes(R160);
    on += static_cast<int>(b.get("MASTER.COMMANDS.OUT_2"));
    EXPECT_EQ(b.get("MASTER.ENTER_CONFIG.B_NAME"), b.get("MASTER.COMMANDS.OUT_2"));
  }
  EXPECT_EQ(on, pulse_passes(1.0f, 0.16f));
  EXPECT_EQ(b.get("MASTER.COMMANDS.IN_2"), 0);  // cleared at expiry
  // A plain store without the re-derivation is cleared at once.
  b.set("MASTER.COMMANDS.IN_3", 1);
  b.run_passes(R160);
  EXPECT_EQ(b.get("MASTER.COMMANDS.OUT_3"), 0);
  EXPECT_EQ(b.get("MASTER.COMMANDS.IN_3"), 0);
}

TEST_F(Seq1Master, LockHandshakeWithTheStatusWord) {
  b.stopped_and_tripped();
  b.run_passes(R160, 2);
  write("MASTER.COMMANDS.IN_2", 1);
  int passes = 0;
  while (b.get("MASTER.IOLOCK_CMD.B_NAME") == 0 && passes < 40) {
    b.run_passes(R160);
    ++passes;
  }
  EXPECT_EQ(passes, 1 + 13);  // the latch sets, then 13 passes of on-delay
  EXPECT_EQ(b.get("MASTER.LOCK_IO.LATCH"), 1);
  b.set("_MASTER._SYS_INFO.C_PWD", 1);
  b.run_passes(R160);
  EXPECT_EQ(b.get("MASTER.IO_LOCK.B_NAME"), 1);
  EXPECT_EQ(b.get("MASTER.IO_LOCK_OR_PWR.B_NAME"), 1);
  // The lock going away (a restart) leaves IO_LOCK for 13 more passes.
  b.set("_MASTER._SYS_INFO.C_PWD", 0);
  int held = 0;
  for (int k = 0; k < 20; ++k) {
    b.run_passes(R160);
    held += static_cast<int>(b.get("MASTER.IO_LOCK.B_NAME"));
  }
  EXPECT_EQ(held, 13);
  EXPECT_EQ(b.get("MASTER.DLY_OFFDSP.R_TIME"), 0);
}

TEST_F(Seq1Master, LockFromOutsideSetsTheLatch) {
  b.set("_MASTER._SYS_INFO.C_PWD", 1);  // e.g. the service tool's stop command
  b.run_passes(R160, 2);
  EXPECT_EQ(b.get("MASTER.LOCK_IO.LATCH"), 0);  // no permissive
  b.set("_MASTER._SYS_INFO.C_PWD", 0);
  b.run_passes(R160, 20);
  b.stopped_and_tripped();
  b.set("_MASTER._SYS_INFO.C_PWD", 1);
  b.run_passes(R160, 2);
  EXPECT_EQ(b.get("MASTER.IO_LOCL_OS.ONE_SHOT"), 1);
  EXPECT_EQ(b.get("MASTER.LOCK_IO.LATCH"), 1);
}

TEST_F(Seq1Master, SimulationFlagFollowsTheSettingNotTheLoad) {
  b.set("MASTER.ENBL_CNFG.IN_2", 1);
  for (int load : {0, 57}) {
    b.set("_MASTER._SYS_INFO.M_TOT_LOAD", load);
    b.run_passes(R160);
    EXPECT_EQ(b.get("MASTER.MORLAX.EQ"), 0) << load;
    EXPECT_EQ(b.get("MASTER.MORLAX.GT"), 1) << load;
    EXPECT_EQ(b.get("MASTER.ENBL_CNFG.AND"), 0);
    EXPECT_EQ(b.get("MASTER.IO_LOCK_OR_PWR.B_NAME"), 0);
  }
  set_simulation_environment(true);
  for (int load : {0, 57}) {
    b.set("_MASTER._SYS_INFO.M_TOT_LOAD", load);
    b.run_passes(R160);
    EXPECT_EQ(b.get("MASTER.MORLAX.EQ"), 1) << load;
    EXPECT_EQ(b.get("MASTER.IO_LOCK_OR_PWR.B_NAME"), 1) << load;
  }
  b.set("MASTER.ENBL_CNFG.IN_2", 0);
  b.run_passes(R160);
  EXPECT_EQ(b.get("MASTER.IO_LOCK_OR_PWR.B_NAME"), 0);
}

TEST_F(Seq1Master, TimeOutChain) {
  struct Row {
    float seconds;
    int disabled;
    double out;
  } rows[] = {
      {14400, 0, 14400},
      {3.6e12f, 0, 2147483647},
      {-3.6e12f, 0, -2147483648.0},
      {std::numeric_limits<float>::quiet_NaN(), 0, -2147483648.0},
      {3.6e12f, 1, 31536000},
      {14400, 1, 31536000},
  };
  for (const Row& r : rows) {
    b.set("SYS_ID.CONVRT.MULTIPLY", r.seconds);
    b.set("MASTER.DISABL_SS.IN", r.disabled);
    b.run_passes(R160);
    EXPECT_EQ(b.get("MASTER.SS_OVRD.I_SW"), r.out) << r.seconds << " " << r.disabled;
  }
}

TEST_F(Seq1Master, IdentificationValues) {
  EXPECT_EQ(b.text("MASTER.ZKP_PN.S_NAME"), "7300-2210");
  EXPECT_EQ(b.text("MASTER.QT_PN.S_NAME"), "7300-2247");
  EXPECT_EQ(b.text("MASTER.ZKP_REV.S_NAME"), "3.10-3");
  EXPECT_EQ(b.get("MASTER.PART_NUMBER.A_NAME"), static_cast<double>(73002208.0f));
  EXPECT_EQ(b.get("MASTER.REV.A_NAME"), 1.0);
  EXPECT_EQ(b.get("MASTER.LOGOUT_TO_OPERATOR.B_NAME"), 1);
  EXPECT_EQ(b.text("MASTER.OPERATOR_PASSWORD.S_NAME"), "rk7305");
  b.bench().set_text("MASTER.ZKP_REV.IN", "4.0");
  b.run_passes(R160);
  EXPECT_EQ(b.text("MASTER.ZKP_REV.S_NAME"), "4.0");
}

TEST_F(Seq1Master, SaveBusyPulseAndIdleAverage) {
  b.set("_MASTER._SYS_INFO.EE_BUSY", 1);
  int busy = 0;
  for (int k = 0; k < 80; ++k) {
    b.run_passes(R40);
    busy += static_cast<int>(b.get("MASTER.EE_BUSY.B_NAME"));
  }
  EXPECT_EQ(busy, pulse_passes(2.0f, 0.04f));

  b.set("_MASTER._SYS_INFO.IDLE_TIME", 50);
  b.run_passes(R40, 5);
  EXPECT_EQ(b.get("MASTER.I_TO_AN.OUT_1"), 50);
  EXPECT_EQ(b.get("MASTER.IDLE_TIME_AVG.A_NAME"), 0);  // not before every group has run
  AllRgExecutedwMMM = 1;
  b.run_passes(R40);  // seen set: the ring starts
  b.run_passes(R40, 25);
  EXPECT_FLOAT_EQ(b.get("MASTER.IDLE_TIME_AVG.A_NAME"), 5.0f);  // 25 of 250 samples
  b.run_passes(R40, 300);
  EXPECT_FLOAT_EQ(b.get("MASTER.IDLE_TIME_AVG.A_NAME"), 50.0f);
  b.set("_MASTER._SYS_INFO.IDLE_TIME", 0);
  b.set("MASTER.IDLE_10S_AVG.LOG_RATE", 2);  // a sample every second pass
  b.run_passes(R40, 50);
  EXPECT_FLOAT_EQ(b.get("MASTER.IDLE_TIME_AVG.A_NAME"), 45.0f);
}

}  // namespace
