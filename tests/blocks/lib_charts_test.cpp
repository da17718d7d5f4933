// Action qualifiers, latches, counter, toggle, alarms, first-out lists and
// elapsed time run on cells of their own; chart steps and unit delays on the
// application bench, whose passes end with the group's end of pass.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "blocks/alarms.h"
#include "blocks/charts.h"
#include "blocks/latches.h"
#include "blocks/timers.h"
#include "blocks/names.h"
#include "blocks/unit_delay.h"
#include "support/app_bench.h"
#include "support/test_cells.h"

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

template <VarType K> void bind(Pin<K>& pin, typename Pin<K>::value_type& cell) { pin.bind(&cell); }

// A step with three leaving transitions whose conditions are named inputs, in
// the 80 ms group; each transition enters a step of its own.
SfcStep<3>* g_step;

void declare_CHART(AppDecl& app) {
  SheetDecl& s = app.sheet("CHART");
  auto& step = s.block<SfcStep<3>>("S", RateGroup::R80);
  for (auto& in : step.IN) s.named(in);
  s.step(step, false, {"T1", "T2", "T3"});
  s.run(step, 1, 1);
  int position = 2;
  for (const char* name : {"T1", "T2", "T3"}) {
    auto& t = s.block<SfcStep<1>>(name, RateGroup::R80);
    s.step(t, false, {"S"});
    s.run(t, 1, position++);
  }
  g_step = &step;
}

TEST(LibCharts, StepFiresItsFirstTrueTransitionOrStays) {
  AppBench bench({declare_CHART});
  bench.start();
  const auto tran = [&](int k) { return bench.get("CHART.S.TRAN_" + std::to_string(k)); };
  for (int k = 1; k <= 3; ++k) bench.set("CHART.S.TRAN_" + std::to_string(k), 9);
  bench.set("CHART.S.ACTIVETIME", 5);
  bench.set("CHART.S.IN_2", 1);
  bench.set("CHART.S.IN_3", 1);
  bench.run_pass(RateGroup::R80);  // inactive: all 0
  EXPECT_EQ(tran(1) + tran(2) + tran(3) + *g_step->STAY, 0);
  EXPECT_EQ(bench.get("CHART.S.ACTIVETIME"), 0.0);
  EXPECT_EQ(bench.get("CHART.S.SFC_STEP"), 0);

  bench.set("CHART.S.SFC_STEP", 1);
  bench.run_pass(RateGroup::R80);
  EXPECT_EQ(tran(2), 1);
  EXPECT_EQ(tran(1) + tran(3) + *g_step->STAY, 0);
  EXPECT_EQ(bench.get("CHART.S.ACTIVETIME"), 0.08f);
  // The end of the pass left the step for the step its transition enters.
  EXPECT_EQ(bench.get("CHART.S.SFC_STEP"), 0);
  EXPECT_EQ(bench.get("CHART.T2.SFC_STEP"), 1);
  EXPECT_EQ(bench.get("CHART.T1.SFC_STEP") + bench.get("CHART.T3.SFC_STEP"), 0);

  bench.set("CHART.S.SFC_STEP", 1);
  bench.set("CHART.S.IN_2", 0);
  bench.set("CHART.S.IN_3", 0);
  bench.run_pass(RateGroup::R80);
  EXPECT_EQ(tran(1) + tran(2) + tran(3), 0);
  EXPECT_EQ(*g_step->STAY, 1);
  EXPECT_EQ(bench.get("CHART.S.ACTIVETIME"), 0.08f + 0.08f);
  EXPECT_EQ(bench.get("CHART.S.SFC_STEP"), 1);  // stays
}

struct ActionCells {
  std::int32_t b = 0, act_out = -1, q = 1, a = 0, r1 = 0, r2 = 0, r3 = 0, stored = 0, done = 0;
  float e = 0, rt = 0, tq = 0.3f;
};

// A change of the action time D_TIME before the pass `at` (none when -1).
struct TimeChange {
  int at = -1;
  float to = 0.0f;
};

