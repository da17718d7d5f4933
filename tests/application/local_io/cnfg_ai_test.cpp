// The analog-input channel block on board input 1: the 20 ms signal path
// (scaling, rate measurement, spike mask, filters, fault) and the 160 ms
// configuration (sampling of function and range, wizard, generic input,
// texts, multiplier, loop-power type), on the bench stepped in whole frames.
//
// The analog-input sheets in the link of the whole application: the exact
// stubs they leave, the pins of each channel instance, the function list and
// its enumeration, and the order of their pieces in the 20 ms pass.
//
// The 24 analog-input channel instances and the sheet pieces between them in
// the link of the whole application: where every piece of every instance
// runs, the order inside the shared task functions, each instance's wiring
// family and initial texts, the wizard and supervision settings, and the
// exact stubs these sheets leave.
//
// Texts and flags of the analog-input channels, from the function in effect:
// function text, displayed string, enabled and disabled flags, the spike
// mask of the control inputs, the loop-power type.
//
// The rate lag of each analog-input channel takes its coefficient at start
// from its saved time constant (0 s as shipped), which no tool reaches: the
// value is kept in the save file without a variable entry.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "application/analog_in/ai_channel.h"
#include "application/common/channel_number.h"
#include "blocks/lags.h"
#include "support/link_checks.h"
#include "tests/application/local_io/local_io.h"

namespace {

constexpr RateGroup R20 = RateGroup::R20, R160 = RateGroup::R160;
const std::string kCh = "CNFG_AI.AI_01.";
const std::string kRaw = "CNFG_AI.AI_01_VANTA.RAW_MA";

struct AiChannel : ::testing::Test {
  Ai1Bench b;
  // Past the first 160 ms frame: gains, range and filter have reached the
  // 20 ms group.
  void SetUp() override {
    b.set(kRaw, 4);
    b.run_ms(200);
  }
  double pin(const std::string& p) const { return b.get(kCh + p); }
  // Parameters reach the 20 ms half at the next 160 ms frame.
  void settle_160() { b.run_passes(R160, 2); }
  // Configuration enabled with one sample pulse, then disabled again.
  void sample() {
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
    b.set(kRaw, ma);
    b.run_passes(R20, passes);
  }
};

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
  EXPECT_EQ(pin("SCALED.ALM"), 0);
  // The minimum above the maximum scales inversely; the percent still rises.
  b.set(kCh + "RANGE_LO.IN", 100);
  b.set(kCh + "RANGE_HI.IN", 0);
  sample();
  settle_160();
  b.set(kRaw, 16);
  b.run_passes(R20);
  EXPECT_NEAR(pin("SCALED.A_OUT_1"), 25, 1e-4);
  EXPECT_NEAR(pin("SCALED.A_OUT_3"), 75, 1e-4);
}

TEST_F(AiChannel, ValueFilterFollowsAStep) {
  hold(4);
  ASSERT_EQ(pin("VALUE_OUT"), 0);
  b.set(kRaw, 20);
  const double expected[] = {43.98, 93.25, 99.19, 99.90};
  for (double e : expected) {
    b.run_passes(R20);
    EXPECT_NEAR(pin("VALUE_OUT"), e, 0.005);
  }
  EXPECT_NEAR(pin("PCT_OUT"), 99.90, 0.005);

  // A 1 s time constant: 0.99 after one pass, 62.84 after 50.
  b.set(kCh + "CH_FILTR.IN", 1);
  settle_160();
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
  b.set("AI_MUX.AI01_FLTR_MASK.OR", 1);
  settle_160();
  ASSERT_EQ(pin("MASK_ON.OR"), 1);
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
  EXPECT_TRUE(std::isfinite(pin("VALUE_OUT")));
  EXPECT_TRUE(std::isfinite(pin("SIG_DERIV.LAG")));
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
      b.set(p.find("CNFG_") == 0 || p.find("CALMODE") == 0 ? p : kCh + p, s.value);
    }
    if (c.sample) {
      b.set("MASTER.IO_LOCK_OR_PWR.B_NAME", 1);
      b.set("CALMODE.CFG_SAMPL_OK.B_NAME", 1);
    }
    b.run_passes(R160, 2);
    EXPECT_EQ(b.get(kCh + "FUNCT_INT_OUT"), c.funct);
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
  b.set(kCh + "FUNCT.IN", 18);
  b.run_passes(R160, 3);
  EXPECT_EQ(pin("FUNCT_INT_OUT"), 12);
  b.set("CALMODE.CFG_SAMPL_OK.B_NAME", 0);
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
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    b.set(kCh + "AI_MOD_X.IN", c.code);
    b.run_passes(R160);
    EXPECT_FLOAT_EQ(static_cast<float>(pin("MOD_MULT_OUT")), static_cast<float>(c.mult));
  }
  b.set(kCh + "LOOP_PWR.IN", 1);
  b.run_passes(R160);
  EXPECT_EQ(pin("TYPE_SEL_OUT"), 2);
  b.set(kCh + "LOOP_PWR.IN", 0);
  b.run_passes(R160);
  EXPECT_EQ(pin("TYPE_SEL_OUT"), 1);
}

}  // namespace

