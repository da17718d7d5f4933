// The Modbus scaling, local/remote and link-status sheets link with the whole
// application; the stubs they leave are exactly the pins of sheets not built
// yet; their settings carry their defaults, limits, items and levels; their
// pieces run in their task functions in their order.
//
// Local/remote selection on the bench: power-up in remote mode, the local
// and remote requests and their precedence, the permanent port enables, the
// contact edge pulses and the return to remote after a lasting display fault.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/link_checks.h"
#include "tests/application/links/links.h"

namespace {

TEST(Links5Link, SettingsCarryTheirDefaultsLimitsItemsAndLevels) {
  std::unique_ptr<AppDecl> app = declare_sheets(all_sheets());
  std::map<std::string, std::pair<const BlockDecl*, const PinDecl*>> pins;
  for (const auto& c : app->categories())
    for (const auto& b : c->blocks())
      for (const PinDecl& p : b->pins) pins[c->path() + "." + b->name + "." + p.name] = {b.get(), &p};
  const struct {
    const char* pin;
    double init, min, max;
    const char* item;
    int level;
  } rows[] = {
      {"MOD_SCALE.AUX_CHG_OS.DLY_TIME", 5, 0, 100, "", 0},   {"MOD_SCALE.CAS_CHG_OS.DLY_TIME", 5, 0, 100, "", 0},
      {"MOD_SCALE.EXT_CHG_OS.DLY_TIME", 5, 0, 100, "", 0},   {"MOD_SCALE.INL_CHG_OS.DLY_TIME", 5, 0, 100, "", 0},
      {"MOD_SCALE.EXH_CHG_OS.DLY_TIME", 5, 0, 100, "", 0},   {"MOD_SCALE.AUX_DLY.DLY_TIME", 2.5, 0, 10, "", 0},
      {"MOD_SCALE.CAS_DLY.DLY_TIME", 2.5, 0, 10, "", 0},     {"MOD_SCALE.EXT_DLY.DLY_TIME", 2.5, 0, 10, "", 0},
      {"MOD_SCALE.INL_DLY.DLY_TIME", 2.5, 0, 10, "", 0},     {"MOD_SCALE.EXH_DLY.DLY_TIME", 2.5, 0, 10, "", 0},
      {"MOD_SPD_SP.M1_SMP_TUN.TUNE", 0, -10, 20000, "", 0},  {"RMT_LOCAL.DISPLAY_FLT_DELAY.DLY_TIME", 300, 150, 600, "", 0},
      {"RMT_LOCAL.PWRUP_OS.DLY_TIME", 2, 0.5, 5, "", 0},     {"RMT_LOCAL.MOD1_ENB.IN", 0, 0, 0, "QT_MOD1_ENB", 2},
      {"RMT_LOCAL.MOD2_ENB.IN", 0, 0, 0, "QT_MOD2_ENB", 2},  {"RMT_LOCAL.MOD3_ENB.IN", 0, 0, 0, "QT_MOD3_ENB", 2},
      {"RMT_LOCAL.LOCAL_ENBL.IN", 0, 0, 0, "QT_LOCAL_ENBL", 0}, {"RMT_LOCAL.RMT_ENBL.IN", 0, 0, 0, "QT_RMT_ENBL", 0},
      {"RMT_LOCAL.DIS_RMT_LC.IN_4", 0, 0, 0, "", 0},         {"RMT_LOCAL.USE_LCL_RMT_RST.IN_2", 1, 0, 0, "", 0},
      {"RMT_LOCAL.PWRUP_OS.TRIGGER", 1, 0, 0, "", 0},        {"MOD_SPD_SP.RST_M1.IN_3", 0, 0, 0, "", 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.pin);
    const auto it = pins.find(row.pin);
    ASSERT_NE(it, pins.end());
    const PinDecl* pin = it->second.second;
    EXPECT_TRUE(pin->tunable && pin->saved);
    EXPECT_DOUBLE_EQ(pin->init, row.init);
    if (pin->type == VarType::Bool) {
      const std::string item = pin->extra ? pin->extra->service.item : "";
      const int level = pin->extra ? pin->extra->service.write_level : 0;
      EXPECT_EQ(item, row.item);
      EXPECT_EQ(level, row.level);
      continue;
    }
    ASSERT_TRUE(pin->extra);
    EXPECT_FLOAT_EQ(static_cast<float>(pin->extra->min), static_cast<float>(row.min));
    EXPECT_FLOAT_EQ(static_cast<float>(pin->extra->max), static_cast<float>(row.max));
  }
}

TEST(Links5Link, PiecesRunInTheirTaskFunctionsInTheirOrder) {
  const LinkReport r = test_support::link_whole_application();
  ASSERT_TRUE(r.ok());
  const auto at = test_support::pass_order_positions();
  test_support::expect_in_tasks(at, {
      {"MOD_SCALE.INL_CHG_OS", "_R160_TASK_94"},    {"MOD_SCALE.INL_MOD1", "_R160_TASK_94"},
      {"MOD_SPD_SP.M1_SMP_TUN", "_R160_TASK_94"},   {"MOD_SPD_SP.ENTRD_MUX", "_R160_TASK_94"},
      {"MOD_SCALE.INL_PRCT", "_R160_TASK_125"},     {"MOD_SCALE.SPD_PRCT", "_R160_TASK_125"},
      {"MPU.SPD_MONTOR", "_R160_TASK_125"},         {"MPU_OVRD.CSTOP_OVRD", "_R160_TASK_125"},
      {"MOD_SCALE.VLV_100", "_R80_TASK_53"},        {"MOD_SCALE.V2LV_100", "_R80_TASK_53"},
      {"MOD_SPD_SP.STEP_SP_LMT", "_R40_TASK_9"},    {"RMT_LOCAL.MOD1_ENB", "_R160_TASK_55"},
      {"RMT_LOCAL.RMT_SEL", "_R160_TASK_55"},       {"MOD.USE_MOD", "_R160_TASK_119"},
      {"MOD_LNK_STAT.LNK2_ERR", "_R160_TASK_119"},  {"MODBUS1.LNK3_ALM", "_R160_TASK_119"},
      {"MOD_BW.DLY_ON", "_R160_TASK_119"},          {"MOD_IO.ACT2_100", "_R160_TASK_119"},
      {"MOD_LNK_STAT.LNK_ERR", "_R160_TASK_123"},   {"MOD_LNK_STAT.ALL_LNK_FAIL", "_R160_TASK_123"},
      {"MOD_MSG.UNITS", "_R160_TASK_123"},          {"MOD_LNK_STAT.RST_MODBUS", "_R80_TASK_44"},
  });
  const auto before = [&](const char* a, const char* b) { return test_support::runs_before(at, a, b); };
  // The port flags before the enables that read them, the enables before the
  // requests, the Modbus enable before the hold-off's input; each network
  // port's arming right after its error flag; the pulse copies before all
  // ports failed; the Modbus values before the speed monitor.
  EXPECT_TRUE(before("MOD.PORT3_USED", "RMT_LOCAL.MOD1_ENB"));
  EXPECT_TRUE(before("RMT_LOCAL.ANY_MOD_EN", "RMT_LOCAL.PWRUP_OS"));
  EXPECT_TRUE(before("RMT_LOCAL.RMT_SEL", "MOD_BW.NOT_USED"));
  EXPECT_TRUE(before("MOD.USE_MOD", "MOD_BW.DLY_ON"));
  EXPECT_TRUE(before("MOD_LNK_STAT.LNK2_ERR", "MODBUS1.N_LNK2_ERR"));
  EXPECT_EQ(at.at("MOD_LNK_STAT.LNK2_ERR").second + 1, at.at("MODBUS1.N_LNK2_ERR").second);
  EXPECT_EQ(at.at("MOD_LNK_STAT.LNK3_ERR").second + 1, at.at("MODBUS1.N_LNK3_ERR").second);
  EXPECT_TRUE(before("MODBUS1.LNK3_ALM", "MOD_IO.ACT1_100"));
  EXPECT_TRUE(before("MOD_LNK_STAT.LNK3_ALM", "MOD_LNK_STAT.MOD1_ALL_LNK_FLD"));
  EXPECT_TRUE(before("MOD_SCALE.SPD_PRCT", "MPU.SPDDIV2"));
  EXPECT_TRUE(before("MOD_SCALE.INL_MOD1", "MOD_SPD_SP.M1_SMP_TUN"));
}

}  // namespace

