// The process controllers' status texts: the change delay on both edges, the
// priority of each chain, every text byte for byte in its zero-filled slot.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/application/ratio/ratio.h"

namespace {

// Drives the status message chains of the extraction, inlet and exhaust controllers on a simulated
// bench and checks which message each one shows. Each test sets input pins, runs passes so the
// sheets react, then reads a chain's message number from MSG_SEL and its text from B_TO_STR. The
// first two tests cover timing, with the change delay at 0.5 s and at zero. The other two set the
// delay to zero, so that only the choice of message and the derived flags matter. Pins keep their
// values between passes, so a test must clear what it set before trying another condition.
constexpr RateGroup R160 = RateGroup::R160;

// GoogleTest builds a new fixture for each test, so pin values and running delays never carry over
// from one test to the next.
struct Tc14Texts : ::testing::Test {
  Tc14Bench b{Tc14Bench::text_sheets()};
  // With 160 ms passes, 0.5 s falls between the fourth pass after a change (0.48 s since the
  // first) and the fifth (0.64 s). The pass counts below depend on this value.
  void SetUp() override { b.set("GENERAL_MESS.CHANG_DLY.A_NAME", 0.5); }
  std::string ext() const { return b.text("EXT_MESS.F_EXT.B_TO_STR"); }
};

TEST_F(Tc14Texts, ChangeDelayActsInTheFifthPassOnBothEdges) {
  // Settles the chain on its default text before the input rises, so the passes counted below
  // start from a known message.
  b.run_passes(R160);
  EXPECT_EQ(ext(), "Ext/Adm is Disabled");
  b.set("IFACE_OUT_EXT.EXT_ENABLED.B_NAME", 1);
  for (int n = 1; n <= 4; ++n) {
    b.run_passes(R160);
    EXPECT_EQ(b.get("EXT_MESS.F_EXT.MSG_SEL"), 0) << n;
  }
  b.run_passes(R160);
  EXPECT_EQ(ext(), "Ext/Adm is Enabled");
  EXPECT_EQ(b.get("EXT_MESS.F_EXT.MSG_SEL"), 8);
  b.set("IFACE_OUT_EXT.EXT_ENABLED.B_NAME", 0);
  // The falling edge is delayed like the rising one: four passes still show the old text and the
  // fifth changes it.
  b.run_passes(R160, 4);
  EXPECT_EQ(ext(), "Ext/Adm is Enabled");  // an ended condition shows for the delay
  b.run_passes(R160);
  EXPECT_EQ(ext(), "Ext/Adm is Disabled");
  // A condition shorter than the delay never shows.
  b.set("IFACE_OUT_EXT.EXT_ENABLED.B_NAME", 1);
  // Three passes last at most 0.48 s, just short of the 0.5 s delay.
  b.run_passes(R160, 3);
  b.set("IFACE_OUT_EXT.EXT_ENABLED.B_NAME", 0);
  // Eight passes make 1.28 s, more than twice the delay, so a message that was merely late would
  // still be caught.
  for (int n = 0; n < 8; ++n) {
    b.run_passes(R160);
    EXPECT_EQ(b.get("EXT_MESS.F_EXT.MSG_SEL"), 0) << n;
  }
}

TEST_F(Tc14Texts, ZeroDelayShowsInTheSamePass) {
  // Replaces the 0.5 s from SetUp; the new text is then due in the very pass that first sees the
  // input.
  b.set("GENERAL_MESS.CHANG_DLY.A_NAME", 0);
  b.run_passes(R160);
  b.set("IFACE_OUT_INL.INL_ENABLED.B_NAME", 1);
  b.run_passes(R160);
  EXPECT_EQ(b.text("INL_MESS.F_INL.B_TO_STR"), "Inlet is Enabled");
}

struct Row {
  const char* pin;  // text pin (its number is MSG_SEL beside it)
  // Pins set to 1 together for this row. An empty list expects the chain's default text, number 0.
  std::vector<const char*> on;
  int number;
  const char* text;
};

// Each row alone, with no change delay. The 10 ms valve-limit flag of the
// extraction sheet needs the 10 ms pass before the 160 ms one.
TEST_F(Tc14Texts, EveryTextOfEveryChainByteForByte) {
  // The IN_CONTROL pins lead to the "Active" texts, while the PID_CTRL pins of IN_CNTL_PID lead to
  // the "in Control" ones. Swapping them changes the expected number, for example 2 instead of 1
  // with a remote setpoint.
  const char* EXT_CTL = "IFACE_OUT_EXT.EXT_IN_CONTROL.B_NAME";
  const char* INL_CTL = "IFACE_OUT_INL.INL_IN_CONTROL.B_NAME";
  const char* EXH_CTL = "IFACE_OUT_EXH.EXH_IN_CONTROL.B_NAME";
  const char* MAP = "IFACE_OUT_RATIO.STEAM_MAP_USED.B_NAME";
  // Rows with several pins also prove priority: the first sets the conditions of messages 4 and 3
  // together, yet expects 1.
  const Row rows[] = {
      {"EXT_MESS.F_EXT", {"IN_CNTL_PID.EXT_PID_CTRL.B_NAME", "IFACE_OUT_EXT.RMT_EXT_ACTIVE.B_NAME"}, 1,
       "Ext/Adm Control w/ Remote Setpoint"},
      {"EXT_MESS.F_EXT", {EXT_CTL, "IFACE_OUT_EXT.RMT_EXT_ACTIVE.B_NAME"}, 2, "Ext/Adm Active w/ Remote Setpoint"},
      {"EXT_MESS.F_EXT", {"IFACE_OUT_EXT.RMT_EXT_ACTIVE.B_NAME"}, 3, "Ext/Adm Enabled w/ Remote Setpoint"},
      {"EXT_MESS.F_EXT", {"IN_CNTL_PID.EXT_PID_CTRL.B_NAME"}, 4, "Ext/Adm is in Control"},
      {"EXT_MESS.F_EXT", {EXT_CTL, "RATIO_LIM.RATIO_LIM2.MIN_HP_LMT"}, 5, "Ext/Adm Active / Valve Limited"},
      {"EXT_MESS.F_EXT", {EXT_CTL, "IFACE_OUT_RATIO.MAP_LIMITD.B_NAME"}, 6, "Ext/Adm Active / MAP Limited"},
      {"EXT_MESS.F_EXT",
       {EXT_CTL, "IFACE_OUT_RATIO.RATIO_EN.B_NAME", "IFACE_OUT_RATIO.TRANSFERING.B_NAME"},
       7,
       "Ext/Adm Active/Transitioning"},
      {"EXT_MESS.F_EXT", {"IFACE_OUT_EXT.EXT_ENABLED.B_NAME"}, 8, "Ext/Adm is Enabled"},
      // Inhibited wins over the manual demand.
      {"EXT_MESS.F_EXT", {"IFACE_OUT_EXT.INHIBIT.B_NAME", "IFACE_OUT_EXT_DMD.DMD_ENABLED.B_NAME"}, 9,
       "Ext/Adm is Inhibited"},
      {"EXT_MESS.F_EXT", {"IFACE_OUT_EXT_DMD.DMD_ENABLED.B_NAME"}, 10, "Manual P Demand Active"},
      {"EXT_MESS.F_EXT", {}, 0, "Ext/Adm is Disabled"},
      {"EXT_MESS.F_RMT_EXT", {"IN_CNTL_PID.EXT_PID_CTRL.B_NAME", "IFACE_OUT_EXT.RMT_EXT_ACTIVE.B_NAME"}, 1,
       "In Control"},
      {"EXT_MESS.F_RMT_EXT", {"IFACE_OUT_EXT.RMT_EXT_ACTIVE.B_NAME"}, 2, "Active"},
      {"EXT_MESS.F_RMT_EXT", {"IFACE_OUT_EXT.RMT_EXT_ENABLED.B_NAME"}, 3, "Enabled"},
      {"EXT_MESS.F_RMT_EXT", {"RMT_EXT_EN.INHIBITED.OR"}, 4, "Inhibited"},
      {"EXT_MESS.F_RMT_EXT", {}, 0, "Disabled"},

      {"INL_MESS.F_INL", {"IN_CNTL_PID.INL_PID_CTRL.B_NAME", "IFACE_OUT_INL.RMT_INL_ACTIVE.B_NAME"}, 1,
       "Inlet Control w/ Remote Setpoint"},
      {"INL_MESS.F_INL", {INL_CTL, "IFACE_OUT_INL.RMT_INL_ACTIVE.B_NAME"}, 2, "Inlet Active w/ Remote Setpoint"},
      {"INL_MESS.F_INL", {"IFACE_OUT_INL.RMT_INL_ACTIVE.B_NAME"}, 3, "Inlet Enabled w/ Remote Setpoint"},
      {"INL_MESS.F_INL", {"IN_CNTL_PID.INL_PID_CTRL.B_NAME"}, 4, "Inlet is in Control"},
      {"INL_MESS.F_INL", {INL_CTL, MAP, "IFACE_OUT_RATIO.MIN_HP_LMT.B_NAME"}, 5, "Inlet Active / Valve Limited"},
      {"INL_MESS.F_INL", {INL_CTL, MAP, "IFACE_OUT_RATIO.MAP_LIMITD.B_NAME"}, 6, "Inlet Active / MAP Limited"},
      // The HP limit without a steam map is not a valve limit of the inlet controller.
      {"INL_MESS.F_INL", {INL_CTL, "IFACE_OUT_RATIO.MAX_HP_LMT.B_NAME"}, 7, "Inlet Active / Not Limiting\""},
      {"INL_MESS.F_INL", {INL_CTL, MAP, "IFACE_IN_INL.INL_CTRL_EN.B_NAME"}, 8, "Inlet Active/ Not In Control"},
      {"INL_MESS.F_INL", {"IFACE_OUT_INL.INL_ENABLED.B_NAME"}, 9, "Inlet is Enabled"},
      {"INL_MESS.F_INL", {"IFACE_OUT_INL.INHIBIT.B_NAME"}, 10, "Inlet is Inhibited"},
      {"INL_MESS.F_INL", {}, 0, "Inlet is Disabled"},
      {"INL_MESS.F_RMT_INL", {"IFACE_OUT_INL.RMT_INL_ENABLED.B_NAME"}, 3, "Enabled"},
      {"INL_MESS.F_RMT_INL", {"RMT_INL_EN.INHIBITED.OR"}, 4, "Inhibited"},

      {"EXH_MESS.F_EXH", {"IN_CNTL_PID.EXH_PID_CTRL.B_NAME", "IFACE_OUT_EXH.RMT_EXH_ACTIVE.B_NAME"}, 1,
       "Exhuast Control w/ Remote Setpoint"},
      {"EXH_MESS.F_EXH", {EXH_CTL, "IFACE_OUT_EXH.RMT_EXH_ACTIVE.B_NAME"}, 2, "Exhuast Active w/ Remote Setpoint"},
      {"EXH_MESS.F_EXH", {"IFACE_OUT_EXH.RMT_EXH_ACTIVE.B_NAME"}, 3, "Exhuast Enabled w/ Remote Setpoint"},
      {"EXH_MESS.F_EXH", {"IN_CNTL_PID.EXH_PID_CTRL.B_NAME"}, 4, "Exhuast is in Control"},
      // In ratio mode 5 the LP limits count ...
      {"EXH_MESS.F_EXH", {EXH_CTL, MAP, "CNTRL_DISP.INL_EXH.EQ", "IFACE_OUT_RATIO.MIN_LP_LMT.B_NAME"}, 5,
       "Exhuast Active / Valve Limited"},
      // ... otherwise any valve limit of the limiter.
      {"EXH_MESS.F_EXH", {EXH_CTL, MAP, "IFACE_OUT_RATIO.MAX_HP_LMT.B_NAME"}, 5, "Exhuast Active / Valve Limited"},
      {"EXH_MESS.F_EXH", {EXH_CTL, MAP, "IFACE_OUT_RATIO.MAP_LIMITD.B_NAME"}, 6, "Exhuast Active / MAP Limited"},
      {"EXH_MESS.F_EXH", {EXH_CTL}, 7, "Exhuast Active / Not Limiting\""},
      {"EXH_MESS.F_EXH", {EXH_CTL, MAP, "IFACE_IN_EXH.EXH_CTRL_EN.B_NAME"}, 8, "Exhuast Active/ Not In Control"},
      {"EXH_MESS.F_EXH", {"IFACE_OUT_EXH.EXH_ENABLED.B_NAME"}, 9, "Exhuast is Enabled"},
      {"EXH_MESS.F_EXH", {"IFACE_OUT_EXH.INHIBIT.B_NAME"}, 10, "Exhuast is Inhibited"},
      {"EXH_MESS.F_EXH", {}, 0, "Exhaust is Disabled\""},
      {"EXH_MESS.F_RMT_EXH", {"IN_CNTL_PID.EXH_PID_CTRL.B_NAME", "IFACE_OUT_EXH.RMT_EXH_ACTIVE.B_NAME"}, 1,
       "In Control"},
      {"EXH_MESS.F_RMT_EXH", {}, 0, "Disabled"},
  };
  b.set("GENERAL_MESS.CHANG_DLY.A_NAME", 0);
  for (const Row& r : rows) {
    for (const char* p : r.on) b.set(p, 1);
    // Covers two 160 ms periods, so a flag worked out in a faster pass has reached the message
    // chain before it is read.
    b.run_ms(320);
    const std::string pin = r.pin;
    EXPECT_EQ(b.get(pin + ".MSG_SEL"), r.number) << pin << " " << r.text;
    std::string expected(r.text);
    // Pads to the full 40-byte slot, so bytes left from a longer text fail the comparison.
    // "Ext/Adm is Disabled" (19 characters) follows "Manual P Demand Active" (22) and needs 21
    // zeros.
    expected.resize(40, '\0');
    EXPECT_EQ(b.slot(pin + ".B_TO_STR"), expected) << pin << " " << r.number;
    // Clears the row's pins so the next row starts with only its own; the rows with an empty list
    // depend on this.
    for (const char* p : r.on) b.set(p, 0);
  }
}

// The flags published for the Modbus map.
TEST_F(Tc14Texts, PublishedFlags) {
  b.set("GENERAL_MESS.CHANG_DLY.A_NAME", 0);
  // Together with the remote-active pin below, this is the inlet condition of message 1, and
  // RMT_INLCTL.AND must be 1 for it.
  b.set("IN_CNTL_PID.INL_PID_CTRL.B_NAME", 1);
  b.set("IFACE_OUT_INL.RMT_INL_ACTIVE.B_NAME", 1);
  b.set("IFACE_OUT_EXH.EXH_IN_CONTROL.B_NAME", 1);
  b.set("IFACE_IN_EXH.EXH_CTRL_EN.B_NAME", 1);
  b.set("IFACE_OUT_EXT.RMT_EXT_ACTIVE.B_NAME", 1);
  b.run_ms(320);
  EXPECT_EQ(b.get("INL_MESS.RMT_INLCTL.AND"), 1);
  // The NO and NC flags are expected to be opposites. The exhaust pair is checked with its
  // in-control and control-enable pins set.
  EXPECT_EQ(b.get("EXH_MESS.IN_CTL_LMT_NO_DELAY.DELAY"), 1);
  EXPECT_EQ(b.get("EXH_MESS.IN_CTL_LMT_NC_DELAY.DELAY"), 0);
  // No extraction in-control pin is set here, so this pair is expected the other way round, with
  // NC at 1.
  EXPECT_EQ(b.get("EXT_MESS.EXT_IN_CTLLMT_NC.DELAY"), 1);
  EXPECT_EQ(b.get("EXT_MESS.EXT_IN_CTLLMT_NO.DELAY"), 0);
}

}  // namespace
