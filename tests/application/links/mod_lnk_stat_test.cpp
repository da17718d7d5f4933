// Link status of Modbus link 1 on the bench: the one-pass alarm pulse of each
// port's link error and its re-arming, all ports failed, the coil-command
// hold-off, the link permission, and the values the map sends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/application/links/links.h"

namespace {

struct Port {
  int n;
  const char* error;  // MOD_LNK_STAT error flag
  const char* pulse;  // pulse output
};
const Port kPorts[] = {{1, "MOD_LNK_STAT.LNK_ERR.AND", "MOD_LNK_STAT.SIO_LNK1_ALM.B_NAME"},
                       {2, "MOD_LNK_STAT.LNK2_ERR.AND", "MOD_LNK_STAT.LNK2_ALM.B_NAME"},
                       {3, "MOD_LNK_STAT.LNK3_ERR.AND", "MOD_LNK_STAT.LNK3_ALM.B_NAME"}};

void use_ports(Links5Bench& t, int used1, int used2, int used3) {
  t.set("MOD.PORT1_USED.B_NAME", used1);
  t.set("MOD.PORT2_USED.B_NAME", used2);
  t.set("MOD.PORT3_USED.B_NAME", used3);
}
void link_error(Links5Bench& t, int n, int on) { t.set("MOD.MOD1.LNK_ERR_" + std::to_string(n), on); }

// A used port with a link error of 10 s: the error flag the whole time, the
// pulse in exactly the first pass; an error that clears for one pass and comes
// back pulses again.
TEST(Links5Status, LinkErrorPulsesOnceAndRearmsAfterOneCleanPass) {
  for (const Port& p : kPorts) {
    SCOPED_TRACE(p.n);
    Links5Bench t;
    use_ports(t, 1, 1, 1);
    t.passes(3);  // error-free: armed
    link_error(t, p.n, 1);
    std::vector<int> pulses;
    for (int pass = 1; pass <= 63; ++pass) {
      t.passes();
      ASSERT_EQ(t.get(p.error), 1) << pass;
      if (t.get(p.pulse)) pulses.push_back(pass);
    }
    EXPECT_EQ(pulses, std::vector<int>{1});
    link_error(t, p.n, 0);
    t.passes();
    EXPECT_EQ(t.get(p.error), 0);
    EXPECT_EQ(t.get(p.pulse), 0);
    link_error(t, p.n, 1);
    t.passes();
    EXPECT_EQ(t.get(p.pulse), 1);
    t.passes();
    EXPECT_EQ(t.get(p.pulse), 0);
  }
}

// A port not used never reports; an error in the very first pass pulses only
// after it has cleared once.
TEST(Links5Status, UnusedPortAndErrorFromStart) {
  Links5Bench t;
  use_ports(t, 1, 1, 0);
  link_error(t, 3, 1);
  link_error(t, 2, 1);
  t.passes(5);
  EXPECT_EQ(t.get("MOD_LNK_STAT.LNK3_ERR.AND"), 0);
  EXPECT_EQ(t.get("MODBUS1.N_LNK3_ERR.NOT"), 1);
  EXPECT_EQ(t.get("MODBUS1.LNK3_OK_LAT.LATCH"), 1);
  EXPECT_EQ(t.get("MOD_LNK_STAT.LNK2_ERR.AND"), 1);
  EXPECT_EQ(t.get("MODBUS1.LNK2_OK_LAT.LATCH"), 0);
  EXPECT_EQ(t.get("MODBUS1.LNK2_ALM.AND"), 0);
  link_error(t, 2, 0);
  t.passes();
  link_error(t, 2, 1);
  t.passes();
  EXPECT_EQ(t.get("MODBUS1.LNK2_ALM.AND"), 1);
}

// All three ports' pulses in one pass give the all-links-failed pulse; with
// port 3 not used it never comes.
TEST(Links5Status, AllLinksFailedNeedsEveryPort) {
  for (const int used3 : {1, 0}) {
    SCOPED_TRACE(used3);
    Links5Bench t;
    use_ports(t, 1, 1, used3);
    t.passes(3);
    for (int n = 1; n <= 3; ++n) link_error(t, n, 1);
    t.passes();
    EXPECT_EQ(t.get("MOD_LNK_STAT.MOD1_ALL_LNK_FLD.AND"), used3);
    EXPECT_EQ(t.get("MOD_LNK_STAT.ALL_LNK_FAIL.B_NAME"), used3);
    t.passes();
    EXPECT_EQ(t.get("MOD_LNK_STAT.ALL_LNK_FAIL.B_NAME"), 0);
  }
}

// The hold-off is on while no Modbus enable is set, stays on seven passes
// after one is and falls in the eighth (1.12 s), showing the whole seconds
// left; it is on again at once when the enable goes.
TEST(Links5Status, CoilCommandHoldOffFallsInTheEighthPass) {
  Links5Bench t;
  t.passes(3);  // no port used: no enable
  EXPECT_EQ(t.get("MOD_BW.NOT_USED.NOT"), 1);
  EXPECT_EQ(t.get("MOD_BW.DLY_ON.DELAY"), 1);
  EXPECT_EQ(t.get("MOD_BW.DLY_ON.R_TIME"), 0);
  t.set("MOD.PORT1_USED.B_NAME", 1);  // remote since power-up: enabled in this pass
  std::vector<int> on, r_time;
  for (int pass = 1; pass <= 9; ++pass) {
    t.passes();
    on.push_back(static_cast<int>(t.get("MOD_BW.DLY_ON.DELAY")));
    r_time.push_back(static_cast<int>(t.get("MOD_BW.DLY_ON.R_TIME")));
  }
  EXPECT_EQ(on, (std::vector<int>{1, 1, 1, 1, 1, 1, 1, 0, 0}));
  EXPECT_EQ(r_time, (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 0, 0}));
  t.set("MOD.PORT1_USED.B_NAME", 0);
  t.passes();
  EXPECT_EQ(t.get("MOD_BW.DLY_ON.DELAY"), 1);
}

