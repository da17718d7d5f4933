// The control-mode chart with its conditions when a remote setpoint's enable
// drops while its controller stays enabled: cascade, auxiliary and inlet
// return to their own mode without the remote setpoint, remote exhaust
// returns to speed control.
//
// The start-sequence chart on the bench, pass by pass in the 80 ms group: a
// full automatic start over three idles, the priorities of the transitions,
// the shutdown step's delay, the restart threshold, the gate that freezes the
// conditions at rated speed, and the idle hold timers. The chart's steps and
// transitions are those of the application's published chart listing.
//
// The speed-reference sheets in the whole application: the stubs they still
// read, the task functions and order of their pieces, and their tunables and
// fixed inputs with the sheets' initial values and limits.
//
// The speed reference of SPDC on the bench: which target wins, which rate
// the start sequence selects, the critical-band direction rule, the step
// test's one-pass pulse, the generator-opening reference, the minimum-speed
// detection, and the 80 ms sequence targets.
//
// The control-mode chart and the 160 ms reference logic of the speed-control
// sheet: every transition with its priority, the rate tunables reloaded at
// power-up and held within their limits, the lagged speed and underspeed.
//
// The other pieces of the tuning task functions on the bench: feed-forward,
// speed-reference rate and limiter lags, the simulator's
// steam curve, and the channel, device and event pieces.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "executive/registry.h"
#include "executive/transfers.h"
#include "support/app_bench.h"
#include "support/link_checks.h"
#include "support/sheet_bench.h"
#include "tests/application/aux_control/aux_control.h"
#include "tests/application/ratio/ratio.h"
#include "tests/application/speed/speed.h"
#include "tests/executive/app_listings.h"

