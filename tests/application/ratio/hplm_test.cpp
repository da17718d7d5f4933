// The HP and LP valve limiters on the bench: the charts' start strokes, lower
// commands in every step and raise only in manual stroke, the contacts'
// debounce, the entered position's range and go-to, the maximum during idle,
// the tracking rate, the snap position and the switch-off pulse; the charts
// as the application's published chart listing gives them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/conformance.h"
#include "tests/application/ratio/ratio.h"
#include "tests/executive/app_listings.h"

namespace {

constexpr RateGroup R80 = RateGroup::R80, R160 = RateGroup::R160;

std::string hp(const std::string& pin) { return "HP_LIMTER." + pin; }
std::string lp(const std::string& pin) { return "LP_LIMTER." + pin; }

struct Limiters : ::testing::Test {
  Tc7Bench b;
  void SetUp() override {
    b.set("IFACE_IN_VLV.VLV_LIM_MAX.A_NAME", 101);
    b.set("IFACE_IN_VLV.LIM_MAX_AT_START.A_NAME", 101);
    b.set("CNFG_START.VLV_LIM_RATE.A_NAME", 10);
    b.set("IFACE_IN_VLV.LP_LIM_MIN.A_NAME", 10);
    b.set("IFACE_IN_VLV.LP_LIM_MAX.A_NAME", 90);
    b.set("IFACE_IN_VLV.LP_SLOW_RATE.A_NAME", 5);
    b.set("IFACE_IN_VLV.LP_FST_RATE.A_NAME", 20);
    b.run_ms(1000);
  }
  // A pin held for one 160 ms frame.
  void pulse(const std::string& pin) {
    b.set(pin, 1);
    b.run_passes(R160, 1);
    b.set(pin, 0);
  }
  double step(const char* chart, const char* s) { return b.get(std::string(chart) + "." + s + ".SFC_STEP"); }
  // The HP chart in manual stroke: a start pulse in semi-automatic mode.
  void hp_manual() {
    b.set("START.SEMI_AUTO.AND", 1);
    pulse("START.PULSE.ONE_SHOT");
    b.run_passes(R160, 1);
    b.set("START.SEMI_AUTO.AND", 0);
  }
};

TEST_F(Limiters, AfterStartUpBothChartsAreOffAndTheLimitersAtZero) {
  EXPECT_EQ(step("HPLM", "A00_STEP"), 1);
  EXPECT_EQ(step("LPLM", "A00_STEP"), 1);
  EXPECT_EQ(b.get(hp("HP_RAMP.RAMP")), 0);
  EXPECT_EQ(b.get(lp("LP_RAMP.RAMP")), 0);
  EXPECT_EQ(b.get("VLMOTEC.BW_22020.B_NAME"), 0);
}

TEST_F(Limiters, StartPulseGoesToManualStrokeInSemiAutomaticModeElseOpensAutomatically) {
  const struct {
    const char* mode;
    const char* expected;
  } cases[] = {{"START.SEMI_AUTO.AND", "A01_STEP"}, {"START.AUTO_START.AND", "A02_STEP"},
               {"START.MAN_START.B_NAME", "A02_STEP"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    b.set(c.mode, 1);
    pulse("START.PULSE.ONE_SHOT");
    b.run_passes(R160, 1);
    EXPECT_EQ(step("HPLM", c.expected), 1);
    b.set(c.mode, 0);
    pulse("IFACE_IN_VLV.ANY_SD.B_NAME");  // back to off
    b.run_ms(2000);
    ASSERT_EQ(step("HPLM", "A00_STEP"), 1);
    ASSERT_EQ(b.get(hp("HP_RAMP.RAMP")), 0);
  }
}

TEST_F(Limiters, AutomaticOpenStrokeRampsToTheMaximumThenHandsToManual) {
  b.set("START.AUTO_START.AND", 1);
  pulse("START.PULSE.ONE_SHOT");
  b.run_ms(5000);
  EXPECT_EQ(step("HPLM", "A02_STEP"), 1);
  EXPECT_NEAR(b.get(hp("HP_RAMP.RAMP")), 49, 1.7);  // 10 %/s
  b.run_ms(6000);
  EXPECT_EQ(b.get(hp("HP_RAMP.RAMP")), 101);
  EXPECT_EQ(b.get(hp("HP_RAMP.P_LIM_3")), 1);
  EXPECT_EQ(step("HPLM", "A01_STEP"), 1);
}

TEST_F(Limiters, MaximumBelowTheLimiterMaximumKeepsTheOpenStroke) {
  b.set("IFACE_IN_VLV.STRT_SEQ_AT_IDL1.B_NAME", 1);
  b.set("IFACE_IN_VLV.LIM_MAX_AT_START.A_NAME", 60);
  b.set("START.AUTO_START.AND", 1);
  pulse("START.PULSE.ONE_SHOT");
  b.run_ms(10000);
  EXPECT_EQ(b.get(hp("MAX_DMD.A_SW")), 60);
  EXPECT_EQ(b.get(hp("HP_RAMP.RAMP")), 60);
  EXPECT_EQ(step("HPLM", "A02_STEP"), 1);
  // Without the idle sequence the limiter's maximum is the plain one.
  b.set("IFACE_IN_VLV.STRT_SEQ_AT_IDL1.B_NAME", 0);
  b.run_passes(R160, 1);
  EXPECT_EQ(b.get(hp("MAX_DMD.A_SW")), 101);
}

TEST_F(Limiters, LowerActsInEveryStepRaiseOnlyInManualStroke) {
  hp_manual();
  ASSERT_EQ(step("HPLM", "A01_STEP"), 1);
  b.set("MOD_BW.BW_CMD.SEL_7", 1);  // Modbus raise
  b.run_ms(3000);
  b.set("MOD_BW.BW_CMD.SEL_7", 0);
  const double raised = b.get(hp("HP_RAMP.RAMP"));
  EXPECT_NEAR(raised, 29.6, 1.0);
  // Normal shutdown: the tracking step; a raise no longer moves it.
  b.set("IFACE_IN_VLV.SD_SEQ_NORM_SD.B_NAME", 1);
  b.run_passes(R160, 2);
  ASSERT_EQ(step("HPLM", "A03_STEP"), 1);
  b.set("MOD_BW.BW_CMD.SEL_7", 1);
  b.run_ms(1000);
  b.set("MOD_BW.BW_CMD.SEL_7", 0);
  EXPECT_EQ(b.get(hp("HP_RAMP.RAMP")), raised);
  // A lower command (Modbus) acts here, at the tracking rate (11 %/s).
  b.set("MOD_BW.BW_CMD.SEL_8", 1);
  b.run_ms(1000);
  EXPECT_NEAR(b.get(hp("HP_RAMP.RAMP")), raised - 11, 1.8);
  b.run_ms(3000);
  EXPECT_EQ(b.get(hp("HP_RAMP.P_LIM_1")), 1);
}

// The lower contact acts when it is seen closed in two 80 ms passes running,
// the raise contact in the first pass; both limiters.
TEST_F(Limiters, LowerContactIsDebouncedRaiseContactIsNot) {
  const struct {
    const char* sheet;
    const char* lower_contact;
    const char* raise_contact;
  } limiters[] = {{"HP_LIMTER", "BI_MUX.VLV_LMT_CLS_CONT.B_NAME", "BI_MUX.VLV_LMT_OPN_CONT.B_NAME"},
                  {"LP_LIMTER", "BI_MUX.LP_VLV_LIM_CLOSE.B_NAME", "BI_MUX.LP_VLV_LMT_OPEN.B_NAME"}};
  for (const auto& l : limiters) {
    SCOPED_TRACE(l.sheet);
    const std::string s = l.sheet;
    b.set(l.lower_contact, 1);
    b.run_passes(R80, 1);
    EXPECT_EQ(b.get(s + ".CLS_LMTR.OR"), 0);
    b.run_passes(R80, 1);
    EXPECT_EQ(b.get(s + ".CLS_LMTR.OR"), 1);
    b.set(l.lower_contact, 0);
    b.run_ms(480);
    b.set(l.raise_contact, 1);
    b.run_passes(R80, 1);
    EXPECT_EQ(b.get(s + ".OPN_LMTR.OR"), 1);
    b.set(l.raise_contact, 0);
    b.run_ms(480);
  }
}

// An entered position at a limit is valid, beyond it refused; left out of
// range for 3 s (counted in 0.08 s steps) it is replaced by the last accepted
// position.
TEST_F(Limiters, EnteredPositionRangeAndReplacement) {
  const struct {
    const char* sheet;
    const char* tune;
    double value;
    bool valid;
  } cases[] = {{"HP_LIMTER", "ENTR_HP_LIM_SP.TUNE", 0, true},    {"HP_LIMTER", "ENTR_HP_LIM_SP.TUNE", -0.5, false},
               {"HP_LIMTER", "ENTR_HP_LIM_SP.TUNE", 101, true},  {"HP_LIMTER", "ENTR_HP_LIM_SP.TUNE", 101.1, false},
               {"LP_LIMTER", "ENTR_LP_LIM_SP.TUNE", 10, true},   {"LP_LIMTER", "ENTR_LP_LIM_SP.TUNE", 9.9, false},
               {"LP_LIMTER", "ENTR_LP_LIM_SP.TUNE", 90, true},   {"LP_LIMTER", "ENTR_LP_LIM_SP.TUNE", 90.1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.sheet) + " " + std::to_string(c.value));
    const std::string s = c.sheet;
    b.write(s + "." + c.tune, c.value);
    b.run_passes(R80, 1);
    EXPECT_EQ(b.get(s + ".INVALID_SP.OR"), c.valid ? 0 : 1);
    if (!c.valid) {
      b.run_ms(2880);
      EXPECT_EQ(static_cast<float>(b.get(s + "." + c.tune)), static_cast<float>(c.value));
      b.run_ms(480);
      EXPECT_EQ(b.get(s + "." + c.tune), 0);  // the last accepted position
    }
  }
}

TEST_F(Limiters, GoToMovesAtTheEnteredRateAndEndsAtThePosition) {
  hp_manual();
  b.write(hp("ENTR_HP_LIM_SP.TUNE"), 30);
  b.run_passes(R80, 1);
  // The go-to pulse sets the latch one pass later: the limiter stood at the
  // accepted position until then, which ended the previous go-to.
  b.set("IFACE_IN_VLV.TUNED_OK.B_NAME", 1);
  b.run_passes(R80, 1);
  b.set("IFACE_IN_VLV.TUNED_OK.B_NAME", 0);
  EXPECT_EQ(b.get(hp("H_SER_LAT.LATCH_R")), 0);
  b.run_passes(R80, 1);
  EXPECT_EQ(b.get(hp("H_SER_LAT.LATCH_R")), 1);
  b.run_ms(1920);
  EXPECT_NEAR(b.get(hp("HP_RAMP.RAMP")), 10, 0.01);  // 5 %/s, 25 passes
  b.run_ms(4400);
  EXPECT_EQ(b.get(hp("HP_RAMP.RAMP")), 30);
  EXPECT_EQ(b.get(hp("H_SER_LAT.LATCH_R")), 0);
  // A refused entry starts no go-to.
  b.write(hp("ENTR_HP_LIM_SP.TUNE"), -0.5);
  b.run_passes(R80, 1);
  b.set("IFACE_IN_VLV.TUNED_OK.B_NAME", 1);
  b.run_ms(480);
  b.set("IFACE_IN_VLV.TUNED_OK.B_NAME", 0);
  EXPECT_EQ(b.get(hp("H_SER_LAT.LATCH_R")), 0);
  EXPECT_EQ(b.get(hp("HP_RAMP.RAMP")), 30);
}

TEST_F(Limiters, TrackingRateOfANormalShutdown) {
  const struct {
    double entered, slow, expected;
  } cases[] = {{1, 10, 11}, {3, 2, 5}, {3.5, 3.5, 5}, {150, 300, 200}, {20, 4, 20}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    b.write(hp("ENTRD_RATE.TUNE"), c.entered);
    b.write(lp("ENTRD_RATE.TUNE"), c.entered);
    b.set("CNFG_START.VLV_LIM_RATE.A_NAME", c.slow);
    b.set("IFACE_IN_VLV.LP_SLOW_RATE.A_NAME", c.slow);
    b.run_passes(R160, 1);
    EXPECT_EQ(b.get(hp("TRACK_RATE.HSS_BUS")), c.expected);
    EXPECT_EQ(b.get(lp("TRACK_RATE.HSS_BUS")), c.expected);
  }
}

TEST_F(Limiters, SnapPositionJustBelowTheLpDemandNeverBelowTheMinimum) {
  const struct {
    double demand, expected;
  } cases[] = {{40, 38}, {11, 10}, {12, 10}, {12.5, 10.5}};
  for (const auto& c : cases) {
    b.set("IFACE_OUT_VLV.LP_SD_LSS.A_NAME", c.demand);
    b.run_passes(RateGroup::R10, 1);
    EXPECT_EQ(b.get(lp("LP_SNAP_POS_LIM.A_MAX")), c.expected) << c.demand;
  }
  // A loss of speed control off ratio on an extraction-only turbine forces
  // the limiter to the snap position while it lasts; the chart still off
  // then forces it to 0 again.
  b.set("IFACE_OUT_VLV.LP_SD_LSS.A_NAME", 40);
  b.set("IFACE_OUT_RATIO.EXTRACTION_ONLY.B_NAME", 1);
  b.set("RATIO_XFER.ON_RATIO.NOT", 1);
  b.set("RATIO_ENBL.SPD_CNTL_LOST_OS.ONE_SHOT", 1);
  b.run_ms(480);
  EXPECT_EQ(b.get(lp("LP_RAMP.RAMP")), 38);
  b.set("RATIO_ENBL.SPD_CNTL_LOST_OS.ONE_SHOT", 0);
  b.run_ms(1000);
  EXPECT_EQ(b.get(lp("LP_RAMP.RAMP")), 0);  // chart still off: forced to 0 again
}

TEST_F(Limiters, LpModbusRaiseMovesOnlyInManualStrokeButLeavesOff) {
  b.set("MOD_BW.BW_CMD.SEL_64", 1);
  b.run_ms(480);
  EXPECT_EQ(step("LPLM", "A01_STEP"), 1);
  const double from = b.get(lp("LP_RAMP.RAMP"));
  b.run_ms(2000);
  EXPECT_NEAR(b.get(lp("LP_RAMP.RAMP")) - from, 10, 0.01);  // the slow rate, 5 %/s
  b.run_ms(20000);
  EXPECT_EQ(b.get(lp("LP_RAMP.RAMP")), 90);
  b.set("MOD_BW.BW_CMD.SEL_64", 0);
  b.run_ms(1000);
  EXPECT_EQ(b.get(lp("LP_RAMP.RAMP")), 90);
}

TEST_F(Limiters, SwitchOffPulseLastsOnce048sUntilCleared) {
  const char* out = "LPLM.EXT_OFF_B_ACTION.B_ACTION";
  auto count = [&](int passes) {
    int n = 0;
    for (int k = 0; k < passes; ++k) {
      b.run_passes(R80, 1);
      n += static_cast<int>(b.get(out));
    }
    return n;
  };
  // The demand's own disables off: its enable commands configured, the
  // breakers made.
  b.set("CNFG_EXT_DMD.DMD_CTRL_EN.B_NAME", 1);
  b.set("EXT_ACTIVE.GEN_DIS.OR", 1);
  b.set("EXT_ACTIVE.TIE_DIS.B_SW", 1);
  b.run_ms(480);
  // Cleared once, then two switch-offs without a clear between: one pulse.
  b.set("IFACE_OUT_EXT.EXT_ENABLED.B_NAME", 1);
  b.run_ms(160);
  b.set("IFACE_OUT_EXT.EXT_ENABLED.B_NAME", 0);
  b.run_ms(160);
  int total = 0;
  for (int k = 0; k < 2; ++k) {
    b.set("EXT_ENBL.OR_DISABLE.OR", 1);
    total += count(2);
    b.set("EXT_ENBL.OR_DISABLE.OR", 0);
    total += count(10);
  }
  // 0.48 s counted in 80 ms passes (the last partly, as the timer sums them).
  EXPECT_GE(total, 6);
  EXPECT_LE(total, 7);
  // After a clear the next switch-off gives another, as long.
  b.set("IFACE_OUT_EXT.EXT_ENABLED.B_NAME", 1);
  b.run_ms(160);
  b.set("IFACE_OUT_EXT.EXT_ENABLED.B_NAME", 0);
  b.set("EXT_ENBL.OR_DISABLE.OR", 1);
  EXPECT_EQ(count(12), total);
}

TEST_F(Limiters, ChartsAsPublished) {
  for (const char* chart : {"HPLM", "LPLM"}) {
    SCOPED_TRACE(chart);
    ConformanceReport r;
    std::vector<ChartStepRow> rows;
    for (int k = 0; k < num_app_chart_steps; ++k)
      if (std::string(app_chart_steps[k].category) == chart) rows.push_back(app_chart_steps[k]);
    ASSERT_EQ(rows.size(), std::string(chart) == "HPLM" ? 4u : 6u);
    check_chart_steps(rows.data(), static_cast<int>(rows.size()), r);
    EXPECT_EQ(r.as_listed, static_cast<int>(rows.size()));
    for (const std::string& w : r.wrong) ADD_FAILURE() << w;
    for (const std::string& m : r.missing) ADD_FAILURE() << m;
  }
}

}  // namespace