// Enabled at the first pass: commands are accepted at once.
TEST(Links5Status, HoldOffStartsOffWhenEnabledFromTheStart) {
  Links5Bench t;
  t.set("RMT_LOCAL.MOD1_ENB.IN", 1);
  t.set("MOD.PORT1_USED.B_NAME", 1);
  t.passes();
  EXPECT_EQ(t.get("MOD_BW.DLY_ON.DELAY"), 0);
}

TEST(Links5Status, ValuesForTheMapAndTheResetFlag) {
  Links5Bench t;
  t.set("CNFG_ACT.ACT_01_SRC.A_NAME", 0.2);
  t.set("CNFG_ACT.ACT_02_SRC.A_NAME", 12.5);
  t.set("UNITS.UNIT_AUX.I_NAME", 7);
  t.set("UNITS.UNIT_CASC.I_NAME", 13);
  t.set("C_DRIVER.C4B.I_NAME", 5);
  t.set("CNFG_DRIVER.IHB_UNITS.I_NAME", 3);
  t.set("SIO1.DLY_RST_MD.DELAY", 1);
  t.passes();
  EXPECT_FLOAT_EQ(static_cast<float>(t.get("MOD_IO.ACT1_100.MULTIPLY")), 20.0f);
  EXPECT_FLOAT_EQ(static_cast<float>(t.get("MOD_IO.ACT2_100.MULTIPLY")), 1250.0f);
  EXPECT_EQ(t.get("MOD_MSG.UNITS.OUT_1"), 7);
  EXPECT_EQ(t.get("MOD_MSG.UNITS.OUT_2"), 13);
  EXPECT_EQ(t.get("MOD_MSG.UNITS.OUT_3"), 5);
  EXPECT_EQ(t.get("MOD_MSG.UNITS.OUT_4"), 3);
  t.run_passes(RateGroup::R80);
  EXPECT_EQ(t.get("MOD_LNK_STAT.RST_MODBUS.OR"), 1);
}

// The link permission of sheet MOD: some port configured and the link in use.
TEST(Links5Status, LinkPermission) {
  AppBench b{sheets_named({"C_COMM", "CNFG_COMMS", "MOD"}), {.allow_stubs = true, .runtime_pins = false}};
  b.start();
  const struct {
    int c1, typ2, typ3, use;
  } rows[] = {{0, 2, 2, 0}, {1, 1, 1, 1}, {1, 2, 3, 1}, {0, 1, 1, 0}};
  for (const auto& r : rows) {
    b.set("C_COMM.C1.IN", r.c1);
    b.set("CNFG_COMMS.PORT2_COMM_TYP.IN", r.typ2);
    b.set("CNFG_COMMS.PORT3_COMM_TYP.IN", r.typ3);
    b.run_passes(RateGroup::R160);
    EXPECT_EQ(b.get("CNFG_COMMS.MOD_LINK1_USED.AND"), r.c1);
    EXPECT_EQ(b.get("MOD.C2_OR.OR"), r.c1);  // every port needs the link in use
    EXPECT_EQ(b.get("MOD.MOD1_PERM.AND"), r.use) << r.c1 << r.typ2 << r.typ3;
    EXPECT_EQ(b.get("MOD.USE_MOD.B_NAME"), r.use);
  }
}

}  // namespace