namespace {

const char* const kModeSteps[10] = {"B00", "B01", "B02", "B03", "B04", "B05", "B06", "B07", "B08", "B09"};

void activate(Ctrl3Bench& b, const std::string& step) {
  for (const char* s : kModeSteps) b.set(std::string("SPDC.") + s + "_STEP.SFC_STEP", step == s);
}

std::string active(const Ctrl3Bench& b) {
  std::string found;
  for (const char* s : kModeSteps)
    if (b.on(std::string("SPDC.") + s + "_STEP.SFC_STEP")) {
      EXPECT_EQ(found, "") << "two steps active";
      found = s;
    }
  return found;
}

TEST(ModeRemoteDrop, RemoteEnableOffLeavesTheRemoteStep) {
  const struct {
    const char* from;
    const char* controller_on;  // the controller's own mode stays enabled
    const char* remote_enable;
    const char* enters;
  } cases[] = {
      {"B03", "IFACE_OUT_CASC.ENABLED.B_NAME", "IFACE_OUT_CASC.RMT_CAS_EN.B_NAME", "B02"},
      {"B05", "IFACE_OUT_AUX.AUX_EN_CTL.B_NAME", "IFACE_OUT_AUX.RMT_AUX_ENABLED.B_NAME", "B04"},
      {"B07", "IFACE_OUT_INL.INL_EN_CTL.B_NAME", "IFACE_OUT_INL.RMT_INL_ENABLED.B_NAME", "B06"},
      {"B09", "IFACE_OUT_EXH.EXH_EN_CTL.B_NAME", "IFACE_OUT_EXH.RMT_EXH_ENABLED.B_NAME", "B00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.from);
    Ctrl3Bench b{sheets_named({"RCTRL", "SPDC"})};
    b.write("RCTRL.CTRL_INHIB.IN_2", 0);  // modes may change before the start completes
    b.set(c.controller_on, 1);
    b.set(c.remote_enable, 1);
    b.run_ms(320);
    // With the remote setpoint enabled the step holds.
    activate(b, c.from);
    b.run_passes(RateGroup::R160);
    ASSERT_EQ(active(b), c.from);
    // The remote enable drops: the step's fifth transition fires this pass.
    b.set(c.remote_enable, 0);
    b.run_passes(RateGroup::R160);
    EXPECT_TRUE(b.on(std::string("RCTRL.") + c.from + "_C5.B_ACTION"));
    EXPECT_TRUE(b.on(std::string("SPDC.") + c.from + "_STEP.TRAN_5"));
    EXPECT_EQ(active(b), c.enters);
  }
}

}  // namespace

namespace {

constexpr RateGroup R80 = RateGroup::R80;

const char* const kSteps[] = {"Z00_STEP", "A00_STEP", "A00ASTEP", "A01_STEP", "A02_STEP", "A02ASTEP",
                              "A03_STEP", "A04_STEP", "A05_STEP", "A06_STEP", "A07_STEP", "A08_STEP",
                              "A09_STEP", "A10_STEP", "A11_STEP", "A12_STEP", "Z01_STEP"};

// The 160 ms compares and the no-idle flag that the chart's conditions read
// are held by the tests: written before every 80 ms pass into the pin and
// into the chart's transfer copy of it, so the chart sees them at once and
// the 160 ms pass never overrides them.
const char* const kHeld[] = {
    "SPDC.NO_IDLE.AND",         "SPDC.SR__GE_L1.A_COMPARE", "SPDC.SR__GE_L1.A_EQUAL",  "SPDC.SR__GE_L2.A_COMPARE",
    "SPDC.SR__GE_L2.A_EQUAL",   "SPDC.SR__GE_L3.A_COMPARE", "SPDC.SR__GE_L3.A_EQUAL",  "SPDC.SR__GE_MNG.A_COMPARE",
    "SPDC.SR__GE_MNG.A_EQUAL",  "SPDC.SR__GE_RAT.A_COMPARE", "SPDC.SR__GE_RAT.A_EQUAL", "SPDC.SR__LT_MNG.NOT",
    "SPDC.SPD_LT_L1.NOT",       "SPDC.SPD_LT_L2.NOT",       "SPDC.SPD_LT_L3.NOT"};

struct StartChart : ::testing::Test {
  SheetBench b{sheets_named({"SPDC"}), SheetBench::Start::later};
  // Also called again inside a test to start over.
  void SetUp() override {
    b.bench().start();
    for (const char* pin : kHeld) b.hold(pin, 0);
    set("MPU_OVRD.MIN_LVL_1.ADD", 200);  // restart threshold, rpm
    set("IFACE_IN_SPEED.IDLE_1.A_NAME", 1000);
    set("IFACE_IN_SPEED.IDLE_2.A_NAME", 2000);
    set("IFACE_IN_SPEED.IDLE_3.A_NAME", 3000);
    set("IFACE_IN_SPEED.MIN_GOV.A_NAME", 3400);
    set("IFACE_IN_SPEED.MAX_GOV.A_NAME", 3800);
    for (const char* ready : {"IDLE1", "IDLE2", "IDLE3"})
      set(std::string("START_TEMP.") + ready + "_READY_USED.B_SW", 1);
  }
  void set(const std::string& n, double v) { b.set(n, v); }
  void hold(const std::string& n, double v) {
    ASSERT_NE(std::find(std::begin(kHeld), std::end(kHeld), n), std::end(kHeld)) << n << " is not held";
    b.hold(n, v);
  }
  double get(const std::string& n) const { return b.get("SPDC." + n); }
  // The one active step; fails when not exactly one is.
  std::string step() const {
    std::string active;
    int n = 0;
    for (const char* st : kSteps)
      if (get(std::string(st) + ".SFC_STEP") != 0) {
        active = st;
        ++n;
      }
    EXPECT_EQ(n, 1) << "active steps";
    return active;
  }
  void pass(int n = 1) { b.held_passes(R80, n); }
  // From power-up to the ready step (no shutdown: one pass).
  void ready() {
    pass();
    ASSERT_EQ(step(), "A00_STEP");
  }
  void start_pulse(double speed) {
    set("IFACE_IN_SPEED.SPEED.A_NAME", speed);
    set("START.PULSE.ONE_SHOT", 1);
    pass();
    set("START.PULSE.ONE_SHOT", 0);
  }
  // "X reached": the lower of reference and lagged speed at the level.
  void reached(const char* compare, bool on = true) { hold(std::string("SPDC.") + compare + ".A_COMPARE", on); }
};

// Pins of sheets not linked on this bench that the SPDC sheet reads: the
// compares and flags of its control-mode part, and the neighbours of its
// speed reference.
const std::set<std::string> kSpdcStubs = {
    "AUTO_SEQ.CONTINUE.LATCH_R",
    "AUTO_SEQ.HALT.AND",
    "BI_MUX.INST_MIN_CONT.B_NAME",
    "BRKR_LOGIC.GEN_OPEN.NOT",
    "CASC_CTRL.CAS_TO_SPD.ADD",
    "CASC_RATE.N_MATCHED.LATCH",
    "CASC_RATE.N_MTCHD.SAMP_TUNE",
    "CNFG_CASC.SPD_MAX_RATE.A_NAME",
    "CNFG_CHECK.AUTO_SEQX.AND",
    "CNFG_CHECK.IDLE_RTD.B_NAME",
    "CNFG_SETPT.CRIT_SPD_RATE.A_NAME",
    "CNFG_SETPT.MAX_GOV.A_NAME",
    "CNFG_SETPT.MIN_GOV.A_NAME",
    "CNFG_SETPT.RATED.A_NAME",
    "CNFG_SETPT.SLOW_RATE_OFFLINE.A_NAME",
    "CNFG_SETPT.SLOW_RATE_ONLINE.A_NAME",
    "CNFG_START.RATE_MIN_SPD.A_NAME",
    "CNTRL_STOP.REV_PWR_PROT.B_NAME",
    "CNTRL_STOP.Z_HPRPLIM.ZMINUS1_B",
    "CRIT_SPD.CRIT_BAND.OR",
    "CRIT_SPD.FRC_TOMIN.B_ACTION",
    "DROOP.F_MIN_LOAD.SAMP_TUNE",
    "DROOP.RATED_USED.MULTIPLY",
    "ENTR_SETPT.IN_OVRSPD.B_SW",
    "FORWARD_EN.ACTIVE.B_ACTION",
    "FORWARD_EN.OFF_PLS.AND",
    "IDLE_RATE.IDLE.AND",
    "IDLE_RATE.IDLE_PLS.OR",
    "IDLE_RATE.NO_PRIOR.NOT",
    "IDLE_RATE.NO_RBACK.B_NAME",
    "IDLE_RATE.RATED.LATCH_R",
    "IDLE_RATE.RATED_PLS.OR",
    "IFACE_IN_SPEED.AUTO_RATED_SP.A_NAME",
    "IFACE_IN_SPEED.CASC_PV_FLT.B_NAME",
    "IFACE_IN_SPEED.DROOP_CTRL.B_NAME",
    "IFACE_IN_SPEED.EM_MINLOAD.A_NAME",
    "IFACE_IN_SPEED.ENA_STEPTEST.B_ACTION",
    "IFACE_IN_SPEED.GEN_BRKR.B_NAME",
    "IFACE_IN_SPEED.GEN_OPN.NOT",
    "IFACE_IN_SPEED.GEN_SET.B_NAME",
    "IFACE_IN_SPEED.GO_STEP_SP.OUT_1",
    "IFACE_IN_SPEED.HOLD_CHANGES.B_NAME",
    "IFACE_IN_SPEED.IDLE_1.A_NAME",
    "IFACE_IN_SPEED.IDLE_2.A_NAME",
    "IFACE_IN_SPEED.IDLE_3.A_NAME",
    "IFACE_IN_SPEED.IR_RATED_SP.A_NAME",
    "IFACE_IN_SPEED.ISOCH_CTRL.B_NAME",
    "IFACE_IN_SPEED.MAX_GOV.A_NAME",
    "IFACE_IN_SPEED.MIN_GOV.A_NAME",
    "IFACE_IN_SPEED.OST_LIMIT.A_NAME",
    "IFACE_IN_SPEED.RATED_PRIORITY.B_NAME",
    "IFACE_IN_SPEED.SPEED.A_NAME",
    "IFACE_IN_SPEED.SYNC_RATE.A_NAME",
    "IFACE_IN_SPEED.TIE_OPEN_SPD_RATE.A_NAME",
    "IFACE_IN_SPEED.TIE_OPN.NOT",
    "IFACE_IN_SPEED.USE_IDLE_2.B_NAME",
    "IFACE_IN_SPEED.USE_IDLE_2_3.B_NAME",
    "IFACE_IN_SPEED.USE_RMT_KW_SP.B_NAME",
    "IFACE_IN_START.AUTO_SEQ_NOT.NOT",
    "IFACE_IN_START.SET_LOW1.A_NAME",
    "IFACE_OUT_AUX.AUX_EN_CTL.B_NAME",
    "IFACE_OUT_LOAD.GEN_OP_OS.B_NAME",
    "IFACE_OUT_LOAD.RTD_LTCH.B_NAME",
    "IFACE_OUT_MAN.ENABLED.B_NAME",
    "IFACE_OUT_RATIO.STEAM_MAP_USED.B_NAME",
    "IFACE_OUT_SPEED.CASCADE_ENABLED.B_NAME",
    "IFACE_OUT_SPEED.OSPD_TEST_EN.B_NAME",
    "IFACE_OUT_SPEED.Z_SETPOINT.A_NAME",
    "IFACE_OUT_START.CSD_DISABLED.B_NAME",
    "IFACE_OUT_START.CSD_SEQ_ENABLED.B_NAME",
    "IFACE_OUT_START.HH_DLY_SEC.A_NAME",
    "IFACE_OUT_START.HI_DLY_SEC.A_NAME",
    "IFACE_OUT_START.LO_DLY_SEC.A_NAME",
    "IFACE_OUT_START.STRT_INH.B_NAME",
    "IFACE_OUT_VLV.HP_LSS_SEL_2.B_NAME",
    "LOAD.A01_STEP.SFC_STEP",
    "LOAD_SHARE.LS_PLS.ONE_SHOT",
    "LOAD_SHARE.N_LS_PLS.ONE_SHOT",
    "MASTER.IO_LOCK.B_NAME",
    "MOD_SPD_SP.ENTRD_MUX.A_MUX_HSS",
    "MOD_SPD_SP.MIN_LOAD.ADD",
    "MOD_SPD_SP.STEP_SP_LMT.A_LIMITER",
    "MPU.TURB_SPD.A_NAME",
    "MPU_OVRD.MIN_LVL_1.ADD",
    "OSPD.DISABLED.NOT",
    "OSPD.OR_DISABLE.OR",
    "OSPD.OSPD_PLS.B_ACTION",
    "OSPD.REF_CHK.AND",
    "RATE_TIME.NO_IDLE.A_SW",
    "RATE_TIME.RTE_IR_A_SW.A_SW",
    "RATIO_MODE.S_CTRL_MODE_NOT.NOT",
    "RCTRL.B00_C1.B_ACTION",
    "RCTRL.B00_C2.B_ACTION",
    "RCTRL.B00_C3.B_ACTION",
    "RCTRL.B00_C4.B_ACTION",
    "RCTRL.B00_C5.B_ACTION",
    "RCTRL.B01_C1.B_ACTION",
    "RCTRL.B01_C2.B_ACTION",
    "RCTRL.B01_C3.B_ACTION",
    "RCTRL.B01_C4.B_ACTION",
    "RCTRL.B01_C5.B_ACTION",
    "RCTRL.B01_C6.B_ACTION",
    "RCTRL.B02_C1.B_ACTION",
    "RCTRL.B02_C2.B_ACTION",
    "RCTRL.B02_C3.B_ACTION",
    "RCTRL.B02_C4.B_ACTION",
    "RCTRL.B02_C5.B_ACTION",
    "RCTRL.B02_C6.B_ACTION",
    "RCTRL.B02_C7.B_ACTION",
    "RCTRL.B03_C1.B_ACTION",
    "RCTRL.B03_C2.B_ACTION",
    "RCTRL.B03_C3.B_ACTION",
    "RCTRL.B03_C4.B_ACTION",
    "RCTRL.B03_C5.B_ACTION",
    "RCTRL.B03_C6.B_ACTION",
    "RCTRL.B03_C7.B_ACTION",
    "RCTRL.B04_C1.B_ACTION",
    "RCTRL.B04_C2.B_ACTION",
    "RCTRL.B04_C3.B_ACTION",
    "RCTRL.B04_C4.B_ACTION",
    "RCTRL.B04_C5.B_ACTION",
    "RCTRL.B04_C6.B_ACTION",
    "RCTRL.B04_C7.B_ACTION",
    "RCTRL.B05_C1.B_ACTION",
    "RCTRL.B05_C2.B_ACTION",
    "RCTRL.B05_C3.B_ACTION",
    "RCTRL.B05_C4.B_ACTION",
    "RCTRL.B05_C5.B_ACTION",
    "RCTRL.B05_C6.B_ACTION",
    "RCTRL.B05_C7.B_ACTION",
    "RCTRL.B06_C1.B_ACTION",
    "RCTRL.B06_C2.B_ACTION",
    "RCTRL.B06_C3.B_ACTION",
    "RCTRL.B06_C4.B_ACTION",
    "RCTRL.B06_C5.B_ACTION",
    "RCTRL.B06_C6.B_ACTION",
    "RCTRL.B06_C7.B_ACTION",
    "RCTRL.B07_C1.B_ACTION",
    "RCTRL.B07_C2.B_ACTION",
    "RCTRL.B07_C3.B_ACTION",
    "RCTRL.B07_C4.B_ACTION",
    "RCTRL.B07_C5.B_ACTION",
    "RCTRL.B07_C6.B_ACTION",
    "RCTRL.B07_C7.B_ACTION",
    "RCTRL.B08_C1.B_ACTION",
    "RCTRL.B08_C2.B_ACTION",
    "RCTRL.B08_C3.B_ACTION",
    "RCTRL.B08_C4.B_ACTION",
    "RCTRL.B08_C5.B_ACTION",
    "RCTRL.B08_C6.B_ACTION",
    "RCTRL.B08_C7.B_ACTION",
    "RCTRL.B09_C1.B_ACTION",
    "RCTRL.B09_C2.B_ACTION",
    "RCTRL.B09_C3.B_ACTION",
    "RCTRL.B09_C4.B_ACTION",
    "RCTRL.B09_C5.B_ACTION",
    "RCTRL.B09_C6.B_ACTION",
    "RCTRL.B09_C7.B_ACTION",
    "REMOTE.N_MTCH_RTE.LATCH",
    "REMOTE.REM_SEL_SW.B_SW",
    "REMOTE.RMT_N_MTCH_RATE.A_SW",
    "REMOTE.RMT_RATE_SW.A_SW",
    "RESET.PWR_UP_RST.ONE_SHOT",
    "RMT_SETPT.MIN_LOAD.MULTIPLY",
    "RMT_SETPT.RMT_DEAD.A_DEADBAND",
    "RMT_SETPT.RMT_KW_DB.A_DEADBAND",
    "RMT_SETPT.RPM_RANGE.MULTIPLY",
    "SHUTDOWNS.ANY_SD.B_NAME",
    "SPD_CTRL.SP_DLY.DELAY",
    "SPD_DYN.SW_DYN.B_SW",
    "SPD_REF.CP_DEV.A_COMPARE",
    "SPD_REF.MIN_LOAD.ADD",
    "SPD_R_L.FST_RT_ENB.AND",
    "SPD_R_L.LWR.AND",
    "SPD_R_L.OR_LDINI.OR",
    "SPD_R_L.RSE_LWR.OR",
    "SPD_R_L.SPD_RSE.AND",
    "SPD_SETPT.ADD_2RPM.ADD",
    "SPD_SETPT.BELOW_SYNC.SAMP_TUNE",
    "SPD_SETPT.ISOCH_LS_SETBCK_LIM.A_LIMITER",
    "SPD_SETPT.LIM_RSTTR.A_LIMITER",
    "SPD_SETPT.RATED_MIN_LOAD.ADD",
    "SPD_SETPT.SYNCH_RATE.OR",
    "START.PULSE.ONE_SHOT",
    "START.RUN_CMD.LATCH_R",
    "START_TEMP.IDLE1_READY_USED.B_SW",
    "START_TEMP.IDLE2_READY_USED.B_SW",
    "START_TEMP.IDLE3_READY_USED.B_SW",
    "SYNC.GENSET.B_NAME",
    "SYNC.MECHANICAL.NOT",
    "S_AUTOSTRT.S2.A_NAME",
    "S_AUTOSTRT.S4.A_NAME",
    "TURB_TIME.SD_OR_RST.OR",
};

TEST_F(StartChart, StubsAreExactlyTheMissingNeighbours) {
  ASSERT_TRUE(b.report().ok());
  std::set<std::string> stubs;
  for (const StubCell& s : b.report().stubs)
    for (const std::string& r : s.readers)
      if (r.rfind("SPDC.", 0) == 0) stubs.insert(s.source);
  std::string listed;
  for (const std::string& s : stubs) listed += "    \"" + s + "\",\n";
  EXPECT_EQ(stubs, kSpdcStubs) << listed;
}

TEST_F(StartChart, StepsAndTransitionsAsPublished) {
  ConformanceReport r;
  std::vector<ChartStepRow> rows;
  for (int k = 0; k < num_app_chart_steps; ++k)
    if (std::string(app_chart_steps[k].category) == "SPDC" && app_chart_steps[k].group == R80)
      rows.push_back(app_chart_steps[k]);
  ASSERT_EQ(rows.size(), 17u);
  check_chart_steps(rows.data(), static_cast<int>(rows.size()), r);
  EXPECT_EQ(r.as_listed, 17);
  for (const std::string& w : r.wrong) ADD_FAILURE() << w;
  for (const std::string& m : r.missing) ADD_FAILURE() << m;
}

// The automatic start with three idles, each hold 0.24 s (three 80 ms
// counts): the active step of each pass, the reference and speed reaching
// each level in the second pass of its ramp step.
TEST_F(StartChart, FullAutomaticStartOverThreeIdles) {
  set("IFACE_IN_SPEED.USE_IDLE_2.B_NAME", 1);
  set("IFACE_IN_SPEED.USE_IDLE_2_3.B_NAME", 1);
  for (const char* hold : {"LO", "HI", "HH"}) set(std::string("IFACE_OUT_START.") + hold + "_DLY_SEC.A_NAME", 0.24);
  ready();
  start_pulse(0);
  std::vector<std::string> seen;
  const char* ramp_level[][2] = {{"A01_STEP", "SR__GE_L1"}, {"A03_STEP", "SR__GE_L2"},
                                 {"A05_STEP", "SR__GE_L3"}, {"A07_STEP", "SR__GE_RAT"}};
  int in_step = 0;
  std::string last;
  for (int k = 0; k < 40 && last != "A08_STEP"; ++k) {
    const std::string now = step();
    in_step = now == last ? in_step + 1 : 1;
    last = now;
    seen.push_back(now);
    for (const auto& [ramp, level] : ramp_level)
      if (now == ramp && in_step == 2) reached(level);
    pass();
  }
  // A ramp step lasts until its level is reached (2 passes); a hold step
  // until its timer, started in the pass the level was reached, has counted
  // the hold time (3 passes).
  const std::vector<std::string> want = {
      "A01_STEP", "A01_STEP", "A02_STEP", "A02_STEP", "A02_STEP", "A03_STEP", "A03_STEP", "A04_STEP", "A04_STEP",
      "A04_STEP", "A05_STEP", "A05_STEP", "A06_STEP", "A06_STEP", "A06_STEP", "A07_STEP", "A07_STEP", "A08_STEP"};
  EXPECT_EQ(seen, want);
  EXPECT_EQ(get("A02_TMR.B_ACTION"), 1);
  EXPECT_FLOAT_EQ(get("A02_TMR.E_TIME"), 0.24f);
  EXPECT_EQ(get("A02_TMR.ACT_OUT"), 6);
}

// A completed idle-1 hold stays complete when its hold time is raised (a cold
// start selected meanwhile): the chart holds in A02_STEP for the idle-1 ready
// permissive only, and leaves at once when it comes.
TEST_F(StartChart, CompletedIdleHoldStaysCompleteWhenItsTimeIsRaised) {
  set("IFACE_OUT_START.LO_DLY_SEC.A_NAME", 0.24);
  set("START_TEMP.IDLE1_READY_USED.B_SW", 0);
  ready();
  start_pulse(0);
  reached("SR__GE_L1");
  for (int k = 0; k < 10 && get("A02_TMR.B_ACTION") == 0; ++k) pass();
  ASSERT_EQ(get("A02_TMR.B_ACTION"), 1);
  ASSERT_EQ(step(), "A02_STEP");
  set("IFACE_OUT_START.LO_DLY_SEC.A_NAME", 2.0);
  for (int k = 1; k <= 5; ++k) {
    pass();
    EXPECT_EQ(get("A02_TMR.B_ACTION"), 1) << k;
    EXPECT_GE(get("A02_TMR.R_TIME"), 0) << k;
    EXPECT_EQ(step(), "A02_STEP") << k;
  }
  set("START_TEMP.IDLE1_READY_USED.B_SW", 1);
  pass();
  EXPECT_EQ(get("A02_RATED.AND"), 1);
  EXPECT_EQ(step(), "A07_STEP");
}

TEST_F(StartChart, ShutdownBeatsAControlledStop) {
  ready();
  start_pulse(0);
  ASSERT_EQ(step(), "A01_STEP");
  set("SHUTDOWNS.ANY_SD.B_NAME", 1);
  set("IFACE_OUT_START.CSD_SEQ_ENABLED.B_NAME", 1);
  pass();
  EXPECT_EQ(get("A01_STEP.TRAN_1"), 1);
  EXPECT_EQ(get("A01_STEP.TRAN_4"), 0);
  EXPECT_EQ(step(), "Z00_STEP");
}

// Z00_C1 turns true in the 8th pass that sees the shutdown flag false, so the
// ready step is active from the 9th; a shutdown within them restarts the count.
TEST_F(StartChart, ShutdownStepIsLeftHalfASecondAfterTheShutdownClears) {
  set("SHUTDOWNS.ANY_SD.B_NAME", 1);
  pass(3);
  ASSERT_EQ(step(), "Z00_STEP");
  set("SHUTDOWNS.ANY_SD.B_NAME", 0);
  pass(5);
  set("SHUTDOWNS.ANY_SD.B_NAME", 1);  // back within the count
  pass();
  set("SHUTDOWNS.ANY_SD.B_NAME", 0);
  for (int k = 1; k <= 8; ++k) {
    EXPECT_EQ(step(), "Z00_STEP") << k;
    pass();
    EXPECT_EQ(get("Z00_C1.B_ACTION"), k == 8) << k;
  }
  EXPECT_EQ(step(), "A00_STEP");
}

// A start pulse with the speed exactly at the restart threshold restarts the
// turning turbine; a speed one step of the real below it starts from rest.
TEST_F(StartChart, RestartThresholdTieGoesToTheRestartStep) {
  struct Case {
    float speed;
    const char* next;
  } cases[] = {{200.0f, "A00ASTEP"}, {std::nextafter(200.0f, 0.0f), "A01_STEP"}};
  for (const Case& c : cases) {
    SetUp();
    ready();
    start_pulse(c.speed);
    EXPECT_EQ(step(), c.next) << c.speed;
  }
  // The blocking input keeps the step ready.
  SetUp();
  ready();
  set("SPDC.A00_C2.RST_2", 1);
  start_pulse(0);
  EXPECT_EQ(step(), "A00_STEP");
}

// Gated conditions freeze from the fourth pass of A08_STEP on and are
// evaluated afresh in the first pass of another step.
TEST_F(StartChart, ConditionsFreezeFromTheFourthPassAtRated) {
  for (int set_in_pass : {3, 4}) {
    SetUp();
    hold("SPDC.NO_IDLE.AND", 1);  // no idle configured: A01 leads straight to A07
    ready();
    start_pulse(0);
    pass();  // A01 -> A07
    ASSERT_EQ(step(), "A07_STEP");
    hold("SPDC.NO_IDLE.AND", 0);
    reached("SR__GE_RAT");
    pass();
    ASSERT_EQ(step(), "A08_STEP");
    // A11_C7 (gated): no idle and not in a critical band; it has no A08 term.
    for (int k = 1; k <= 5; ++k) {
      if (k == set_in_pass) hold("SPDC.NO_IDLE.AND", 1);
      pass();
      EXPECT_EQ(get("ST_ENABLE.NOT"), k < 4) << k;
    }
    EXPECT_EQ(get("A11_C7.B_ACTION"), set_in_pass < 4) << set_in_pass;
    // Leaving A08 (a controlled stop) opens the gate in the first pass of Z01.
    set("IFACE_OUT_START.CSD_SEQ_ENABLED.B_NAME", 1);
    pass();
    ASSERT_EQ(step(), "Z01_STEP");
    pass();
    EXPECT_EQ(get("ST_ENABLE.NOT"), 1);
    EXPECT_EQ(get("A11_C7.B_ACTION"), 1);
  }
}

// In A02_STEP with the sequence halted and the idle-1 hold complete, the halt
// blocks the moves to idles 2 and 3, but the move to rated wins over the halt.
TEST_F(StartChart, HoldCompleteWithHaltGoesToRated) {
  ready();
  start_pulse(0);
  reached("SR__GE_L1");
  set("AUTO_SEQ.HALT.AND", 1);
  set("IFACE_IN_SPEED.USE_IDLE_2.B_NAME", 1);
  pass();  // A01 -> A02; the 0 s hold completes at once
  ASSERT_EQ(step(), "A02_STEP");
  pass();
  EXPECT_EQ(get("A02_C4.B_ACTION"), 1);
  EXPECT_EQ(get("A02_C5.B_ACTION"), 1);
  EXPECT_EQ(get("A02_C2.B_ACTION"), 0);
  EXPECT_EQ(step(), "A07_STEP");
}

// The hold timer's elapsed time never exceeds the hold time and its remaining
// time never goes below 0, also when the hold time is lowered while it runs;
// a reset with the speed below the level clears it.
TEST_F(StartChart, HoldTimerClampsAndResets) {
  set("IFACE_OUT_START.HI_DLY_SEC.A_NAME", 1.0);
  reached("SR__GE_L2");
  pass(4);  // counting from the first pass at the level
  EXPECT_NEAR(get("A04_TMR.E_TIME"), 0.32, 1e-5);
  EXPECT_NEAR(get("A04_TMR.R_TIME"), 0.68, 1e-5);
  EXPECT_EQ(get("A04_TMR.B_ACTION"), 0);
  set("IFACE_OUT_START.HI_DLY_SEC.A_NAME", 0.1);
  pass();
  EXPECT_FLOAT_EQ(get("A04_TMR.E_TIME"), 0.1f);
  EXPECT_EQ(get("A04_TMR.R_TIME"), 0);
  EXPECT_EQ(get("A04_TMR.B_ACTION"), 1);
  // A reset with the speed still at the level keeps the timer complete.
  reached("SR__GE_L2", false);
  set("TURB_TIME.SD_OR_RST.OR", 1);
  pass();
  EXPECT_EQ(get("A04_TMR.B_ACTION"), 1);
  hold("SPDC.SPD_LT_L2.NOT", 1);
  pass();
  EXPECT_EQ(get("A04_TMR.B_ACTION"), 0);
  EXPECT_EQ(get("A04_TMR.E_TIME"), 0);
}

// Reaching idle 1 while halted makes both A01 conditions true: TRAN_2 wins,
// and the halt takes the chart from A02_STEP to A02ASTEP one pass later. In
// the controlled stop, limiters closed and stop disabled together: A00_STEP.
TEST_F(StartChart, HigherPriorityTransitionWins) {
  set("IFACE_OUT_START.LO_DLY_SEC.A_NAME", 10);
  // Idle 1 below the reference (-1 rpm from the shutdown preset, held at
  // rate 0 while the chart starts): the halted chart stays in A02ASTEP.
  set("IFACE_IN_SPEED.IDLE_1.A_NAME", -1000);
  ready();
  start_pulse(0);
  set("AUTO_SEQ.HALT.AND", 1);
  reached("SR__GE_L1");
  pass();
  EXPECT_EQ(get("A01_C2.B_ACTION"), 1);
  EXPECT_EQ(get("A01_C3.B_ACTION"), 1);
  EXPECT_EQ(get("A01_STEP.TRAN_2"), 1);
  EXPECT_EQ(get("A01_STEP.TRAN_3"), 0);
  EXPECT_EQ(step(), "A02_STEP");
  pass();
  EXPECT_EQ(get("A02_STEP.TRAN_5"), 1);
  EXPECT_EQ(step(), "A02ASTEP");

  set("IFACE_OUT_START.CSD_SEQ_ENABLED.B_NAME", 1);
  pass();
  ASSERT_EQ(step(), "Z01_STEP");
  set("IFACE_OUT_START.CSD_DISABLED.B_NAME", 1);
  pass(3);
  ASSERT_EQ(step(), "Z01_STEP");
  set("CNTRL_STOP.Z_HPRPLIM.ZMINUS1_B", 1);
  pass();  // the stop-disabled delay (0.2 s) runs out as the limiters close
  EXPECT_EQ(get("Z01_C3.B_ACTION"), 1);
  EXPECT_EQ(get("Z01_STEP.TRAN_2"), 1);
  EXPECT_EQ(get("Z01_STEP.TRAN_3"), 0);
  EXPECT_EQ(step(), "A00_STEP");
}

}  // namespace

namespace {

using Tc3Whole = test_support::WholeAppLink;

TEST_F(Tc3Whole, PiecesRunInTheirTaskFunctionsInPassOrder) {
  ASSERT_TRUE(report.ok());
  const auto at = test_support::pass_order_positions();  // step -> task function, index
  test_support::expect_in_order(at, {
      // The reference conditions after the reference-in-band test, then the
      // speed setpoint's 40 ms holds in their order.
      {"_R40_TASK_9", {"CRIT_SPD.CRIT_BAND", "SPDC.ZERO_DMD", "SPDC.SH_LDSH", "SPDC.LS_DMD_AND", "SPDC.L_CRIT_FRC",
                       "SPDC.SPDSTEP_OS", "SPDC.INSTANT", "SPD_REF.NO_HOLD", "SPD_SETPT.SAMPL_SPD",
                       "SUNCH_SEL.SH_HDL", "SPD_REF.CF_FW", "SPD_REF.SUB_DCP", "SPD_SETPT.HOLD_FRE",
                       "SPD_SETPT.ISOCH_LS_SETBCK_LIM", "SPD_REF.MIN_LOAD"}},
      {"_R40_TASK_10", {"SPDC.TRACK_REM", "SPDC.RP_PV", "SPDC.CP_RATE", "SPDC.ACTIV_RATE", "SPDC.MX_RATE",
                        "SPDC.SW_RATE", "SPDC.SPEED_REF"}},
      {"_R40_TASK_20", {"SPDC.TRACK_RATE", "SPDC.SPD_REF", "ENTR_SETPT.ENTR_MTCHD"}},
      {"_R10_TASK_10", {"SPDC.SPD_GT_MIN", "SPDC.SPD_GT_MIN_DELAY", "SPDC.MIN_SPEED_REACHED", "SPDC.GEN_LS_SNAP",
                        "SPDC.MIN_REF", "SPDC.XT_ALT_MODE", "SPD_REF.HOLDMINRPM", "SPD_SETPT.MIN_REF",
                        "SPD_R_L.SPD_RAT_LIM_MODE", "SPD_R_L.SPD_CNTL_ACTIVE", "SPD_CTRL.SPD_CNTL_ACT"}},
      // The window test and the tracking value before the lags, then the
      // raise/lower commands, then the start chart's compares that read them.
      {"_R80_TASK_27", {"SPD_SETPT.SYNC_DB", "SPD_SETPT.SPD_TRCK", "SPD_SETPT.SPD_TRK_LG", "SPD_SETPT.SPD_LAG",
                        "SPD_R_L.DI_LWR_DLY", "IFACE_IN_SPEED.H_SER_LWR", "SPD_R_L.L_LTCH_DIS", "SPD_R_L.LWR_LTCH",
                        "SPD_R_L.LWR", "SPD_R_L.LWR_PLS", "SPD_R_L.R_LTCH_DIS", "SPD_R_L.RSE_LWR",
                        "SPD_R_L.FST_RT_ENB", "SPD_R_L.S_CTRL_MODE", "SPDC.MV_REF"}},
      {"_R80_TASK_49", {"SPDC.MIN_REF_EQ", "SPDC.EMERG_MIN", "SPDC.RAISE", "SPDC.GO_MINLOAD", "SPDC.LOWER_SP",
                        "SPDC.ONLINE", "SPDC.PLS_SPD", "SPDC.OR_TRCK_SP", "SPDC.SEL_SP", "SPDC.STRT_SEQ",
                        "SPDC.SYNC_WINDO"}},
      {"_R80_TASK_50", {"SPD_REF.USE_MIN_LD"}},
      // The holds, the below-synchronous setpoint, then the entered setpoint,
      // then the reference check.
      {"_R160_TASK_91", {"SPD_SETPT.MIN_GOV_HOLD", "SPD_SETPT.H_BL_SYNC", "SPD_SETPT.BELOW_SYNC",
                         "ENTR_SETPT.IDL_RTD_OS", "ENTR_SETPT.ENTR_SETPT", "ENTR_SETPT.INVALID_SP",
                         "ENTR_SETPT.H_SER_LAT", "ENTR_SETPT.CRIT_BAND", "ENTR_SETPT.H_SER_DIS",
                         "ENTR_SETPT.MOD_DIS", "SPD_REF.SUB_REF", "SPD_REF.CP_DEV", "SPD_R_L.FST_DLY_TM",
                         "SPD_SETPT.RATED_MIN_LOAD"}},
  });
  // Minimum load configured comes last in its task function but for the
  // load chart's conditions, which read it later in the pass.
  const auto use = at.find("SPD_REF.USE_MINLD");
  ASSERT_NE(use, at.end());
  EXPECT_EQ(use->second.first, "_R160_TASK_115");
  for (const auto& [step, where] : at)
    if (where.first == "_R160_TASK_115" && step.rfind("LOAD.", 0) != 0 && step.rfind("SPDC_REF.", 0) != 0) {
      EXPECT_LE(where.second, use->second.second) << step;
    }
}

TEST_F(Tc3Whole, TunablesAndFixedInputs) {
  ASSERT_TRUE(report.ok());
  const auto pins = test_support::linked_pins();
  test_support::expect_saved_tunables(pins, {
      {"SPDC.SPEED_REF.P_SP_1", -1, -1, 0},
      {"SPDC.TRACK_RATE.IN_6", 200, 0.0099, 500},
      {"SPDC.TRACK_RATE.IN_7", 200, 0.0099, 500},
      {"SPDC.TRACK_RATE.IN_8", 200, 0.0099, 500},
      {"SPDC.SPD_GT_MIN.HYSTER", -100, -500, 500},
      {"SPDC.SPD_GT_MIN_DELAY.DLY_TIME", 3, 0, 10},
      {"SPDC.SPD_GT_MIN_DELAY.NEG_DTIME", 0, 0, 10},
      {"SPDC.QT_LOW.NC", 0, -1e38, 1e38},
      {"SPD_SETPT.SPD_TRK_LG.LAG_TAU", 2.5, 0, 20},
      {"SPD_SETPT.SW_LAG.NC", 0.5, 0, 20},
      {"SPD_SETPT.BELOW_SYNC.TUNE", 3000, 1, 20000},
      {"SPD_SETPT.RTD_SUB.IN_2", 0, 0, 100},
      {"ENTR_SETPT.ENTR_SETPT.TUNE", 0, -1, 1e38},
      {"ENTR_SETPT.CRITPLS.DLY_TIME", 3, 0, 10},
      {"ENTR_SETPT.CRIT_ENTRD.DLY_TIME", 1.5, 0, 10},
      {"ENTR_SETPT.LIMITED.DLY_TIME", 3, 0.1, 10},
  });
  // Saved constants: kept with the saved values, not tunable.
  const std::pair<const char*, double> fixed[] = {
      {"SPDC.TRACK_RATE.SEL_7", 0},        {"SPDC.LOW_SP_MIN_LOAD.IN_1", 1},   {"SPD_SETPT.SYNC_RATE.IN_3", 1},
      {"SPD_R_L.NONDI_LWR.IN_3", 0},       {"SPD_R_L.NONDI_RAZ.IN_2", 0},      {"SPD_R_L.L_LTCH_DIS.IN_10", 0},
      {"SPD_R_L.R_LTCH_DIS.IN_11", 0},     {"ENTR_SETPT.MOD_DIS.IN_2", 0},     {"ENTR_SETPT.ENTR_SETPT.ENBL_ENTER", 1},
      {"SPDC.A09_C2.RST_1", 0},
  };
  for (const auto& [pin, value] : fixed) {
    const auto it = pins.find(pin);
    ASSERT_NE(it, pins.end()) << pin;
    EXPECT_TRUE(it->second->saved) << pin;
    EXPECT_FALSE(it->second->tunable) << pin;
    EXPECT_EQ(it->second->init, value) << pin;
  }
  // The overspeed-test step's return to the shutdown step never fires: its
  // activation is no saved constant and has no name to write.
  const auto never = pins.find("SPDC.A09_C2.IN_1");
  ASSERT_NE(never, pins.end());
  EXPECT_FALSE(never->second->saved || never->second->named || never->second->tunable);
}

}  // namespace

namespace {

constexpr RateGroup R10 = RateGroup::R10, R40 = RateGroup::R40;

struct Spdc : ::testing::Test {
  Tc3Bench b{sheets_named({"SPDC"})};
  void set(const std::string& n, double v) { b.set(n, v); }
  double get(const std::string& n) const { return b.get("SPDC." + n); }
  // One 80 ms pass and the 40 ms passes that follow it, so the 40 ms group
  // has taken the 80 ms values.
  void settle() {
    b.run_passes(R80, 1);
    b.run_passes(R40, 2);
  }
  // Started up at rated, past the power-up pulses (the droop one-shot fires
  // on the not-isochronous flag that is true from power-up).
  void at_rated() {
    b.chart_step("A08_STEP");
    set("IFACE_IN_SPEED.MAX_GOV.A_NAME", 3800);
    b.run_ms(1000);
  }
};

// The stubs that turn each target condition on (position, stub).
const std::pair<int, const char*> kConditions[] = {
    {6, "SPD_CTRL.SP_DLY.DELAY"},
    {7, "IFACE_OUT_LOAD.RTD_LTCH.B_NAME"},
    {8, "SPD_R_L.LWR.AND"},
    {9, "SPD_R_L.SPD_RSE.AND"},
    {10, "LOAD.A01_STEP.SFC_STEP"},
    {11, "REMOTE.REM_SEL_SW.B_SW"},
    {12, "ENTR_SETPT.IN_OVRSPD.B_SW"},
    {13, "IFACE_OUT_SPEED.CASCADE_ENABLED.B_NAME"},
};

TEST_F(Spdc, LowestActivePositionSetsTheTarget) {
  at_rated();  // no sequence target, nothing to track
  settle();
  // No target: the reference holds at 0, where the constant preset 2 sees it.
  EXPECT_EQ(get("SPEED_REF.POS_SEL"), 0);
  EXPECT_EQ(get("SPEED_REF.RAMP"), 0);
  EXPECT_EQ(get("SPEED_REF.P_LIM_2"), 1);
  EXPECT_EQ(get("SPEED_REF.MOVING_UP") + get("SPEED_REF.MOVING_DN"), 0);
  // Conditions from `lowest` up are on: `lowest` wins.
  for (int lowest = 13; lowest >= 6; --lowest) {
    for (const auto& [pos, stub] : kConditions) set(stub, pos >= lowest);
    settle();
    EXPECT_EQ(get("SPEED_REF.POS_SEL"), lowest);
  }
  // A load-sharing change beats them all but a shutdown.
  set("LOAD_SHARE.LS_PLS.ONE_SHOT", 1);
  settle();
  EXPECT_EQ(get("SPEED_REF.POS_SEL"), 5);
  set("SHUTDOWNS.ANY_SD.B_NAME", 1);
  b.run_passes(R40, 1);
  EXPECT_EQ(get("SPEED_REF.POS_SEL"), 1);
  EXPECT_EQ(get("SPEED_REF.P_SP_1"), -1);
}

TEST_F(Spdc, TargetsAndRatesReachTheRamp) {
  at_rated();
  // Minimum load without tracking or a step rate: the default rate, 4 rpm
  // per pass.
  set("CNFG_SETPT.SLOW_RATE_OFFLINE.A_NAME", 100);  // the offline rate without fast raise
  b.run_ms(400);
  set("SPD_REF.MIN_LOAD.ADD", 3000);
  set("LOAD.A01_STEP.SFC_STEP", 1);
  settle();
  double r = get("SPEED_REF.RAMP");
  b.run_passes(R40, 1);
  EXPECT_EQ(get("SPEED_REF.POS_SEL"), 10);
  EXPECT_FLOAT_EQ(get("SPEED_REF.RAMP") - r, 4);
  EXPECT_EQ(get("SPEED_REF.MOVING_UP"), 1);
  EXPECT_EQ(get("SPEED_REF.P_LIM_10"), 0);
  // The remote setpoint tracks: the rate is the tracking rate of the
  // previous pass, remote (100 rpm/s) and then manual demand (input 8, 200).
  set("RMT_SETPT.RMT_DEAD.A_DEADBAND", 3000);
  set("REMOTE.RMT_RATE_SW.A_SW", 100);
  set("REMOTE.REM_SEL_SW.B_SW", 1);
  settle();
  EXPECT_EQ(get("TRACK_REM.OR"), 1);
  EXPECT_EQ(get("SPEED_REF.POS_SEL"), 10);
  set("LOAD.A01_STEP.SFC_STEP", 0);
  settle();
  EXPECT_EQ(get("SPEED_REF.POS_SEL"), 11);
  r = get("SPEED_REF.RAMP");
  b.run_passes(R40, 1);
  EXPECT_FLOAT_EQ(get("SPEED_REF.RAMP") - r, 4);
  EXPECT_EQ(get("RMT_MAX_RATE_SEL.EQ"), 1);
  set("IFACE_OUT_MAN.ENABLED.B_NAME", 1);
  b.run_passes(R40, 2);
  EXPECT_EQ(get("RMT_MAX_RATE_SEL.EQ"), 0);
  r = get("SPEED_REF.RAMP");
  b.run_passes(R40, 1);
  EXPECT_FLOAT_EQ(get("SPEED_REF.RAMP") - r, 8);
  b.run_ms(16000);
  EXPECT_EQ(get("SPEED_REF.RAMP"), 3000);
  EXPECT_EQ(get("SPEED_REF.P_LIM_11"), 1);
  EXPECT_EQ(get("SPEED_REF.MOVING_UP"), 0);
  // A shutdown moves at the instant rate, 1300 rpm per pass, to -1 rpm.
  set("SHUTDOWNS.ANY_SD.B_NAME", 1);
  r = get("SPEED_REF.RAMP");
  b.run_passes(R40, 1);
  EXPECT_FLOAT_EQ(r - get("SPEED_REF.RAMP"), 1300);
  EXPECT_EQ(get("SPEED_REF.MOVING_DN"), 1);
  b.run_passes(R40, 2);
  EXPECT_EQ(get("SPEED_REF.RAMP"), -1);
  EXPECT_EQ(get("SPEED_REF.P_LIM_1"), 1);
  EXPECT_EQ(get("SPEED_REF.MOVING_DN"), 0);
}

TEST_F(Spdc, HighestActiveStartStepSetsTheStepRate) {
  const std::pair<const char*, double> rates[] = {
      {"CNFG_START.RATE_MIN_SPD.A_NAME", 11}, {"S_AUTOSTRT.S2.A_NAME", 13},  {"S_AUTOSTRT.S4.A_NAME", 15},
      {"RATE_TIME.NO_IDLE.A_SW", 17},         {"IFACE_IN_SPEED.TIE_OPEN_SPD_RATE.A_NAME", 19},
      {"SPDC.OSPD_RTE.TUNE", 22}};
  for (const auto& [stub, v] : rates) set(stub, v);
  // The automatic sequence configured and the lagged speed far below every
  // level: the steps set here stay.
  set("CNFG_CHECK.AUTO_SEQX.AND", 1);
  set("SPDC.LAG_SPEED.LAG_TAU", 0);
  set("IFACE_IN_SPEED.SPEED.A_NAME", -5000);
  struct Row {
    std::vector<const char*> steps;
    bool rtd_ltch, ospd_test;
    int input;
    double rate;
  };
  const Row rows[] = {
      {{"A08_STEP"}, false, false, 0, 0},
      {{"A01_STEP"}, false, false, 1, 11},
      {{"A02_STEP"}, false, false, 2, 0},
      {{"A03_STEP", "A05_STEP"}, false, false, 5, 15},
      {{"A01_STEP", "A07_STEP"}, false, false, 7, 17},
      {{"A07_STEP", "A11_STEP"}, false, false, 8, 17},
      {{"A01_STEP"}, true, false, 9, 19},
      {{"A07_STEP"}, true, true, 12, 22},
  };
  for (const Row& row : rows) {
    for (const char* st : Tc3Bench::kSteps) set(std::string("SPDC.") + st + ".SFC_STEP", 0);
    for (const char* st : row.steps) set(std::string("SPDC.") + st + ".SFC_STEP", 1);
    set("IFACE_OUT_LOAD.RTD_LTCH.B_NAME", row.rtd_ltch);
    set("IFACE_OUT_SPEED.OSPD_TEST_EN.B_NAME", row.ospd_test);
    settle();
    EXPECT_EQ(get("RP_PV.INT_SEL"), row.input) << row.steps[0];
    EXPECT_EQ(get("RP_PV.A_MUX_HSS"), row.rate) << row.steps[0];
    EXPECT_EQ(get("CP_RATE.GT"), row.input > 0);
    EXPECT_EQ(get("ACTIV_RATE.NAND"), row.input > 0);
  }
}

// At idle (A02ASTEP) inside a critical band, with no step rate and nothing
// tracking, the reference keeps going the way it last moved, at the
// critical-band rate.
TEST_F(Spdc, CriticalBandKeepsTheLastDirection) {
  for (const bool up : {true, false}) {
    Tc3Bench t(sheets_named({"SPDC"}));
    // Idle/rated configured and the lagged speed far below every level: the
    // idle step stays.
    t.set("CNFG_CHECK.IDLE_RTD.B_NAME", 1);
    t.set("SPDC.LAG_SPEED.LAG_TAU", 0);
    t.set("IFACE_IN_SPEED.SPEED.A_NAME", -5000);
    t.chart_step("A02ASTEP");
    // Idle levels far below, so the idle step's compares stay false.
    for (const char* lvl : {"IFACE_IN_SPEED.IDLE_1.A_NAME", "IFACE_IN_SPEED.IDLE_2.A_NAME",
                            "IFACE_IN_SPEED.IDLE_3.A_NAME", "IFACE_IN_SPEED.MIN_GOV.A_NAME"})
      t.set(lvl, -1000);
    t.set("IFACE_IN_START.AUTO_SEQ_NOT.NOT", 1);
    t.set("IFACE_IN_SPEED.MAX_GOV.A_NAME", 3800);
    t.set("CNFG_SETPT.CRIT_SPD_RATE.A_NAME", 50);  // 2 rpm per pass
    t.set("REMOTE.RMT_RATE_SW.A_SW", 100);
    // First move by remote setpoint: up to 1000 rpm, or back down from it.
    t.set("RMT_SETPT.RMT_DEAD.A_DEADBAND", 1000);
    t.set("REMOTE.REM_SEL_SW.B_SW", 1);
    t.run_ms(12000);
    ASSERT_EQ(t.get("SPDC.SPEED_REF.RAMP"), 1000);
    if (up) {
      t.set("RMT_SETPT.RMT_DEAD.A_DEADBAND", 2000);
    } else {
      t.set("RMT_SETPT.RMT_DEAD.A_DEADBAND", 500);
    }
    t.run_passes(R80, 1);
    t.run_passes(R40, 2);
    ASSERT_EQ(t.get("SPDC.SPEED_REF.MOVING_UP"), up);
    t.set("REMOTE.REM_SEL_SW.B_SW", 0);
    t.set("CRIT_SPD.CRIT_BAND.OR", 1);
    t.run_passes(R80, 1);
    t.run_passes(R40, 2);
    EXPECT_EQ(t.get("SPDC.SPEED_REF.POS_SEL"), up ? 9 : 8);
    EXPECT_EQ(t.get("SPDC.ACTIV_RATE.NAND"), 1);
    EXPECT_EQ(t.get("SPDC.SW_RATE.A_SW"), 50);
    const double r = t.get("SPDC.SPEED_REF.RAMP");
    t.run_passes(R40, 1);
    EXPECT_FLOAT_EQ(t.get("SPDC.SPEED_REF.RAMP") - r, up ? 2 : -2);
    EXPECT_EQ(t.get("SPDC.L_CRIT_FRC.AND"), !up);
  }
}

TEST_F(Spdc, StepTestPulseLastsOnePass) {
  at_rated();
  set("MOD_SPD_SP.STEP_SP_LMT.A_LIMITER", 3000);
  set("IFACE_IN_SPEED.ENA_STEPTEST.B_ACTION", 1);
  settle();
  set("IFACE_IN_SPEED.GO_STEP_SP.OUT_1", 1);
  int pulses = 0;
  for (int n = 0; n < 6; ++n) {
    b.run_passes(R40, 1);
    pulses += static_cast<int>(get("SPDSTEP_OS.ONE_SHOT"));
    if (n == 0) {
      EXPECT_EQ(get("SPEED_REF.POS_SEL"), 14);
      EXPECT_EQ(get("SPEED_REF.RAMP"), 1300);  // a step above 1300 rpm needs more passes
    }
  }
  EXPECT_EQ(pulses, 1);
  EXPECT_EQ(get("SPEED_REF.RAMP"), 1300);  // no target afterwards: holds
}

TEST_F(Spdc, GeneratorOpeningShowsTheMinimumReference) {
  b.chart_step("A08_STEP");
  set("IFACE_IN_SPEED.MAX_GOV.A_NAME", 3800);
  set("REMOTE.RMT_RATE_SW.A_SW", 100);
  set("RMT_SETPT.RMT_DEAD.A_DEADBAND", 3000);
  set("REMOTE.REM_SEL_SW.B_SW", 1);
  set("SPD_SETPT.BELOW_SYNC.SAMP_TUNE", 500);  // the set-back speed
  set("DROOP.RATED_USED.MULTIPLY", 3600);
  b.run_ms(8000);
  set("IFACE_OUT_LOAD.GEN_OP_OS.B_NAME", 1);
  b.run_ms(200);
  EXPECT_EQ(get("GENOPN_SP.A_SW"), 500);
  EXPECT_EQ(get("MIN_REF.A_MIN"), 500);
  EXPECT_EQ(get("SPD_REF.A_SW"), 500);
  const double r = get("SPEED_REF.RAMP");
  EXPECT_GT(r, 500);
  b.run_passes(R40, 1);
  EXPECT_GT(get("SPEED_REF.RAMP"), r);  // the ramp continues
  set("IFACE_OUT_LOAD.GEN_OP_OS.B_NAME", 0);
  b.run_ms(100);
  EXPECT_EQ(get("SPD_REF.A_SW"), get("SPEED_REF.RAMP"));
  EXPECT_EQ(get("GENOPN_SP.A_SW"), 3600);
}

TEST_F(Spdc, MinimumSpeedDetectionWithHysteresis) {
  b.chart_step("A08_STEP");
  set("SPDC.MIN_LVL.TUNE", 1000);
  b.run_ms(400);
  const std::pair<double, int> speeds[] = {{999, 0}, {1000, 1}, {950, 1}, {900, 1}, {899.5, 0}, {950, 0}, {1000, 1}};
  for (const auto& [speed, on] : speeds) {
    set("MPU.TURB_SPD.A_NAME", speed);
    b.run_passes(R10, 1);
    EXPECT_EQ(get("SPD_GT_MIN.A_COMPARE"), on) << speed;
  }
  // Above the level for 3 s: the delayed flag and the latch, which only
  // ready-to-start clears.
  b.run_passes(R10, 280);
  EXPECT_EQ(get("SPD_GT_MIN_DELAY.DELAY"), 0);
  b.run_passes(R10, 40);
  EXPECT_EQ(get("SPD_GT_MIN_DELAY.DELAY"), 1);
  EXPECT_EQ(get("MIN_SPEED_REACHED.LATCH_R"), 1);
  set("MPU.TURB_SPD.A_NAME", 0);
  b.run_ms(200);
  EXPECT_EQ(get("SPD_GT_MIN_DELAY.DELAY"), 0);
  EXPECT_EQ(get("MIN_SPEED_REACHED.LATCH_R"), 1);
  set("SHUTDOWNS.ANY_SD.B_NAME", 1);  // the chart goes through shutdown to ready
  b.run_ms(500);
  EXPECT_EQ(get("MIN_SPEED_REACHED.LATCH_R"), 1);
  set("SHUTDOWNS.ANY_SD.B_NAME", 0);
  b.run_ms(2000);
  EXPECT_EQ(get("A00_STEP.SFC_STEP"), 1);
  EXPECT_EQ(get("MIN_SPEED_REACHED.LATCH_R"), 0);
}

// 80 ms targets.
TEST_F(Spdc, TrackSpeedPulseOnTheWayBackToIdle) {
  for (const bool cancel : {false, true}) {
    Tc3Bench t(sheets_named({"SPDC"}));
    t.chart_step("A08_STEP");
    t.set("SPD_REF.CP_DEV.A_COMPARE", !cancel);  // outside the deviation limit: cancel
    t.run_ms(400);
    t.chart_step("A11_STEP");
    int n = 0;
    for (int k = 0; k < 8; ++k) {
      t.run_passes(R80, 1);
      n += static_cast<int>(t.get("SPDC.PLS_SPD.ONE_SHOT"));
      EXPECT_EQ(t.get("SPDC.OR_TRCK_SP.OR"), t.get("SPDC.PLS_SPD.ONE_SHOT"));
    }
    EXPECT_EQ(n, cancel ? 0 : 4);
  }
}

TEST_F(Spdc, SequenceTargetSelection) {
  b.chart_step("A08_STEP");
  set("IFACE_IN_SPEED.OST_LIMIT.A_NAME", 3950);
  set("CNFG_SETPT.RATED.A_NAME", 3600);
  set("IFACE_OUT_SPEED.Z_SETPOINT.A_NAME", 3000);
  // No sequence and no idle/rated configured (the configuration flags stay 0).
  set("MPU_OVRD.MIN_LVL_1.ADD", 3100);  // the low idle without idles configured
  // Overspeed test: the test limit is shown, but the sequence owns the
  // reference only while raise is pressed.
  set("IFACE_OUT_SPEED.OSPD_TEST_EN.B_NAME", 1);
  b.run_passes(R80, 1);
  EXPECT_EQ(get("SEL_SP.INT_SEL"), 10);
  EXPECT_EQ(get("SEL_SP.A_MUX_HSS"), 3950);
  EXPECT_EQ(get("STRT_SEQ.OR"), 0);
  set("SPD_R_L.SPD_RSE.AND", 1);
  b.run_passes(R80, 1);
  EXPECT_EQ(get("STRT_SEQ.OR"), 1);
  set("SPD_R_L.SPD_RSE.AND", 0);
  b.run_passes(R80, 1);
  EXPECT_EQ(get("STRT_SEQ.OR"), 0);
  set("IFACE_OUT_SPEED.OSPD_TEST_EN.B_NAME", 0);
  // Rated latched after a tie opening, then a controlled stop: 13 beats 11,
  // and the stop target is the lower of idle 1 and the previous setpoint.
  set("IFACE_OUT_LOAD.RTD_LTCH.B_NAME", 1);
  b.run_passes(R80, 1);
  EXPECT_EQ(get("SEL_SP.INT_SEL"), 11);
  EXPECT_EQ(get("SEL_SP.A_MUX_HSS"), 3600);
  b.chart_step("Z01_STEP");
  b.run_passes(R80, 1);
  EXPECT_EQ(get("SEL_SP.INT_SEL"), 13);
  EXPECT_EQ(get("SEL_SP.A_MUX_HSS"), 3000);
  EXPECT_EQ(get("STRT_SEQ.OR"), 1);
  set("IFACE_OUT_SPEED.Z_SETPOINT.A_NAME", 3100);  // equal: the previous setpoint
  b.run_passes(R80, 1);
  EXPECT_EQ(get("SEL_MIN.A_MIN"), 3100);
  // Nothing selected: the previous setpoint, number 0.
  set("IFACE_OUT_LOAD.RTD_LTCH.B_NAME", 0);
  b.chart_step("A08_STEP");
  b.run_passes(R80, 1);
  EXPECT_EQ(get("SEL_SP.INT_SEL"), 0);
  EXPECT_EQ(get("SEL_SP.A_MUX_HSS"), 3100);
  EXPECT_EQ(get("STRT_SEQ.OR"), 0);
}

TEST_F(Spdc, EmergencyMinimumAndLowerLimit) {
  b.chart_step("A08_STEP");
  set("CNFG_SETPT.MIN_GOV.A_NAME", 3000);
  set("IFACE_IN_SPEED.IDLE_1.A_NAME", 1000);
  set("IFACE_IN_SPEED.MAX_GOV.A_NAME", 3000);  // maximum equals minimum governor
  b.run_passes(R80, 1);
  EXPECT_EQ(get("LOWER_SP.A_SW"), 3000);  // started up: minimum governor
  EXPECT_EQ(get("LOW_SP_MIN_LOAD.IN_1"), 1);
  EXPECT_EQ(get("RATIO.DIVIDE"), -1e34f);  // reference 0 below minimum governor, range 0
  set("BI_MUX.INST_MIN_CONT.B_NAME", 1);
  set("SYNC.MECHANICAL.NOT", 1);
  b.run_passes(R80, 1);
  EXPECT_EQ(get("EM_MINGOV.AND"), 1);
  EXPECT_EQ(get("EMERG_MIN.OR"), 1);
  EXPECT_EQ(get("SEL_SP.INT_SEL"), 12);
  EXPECT_EQ(get("STRT_SEQ.OR"), 1);
  EXPECT_EQ(get("ONLINE.AND"), 0);
  b.chart_step("A02_STEP");
  b.run_passes(R80, 1);
  EXPECT_EQ(get("EMERG_MIN.OR"), 0);
  EXPECT_EQ(get("LOWER_SP.A_SW"), 1000);  // below rated: idle 1
}

}  // namespace

namespace {

constexpr RateGroup R160 = RateGroup::R160;

struct Mode : ::testing::Test {
  Tc4Bench b{sheets_named({"SPDC"})};
  void condition(const std::string& step, int k, bool on) {
    b.set("RCTRL." + step.substr(0, 3) + "_C" + std::to_string(k) + ".B_ACTION", on);
  }
};

// Each step's transitions in priority order and the step each one enters.
const std::vector<std::pair<std::string, std::vector<std::string>>> kChart = {
    {"B00_STEP", {"B01_STEP", "B02_STEP", "B04_STEP", "B06_STEP", "B08_STEP"}},
    {"B01_STEP", {"B00_STEP", "B04_STEP", "B02_STEP", "B00_STEP", "B06_STEP", "B08_STEP"}},
    {"B02_STEP", {"B00_STEP", "B01_STEP", "B04_STEP", "B03_STEP", "B00_STEP", "B06_STEP", "B08_STEP"}},
    {"B03_STEP", {"B00_STEP", "B01_STEP", "B04_STEP", "B00_STEP", "B02_STEP", "B06_STEP", "B08_STEP"}},
    {"B04_STEP", {"B00_STEP", "B01_STEP", "B02_STEP", "B05_STEP", "B00_STEP", "B06_STEP", "B08_STEP"}},
    {"B05_STEP", {"B00_STEP", "B01_STEP", "B02_STEP", "B00_STEP", "B04_STEP", "B06_STEP", "B08_STEP"}},
    {"B06_STEP", {"B00_STEP", "B01_STEP", "B02_STEP", "B07_STEP", "B00_STEP", "B04_STEP", "B08_STEP"}},
    {"B07_STEP", {"B00_STEP", "B01_STEP", "B02_STEP", "B00_STEP", "B06_STEP", "B04_STEP", "B08_STEP"}},
    {"B08_STEP", {"B00_STEP", "B01_STEP", "B02_STEP", "B09_STEP", "B00_STEP", "B04_STEP", "B06_STEP"}},
    {"B09_STEP", {"B00_STEP", "B01_STEP", "B02_STEP", "B00_STEP", "B00_STEP", "B04_STEP", "B06_STEP"}},
};

TEST_F(Mode, StartsInSpeedControlAndStaysWithoutConditions) {
  b.run_ms(1000);
  EXPECT_EQ(b.active_mode(), "B00_STEP");
  EXPECT_EQ(b.get("SPDC.REM_ACT.NOT"), 0);
  EXPECT_NEAR(b.get("SPDC.B00_STEP.ACTIVETIME"), 0.16 * b.bench().passes(R160), 1e-3);
}

TEST_F(Mode, EachTransitionEntersItsStep) {
  b.run_ms(0);
  for (const auto& [step, enters] : kChart)
    for (std::size_t k = 1; k <= enters.size(); ++k) {
      b.mode_step(step);
      condition(step, static_cast<int>(k), true);
      b.run_passes(R160);
      EXPECT_EQ(b.active_mode(), enters[k - 1]) << step << " TRAN_" << k;
      EXPECT_EQ(b.get("SPDC." + step + ".TRAN_" + std::to_string(k)), 1) << step << " TRAN_" << k;
      condition(step, static_cast<int>(k), false);
    }
}

TEST_F(Mode, FirstTrueTransitionWins) {
  b.run_ms(0);
  // Remote selected and cascade enabled at once: remote.
  b.mode_step("B00_STEP");
  condition("B00_STEP", 1, true);
  condition("B00_STEP", 2, true);
  b.run_passes(R160);
  EXPECT_EQ(b.active_mode(), "B01_STEP");
  condition("B00_STEP", 1, false);
  condition("B00_STEP", 2, false);
  // Stop or start-up incomplete leaves every other mode, whatever else holds.
  for (const auto& [step, enters] : kChart) {
    if (step == "B00_STEP") continue;
    b.mode_step(step);
    for (std::size_t k = 1; k <= enters.size(); ++k) condition(step, static_cast<int>(k), true);
    b.run_passes(R160);
    EXPECT_EQ(b.active_mode(), "B00_STEP") << step;
    EXPECT_EQ(b.get("SPDC.REM_ACT.NOT"), 1) << step;  // the step of this pass
    for (std::size_t k = 1; k <= enters.size(); ++k) condition(step, static_cast<int>(k), false);
  }
}

TEST_F(Mode, PowerUpPulseReloadsTheRates) {
  struct Case {
    bool hold;
    std::vector<std::pair<const char*, double>> expect;
  } cases[] = {
      {false,
       {{"ENT_RATEOF", 10}, {"ENTRATEON", 20}, {"FSPD_OFLIN", 30}, {"FSPD_ONLIN", 60}, {"OSPD_RTE", 10},
        {"UNDERSPEED", 2900}, {"MIN_LVL", 3000}}},
      // Held: the saved values stand, the fast rates pulled up to the slow
      // rates they may not fall below; the minimum level still reloads.
      {true,
       {{"ENT_RATEOF", 5}, {"ENTRATEON", 5}, {"FSPD_OFLIN", 10}, {"FSPD_ONLIN", 20}, {"OSPD_RTE", 10},
        {"UNDERSPEED", 0}, {"MIN_LVL", 3000}}},
  };
  for (const Case& c : cases) {
    Tc4Bench t{sheets_named({"SPDC"})};
    t.set("CNFG_SETPT.SLOW_RATE_OFFLINE.A_NAME", 10);
    t.set("CNFG_SETPT.SLOW_RATE_ONLINE.A_NAME", 20);
    t.set("CNFG_SETPT.MIN_GOV.A_NAME", 3000);
    t.set("CNFG_SETPT.MAX_GOV.A_NAME", 3600);
    // Neither sequence nor idle/rated configured: the minimum control speed
    // is minimum governor.
    t.set("CNFG_CHECK.AUTO_SEQX.AND", 0);
    t.set("CNFG_CHECK.IDLE_RTD.B_NAME", 0);
    t.set("IFACE_IN_SPEED.HOLD_CHANGES.B_NAME", c.hold);
    t.set("RESET.PWR_UP_RST.ONE_SHOT", 1);
    t.run_ms(400);
    for (const auto& [pin, v] : c.expect)
      EXPECT_FLOAT_EQ(t.get(std::string("SPDC.") + pin + ".SAMP_TUNE"), v) << pin << (c.hold ? " held" : "");
    EXPECT_EQ(t.get("SPDC.UNDERSPEED.LIMITED"), c.hold);  // a value equal to a limit counts as limited
  }
}

TEST_F(Mode, FastRatesBelowTheSlowRatesOnlyWhileLocked) {
  b.set("CNFG_SETPT.SLOW_RATE_OFFLINE.A_NAME", 10);
  b.set("CNFG_SETPT.SLOW_RATE_ONLINE.A_NAME", 20);
  b.set("MASTER.IO_LOCK.B_NAME", 1);
  b.run_ms(400);
  b.set("SPDC.FSPD_OFLIN.TUNE", 5);
  b.set("SPDC.FSPD_ONLIN.TUNE", 6);
  b.run_ms(400);
  EXPECT_FLOAT_EQ(b.get("SPDC.FSPD_OFLIN.SAMP_TUNE"), 5);
  EXPECT_FLOAT_EQ(b.get("SPDC.FSPD_ONLIN.SAMP_TUNE"), 6);
  EXPECT_FLOAT_EQ(b.get("SPDC.FSPD_ONLIN.LO_LIM_OUT"), 0);
  b.set("MASTER.IO_LOCK.B_NAME", 0);
  b.run_ms(400);
  EXPECT_FLOAT_EQ(b.get("SPDC.FSPD_OFLIN.SAMP_TUNE"), 10);
  EXPECT_FLOAT_EQ(b.get("SPDC.FSPD_ONLIN.SAMP_TUNE"), 20);
  EXPECT_EQ(b.get("SPDC.FSPD_ONLIN.LIMITED"), 1);
  // A slow rate above 500 raises the high limit with it, and the tunable
  // (the value the service tool and the display read) holds the rate in
  // force, above its own maximum of 500.
  b.set("CNFG_SETPT.SLOW_RATE_ONLINE.A_NAME", 600);
  b.run_ms(400);
  EXPECT_FLOAT_EQ(b.get("SPDC.FSPD_ONLIN.HI_LIM_OUT"), 600);
  EXPECT_FLOAT_EQ(b.get("SPDC.FSPD_ONLIN.SAMP_TUNE"), 600);
  EXPECT_FLOAT_EQ(b.get("SPDC.FSPD_ONLIN.TUNE"), 600);
  // The slow rate back down: the high limit of 500 is in force again.
  b.set("CNFG_SETPT.SLOW_RATE_ONLINE.A_NAME", 20);
  b.run_ms(400);
  EXPECT_FLOAT_EQ(b.get("SPDC.FSPD_ONLIN.HI_LIM_OUT"), 500);
  EXPECT_FLOAT_EQ(b.get("SPDC.FSPD_ONLIN.TUNE"), 500);
  EXPECT_FLOAT_EQ(b.get("SPDC.FSPD_ONLIN.SAMP_TUNE"), 500);
}

TEST_F(Mode, LaggedSpeedWithTheShortestTimeConstant) {
  b.set("SPDC.LAG_SPEED.LAG_TAU", 0);
  b.set("IFACE_IN_SPEED.SPEED.A_NAME", -30);  // lag input 0
  b.run_ms(0);
  ASSERT_FLOAT_EQ(b.get("SPDC.LAG_SPEED.LAG_2"), 0);
  b.set("IFACE_IN_SPEED.SPEED.A_NAME", 970);
  b.run_passes(R160);
  EXPECT_NEAR(b.get("SPDC.LAG_SPEED.LAG_2"), 1000 * 0.16 / 0.36382164, 0.05);
  EXPECT_NEAR(b.get("SPDC.LAG_SPEED.DERIV"), 1000 / 0.36382164, 0.5);
}

// The lower of reference (-1 rpm while shut down) and lagged speed (1000 rpm)
// against each level, and the lagged speed alone against the idle levels.
TEST_F(Mode, LevelCompares) {
  b.set("SPDC.LAG_SPEED.LAG_TAU", 0);
  b.set("IFACE_IN_SPEED.SPEED.A_NAME", 970);
  b.set("MPU_OVRD.MIN_LVL_1.ADD", -5);  // no idles configured: the low level is the restart threshold
  b.set("IFACE_IN_SPEED.IDLE_1.A_NAME", 2000);
  b.set("IFACE_IN_SPEED.IDLE_2.A_NAME", -1);
  b.set("IFACE_IN_SPEED.IDLE_3.A_NAME", 1001);
  b.set("IFACE_IN_SPEED.MIN_GOV.A_NAME", 0);
  b.set("CNFG_SETPT.MIN_GOV.A_NAME", -1);  // the rated target without idles
  b.run_ms(2000);
  ASSERT_FLOAT_EQ(b.get("SPDC.MIN_SP_PV.A_MIN"), -1);
  ASSERT_NEAR(b.get("SPDC.LAG_SPEED.LAG_2"), 1000, 1e-3);
  const struct {
    const char* compare;
    const char* below;
    int ge, eq;
  } levels[] = {{"SR__GE_L1", "SR_LT_L1", 1, 0},  {"SR__GE_L2", "SR__LT_L2", 1, 1}, {"SR__GE_L3", "SR__LT_L3", 0, 0},
                {"SR__GE_RAT", "SR__LT_RAT", 1, 1}, {"SR__GE_MNG", "SR__LT_MNG", 0, 0}};
  for (const auto& l : levels) {
    EXPECT_EQ(b.get(std::string("SPDC.") + l.compare + ".A_COMPARE"), l.ge) << l.compare;
    EXPECT_EQ(b.get(std::string("SPDC.") + l.compare + ".A_EQUAL"), l.eq) << l.compare;
    EXPECT_EQ(b.get(std::string("SPDC.") + l.below + ".NOT"), 1 - l.ge) << l.below;
  }
  for (const auto& [n, gt] : {std::pair{1, 1}, std::pair{2, 1}, std::pair{3, 0}}) {
    const std::string k = std::to_string(n);
    EXPECT_EQ(b.get("SPDC.SPD_GT_L" + k + ".A_COMPARE"), gt) << n;
    EXPECT_EQ(b.get("SPDC.SPD_LT_L" + k + ".NOT"), 1 - gt) << n;
  }
  // Idle 1 reached with no hold time: the hold completes, and counts as
  // completed while the reference is below the level again.
  EXPECT_EQ(b.get("SPDC.A02_TMR.B_ACTION"), 1);
  EXPECT_EQ(b.get("SPDC.IDLE_1_CMPL.AND"), 0);
  b.set("MPU_OVRD.MIN_LVL_1.ADD", 100);
  b.run_ms(400);
  EXPECT_EQ(b.get("SPDC.IDLE_1_CMPL.AND"), 1);
  EXPECT_EQ(b.get("SPDC.IDLE_2_CMPL.AND"), 0);  // idle 2 timer not run
  // With idle/rated configured the low level is idle 1.
  b.set("CNFG_CHECK.IDLE_RTD.B_NAME", 1);
  b.run_ms(400);
  EXPECT_FLOAT_EQ(b.get("SPDC.NO_LOW_IDL.A_SW"), 2000);
  EXPECT_EQ(b.get("SPDC.SPD_LT_L1.NOT"), 1);
}

TEST_F(Mode, RatedTargetAndUnderspeed) {
  b.set("SPDC.LAG_SPEED.LAG_TAU", 1);
  b.set("IFACE_IN_SPEED.SPEED.A_NAME", 2970);
  b.set("IFACE_IN_SPEED.IR_RATED_SP.A_NAME", 3600);
  b.set("CNFG_SETPT.MIN_GOV.A_NAME", 3000);
  b.set("SPDC.UNDERSPEED.TUNE", 3500);
  b.set("MPU.TURB_SPD.A_NAME", 3000);
  b.run_ms(20000);
  EXPECT_NEAR(b.get("SPDC.LAG_SPEED.LAG_2"), 3000, 1e-2);
  // Shut down: the reference stands at -1 rpm, below the lagged speed.
  EXPECT_FLOAT_EQ(b.get("SPDC.MIN_SP_PV.A_MIN"), -1);
  // Without a sequence or idle/rated configured the rated target is minimum governor.
  b.run_ms(200);
  EXPECT_EQ(b.get("SPDC.NO_IDLE.AND"), 1);
  EXPECT_FLOAT_EQ(b.get("SPDC.RATED_SELD.A_SW"), 3000);
  b.set("CNFG_CHECK.IDLE_RTD.B_NAME", 1);
  b.run_ms(200);
  EXPECT_EQ(b.get("SPDC.NO_IDLE.AND"), 0);
  EXPECT_FLOAT_EQ(b.get("SPDC.RATED_SELD.A_SW"), 3600);
  EXPECT_EQ(b.get("SPDC.SPD_UDRSPD.A_COMPARE"), 1);
  EXPECT_EQ(b.get("SPDC.UNDER_SPD.B_SW"), 0);  // only once started up
  // No rpm span for 100 % load: the minimum load by the divide rule.
  b.set("DROOP.F_MIN_LOAD.SAMP_TUNE", 10);
  b.run_ms(400);
  EXPECT_FLOAT_EQ(b.get("SPDC.MIN_LOAD_PCT.MULTIPLY"), 1e36);
}

}  // namespace

namespace {


// ---- Feed-forward ----

struct Forward : ::testing::Test {
  TuningBench b;
  double get(const std::string& n) { return b.get("FORWARD." + n); }
  void SetUp() override {
    b.set("FORWARD_EN.ENBLE_EMRG.AND", 1);
    b.set("FORWARD_EN.EMERGCY_EN.AND", 1);
    b.set("FORWARD.SW_LAGEM.A_SW", 0.2);
    b.set("FORWARD.DELTA.SUBTRACT", 5);
    b.set("FORWARD.SPEED_ATMX.A_NAME", 100);
    b.set("FORWARD.MX_SPD_RTE.A_NAME", 50);
    b.set("IFACE_IN_LOAD.FWRD_CF.B_NAME", 1);
    b.set("FORWARD.FF_SPD_DB.A_NAME", 2);
  }
};

TEST_F(Forward, StepGivesATransientFollowedAtTheMaximumRate) {
  b.pass(R40, 10);
  b.set("AI_MUX.SPD_FEED_FWD_PCT.A_NAME", 50);
  double peak = 0.0, prev = 0.0, max_step = 0.0;
  for (int k = 0; k < 200; ++k) {
    b.pass(R40);
    peak = std::max(peak, get("SUB2_VLV.SUBTRACT"));
    max_step = std::max(max_step, get("RAT_LIM.RATE_LIMIT") - prev);
    prev = get("RAT_LIM.RATE_LIMIT");
  }
  EXPECT_GT(peak, 5);                            // the rise above the minimum rate...
  EXPECT_NEAR(get("SUB2_VLV.SUBTRACT"), 0, 0.01);  // ...decays as the lags meet
  EXPECT_NEAR(max_step, 50 * 0.04, 1e-4);        // at most 50 rpm/s
  EXPECT_NEAR(get("RAT_LIM.RATE_LIMIT"), 0, 0.1);
  EXPECT_EQ(get("HOLD_EMEG.A_COMPARE"), 0);
}

TEST_F(Forward, ZeroDeltaGivesTheFullAction) {
  b.set("FORWARD.DELTA.SUBTRACT", 0);
  b.pass(R40);
  EXPECT_FLOAT_EQ(get("DIV_DELTA.DIVIDE"), 1e34f);
  EXPECT_EQ(get("LIM_ACTION.A_LIMITER"), 1);
  EXPECT_EQ(get("MLT_MX.MULTIPLY"), 100);
  b.set("FORWARD.MIN_RATE.A_NAME", 1);  // rise below the minimum rate
  b.pass(R40);
  EXPECT_FLOAT_EQ(get("DIV_DELTA.DIVIDE"), -1e34f);
  EXPECT_EQ(get("LIM_ACTION.A_LIMITER"), 0);
}

TEST_F(Forward, DeadBandAndItsHold) {
  const std::pair<double, double> band[] = {{0, 0}, {1.5, 0}, {2, 0}, {5, 3}, {-2, 0}, {-7, -5}};
  for (const auto& [demand, out] : band) {
    b.set("FORWARD.DIRECT.A_SW", demand);
    b.pass(R40);
    EXPECT_FLOAT_EQ(get("DB_RPM.A_DEADBAND"), out) << demand;
  }
  b.set("IFACE_IN_LOAD.FWRD_CF.B_NAME", 0);
  b.set("FORWARD.DIRECT.A_SW", 10);
  b.pass(R40);
  EXPECT_FLOAT_EQ(get("ADD_DMD.ADD"), 10);
  EXPECT_FLOAT_EQ(get("DB_RPM.A_DEADBAND"), -5);
}

TEST_F(Forward, DisabledPathHoldsItsOutputs) {
  b.set("FORWARD.DELTA.SUBTRACT", 0);
  b.pass(R40);
  EXPECT_EQ(get("MLT_MX.MULTIPLY"), 100);
  b.set("FORWARD_EN.ENBLE_EMRG.AND", 0);
  b.set("AI_MUX.SPD_FEED_FWD_PCT.A_NAME", 50);
  b.set("FORWARD.SPEED_ATMX.A_NAME", 30);
  b.pass(R40, 5);
  EXPECT_EQ(get("LAG2_FW.LAG_2"), 0);
  EXPECT_EQ(get("MLT_MX.MULTIPLY"), 100);
  EXPECT_EQ(get("AI_FW.A_NAME"), 50);
  // The output switch and the bias switch.
  b.set("FORWARD_EN.EMERGCY_EN.AND", 0);
  b.set("FORWARD_EN.ACTIVE.B_ACTION", 1);
  b.set("FORWARD.LIM_DCPL.A_LIMITER", 7);
  b.pass(R40);
  EXPECT_EQ(get("SW_ON.A_SW"), 0);
  EXPECT_EQ(get("SW_DPC_FW.A_SW"), 7);
}

// ---- Speed-reference rate, hold, compensation, limiter lags ----

TEST(SpeedRef, TrackingRateSelection) {
  TuningBench b;
  b.set("REMOTE.RMT_RATE_SW.A_SW", 30);
  b.pass(R40);
  EXPECT_EQ(b.get("SPDC.TRACK_RATE.INT_SEL"), 0);
  EXPECT_EQ(b.get("SPDC.TRACK_RATE.A_MUX_HSS"), 0);
  b.set("REMOTE.REM_SEL_SW.B_SW", 1);
  b.pass(R40);
  EXPECT_EQ(b.get("SPDC.TRACK_RATE.INT_SEL"), 2);
  EXPECT_EQ(b.get("SPDC.TRACK_RATE.A_MUX_HSS"), 30);
  EXPECT_EQ(b.get("IFACE_OUT_SPEED.RMT_MAX_RATE_SEL.B_NAME"), 1);
  b.set("IFACE_OUT_MAN.ENABLED.B_NAME", 1);
  b.pass(R40);
  EXPECT_EQ(b.get("SPDC.TRACK_RATE.INT_SEL"), 8);
  EXPECT_EQ(b.get("SPDC.TRACK_RATE.A_MUX_HSS"), 200);
  EXPECT_EQ(b.get("IFACE_OUT_SPEED.RMT_MAX_RATE_SEL.B_NAME"), 0);
  // The rate and the reference reach their unit delays at the end of the
  // pass (the reference of a unit shut down: -1 rpm).
  b.pass(R40);
  EXPECT_EQ(b.get("SPDC.SPEED_REF.RAMP"), -1);
  EXPECT_EQ(b.get("IFACE_OUT_SPEED.SPD_REF.A_NAME"), -1);
  EXPECT_EQ(b.get("SPDC.ZRATETRACK.ZMINUS1"), 200);
  EXPECT_EQ(b.get("SPDC.Z_SETPOINT.ZMINUS1"), -1);
  b.set("IFACE_OUT_LOAD.GEN_OP_OS.B_NAME", 1);
  b.set("SPDC.MIN_REF.A_MIN", 3000);
  b.pass(R40);
  EXPECT_EQ(b.get("IFACE_OUT_SPEED.SPD_REF.A_NAME"), 3000);
}

TEST(SpeedRef, SpeedHoldIsLimited) {
  TuningBench b;
  const std::tuple<double, double, double, int> rows[] = {
      {0, 3000, 3000, 0}, {3000, 2000, 3000, 0}, {3000, 25000, 20000, 1}, {0, -5, 0, 0}};
  for (const auto& [held, speed, out, hi] : rows) {
    b.set("OSPD.LP_BRKR.ZMINUS1", held);
    b.set("IFACE_IN_SPEED.SPEED.A_NAME", speed);
    b.pass(R40);
    EXPECT_EQ(b.get("IFACE_OUT_SPEED.SPEED_HOLD.A_NAME"), out) << speed;
    EXPECT_EQ(b.get("OSPD.SPEED_HOLD.HI_LIM_I"), hi) << speed;
  }
}

TEST(SpeedRef, CompensationRampTakes1000SecondsPerUnit) {
  TuningBench b;
  b.set("HP_DRIVER.P_COMP_CRV.CURVES_2", 0);
  b.pass(R40);
  EXPECT_NEAR(b.get("HP_DRIVER.P_COMP_MULT.RAMP"), 1 - 0.00004, 1e-6);  // from 1 at power-up
  EXPECT_EQ(b.get("HP_DRIVER.P_COMP_MULT.MOVING_DN"), 1);
  EXPECT_EQ(b.get("HP_DRIVER.P_COMP_MULT.POS_SEL"), 2);
  b.pass(R40, 12499);
  EXPECT_NEAR(b.get("HP_DRIVER.P_COMP_MULT.RAMP"), 0.5, 0.01);
  b.pass(R40, 12600);
  EXPECT_EQ(b.get("HP_DRIVER.P_COMP_MULT.RAMP"), 0);
  EXPECT_EQ(b.get("HP_DRIVER.P_COMP_MULT.P_LIM_2"), 1);
  EXPECT_EQ(b.get("HP_DRIVER.P_COMP_MULT.MOVING_DN"), 0);
  b.set("HP_DRIVER.DISABLE_P_COMP.OR", 1);  // target 1.0
  b.pass(R40);
  EXPECT_EQ(b.get("HP_DRIVER.P_COMP_MULT.POS_SEL"), 1);
  EXPECT_EQ(b.get("HP_DRIVER.P_COMP_MULT.MOVING_UP"), 1);
}

TEST(SpeedRef, LimiterLagsAndCopies) {
  TuningBench b;
  b.set("HP_LIMTER.HP_RAMP.RAMP", 40);
  b.set("LP_LIMTER.LP_RAMP.RAMP", std::numeric_limits<float>::quiet_NaN());
  // The reference of a unit shut down (-1 rpm) equals its entered preset
  // and its lower limit.
  b.set("MOD_SPD_SP.ENTRD_MUX.A_MUX_HSS", -1);
  b.set("ENTR_SETPT.B_H_SER_OK_NOT.NOT", 1);
  b.set("SPDC.LOWER_SP.A_SW", -1);
  b.pass(R40);
  const double first = b.get("IFACE_OUT_VLV.V1LMTR_VAL.A_NAME");  // the shortest lag at the default 0
  EXPECT_GT(first, 10);
  EXPECT_LT(first, 40);
  EXPECT_EQ(b.get("IFACE_OUT_VLV.LP_LMT_LAGGED.A_NAME"), 0);     // not finite: 0
  EXPECT_EQ(b.get("ENTR_SETPT.ENTR_MTCHD.AND"), 1);
  EXPECT_EQ(b.get("ENTR_LOAD_SP.ENTR_MTCHD.AND"), 0);
  EXPECT_EQ(b.get("IFACE_OUT_SPEED.REF_LOW_LMT.B_NAME"), 1);
  EXPECT_EQ(b.get("IFACE_OUT_LOAD.MIN_LS.A_NAME"), -100);  // the full bias range with the breaker closed
  EXPECT_EQ(b.get("IFACE_KB7.GBRKR_FLT.B_NAME"), 0);
  b.pass(R40, 20);
  EXPECT_FLOAT_EQ(b.get("IFACE_OUT_VLV.V1LMTR_VAL.A_NAME"), 40);
}

// ---- Simulator steam curve ----

struct SteamCurve : ::testing::Test {
  TuningBench b;
  void SetUp() override {
    b.set("CNFG_SETPT.OST_LIMIT.A_NAME", 6000);
    b.set("CNFG_SETPT.OSPD_TRIP.A_NAME", 5700);
    b.set("SPEED_SIM.CURVES_2.Y_2", 300);
    // The shortest lags, which settle on their input exactly.
    b.set("SPEED_SIM.LAG_2.LAG_TAU", 0.0063694264);
    b.set("SPEED_SIM.LAG_2ND.LAG_TAU", 0.0063694264);
  }
  // The curve's input is the HP demand through the two valve lags: held
  // until they have settled.
  double at(double demand) {
    b.set("IFACE_OUT_VLV.HP_DMD.A_NAME", demand);
    b.pass(R10, 100);
    EXPECT_FLOAT_EQ(b.get("SPEED_SIM.LAG_2ND.LAG_2"), demand);
    return b.get("SPEED_SIM.STEAM_MAP_SW.A_SW");
  }
};

TEST_F(SteamCurve, PointsAndExtrapolation) {
  const std::pair<double, double> rows[] = {{95, 5700},   {100, 6000}, {40, 3600}, {50, 4500}, {45, 4050},
                                            {3, 300},     {-10, -1000}, {110, 6600}, {0, 0}};
  for (const auto& [demand, speed] : rows) EXPECT_FLOAT_EQ(at(demand), speed) << demand;
  EXPECT_EQ(b.get("SPEED_SIM.CURVES_2.LIMIT_ALM"), 0);
  b.set("IFACE_OUT_RATIO.STEAM_MAP_USED.B_NAME", 1);
  b.set("EXTRACT_SIM.SPEED_SIM.A_NAME", 1234);
  EXPECT_EQ(at(50), 1234);
}

TEST_F(SteamCurve, EqualPointsAreMovedApart) {
  b.set("SPEED_SIM.CURVES_2.X_7", 100);
  EXPECT_NEAR(at(100), 6000, 0.01);
  EXPECT_EQ(b.get("SPEED_SIM.CURVES_2.LIMIT_ALM"), 1);
  EXPECT_EQ(b.get("SPEED_SIM.CURVES_2.FIRST_X_A"), 7);
  EXPECT_NEAR(at(99.999), 5700, 0.5);
}

// ---- Channel, device and event pieces ----

TEST(DevicePieces, PositionerFunctionTexts) {
  TuningBench b;
  const std::pair<int, const char*> rows[] = {
      {0, "Not Used"}, {1, "Not Used"}, {2, "HP Demand"}, {3, "HP2 Demand (Split Valve)"}, {4, "LP Demand"},
      {5, "Not Used"}};
  for (const auto& [fn, txt] : rows) {
    b.set("CNFG_CAN1.QKT_DEVICE_2.ACT_FUNCTION.SAMP_ITUNE", fn);
    b.pass(R10);
    EXPECT_EQ(b.text("CNFG_CAN1.QKT_DEVICE_2.FUNCT_STRG.S_NAME"), txt) << fn;
    EXPECT_EQ(b.get("CNFG_CAN1.QKT_DEVICE_2.FUNCT_INT.I_NAME"), fn);
  }
  EXPECT_EQ(b.text("CNFG_CAN1.QKT_DEVICE_1.ACT_TAG.S_NAME"), "QKT 1");
  EXPECT_EQ(b.text("CNFG_CAN1.QKT_DEVICE_2.ACT_TAG.S_NAME"), "QKT 2");
}

TEST(DevicePieces, AnalogOutputFunctionSwitch) {
  TuningBench b;
  b.set("CNFG_AO.AO_05.FUNCT.I_NAME", 3);
  b.set("CNFG_AO.AO_05.WIZ_FUNCT.I_NAME", 7);
  b.set("AO_MUX.SEL_OUTS.LIST_1", 55);  // the entry of the function in effect (1)
  b.pass(R10);
  EXPECT_EQ(b.get("CNFG_AO.AO_05.AO_SW.I_SW"), 3);
  EXPECT_EQ(b.get("CNFG_AO.AO_05.VAL.A_NAME"), 55);
  b.set("CNFG_AO.AO_05.WIZ_ENA.B_NAME", 1);
  b.pass(R10);
  EXPECT_EQ(b.get("CNFG_AO.AO_05.AO_SW.I_SW"), 7);
  EXPECT_EQ(b.get("CNFG_AO.AO_01.AO_SW.I_SW"), 0);
}

TEST(DevicePieces, EventMessages) {
  TuningBench b;
  b.pass(R40);
  b.pass(R80);
  const std::tuple<const char*, const char*, const char*> rows[] = {
      {"AI_EVENT.EXH_PRESS", "Exhaust Steam PR ALM1", "Exhaust Steam PR ALM2"},
      {"AI_EVENT.INLET_PRESS", "Inlet Steam PR ALM1", "Inlet Steam PR ALM2"},
      {"AI_EVENT.PV1", "PV1 Event1 Message", "PV1 Event2 Message"},
      {"AI_EVENT.PV3", "PV3 Event1 Message", "PV3 Event2 Message"},
      {"KO3_RTD.RTD_1_EVENT", "KO3_RTD_1 Event1 Message", "KO3_RTD_1 Event2 Message"},
      {"KO3_RTD.RTD_8_EVENT", "KO3_RTD_8 Event1 Message", "KO3_RTD_8 Event2 Message"},
  };
  for (const auto& [inst, m1, m2] : rows) {
    EXPECT_EQ(b.text(std::string(inst) + ".MSG.LIST_1"), m1);
    EXPECT_EQ(b.text(std::string(inst) + ".MSG.LIST_2"), m2);
  }
  EXPECT_EQ(b.text("KO3_RTD.CNFG_RTD_8.TAG.S_NAME"), "RTD_8");
  EXPECT_EQ(b.text("KO3_RTD.CNFG_RTD_8.USAGE.S_NAME"), "RTD_8 Description");
  // PV2's level 2, reported as a trip: its substitute value 50 reaches the
  // setpoint, itself limited to the substitute range top 50.
  b.set("MPU.TURB_SPD.A_NAME", 3000);
  for (const char* setting : {"USE_SP2.IN", "TRIP_SP2.IN"}) b.set(std::string("AI_EVENT.PV2.") + setting, 1);
  b.set("AI_EVENT.PV2.ALM_DLY.IN", 0);
  b.pass(R40);
  EXPECT_EQ(b.get("AI_EVENT.PV2.TRIP_LVL2.B_NAME"), 1);
}

TEST(DevicePieces, RelaySelectionsHoldOutsideTheirRanges) {
  TuningBench b;
  const std::string r = "KO5_BO.RELAY_01.";
  b.set("BO_MUX.SEL_STATES.LIST_80", 1);
  b.set("BO_MUX.SEL_LSW.LIST_35", 42);
  b.set(r + "RLY_FUNCTION.SAMP_ITUNE", 80);
  b.set(r + "RLY_LVL_FUNCT.SAMP_ITUNE", 35);
  b.pass(R40);
  EXPECT_EQ(b.get(r + "RLY_SEL_STAT.B_MUX_N_1"), 1);
  EXPECT_EQ(b.get(r + "RLY_SEL_LSW.A_MUX_N_1"), 42);
  for (const auto& [fn, lsw] : {std::pair{0, 0}, std::pair{81, 36}, std::pair{-1, -1}}) {
    b.set(r + "RLY_FUNCTION.SAMP_ITUNE", fn);
    b.set(r + "RLY_LVL_FUNCT.SAMP_ITUNE", lsw);
    b.pass(R40);
    EXPECT_EQ(b.get(r + "RLY_SEL_STAT.B_MUX_N_1"), 1) << fn;
    EXPECT_EQ(b.get(r + "RLY_SEL_LSW.A_MUX_N_1"), 42) << lsw;
  }
  // Options and inversion.
  EXPECT_EQ(b.get(r + "RLY_INVERT.XOR"), 1);
  b.set(r + "INVERTED.LATCH", 1);
  b.pass(R40);
  EXPECT_EQ(b.get(r + "RLY_INVERT.XOR"), 0);
}

TEST(DevicePieces, RelayLevelSwitch) {
  TuningBench b;
  const std::string r = "KO5_BO.RELAY_01.";
  b.set(r + "RLY_LVL_FUNCT.SAMP_ITUNE", 2);
  b.set(r + "USE_LVL_SW.B_NAME", 1);
  struct Row {
    double on, off, value;
    int out, reversed;
  };
  const Row rows[] = {
      {50, 40, 45, 0, 0}, {50, 40, 50, 1, 0}, {50, 40, 45, 1, 0},  // hysteresis
      {50, 40, 40, 0, 0}, {40, 50, 40, 1, 1}, {40, 50, 45, 1, 1},  // reversed direction
      {40, 50, 50, 0, 1}, {45, 45, 45, 0, 0},                      // off wins on equal levels
  };
  for (const Row& w : rows) {
    b.set(r + "LVL_ON.A_NAME", w.on);
    b.set(r + "LVL_OFF.A_NAME", w.off);
    b.set("BO_MUX.SEL_LSW.LIST_2", w.value);
    b.pass(R40);
    EXPECT_EQ(b.get(r + "LSW_CALC.B_OUT_1"), w.out) << w.on << " " << w.off << " " << w.value;
    EXPECT_EQ(b.get(r + "LSW_CALC.B_OUT_2"), w.reversed);
    EXPECT_EQ(b.get(r + "RLY_OPTIONS.B_SW"), w.out);
  }
  b.set(r + "LSW_NOT_USED.EQ", 1);
  b.set(r + "LVL_ON.A_NAME", 0);
  b.set(r + "LVL_OFF.A_NAME", -1);
  b.pass(R40);
  EXPECT_EQ(b.get(r + "LSW_CALC.B_OUT_1"), 1);
  EXPECT_EQ(b.get(r + "LSW_CALC_NOT_USED.B_SW"), 0);
}

TEST(DevicePieces, RelayDevicePowerFactorAndCurrents) {
  TuningBench b;
  const std::string v = "IFACE_VQR.VQR300.";
  const std::string out = v + "VQR300_TPDO3_DATA._C_FUNC.";
  b.set(v + "TPDO3_MUX_ID.IOUT", 4);  // an index the demultiplexer leaves alone: the test writes its outputs
  const std::tuple<int, double, int> rows[] = {{65000, -0.536, 1}, {1000, 1.0, 0}, {32768, -32.768, 1}, {0, 0, 0}};
  for (const auto& [word, pf, leading] : rows) {
    b.set(out + "I_OUT_4", word);
    b.pass(R80);
    EXPECT_FLOAT_EQ(b.get(v + "MPLY_PF.MULTIPLY"), pf) << word;
    EXPECT_FLOAT_EQ(b.get(v + "ABS_PF.ABSOLUTE"), std::fabs(pf)) << word;
    EXPECT_EQ(b.get(v + "GT_EQ_PF.OR"), leading) << word;
  }
  EXPECT_EQ(b.get(out + "B_OUT_1"), 1);  // the custom function ran
  b.set(out + "I_OUT_14", 120);
  b.set(out + "I_OUT_6", 400);
  b.set(out + "I_OUT_7", 690);
  b.pass(R80);
  EXPECT_EQ(b.get(v + "CURRENT_L1_A.OUT_1"), 120);
  EXPECT_EQ(b.get(v + "DELTA_WYE_SW.I_SW"), 400);
  b.set(v + "DELTA_WYE_SW.CTRL", 1);
  b.pass(R80);
  EXPECT_EQ(b.get(v + "DELTA_WYE_SW.I_SW"), 690);
}

}  // namespace