// An action block on fresh cells, at 0.1 s per pass.
BAction action(ActionCells& c) {
  BAction b;
  bind(b.B_ACTION, c.b);
  bind(b.ACT_OUT, c.act_out);
  bind(b.E_TIME, c.e);
  bind(b.R_TIME, c.rt);
  bind(b.ACT_Q, c.q);
  bind(b.D_TIME, c.tq);
  bind(b.DONE, c.done);
  bind(b.IN_1, c.a);
  bind(b.RST_1, c.r1);
  bind(b.RST_2, c.r2);
  bind(b.RST_3, c.r3);
  bind(b.STORED, c.stored);
  b.T = 0.1f;
  return b;
}

// Runs the qualifier over a sequence of (A, R) passes at 0.1 s and returns the
// B_ACTION trace as text.
std::string trace(int q, const char* a, const char* r, TimeChange change = {}) {
  ActionCells& c = test_cell<ActionCells>();
  c.q = q;
  BAction b = action(c);
  std::string out;
  for (std::size_t i = 0; a[i] != '\0'; ++i) {
    if (static_cast<int>(i) == change.at) c.tq = change.to;
    c.a = a[i] == '1';
    c.r2 = r[i] == '1';
    b.pass();
    out += static_cast<char>('0' + c.b);
    EXPECT_LE(c.e, c.tq);
    // Only the timed qualifiers run the timer, which gives R_TIME.
    if (q >= 3 && q <= 8 && q != 5) {
      EXPECT_EQ(c.rt, c.tq - c.e);
    } else {
      EXPECT_EQ(c.e, 0.0f);
      EXPECT_EQ(c.rt, 0.0f);
    }
    EXPECT_EQ(c.act_out, q >= 1 && q <= 8 ? q : 0);
  }
  return out;
}

struct ActionRow {
  int q;
  const char* a;
  const char* r;
  const char* b;
  TimeChange change = {};
};

TEST(LibCharts, ActionQualifiers) {
  // t_q = 0.3 s at 0.1 s per pass: E_TIME reads 0.1, 0.2, 0.3 in the first three
  // passes of a running timer; the fourth finds it at t_q, so the time has elapsed.
  const ActionRow rows[] = {
      {1, "0110110", "0001000", "0110110"},          // A and not R
      {2, "0100000110", "0000100010", "0111000100"},   // stored, reset wins
      {3, "011111101111", "000000000000", "011100001110"},  // time limited
      {4, "0111111011110", "0000000000000", "0000111000010"},  // time delayed
      {5, "0111011", "0000010", "0100000"},          // pulse; reset blocks the edge
      {6, "01000000000", "00000000100", "00001111000"},  // stored and delayed
      {7, "0111110000011", "0000000010000", "0000111100000"},  // delayed and stored
      {8, "0100000001010", "0000000100000", "0111000001110"},  // stored and time limited
      {9, "0110", "0000", "0000"},                   // other: unchanged
      // A time lowered below the elapsed time while running completes at once.
      {4, "01111", "00000", "00011", {3, 0.1f}},
  };
  for (const ActionRow& r : rows) EXPECT_EQ(trace(r.q, r.a, r.r, r.change), r.b) << "qualifier " << r.q;
}

TEST(LibCharts, CompletedActionKeepsItsResultWhenTheTimeChanges) {
  // t_q 0.3 s is reached in pass 4; before pass 6 it becomes 0.5 s (or 0.1 s).
  // The completed action stays complete until its run condition drops (the
  // activation in pass 10 for 3 and 4, the reset in pass 10 for 6, 7 and 8);
  // the next run then takes the new time: five passes of 0.1 s, done in pass 16.
  const TimeChange raised{6, 0.5f}, lowered{6, 0.1f};
  const char* held = "0111111111011111110";
  const char* none = "0000000000000000000";
  const char* pulses = "0100000000010000000";
  const char* reset = "0000000000100000000";
  const ActionRow rows[] = {
      {3, held, none, "0111000000011111000", raised},
      {4, held, none, "0000111111000000110", raised},
      {6, pulses, reset, "0000111111000000111", raised},
      {7, "0111111111111111111", reset, "0000111111000000111", raised},
      {8, pulses, reset, "0111000000011111000", raised},
      {3, held, none, "0111000000010000000", lowered},
      {6, pulses, reset, "0000111111001111111", lowered},
  };
  for (const ActionRow& r : rows) EXPECT_EQ(trace(r.q, r.a, r.r, r.change), r.b) << "qualifier " << r.q;
}

