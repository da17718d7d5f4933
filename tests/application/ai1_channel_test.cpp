// The analog-input channel block on board input 1: the 20 ms signal path
// (scaling, rate measurement, spike mask, filters, fault) and the 160 ms
// configuration (sampling of function and range, wizard, generic input,
// texts, multiplier, loop-power type), on the bench stepped in whole frames.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "tests/application/ai1_bench.h"

namespace {

constexpr RateGroup R20 = RateGroup::R20, R160 = RateGroup::R160;
const std::string kCh = "CNFG_AI.AI_01.";
const std::string kRaw = "CNFG_AI.AI_01_VANTA.RAW_MA";

struct AiChannel : ::testing::Test {
  Ai1Bench b;
  // Past the first 160 ms frame: gains, range and filter have reached the
  // 20 ms group.
  void SetUp() override {
    // 4 mA is 0 % of the range, so the filters start from zero in each test.
    b.set(kRaw, 4);
    b.run_ms(200);
  }
  double pin(const std::string& p) const { return b.get(kCh + p); }
  // Parameters reach the 20 ms half at the next 160 ms frame.
  void settle_160() { b.run_passes(R160, 2); }
  // Configuration enabled with one sample pulse, then disabled again.
  void sample() {
    // Sampling needs a rising edge while configuration is on, so one pass must see the pulse low
    // before it goes high. Switching configuration off at the end freezes what was sampled.
    b.set("MASTER.IO_LOCK_OR_PWR.B_NAME", 1);
    b.set("CALMODE.CFG_SAMPL_OK.B_NAME", 0);
    b.run_passes(R160);
    b.set("CALMODE.CFG_SAMPL_OK.B_NAME", 1);
    b.run_passes(R160);
    b.set("CALMODE.CFG_SAMPL_OK.B_NAME", 0);
    b.set("MASTER.IO_LOCK_OR_PWR.B_NAME", 0);
    b.run_passes(R160);
  }
  // Current held until the filters have settled.
  void hold(double ma, int passes = 60) {
    // 60 passes are 1.2 s, ample for the default filter but too short for a time constant of 1 s.
    b.set(kRaw, ma);
    b.run_passes(R20, passes);
  }
};

// The fraction is (mA - 4) / 16 and is not limited to 0..1: 22 mA gives 18 / 16 = 1.125, and 0 mA
// gives -0.25. Scaling has no lag, so one pass is enough.
TEST_F(AiChannel, ScalesTheCurrentOverTheRange) {
  struct Case {
    double ma, value, fraction, percent;
  } cases[] = {{12, 50, 0.5, 50}, {4, 0, 0, 0}, {20, 100, 1, 100}, {0, -25, -0.25, -25}, {22, 112.5, 1.125, 112.5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ma);
    b.set(kRaw, c.ma);
    b.run_passes(R20);
    EXPECT_NEAR(pin("MA_A_OUT"), c.ma, 1e-5);
    EXPECT_NEAR(pin("SCALED.A_OUT_1"), c.value, 1e-4);
    EXPECT_NEAR(pin("SCALED.A_OUT_2"), c.fraction, 1e-6);
    EXPECT_NEAR(pin("SCALED.A_OUT_3"), c.percent, 1e-4);
  }
  // The alarm stays set once raised, so one check after the loop covers all five currents.
  EXPECT_EQ(pin("SCALED.ALM"), 0);
  // The minimum above the maximum scales inversely; the percent still rises.
  b.set(kCh + "RANGE_LO.IN", 100);
  b.set(kCh + "RANGE_HI.IN", 0);
  sample();
  settle_160();
  // 16 mA is 12 / 16 = 0.75 of the span: 100 + 0.75 * (0 - 100) = 25, while the percent reads 75.
  b.set(kRaw, 16);
  b.run_passes(R20);
  EXPECT_NEAR(pin("SCALED.A_OUT_1"), 25, 1e-4);
  EXPECT_NEAR(pin("SCALED.A_OUT_3"), 75, 1e-4);
}

TEST_F(AiChannel, ValueFilterFollowsAStep) {
  hold(4);
  ASSERT_EQ(pin("VALUE_OUT"), 0);
  b.set(kRaw, 20);
  // The figures fit a trapezoidal first-order lag. The first pass covers 43.98 % of the step, and
  // the remainder then shrinks by 1 - 2 * 0.4398 = 0.1204 per pass: 56.02, 6.75, 0.81, 0.10.
  const double expected[] = {43.98, 93.25, 99.19, 99.90};
  for (double e : expected) {
    b.run_passes(R20);
    EXPECT_NEAR(pin("VALUE_OUT"), e, 0.005);
  }
  EXPECT_NEAR(pin("PCT_OUT"), 99.90, 0.005);

  // A 1 s time constant: 0.99 after one pass, 62.84 after 50.
  b.set(kCh + "CH_FILTR.IN", 1);
  settle_160();
  // 1000 passes are 20 s, or 20 time constants, so the next step starts from practically zero. Its
  // first pass then gives 100 * 0.02 / (2 * 1 + 0.02) = 0.990.
  hold(4, 1000);
  ASSERT_LT(pin("VALUE_OUT"), 1e-3);
  b.set(kRaw, 20);
  b.run_passes(R20);
  EXPECT_NEAR(pin("VALUE_OUT"), 0.990, 0.001);
  b.run_passes(R20, 49);
  EXPECT_NEAR(pin("VALUE_OUT"), 62.84, 0.01);
  EXPECT_NEAR(pin("DERIV_OUT"), pin("AI_PCT_LAG.DERIV"), 1e-6);
}

TEST_F(AiChannel, SpikeMaskFiltersTheValueOfThreePassesBefore) {
  // The mask request belongs to a sheet that this bench replaces by a stub, so the written value
  // stays until the test changes it.
  b.set("AI_MUX.AI01_FLTR_MASK.OR", 1);
  settle_160();
  ASSERT_EQ(pin("MASK_ON.OR"), 1);
  // The limit is 200 %/s. The rates match the change of a lagged signal over one 20 ms pass: 13.6
  // mA is a step of 10 points, 10 * 0.4398 / 0.02 = 219.9, and 13.44 mA is one of 9 points, giving
  // 197.9. The step down to 10.4 mA shows that the magnitude is compared, not the signed rate.
  struct Case {
    double to_ma;  // from 12 mA (50 %)
    bool masked;
    double rate;
  } cases[] = {{13.6, true, 219.9}, {13.44, false, 197.9}, {10.4, true, 219.9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to_ma);
    hold(12);
    b.set(kRaw, c.to_ma);
    b.run_passes(R20);
    EXPECT_NEAR(pin("SIG_DERIV.DERIV"), c.to_ma > 12 ? c.rate : -c.rate, 0.1);
    EXPECT_EQ(pin("TOO_HI.A_COMPARE"), c.masked);
    EXPECT_EQ(pin("FLTR_MASK.AND"), c.masked);
    const double present = (c.to_ma - 4) / 16 * 100;
    // While masked, the switch still delivers the 50 % from before the step.
    EXPECT_NEAR(pin("A_SW.A_SW"), c.masked ? 50 : present, 1e-3);
    // The percent filter is never masked.
    EXPECT_GT(std::fabs(pin("PCT_OUT") - 50), 3);
    // The measured rate is still above the limit in the second pass (about
    // 222 %/s even for the 9-point step) and falls below it in the third:
    // the present value again.
    b.run_passes(R20);
    EXPECT_EQ(pin("FLTR_MASK.AND"), 1);
    b.run_passes(R20);
    EXPECT_EQ(pin("FLTR_MASK.AND"), 0);
    EXPECT_NEAR(pin("A_SW.A_SW"), present, 1e-3);
  }
  // Masking off: the spike passes although the rate is too high.
  b.set("AI_MUX.AI01_FLTR_MASK.OR", 0);
  settle_160();
  hold(12);
  b.set(kRaw, 13.6);
  b.run_passes(R20);
  EXPECT_EQ(pin("TOO_HI.A_COMPARE"), 1);
  EXPECT_EQ(pin("FLTR_MASK.AND"), 0);
  EXPECT_NEAR(pin("A_SW.A_SW"), 60, 1e-3);
}

TEST_F(AiChannel, CurrentThatIsNotANumberGivesZerosAndAStickyAlarm) {
  hold(12);
  b.set(kRaw, std::numeric_limits<double>::quiet_NaN());
  b.run_passes(R20);
  for (const char* p : {"SCALED.A_OUT_1", "SCALED.A_OUT_2", "SCALED.A_OUT_3"}) EXPECT_EQ(pin(p), 0) << p;
  EXPECT_EQ(pin("SCALED.ALM"), 1);
  // A recursive filter that took in one NaN would never lose it, so finite outputs here show that
  // the filters were fed the substituted zero.
  EXPECT_TRUE(std::isfinite(pin("VALUE_OUT")));
  EXPECT_TRUE(std::isfinite(pin("SIG_DERIV.LAG")));
  // Good current brings the value back to 50, but 60 good passes do not clear the alarm.
  hold(12);
  EXPECT_NEAR(pin("VALUE_OUT"), 50, 1e-3);
  EXPECT_EQ(pin("SCALED.ALM"), 1);
}

TEST_F(AiChannel, FaultIsReportedOnlyWhileTheChannelIsUsed) {
  b.set(kRaw, 23);  // above the high-current limit: the board block latches
  b.run_passes(R20);
  ASSERT_EQ(b.get("CNFG_AI.AI_01_VANTA.LATCH_OR"), 1);
  EXPECT_EQ(pin("CHN_FLT.B_NAME"), 1);
  EXPECT_EQ(pin("CHN_FLT_OUT"), 0);  // function 1: not used
  // The generic input needs no sample pulse. It makes the channel count as used at the next 160 ms
  // frame, and the fault that was already present then reaches the output.
  b.set(kCh + "GENERIC_INPUT.IN", 1);
  settle_160();
  EXPECT_EQ(pin("CH_ENBL_OUT"), 1);
  EXPECT_EQ(pin("AI_FLT.AND"), 1);
  EXPECT_EQ(pin("CHN_FLT_OUT"), 1);
}

TEST_F(AiChannel, DefaultsAfterAStartWithoutSaveFile) {
  EXPECT_EQ(pin("FUNCT_INT_OUT"), 1);
  EXPECT_EQ(b.text(kCh + "FUN_STRG_OUT"), "--- Not Used ---");
  EXPECT_EQ(pin("MIN_OUT"), 0);
  EXPECT_EQ(pin("MAX_OUT"), 100);
  EXPECT_EQ(pin("CH_FILTR.A_NAME"), 0);
  EXPECT_EQ(pin("MOD_MULT_OUT"), 1);
  EXPECT_EQ(pin("QT_DECIMALS_OUT"), 1);
  EXPECT_EQ(pin("TYPE_SEL_OUT"), 1);
  EXPECT_EQ(pin("CH_ENBL_OUT"), 0);
  EXPECT_EQ(pin("CH_DSBL_OUT"), 1);
  EXPECT_EQ(b.text(kCh + "ENG_UNIT_OUT"), "ENG Units");
  EXPECT_EQ(b.text(kCh + "TAG_OUT"), "AI_01");
  EXPECT_EQ(b.text(kCh + "USAGE_OUT"), "AI_01 Description");
  // This is the rate limit that the steps of 9 and 10 points in the spike test lie on either side
  // of.
  EXPECT_EQ(pin("TOO_HI.IN_2"), 200);
}

// Configuration cases, each on a fresh bench.
TEST(AiChannelConfig, EdgeCases) {
  struct Step {
    const char* pin;  // below CNFG_AI.AI_01. unless it holds a sheet name
    double value;
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;
    bool sample;
    double funct, min, max;
    const char* text;
    // A channel can be used without being masked: functions 12 and 18 turn the mask on with no
    // request, function 50 and the generic input do not.
    double enbl, dsbl, mask;
  };
  const Case cases[] = {
      {"configuration disabled freezes function and range",
       {{"FUNCT.IN", 12}, {"RANGE_LO.IN", 10}, {"RANGE_HI.IN", 50}, {"CALMODE.CFG_SAMPL_OK.B_NAME", 1}},
       false, 1, 0, 100, "--- Not Used ---", 0, 1, 0},
      {"a sample takes function and range",
       {{"FUNCT.IN", 12}, {"RANGE_LO.IN", 10}, {"RANGE_HI.IN", 50}},
       true, 12, 10, 50, "Inlet Pressure Input", 1, 0, 1},
      {"the wizard's function over the user's",
       {{"FUNCT.IN", 2}, {"CNFG_AI.WIZFUN_AI_CH1.IN", 18}, {"CNFG_WIZ.WIZARD.B_NAME", 1}},
       true, 18, 0, 100, "Exhaust Pressure Input", 1, 0, 1},
      {"an offer of 0 is clamped to 1",
       {{"CNFG_AI.WIZFUN_AI_CH1.IN", 0}, {"CNFG_WIZ.WIZARD.B_NAME", 1}},
       true, 1, 0, 100, "--- Not Used ---", 0, 1, 0},
      {"an offer of 60 is clamped to 50",
       {{"CNFG_AI.WIZFUN_AI_CH1.IN", 60}, {"CNFG_WIZ.WIZARD.B_NAME", 1}},
       true, 50, 0, 100, "Spare_50", 1, 0, 0},
      {"range clamped to 1e38 on sampling",
       {{"RANGE_LO.IN", -3e38}, {"RANGE_HI.IN", 3e38}},
       true, 1, -1e38, 1e38, "--- Not Used ---", 0, 1, 0},
      {"generic input: function 1, used, usage text",
       {{"FUNCT.IN", 12}, {"GENERIC_INPUT.IN", 1}},
       true, 1, 0, 100, "AI_01 Description", 1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Ai1Bench b;
    b.run_ms(200);
    for (const Step& s : c.steps) {
      const std::string p = s.pin;
      // Names that begin with CNFG_ or CALMODE are taken as full names, the rest are put below the
      // channel. A step on a pin of another sheet needs its prefix added here.
      b.set(p.find("CNFG_") == 0 || p.find("CALMODE") == 0 ? p : kCh + p, s.value);
    }
    if (c.sample) {
      // No low pass is needed first: the bench has already run 200 ms with the pulse low, so this
      // is a rising edge.
      b.set("MASTER.IO_LOCK_OR_PWR.B_NAME", 1);
      b.set("CALMODE.CFG_SAMPL_OK.B_NAME", 1);
    }
    b.run_passes(R160, 2);
    EXPECT_EQ(b.get(kCh + "FUNCT_INT_OUT"), c.funct);
    // Both sides are narrowed to float, since 1e38 has no exact float and would differ from the
    // double.
    EXPECT_FLOAT_EQ(static_cast<float>(b.get(kCh + "MIN_OUT")), static_cast<float>(c.min));
    EXPECT_FLOAT_EQ(static_cast<float>(b.get(kCh + "MAX_OUT")), static_cast<float>(c.max));
    EXPECT_EQ(b.text(kCh + "FUN_STRG_OUT"), c.text);
    EXPECT_EQ(b.get(kCh + "CH_ENBL_OUT"), c.enbl);
    EXPECT_EQ(b.get(kCh + "CH_DSBL_OUT"), c.dsbl);
    EXPECT_EQ(b.get(kCh + "MASK_ON.OR"), c.mask);
  }
}

TEST_F(AiChannel, HeldPulseSamplesOnce) {
  b.set("MASTER.IO_LOCK_OR_PWR.B_NAME", 1);
  b.set(kCh + "FUNCT.IN", 12);
  b.set("CALMODE.CFG_SAMPL_OK.B_NAME", 1);
  b.run_passes(R160);
  ASSERT_EQ(pin("FUNCT_INT_OUT"), 12);
  // The pulse is still high, so three more passes must not take the 18.
  b.set(kCh + "FUNCT.IN", 18);
  b.run_passes(R160, 3);
  EXPECT_EQ(pin("FUNCT_INT_OUT"), 12);
  b.set("CALMODE.CFG_SAMPL_OK.B_NAME", 0);
  // The block has to see the low level in a pass of its own. Writing 0 and then 1 without a pass
  // between them would leave no edge.
  b.run_passes(R160);
  b.set("CALMODE.CFG_SAMPL_OK.B_NAME", 1);
  b.run_passes(R160);
  EXPECT_EQ(pin("FUNCT_INT_OUT"), 18);
}

TEST_F(AiChannel, GenericInputKeepsTheSampledFunction) {
  b.set(kCh + "FUNCT.IN", 12);
  sample();
  ASSERT_EQ(pin("FUNCT_INT_OUT"), 12);
  b.set(kCh + "GENERIC_INPUT.IN", 1);
  b.run_passes(R160);
  EXPECT_EQ(pin("FUNCT_INT_OUT"), 1);
  EXPECT_EQ(pin("CH_ENBL_OUT"), 1);
  EXPECT_EQ(pin("CH_DSBL_OUT"), 0);
  EXPECT_EQ(b.text(kCh + "FUN_STRG_OUT"), "AI_01 Description");
  EXPECT_EQ(pin("MASK_ON.OR"), 0);  // only the mask request now
  // Configuration has been off since sample() ended, so the 12 that returns can come only from the
  // kept sample. The generic input covers that sample without overwriting it.
  b.set(kCh + "GENERIC_INPUT.IN", 0);
  b.run_passes(R160);
  EXPECT_EQ(pin("FUNCT_INT_OUT"), 12);
  EXPECT_EQ(b.text(kCh + "FUN_STRG_OUT"), "Inlet Pressure Input");
}

TEST_F(AiChannel, ModbusMultiplierAndLoopPowerType) {
  struct Case {
    int code;
    double mult;
  } cases[] = {{1, 0.01}, {5, 100}, {6, 100}, {0, 100}, {2, 0.1}, {3, 1}, {4, 10}};
  // Codes 1 to 5 give ten to the power of code - 3, so 1 gives 0.01 and 4 gives 10. Codes 0 and 6,
  // outside that range, read 100. The code acts in the next pass without a sample pulse.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    b.set(kCh + "AI_MOD_X.IN", c.code);
    b.run_passes(R160);
    EXPECT_FLOAT_EQ(static_cast<float>(pin("MOD_MULT_OUT")), static_cast<float>(c.mult));
  }
  // The type handed on is the switch plus one, and it too follows without sampling.
  b.set(kCh + "LOOP_PWR.IN", 1);
  b.run_passes(R160);
  EXPECT_EQ(pin("TYPE_SEL_OUT"), 2);
  b.set(kCh + "LOOP_PWR.IN", 0);
  b.run_passes(R160);
  EXPECT_EQ(pin("TYPE_SEL_OUT"), 1);
}

}  // namespace
