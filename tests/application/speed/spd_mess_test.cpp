// The speed status texts and the valve limiters' sequence texts on the bench:
// the in-control text after its delay, the remote and feed-forward texts with
// their numbers, the yes/no prompts byte for byte.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "executive/registry.h"
#include "support/app_bench.h"

namespace {

constexpr RateGroup R160 = RateGroup::R160;

struct Tc11Texts : ::testing::Test {
  AppBench b{sheets_named({"SPD_MESS", "IFACE_OUT_VLV"})};
  void SetUp() override {
    b.start();
    b.run_ms(0);
  }
  std::string text(const std::string& name) const { return b.get_text(name); }
  double get(const std::string& name) const { return b.get(name); }
  // The text and its number.
  void expect(const char* pin, const char* t, int n) {
    EXPECT_EQ(text(std::string(pin) + ".B_TO_STR"), t) << pin;
    EXPECT_EQ(get(std::string(pin) + ".MSG_SEL"), n) << pin;
  }
};

TEST_F(Tc11Texts, SingleValveInControlAfterHalfASecond) {
  b.set("IFACE_OUT_RATIO.SINGLE_VALVE.B_NAME", 1);
  b.set("IFACE_OUT_VLV.ACT_LSS_SEL_1.B_NAME", 1);  // the HP select is not won
  // The delay adds 0.16 s per pass after its test: true in the pass that
  // finds 0.64 s counted, the first count at or above 0.5 s.
  b.run_passes(R160, 4);
  EXPECT_NE(get("SPD_MESS.SPEED_MSG.MSG_SEL"), 1);
  b.run_passes(R160);
  expect("SPD_MESS.SPEED_MSG", "In Control", 1);
  EXPECT_EQ(get("SPD_MESS.SPD_IN_CTRL_DLY.DELAY"), 1);
  // On a turbine with more valves both selects must be won.
  b.set("IFACE_OUT_RATIO.SINGLE_VALVE.B_NAME", 0);
  b.run_passes(R160, 6);
  EXPECT_EQ(get("SPD_MESS.SPD_IN_CTRL_DLY.DELAY"), 0);
  b.set("IFACE_OUT_VLV.HP_LSS_SEL_1.B_NAME", 1);
  b.run_passes(R160, 6);
  expect("SPD_MESS.SPEED_MSG", "In Control", 1);
}

TEST_F(Tc11Texts, ActiveWithItsNumberOnlyAfterTheDelay) {
  // Neither disabled nor in control: "Active", numbered 3 once delayed.
  b.run_passes(R160);
  expect("SPD_MESS.SPEED_MSG", "Active", 0);
  b.run_passes(R160, 5);
  expect("SPD_MESS.SPEED_MSG", "Active", 3);
  b.set("IFACE_OUT_SPEED.SPD_CTRL_DISABLED.B_NAME", 1);
  b.run_passes(R160, 6);
  expect("SPD_MESS.SPEED_MSG", "Disabled", 2);
  // The remaining time of a running delay in whole seconds.
  b.set("IFACE_OUT_SPEED.SPD_CTRL_DISABLED.B_NAME", 0);
  b.run_passes(R160);
  EXPECT_GE(get("SPD_MESS.SPD_DISABLED_DLY.R_TIME"), 0);
}

TEST_F(Tc11Texts, RemoteAndFeedForwardTexts) {
  b.set("IFACE_OUT_SPEED.RMT_SPD_ENABLED.B_NAME", 1);
  b.run_passes(R160);
  expect("SPD_MESS.F_RMT", "Enabled", 3);
  expect("SPD_MESS.F_RMT_MSG", "\"No to Disable     \"", 1);
  b.set("IFACE_OUT_SPEED.RMT_SPD_ACTIVE.B_NAME", 1);
  b.run_passes(R160);
  expect("SPD_MESS.F_RMT", "Active", 2);
  b.set("IFACE_OUT_VLV.HP_LSS_SEL_1.B_NAME", 1);
  b.run_passes(R160);
  expect("SPD_MESS.F_RMT", "In Control", 1);
  EXPECT_EQ(get("SPD_MESS.RMT_IN_CTL.AND"), 1);

  expect("SPD_MESS.F_RMT_KW", "Disabled", 0);
  expect("SPD_MESS.F_RMT_KW_MSG", "\"Yes to Enable     \"", 0);
  b.set("RMT_ENBL.OR_DISABLE_KW.OR", 1);
  b.set("RMT_ENBL.INHIBITED_KW.OR", 1);
  b.run_passes(R160);
  expect("SPD_MESS.F_RMT_KW", "Inhibited", 4);
  expect("SPD_MESS.F_RMT_KW_MSG", "\"Yes/No Inactive   \"", 2);

  const struct {
    int enabled, inhibited, outside_db;
    const char* text;
    int n;
  } ff[] = {{0, 0, 0, "Disabled", 0},
            {1, 0, 0, "Enabled - Not Active", 3},
            {1, 0, 1, "Enabled & Active", 2},
            {1, 1, 1, "Inhibited", 1},
            {0, 1, 1, "Disabled", 0}};
  for (const auto& c : ff) {
    b.set("FORWARD_EN.ENABLED.LATCH_R", c.enabled);
    b.set("FORWARD_EN.IH_FW.OR", c.inhibited);
    b.set("FORWARD.DB_MSG_ACTIVE.NOT", c.outside_db);
    b.run_passes(R160);
    expect("SPD_MESS.F_FW_IH", c.text, c.n);
  }
}

TEST_F(Tc11Texts, PromptsAreTwentyBytesWithTheirQuotes) {
  const char* prompts[] = {"\"No to Disable     \"", "\"Yes to Enable     \"", "\"Yes/No Inactive   \""};
  for (const char* p : prompts) {
    EXPECT_EQ(std::strlen(p), 20u) << p;
    EXPECT_EQ(p[0], '"');
    EXPECT_EQ(p[19], '"');
  }
  b.run_passes(R160);
  // The slot is zero-filled after the text.
  const char* slot = static_cast<const char*>(b.address("SPD_MESS.F_RMT_MSG.B_TO_STR"));
  EXPECT_EQ(std::string(slot, 21), std::string("\"Yes to Enable     \"") + '\0');
  for (int k = 20; k < 40; ++k) EXPECT_EQ(slot[k], '\0') << k;
}

TEST_F(Tc11Texts, LimiterSequenceTexts) {
  b.run_passes(R160);
  expect("IFACE_OUT_VLV.V2_LIMITER_SEQ", "OFF", 0);
  EXPECT_EQ(text("IFACE_OUT_VLV.LP_VLV_LIMITER_SEQ.S_NAME"), "OFF");
  const std::pair<const char*, const char*> lp[] = {{"LPLM.A01_STEP.SFC_STEP", "Manual Stroke"},
                                                    {"LPLM.A02_STEP.SFC_STEP", "Automatic Start Stroke"},
                                                    {"LPLM.A02B_STEP.SFC_STEP", "Automatic Enable Stroke"},
                                                    {"LPLM.A03_STEP.SFC_STEP", "Normal SD"}};
  int n = 0;
  for (const auto& [step, t] : lp) {
    b.set(step, 1);
    b.run_passes(R160);
    expect("IFACE_OUT_VLV.V2_LIMITER_SEQ", t, ++n);
    EXPECT_EQ(text("IFACE_OUT_VLV.LP_VLV_LIMITER_SEQ.S_NAME"), t);
    b.set(step, 0);
  }
  const std::pair<const char*, const char*> hp[] = {{"HPLM.A01_STEP.SFC_STEP", "Manual Stroke"},
                                                    {"HPLM.A02_STEP.SFC_STEP", "Automatic Open Stroke"},
                                                    {"HPLM.A03_STEP.SFC_STEP", "Normal SD"}};
  n = 0;
  for (const auto& [step, t] : hp) {
    b.set(step, 1);
    b.run_passes(R160);
    expect("IFACE_OUT_VLV.V1_LIMITER_SEQ", t, ++n);
    EXPECT_EQ(text("IFACE_OUT_VLV.VLV_LIMITER_SEQ.S_NAME"), t);
    b.set(step, 0);
  }
  // The first step that applies wins.
  b.set("HPLM.A01_STEP.SFC_STEP", 1);
  b.set("HPLM.A03_STEP.SFC_STEP", 1);
  b.run_passes(R160);
  expect("IFACE_OUT_VLV.V1_LIMITER_SEQ", "Manual Stroke", 1);
}

}  // namespace