namespace {

using channel_number::two_digits;

// The 24 channel instances' paths.
std::vector<std::string> instances() {
  std::vector<std::string> v;
  for (int n = 1; n <= 8; ++n) v.push_back("CNFG_AI.AI_" + two_digits(n));
  for (const char* node : {"KO1_AIO", "KO2_AIO"})
    for (int n = 1; n <= 8; ++n) v.push_back(std::string(node) + ".CNFG_AI_" + std::to_string(n));
  return v;
}

struct WholeApp : ::testing::Test {
  static inline LinkReport report;
  static void SetUpTestSuite() { report = test_support::link_whole_application(); }
};

// 28 pins of the 20 ms half and 66 of the 160 ms half; the node channels have
// the mask request as a parameter, node 2's the wizard's as well.
TEST_F(WholeApp, EachChannelHasItsPins) {
  ASSERT_TRUE(report.ok());
  const LoadedApp* app = loaded_app();
  std::map<std::string, int> count;
  for (const VarInfo& v : app->vars) {
    const std::size_t dot = v.full_name.find('.');
    if (dot != std::string::npos) ++count[v.full_name.substr(0, dot)];
  }
  for (const std::string& path : instances()) {
    const int expected = path.rfind("CNFG_AI.", 0) == 0 ? 94 : path.rfind("KO1_AIO.", 0) == 0 ? 95 : 97;
    EXPECT_EQ(count[app->instance_cats.at(path)], expected) << path;
  }
}

TEST(AiFunctionList, TextsAndEnumeration) {
  EXPECT_EQ(kAiFunctionTexts.size(), 50u);
  const EnumDecl& e = ai_function_enum();
  EXPECT_EQ(e.name, "QT_AI_FUNCT_Enum");
  EXPECT_EQ(e.else_text, "Not Configured");
  ASSERT_EQ(e.elements.size(), 50u);
  const std::map<int, std::string> rows = {{1, "--- Not Used ---"},
                                           {12, "Inlet Pressure Input"},
                                           {31, "Remote Manual Extr/Adm (P) Demand"},
                                           {35, "Spare_35"},
                                           {48, "Vibration Signal #8"},
                                           {50, "Spare_50"}};
  for (const auto& [n, text] : rows) {
    EXPECT_EQ(e.elements[static_cast<std::size_t>(n - 1)].first, n);
    EXPECT_EQ(e.elements[static_cast<std::size_t>(n - 1)].second, text);
  }
}

// The 20 ms steps of these sheets in pass order.
TEST_F(WholeApp, TwentyMillisecondPieces) {
  ASSERT_TRUE(report.ok());
  std::map<int, std::vector<std::string>> by_task;
  std::istringstream in(link_listing_pass_order());
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line);
    std::string task, index, what;
    std::getline(fields, task, '\t');
    std::getline(fields, index, '\t');
    std::getline(fields, what, '\t');
    if (task.rfind("_R20_TASK_", 0) != 0) continue;
    if (what.rfind("CNFG_AI.", 0) == 0 || what.rfind("KO1_AIO.", 0) == 0 || what.rfind("KO2_AIO.", 0) == 0)
      by_task[std::stoi(task.substr(10))].push_back(what);
  }
  // Board inputs, each followed by its channel's fault step.
  const std::vector<std::string>& t1 = by_task[1];
  ASSERT_EQ(t1.size(), 32u);
  EXPECT_EQ(t1[0], "CNFG_AI.AI_01_VANTA");
  EXPECT_EQ(t1[1], "CNFG_AI.AI_01.CHN_FLT");
  EXPECT_EQ(t1[3], "CNFG_AI.AI_01.CHNL_FLT");
  EXPECT_EQ(t1[28], "CNFG_AI.AI_08_VANTA");
  // Channel 1's signal path opens _R20_TASK_2; the rate copies of 2 to 8 in 17.
  EXPECT_EQ(by_task[2].front(), "CNFG_AI.AI_01.MA");
  EXPECT_EQ(by_task[5].back(), "CNFG_AI.AI_08.PCT");
  EXPECT_EQ(by_task[17].size(), 7u);
  // Node fault steps: 14 channels in 15, node 2's channels 7 and 8 in 16.
  EXPECT_EQ(by_task[15].size(), 42u);
  EXPECT_EQ(by_task[16].size(), 6u);
  EXPECT_EQ(by_task[16].front(), "KO2_AIO.CNFG_AI_7.CHN_FLT");
  // Every node block directly followed by its channel's signal path.
  int nodes = 0;
  for (int t = 18; t <= 29; ++t) {
    const std::vector<std::string>& v = by_task[t];
    for (std::size_t i = 0; i < v.size(); ++i) {
      const std::string& w = v[i];
      const std::size_t ai = w.find(".AI_");
      if (ai == std::string::npos || w.find("CNFG_AI") != std::string::npos || w.find("_EVENT.") != std::string::npos) continue;
      ++nodes;
      ASSERT_LT(i + 1, v.size());
      EXPECT_EQ(v[i + 1], w.substr(0, ai) + ".CNFG_AI_" + w.substr(ai + 4) + ".MA") << w;
    }
  }
  EXPECT_EQ(nodes, 16);
}

}  // namespace

