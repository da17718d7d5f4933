// Switches, selects, multiplexers and comparators, run on cells of their own.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "blocks/compare.h"
#include "blocks/select.h"
#include "support/test_cells.h"

namespace {

// Drives each block by hand: its pins are bound to cells, the cells are written, one pass runs,
// and the output cells are compared with expected values. Cells keep their values between passes,
// so rows in a table are not independent: held outputs, hysteresis and stale flags carry over, and
// reordering rows can change what is expected. The three-input selects share one set of cells and
// one table runner, while the other tests bind their cells directly and often reuse a cell for
// several blocks in turn.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// K is deduced from the pin alone, so the cell must be a modifiable variable of exactly the pin's
// value type; another type does not compile.
template <VarType K> void bind(Pin<K>& pin, typename Pin<K>::value_type& cell) { pin.bind(&cell); }

TEST(LibSelect, SwitchesAndRoutingSwitch) {
  ASw a;
  SSw s;
  std::int32_t& ctrl = test_cell<std::int32_t>(1);
  float &x1 = test_cell(1.0f), &x2 = test_cell(2.0f), &out = test_cell(0.0f);
  bind(a.CTRL, ctrl);
  bind(a.NO, x1);
  bind(a.NC, x2);
  bind(a.OUT, out);
  a.pass();
  EXPECT_EQ(out, 1);
  ctrl = 0;
  a.pass();
  EXPECT_EQ(out, 2);

  Text40 &t1 = test_cell<Text40>(), &t2 = test_cell<Text40>(), &ts = test_cell<Text40>();
  std::strcpy(t1.c, "ON");
  std::strcpy(t2.c, "OFF");
  // With no terminator left anywhere in the buffer, the text can compare equal to OFF only if the
  // pass writes the terminator as well. The control is still 0 from the switch above, which
  // selects NC.
  std::memset(ts.c, 'x', sizeof ts.c);
  bind(s.CTRL, ctrl);
  bind(s.NO, t1);
  bind(s.NC, t2);
  bind(s.OUT, ts);
  s.pass();
  EXPECT_STREQ(ts.c, "OFF");

  RouteSw<VarType::Real> r, inv;
  inv.nc_when_ctrl = false;
  // The outputs start at -1, which is neither the routed 7 nor the idle 0, so both expected values
  // must come from a pass.
  float &in = test_cell(7.0f), &nc = test_cell(-1.0f), &no = test_cell(-1.0f), &inc = test_cell(-1.0f),
        &ino = test_cell(-1.0f);
  for (auto* b : {&r, &inv}) {
    bind(b->CTRL, ctrl);
    bind(b->IN, in);
  }
  bind(r.NC, nc);
  bind(r.NO, no);
  bind(inv.NC, inc);
  bind(inv.NO, ino);
  // Going from 1 to 0 also shows that the side which carried 7 is written back to 0 and does not
  // hold its old value.
  for (std::int32_t c : {1, 0}) {
    ctrl = c;
    r.pass();
    inv.pass();
    EXPECT_EQ(nc, c ? 7 : 0);
    EXPECT_EQ(no, c ? 0 : 7);
    EXPECT_EQ(inc, c ? 0 : 7);  // the instance parameter swaps the routing
    EXPECT_EQ(ino, c ? 7 : 0);
  }
}

// One pass of a select: the winner is chosen from the raw inputs, then limited. Inputs 120, 130,
// 110 with limits 100 and 0 in the low select give winner 3, output 100 and the high flag.
struct SelectRow {
  float in[3];
  float hi, lo;
  float out;
  int winner;  // 1-based
  int hi_flag, lo_flag;
};

// The cells of a three-input select, bound for the whole test.
struct SelectCells {
  float in[3] = {}, hi = 0, lo = 0, out = 0;
  std::int32_t sel[3] = {}, hflag = 0, lflag = 0;
  template <class B> void bind_to(B& b) {
    for (int k = 0; k < 3; ++k) {
      bind(b.IN[k], in[k]);
      bind(b.SEL[k], sel[k]);
    }
    bind(b.HI_LIM, hi);
    bind(b.LO_LIM, lo);
    bind(b.HI_LIM_I, hflag);
    bind(b.LO_LIM_I, lflag);
    bind(b.OUT, out);
  }
};

// Binds once, then runs one pass per row without clearing the outputs, so a selection or flag left
// from the row before fails the next one. The cells stay bound and keep the last row's values,
// which a caller may build on.
template <class B> void run_select(B& b, SelectCells& c, const SelectRow* rows, std::size_t n) {
  c.bind_to(b);
  for (std::size_t i = 0; i < n; ++i) {
    const SelectRow& r = rows[i];
    std::memcpy(c.in, r.in, sizeof c.in);
    c.hi = r.hi;
    c.lo = r.lo;
    b.pass();
    EXPECT_EQ(c.out, r.out) << i;
    // Exactly the winner's selection is 1; k counts from 0 and the winner from 1.
    for (int k = 0; k < 3; ++k) EXPECT_EQ(c.sel[k], k + 1 == r.winner ? 1 : 0) << i;
    EXPECT_EQ(c.hflag, r.hi_flag) << i;
    EXPECT_EQ(c.lflag, r.lo_flag) << i;
  }
}

TEST(LibSelect, LowSignalSelectTiesKeepTheEarliestThenLimits) {
  const SelectRow rows[] = {
      {{50, 50, 50}, 100, 0, 50, 1, 0, 0},   // all equal: SEL_1
      {{60, 40, 40}, 100, 0, 40, 2, 0, 0},   // tie of 2 and 3: the earlier
      {{101, 101, 80}, 100, 0, 80, 3, 0, 0}, // inputs held at 101 do not win
      {{120, 130, 110}, 100, 0, 100, 3, 1, 0}, // winner flagged before the limit
      {{-5, 3, 2}, 100, 0, 0, 1, 0, 1},
      {{0, 3, 2}, 100, 0, 0, 1, 0, 1},       // at the low limit counts as limited
      {{100, 100, 100}, 100, 0, 100, 1, 1, 0},
  };
  Lss<3> b;
  SelectCells& c = test_cell<SelectCells>();
  run_select(b, c, rows, std::size(rows));
  // A NaN first input: no input is lower, and neither limit test holds.
  const float nan_first[3] = {kNaN, 5, 6};
  // Only the inputs change here; the limits 100 and 0 remain from the last row. Comparisons with
  // NaN are false, so the first input stays selected and reaches the output unclamped.
  std::memcpy(c.in, nan_first, sizeof c.in);
  b.pass();
  EXPECT_TRUE(std::isnan(c.out));
}

TEST(LibSelect, HighSignalSelect) {
  // The last row clamps 3000 to 0, which equals the low limit, yet the low flag stays 0: with the
  // default setting, the low limit is not tested on the clamped value.
  const SelectRow rows[] = {
      {{50, 50, 50}, 100, -100, 50, 1, 0, 0},
      {{40, 60, 60}, 100, -100, 60, 2, 0, 0},
      {{-120, -130, -150}, 100, -100, -100, 1, 0, 1},
      {{10, 200, 20}, 100, -100, 100, 2, 1, 0},
      {{3000, 10, 20}, 0, 0, 0, 1, 1, 0},  // high limit at the low one: the high clamp alone acts
  };
  Hss<3> b;
  SelectCells& c = test_cell<SelectCells>();
  run_select(b, c, rows, std::size(rows));
}

// An instance that tests the low limit after the high clamp: a high limit at
// or below the low one gives the low limit with both flags.
TEST(LibSelect, LowLimitTestedAfterTheHighClampSetsBothFlags) {
  // In the second row 3000 is first cut to -5 with the high flag, then -5 lies below the low limit
  // 0, so the output becomes 0 and the low flag is set too.
  const SelectRow rows[] = {
      {{3000, 10, 20}, 0, 0, 0, 1, 1, 1},
      {{3000, 10, 20}, -5, 0, 0, 1, 1, 1},
      {{3000, 3000, 20}, 5000, 0, 3000, 1, 0, 0},
      {{6000, 10, 20}, 5000, 0, 5000, 1, 1, 0},
      {{-5, -10, -20}, 5000, 0, 0, 1, 0, 1},
  };
  Hss<3> b;
  b.low_after_high = true;
  SelectCells& c = test_cell<SelectCells>();
  run_select(b, c, rows, std::size(rows));
}

TEST(LibSelect, MultiplexersAndPrioritySelect) {
  AMuxN1<3> m;
  std::int32_t& n = test_cell<std::int32_t>();
  auto& in = test_cells<float, 3>();
  in[0] = 10, in[1] = 20, in[2] = 30;
  float& out = test_cell(-1.0f);
  bind(m.SEL, n);
  for (int k = 0; k < 3; ++k) bind(m.IN[k], in[k]);
  bind(m.OUT, out);
  // The order matters: selectors 0 and 4 must still show the 20 that selector 2 left, and -1 the
  // 30 from selector 3.
  const std::pair<std::int32_t, float> rows[] = {{2, 20}, {0, 20}, {4, 20}, {3, 30}, {-1, 30}, {1, 10}};
  for (auto [sel, want] : rows) {
    n = sel;
    m.pass();
    EXPECT_EQ(out, want) << sel;  // out-of-range selectors keep the output
  }

  AMuxHss<3> p;
  auto& cond = test_cells<std::int32_t, 3>();
  std::int32_t& int_sel = test_cell<std::int32_t>();
  float &dflt = test_cell(-5.0f), &pout = test_cell(0.0f);
  bind(p.DFLT, dflt);
  bind(p.OUT, pout);
  bind(p.INT_SEL, int_sel);
  for (int k = 0; k < 3; ++k) {
    bind(p.SEL[k], cond[k]);
    bind(p.IN[k], in[k]);
  }
  struct Row {
    std::int32_t c[3];
    int sel;
    float out;
  };
  // The highest-numbered true condition wins, so conditions 1 and 3 together give 30. With none
  // true, the default -5 is output and the selection reads 0. The inputs are the multiplexer's
  // cells, still 10, 20 and 30.
  const Row prio[] = {{{0, 0, 0}, 0, -5}, {{1, 0, 0}, 1, 10}, {{1, 1, 0}, 2, 20}, {{1, 0, 1}, 3, 30}, {{0, 1, 1}, 3, 30}};
  for (const Row& r : prio) {
    std::memcpy(cond, r.c, sizeof cond);
    p.pass();
    EXPECT_EQ(int_sel, r.sel);
    EXPECT_EQ(pout, r.out);
  }

  BDecode<4> d;
  std::int32_t& v = test_cell<std::int32_t>();
  auto& outs = test_cells<std::int32_t, 4>();
  // Starting all outputs at 1 makes the zeros below prove that the pass clears every output that
  // is not decoded.
  outs[0] = outs[1] = outs[2] = outs[3] = 1;
  bind(d.IN, v);
  for (int k = 0; k < 4; ++k) bind(d.OUT[k], outs[k]);
  v = 3;
  d.pass();
  EXPECT_EQ(outs[0] + outs[1] + outs[3], 0);
  EXPECT_EQ(outs[2], 1);
  // 5 is beyond the four outputs, so none is set and the third, left at 1 by the previous pass, is
  // cleared.
  v = 5;
  d.pass();
  EXPECT_EQ(outs[0] + outs[1] + outs[2] + outs[3], 0);
}

TEST(LibCompare, HysteresisSwitchesAtBPlusHAndFallsBelowB) {
  ACompare c;
  float &a = test_cell(0.0f), &b = test_cell(10.0f), &h = test_cell(1.0f);
  std::int32_t &out = test_cell<std::int32_t>(0), &eq = test_cell<std::int32_t>(0);
  bind(c.IN_1, a);
  bind(c.IN_2, b);
  bind(c.HYSTER, h);
  bind(c.A_COMPARE, out);
  bind(c.A_EQUAL, eq);
  // A rises from B - 1 to B + 1.5 and falls back to B - 0.5, in steps of 0.5.
  struct Step {
    float a;
    int out, eq;
  };
  // The output depends on the step before: 10.5 is below the switch-on point 11 and gives 0, while
  // 10 on the way down still gives 1. NaN holds the output but clears the equal flag, and after
  // 9.99 switches it off, 10.5 cannot switch it on again.
  const Step steps[] = {{9, 0, 0},  {9.5f, 0, 0}, {10, 0, 1},  {10.5f, 0, 0}, {11, 1, 0}, {11.5f, 1, 0},
                        {10, 1, 1}, {kNaN, 1, 0}, {9.99f, 0, 0}, {10.5f, 0, 0}};
  for (const Step& s : steps) {
    a = s.a;
    c.pass();
    EXPECT_EQ(out, s.out) << s.a;
    EXPECT_EQ(eq, s.eq) << s.a;
  }
  h = -1;  // negative hysteresis: on at B, off below B - 1
  // The band now runs from 9 to 10, so 9.5 reads 1 on the way down and 0 once 8.99 has switched
  // the output off.
  const Step neg[] = {{10, 1, 1}, {9.5f, 1, 0}, {9, 1, 0}, {8.99f, 0, 0}, {9.5f, 0, 0}};
  for (const Step& s : neg) {
    a = s.a;
    c.pass();
    EXPECT_EQ(out, s.out) << s.a;
  }
  // Without hysteresis both switching points meet at 10: equality switches on and 9.999 switches
  // off.
  h = 0;
  a = 10;
  c.pass();
  EXPECT_EQ(out, 1);
  a = 9.999f;
  c.pass();
  EXPECT_EQ(out, 0);
}

TEST(LibCompare, IntegerCompareDeadbandLimiterRaiseLower) {
  ICompare ic;
  std::int32_t &a = test_cell<std::int32_t>(), &b = test_cell<std::int32_t>(), &gt = test_cell<std::int32_t>(),
               &eq = test_cell<std::int32_t>(), &lt = test_cell<std::int32_t>();
  bind(ic.IN_1, a);
  bind(ic.IN_2, b);
  bind(ic.GT, gt);
  bind(ic.EQ, eq);
  bind(ic.LT, lt);
  for (auto [x, y] : {std::pair{3, 2}, {2, 2}, {-7, 2}}) {
    a = x;
    b = y;
    ic.pass();
    // Exactly one output may be 1; together with the two checks below, this also fixes the equal
    // output.
    EXPECT_EQ(gt + eq + lt, 1);
    EXPECT_EQ(gt, x > y);
    EXPECT_EQ(lt, x < y);
  }

  ADeadband db;
  float &ref = test_cell(0.0f), &band = test_cell(0.0f), &in = test_cell(0.0f), &out = test_cell(0.0f);
  bind(db.IN_1, ref);
  bind(db.BAND, band);
  bind(db.IN_2, in);
  bind(db.A_DEADBAND, out);
  // Columns are reference, band, input and expected output. Band -2 around 50 puts the low bound
  // at 52 and the high one at 48, and the input 50 gives 52.
  const float dbrows[][4] = {{50, 2, 49, 49}, {50, 2, 55, 52}, {50, 2, 40, 48}, {50, -2, 50, 52}};
  for (const auto& r : dbrows) {
    ref = r[0];
    band = r[1];
    in = r[2];
    db.pass();
    EXPECT_EQ(out, r[3]) << r[0] << " " << r[1] << " " << r[2];  // crossed band: the low bound wins
  }

  ALimiter lim;
  float &lo = test_cell(0.0f), &hi = test_cell(0.0f);
  bind(lim.IN, in);
  bind(lim.LO_LIM, lo);
  bind(lim.HI_LIM, hi);
  bind(lim.A_LIMITER, out);
  // Columns are input, low limit, high limit and expected output. With limits 10 and 5, the input
  // 3 is raised to 10 and then cut to 5.
  const float limrows[][4] = {{5, 0, 10, 5}, {-1, 0, 10, 0}, {11, 0, 10, 10}, {3, 10, 5, 5}, {7, 10, 5, 5}};
  for (const auto& r : limrows) {
    in = r[0];
    lo = r[1];
    hi = r[2];
    lim.pass();
    EXPECT_EQ(out, r[3]) << r[0] << " in " << r[1] << " .. " << r[2];  // crossed limits: the high one wins
  }
  // The form that tests the upper limit first: with crossed limits only an
  // input above the upper limit gives it, any other the lower one.
  UpperFirstLimiter ufl;
  // Both limiters and the deadband stay bound to the same input and output cells; only the block
  // whose pass is called writes the result.
  bind(ufl.IN, in);
  bind(ufl.LO_LIM, lo);
  bind(ufl.HI_LIM, hi);
  bind(ufl.A_LIMITER, out);
  // The input 3 tells the two limiters apart: it is not above 5, so the lower limit lifts it to
  // 10, where the other form gives 5.
  const float uflrows[][4] = {{5, 0, 10, 5},  {-1, 0, 10, 0}, {11, 0, 10, 10},
                              {3, 10, 5, 10}, {7, 10, 5, 5},  {12, 10, 5, 5}};
  for (const auto& r : uflrows) {
    in = r[0];
    lo = r[1];
    hi = r[2];
    ufl.pass();
    EXPECT_EQ(out, r[3]) << r[0] << " in " << r[1] << " .. " << r[2];
  }

  RaiseLower rl;
  std::int32_t &en = test_cell<std::int32_t>(), &raise = test_cell<std::int32_t>(), &lower = test_cell<std::int32_t>(),
               &excd = test_cell<std::int32_t>();
  float &A = test_cell(0.0f), &B = test_cell(0.0f), &db1 = test_cell(1.0f), &db2 = test_cell(3.0f);
  bind(rl.ENBL, en);
  bind(rl.IN_1, A);
  bind(rl.IN_2, B);
  bind(rl.DB_1, db1);
  bind(rl.DB_2, db2);
  bind(rl.RAISE_VAL, raise);
  bind(rl.LOWER_VAL, lower);
  bind(rl.EXCD_DB_2, excd);
  struct Row {
    std::int32_t en;
    float a, b;
    int raise, lower, excd;
  };
  // A difference equal to the first deadband does nothing: 11 against 10 gives 0, 12 raises. 6 is
  // lower by 4, beyond both deadbands, so it lowers and sets the excess flag. The disabled row
  // follows it to show that those two outputs are cleared, although 20 against 10 would exceed
  // both.
  const Row rows[] = {{1, 12, 10, 1, 0, 0}, {1, 11, 10, 0, 0, 0}, {1, 6, 10, 0, 1, 1}, {0, 20, 10, 0, 0, 0}};
  for (const Row& r : rows) {
    en = r.en;
    A = r.a;
    B = r.b;
    rl.pass();
    EXPECT_EQ(raise, r.raise);
    EXPECT_EQ(lower, r.lower);
    EXPECT_EQ(excd, r.excd);
  }
}

}  // namespace
