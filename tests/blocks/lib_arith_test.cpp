// Logic, arithmetic and conversion blocks, run on cells of their own.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "blocks/arith.h"
#include "blocks/convert.h"
#include "blocks/logic.h"
#include "blocks/names.h"
#include "support/test_cells.h"

namespace {

// Each test binds a block's pins to cells, writes the inputs, calls pass() and checks the output
// cells. Pins refer to the cells themselves, so binding is done once, before the first pass, and
// later writes reach the next pass. Blocks that share an input cell all see a new value written
// there.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// The cell's type is not deduced but follows from the pin, so a float cell on an integer pin does
// not compile.
template <VarType K> void bind(Pin<K>& pin, typename Pin<K>::value_type& cell) { pin.bind(&cell); }

TEST(LibLogic, GatesOverThreeInputs) {
  struct Row {
    std::int32_t in[3];
    int AND, OR, NAND, NOR, XOR;
  };
  // XOR is odd parity over the three inputs: two ones give 0, three give 1.
  const Row rows[] = {
      {{0, 0, 0}, 0, 0, 1, 1, 0}, {{1, 0, 0}, 0, 1, 1, 0, 1}, {{1, 1, 0}, 0, 1, 1, 0, 0},
      {{1, 1, 1}, 1, 1, 0, 0, 1}, {{0, 7, 0}, 0, 1, 1, 0, 1},  // any nonzero word counts as 1
  };
  And<3> a;
  Or<3> o;
  Nand<3> na;
  Nor<3> no;
  Xor<3> x;
  auto& in = test_cells<std::int32_t, 3>();
  auto& out = test_cells<std::int32_t, 5>();
  for (int k = 0; k < 3; ++k) {
    bind(a.IN[k], in[k]);
    bind(o.IN[k], in[k]);
    bind(na.IN[k], in[k]);
    bind(no.IN[k], in[k]);
    bind(x.IN[k], in[k]);
  }
  bind(a.OUT, out[0]);
  bind(o.OUT, out[1]);
  bind(na.OUT, out[2]);
  bind(no.OUT, out[3]);
  bind(x.OUT, out[4]);
  for (const Row& r : rows) {
    // in is a reference to an array, so sizeof covers all three words, and one copy feeds the five
    // gates that share them.
    std::memcpy(in, r.in, sizeof in);
    a.pass();
    o.pass();
    na.pass();
    no.pass();
    x.pass();
    EXPECT_EQ(out[0], r.AND);
    EXPECT_EQ(out[1], r.OR);
    EXPECT_EQ(out[2], r.NAND);
    EXPECT_EQ(out[3], r.NOR);
    EXPECT_EQ(out[4], r.XOR);
  }
  Not n;
  // The output starts at 9, so the 0 expected for input 5 has to be written by the pass.
  std::int32_t &nin = test_cell<std::int32_t>(5), &nout = test_cell<std::int32_t>(9);
  bind(n.IN, nin);
  bind(n.NOT, nout);
  n.pass();
  EXPECT_EQ(nout, 0);
}

TEST(LibArith, DivideByZeroGivesSignedLimit) {
  struct Row {
    float a, b, q;
  };
  // A zero divisor gives 1e34 with the sign of the dividend, where 0 and -0.0 both count as
  // positive. The divisor's own sign is ignored: 5 / -0.0 is +1e34.
  const Row rows[] = {{5, 0, 1e34f}, {-5, 0, -1e34f}, {0, 0, 1e34f}, {-0.0f, 0, 1e34f}, {5, -0.0f, 1e34f},
                      {6, 3, 2},     {1, 3, 1.0f / 3.0f}};
  Divide d;
  float &a = test_cell(0.0f), &b = test_cell(0.0f), &q = test_cell(0.0f);
  bind(d.IN_1, a);
  bind(d.IN_2, b);
  bind(d.DIVIDE, q);
  for (const Row& r : rows) {
    a = r.a;
    b = r.b;
    d.pass();
    EXPECT_EQ(q, r.q) << r.a << " / " << r.b;
  }
}

TEST(LibArith, MaxMinTiesAndNaNGiveTheSecondInput) {
  struct Row {
    float a, b, max, min;
  };
  // The results match a strict comparison that falls back to the second input when false: 0.0
  // against -0.0 gives -0.0 for both outputs, and NaN against 3 gives 3.
  const Row rows[] = {{1, 2, 2, 1}, {2, 1, 2, 1}, {0.0f, -0.0f, -0.0f, -0.0f}, {-0.0f, 0.0f, 0.0f, 0.0f},
                      {kNaN, 3, 3, 3}};
  AMax<2> mx;
  AMin<2> mn;
  float &a = test_cell(0.0f), &b = test_cell(0.0f), &omax = test_cell(0.0f), &omin = test_cell(0.0f);
  bind(mx.IN[0], a);
  bind(mx.IN[1], b);
  bind(mn.IN[0], a);
  bind(mn.IN[1], b);
  bind(mx.OUT, omax);
  bind(mn.OUT, omin);
  for (const Row& r : rows) {
    a = r.a;
    b = r.b;
    mx.pass();
    mn.pass();
    EXPECT_EQ(omax, r.max);
    // 0.0 == -0.0 holds, so the value check alone cannot tell which input a tie returned.
    EXPECT_EQ(std::signbit(omax), std::signbit(r.max)) << r.a << " " << r.b;
    EXPECT_EQ(omin, r.min);
    EXPECT_EQ(std::signbit(omin), std::signbit(r.min)) << r.a << " " << r.b;
  }
  b = kNaN;  // a NaN second input passes through
  a = 1;
  mx.pass();
  EXPECT_TRUE(std::isnan(omax));
}

TEST(LibArith, RealArithmeticIsSinglePrecisionAndUntested) {
  Add<3> add;
  Multiply<2> mul;
  Subtract sub;
  Absolute abs;
  Negate neg;
  Prop prop;
  auto& in = test_cells<float, 3>();
  // The order of the sum matters: floats near 1e8 are 8 apart, so the 1 is lost when added to 1e8,
  // while 1e8 - 1e8 + 1 would give 1.
  in[0] = 1e8f, in[1] = 1.0f, in[2] = -1e8f;
  float &o_add = test_cell(0.0f), &o_mul = test_cell(0.0f), &o_sub = test_cell(0.0f), &o_abs = test_cell(0.0f),
        &o_neg = test_cell(0.0f), &o_prop = test_cell(0.0f), &gain = test_cell(2.0f), &ref = test_cell(5.0f);
  for (int k = 0; k < 3; ++k) bind(add.IN[k], in[k]);
  bind(add.OUT, o_add);
  add.pass();
  EXPECT_EQ(o_add, 0.0f);  // 1e8 + 1 rounds back to 1e8 in single precision
  // Both factors read the same cell, so 1e30 is squared, and 1e60 is beyond the float range.
  bind(mul.IN[0], in[0]);
  bind(mul.IN[1], in[0]);
  bind(mul.OUT, o_mul);
  in[0] = 1e30f;
  mul.pass();
  EXPECT_EQ(o_mul, kInf);  // not replaced
  bind(sub.IN_1, in[1]);
  bind(sub.IN_2, in[2]);
  bind(sub.OUT, o_sub);
  in[2] = kNaN;
  sub.pass();
  EXPECT_TRUE(std::isnan(o_sub));
  bind(abs.IN, in[1]);
  bind(abs.OUT, o_abs);
  bind(neg.IN, in[1]);
  bind(neg.OUT, o_neg);
  in[1] = -2.5f;
  abs.pass();
  neg.pass();
  EXPECT_EQ(o_abs, 2.5f);
  EXPECT_EQ(o_neg, 2.5f);
  bind(prop.IN, in[1]);
  bind(prop.REF, ref);
  bind(prop.GAIN, gain);
  bind(prop.PROP, o_prop);
  prop.pass();
  EXPECT_EQ(o_prop, 15.0f);  // 2 * (5 - -2.5)
}

TEST(LibArith, IntegerArithmeticWraps) {
  IAdd<2> add;
  ISubtract sub;
  IMultiply<2> mul;
  std::int32_t &a = test_cell<std::int32_t>(2147483647), &b = test_cell<std::int32_t>(1),
               &o_add = test_cell<std::int32_t>(), &o_sub = test_cell<std::int32_t>(),
               &o_mul = test_cell<std::int32_t>();
  bind(add.IN[0], a);
  bind(add.IN[1], b);
  bind(add.OUT, o_add);
  bind(sub.IN_1, a);
  bind(sub.IN_2, b);
  bind(sub.OUT, o_sub);
  bind(mul.IN[0], a);
  bind(mul.IN[1], b);
  bind(mul.OUT, o_mul);
  // The blocks must wrap modulo 2^32, which plain signed arithmetic in C++ does not promise.
  // Below, the least value minus 1 gives 2147483647, and 65536 * 65536 is 2^32, whose low 32 bits
  // are 0.
  add.pass();
  EXPECT_EQ(o_add, std::numeric_limits<std::int32_t>::min());
  a = std::numeric_limits<std::int32_t>::min();
  sub.pass();
  EXPECT_EQ(o_sub, 2147483647);
  a = 65536;
  b = 65536;
  mul.pass();
  EXPECT_EQ(o_mul, 0);
  a = -3;
  b = 7;
  mul.pass();
  EXPECT_EQ(o_mul, -21);
}

float sum_product(const std::array<float, 2>& x) { return x[0] * x[1] + 1.0f; }

TEST(LibArith, CalculateReplacesNonFiniteResultsByZero) {
  Calculate<2> c;
  c.expr = sum_product;
  auto& in = test_cells<float, 2>();
  float& out = test_cell(7.0f);
  std::int32_t& alm = test_cell<std::int32_t>(1);
  bind(c.IN[0], in[0]);
  bind(c.IN[1], in[1]);
  bind(c.CALCULATE, out);
  bind(c.ALM, alm);
  // The third value is the expected output. The check is on the result, not the inputs: 1e30 and
  // 1e30 are finite, but their product overflows to infinity.
  const float rows[][3] = {{2, 3, 7}, {kNaN, 1, 0}, {kInf, 1, 0}, {1e30f, 1e30f, 0}, {-kInf, 0, 0}};
  for (const auto& r : rows) {
    in[0] = r[0];
    in[1] = r[1];
    c.pass();
    EXPECT_EQ(out, r[2]) << r[0] << " " << r[1];
    EXPECT_FALSE(std::signbit(out));
    EXPECT_EQ(alm, 0);
  }
}

TEST(LibConvert, RealToIntegerSaturatesAndTimesSplit) {
  AToInt ai;
  float& x = test_cell(0.0f);
  std::int32_t& i = test_cell<std::int32_t>();
  bind(ai.IN, x);
  bind(ai.OUT, i);
  // Fractions are cut toward zero, out-of-range values saturate and NaN gives the least integer. A
  // plain C++ cast is undefined for the last four values.
  const std::pair<float, std::int32_t> ints[] = {
      {2.9f, 2}, {-2.9f, -2}, {3e9f, 2147483647}, {-3e9f, -2147483647 - 1}, {kNaN, -2147483647 - 1}, {kInf, 2147483647}};
  for (auto [v, want] : ints) {
    x = v;
    ai.pass();
    EXPECT_EQ(i, want) << v;
  }
  struct Row {
    float s;
    std::int32_t sec;
    std::uint32_t usec;
  };
  // Seconds beyond the 32-bit millisecond range keep their own fraction (0 at
  // that magnitude), not that of a saturated count.
  const Row times[] = {{1.5f, 1, 500000}, {0.0234f, 0, 23000}, {12.75f, 12, 750000}, {1e7f, 10000000, 0}};
  // The fraction is cut to whole milliseconds: 0.0234 s is 23.4 ms and gives 23000 microseconds.
  AToT at;
  TimerValue& t = test_cell<TimerValue>();
  bind(at.IN, x);
  bind(at.OUT, t);
  for (const Row& r : times) {
    x = r.s;
    at.pass();
    EXPECT_EQ(t.sec, r.sec) << r.s;
    EXPECT_EQ(t.usec, r.usec) << r.s;
  }
  TToAn ta;
  float& back = test_cell(0.0f);
  bind(ta.IN, t);
  bind(ta.OUT, back);
  // This replaces the last result of at, which is not run again. 90.25 is exact in a float, so the
  // check can be for equality.
  t = {90, 250000};
  ta.pass();
  EXPECT_EQ(back, 90.25f);
  TimeFields f;
  auto& fields = test_cells<float, 7>();
  bind(f.IN, t);
  bind(f.YEAR, fields[0]);
  bind(f.MONTH, fields[1]);
  bind(f.DAY, fields[2]);
  bind(f.HOUR, fields[3]);
  bind(f.MIN, fields[4]);
  bind(f.SEC, fields[5]);
  bind(f.MICROSEC, fields[6]);
  t = {2 * 86400 + 3 * 3600 + 4 * 60 + 5, 600000};  // a duration: 2 d 3 h 4 min 5 s
  f.pass();
  // The duration is read as a time since the start of 1970, where days and months count from 1, so
  // two whole days give day 3.
  const float want[7] = {1970, 1, 3, 3, 4, 5, 600000};
  for (int k = 0; k < 7; ++k) EXPECT_EQ(fields[k], want[k]) << k;
}

TEST(LibNames, TextCopyStopsAfterTheTerminator) {
  SName s;
  Text40 &in = test_cell<Text40>(), &out = test_cell<Text40>();
  // SPEED fills bytes 0 to 4 and its terminator byte 5, so byte 6 is the first that must keep this
  // mark.
  std::memset(out.c, 'x', sizeof out.c);
  std::strcpy(in.c, "SPEED");
  bind(s.IN, in);
  bind(s.S_NAME, out);
  s.pass();
  EXPECT_STREQ(out.c, "SPEED");
  EXPECT_EQ(out.c[6], 'x');  // the bytes after the terminator are not touched
}

}  // namespace
