// The start-sequence chart on the bench, pass by pass in the 80 ms group: a
// full automatic start over three idles, the priorities of the transitions,
// the shutdown step's delay, the restart threshold, the gate that freezes the
// conditions at rated speed, and the idle hold timers. The chart's steps and
// transitions are those of the application's published chart listing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "support/app_bench.h"
#include "executive/registry.h"
#include "executive/transfers.h"
#include "tests/executive/app_listings.h"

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
  AppBench b{sheets_named({"SPDC"})};
  std::map<std::string, double> held;
  void SetUp() override {
    b.start();
    held.clear();
    for (const char* pin : kHeld) held[pin] = 0;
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
  void hold(const std::string& n, double v) { held.at(n) = v; }
  void apply_held() {
    const LoadedApp* app = loaded_app();
    for (const auto& [pin, v] : held) {
      b.set(pin, v);
      const void* cell = b.address(pin);
      for (const TransferSlot& slot : app->slots)
        if (slot.source == cell && slot.reader_group == R80) std::memcpy(slot.slot, cell, 4);
    }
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
  void pass(int n = 1) {
    for (int k = 0; k < n; ++k) {
      apply_held();
      b.run_passes(R80);
    }
  }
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
