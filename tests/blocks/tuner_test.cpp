// The self-tuning PID block and its step-test tuner: settings-change codes,
// fault hold, saved copies, each tuner phase and its exits, the analysis
// arithmetic, and complete runs on a first-order-plus-dead-time plant.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <deque>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "blocks/pid_opti.h"

namespace {

// One block instance with its cells, wired like the block initialisation
// does; the defaults describe a speed-like loop at a steady 50 %.
struct OptiBlock {
  pid_opti_pdata ctx{};
  pid_opti_pdata* cell = &ctx;
  float out = 0, calc_p = 0, calc_i = 0, calc_sdr = 0, proc_err = 0, mon = 0;
  std::int32_t status = 0, alarm = 0, fault = 0;
  double use_ref = 0;
  pid_opti_vars v{};

  explicit OptiBlock(float dt = 0.125f, float resp = 4.0f) {
    v.PID_OPTI = &out;
    v.CALC_P = &calc_p;
    v.CALC_I = &calc_i;
    v.CALC_SDR = &calc_sdr;
    v.OPTI_STATUS = &status;
    v.OPTI_ALARM = &alarm;
    v.OPTI_FAULT = &fault;
    v.PROC_ERR = &proc_err;
    v.CONTEXT = &cell;
    v.USE_REF = &use_ref;
    v.OPTI_MON = &mon;
    v.SP = 50;
    v.PV = 50;
    v.I = 0.5f;
    v.P = 1;
    v.SDR = 1;
    v.THRESH = 0.5f;
    v.FEEDBACK1 = 1;
    v.PRC_MV_LMT = 10;
    v.OUT_MV_LMT = 20;
    v.DRP_MV_LMT = 5;
    v.RESP_TM_LMT = resp;
    v.P_PI_PID = 3;
    v.FAST_SLOW = 50;
    v.PROC_TYPE = 1;
    v.DT = dt;
    v.LSS_HSS = 1;
    v.DRP_CHK = 1;
    v.FDBK = 40;  // the select's output before the first pass
  }

