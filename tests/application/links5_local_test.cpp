// Local/remote selection on the bench: power-up in remote mode, the local
// and remote requests and their precedence, the permanent port enables, the
// contact edge pulses and the return to remote after a lasting display fault.
#include <gtest/gtest.h>

#include <string>

#include "tests/application/links5_bench.h"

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