TEST(LibCharts, QualifierChangeStartsFromWhatTheBlockHolds) {
  // One pass per row, at 0.1 s, t_q 0.3 s: the qualifier, the activation and
  // the reset, then B_ACTION, E_TIME and the stored flag after the pass.
  struct Row {
    int q, a, r, b;
    float e;
    int stored;
  };
  const Row rows[] = {
      {8, 1, 0, 1, 0.1f, 1},  // stored and time-limited: stored, timing
      {8, 0, 0, 1, 0.2f, 1},
      {1, 0, 0, 0, 0.2f, 1},  // non-stored: no timer, the time and flag held
      {2, 1, 0, 1, 0.2f, 1},  // stored: no timer either
      {8, 0, 0, 1, 0.3f, 1},  // back to 8: goes on from 0.2 s
      {8, 0, 0, 0, 0.3f, 1},  // the time has elapsed
      {5, 1, 0, 0, 0.3f, 1},  // pulse: the stored flag is its edge memory
      {5, 0, 0, 0, 0.3f, 0},
      {1, 1, 0, 1, 0.3f, 0},  // A under qualifier 1 leaves the pulse's memory
      {5, 1, 0, 1, 0.3f, 1},  // so the pulse follows at once
      {5, 1, 0, 0, 0.3f, 1},
      {8, 0, 1, 0, 0.0f, 0},  // the reset clears the flag and the time
  };
  ActionCells& c = test_cell<ActionCells>();
  BAction b = action(c);
  int n = 0;
  for (const Row& row : rows) {
    c.q = row.q;
    c.a = row.a;
    c.r2 = row.r;
    b.pass();
    EXPECT_EQ(c.b, row.b) << "pass " << n;
    EXPECT_FLOAT_EQ(c.e, row.e) << "pass " << n;
    EXPECT_EQ(c.stored, row.stored) << "pass " << n;
    ++n;
  }
}

TEST(LibLatches, LatchesCounterToggle) {
  Latch l;
  LatchR lr;
  std::int32_t &set = test_cell<std::int32_t>(), &rst = test_cell<std::int32_t>(), &out = test_cell<std::int32_t>(0),
               &out_r = test_cell<std::int32_t>(0);
  bind(l.SET, set);
  bind(l.RST, rst);
  bind(l.OUT, out);
  bind(lr.SET, set);
  bind(lr.RST, rst);
  bind(lr.OUT, out_r);
  const std::int32_t rows[][4] = {{1, 0, 1, 1}, {0, 0, 1, 1}, {1, 1, 1, 0}, {0, 0, 1, 0}, {0, 1, 0, 0}};
  for (const auto& r : rows) {
    set = r[0];
    rst = r[1];
    l.pass();
    lr.pass();
    EXPECT_EQ(out, r[2]) << r[0] << r[1];
    EXPECT_EQ(out_r, r[3]) << r[0] << r[1];
  }

  Counter c;
  float &count = test_cell(0.0f), &preset = test_cell(2.0f), &cmp = test_cell(4.0f);
  std::int32_t &cmp_out = test_cell<std::int32_t>(0), &in = test_cell<std::int32_t>(0),
               &crst = test_cell<std::int32_t>(0), &p_in = test_cell<std::int32_t>(0),
               &p_rst = test_cell<std::int32_t>(0);
  bind(c.COUNTER, count);
  bind(c.CMP_OUT, cmp_out);
  bind(c.IN_1, in);
  bind(c.RST, crst);
  bind(c.PRESET, preset);
  bind(c.CMP, cmp);
  bind(c.PREV_IN, p_in);
  bind(c.PREV_RST, p_rst);
  crst = 1;
  c.pass();
  EXPECT_EQ(count, 2.0f);
  const std::int32_t pulses[] = {1, 1, 0, 1, 0, 1};  // three rising edges
  for (std::int32_t p : pulses) {
    in = p;
    c.pass();
  }
  EXPECT_EQ(count, 5.0f);
  EXPECT_EQ(cmp_out, 1);
  cmp = 100;  // stays 1 until the next reset
  c.pass();
  EXPECT_EQ(cmp_out, 1);
  crst = 0;
  c.pass();
  crst = 1;  // a new rising edge of the reset
  c.pass();
  EXPECT_EQ(count, 2.0f);
  EXPECT_EQ(cmp_out, 0);

  TFlipflop t;
  std::int32_t &tin1 = test_cell<std::int32_t>(0), &tin2 = test_cell<std::int32_t>(0),
               &trst = test_cell<std::int32_t>(0), &tout = test_cell<std::int32_t>(0),
               &pv1 = test_cell<std::int32_t>(0), &pv2 = test_cell<std::int32_t>(0);
  bind(t.T_FLIPFLOP, tout);
  bind(t.IN_1, tin1);
  bind(t.IN_2, tin2);
  bind(t.RST, trst);
  bind(t.PREV_1, pv1);
  bind(t.PREV_2, pv2);
  const std::int32_t steps[][4] = {{1, 0, 0, 1}, {1, 0, 0, 1}, {0, 0, 0, 1}, {1, 0, 0, 0}, {0, 1, 0, 1},
                                   {1, 1, 1, 0}, {1, 1, 0, 0}, {0, 0, 0, 0}, {1, 1, 0, 0}};
  for (const auto& s : steps) {
    tin1 = s[0];
    tin2 = s[1];
    trst = s[2];
    t.pass();
    EXPECT_EQ(tout, s[3]) << s[0] << s[1] << s[2];
  }
}