namespace {

std::string rl(const std::string& pin) { return "RMT_LOCAL." + pin; }

// Link 1 in use on ports 1 and 2, contact edge pulses of 0.3 s.
struct Local {
  Links5Bench t;
  Local() {
    t.set("MOD.USE_MOD.B_NAME", 1);
    t.set("MOD.PORT1_USED.B_NAME", 1);
    t.set("MOD.PORT2_USED.B_NAME", 1);
    t.set("MAIN.E_D_PLS.A_NAME", 0.3);
  }
  double get(const std::string& pin) { return t.get(rl(pin)); }
};

// In the first pass the mode of the previous pass is 0, so only permanent
// enables stand; the power-up pulse selects remote and the enables follow
// from the second pass.
TEST(Links5Local, PowerUpSelectsRemoteFromTheSecondPass) {
  Local l;
  l.t.set("RMT_LOCAL.MOD3_ENB.IN", 1);
  l.t.set("MOD.PORT3_USED.B_NAME", 1);
  l.t.passes();
  EXPECT_EQ(l.get("REMOTE_MODE.B_NAME"), 1);
  EXPECT_EQ(l.get("SEL_MOD1.B_SW"), 0);
  EXPECT_EQ(l.get("SEL_MOD3.B_SW"), 1);
  EXPECT_EQ(l.get("ANY_MOD_EN.OR"), 1);  // port 3 always enabled
  EXPECT_EQ(l.get("SEL_CONT.B_SW"), 0);
  EXPECT_EQ(l.get("DSBL_DI.NOT"), 1);
  EXPECT_EQ(l.get("LOCAL_MODE.B_NAME"), 1);
  EXPECT_EQ(l.get("MOD3_ENB.B_NAME"), 1);
  l.t.passes();
  EXPECT_EQ(l.get("RMT_SEL_Z.ZMINUS1_B"), 1);
  for (const char* pin : {"SEL_MOD1.B_SW", "SEL_MOD2.B_SW", "MOD1_EN_USED.AND", "MOD2_EN_USED.AND",
                          "MOD1_ENABLED.B_NAME", "SEL_CONT.B_SW"})
    EXPECT_EQ(l.get(pin), 1) << pin;
  EXPECT_EQ(l.get("LOCAL_MODE.B_NAME"), 0);
  EXPECT_EQ(l.get("DSBL_DI.NOT"), 0);
}

// Requests held for one pass from remote mode, with the local/remote function
// configured or not and link 1 in use or not.
TEST(Links5Local, RequestsAsATable) {
  struct Case {
    const char* what;
    int use_lcl_rmt, use_mod, coil40, coil39, local, remote, local4;
    int remote_after;
  };
  const Case cases[] = {
      {"coil 40, function not configured", 0, 1, 1, 0, 0, 0, 0, 1},
      {"service local, function not configured", 0, 1, 0, 0, 1, 0, 0, 1},
      {"coil 40", 1, 1, 1, 0, 0, 0, 0, 0},
      {"coil 40, link not in use", 1, 0, 1, 0, 0, 0, 0, 1},
      {"service local", 1, 1, 0, 0, 1, 0, 0, 0},
      {"spare local input", 1, 1, 0, 0, 0, 0, 1, 0},
      {"coil 40 and coil 39: remote wins", 1, 1, 1, 1, 0, 0, 0, 1},
      {"service local and remote: remote wins", 1, 1, 0, 0, 1, 1, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Local l;
    l.t.set("BI_MUX.LOCAL_RMT_CONT.B_NAME", 1);  // contact closed: no edge
    l.t.set("CNFG_OPERATE.USE_LCL_RMT.B_NAME", c.use_lcl_rmt);
    l.t.set("MOD.USE_MOD.B_NAME", c.use_mod);
    l.t.passes(20);  // past the power-up pulse
    ASSERT_EQ(l.get("REMOTE_MODE.B_NAME"), 1);
    l.t.set("MOD.MOD1.BW_V_40", c.coil40);
    l.t.set("MOD.MOD1.BW_V_39", c.coil39);
    l.t.set("RMT_LOCAL.LOCAL_ENBL.IN", c.local);
    l.t.set("RMT_LOCAL.RMT_ENBL.IN", c.remote);
    l.t.set("RMT_LOCAL.DIS_RMT_LC.IN_4", c.local4);
    l.t.passes();
    EXPECT_EQ(l.get("REMOTE_MODE.B_NAME"), c.remote_after);  // the latch in the same pass
    l.t.set("MOD.MOD1.BW_V_40", 0);
    l.t.set("MOD.MOD1.BW_V_39", 0);
    l.t.set("RMT_LOCAL.LOCAL_ENBL.IN", 0);
    l.t.set("RMT_LOCAL.RMT_ENBL.IN", 0);
    l.t.set("RMT_LOCAL.DIS_RMT_LC.IN_4", 0);
    l.t.passes();
    // The enables follow from the next pass; a mode held without requests.
    EXPECT_EQ(l.get("REMOTE_MODE.B_NAME"), c.remote_after);
    EXPECT_EQ(l.get("ANY_MOD_EN.OR"), c.remote_after);
    EXPECT_EQ(l.get("SEL_CONT.B_SW"), c.remote_after);
    EXPECT_EQ(l.get("LOCAL_MODE.B_NAME"), 1 - c.remote_after);
  }
}

// In local mode a port with its permanent enable and the contacts with theirs
// stay enabled; coil 39 returns to remote.
TEST(Links5Local, PermanentEnablesHoldInLocalMode) {
  Local l;
  l.t.set("BI_MUX.LOCAL_RMT_CONT.B_NAME", 1);
  l.t.set("CNFG_OPERATE.USE_LCL_RMT.B_NAME", 1);
  l.t.set("RMT_LOCAL.MOD2_ENB.IN", 1);
  l.t.set("S_LCL_RMT.S2.B_NAME", 1);
  l.t.passes(20);
  l.t.set("MOD.MOD1.BW_V_40", 1);
  l.t.passes(2);
  l.t.set("MOD.MOD1.BW_V_40", 0);
  EXPECT_EQ(l.get("REMOTE_MODE.B_NAME"), 0);
  EXPECT_EQ(l.get("SEL_MOD1.B_SW"), 0);
  EXPECT_EQ(l.get("SEL_MOD2.B_SW"), 1);
  EXPECT_EQ(l.get("ANY_MOD_EN.OR"), 1);
  EXPECT_EQ(l.get("SEL_CONT.B_SW"), 1);
  l.t.set("MOD.MOD1.BW_V_39", 1);
  l.t.passes();
  EXPECT_EQ(l.get("REMOTE_MODE.B_NAME"), 1);
}

// The contact closes for one pass and opens again: the remote pulse lasts
// that pass only, then the local pulse runs for at most E_D_PLS (two passes).
TEST(Links5Local, ContactPulsesEndOnTheOppositeEdge) {
  Local l;
  l.t.set("CNFG_OPERATE.USE_LCL_RMT.B_NAME", 1);
  l.t.passes(20);  // contact open since start: local after the power-up pulse
  EXPECT_EQ(l.get("REMOTE_MODE.B_NAME"), 1);  // the opening pulse ran during power-up
  l.t.set("RMT_LOCAL.LOCAL_ENBL.IN", 1);
  l.t.passes();
  l.t.set("RMT_LOCAL.LOCAL_ENBL.IN", 0);
  ASSERT_EQ(l.get("REMOTE_MODE.B_NAME"), 0);
  l.t.set("BI_MUX.LOCAL_RMT_CONT.B_NAME", 1);
  l.t.passes();
  EXPECT_EQ(l.get("ENBL_OS.ONE_SHOT"), 1);
  EXPECT_EQ(l.get("REMOTE_MODE.B_NAME"), 1);
  l.t.set("BI_MUX.LOCAL_RMT_CONT.B_NAME", 0);
  l.t.passes();
  EXPECT_EQ(l.get("ENBL_OS.ONE_SHOT"), 0);
  EXPECT_EQ(l.get("DIS_OS.ONE_SHOT"), 1);
  EXPECT_EQ(l.get("REMOTE_MODE.B_NAME"), 0);
  l.t.passes();
  EXPECT_EQ(l.get("DIS_OS.ONE_SHOT"), 1);
  l.t.passes();
  EXPECT_EQ(l.get("DIS_OS.ONE_SHOT"), 0);  // 0.3 s: two passes
  EXPECT_EQ(l.get("REMOTE_MODE.B_NAME"), 0);
}

// A display fault lasting 300 s returns local mode to remote, unless that
// return is switched off.
TEST(Links5Local, LastingDisplayFaultReturnsRemote) {
  for (const bool reset : {true, false}) {
    SCOPED_TRACE(reset);
    Local l;
    l.t.set("BI_MUX.LOCAL_RMT_CONT.B_NAME", 1);
    l.t.set("CNFG_OPERATE.USE_LCL_RMT.B_NAME", 1);
    l.t.set("RMT_LOCAL.USE_LCL_RMT_RST.IN_2", reset);
    l.t.passes(20);
    l.t.set("RMT_LOCAL.LOCAL_ENBL.IN", 1);
    l.t.passes();
    l.t.set("RMT_LOCAL.LOCAL_ENBL.IN", 0);
    l.t.set("IFACE_MODE.DISPLAY_FLT.B_NAME", 1);
    int on_pass = 0;
    for (int pass = 1; pass <= 1900 && !on_pass; ++pass) {
      l.t.passes();
      if (l.get("DISPLAY_FLT_DELAY.DELAY")) on_pass = pass;
      else ASSERT_EQ(l.get("REMOTE_MODE.B_NAME"), 0) << pass;
    }
    // 300 s in 0.16 s steps of single precision.
    EXPECT_GE(on_pass, 1874);
    EXPECT_LE(on_pass, 1878);
    EXPECT_EQ(l.get("REMOTE_MODE.B_NAME"), reset ? 1 : 0);
  }
}

// The power-up trigger set false and true again by the service tool: one
// more pulse of its length, which selects remote.
TEST(Links5Local, PowerUpTriggerAgainSelectsRemote) {
  Local l;
  l.t.set("BI_MUX.LOCAL_RMT_CONT.B_NAME", 1);
  l.t.set("CNFG_OPERATE.USE_LCL_RMT.B_NAME", 1);
  l.t.passes(20);
  l.t.set("RMT_LOCAL.LOCAL_ENBL.IN", 1);
  l.t.passes();
  l.t.set("RMT_LOCAL.LOCAL_ENBL.IN", 0);
  ASSERT_EQ(l.get("REMOTE_MODE.B_NAME"), 0);
  l.t.set("RMT_LOCAL.PWRUP_OS.TRIGGER", 0);
  l.t.passes();
  EXPECT_EQ(l.get("PWRUP_OS.ONE_SHOT"), 0);
  l.t.set("RMT_LOCAL.PWRUP_OS.TRIGGER", 1);
  int pulse = 0;
  for (int pass = 0; pass < 20; ++pass) {
    l.t.passes();
    pulse += static_cast<int>(l.get("PWRUP_OS.ONE_SHOT"));
  }
  EXPECT_EQ(pulse, 13);  // 2 s in 0.16 s steps
  EXPECT_EQ(l.get("REMOTE_MODE.B_NAME"), 1);
}

}  // namespace
