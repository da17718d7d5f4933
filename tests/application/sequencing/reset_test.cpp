// Start-up, the operator reset and its sources, the automatic reset and the
// periodic peak-hold reset, on the bench stepped in whole 5 ms ticks.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "tests/application/sequencing/sequencing.h"

namespace {

constexpr RateGroup R80 = RateGroup::R80, R160 = RateGroup::R160;

// Runs `ticks` scheduler ticks and, after each pass of group g, calls `seen`.
void each_pass(Seq1Bench& b, RateGroup g, int passes, const std::function<void()>& seen) {
  for (int k = 0; k < passes; ++k) {
    b.run_passes(g);
    seen();
  }
}

struct Trace {
  int on = 0, rises = 0, last = 0;
  void see(double v) {
    const int now = v != 0 ? 1 : 0;
    on += now;
    rises += now && !last;
    last = now;
  }
};

TEST(Seq1StartUp, EnableResetAndSaveRequestOnce) {
  Seq1Bench b;
  Trace enable, save, sample;
  each_pass(b, R160, 40, [&] {
    enable.see(b.get("MASTER.IO_LOCK_OR_PWR.B_NAME"));
    save.see(b.get("MASTER.EE_UPDATE.B_NAME"));
    sample.see(b.get("CALMODE.CFG_SAMPL_OK.B_NAME"));
  });
  EXPECT_EQ(enable.on, 13);
  EXPECT_EQ(enable.rises, 1);
  EXPECT_EQ(save.rises, 1);  // OS_ON_EXIT: the latch starts reset
  EXPECT_EQ(save.on, pulse_passes(1.0f, 0.16f));
  EXPECT_EQ(sample.on, 7);  // passes 1, 3, ... 13 of the enable

  Seq1Bench c;
  Trace power_up, reset;
  each_pass(c, R80, 80, [&] {
    power_up.see(c.get("RESET.PWR_UP_RST.ONE_SHOT"));
    reset.see(c.get("RESET.RESET.B_NAME"));
  });
  EXPECT_EQ(power_up.on, pulse_passes(2.0f, 0.08f));
  EXPECT_EQ(power_up.rises, 1);
  EXPECT_EQ(reset.rises, 1);
  EXPECT_EQ(reset.on, 13);  // 1 s at 80 ms
  EXPECT_EQ(c.get("RESET.TS_RESET.B_NAME"), 0);
}

struct Seq1Reset : ::testing::Test {
  Seq1Bench b;
  void SetUp() override { b.run_ms(3000); }  // past the power-up pulse
  Trace reset_over(int passes) {
    Trace t;
    each_pass(b, R80, passes, [&] { t.see(b.get("RESET.RESET.B_NAME")); });
    return t;
  }
};

TEST_F(Seq1Reset, ResetWithinASecondOfATripGivesNoPulse) {
  // A one-shot source (the debug reset) during the trip's second.
  b.set("SHUTDOWNS.SD_SHOOT.ONE_SHOT", 1);
  b.set("RESET.DEBUG_RST.TRIGGER", 1);
  EXPECT_EQ(reset_over(13).on, 0);
  b.set("SHUTDOWNS.SD_SHOOT.ONE_SHOT", 0);
  EXPECT_EQ(reset_over(5).on, 0);
  b.set("RESET.DEBUG_RST.TRIGGER", 0);
  reset_over(1);
  b.set("RESET.DEBUG_RST.TRIGGER", 1);  // given again, later
  const Trace again = reset_over(20);
  EXPECT_EQ(again.rises, 1);
  EXPECT_EQ(again.on, 13);

  // A held source (the 160 ms reset setting) through the trip's second gives
  // nothing until it has been 0.
  b.set("RESET.DEBUG_RST.TRIGGER", 0);
  b.set("SHUTDOWNS.SD_SHOOT.ONE_SHOT", 1);
  b.set("RESET.AT_RST.IN", 1);
  EXPECT_EQ(reset_over(13).on, 0);
  b.set("SHUTDOWNS.SD_SHOOT.ONE_SHOT", 0);
  EXPECT_EQ(reset_over(10).on, 0);
  b.set("RESET.AT_RST.IN", 0);
  reset_over(4);
  b.set("RESET.AT_RST.IN", 1);
  EXPECT_EQ(reset_over(20).rises, 1);
}

TEST_F(Seq1Reset, EachSourceGivesOnePulse) {
  struct Source {
    const char* pin;
    const char* inhibit;  // an inhibit input that suppresses it, or null
  } sources[] = {
      {"VANTAT92_IO.KEYPAD_T92.RESET", "RESET.RST_KEYPAD.RST_1"},
      {"MOD_BW.BW_CMD.SEL_5", "MOD_LNK_STAT.ALL_LNK_FAIL.B_NAME"},
      {"MOD_BW.BW_CMD.SEL_5", "RESET.RST_M1.RST_2"},
      {"IFACE_TRAX2.AUTORST_COMMERR.ONE_SHOT", "RESET.RST_OPC.RST_2"},
      {"UNIT_DEMO1.DEMO_RESET.ONE_SHOT", "RESET.RST_DEMO.RST_2"},
      {"BI_MUX.RESET_CONT.B_NAME", "RMT_LOCAL.SEL_CONT.B_SW"},  // needs the contact enabled
  };
  for (const Source& s : sources) {
    SCOPED_TRACE(s.pin);
    const bool contact = std::string(s.pin) == "BI_MUX.RESET_CONT.B_NAME";
    b.set(s.inhibit, contact ? 0 : 1);
    b.set(s.pin, 1);
    EXPECT_EQ(reset_over(20).on, 0);
    b.set(s.pin, 0);
    b.set(s.inhibit, contact ? 1 : 0);
    reset_over(1);
    b.set(s.pin, 1);  // held: one pulse only
    const Trace t = reset_over(40);
    EXPECT_EQ(t.rises, 1);
    EXPECT_EQ(t.on, 13);
    b.set(s.pin, 0);
    b.set(s.inhibit, 0);
    reset_over(2);
  }
}

TEST_F(Seq1Reset, AutomaticResetOnePassAfterTheTripInputsAreHealthy) {
  const std::vector<std::string> inputs = {
      "BI_MUX.EXT_TRIP_2.B_NAME", "BI_MUX.EXT_TRIP_3.B_NAME", "CNFG_BI.BI_01_VANTA.RAW_IN",
      "SHUTDOWNS.RELY_NOT.NOT",   "SHUTDOWNS.RST_CLRTRP.B_NAME", "BI_MUX.EXT_TRIP_4.B_NAME",
      "BI_MUX.EXT_TRIP_5.B_NAME", "BI_MUX.EXT_TRIP_6.B_NAME",    "BI_MUX.EXT_TRIP_7.B_NAME",
      "BI_MUX.EXT_TRIP_8.B_NAME", "BI_MUX.EXT_TRIP_9.B_NAME",    "BI_MUX.EXT_TRIP_10.B_NAME"};
  // Any one input still unhealthy: no reset.
  for (std::size_t missing = 0; missing < inputs.size(); ++missing) {
    for (std::size_t k = 0; k < inputs.size(); ++k) b.set(inputs[k], k != missing);
    ASSERT_EQ(reset_over(3).on, 0) << inputs[missing];
    b.set(inputs[missing], 1);
    b.run_passes(R80);
    ASSERT_EQ(b.get("RESET.RST_TRP_CI.ONE_SHOT"), 1);
    ASSERT_EQ(b.get("RESET.RESET.B_NAME"), 0) << "the pulse follows one pass later";
    b.run_passes(R80);
    ASSERT_EQ(b.get("RESET.RESET.B_NAME"), 1) << inputs[missing];
    reset_over(30);
  }
  EXPECT_EQ(b.get("RESET.RST_NOT.NOT"), 1);
}

TEST_F(Seq1Reset, TripHeader) {
  b.set("SHUTDOWNS.ANY.LATCH_AE", 1);
  b.run_passes(R80);
  EXPECT_EQ(b.get("RESET.TRIP_HDR.AND"), 0);
  b.set("SHUTDOWNS.SD_PLS.ONE_SHOT", 1);
  b.run_passes(R80);
  EXPECT_EQ(b.get("RESET.RUN_TRIP.OR"), 1);
  EXPECT_EQ(b.get("RESET.TRIP_HDR.AND"), 1);
  b.set("SHUTDOWNS.SD_PLS.ONE_SHOT", 0);
  // A reset held 0.5 s raises the header through its on-delay.
  b.set("RESET.DEBUG_RST.TRIGGER", 1);
  int delayed = 0;
  for (int k = 0; k < 13; ++k) {
    b.run_passes(R80);
    delayed += static_cast<int>(b.get("RESET.TRP_HDR_DY.DELAY"));
  }
  EXPECT_EQ(delayed, 13 - pulse_passes(0.5f, 0.08f));
}

TEST(Seq1XReset, PeakHoldResetRepeats) {
  Seq1Bench b;
  std::vector<int> rises;
  int last = 0;
  int on = 0;
  for (int k = 0; k < 60; ++k) {
    b.run_passes(R160);
    const int now = static_cast<int>(b.get("X_RESET.BLINK_RST2.ONE_SHOT"));
    if (now && !last) rises.push_back(k);
    on += now;
    last = now;
  }
  ASSERT_GE(rises.size(), 5u);
  // Every period is the same: the 1 s on-delay plus the pulse and the
  // transfers between the 80 ms and 160 ms groups.
  for (std::size_t k = 2; k < rises.size(); ++k) EXPECT_EQ(rises[k] - rises[k - 1], rises[1] - rises[0]);
  EXPECT_LE(rises[1] - rises[0], 12);
  EXPECT_EQ(on, 2 * static_cast<int>(rises.size()) - (last ? 1 : 0));  // two 160 ms passes each
}

}  // namespace