struct FirstOutCells {
  std::int32_t first = 0, horn = 0, latch1 = 0, any = 0, sel[3] = {}, no[3] = {}, in[3] = {}, rst = 0, inh = 0,
               latched[3] = {}, q = 0, m = 0;
};

void bind_first_out(FirstOut<3>& f, FirstOutCells& c) {
  bind(f.FIRST_ALM, c.first);
  bind(f.HORN, c.horn);
  bind(f.LATCH1, c.latch1);
  bind(f.LOGICAL_OR, c.any);
  bind(f.RST, c.rst);
  bind(f.INHIBIT, c.inh);
  bind(f.Q, c.q);
  bind(f.M, c.m);
  for (int k = 0; k < 3; ++k) {
    bind(f.SEL[k], c.sel[k]);
    bind(f.ALM_NO[k], c.no[k]);
    bind(f.IN[k], c.in[k]);
    bind(f.LATCHED[k], c.latched[k]);
  }
}

TEST(LibAlarms, FirstOutListLatchesInArrivalOrder) {
  FirstOut<3> f;
  FirstOutCells& c = test_cell<FirstOutCells>();
  bind_first_out(f, c);
  c.in[2] = 1;
  f.pass();
  c.in[0] = 1;
  c.in[2] = 0;
  f.pass();
  EXPECT_EQ(c.first, 3);
  EXPECT_EQ(c.horn, 1);
  EXPECT_EQ(c.no[2], 1);
  EXPECT_EQ(c.no[0], 2);
  EXPECT_EQ(c.sel[0] + c.sel[2], 2);
  EXPECT_EQ(c.sel[1], 0);
  EXPECT_EQ(c.any, 1);
  c.rst = 1;  // input 1 is still 1: latches again in the same pass, as arrival 1
  f.pass();
  EXPECT_EQ(c.first, 1);
  EXPECT_EQ(c.no[0], 1);
  EXPECT_EQ(c.no[2], 0);
  EXPECT_EQ(c.sel[2], 0);
  c.rst = 0;
  c.in[0] = 0;
  c.inh = 1;  // inhibited arrivals do not latch, but show in LOGICAL_OR
  c.in[1] = 1;
  f.pass();
  EXPECT_EQ(c.sel[1], 0);
  EXPECT_EQ(c.any, 1);
}

TEST(LibAlarms, InhibitListClearsEveryPass) {
  FirstOut<3> f;
  f.clear_each_pass = true;
  FirstOutCells& c = test_cell<FirstOutCells>();
  bind_first_out(f, c);
  c.rst = 1;
  c.in[1] = c.in[2] = 1;
  f.pass();
  EXPECT_EQ(c.first, 2);
  EXPECT_EQ(c.horn, 1);
  EXPECT_EQ(c.no[1], 1);
  EXPECT_EQ(c.no[2], 2);
  c.in[1] = c.in[2] = 0;
  f.pass();
  EXPECT_EQ(c.first, 0);
  EXPECT_EQ(c.horn, 0);
  EXPECT_EQ(c.latch1, 0);
  EXPECT_EQ(c.any, 0);
}

