// The condition monitor on the bench: the counters per event kind, the run
// hours and their displays, the power-up pulse, the capture for the value log
// (once per edge, deferred while a write is pending, not during the first
// 10 s, off with B_ENABLE), the save after a trip at speed and the periodic
// save; and, with the value-log process of the runtime and its real file, the
// rewrite of entered values, their return at a restart and the counting on.
//
// The controlled stop, breaker, enable, map-message and condition-monitor
// sheets in the whole application: the stubs they still read, the task
// functions of their pieces in the order the shared task functions need, and
// their settings with their initial values and limits.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <stdlib.h>
#include <string>
#include <utility>
#include <vector>

#include "blocks/block_port.h"
#include "executive/rederive.h"
#include "host/kernel.h"
#include "host/platform_services.h"
#include "platform/ztosproc.h"
#include "storage/NVLOG.h"
#include "support/link_checks.h"
#include "tests/application/sequencing/sequencing.h"

namespace {

using namespace seq5;

// The cells the log block handed over at its last initialisation.
NvMemLogCells g_cells;

// Installs the binding for the life of a fixture: before the bench, which
// initialises the block.
struct Binding {
  explicit Binding(void (*bind)(const NvMemLogCells&)) { block_port.nv_mem_log = bind; }
  ~Binding() {
    block_port_reset();
    g_cells = {};
  }
};

struct Seq5CondMon : ::testing::Test {
  Binding binding{[](const NvMemLogCells& c) { g_cells = c; }};
  Seq5Bench b{sheets_named({"COND_MON", "NV_MEM"})};