  // One pass; the controller is the selected one, so the feedback is its
  // own last output.
  void pass() {
    pid_opti(&v, 0);
    v.FDBK = out;
  }
  void passes(int n) {
    for (int i = 0; i < n; ++i) pass();
  }
  // Starts at rest (status 1, output 40) and enables the tuner for one pass.
  void enable() {
    passes(3);
    v.ENA_OPTI = 1;
    pass();
  }
};

// ---- Settings-change codes and the fault hold ------------------------------

TEST(PidOpti, SettingChangedWhileTuningAbortsWithItsCode) {
  struct Row {
    const char* what;
    std::function<void(pid_opti_vars&)> change;
    std::int32_t code;
  };
  const std::vector<Row> rows = {
      {"clear", [](pid_opti_vars& v) { v.CLR_STATE = 1; }, 1},
      {"rate form", [](pid_opti_vars& v) { v.RATE_CTRL = 1; }, 8},
      {"not in control", [](pid_opti_vars& v) { v.FEEDBACK1 = 0; }, 9},
      {"process limit", [](pid_opti_vars& v) { v.PRC_MV_LMT = 9; }, 10},
      {"output limit", [](pid_opti_vars& v) { v.OUT_MV_LMT = 19; }, 11},
      {"response time", [](pid_opti_vars& v) { v.RESP_TM_LMT = 5; }, 12},
      {"controller type", [](pid_opti_vars& v) { v.P_PI_PID = 2; }, 13},
      {"fast/slow", [](pid_opti_vars& v) { v.FAST_SLOW = 51; }, 14},
      {"process type", [](pid_opti_vars& v) { v.PROC_TYPE = 3; }, 15},
      {"SDR crossing 1", [](pid_opti_vars& v) { v.SDR = 1.5f; }, 16},
      {"setpoint", [](pid_opti_vars& v) { v.SP = 50.5f; }, 17},
      {"droop reference", [](pid_opti_vars& v) { v.DRP_REF = 0.5f; }, 18},
      {"external failure", [](pid_opti_vars& v) { v.SYSCON = 1; }, 19},
      {"droop limit", [](pid_opti_vars& v) { v.DRP_MV_LMT = 4; }, 20},
      // Later tests win: the setpoint's 17 hides the limit's 10.
      {"two at once", [](pid_opti_vars& v) { v.PRC_MV_LMT = 9; v.SP = 50.5f; }, 17},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    OptiBlock b;
    b.v.SDR = 0.5f;
    b.enable();
    b.passes(2);
    EXPECT_EQ(b.status, 2);
    r.change(b.v);
    b.pass();
    EXPECT_EQ(b.v.CHANGE, r.code);
    EXPECT_EQ(b.fault, r.code);
    EXPECT_EQ(b.status, 11);
    EXPECT_EQ(b.use_ref, b.v.SP);
  }
}

TEST(PidOpti, CodesThatDoNotArise) {
  // SDR latched at exactly 1 never counts as a crossing; the response time
  // is not watched for process types 3 and 4.
  struct Row {
    const char* what;
    float sdr;
    std::int32_t proc_type;
    std::function<void(pid_opti_vars&)> change;
  };
  const std::vector<Row> rows = {
      {"SDR 1 -> 0.5", 1.0f, 1, [](pid_opti_vars& v) { v.SDR = 0.5f; }},
      {"SDR 1 -> 2", 1.0f, 1, [](pid_opti_vars& v) { v.SDR = 2.0f; }},
      {"SDR 0.5 -> 1", 0.5f, 1, [](pid_opti_vars& v) { v.SDR = 1.0f; }},
      {"response time, type 3", 1.0f, 3, [](pid_opti_vars& v) { v.RESP_TM_LMT = 5; }},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    OptiBlock b;
    b.v.SDR = r.sdr;
    b.v.PROC_TYPE = r.proc_type;
    b.enable();
    r.change(b.v);
    b.pass();
    EXPECT_EQ(b.v.CHANGE, 0);
    EXPECT_EQ(b.fault, 0);
    EXPECT_EQ(b.status, 2);
  }
}

TEST(PidOpti, EnableEdgeWithoutControlGivesCode9) {
  OptiBlock b;
  b.passes(3);
  b.v.FEEDBACK1 = 0;
  b.v.CLR_STATE = 1;  // 1 is assigned first, 9 later
  b.v.ENA_OPTI = 1;
  b.pass();
  EXPECT_EQ(b.fault, 9);
  EXPECT_EQ(b.status, 11);
  EXPECT_STREQ(opti_fault_text(b.fault), "FEEDBACK1 was False");
}

TEST(PidOpti, FirstFaultHeldUntilDisabled) {
  OptiBlock b;
  b.enable();
  b.v.PRC_MV_LMT = 9;
  b.pass();
  EXPECT_EQ(b.fault, 10);
  b.v.SP = 50.5f;  // a later, different code
  b.passes(3);
  EXPECT_EQ(b.v.CHANGE, 17);
  EXPECT_EQ(b.ctx.FAULT, 17);
  EXPECT_EQ(b.fault, 10);
  EXPECT_EQ(b.v.FAULT_HOLD, 10);

  b.v.ENA_OPTI = 0;
  b.pass();
  EXPECT_EQ(b.fault, 0);
  EXPECT_EQ(b.v.FAULT_HOLD, 0);
  EXPECT_EQ(b.v.CHANGE, 0);
  EXPECT_EQ(b.status, 1);
  EXPECT_STREQ(opti_status_text(b.status), "Ready");
}

TEST(PidOpti, NonFiniteStateGivesFault4AndZeroOutput) {
  OptiBlock b;
  b.enable();
  b.v.PV = std::numeric_limits<float>::quiet_NaN();
  b.pass();
  EXPECT_EQ(b.out, 0.0f);
  EXPECT_EQ(b.fault, 4);
  EXPECT_EQ(b.v.CHANGE, 4);
  EXPECT_EQ(b.ctx.M_FILT, 0.0);
  b.v.PV = 50;
  b.pass();  // the code reaches the tuner in the next pass
  EXPECT_EQ(b.status, 11);
  EXPECT_EQ(b.fault, 4);
  EXPECT_STREQ(opti_fault_text(b.fault), "PRC_MV vs Act wrong");

  // Disabled, a NaN is cleared without a fault.
  OptiBlock c;
  c.passes(2);
  c.v.PV = std::numeric_limits<float>::quiet_NaN();
  c.pass();
  EXPECT_EQ(c.fault, 0);
  EXPECT_EQ(c.ctx.M_FILT, 0.0);
}

TEST(PidOpti, SavedCopiesOnlyInModes1And2) {
  // Mode 0 never touches the saved copies (their addresses stay null here).
  OptiBlock b;
  b.v.SP = 52;
  b.passes(5);

  float sv_e_prev = 0, sv_e_filt = 0, sv_reset = 0, sv_fdbk_prev = 0, sv_pv = 0, sv_mean = 0;
  std::int32_t sv_init = 0, sv_clr = 0, sv_ena = 0, sv_hold = 0;
  b.v.SV_E_PREV = &sv_e_prev;
  b.v.SV_E_FILT = &sv_e_filt;
  b.v.SV_RESET = &sv_reset;
  b.v.SV_FDBK_PREV = &sv_fdbk_prev;
  b.v.SV_INIT = &sv_init;
  b.v.SV_PV_FILT = &sv_pv;
  b.v.SV_OUT_MEAN = &sv_mean;
  b.v.SV_CLR_PREV = &sv_clr;
  b.v.SV_ENA_PREV = &sv_ena;
  b.v.SV_FAULT_HOLD = &sv_hold;

  pid_opti(&b.v, 1);
  EXPECT_EQ(sv_e_prev, static_cast<float>(b.ctx.E_PREV));
  EXPECT_EQ(sv_e_filt, static_cast<float>(b.ctx.E_FILT));
  EXPECT_EQ(sv_reset, static_cast<float>(b.ctx.RESET));
  EXPECT_EQ(sv_fdbk_prev, static_cast<float>(b.ctx.FDBK_PREV));
  EXPECT_EQ(sv_init, 1);
  EXPECT_EQ(sv_pv, static_cast<float>(b.ctx.M_FILT));
  EXPECT_EQ(sv_mean, static_cast<float>(b.ctx.OUT_MEAN));

  // Mode 2 loads them before the pass and keeps the shown codes.
  sv_e_filt = 7.0f;
  sv_reset = 33.0f;
  sv_fdbk_prev = 33.0f;
  sv_ena = 1;    // as if the tuner had been on: no rising edge now
  b.status = 99;
  b.alarm = 98;
  b.fault = 97;
  b.v.ENA_OPTI = 1;
  b.v.FDBK = 33.0f;
  pid_opti(&b.v, 2);
  EXPECT_EQ(b.v.ENA_EDGE, 0);
  EXPECT_EQ(b.status, 99);
  EXPECT_EQ(b.alarm, 98);
  EXPECT_EQ(b.fault, 97);  // held as the first fault seen while enabled
  EXPECT_EQ(b.v.FAULT_HOLD, 97);
}

// ---- Tuner phases, step by step (DT 0.125 s, RESP_TM_LMT 4 s, TS 0.4 s) -----

// Runs passes until the status changes or the limit is hit; answers the
// number of passes with the old status.
int run_while_status(OptiBlock& b, std::int32_t status, int limit,
                     const std::function<void(OptiBlock&)>& before = nullptr) {
  int n = 0;
  while (b.status == status && n < limit) {
    if (before) before(b);
    b.pass();
    ++n;
  }
  return n;
}

TEST(Tuner, SettlingMeasuresNoiseThenStepsTowardTheReference) {
  struct Row {
    float pv;            // process value while settling
    std::int32_t phase;  // first relay phase
    float out;           // its output level
  };
  // Quiet process: band 0.0005 * 50, step 500 * 0.025 / 50 = 0.25 -> 0.5.
  const Row rows[] = {{50.0f, 4, 39.5f}, {49.99f, 3, 40.5f}};
  for (const Row& r : rows) {
    OptiBlock b;
    b.enable();
    EXPECT_EQ(b.status, 2);
    EXPECT_STREQ(opti_status_text(b.status), "Enabled / Settling");
    EXPECT_EQ(b.out, 40.0f);
    b.v.PV = r.pv;
    // TIMER > 2 TS first holds in the 8th enabled pass.
    EXPECT_EQ(run_while_status(b, 2, 100), 7);
    EXPECT_EQ(b.status, r.phase);
    EXPECT_EQ(b.out, r.out);
    EXPECT_EQ(b.mon, 0.5f);
    EXPECT_DOUBLE_EQ(b.ctx.UP_THR, 50.025);
    EXPECT_DOUBLE_EQ(b.ctx.LO_THR, 49.975);
    EXPECT_STREQ(opti_status_text(b.status),
                 r.phase == 3 ? "Step Up Analysis" : "Step Down Analysis");
  }
}

TEST(Tuner, NoisyProcessWhileSettlingGivesFault2) {
  OptiBlock b;
  b.enable();
  b.passes(3);
  b.v.PV = 53.0f;  // moves the filtered measurement by more than LIM / 10 = 1
  b.passes(4);
  EXPECT_EQ(b.status, 11);
  EXPECT_EQ(b.fault, 2);
  EXPECT_STREQ(opti_fault_text(2), "PRC_MV or DRP_MV limit low");
  EXPECT_STREQ(opti_status_text(11), "Fault - Analysis Aborted");
}

TEST(Tuner, DeadPlantDoublesStepsThenTimesOut) {
  // The measurement never reaches a threshold: every half cycle ends after
  // more than RESP_TM_LMT (33 passes), the count restarts, and each next step
  // doubles until the move limit of 20 holds it (alarm 8). After 40 * 4 s of
  // test time the tuner gives up with fault 6 and hands back to the PID.
  OptiBlock b;
  b.enable();
  std::vector<float> levels{b.out};
  std::vector<int> lengths{0};
  int j = 1;  // enabled passes so far
  while (b.status != 11 && j < 2000) {
    b.pass();
    ++j;
    if (b.out != levels.back()) {
      levels.push_back(b.out);
      lengths.push_back(0);
    }
    ++lengths.back();
    EXPECT_EQ(b.ctx.N, 1);
  }
  EXPECT_EQ(j, 1282);  // TOTAL = 1281 * 0.125 > 160
  EXPECT_EQ(b.fault, 6);
  EXPECT_STREQ(opti_fault_text(b.fault), "Test Timeout");
  EXPECT_EQ(b.alarm, 8);
  EXPECT_STREQ(opti_alarm_text(b.alarm), "Act Movement was limited");
  const std::vector<float> first{40.0f, 39.5f, 40.5f, 39.0f, 41.0f, 38.0f, 42.0f, 36.0f,
                                 44.0f, 32.0f, 48.0f, 24.0f, 56.0f, 20.0f, 60.0f, 20.0f};
  ASSERT_GT(levels.size(), first.size());
  for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(levels[i], first[i]) << i;
  // The entering pass, 32 waiting passes and the pass that times out (in which
  // the old level still stands); then 33 passes a half cycle.
  EXPECT_EQ(lengths[1], 34);
  EXPECT_EQ(lengths[2], 33);
  EXPECT_EQ(lengths[3], 33);
  EXPECT_EQ(b.ctx.TOTAL, 1281 * 0.125);
}

TEST(Tuner, FaultsDuringTheRelayTest) {
  struct Row {
    const char* what;
    std::function<void(pid_opti_vars&)> act;
    std::int32_t fault;
    const char* text;
  };
  const std::vector<Row> rows = {
      {"clear state", [](pid_opti_vars& v) { v.CLR_STATE = 1; }, 1, "CLR_STATE toggled"},
      {"process beyond limit", [](pid_opti_vars& v) { v.PV = 60.5f; }, 5, "PRC_MV > MV_LMT"},
      {"droop beyond limit", [](pid_opti_vars& v) { v.DROOP = 5.5f; }, 7, "DRP_MV > MV_LMT"},
      {"droop, check off", [](pid_opti_vars& v) { v.DROOP = 5.5f; v.DRP_CHK = 0; }, 0, ""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    OptiBlock b;
    b.enable();
    run_while_status(b, 2, 100);
    ASSERT_EQ(b.status, 4);
    r.act(b.v);
    b.pass();
    EXPECT_EQ(b.fault, r.fault);
    if (r.fault != 0) {
      EXPECT_EQ(b.status, 11);
      EXPECT_STREQ(opti_fault_text(b.fault), r.text);
      // Back on the PID with the input gains, restarted from CENTRE (40).
      EXPECT_NE(b.out, 39.5f);
    } else {
      EXPECT_EQ(b.status, 4);
    }
  }
}

TEST(Tuner, RestartReturnsToSettling) {
  OptiBlock b;
  b.enable();
  run_while_status(b, 2, 100);
  b.passes(5);
  ASSERT_EQ(b.status, 4);
  b.v.RESTART = 1.0f;
  b.pass();
  b.v.RESTART = 0.0f;
  EXPECT_EQ(b.status, 2);
  EXPECT_EQ(b.ctx.N, 1);
  EXPECT_EQ(b.ctx.FIRST, 41);
  EXPECT_EQ(b.ctx.TOTAL, 0.125);
}

TEST(Tuner, EnabledFromTheFirstPassStaysOff) {
  OptiBlock b;
  b.v.ENA_OPTI = 1;
  b.passes(20);
  EXPECT_EQ(b.status, 0);
  EXPECT_STREQ(opti_status_text(b.status), "OFF");
  b.v.ENA_OPTI = 0;
  b.pass();
  EXPECT_EQ(b.status, 1);
  b.v.ENA_OPTI = 1;
  b.pass();
  EXPECT_EQ(b.status, 2);
}

// ---- The analysis of nine samples, by hand ---------------------------------

// Context in phase 3 with samples 4 to 12 recorded: swing 1 about 50, output
// swing g_k, half period 1 s (SW_TIME = k), and the far-threshold crossing
// 0.06 s before each switch, so D = 6 * (1 / 0.2) * 0.06 = 1.8.
struct AnalysisCase {
  OptiBlock b{0.01f, 10.0f};
  explicit AnalysisCase(float fast_slow = 50, std::int32_t type = 3, float sdr = 1.0f) {
    b.v.FAST_SLOW = fast_slow;
    b.v.P_PI_PID = type;
    b.v.SDR = sdr;
    b.enable();
    pid_opti_pdata& c = b.ctx;
    c.PHASE = 3;
    c.N = 13;
    c.FIRST = 4;
    c.UP_THR = 50.1;
    c.LO_THR = 49.9;
    c.CENTRE = 40;
    c.HIGH = 41;
    c.LOW = 39;
    const double g[] = {1, 2, 3, 2, 2, 2, 2, 2, 2};
    for (int k = 4; k <= 12; ++k) {
      c.PEAK_HI[k - 1] = 50.5;
      c.PEAK_LO[k - 1] = 49.5;
      c.OUT_AT_HI[k - 1] = 39 + g[k - 4];
      c.OUT_AT_LO[k - 1] = 39;
      c.SW_TIME[k - 1] = k;
      c.CROSS_TIME[k - 1] = k - 0.06;
    }
    c.SW_TIME[6 - 1] = 6.5;  // periods 2.5, 2, 1.5, 2, 2, 2: mean 2
    c.CROSS_TIME[6 - 1] = 6.44;
  }
};

TEST(Tuner, AnalysisGainsByHand) {
  // Mean g 2, mean period 2, DT_RATIO = (2 - 1.8/3) / 2 = 0.7, F = 2 (alarm
  // 16). f = 50: G = 1, MON = 1. f = 0: g_min 1 and 1/p_max 0.4; f = 100:
  // g_max 3 and 1/p_min 2/3. k = 0.25 + 0.0175 f.
  struct Row {
    float fast_slow;
    std::int32_t type;
    float sdr;
    double p, i, sdr_out, mon;
  };
  const Row rows[] = {
      {50, 3, 1.0f, 0.35 * 1.0 * 1.125, 0.76 * 1.0, 0.1459, 1.0},
      {50, 3, 2.0f, 0.35 * 1.0 * 1.125, 0.76 * 1.0, 6.8531, 1.0},
      {50, 2, 1.0f, 0.3 * 1.0 * 1.125, 0.4 * 1.0, 0.01, 1.0},
      {50, 1, 2.0f, 0.2 * 1.0 * 1.125, 0.0, 100.0, 1.0},
      {0, 3, 1.0f, 0.35 * 0.5 * 0.25, 0.76 * 0.8, 0.1459, 0.8},
      {100, 3, 1.0f, 0.35 * 1.5 * 2.0, 0.76 * 4.0 / 3.0, 0.1459, 4.0 / 3.0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.fast_slow << " " << r.type << " " << r.sdr);
    AnalysisCase a(r.fast_slow, r.type, r.sdr);
    a.b.pass();
    EXPECT_EQ(a.b.fault, 0);
    EXPECT_EQ(a.b.status, 7);
    EXPECT_STREQ(opti_status_text(7), "Calculating Gains");
    EXPECT_NEAR(a.b.calc_p, r.p, 1e-6);
    EXPECT_NEAR(a.b.calc_i, r.i, 1e-6);
    EXPECT_NEAR(a.b.calc_sdr, r.sdr_out, 1e-6);
    EXPECT_NEAR(a.b.mon, r.mon, 1e-6);
    EXPECT_NEAR(a.b.ctx.PERIOD, 2.0, 1e-12);
    EXPECT_NEAR(a.b.ctx.DT_RATIO, 0.7, 1e-12);
    EXPECT_EQ(a.b.alarm, 16);
    EXPECT_STREQ(opti_alarm_text(16), "High relative deadtime");
    EXPECT_EQ(a.b.out, 41.0f);              // LEVEL = HIGH
    EXPECT_DOUBLE_EQ(a.b.ctx.UP_THR, 50.2);  // test step raised to A / 5
    EXPECT_NEAR(a.b.ctx.FILT_K, 0.02, 1e-9);  // 20 * DT / RESP_TM_LMT
    EXPECT_EQ(a.b.ctx.P_USE, a.b.ctx.CALC_P);
  }
}

TEST(Tuner, AnalysisFaults) {
  struct Row {
    const char* what;
    std::function<void(pid_opti_pdata&)> set;
    std::int32_t fault;
  };
  const std::vector<Row> rows = {
      // Periods 0.05 (raised from 0.01) and 3.99 vary too much.
      {"period variance", [](pid_opti_pdata& c) { c.SW_TIME[6 - 1] = 4.01; }, 3},
      // A sample without swing is fault 4, and fault 3 does not replace it.
      {"no swing and variance",
       [](pid_opti_pdata& c) {
         c.SW_TIME[6 - 1] = 4.01;
         c.PEAK_LO[5 - 1] = c.PEAK_HI[5 - 1];
       },
       4},
      {"output against measurement", [](pid_opti_pdata& c) { c.OUT_AT_HI[7 - 1] = 38; }, 4},
      {"no band", [](pid_opti_pdata& c) { c.UP_THR = c.LO_THR = 50; }, 4},
      {"first sample too late", [](pid_opti_pdata& c) { c.FIRST = 31; c.N = 40; }, 4},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    AnalysisCase a;
    r.set(a.b.ctx);
    a.b.pass();
    EXPECT_EQ(a.b.fault, r.fault);
    EXPECT_EQ(a.b.status, 11);
  }
  EXPECT_STREQ(opti_fault_text(3), "Hi Response time variant");
}

// ---- Complete runs on a first-order-plus-dead-time plant -------------------

struct Fopdt {
  double gain, tau, dead, dt;
  double u0 = 40, y0 = 50, y = 50;
  std::deque<double> line;
  Fopdt(double g, double t, double l, double step) : gain(g), tau(t), dead(l), dt(step) {
    line.assign(static_cast<size_t>(std::lround(dead / dt)), u0);
  }
  double next(double u) {
    line.push_back(u);
    const double ud = line.front();
    line.pop_front();
    y += dt / tau * (y0 + gain * (ud - u0) - y);
    return y;
  }
};

struct RunResult {
  std::vector<std::int32_t> statuses;  // in order, each once per change
  double calc_i_before_test1 = 0, calc_i_after_test1 = 0;
  double ref_step1 = 0, ref_step2 = 0;
  int passes = 0;
};

RunResult run_tuning(OptiBlock& b, Fopdt& plant, int limit) {
  RunResult r;
  b.v.PV = static_cast<float>(plant.y);
  for (int k = 0; k < limit; ++k) {
    if (k == 300) b.v.ENA_OPTI = 1;
    b.pass();
    b.v.PV = static_cast<float>(plant.next(b.out));
    if (r.statuses.empty() || r.statuses.back() != b.status) r.statuses.push_back(b.status);
    if (b.status == 9) {
      r.calc_i_before_test1 = b.calc_i;
      r.ref_step1 = b.use_ref - b.v.SP;
    }
    if (b.status == 10) r.calc_i_after_test1 = b.calc_i;
    if (b.status == 13) r.ref_step2 = b.use_ref - b.v.SP;
    r.passes = k + 1;
    if (b.status == 16 || b.status == 11) break;
  }
  return r;
}

TEST(Tuner, CompletesOnFirstOrderPlusDeadTimePlants) {
  // Expected bands from the plants' ultimate gain Ku and period Pu: a PID
  // gain between 0.1 Ku and 0.5 Ku, a reset rate between 0.25 and 1 times
  // the classic 2 / Pu.
  struct Row {
    double gain, tau, dead;
    double ku, pu;
    float prc_mv_lmt;
  };
  const Row rows[] = {
      {1.0, 2.0, 0.5, 6.93, 1.83, 10.0f},
      {2.0, 5.0, 1.0, 4.25, 3.72, 10.0f},
      {1.0, 2.0, 0.5, 6.93, 1.83, -10.0f},  // check steps below the setpoint
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.gain << " " << r.tau << " " << r.dead << " "
                                    << r.prc_mv_lmt);
    OptiBlock b(0.01f, 10.0f);
    b.v.PRC_MV_LMT = r.prc_mv_lmt;
    Fopdt plant(r.gain, r.tau, r.dead, 0.01);
    const RunResult res = run_tuning(b, plant, 20000);

    ASSERT_EQ(b.status, 16) << "fault " << b.fault;
    EXPECT_STREQ(opti_status_text(b.status), "Complete - Using New OPID Gains");
    EXPECT_EQ(b.fault, 0);
    EXPECT_EQ(b.alarm, 0);
    EXPECT_STREQ(opti_alarm_text(b.alarm), "None");

    // 1 ready, 2 settling, the relay half cycles, then the fixed sequence.
    ASSERT_GE(res.statuses.size(), 12u);
    EXPECT_EQ(res.statuses[0], 1);
    EXPECT_EQ(res.statuses[1], 2);
    const std::vector<std::int32_t> tail(res.statuses.end() - 9, res.statuses.end());
    EXPECT_EQ(tail, (std::vector<std::int32_t>{7, 8, 9, 10, 12, 13, 14, 15, 16}));
    for (size_t i = 2; i < res.statuses.size() - 9; ++i) {
      const std::int32_t s = res.statuses[i];
      EXPECT_TRUE(s == 3 || s == 4 || s == 5 || s == 6) << s;
    }
    // The analysis used samples 4 to 12.
    EXPECT_EQ(b.ctx.FIRST, 4);
    EXPECT_EQ(b.ctx.N, 13);

    EXPECT_GT(b.calc_p, 0.1 * r.ku);
    EXPECT_LT(b.calc_p, 0.5 * r.ku);
    EXPECT_GT(b.calc_i, 0.25 * 2 / r.pu);
    EXPECT_LT(b.calc_i, 1.0 * 2 / r.pu);
    EXPECT_FLOAT_EQ(b.calc_sdr, 0.1459f);

    // Step test 1 corrects I by (0.5 + 0.0075 * 50) * x, x in 1 .. 2.
    const double ratio = res.calc_i_after_test1 / res.calc_i_before_test1;
    EXPECT_GE(ratio, 0.875 - 1e-6);
    EXPECT_LE(ratio, 1.75 + 1e-6);
    // The check steps go in the direction of the move limit, the second twice
    // the first.
    EXPECT_EQ(res.ref_step1 > 0, r.prc_mv_lmt > 0);
    EXPECT_NEAR(res.ref_step2, 2 * res.ref_step1, 1e-4);

    // Completed: the new gains hold the process at the setpoint; a disable
    // returns to ready.
    for (int k = 0; k < 500; ++k) {
      b.pass();
      b.v.PV = static_cast<float>(plant.next(b.out));
    }
    EXPECT_NEAR(b.v.PV, 50.0f, 0.01f);
    b.v.ENA_OPTI = 0;
    b.pass();
    EXPECT_EQ(b.status, 1);
  }
}

TEST(Tuner, CheckPhasesLastTheResponseTime) {
  // With a period of 0.125 s the timers are exact: RESP_TM_LMT 8 s is 64
  // passes. Every phase after the analysis leaves when its time reaches the
  // limit, step test 1 only when it exceeds it (one pass longer).
  OptiBlock b(0.125f, 8.0f);
  Fopdt plant(2.0, 5.0, 1.0, 0.125);
  b.v.PV = static_cast<float>(plant.y);
  std::vector<std::int32_t> seen;
  std::vector<int> count;
  for (int k = 0; k < 5000 && b.status != 16 && b.status != 11; ++k) {
    if (k == 10) b.v.ENA_OPTI = 1;
    b.pass();
    b.v.PV = static_cast<float>(plant.next(b.out));
    if (seen.empty() || seen.back() != b.status) {
      seen.push_back(b.status);
      count.push_back(0);
    }
    ++count.back();
  }
  ASSERT_EQ(b.status, 16) << "fault " << b.fault;
  ASSERT_GE(seen.size(), 9u);
  const size_t n = seen.size();
  const std::vector<std::int32_t> tail(seen.end() - 8, seen.end() - 1);
  EXPECT_EQ(tail, (std::vector<std::int32_t>{8, 9, 10, 12, 13, 14, 15}));
  const std::vector<int> passes(count.begin() + static_cast<long>(n) - 8, count.end() - 1);
  EXPECT_EQ(passes, (std::vector<int>{64, 65, 64, 64, 64, 64, 64}));
  // Calculating the gains holds LEVEL for a quarter of the measured period.
  EXPECT_EQ(seen[n - 9], 7);
  EXPECT_EQ(count[n - 9], static_cast<int>(std::ceil(b.ctx.PERIOD / 4 / 0.125)));
}

TEST(Tuner, EvenProcessTypeMeasuresTheDroop) {
  // Type 2 measures DROOP against DRP_REF = 5; the PID controls PV + DROOP to
  // SP = 55. A process value that moves more than the droop in a half cycle
  // gives alarm 32.
  struct Row {
    double pv_share;  // PV movement per unit of droop movement
    std::int32_t alarm;
  };
  const Row rows[] = {{0.0, 0}, {3.0, 32}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.pv_share);
    OptiBlock b(0.01f, 10.0f);
    b.v.PROC_TYPE = 2;
    b.v.SP = 55;
    b.v.DRP_REF = 5;
    Fopdt droop(0.2, 2.0, 0.5, 0.01);
    droop.y0 = droop.y = 5;
    b.v.DROOP = 5;
    for (int k = 0; k < 20000 && b.status != 16 && b.status != 11; ++k) {
      if (k == 300) b.v.ENA_OPTI = 1;
      b.pass();
      const double d = droop.next(b.out);
      b.v.DROOP = static_cast<float>(d);
      b.v.PV = static_cast<float>(50 + r.pv_share * (d - 5));
    }
    EXPECT_EQ(b.status, 16) << "fault " << b.fault;
    EXPECT_EQ(b.alarm & 32, r.alarm);
    EXPECT_GT(b.calc_p, 0.0f);
    EXPECT_GT(b.calc_i, 0.0f);
  }
}

