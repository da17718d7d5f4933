// Curves and text selectors, run on cells of their own.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "blocks/curves.h"
#include "blocks/texts.h"
#include "support/test_cells.h"

namespace {

// Runs a five-point curve and two text selectors through pins bound to cells, which the tests
// write before a pass and read after it. CurveCells holds the cells of one curve, and bind_curve
// must join them to the block before its first pass. The curve's segment cell carries over from
// pass to pass, so the order of the input rows is part of the first test.
template <VarType K> void bind(Pin<K>& pin, typename Pin<K>::value_type& cell) { pin.bind(&cell); }

// first and alm start at -1, so a 0 read later was written by the block. x and y have no
// initialiser and are filled before the first pass.
struct CurveCells {
  float out = 0, in = 0, x[5], y[5], tx[5], ty[5], ts[5];
  std::int32_t first = -1, alm = -1, seg = 0;
  Text40 rev{};
};

void bind_curve(Curves2<5>& c, CurveCells& v) {
  bind(c.CURVES_2, v.out);
  bind(c.FIRST_X_A, v.first);
  bind(c.LIMIT_ALM, v.alm);
  bind(c.REV_OUT, v.rev);
  bind(c.IN, v.in);
  bind(c.SEG, v.seg);
  for (int k = 0; k < 5; ++k) {
    bind(c.X[k], v.x[k]);
    bind(c.Y[k], v.y[k]);
    bind(c.TAB_X[k], v.tx[k]);
    bind(c.TAB_Y[k], v.ty[k]);
    bind(c.TAB_SLOPE[k], v.ts[k]);
  }
}

TEST(LibCurves, InterpolatesAndExtrapolatesBothEnds) {
  Curves2<5> c;
  CurveCells& v = test_cell<CurveCells>();
  bind_curve(c, v);
  // The slopes are 10, 5, 0 and 5, so an input of 100 goes on from the last point: 350 + 20 * 5 =
  // 450.
  const float x[5] = {0, 10, 20, 40, 80}, y[5] = {0, 100, 150, 150, 350};
  std::memcpy(v.x, x, sizeof x);
  std::memcpy(v.y, y, sizeof y);
  struct Row {
    float in, out;
    int seg;
  };
  // Segments are found from any remembered start, in both directions.
  const Row rows[] = {{5, 50, 0},   {79, 345, 3}, {10, 100, 0}, {10.5f, 102.5f, 1}, {-10, -100, 0},
                      {30, 150, 2}, {100, 450, 3}, {0, 0, 0},   {40, 150, 2},   {1e30f, 5e30f, 3}};
  // The order makes the search move both ways: 79 leaves segment 3, then 10 has to go back to 0.
  // An input equal to an inner point belongs to the segment below it.
  for (const Row& r : rows) {
    v.in = r.in;
    c.pass();
    EXPECT_FLOAT_EQ(v.out, r.out) << r.in;
    EXPECT_EQ(v.seg, r.seg) << r.in;
  }
  EXPECT_EQ(v.first, 0);
  EXPECT_EQ(v.alm, 0);
  EXPECT_EQ(v.ts[4], 0.0f);  // the last point's slope is not used
  EXPECT_EQ(v.rev.c[0], '\0');
  // Only the segment is checked for NaN: it must stay within 0 to 3.
  v.in = std::numeric_limits<float>::quiet_NaN();
  c.pass();
  EXPECT_GE(v.seg, 0);
  EXPECT_LE(v.seg, 3);
}

TEST(LibCurves, PointsOutOfOrderAreRepairedFromTheTop) {
  Curves2<5> c;
  CurveCells& v = test_cell<CurveCells>();
  bind_curve(c, v);
  struct Row {
    float x[5];
    float fixed[5];
    int first;
  };
  // first is the 1-based number of the lowest repaired point, or 0 when none is: 30 before 20 is
  // the third point.
  const Row rows[] = {
      {{5, 5, 5, 5, 5}, {4.996f, 4.997f, 4.998f, 4.999f, 5}, 1},
      {{0, 10, 30, 20, 40}, {0, 10, 19.999f, 20, 40}, 3},
      {{0, 10, 20, 30, 40}, {0, 10, 20, 30, 40}, 0},
  };
  for (const Row& r : rows) {
    std::memcpy(v.x, r.x, sizeof r.x);
    for (float& y : v.y) y = 1;
    c.pass();
    EXPECT_EQ(v.first, r.first);
    EXPECT_EQ(v.alm, r.first != 0 ? 1 : 0);
    float want = r.x[4];
    for (int k = 4; k >= 0; --k) {
      // Each point is compared with the repaired one above it, and equality counts as out of
      // order, so five 5s step down by 0.001 each. Repeating the float subtraction here allows an
      // exact check.
      if (k < 4 && !(r.x[k] < want)) want = want - 0.001f;
      else if (k < 4) want = r.x[k];
      EXPECT_EQ(v.tx[k], want) << k;
      EXPECT_NEAR(v.tx[k], r.fixed[k], 1e-4) << k;
    }
    EXPECT_EQ(v.x[0], r.x[0]);  // the inputs themselves are left as they are
  }
}

TEST(LibTexts, SelectorsCopyAtMost39CharactersZeroFilled) {
  BToStr<3> m;
  m.text = {"FIRST", "A TEXT OF EXACTLY FORTY-FIVE CHARACTERS !!!", "THIRD "};
  m.dflt = "None";
  Text40& out = test_cell<Text40>();
  std::int32_t& sel = test_cell<std::int32_t>();
  auto& in = test_cells<std::int32_t, 3>();
  bind(m.B_TO_STR, out);
  bind(m.MSG_SEL, sel);
  for (int k = 0; k < 3; ++k) bind(m.IN[k], in[k]);
  struct Row {
    std::int32_t in[3];
    int sel;
    std::string text;
  };
  // The lowest-numbered true input wins and sel is its 1-based number; 0 goes with the default
  // text.
  const Row rows[] = {{{0, 0, 0}, 0, "None"},
                      {{0, 1, 1}, 2, std::string("A TEXT OF EXACTLY FORTY-FIVE CHARACTERS !!!").substr(0, 39)},
                      {{0, 0, 1}, 3, "THIRD "},
                      {{1, 1, 1}, 1, "FIRST"}};
  for (const Row& r : rows) {
    std::memset(out.c, 'x', sizeof out.c);
    std::memcpy(in, r.in, sizeof in);
    m.pass();
    EXPECT_EQ(sel, r.sel);
    EXPECT_EQ(std::string(out.c), r.text);
    // Starts at the terminator, so any leftover x from the fill above fails.
    for (std::size_t k = r.text.size(); k < sizeof out.c; ++k) EXPECT_EQ(out.c[k], '\0') << k;
  }

  IToStr<2> t;
  t.text = {"Slow", "Fast"};
  t.dflt = "OFF";
  std::int32_t& n = test_cell<std::int32_t>();
  bind(t.IN, n);
  bind(t.I_TO_STR, out);
  // Texts are numbered from 1; 0, 3 and -1 fall outside the two entries and give the default.
  const std::pair<std::int32_t, const char*> ints[] = {{1, "Slow"}, {2, "Fast"}, {0, "OFF"}, {3, "OFF"}, {-1, "OFF"}};
  for (auto [v, want] : ints) {
    n = v;
    t.pass();
    EXPECT_STREQ(out.c, want) << v;
  }
}

}  // namespace