  // A turbine at rest below idle 1 and the minimum governor speed.
  void SetUp() override {
    b.set("IFACE_IN_SPEED.IDLE_1.A_NAME", 1000);
    b.set("DATALOG_SLOW.MIN_GOV.A_NAME", 2000);
  }
  void past_power_up() { b.run_ms(11000); }
  // A write of the service tool, with its re-derivation.
  void write(std::string_view name, double v) {
    b.set(name, v);
    special_case_tune(b.bench().address(name));
  }
  std::int32_t& request() { return *g_cells.write_request; }
  float out(int n) { return *g_cells.out[n - 1]; }
};

TEST_F(Seq5CondMon, TheBlockHandsOverItsCells) {
  ASSERT_NE(g_cells.write_request, nullptr);
  for (int k = 0; k < NV_MEM_LOG_VALUES; ++k) {
    ASSERT_NE(g_cells.out[k], nullptr);
    EXPECT_EQ(static_cast<void*>(g_cells.out[k]),
              b.bench().address("COND_MON.NV_MEM_LOG.OUT_" + std::to_string(k + 1)));
    ASSERT_NE(g_cells.logged[k], nullptr);
    EXPECT_NE(g_cells.logged[k], g_cells.out[k]);
  }
  EXPECT_EQ(static_cast<void*>(g_cells.count), b.bench().address("COND_MON.NV_MEM_LOG.COUNT"));
  EXPECT_NE(g_cells.result, nullptr);
}

TEST_F(Seq5CondMon, CountsPerEventKind) {
  past_power_up();
  const char* const counters[] = {"START_TURB", "STARTS_HOT", "SD_CNT", "SDWLOAD1_CNT", "SDWLOAD2_CNT", "OSPD_CNT"};
  const char* const shown[] = {"STRT_TURB", "STRTS_HOT", "SD_NUM", "SDLOAD1_NUM", "SDLOAD2_NUM", "OSPD_NUM"};
  const struct {
    const char* what;
    std::vector<const char*> pins;
    int delta[6];
  } events[] = {
      {"start", {"START.STARTED.LATCH"}, {1, 0, 0, 0, 0, 0}},
      {"second start", {"START.STARTED.LATCH"}, {1, 0, 0, 0, 0, 0}},
      {"hot start", {"MESSAGE_START.HOT_MESS.A_EQUAL", "START.STARTED.LATCH"}, {1, 1, 0, 0, 0, 0}},
      {"trip", {"DATALOG_SLOW.TURB_TRIP.B_NAME"}, {0, 0, 1, 0, 0, 0}},
      {"trip at both load levels",
       {"DATALOG_SLOW.LOAD_LEVEL1.B_NAME", "DATALOG_SLOW.LOAD_LEVEL2.B_NAME", "DATALOG_SLOW.TURB_TRIP.B_NAME"},
       {0, 0, 1, 1, 1, 0}},
      {"trip at level 2 only",
       {"DATALOG_SLOW.LOAD_LEVEL2.B_NAME", "DATALOG_SLOW.TURB_TRIP.B_NAME"},
       {0, 0, 1, 0, 1, 0}},
      {"overspeed trip", {"SHUTDOWNS.ANY.SEL_3", "DATALOG_SLOW.TURB_TRIP.B_NAME"}, {0, 0, 1, 0, 0, 1}},
  };
  double before[6];
  for (int k = 0; k < 6; ++k) before[k] = b.get(std::string("COND_MON.") + counters[k] + ".COUNTER");
  for (const auto& e : events) {
    for (const char* p : e.pins) b.set(p, 1);
    b.run_ms(1500);
    for (const char* p : e.pins) b.set(p, 0);
    b.run_ms(1500);
    for (int k = 0; k < 6; ++k) {
      const double now = b.get(std::string("COND_MON.") + counters[k] + ".COUNTER");
      EXPECT_EQ(now - before[k], e.delta[k]) << e.what << ": " << counters[k];
      EXPECT_EQ(b.get(std::string("COND_MON.") + shown[k] + ".A_NAME"), now) << e.what;
      before[k] = now;
    }
  }
  EXPECT_EQ(b.get("COND_MON.COUNT_1.A_NAME"), 3);
  EXPECT_EQ(b.get("COND_MON.COUNT_3.A_NAME"), 4);
  EXPECT_EQ(b.get("COND_MON.COUNT_11.A_NAME"), 1);
}

TEST_F(Seq5CondMon, RunHoursAboveIdleAndTheLoadLevels) {
  b.set("DATALOG_SLOW.SPEED.A_NAME", 2000);  // exactly at the minimum governor speed
  b.set("DATALOG_SLOW.LOAD_LEVEL1.B_NAME", 1);
  // Held at 0 while the stored totals are loaded during the power-up pulse.
  b.run_ms(9600);
  EXPECT_EQ(b.get("COND_MON.RESET.B_NAME"), 1);
  EXPECT_EQ(b.get("COND_MON.TRUNACCUM.OUT_1"), 0);
  b.run_ms(1400);
  EXPECT_EQ(b.get("COND_MON.RESET.B_NAME"), 0);
  const double start = b.get("COND_MON.TRUNANALOG.T_TO_AN");
  b.run_ms(20000);
  const double run = b.get("COND_MON.TRUNANALOG.T_TO_AN");
  EXPECT_NEAR(run - start, 20, 0.5);
  EXPECT_NEAR(b.get("COND_MON.TRUNCALC.CALCULATE"), run / 3600, 1e-6);
  EXPECT_NEAR(b.get("COND_MON.TRUNACCUM.OUT_1") * 3600, run, 0.5);
  EXPECT_EQ(b.get("COND_MON.TRUNLD.T_TO_AN"), run);
  EXPECT_EQ(b.get("COND_MON.TRUNLD2.T_TO_AN"), 0);
  // Below the minimum governor speed, or with the count disabled, time stands.
  b.set("DATALOG_SLOW.SPEED.A_NAME", 1999);
  b.run_ms(2000);
  EXPECT_EQ(b.get("COND_MON.TRUNANALOG.T_TO_AN"), run);
  b.set("DATALOG_SLOW.SPEED.A_NAME", 3000);
  b.set("COND_MON.TURB_RUN.IN_2", 0);
  b.run_ms(2000);
  EXPECT_EQ(b.get("COND_MON.TRUNANALOG.T_TO_AN"), run);
  EXPECT_GT(b.get("COND_MON.TRUNLD.T_TO_AN"), run);
}

TEST_F(Seq5CondMon, HourDisplays) {
  const struct {
    float stored;
    int hours, minutes;
  } cases[] = {{50000.5f, 50000, -1}, {1.5f, 1, 30}, {0.25f, 0, 15}};  // -1: not checked
  for (const auto& c : cases) {
    *g_cells.out[5] = c.stored;  // as the value-log process gives it back at start
    b.run_passes(R160, 3);
    EXPECT_EQ(b.get("COND_MON.SEL_TMR_1.A_SW"), c.stored);
    EXPECT_EQ(b.get("COND_MON.RIHOURS.OUT_1"), c.hours);
    EXPECT_EQ(b.get("COND_MON.RHOURS.OUT_1"), c.hours);
    EXPECT_EQ(b.get("COND_MON.TRUNHRS.A_NAME"), c.hours);
    if (c.minutes < 0) continue;
    EXPECT_EQ(b.get("COND_MON.TRUN_HMS.HOUR"), c.hours);
    EXPECT_EQ(b.get("COND_MON.TRUN_HMS.MIN"), c.minutes);
    EXPECT_EQ(b.get("COND_MON.TRUNMINS.A_NAME"), c.minutes);
  }
}

TEST_F(Seq5CondMon, PowerUpPulse) {
  // One 10 s pulse, in whole 80 ms passes of single-precision time.
  long expected_last = 0;
  for (float t = 0.0f; !(t >= 10.0f); t += 0.08f) ++expected_last;
  long last_on = 0;
  for (int k = 0; k < 300; ++k) {
    b.run_passes(R80);
    if (b.get("COND_MON.PWRUPOS.ONE_SHOT") == 1) last_on = b.bench().passes(R80);
    EXPECT_EQ(b.get("COND_MON.NOTPWRUPOS.NOT"), 1 - b.get("COND_MON.PWRUPOS.ONE_SHOT"));
  }
  EXPECT_EQ(last_on, expected_last);
  EXPECT_EQ(b.get("COND_MON.PWRUPOS.R_TIME"), 0);
}

TEST_F(Seq5CondMon, CaptureOncePerEdgeNotDuringPowerUpAndDeferredWhileBusy) {
  b.set("OSPD.SPEED_HOLD.HSS_BUS", 3700);
  b.set("ACCEL.MAX_RATE.A_NAME", 12);
  // A save request held from the start: not taken in the first 10 s, and
  // spent, so that it is not taken when the pulse ends either.
  b.set("COND_MON.SAVE.IN_4", 1);
  b.run_ms(9800);
  EXPECT_EQ(b.get("COND_MON.OKTOTRIG.AND"), 0);
  b.run_ms(3000);
  EXPECT_EQ(b.get("COND_MON.TRIGNV.ONE_SHOT"), 0);
  EXPECT_EQ(request(), 0);
  EXPECT_EQ(out(9), 0);

  // A request: one capture of every value.
  b.set("COND_MON.SAVE.IN_4", 0);
  b.run_ms(320);
  b.set("COND_MON.SAVE.IN_4", 1);
  b.run_ms(480);
  EXPECT_EQ(b.get("COND_MON.OKTOTRIG.AND"), 1);
  EXPECT_EQ(b.get("COND_MON.OKTOTRIGNV.B_NAME"), 1);
  EXPECT_EQ(request(), 1);
  EXPECT_EQ(out(9), 3700);
  EXPECT_EQ(*g_cells.logged[8], 3700);
  EXPECT_EQ(out(10), 12);
  // The write done while the trigger still stands: no second capture.
  request() = 0;
  b.set("OSPD.SPEED_HOLD.HSS_BUS", 3800);
  b.run_ms(320);
  EXPECT_EQ(b.get("COND_MON.OKTOTRIG.AND"), 1);
  EXPECT_EQ(request(), 0);
  EXPECT_EQ(out(9), 3700);

  // A request while a write is pending waits for it.
  b.set("COND_MON.SAVE.IN_4", 0);
  b.run_ms(2000);
  request() = 1;
  b.set("COND_MON.SAVE.IN_4", 1);
  b.run_ms(480);
  EXPECT_EQ(b.get("COND_MON.OKTOTRIG.AND"), 1);
  EXPECT_EQ(out(9), 3700);
  request() = 0;
  b.run_passes(R80);
  EXPECT_EQ(request(), 1);
  EXPECT_EQ(out(9), 3800);
  EXPECT_EQ(*g_cells.logged[8], 3800);

  // Disabled: nothing is captured.
  request() = 0;
  b.set("COND_MON.NV_MEM_LOG.B_ENABLE", 0);
  b.set("COND_MON.SAVE.IN_4", 0);
  b.set("OSPD.SPEED_HOLD.HSS_BUS", 3900);
  b.run_ms(2000);
  b.set("COND_MON.SAVE.IN_4", 1);
  b.run_ms(640);
  EXPECT_EQ(request(), 0);
  EXPECT_EQ(out(9), 3800);
}

TEST_F(Seq5CondMon, TripAtSpeedSavesOneSecondLater) {
  b.set("DATALOG_SLOW.SPEED.A_NAME", 999);
  past_power_up();
  b.set("DATALOG_SLOW.TURB_TRIP.B_NAME", 1);
  b.run_ms(3000);
  EXPECT_EQ(request(), 0);  // below idle 1: no save
  b.set("DATALOG_SLOW.TURB_TRIP.B_NAME", 0);
  b.set("DATALOG_SLOW.SPEED.A_NAME", 1000);
  b.run_ms(1000);
  b.set("DATALOG_SLOW.TURB_TRIP.B_NAME", 1);
  int ms = 0;
  while (request() == 0 && ms < 3000) {
    b.run_ms(10);
    ms += 10;
  }
  EXPECT_GE(ms, 1000);
  EXPECT_LE(ms, 1500);
  EXPECT_EQ(out(3), 2);  // both trips are counted, the second before it is stored
}

TEST_F(Seq5CondMon, PeriodicSave) {
  past_power_up();
  EXPECT_NEAR(b.get("COND_MON.NV_TRIG.OUT_1"), 11.0 / 3600, 1e-4);
  EXPECT_EQ(b.get("COND_MON.RSTNVTRIG.IN_2"), 24);
  // Just before the first 24 h.
  b.set("COND_MON.NV_TRIG.OUT_1", 23.9998f);
  EXPECT_GT(b.passes_until(R160, "COND_MON.RSTNVTRIG.A_COMPARE", 1, 20), 1);
  b.run_passes(R160);
  // The clock restarts at 1 h: the next save comes 23 h later.
  EXPECT_EQ(b.get("COND_MON.NV_TRIG.OUT_1"), 1.0f);
  EXPECT_EQ(b.get("COND_MON.RSTNVTRIG.A_COMPARE"), 0);
  EXPECT_EQ(b.bench().get_timer("COND_MON.NV_TRIG.ELAP_TIME").sec, 0);
  b.run_ms(500);
  EXPECT_EQ(request(), 1);
}

// The value-log process of the runtime on its real file: the rewrite is
// stored, comes back at a restart and counts on.
struct Seq5ValueLog : ::testing::Test {
  std::string root;
  std::int32_t pid = 0;
  void SetUp() override {
    host::reset_all();
    char pattern[] = "/tmp/seq5_nvlog.XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root = pattern;
    host::PlatformConfig config = host::platform_config();
    config.root = root;
    host::set_platform_config(config);
    std::filesystem::create_directories(root + "/HD1/Quillane/Applications");
    _NVnumWrites = 0;
    block_port.nv_mem_log = [](const NvMemLogCells& c) { nv_mem_log_cells = c; };
  }
  void TearDown() override {
    stop_process();
    block_port_reset();
    nv_mem_log_cells = {};
    host::reset_all();
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
  void start_process() {
    pid = ZTOS_CreateProcess(COND_MON_NV_MEM_LOG_17753, 8192, 40, "COND_MON_NV_MEM_LOG_17753", 0);
    host::run_until_idle();
  }
  void stop_process() {
    if (pid != 0) ZTOS_KillProcess(pid);
    pid = 0;
    host::run_until_idle();
  }
  // The application and the process side by side, 80 ms at a time.
  static void run(Seq5Bench& b, int ms) {
    for (int t = 0; t < ms; t += 80) {
      b.run_ms(80);
      host::advance_ticks(16);
    }
  }
  static void write(Seq5Bench& b, std::string_view name, double v) {
    b.set(name, v);
    special_case_tune(b.bench().address(name));
  }
};

TEST_F(Seq5ValueLog, RewriteIsStoredRestoredAndCountsOn) {
  const std::vector<SheetFn> sheets = sheets_named({"COND_MON", "NV_MEM"});
  {
    Seq5Bench a{sheets};
    a.set("IFACE_IN_SPEED.IDLE_1.A_NAME", 1000);
    a.set("DATALOG_SLOW.MIN_GOV.A_NAME", 2000);
    start_process();
    run(a, 11000);
    EXPECT_EQ(a.get("COND_MON.NV_MEM_LOG.COUNT"), 0);  // no log yet
    a.set("START.STARTED.LATCH", 1);
    run(a, 2000);
    EXPECT_EQ(a.get("COND_MON.STRT_TURB.A_NAME"), 1);
    a.set("COND_MON.PRIORCNT1.IN_1", 1234);
    a.set("COND_MON.TRUNSET.IN", 5000);
    write(a, "COND_MON.REWRITE_NV_CMD.IN_1", 1);
    run(a, 1000);
    EXPECT_EQ(a.get("COND_MON.STRT_TURB.A_NAME"), 1234);  // the entered values are shown
    EXPECT_EQ(a.get("COND_MON.TRUNHRS.A_NAME"), 5000);
    run(a, 15000);
    EXPECT_EQ(a.get("COND_MON.BEGIN.LATCH"), 0);
    EXPECT_EQ(a.get("COND_MON.WRITE_OS.ONE_SHOT"), 0);
    EXPECT_EQ(a.get("COND_MON.NV_MEM_LOG.COUNT"), 1);
    EXPECT_EQ(a.get("COND_MON.STRT_TURB.A_NAME"), 1234);
    EXPECT_EQ(a.get("COND_MON.START_TURB.COUNTER"), 1234);
    EXPECT_EQ(a.get("COND_MON.TRUNHRS.A_NAME"), 5000);
    EXPECT_EQ(a.get("COND_MON.TRUNCALC.CALCULATE"), 5000);
    stop_process();
  }
  EXPECT_EQ(EEget(0), 1234.0f);
  EXPECT_EQ(EEget(5), 5000.0f);

  // A restart: the process gives the stored values back, the counters and
  // totals take them and count on.
  Seq5Bench b{sheets};
  b.set("IFACE_IN_SPEED.IDLE_1.A_NAME", 1000);
  b.set("DATALOG_SLOW.MIN_GOV.A_NAME", 2000);
  start_process();
  run(b, 11000);
  EXPECT_EQ(b.get("COND_MON.NV_MEM_LOG.COUNT"), 1);
  EXPECT_EQ(b.get("COND_MON.STRT_TURB.A_NAME"), 1234);
  EXPECT_EQ(b.get("COND_MON.TRUNHRS.A_NAME"), 5000);
  b.set("START.STARTED.LATCH", 1);
  b.set("DATALOG_SLOW.MIN_GOV.A_NAME", 2000);
  b.set("DATALOG_SLOW.SPEED.A_NAME", 3000);
  run(b, 10000);
  EXPECT_EQ(b.get("COND_MON.STRT_TURB.A_NAME"), 1235);
  EXPECT_GT(b.get("COND_MON.SEL_TMR_1.A_SW"), 5000);
}

}  // namespace

namespace {

using Seq5Whole = test_support::WholeAppLink;

TEST_F(Seq5Whole, PiecesRunInTheirTaskFunctions) {
  ASSERT_TRUE(report.ok());
  test_support::expect_in_order({
      {"_R10_TASK_7", {"BRKR_LOGIC.GEN_BRKR", "BRKR_LOGIC.GEN_OPEN", "BRKR_LOGIC.TIE_OPEN", "BRKR_LOGIC.GEN_OP_PLS",
                       "BRKR_LOGIC.GEN_OP_OS", "BRKR_LOGIC.UTIL_OP_OS", "BRKR_LOGIC.ISO_TO_DROOP",
                       "CNTRL_STOP.MODE_NSD_PERM"}},
      {"_R10_TASK_24", {"BRKR_LOGIC.BOTH_OPEN"}},
      // The relay signals, the isochronous pulse, the zero-speed check, the
      // held setpoint and the minimum-load comparison.
      {"_R40_TASK_10", {"BO_MUX.LP_LIMITER_IN_CTRL", "BRKR_LOGIC.RTD_OS", "CNFG_SPEED.ZERO_SPEED",
                        "IFACE_IN_START.Z_SETPOINT", "CNTRL_STOP.CP_MNLD"}},
      {"_R80_TASK_19", {"CNTRL_STOP.CONTACT", "CNTRL_STOP.OR_ENABLE", "CNTRL_STOP.OR_DISABLE",
                        "CNTRL_STOP.USE_STOP:ENABLED", "CNTRL_STOP.NSD_ENABLED", "IFACE_OUT_START.CSD_ENABLED",
                        "CNTRL_STOP.CLS_LMTR", "CNTRL_STOP.OR_OPEN", "AUTO_SEQ.START", "BRKR_LOGIC.RTD_LTCH"}},
      // Ready-step transitions, open-wire test, stop flags, condition-monitor
      // pulse and capture, remote-cascade copy, pair flags, data-log commands.
      {"_R80_TASK_20", {"SPDC.A00_STEP", "CNFG_SPEED.WAIT4RST2", "CNTRL_STOP.CSD_SEQ",
                        "IFACE_OUT_START.CSD_SEQ_ENABLED", "CNTRL_STOP.LP_CSD_POS", "CNTRL_STOP.LP_CSD",
                        "CNTRL_STOP.HP_LP_LIM_CLSD", "CNTRL_STOP.STP_CPLT", "COND_MON.PWRUPOS", "COND_MON.NOTPWRUPOS",
                        "COND_MON.OKTOTRIG", "COND_MON.OKTOTRIGNV", "COND_MON.NV_MEM_LOG", "IFACE_OUT_CASC.RMT_CAS_EN",
                        "CONT_MESS_XT.RMT_CASC_ACT", "DATALOG_FAST.DLOG_CMDS"}},
      {"_R160_TASK_73", {"CNTRL_STOP.CSD_TRIP", "CNTRL_STOP.RST_LTCH", "BRKR_LOGIC.GEN_BRKFLT", "BRKR_LOGIC.SPD_FREQ",
                         "BRKR_LOGIC.ISO_LDSH_STEP", "RCLTR.OR_CASCADE", "STRK_DRVR2.ENBL_STRK2",
                         "STRK_DRVR_LP.ENBL_STRK_LP", "ST_RATLIM.ERR_ADM"}},
      {"_R160_TASK_136", {"SYS_ID.SS_SECONDS", "NV_MEM.ABV_IDLE", "COND_MON.START_OS", "COND_MON.WRITE_OS",
                          "COND_MON.NV_TRIG", "COND_MON.RSTNVTRIG", "COND_MON.TRIGNV", "COND_MON.RSET",
                          "COND_MON.RESET", "COND_MON.START_TURB", "COND_MON.SEL_CNT_1", "COND_MON.TURB_RUN",
                          "COND_MON.TRUNACCUM", "COND_MON.TRUNCALC", "COND_MON.SEL_TMR_1", "COND_MON.RIHOURS",
                          "COND_MON.TRUNMINS", "COND_MON.PEAK_ACCEL"}},
  });
}

TEST_F(Seq5Whole, Settings) {
  ASSERT_TRUE(report.ok());
  const auto pins = test_support::linked_pins();
  test_support::expect_saved_tunables(pins, {
      {"BRKR_LOGIC.GEN_OP_OS_T.IN", 2.0, 0, 5},
      {"BRKR_LOGIC.UTIL_OP_OS.DLY_TIME", 2.0, 0, 5},
      {"BRKR_LOGIC.ISO_LDSH_STEP.NEG_DTIME", 0.16, 0, 1},
      {"BRKR_LOGIC.LS_CTRL_ONE_SHOT.DLY_TIME", 0.16, 0, 1},
      {"BRKR_LOGIC.SPD_FREQ.HYSTER", -2, -10, 10},
      {"BRKR_LOGIC.SP_BLWSYNC.HYSTER", -2, -10, 10},
      {"COND_MON.PRIORCNT1.IN_1", 0, 0, 999999},
      {"COND_MON.PRIORCNT2.IN_1", 0, 0, 999999},
      {"COND_MON.PRIORCNT3.IN_1", 0, 0, 999999},
      {"COND_MON.PRIORCNT4.IN_1", 0, 0, 999999},
      {"COND_MON.PRIORCNT5.IN_1", 0, 0, 999999},
      {"COND_MON.PRIORCNT11.IN_1", 0, 0, 999999},
      {"COND_MON.TRUNSET.IN", 0, 0, 100000000},
      {"COND_MON.TRUNLDSET.IN", 0, 0, 100000000},
      {"COND_MON.TRUNLD2SET.IN", 0, 0, 100000000},
      {"COND_MON.RSTNVTRIG.IN_2", 24, 0.25, 72},
      {"COND_MON.TRIGNV.DLY_TIME", 1, 1, 10},
      {"COND_MON.TRIG_DLY.DLY_TIME", 0.5, 0, 6},
      {"COND_MON.RST_DYN.DLY_TIME", 5.2, 2, 20},
      {"COND_MON.RESET_DLY.DLY_TIME", 5, 2, 20},
  });
  const std::pair<const char*, bool> booleans[] = {
      {"CNTRL_STOP.OR_ENABLE.IN_4", false}, {"CNTRL_STOP.OR_DISABLE.IN_4", false},
      {"BRKR_LOGIC.GEN_OP_PLS.IN_4", true}, {"COND_MON.REWRITE_NV_CMD.IN_1", false},
      {"COND_MON.RSET.IN_4", false},        {"COND_MON.SAVE.IN_4", false},
      {"COND_MON.TURB_RUN.IN_2", true},     {"COND_MON.NV_MEM_LOG.B_ENABLE", true},
  };
  for (const auto& [pin, init] : booleans) {
    const auto it = pins.find(pin);
    ASSERT_NE(it, pins.end()) << pin;
    EXPECT_TRUE(it->second->tunable && it->second->saved) << pin;
    EXPECT_EQ(it->second->init, init ? 1.0 : 0.0) << pin;
  }
  // The fixed times are no settings.
  for (const char* fixed : {"COND_MON.WRITE_OS.DLY_TIME", "COND_MON.END.DLY_TIME", "COND_MON.PWRUPOS.DLY_TIME",
                            "CNTRL_STOP.DLY_OPN1.DLY_TIME", "BRKR_LOGIC.RTD_OS.DLY_TIME"}) {
    const auto it = pins.find(fixed);
    if (it != pins.end()) {
      EXPECT_FALSE(it->second->tunable) << fixed;
    }
  }
}

}  // namespace
