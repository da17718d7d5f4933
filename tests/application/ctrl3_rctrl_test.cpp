// The control-mode transition conditions: every one of the 67 conditions
// made true by each of its set inputs and false by each of its resets, a few
// rows checked against the transition table by hand, and the chart's
// priorities with the speed-control chart itself.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "application/aux_control/rctrl_table.h"
#include "tests/application/ctrl3_bench.h"

namespace {

constexpr const char* kInhibit = "RCTRL.CTRL_INHIB.NAND";

struct Ctrl3Conditions : ::testing::Test {
  Ctrl3Bench b{sheets_named({"RCTRL"})};
  Ctrl3Conditions() { start_complete(true); }
  void start_complete(bool done) { b.set("SPDC.A08_STEP.SFC_STEP", done); }
  // Drives a pin of a term: the inhibit through the start sequence's step.
  void drive(const std::string& pin, bool v) {
    if (pin == kInhibit)
      start_complete(!v);
    else
      b.set(pin, v);
  }
  bool condition(const std::string& name) {
    b.run_ms(160);
    return b.on("RCTRL." + name + ".B_ACTION");
  }
};

// The tunables and pins of one side of a row, expanded.
struct Side {
  std::vector<std::string> pins, inverted, tunables, unused;
};
Side expand(const rctrl::Row& row, const std::vector<const char*>& terms) {
  Side s;
  for (const char* t : terms) {
    const std::string term = t;
    const std::string own = std::string("RCTRL.") + row.name + ".";
    if (term.rfind("IN_", 0) == 0 || term.rfind("RST_", 0) == 0) {
      if (term.back() == '-')
        s.unused.push_back(own + term.substr(0, term.size() - 1));
      else
        s.tunables.push_back(own + term);
    } else if (term[0] == '!') {
      s.inverted.push_back(term.substr(1));
    } else {
      for (const std::string& p : rctrl::pins_of(term)) s.pins.push_back(p);
    }
  }
  return s;
}

TEST_F(Ctrl3Conditions, EachConditionIsSetByEachSetInputAndClearedByEachReset) {
  ASSERT_EQ(rctrl::rows().size(), 67u);
  for (const rctrl::Row& row : rctrl::rows()) {
    SCOPED_TRACE(row.name);
    const Side set = expand(row, row.set), reset = expand(row, row.reset);
    // Nothing true: only a condition on a negated input holds, until one of
    // its resets does.
    EXPECT_EQ(condition(row.name), !set.inverted.empty());
    if (!set.inverted.empty())
      for (const std::string& r : reset.pins) {
        drive(r, true);
        EXPECT_FALSE(condition(row.name)) << "reset by " << r;
        drive(r, false);
      }
    for (const std::string& p : set.inverted) {
      drive(p, true);
      EXPECT_FALSE(condition(row.name)) << p;
    }
    const auto each_set = [&](auto&& check) {
      for (const std::string& p : set.pins) {
        drive(p, true);
        check(p);
        drive(p, false);
      }
      for (const std::string& p : set.tunables) {
        b.write(p, 1);
        check(p);
        b.write(p, 0);
      }
    };
    each_set([&](const std::string& p) {
      EXPECT_TRUE(condition(row.name)) << p;
      for (const std::string& r : reset.pins) {
        drive(r, true);
        EXPECT_FALSE(condition(row.name)) << p << " reset by " << r;
        drive(r, false);
      }
      for (const std::string& r : reset.tunables) {
        b.write(r, 1);
        EXPECT_FALSE(condition(row.name)) << p << " reset by " << r;
        b.write(r, 0);
      }
    });
    for (const std::string& p : set.unused) {
      b.write(p, 1);
      for (const std::string& q : set.inverted) drive(q, true);
      EXPECT_FALSE(condition(row.name)) << p << " takes no part";
      for (const std::string& q : set.inverted) drive(q, false);
      b.write(p, 0);
    }
    for (const std::string& p : set.inverted) drive(p, false);
    EXPECT_EQ(b.get("RCTRL." + std::string(row.name) + ".ACT_OUT"), 1);
  }
}

TEST_F(Ctrl3Conditions, RowsFollowTheTransitionTable) {
  // A few rows written out from the table: the exhaust entry is held back
  // only by its own barred pins; the remote cascade entry by both tunables
  // and the remote inhibit; the remote speed return by the enable alone.
  const struct {
    const char* name;
    std::vector<std::string> set_pins, reset_pins;
  } rows[] = {
      {"B00_C5",
       {"IFACE_OUT_EXH.EXH_EN_CTL.B_NAME"},
       {"IFACE_OUT_EXH.INHIBITED.B_NAME", "IFACE_OUT_EXH.NOT_USED.B_NAME", "IFACE_OUT_EXH.EXH_IS_LIMITER.B_NAME"}},
      {"B02_C4", {"IFACE_OUT_CASC.RMT_CAS_EN.B_NAME"}, {"RMT_CAS_EN.RCASC_IH.LATCH1"}},
      {"B01_C4", {"RMT_ENBL.DISABLED.NOT", "RMT_ENBL.RMT_SP_INH.LATCH1"}, {"RMT_ENBL.RMT_SPD_KW_SW.B_SW"}},
      {"B03_C4", {"CASC_ENBL.DISABLED.NOT", "CASC_ENBL.INHIBITED.LATCH1"}, {"SPDC.B00_STEP.SFC_STEP", "SPDC.B02_STEP.SFC_STEP"}},
      {"B08_C7",
       {"IFACE_OUT_INL.INL_EN_CTL.B_NAME"},
       {"IFACE_OUT_INL.INHIBITED.B_NAME", "IFACE_OUT_INL.NOT_USED.B_NAME", "IFACE_OUT_INL.INL_IS_LIMITER.B_NAME"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    for (const std::string& p : row.set_pins) {
      drive(p, true);
      EXPECT_TRUE(condition(row.name)) << p;
      for (const std::string& r : row.reset_pins) {
        drive(r, true);
        EXPECT_FALSE(condition(row.name)) << r;
        drive(r, false);
      }
      drive(p, false);
    }
  }
  // Entering exhaust control from B00 is not held back by an incomplete
  // start; every other entry is.
  start_complete(false);
  drive("IFACE_OUT_EXH.EXH_EN_CTL.B_NAME", true);
  drive("IFACE_OUT_AUX.AUX_EN_CTL.B_NAME", true);
  EXPECT_TRUE(condition("B00_C5"));
  EXPECT_FALSE(condition("B00_C3"));
  // With CTRL_INHIB.IN_2 cleared nothing is held back.
  b.write("RCTRL.CTRL_INHIB.IN_2", 0);
  EXPECT_TRUE(condition("B00_C3"));
  EXPECT_FALSE(b.on(kInhibit));
}

// The speed-control chart with the conditions: one step active at a time,
// changed at the end of the pass by the first true condition of the step.
struct Ctrl3Chart : ::testing::Test {
  Ctrl3Bench b{sheets_named({"RCTRL", "SPDC"})};
  const char* steps[10] = {"B00", "B01", "B02", "B03", "B04", "B05", "B06", "B07", "B08", "B09"};
  void activate(int n) {
    for (int k = 0; k < 10; ++k) b.set(std::string("SPDC.") + steps[k] + "_STEP.SFC_STEP", k == n);
  }
  int active() const {
    int found = -1;
    for (int k = 0; k < 10; ++k)
      if (b.on(std::string("SPDC.") + steps[k] + "_STEP.SFC_STEP")) {
        EXPECT_EQ(found, -1) << "two steps active";
        found = k;
      }
    return found;
  }
  int after_one_pass(int from) {
    activate(from);
    b.run_passes(RateGroup::R160);
    return active();
  }
};

TEST_F(Ctrl3Chart, LowerNumberedConditionsWinAndAnIncompleteStartReturnsToSpeedControl) {
  b.run_ms(320);
  ASSERT_EQ(active(), 0);
  // Defaults and the start sequence not complete: every mode returns to B00.
  for (int n = 1; n < 10; ++n) {
    EXPECT_TRUE(b.on(std::string("RCTRL.") + steps[n] + "_C1.B_ACTION")) << steps[n];
    EXPECT_EQ(after_one_pass(n), 0) << steps[n];
  }
  // From B00 only the exhaust entry fires, and B08 returns next pass.
  for (const char* on : {"RMT_ENBL.RMT_SPD_KW_SW.B_SW", "IFACE_OUT_CASC.ENABLED.B_NAME",
                          "IFACE_OUT_AUX.AUX_EN_CTL.B_NAME", "IFACE_OUT_INL.INL_EN_CTL.B_NAME"})
    b.set(on, 1);
  EXPECT_EQ(after_one_pass(0), 0);
  b.set("IFACE_OUT_EXH.EXH_EN_CTL.B_NAME", 1);
  EXPECT_EQ(after_one_pass(0), 8);
  b.run_passes(RateGroup::R160);
  EXPECT_EQ(active(), 0);
  b.set("IFACE_OUT_EXH.EXH_EN_CTL.B_NAME", 0);

  // The start sequence complete (inhibit off): in B02 with the remote speed
  // setpoint and the auxiliary controller on, remote speed wins.
  b.write("RCTRL.CTRL_INHIB.IN_2", 0);
  EXPECT_EQ(after_one_pass(2), 1);
  // In B03 with the cascade disabled and the remote cascade enable dropped
  // in the same pass: back to B00, not B02.
  for (const char* off : {"RMT_ENBL.RMT_SPD_KW_SW.B_SW", "IFACE_OUT_CASC.ENABLED.B_NAME",
                          "IFACE_OUT_AUX.AUX_EN_CTL.B_NAME", "IFACE_OUT_INL.INL_EN_CTL.B_NAME"})
    b.set(off, 0);
  b.set("CASC_ENBL.DISABLED.NOT", 1);
  b.set("IFACE_OUT_CASC.RMT_CAS_EN.B_NAME", 0);
  EXPECT_EQ(after_one_pass(3), 0);
  // Only the remote cascade enable dropped: back to cascade control.
  b.set("CASC_ENBL.DISABLED.NOT", 0);
  EXPECT_EQ(after_one_pass(3), 2);
  // A remote-setpoint inhibit alone does not leave remote speed control.
  b.set("RMT_ENBL.RMT_SPD_KW_SW.B_SW", 1);
  b.set("RMT_ENBL.RMT_SP_INH.LATCH1", 1);
  EXPECT_EQ(after_one_pass(1), 1);
  // A controller configured as a limiter never enters its mode.
  b.set("RMT_ENBL.RMT_SPD_KW_SW.B_SW", 0);
  b.set("RMT_ENBL.RMT_SP_INH.LATCH1", 0);
  b.set("RMT_ENBL.DISABLED.NOT", 0);
  b.set("IFACE_OUT_AUX.AUX_EN_CTL.B_NAME", 1);
  b.set("IFACE_OUT_AUX.AUX_IS_LIMITER.B_NAME", 1);
  EXPECT_EQ(after_one_pass(0), 0);
  b.set("IFACE_OUT_AUX.AUX_IS_LIMITER.B_NAME", 0);
  EXPECT_EQ(after_one_pass(0), 4);
}

}  // namespace
