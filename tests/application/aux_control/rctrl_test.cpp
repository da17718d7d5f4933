// The remote setpoints' and the control-mode conditions' sheets link with
// the whole application; the stubs they leave are exactly the pins of sheets
// not built yet; their settings carry the operators' defaults, limits, items
// and levels; their pieces run in their task functions.
//
// The control-mode transition conditions: every one of the 67 conditions
// made true by each of its set inputs and false by each of its resets, a few
// rows checked against the transition table by hand, and the chart's
// priorities with the speed-control chart itself.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "application/aux_control/rctrl_table.h"
#include "support/link_checks.h"
#include "tests/application/aux_control/aux_control.h"

namespace {

struct Pins {
  std::unique_ptr<AppDecl> app = declare_sheets(all_sheets());
  std::map<std::string, std::pair<const BlockDecl*, const PinDecl*>> by_name;
  Pins() {
    for (const auto& c : app->categories())
      for (const auto& b : c->blocks())
        for (const PinDecl& p : b->pins) by_name[c->path() + "." + b->name + "." + p.name] = {b.get(), &p};
  }
};

TEST(Ctrl3Link, SettingsCarryTheirDefaultsLimitsItemsAndLevels) {
  constexpr RateGroup R80 = RateGroup::R80, R160 = RateGroup::R160;
  const struct {
    const char* pin;
    double init, min, max;
    const char* item;
    int level;
    RateGroup group;
  } rows[] = {
      {"REMOTE_AUX.RMT_AUX_MN.TUNE", 0, -20000, 20000, "QT_RMT_SP_MIN", 2, R160},
      {"REMOTE_AUX.RMT_AUX_MX.TUNE", 0, -20000, 20000, "QT_RMT_SP_MAX", 2, R160},
      {"REMOTE_AUX.RMT_AUX_L.LAG_TAU", 0, 0, 10, "QT_RMT_LAGTAU", 2, R80},
      {"RMT_CAS.RMT_CAS_MX.TUNE", 0, -20000, 20000, "QT_RMT_SP_MAX", 2, R160},
      {"RMT_CAS.RMT_CASC_L.LAG_TAU", 0, 0, 10, "QT_RMT_LAGTAU", 2, R80},
      {"REMOTE_EXH.RMT_EXH_MN.TUNE", 0, -20000, 20000, "QT_RMT_SP_MIN", 2, R160},
      {"REMOTE_EXT.RMT_EXT_L.LAG_TAU", 0, 0, 10, "QT_RMT_LAGTAU", 2, R80},
      {"REMOTE_INL.RMT_INL_MX.TUNE", 0, -20000, 20000, "QT_RMT_SP_MAX", 2, R160},
      {"REMOTE_EXT_DMD.RMT_EXT_MN.TUNE", 0, -20000, 20000, "QT_RMT_SP_MIN", 2, R160},
      {"IFACE_IN_CASC.RMT_DB.IN", 0, 0, 500, "QT_RMT_DB", 2, R160},
      {"RMT_AUX_EN.MATCH_WINDOW.IN_2", 0.0005, -0.01, 0.01, "", 0, R80},
      {"RMT_EXT_DMD_EN.MATCH_WINDOW.IN_2", 0.0005, -0.01, 0.01, "", 0, R80},
      {"REMOTE.MATCH_WINDOW.IN_2", 0.0005, -0.01, 0.01, "", 0, R80},
      {"REMOTE.N_MCH_RATE.TUNE", 15, 0.0099, 1000, "QT_RMT_SPD_N_MTCH_RT", 2, R160},
      {"REMOTE.N_MCH_KW_RATE.TUNE", 15, 0.0099, 33333, "QT_N_MCH_KW_RATE", 2, R160},
      {"RMT_SETPT.MIN_SPD.TUNE", 0, -1e38, 1e38, "QT_RMT_SP_MIN", 2, R160},
      {"RMT_SETPT.MAX_SPD.TUNE", 0, -1e38, 1e38, "QT_RMT_SP_MAX", 2, R160},
      {"RMT_SETPT.MIN_RMT_KW.TUNE", 0, -1e38, 1e38, "QT_MIN_RMT_KW", 2, R160},
      {"RMT_SETPT.MAX_RMT_KW.TUNE", 0, -1e38, 1e38, "QT_MAX_RMT_KW", 2, R160},
  };
  Pins p;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.pin);
    const auto it = p.by_name.find(row.pin);
    ASSERT_NE(it, p.by_name.end());
    const auto& [block, pin] = it->second;
    EXPECT_TRUE(pin->tunable && pin->saved);
    EXPECT_DOUBLE_EQ(pin->init, row.init);
    ASSERT_TRUE(pin->extra);
    EXPECT_FLOAT_EQ(static_cast<float>(pin->extra->min), static_cast<float>(row.min));
    EXPECT_FLOAT_EQ(static_cast<float>(pin->extra->max), static_cast<float>(row.max));
    EXPECT_EQ(pin->extra->service.item, row.item);
    EXPECT_EQ(pin->extra->service.write_level, row.level);
    EXPECT_EQ(block->group, row.group);
  }
  // Booleans: the inhibit lists' resets, the spare inputs, the entered
  // setpoint's permission, the conditions' tunables.
  const std::pair<const char*, bool> switches[] = {
      {"RMT_AUX_EN.RAUX_IH.RST", true},         {"RMT_CAS_EN.RCASC_IH.RST", true},
      {"RMT_EXH_EN.REXH_IH.RST", true},         {"RMT_EXT_EN.REXT_IH.RST", true},
      {"RMT_INL_EN.RINL_IH.RST", true},         {"RMT_ENBL.RMT_SP_INH.RST", true},
      {"RMT_AUX_EN.OR_DISABLE.IN_9", false},    {"RMT_CAS_EN.OR_DISABLE.IN_11", false},
      {"RMT_EXH_EN.OR_DISABLE.IN_9", false},    {"RMT_EXT_EN.OR_DISABLE.IN_8", false},
      {"RMT_INL_EN.OR_DISABLE.IN_9", false},    {"RMT_EXT_DMD_EN.OR_DISABLE.IN_8", false},
      {"RMT_AUX_EN.OR_ENABLE.IN_4", false},     {"RMT_ENBL.OR_ENABLE.IN_4", false},
      {"RMT_ENBL.OR_DISABLE.IN_6", false},      {"RMT_ENBL.OR_DISABLE_KW.IN_6", false},
      {"RMT_ENBL.OR_ENABLE_KW.IN_4", false},    {"REMOTE.ENTR_ENBL.IN_7", true},
      {"RCTRL.CTRL_INHIB.IN_2", true},          {"RCTRL.B00_C1.IN_2", false},
      {"RCTRL.B01_C5.IN_3", false},             {"RCTRL.B02_C4.RST_2", false},
      {"RCTRL.B03_C5.IN_2", false},             {"RCTRL.B09_C1.RST_1", false},
      {"IFACE_IN_CASC.RMT_CAS_ENBL.IN", false}, {"IFACE_IN_CASC.RMT_CAS_DIS.IN", false},
  };
  for (const auto& [name, init] : switches) {
    SCOPED_TRACE(name);
    const auto it = p.by_name.find(name);
    ASSERT_NE(it, p.by_name.end());
    EXPECT_TRUE(it->second.second->tunable && it->second.second->saved);
    EXPECT_EQ(it->second.second->init, init);
  }
  // The condition blocks' tunables are exactly those of the transition
  // table: 31 set inputs (IN_2, IN_3) and 15 resets (RST_1, RST_2).
  int set_tunables = 0, reset_tunables = 0;
  for (const auto& [name, bp] : p.by_name) {
    if (name.rfind("RCTRL.B", 0) != 0 || !bp.second->tunable) continue;
    const std::string pin = bp.second->name;
    (pin.rfind("RST_", 0) == 0 ? reset_tunables : set_tunables)++;
  }
  EXPECT_EQ(set_tunables, 31);
  EXPECT_EQ(reset_tunables, 15);
}