TEST(LibAlarms, AlarmSetsAndClearsOnReset) {
  BAlarm a;
  std::int32_t &alarm = test_cell<std::int32_t>(0), &light = test_cell<std::int32_t>(0),
               &horn = test_cell<std::int32_t>(0), &in = test_cell<std::int32_t>(0), &ovrd = test_cell<std::int32_t>(0),
               &reset = test_cell<std::int32_t>(0);
  float& t = test_cell(3.0f);
  bind(a.B_ALARM, alarm);
  bind(a.LIGHT, light);
  bind(a.HORN, horn);
  bind(a.IN, in);
  bind(a.OVRD, ovrd);
  bind(a.RESET, reset);
  bind(a.DLY_T, t);
  const std::int32_t rows[][4] = {{1, 0, 1, 1}, {1, 1, 1, 1}, {0, 0, 0, 1}, {0, 1, 0, 0}, {1, 0, 0, 0}};
  for (const auto& r : rows) {  // in, ovrd/reset pattern: {in, reset, ovrd, expected}
    in = r[0];
    reset = r[1];
    ovrd = r[2] == 0 && r[0] == 1 ? 1 : 0;
    a.pass();
    EXPECT_EQ(alarm, r[3]);
    EXPECT_EQ(light, r[3]);
    EXPECT_EQ(horn, r[3]);
  }
  EXPECT_EQ(t, 0.0f);
}

TEST(LibTimers, ElapsedTimeCountsAndCarriesWholeSeconds) {
  ElapTime e;
  TimerValue& tv = test_cell<TimerValue>();
  float &out = test_cell(0.0f), &frac = test_cell(0.0f);
  std::int32_t& rst = test_cell<std::int32_t>(0);
  bind(e.ELAP_TIME, tv);
  bind(e.OUT_1, out);
  bind(e.RST, rst);
  bind(e.FRAC, frac);
  e.T = 0.16f;
  for (int n = 0; n < 10; ++n) e.pass();
  EXPECT_EQ(tv.sec, 1);
  EXPECT_NEAR(tv.usec, 600000, 10);
  EXPECT_NEAR(out, 1.6f, 1e-5);
  out = kNaN;  // a non-finite count becomes 0
  e.pass();
  EXPECT_EQ(out, 0.0f);
  rst = 1;
  e.pass();
  EXPECT_EQ(tv.sec, 0);
  EXPECT_EQ(tv.usec, 0u);
  EXPECT_EQ(out, 0.0f);
}

// Unit delays of a real and an integer in the 10 ms group; a probe block reads
// the real delay's output during the pass.
void declare_DELAYS(AppDecl& app) {
  SheetDecl& s = app.sheet("DELAYS");
  auto& z = s.block<ZMinus1>("Z", RateGroup::R10);
  s.named(z.IN);
  auto& probe = s.block<AName>("PROBE", RateGroup::R10);
  s.wire(probe.IN, "Z.ZMINUS1");
  s.run(probe, 1, 1);
  auto& zi = s.block<ZMinus1I>("ZI", RateGroup::R10);
  s.named(zi.IN);
}

TEST(LibUnitDelay, SampleThenPresentAndNonFiniteRealsPresentZero) {
  AppBench bench({declare_DELAYS});
  bench.start();
  bench.set("DELAYS.Z.IN", 4);
  bench.set("DELAYS.Z.ZMINUS1", 1);
  bench.run_pass(RateGroup::R10);
  EXPECT_EQ(bench.get("DELAYS.PROBE.A_NAME"), 1.0);  // during the pass: the old value
  EXPECT_EQ(bench.get("DELAYS.Z.ZMINUS1"), 4.0);
  for (float bad : {kNaN, std::numeric_limits<float>::infinity()}) {
    bench.set("DELAYS.Z.IN", bad);
    bench.run_pass(RateGroup::R10);
    const float out = static_cast<float>(bench.get("DELAYS.Z.ZMINUS1"));
    EXPECT_EQ(out, 0.0f);
    EXPECT_FALSE(std::signbit(out));
  }
  bench.set("DELAYS.ZI.IN", 7);
  bench.run_pass(RateGroup::R10);
  EXPECT_EQ(bench.get("DELAYS.ZI.ZMINUS1_I"), 7);
}

}  // namespace