TEST(Tuner, PlantThatDoesNotRespondIsReported) {
  struct Row {
    const char* what;
    double gain;
    float sp;
    std::int32_t fault;
  };
  const Row rows[] = {
      {"no response", 0.0, 50.0f, 6},
      {"reverse acting", -1.0, 50.0f, 5},
      // Reference 0: a zero band, so the analysis finds UP_THR = LO_THR.
      {"zero reference", 1.0, 0.0f, 4},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    OptiBlock b(0.01f, 2.0f);
    b.v.SP = r.sp;
    Fopdt plant(r.gain, 2.0, 0.5, 0.01);
    plant.y0 = plant.y = r.sp;
    run_tuning(b, plant, 20000);
    EXPECT_EQ(b.status, 11);
    EXPECT_EQ(b.fault, r.fault);
    EXPECT_STREQ(opti_status_text(b.status), "Fault - Analysis Aborted");
  }
}

// ---- Texts -----------------------------------------------------------------

TEST(Tuner, Texts) {
  const char* const status[] = {"OFF",
                                "Ready",
                                "Enabled / Settling",
                                "Step Up Analysis",
                                "Step Down Analysis",
                                "Step Up to Threshold",
                                "Step Down to Threshold",
                                "Calculating Gains",
                                "Using OPID Gains at Setpoint",
                                "Step Test 1 with OPID Gains",
                                "Step Test 1 with OPID Gains",
                                "Fault - Analysis Aborted",
                                "Using OPID Gains at Setpoint",
                                "Step Test 2 with OPID Gains",
                                "Step Test 2 with OPID Gains",
                                "System Settling",
                                "Complete - Using New OPID Gains",
                                "OFF"};
  for (int i = 0; i <= 17; ++i) EXPECT_STREQ(opti_status_text(i), status[i]) << i;
  EXPECT_STREQ(opti_status_text(-1), "OFF");

  const char* const fault[] = {"None",
                               "CLR_STATE toggled",
                               "PRC_MV or DRP_MV limit low",
                               "Hi Response time variant",
                               "PRC_MV vs Act wrong",
                               "PRC_MV > MV_LMT",
                               "Test Timeout",
                               "DRP_MV > MV_LMT",
                               "RATE_CTRL was True",
                               "FEEDBACK1 was False",
                               "PRC_MV_LMT was changed",
                               "OUT_MV_LMT was changed",
                               "RESP_TO was changed",
                               "PID Type was changed",
                               "FAST_SLOW changed",
                               "PROC_TYPE changed",
                               "SDR crossed 1 in either direction",
                               "SP changed",
                               "DRP_REF changed",
                               "SYSCON failed",
                               "DRP_MV_LMT changed",
                               "None"};
  for (int i = 0; i <= 21; ++i) EXPECT_STREQ(opti_fault_text(i), fault[i]) << i;

  struct Alarm {
    std::int32_t value;
    const char* text;
  };
  const Alarm alarms[] = {{1, "Rate group not fast enough"},
                          {2, "Exceeded overshoot on test step"},
                          {4, "Response to step test sluggish"},
                          {8, "Act Movement was limited"},
                          {16, "High relative deadtime"},
                          {32, "High process movement in Droop"},
                          {64, "RESP_TM_LMT too short for response"},
                          {0, "None"},
                          {3, "None"},
                          {128, "None"}};
  for (const Alarm& a : alarms) EXPECT_STREQ(opti_alarm_text(a.value), a.text) << a.value;
}

}  // namespace