namespace {

struct Ai2WholeApp : ::testing::Test {
  static inline LinkReport report;
  // "PATH.BLOCK" -> (task function of the 160 ms group, place in it).
  static inline std::map<std::string, std::pair<int, int>> at;
  // Task function -> its steps in order.
  static inline std::map<int, std::vector<std::string>> steps;
  static void SetUpTestSuite() {
    report = test_support::link_whole_application();
    std::istringstream in(link_listing_pass_order());
    for (std::string line; std::getline(in, line);) {
      std::istringstream fields(line);
      std::string task, index, what;
      std::getline(fields, task, '\t');
      std::getline(fields, index, '\t');
      std::getline(fields, what, '\t');
      if (task.rfind("_R160_TASK_", 0) != 0) continue;
      const int fn = std::stoi(task.substr(11));
      at[what] = {fn, static_cast<int>(steps[fn].size())};
      steps[fn].push_back(what);
    }
  }
  static int fn_of(const std::string& step) {
    const auto it = at.find(step);
    return it == at.end() ? -1 : it->second.first;
  }
  // Steps a, b, c ... run in this order, each right after the one before.
  static void consecutive(const std::vector<std::string>& order) {
    for (std::size_t i = 1; i < order.size(); ++i) {
      ASSERT_TRUE(at.count(order[i - 1]) && at.count(order[i])) << order[i - 1] << " / " << order[i];
      EXPECT_EQ(at[order[i]].first, at[order[i - 1]].first) << order[i];
      EXPECT_EQ(at[order[i]].second, at[order[i - 1]].second + 1) << order[i];
    }
  }
  static const PinDecl* pin(const std::string& path, const std::string& block_pin) {
    const LoadedApp* app = loaded_app();
    const auto cat = app->instance_cats.find(path);
    const std::string key = (cat == app->instance_cats.end() ? path : cat->second) + "." + block_pin;
    const auto it = app->pins.find(key);
    return it == app->pins.end() ? nullptr : it->second.second;
  }
};

// Task function of each piece, by instance, in the column order below.
const std::vector<std::string> kColumns = {"GENERIC_INPUT", "SAMPLE_PULSE", "FUN_NUM",     "FORCE_NOT_CONFIG",
                                           "CH_ENABL",      "LOOP_PWR",     "CNTRL_AI_CHK", "FUN_STRG",
                                           "HW_FLTR_MASK",  "MASK_ON",      "TAG",          "TYPE_SEL",
                                           "QT_DECIMALS",   "MAX",          "RANGE_LO",     "MIN",
                                           "ENG_UNIT",      "AI_MOD_X"};
const std::map<std::string, std::vector<int>> kPlacement = {
    {"CNFG_AI.AI_01", {3, 3, 3, 3, 3, 181, 181, 182, 182, 182, 182, 182, 7, 5, 5, 5, 5, 6}},
    {"CNFG_AI.AI_02", {3, 3, 3, 3, 3, 138, 138, 138, 138, 138, 138, 138, 7, 5, 6, 6, 5, 6}},
    {"CNFG_AI.AI_03", {3, 4, 4, 4, 4, 138, 138, 139, 139, 139, 139, 139, 7, 5, 6, 6, 5, 6}},
    {"CNFG_AI.AI_04", {3, 3, 3, 3, 4, 140, 141, 141, 141, 141, 141, 141, 7, 5, 6, 6, 5, 6}},
    {"CNFG_AI.AI_05", {4, 4, 4, 4, 4, 144, 144, 144, 144, 144, 144, 144, 7, 5, 6, 6, 5, 6}},
    {"CNFG_AI.AI_06", {4, 4, 4, 4, 4, 153, 153, 153, 153, 153, 154, 154, 7, 5, 6, 6, 5, 6}},
    {"CNFG_AI.AI_07", {4, 4, 4, 4, 4, 159, 159, 159, 159, 159, 159, 159, 7, 5, 6, 6, 5, 6}},
    {"CNFG_AI.AI_08", {4, 5, 5, 5, 5, 159, 159, 159, 159, 159, 159, 159, 7, 5, 6, 6, 5, 6}},
    {"KO1_AIO.CNFG_AI_1", {34, 34, 34, 34, 174, 174, 174, 174, 174, 174, 174, 174, 113, 114, 114, 114, 115, 55}},
    {"KO1_AIO.CNFG_AI_2", {34, 34, 34, 34, 175, 175, 175, 175, 175, 176, 176, 176, 113, 114, 114, 114, 115, 55}},
    {"KO1_AIO.CNFG_AI_3", {34, 34, 34, 34, 176, 176, 176, 176, 176, 176, 176, 176, 113, 114, 114, 114, 115, 55}},
    {"KO1_AIO.CNFG_AI_4", {34, 34, 35, 35, 176, 176, 176, 176, 176, 176, 176, 176, 113, 114, 114, 114, 115, 55}},
    {"KO1_AIO.CNFG_AI_5", {35, 35, 35, 35, 176, 176, 176, 176, 177, 177, 177, 177, 113, 114, 114, 115, 115, 55}},
    {"KO1_AIO.CNFG_AI_6", {35, 35, 35, 35, 177, 177, 177, 177, 177, 177, 177, 177, 113, 114, 115, 115, 115, 55}},
    {"KO1_AIO.CNFG_AI_7", {35, 35, 35, 35, 177, 177, 177, 177, 177, 177, 177, 177, 113, 114, 115, 115, 115, 55}},
    {"KO1_AIO.CNFG_AI_8", {35, 35, 35, 35, 177, 177, 177, 177, 178, 178, 178, 178, 113, 114, 115, 115, 115, 55}},
    {"KO2_AIO.CNFG_AI_1", {36, 36, 36, 36, 180, 180, 181, 181, 181, 181, 181, 181, 113, 114, 115, 115, 115, 56}},
    {"KO2_AIO.CNFG_AI_2", {36, 36, 36, 36, 181, 181, 181, 181, 181, 181, 181, 181, 113, 114, 115, 115, 115, 56}},
    {"KO2_AIO.CNFG_AI_3", {36, 36, 36, 36, 181, 181, 181, 181, 181, 181, 181, 181, 114, 114, 115, 115, 115, 56}},
    {"KO2_AIO.CNFG_AI_4", {36, 36, 36, 36, 182, 182, 182, 182, 182, 182, 182, 182, 114, 114, 115, 115, 115, 56}},
    {"KO2_AIO.CNFG_AI_5", {37, 37, 37, 37, 182, 182, 182, 182, 182, 182, 182, 182, 114, 114, 115, 115, 115, 56}},
    {"KO2_AIO.CNFG_AI_6", {37, 37, 37, 37, 182, 182, 183, 183, 183, 183, 183, 183, 114, 114, 115, 115, 115, 56}},
    {"KO2_AIO.CNFG_AI_7", {37, 37, 37, 37, 183, 183, 183, 183, 183, 183, 183, 183, 114, 114, 115, 115, 115, 56}},
    {"KO2_AIO.CNFG_AI_8", {37, 37, 37, 37, 183, 183, 183, 183, 183, 183, 183, 183, 114, 114, 115, 115, 115, 56}},
};

TEST_F(Ai2WholeApp, EveryPieceOfEveryInstanceInItsTaskFunction) {
  ASSERT_TRUE(report.ok());
  ASSERT_EQ(kPlacement.size(), 24u);
  for (const auto& [path, fns] : kPlacement) {
    ASSERT_EQ(fns.size(), kColumns.size());
    for (std::size_t k = 0; k < fns.size(); ++k) EXPECT_EQ(fn_of(path + "." + kColumns[k]), fns[k]) << path << "." << kColumns[k];
  }
}

TEST_F(Ai2WholeApp, CutsAndNeighboursInTheSharedTaskFunctions) {
  ASSERT_TRUE(report.ok());
  // _R160_TASK_3: input 3's mask, the wizard switch, channel 1; the wizard
  // function copy right before the step that reads it; after channel 4's
  // function number the control-input check and the masks of 4 to 8.
  EXPECT_EQ(steps[3].at(0), "AI_MUX.AI03_FLTR_MASK");
  EXPECT_EQ(steps[3].at(1), "CNFG_WIZ.WIZARD");
  EXPECT_EQ(steps[3].at(2), "CNFG_AI.AI_01.GENERIC_INPUT");
  consecutive({"CNFG_AI.AI_01.FUNCT", "CNFG_AI.WIZFUN_AI_CH1", "CNFG_AI.AI_01.WIZ_FUNCT"});
  consecutive({"CNFG_AI.WIZFUN_AI_CH3", "CNFG_AI.AI_03.WIZ_FUNCT", "CNFG_AI.AI_04.GENERIC_INPUT"});
  consecutive({"CNFG_AI.AI_04.FORCE_NOT_CONFIG", "AI_MUX.CNTRL_AI_CHK", "AI_MUX.AI04_FLTR_MASK",
               "AI_MUX.AI05_FLTR_MASK", "AI_MUX.AI06_FLTR_MASK", "AI_MUX.AI07_FLTR_MASK", "AI_MUX.AI08_FLTR_MASK"});
  EXPECT_EQ(steps[3].back(), "AI_MUX.AI08_FLTR_MASK");
  EXPECT_EQ(fn_of("AI_MUX.AI01_FLTR_MASK"), 2);
  EXPECT_EQ(fn_of("AI_MUX.AI02_FLTR_MASK"), 2);
  // _R160_TASK_4 and 5: channel 3's rest first, channel 8 from its copy of
  // the generic input on.
  EXPECT_EQ(steps[4].at(0), "CNFG_AI.AI_03.I_SW");
  EXPECT_EQ(steps[4].back(), "CNFG_AI.AI_08.GENERIC_INPUT");
  EXPECT_EQ(steps[5].at(0), "CNFG_AI.AI_08.CNFG_ENBL");
  // _R160_TASK_34: the duplicate check's board input 8, node 1 channel 1's
  // first two steps, the vibration wizard, the rest of channel 1.
  consecutive({"CNFG_DUP_CHK_AI.AI_08_SW", "KO1_AIO.CNFG_AI_1.GENERIC_INPUT", "KO1_AIO.CNFG_AI_1.CNFG_ENBL",
               "KORV_VIB.WIZ_VIB_QTY", "KORV_VIB.WIZ_VIB", "KORV_VIB.WIZ_VIB_ENA._A_IN",
               "KORV_VIB.WIZ_VIB_ENA._B2_IN", "KORV_VIB.WIZ_VIB_ENA._C_FUNC", "KORV_VIB.VIB_CHANS",
               "KO1_AIO.CNFG_AI_1.WIZ_ENA"});
  // Each node channel's duplicate-check slice right after its function number.
  EXPECT_EQ(steps[35].back(), "KO1_AIO.CNFG_AI_8.FORCE_NOT_CONFIG");
  EXPECT_EQ(steps[36].front(), "CNFG_DUP_CHK_AI.KO1_AI_8_NOT_USED");
  consecutive({"KO2_AIO.CNFG_AI_4.FORCE_NOT_CONFIG", "CNFG_DUP_CHK_AI.KO2_AI_4_NOT_USED",
               "CNFG_DUP_CHK_AI.KO2_AI_4_NOT_USED_OR"});
  EXPECT_EQ(steps[36].back(), "CNFG_DUP_CHK_AI.KO2_AI_4_NOT_USED_OR");
  EXPECT_EQ(steps[37].front(), "CNFG_DUP_CHK_AI.KO2_AI_4_SW");
  EXPECT_EQ(steps[37].back(), "CNFG_DUP_CHK_AI.AI_ADD1");
  // _R160_TASK_114 and 115: lists after their sixteen sources, the
  // supervision settings after the lists and before the load chart's flags.
  consecutive({"KO2_AIO.CNFG_AI_8.QT_DECIMALS", "KORV_OUTS.KO_AI_DECIM", "KORV_OUTS.KO_AI_FUNCT",
               "KO1_AIO.CNFG_AI_1.RANGE_HI"});
  consecutive({"KO2_AIO.CNFG_AI_8.MAX", "KORV_OUTS.KO_AI_MAXS", "KO1_AIO.CNFG_AI_1.RANGE_LO"});
  EXPECT_EQ(steps[114].back(), "KO1_AIO.CNFG_AI_5.RANGE_LO");
  EXPECT_EQ(steps[115].front(), "KO1_AIO.CNFG_AI_5.MIN");
  consecutive({"KO2_AIO.CNFG_AI_8.MIN", "KORV_OUTS.KO_AI_MINS", "KO1_AIO.CNFG_AI_1.ENG_UNIT"});
  consecutive({"KO2_AIO.CNFG_AI_8.ENG_UNIT", "KORV_OUTS.KO_AI_UNITS", "KORV_VIB.WIZ_REDUND", "KORV_VIB.WIZ_RQRD",
               "LOAD.A00AC1", "LOAD.GEN_SET:A00AC2", "SPD_REF.USE_MINLD", "SPDC_REF.N_MINLOAD",
               "LOAD.GEN_SET:A00AC3"});
  // Text halves cut across task functions, in the tables' order.
  consecutive({"KO2_AIO.CNFG_AI_3.TYPE_SEL", "CNFG_AI.AI_01.LOOP_PWR"});
  EXPECT_EQ(steps[181].back(), "CNFG_AI.AI_01.CNTRL_AI_CHK");
  EXPECT_EQ(steps[182].front(), "CNFG_AI.AI_01.FUN_STRG");
  consecutive({"CNFG_AI.AI_02.TYPE_SEL", "CNFG_AI.AI_03.LOOP_PWR"});
  EXPECT_EQ(steps[140].back(), "CNFG_AI.AI_04.AI_TYPE_SEL");
  EXPECT_EQ(steps[141].front(), "CNFG_AI.AI_04.NOT_GENERIC");
  EXPECT_EQ(steps[153].back(), "CNFG_AI.AI_06.MASK_ON");
  EXPECT_EQ(steps[154].front(), "CNFG_AI.AI_06.TAG");
  EXPECT_EQ(steps[175].back(), "KO1_AIO.CNFG_AI_2.HW_FLTR_MASK");
  EXPECT_EQ(steps[176].front(), "KO1_AIO.CNFG_AI_2.MASK_ON");
  EXPECT_EQ(steps[180].back(), "KO2_AIO.CNFG_AI_1.CH_ENABL");
  // Board channels 7 and 8 before analog output 1's half in 159.
  EXPECT_LT(at["CNFG_AI.AI_08.TYPE_SEL"].second, at["CNFG_AO.AO_01.CHAN_HI"].second);
}

TEST_F(Ai2WholeApp, WiringFamilyAndInitialTextsOfEachInstance) {
  ASSERT_TRUE(report.ok());
  const auto source = [](const std::string& path, const std::string& bp) {
    const PinDecl* p = pin(path, bp);
    return p == nullptr ? std::string("?") : p->source;
  };
  const auto text = [](const std::string& path, const std::string& bp) {
    const PinDecl* p = pin(path, bp);
    return p == nullptr || !p->extra ? std::string("?") : p->extra->init_text;
  };
  for (int n = 1; n <= 8; ++n) {
    const std::string ch = "0" + std::to_string(n);
    const std::string path = "CNFG_AI.AI_" + ch;
    SCOPED_TRACE(path);
    EXPECT_EQ(source(path, "CNFG_ENBL.IN"), "MASTER.IO_LOCK_OR_PWR.B_NAME");
    EXPECT_EQ(source(path, "SAMPLE_PULSE.IN"), "CALMODE.CFG_SAMPL_OK.B_NAME");
    EXPECT_EQ(source(path, "WIZ_ENA.IN"), "CNFG_WIZ.WIZARD.B_NAME");
    EXPECT_EQ(source(path, "WIZ_FUNCT.IN"), "CNFG_AI.WIZFUN_AI_CH" + std::to_string(n) + ".I_NAME");
    EXPECT_EQ(source(path, "HW_FLTR_MASK.IN"), "AI_MUX.AI" + ch + "_FLTR_MASK.OR");
    EXPECT_EQ(text(path, "TAG.IN"), "AI_" + ch);
    EXPECT_EQ(text(path, "USAGE.IN"), "AI_" + ch + " Description");
  }
  for (int node = 1; node <= 2; ++node)
    for (int n = 1; n <= 8; ++n) {
      const std::string path = "KO" + std::to_string(node) + "_AIO.CNFG_AI_" + std::to_string(n);
      SCOPED_TRACE(path);
      EXPECT_EQ(source(path, "CNFG_ENBL.IN"), "CNFG_CAN2.CNFG_KORV.B_NAME");
      EXPECT_EQ(source(path, "SAMPLE_PULSE.IN"), "CNFG_CAN2.SAMPL_LIVE.AND");
      if (node == 1) {
        EXPECT_EQ(source(path, "WIZ_ENA.IN"), "KORV_VIB.WIZ_VIB_ENA._C_FUNC.B_OUT_" + std::to_string(n + 1));
        EXPECT_EQ(source(path, "WIZ_FUNCT.IN"), "KORV_VIB.VIB_CHANS.LIST_" + std::to_string(n));
      } else {
        // Node 2's own wizard settings: written by a tool at any level.
        for (const char* name : {"WIZ_ENA.IN", "WIZ_FUNCT.IN"}) {
          const PinDecl* p = pin(path, name);
          ASSERT_NE(p, nullptr) << name;
          EXPECT_TRUE(p->tunable) << name;
          ASSERT_TRUE(p->extra) << name;
          EXPECT_EQ(p->extra->service.write_level, 0) << name;
        }
      }
      EXPECT_TRUE(pin(path, "HW_FLTR_MASK.IN")->tunable);
      EXPECT_EQ(text(path, "TAG.IN"), "KO" + std::to_string(node) + "_AI_0" + std::to_string(n));
      EXPECT_EQ(text(path, "USAGE.IN"), "Generic Input");
      EXPECT_EQ(text(path, "ENG_UNIT.IN"), "ENG Units");
    }
}

TEST_F(Ai2WholeApp, WizardAndSupervisionSettings) {
  ASSERT_TRUE(report.ok());
  struct Setting {
    const char* pin;
    double init, min, max;
    int level;
  } settings[] = {
      {"KORV_VIB.WIZ_VIB.IN", 0, 0, 0, 3},       {"KORV_VIB.WIZ_VIB_QTY.IN", 1, 1, 8, 3},
      {"KORV_VIB.VIB_CHANS.IN_1", 41, 1, 50, 3}, {"KORV_VIB.VIB_CHANS.IN_8", 48, 1, 50, 3},
      {"KORV_VIB.WIZ_RQRD.IN", 0, 0, 8, 0},      {"KORV_VIB.WIZ_REDUND.IN", 0, 0, 0, 0},
      {"CNFG_WIZ.WIZARD.IN", 0, 0, 0, 3},        {"CNFG_AI.WIZFUN_AI_CH5.IN", 1, 1, 50, 3},
      {"AI_MUX.AI07_FLTR_MASK.IN_1", 0, 0, 0, 0},
  };
  for (const Setting& s : settings) {
    SCOPED_TRACE(s.pin);
    const std::string path(s.pin);
    const std::size_t dot = path.find('.');
    const PinDecl* p = pin(path.substr(0, dot), path.substr(dot + 1));
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->tunable);
    EXPECT_TRUE(p->saved);
    EXPECT_EQ(p->init, s.init);
    if (s.max > 0) {
      EXPECT_EQ(p->extra->min, s.min);
      EXPECT_EQ(p->extra->max, s.max);
    }
    EXPECT_EQ(p->extra ? p->extra->service.write_level : 0, s.level);
  }
  EXPECT_EQ(pin("KORV_VIB", "WIZ_VIB_QTY.IN")->extra->service.item, "QT_WIZ_VIB_QTY");
  EXPECT_EQ(pin("KORV_VIB", "WIZ_RQRD.IN")->extra->service.item, "QT_WIZ_RQRD");
}

}  // namespace