TEST(Ctrl3Link, PiecesRunInTheirTaskFunctionsInTheirOrder) {
  const LinkReport r = test_support::link_whole_application();
  ASSERT_TRUE(r.ok());
  const auto at = test_support::pass_order_positions();
  test_support::expect_in_tasks(at, {
      {"RMT_CAS_EN.OR_DISABLE", "_R80_TASK_4"},       {"RMT_CAS.CAS_RMT:REMOTE", "_R80_TASK_4"},
      {"RMT_SETPT.RMT_KW_SP", "_R80_TASK_8"},         {"RMT_ENBL.RMT_KW_CF:ENABLED_KW", "_R80_TASK_8"},
      {"REMOTE.N_MTCH_RTE", "_R80_TASK_8"},           {"RMT_EXH_EN.N_MTCH_RTE", "_R80_TASK_11"},
      {"REMOTE_EXT.EXT_RMT:REMOTE", "_R80_TASK_11"},       {"RMT_INL_EN.RINL_IH", "_R80_TASK_13"},
      {"RMT_EXT_DMD_EN.N_MTCH_RTE", "_R80_TASK_13"},  {"IFACE_OUT_CASC.RMT_CAS_EN", "_R80_TASK_20"},
      {"RMT_AUX_EN.N_MTCH_RTE", "_R80_TASK_46"},      {"REMOTE.REMOTE", "_R160_TASK_55"},
      {"RMT_EXT_DMD_EN.OR_ENABLE", "_R160_TASK_55"},  {"RMT_EXT_EN.OR_ENABLE", "_R160_TASK_55"},
      {"RMT_INL_EN.OR_ENABLE", "_R160_TASK_55"},      {"RMT_SETPT.MIN_GOV_PCT_LD", "_R160_TASK_55"},
      {"RMT_AUX_EN.OR_ENABLE", "_R160_TASK_92"},      {"RMT_CAS.RMT_CAS_MX", "_R160_TASK_92"},
      {"RMT_EXH_EN.OR_ENABLE", "_R160_TASK_95"},      {"REMOTE_EXT_DMD.RMT_EXT_MX", "_R160_TASK_95"},
      {"RMT_SETPT.MIN_LOAD", "_R160_TASK_96"},        {"REMOTE.RMT_RATE_SW", "_R160_TASK_96"},
      {"RMT_ENBL.RMT_SP_INH", "_R160_TASK_96"},       {"RCTRL.B09_C7", "_R160_TASK_129"},
  });
  const auto before = [&](const char* a, const char* b) { return test_support::runs_before(at, a, b); };
  // The remote value before the match window that reads it; the auxiliary
  // remote setpoint before the ramp that takes it; the enabled flag just before the
  // control-mode texts read it; the conditions in the table's order.
  EXPECT_TRUE(before("RMT_SETPT.RMT_KW_DB", "REMOTE.MATCH_WINDOW"));
  EXPECT_TRUE(before("REMOTE_AUX.AUX_RMT:REMOTE", "RMT_AUX_EN.MATCH_WINDOW"));
  EXPECT_TRUE(before("RMT_AUX_EN.N_MTCH_RTE", "AUX_SETPT.SETPT"));
  EXPECT_TRUE(before("IFACE_OUT_CASC.RMT_CAS_EN", "CONT_MESS_XT.RMT_CASC_ACT"));
  EXPECT_TRUE(before("REMOTE.REMOTE", "RMT_EXT_DMD_EN.OR_ENABLE"));
  EXPECT_TRUE(before("RMT_EXT_DMD_EN.OR_ENABLE", "RMT_EXT_EN.OR_ENABLE"));
  EXPECT_TRUE(before("RMT_INL_EN.OR_ENABLE", "RMT_SETPT.USE_MIN_LD"));
  EXPECT_TRUE(before("RCTRL.CTRL_INHIB", "RCTRL.B00_C1"));
  EXPECT_TRUE(before("RCTRL.B05_C7", "RCTRL.B06_C1"));
}

}  // namespace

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