namespace {

// The function in effect is forced through the kept function, which a
// configuration pass without a sample publishes as it stands.
void force_function(Ai2Bench& b, const std::string& ch, int f) {
  b.set(ch + "FUN_NUM.TUNE", f);
  if (ch.rfind("CNFG_AI.", 0) == 0)
    b.board_config(true, false);
  else
    b.node_config(true, false);
  b.run_passes();
}

TEST(Ai2Texts, FunctionTextAndFlagsFollowTheFunctionInEffect) {
  struct Case {
    int f;
    bool generic;
    const char* text;
    const char* shown;
    int enabled, disabled;
  } cases[] = {
      {0, false, "Not Configured", "Not Configured", 0, 0},
      {51, false, "Not Configured", "Not Configured", 1, 0},
      {1, false, "--- Not Used ---", "--- Not Used ---", 0, 1},
      {12, true, "--- Not Used ---", "Generic Input", 1, 0},
      {41, false, "Vibration Signal #1", "Vibration Signal #1", 1, 0},
      {10, false, "Spare 10", "Spare 10", 1, 0},
      {35, false, "Spare_35", "Spare_35", 1, 0},
      {31, false, "Remote Manual Extr/Adm (P) Demand", "Remote Manual Extr/Adm (P) Demand", 1, 0},
  };
  // A node channel (all flags in its text half) and a board channel (use
  // compare with its function number).
  for (const std::string ch : {"KO1_AIO.CNFG_AI_1.", "CNFG_AI.AI_03."}) {
    Ai2Bench b;
    b.set_text(ch + "USAGE.IN", "Generic Input");
    for (const Case& c : cases) {
      SCOPED_TRACE(ch + std::to_string(c.f));
      b.set(ch + "GENERIC_INPUT.IN", c.generic);
      force_function(b, ch, c.f);
      EXPECT_EQ(b.text(ch + "FUN_STRG.I_TO_STR"), c.text);
      EXPECT_EQ(b.text(ch + "FUN_STRG_OUT"), c.shown);
      EXPECT_EQ(b.get(ch + "CH_ENBL_OUT"), c.enabled);
      EXPECT_EQ(b.get(ch + "CH_DSBL_OUT"), c.disabled);
    }
  }
}

TEST(Ai2Texts, SpikeMaskOnForTheControlInputs) {
  Ai2Bench b;
  const std::set<int> control = {5, 8, 12, 18, 22, 29};
  const std::string node = "KO2_AIO.CNFG_AI_7.", board = "CNFG_AI.AI_05.";
  for (int f = 1; f <= 50; ++f) {
    SCOPED_TRACE(f);
    b.set(node + "FUN_NUM.TUNE", f);
    b.set(board + "FUN_NUM.TUNE", f);
    b.node_config(true, false);
    b.board_config(true, false);
    b.run_passes();
    EXPECT_EQ(b.get(node + "MASK_ON.OR"), control.count(f));
    EXPECT_EQ(b.get(board + "MASK_ON.OR"), control.count(f));
    EXPECT_EQ(b.get(board + "CNTRL_AI_CHK.B_OUT_1"), control.count(f));
  }
  // The request alone: the node's own parameter, the board's from AI_MUX.
  b.set(node + "HW_FLTR_MASK.IN", 1);
  b.set("AI_MUX.AI05_FLTR_MASK.IN_1", 1);
  b.run_passes();
  EXPECT_EQ(b.get(node + "MASK_ON.OR"), 1);
  EXPECT_EQ(b.get(board + "MASK_ON.OR"), 1);
  EXPECT_EQ(b.get("AI_MUX.AI05_FLTR_MASK.OR"), 1);
  // Inputs 1 and 2 take their masks from earlier in the pass, likewise.
  b.set("AI_MUX.AI01_FLTR_MASK.IN_1", 1);
  b.run_passes();
  EXPECT_EQ(b.get("CNFG_AI.AI_01.MASK_ON.OR"), 1);
  EXPECT_EQ(b.get("CNFG_AI.AI_02.MASK_ON.OR"), 0);
}

TEST(Ai2Texts, SettingsCopiedInEveryPass) {
  Ai2Bench b;
  const std::string ch = "KO1_AIO.CNFG_AI_2.";
  b.run_passes();
  EXPECT_EQ(b.get(ch + "TYPE_SEL_OUT"), 1);
  EXPECT_EQ(b.text(ch + "TAG_OUT"), "KO1_AI_02");
  const std::string long_usage(39, 'u');
  b.set(ch + "LOOP_PWR.IN", 1);
  b.set(ch + "CH_FILTR.IN", 2.5);
  b.set(ch + "GENERIC_INPUT.IN", 1);
  b.set_text(ch + "USAGE.IN", long_usage);
  b.set_text(ch + "TAG.IN", "VIB_A");
  b.run_passes();
  EXPECT_EQ(b.get(ch + "TYPE_SEL_OUT"), 2);
  EXPECT_EQ(b.get(ch + "CH_FILTR.A_NAME"), 2.5);
  EXPECT_EQ(b.text(ch + "FUN_STRG_OUT"), long_usage);
  EXPECT_EQ(b.text(ch + "TAG_OUT"), "VIB_A");
  EXPECT_EQ(b.get(ch + "CNTRL_AI_CHK.ALM"), 0);
}

}  // namespace

namespace {

TEST(AiSavedRateLag, CoefficientFollowsTheSavedTimeConstantAtStart) {
  test_support::link_whole_application();
  const LoadedApp* app = loaded_app();
  ASSERT_NE(app, nullptr);

  // The 24 channels' time constants are saved, hidden, 0 s.
  std::vector<const SavedValue*> taus;
  for (const SavedValue& v : app->saved)
    if (v.name.ends_with(".SIG_DERIV.LAG_TAU")) taus.push_back(&v);
  ASSERT_EQ(taus.size(), 24u);
  for (const SavedValue* v : taus) {
    EXPECT_EQ(v->type, VarType::Real) << v->name;
    EXPECT_EQ(v->init, 0.0) << v->name;
    EXPECT_FALSE(v->pin->named) << v->name << " has a variable entry";
  }

  // Channel 1 of the board: its lag block and saved value.
  const std::string cat = app->instance_cats.at("CNFG_AI.AI_01");
  const auto it = app->pins.find(cat + ".SIG_DERIV.LAG");
  ASSERT_NE(it, app->pins.end());
  Lag* lag = block_object<Lag>(*it->second.first);
  ASSERT_NE(lag, nullptr);
  float* tau = nullptr;
  for (const SavedValue* v : taus)
    if (v->name == cat + ".SIG_DERIV.LAG_TAU") tau = static_cast<float*>(v->address);
  ASSERT_NE(tau, nullptr);

  // k = T / (2 max(tau, 2T/3.14) + T) with T = 0.02 s.
  const struct {
    float tau, k;
  } cases[] = {{0.0f, 0.43977594f}, {0.5f, 0.019607844f}};
  for (const auto& c : cases) {
    *tau = c.tau;  // as the save file would have restored it
    init_block_values();
    EXPECT_FLOAT_EQ(*lag->K, c.k) << "tau " << c.tau;
    EXPECT_EQ(*tau, c.tau) << "the start keeps the saved value";
  }
  *tau = 0.0f;
  init_block_values();
}

}  // namespace
