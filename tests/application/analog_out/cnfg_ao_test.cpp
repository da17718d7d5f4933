// Board analog outputs on the bench, 160 ms side: function-number sampling in
// configuration mode, published texts and flags, the forcing commands and the
// forced-current ramp.
//
// The board analog outputs in the link: the exact stubs they leave, the
// channels' interface pins, settings with their service names, and the order
// of their pieces in the task functions they share.
//
// Board analog outputs on the bench, 10 ms side: the channel's scaling, clamp,
// forcing override and readback-fault gating, and the output block's trim,
// limits, shutdown, demand and counts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "application/analog_out/ao_channel.h"
#include "board/VantaActuator.h"
#include "board/VantaAnalogOuts.h"
#include "board/VantaCalibration.h"
#include "board/VantaHwDepend.h"
#include "board/VantaRbFaults.h"
#include "executive/app_memory.h"
#include "platform/app_running.h"
#include "support/recording_port.h"
#include "executive/io_gather.h"
#include "executive/link.h"
#include "executive/registry.h"
#include "host/board_model.h"
#include "host/board_regs.h"
#include "tests/application/analog_out/analog_out.h"

namespace {

constexpr RateGroup R10 = RateGroup::R10, R160 = RateGroup::R160;

// ---- Configuration half, on the manual clock with the real transfer slots ----

struct AoConfig : ::testing::Test {
  AoBench b;
  const std::string ch = "CNFG_AO.AO_03.";
  bool pulse = false;
  // One 160 ms frame with the configuration enable as given and the sample
  // pulse toggling every pass while it is on, as the calibration sheet makes it.
  void frame(bool config) {
    pulse = config && !pulse;
    b.set("MASTER.IO_LOCK_OR_PWR.B_NAME", config);
    b.set("CALMODE.CFG_SAMPL_OK.B_NAME", pulse);
    b.bench().run_passes(R160);
  }
  double function() const { return b.get(ch + "FUNCTION.SAMP_ITUNE"); }
};

TEST_F(AoConfig, FunctionTakesEffectOnlyInConfiguration) {
  frame(false);
  EXPECT_EQ(function(), 1);
  EXPECT_EQ(b.text(ch + "FUNCT_STRG.S_NAME"), "--- Not Used ---");
  EXPECT_EQ(b.get(ch + "DISABL.B_NAME"), 1);
  b.write(ch + "FUNCT.IN", 19);
  frame(false);
  EXPECT_EQ(b.get(ch + "FUNCT.I_NAME"), 19);
  for (int k = 0; k < 5; ++k) frame(false);
  EXPECT_EQ(function(), 1);
  EXPECT_EQ(b.get(ch + "FUNCT_INT.I_NAME"), 1);
  EXPECT_EQ(b.get(ch + "USED.EQ"), 1);

  // Enabled: taken at the next sample pulse.
  for (int k = 0; k < 3; ++k) frame(true);
  EXPECT_EQ(function(), 19);
  EXPECT_EQ(b.get(ch + "FUNCT_INT.I_NAME"), 19);
  EXPECT_EQ(b.text(ch + "FUNCT_STRG.S_NAME"), "HP Valve Demand");
  EXPECT_EQ(b.get(ch + "USED.GT"), 1);
  EXPECT_EQ(b.get(ch + "ENABL.B_NAME"), 1);
  EXPECT_EQ(b.get(ch + "FUNCTION.TUNE"), 19);  // saved: a restart starts from it

  // A change during configuration goes to the 10 ms half and back through the
  // slots and is taken by the third pass after the one that copied it.
  b.write(ch + "FUNCT.IN", 30);
  frame(true);
  ASSERT_EQ(b.get(ch + "FUNCT.I_NAME"), 30);
  int taken = 0;
  for (int k = 1; k <= 4 && taken == 0; ++k) {
    frame(true);
    if (function() == 30) taken = k;
  }
  EXPECT_GE(taken, 2);
  EXPECT_LE(taken, 3);

  // Frozen again outside configuration.
  b.write(ch + "FUNCT.IN", 5);
  for (int k = 0; k < 6; ++k) frame(false);
  EXPECT_EQ(function(), 30);
  EXPECT_EQ(b.get(ch + "FUNCT.I_NAME"), 5);

  // The wizard's proposal replaces the configured number while the wizard is on.
  b.set("CNFG_WIZ.WIZARD.B_NAME", 1);
  b.set("CNFG_AO.WIZFUN_AO_CH3.IN", 37);
  for (int k = 0; k < 5; ++k) frame(true);
  EXPECT_EQ(function(), 37);
  EXPECT_EQ(b.text(ch + "FUNCT_STRG.S_NAME"), "LP Valve Demand");
}

// A restart as the controller makes it: memory cleared, the saved values
// loaded (here: written over their initial values), then the blocks' start.
TEST_F(AoConfig, RestartStartsFromTheSavedSampledNumber) {
  const struct {
    int saved_tune, saved_funct, function;
    const char* text;
  } cases[] = {{1, 5, 1, "--- Not Used ---"}, {19, 1, 19, "HP Valve Demand"}};
  for (const auto& c : cases) {
    init_blk_ram();
    init_saved_values();
    b.set(ch + "FUNCTION.TUNE", c.saved_tune);
    b.set(ch + "FUNCT.IN", c.saved_funct);
    b.set(ch + "MAX.TUNE", 50);
    init_block_values();
    EXPECT_EQ(function(), c.function);
    EXPECT_EQ(b.get(ch + "MAX.SAMP_TUNE"), 50);
    for (int k = 0; k < 4; ++k) frame(false);
    EXPECT_EQ(function(), c.function);
    EXPECT_EQ(b.text(ch + "FUNCT_STRG.S_NAME"), c.text);
  }
}

TEST_F(AoConfig, RangeSampledUnchangedAndOtherSettingsCopiedEveryPass) {
  b.write(ch + "RANGE_HI.IN", 0);
  b.write(ch + "RANGE_LO.IN", 100);
  b.write(ch + "CHAN_HI.IN", 20);
  b.bench().set_text(ch + "TAG.IN", std::string(39, 'T'));
  frame(false);
  frame(false);
  EXPECT_EQ(b.get(ch + "RANGE_HIGH.A_NAME"), 100);
  EXPECT_EQ(b.get(ch + "CHAN_HI.A_NAME"), 20);
  EXPECT_EQ(b.text(ch + "TAG.S_NAME"), std::string(39, 'T'));
  for (int k = 0; k < 3; ++k) frame(true);
  EXPECT_EQ(b.get(ch + "RANGE_HIGH.A_NAME"), 0);  // inverted range, taken as written
  EXPECT_EQ(b.get(ch + "RANGE_LOW.A_NAME"), 100);
  EXPECT_EQ(b.get(ch + "MAX.LIMITED"), 0);
  EXPECT_EQ(b.get(ch + "FUNCTION.EN_ENT_OUT"), 1);
  EXPECT_EQ(b.get(ch + "MAX.EN_ENT_OUT"), 0);
  EXPECT_EQ(b.get(ch + "FUNCTION.HI_LIM_OUT"), 10000000);
  EXPECT_FLOAT_EQ(b.get(ch + "MIN.LO_LIM_OUT"), -1e38f);
}

TEST_F(AoConfig, FunctionTextsAndDefault) {
  b.pass(R160);
  EXPECT_EQ(b.text(ch + "TAG.S_NAME"), "AO 03");
  EXPECT_EQ(b.text(ch + "ENG_UNITS.S_NAME"), "Eng Units");
  const std::vector<std::pair<int, std::string>> rows = {
      {0, "Default"}, {14, "Spare 14"}, {44, "Extraction/Admission Demand (P Demand)"}, {55, "Spare_55"}, {56, "Default"}};
  for (const auto& [f, text] : rows) {
    b.set(ch + "FUNCTION.SAMP_ITUNE", f);
    b.pass(R160);
    EXPECT_EQ(b.text(ch + "FUNCT_STRG.S_NAME"), text) << f;
  }
  b.set(ch + "FUNCTION.SAMP_ITUNE", 0);
  b.pass(R160);
  EXPECT_EQ(b.get(ch + "USED.LT"), 1);
  EXPECT_EQ(b.get(ch + "ENABL.B_NAME"), 0);
  EXPECT_EQ(b.get(ch + "DISABL.B_NAME"), 0);
  EXPECT_EQ(kAoFunctionTexts.size(), 55u);
  EXPECT_STREQ(kAoFunctionTexts[21], "I/H Actuator 1 Feedback Readout");
}

// ---- Forcing side: one 160 ms pass at a time, in calibration mode ----

struct AoForcing : ::testing::Test {
  AoBench b;
  const std::string ch = "CNFG_AO.AO_04.";
  void SetUp() override {
    b.pass(R160, 6);  // the start-up reset pulse has run out
    ASSERT_EQ(setpoint(), 4);
  }
  float setpoint() const { return static_cast<float>(b.get(ch + "FORCE_SETPT.RAMP")); }
  void enable() {
    b.write(ch + "FORCE_EN.IN", 1);
    b.pass(R160);
    ASSERT_EQ(b.get(ch + "FRC_ENBL.LATCH_R"), 1);
  }
  void command(int k, bool v) { b.write(ch + "COMMANDS.IN_" + std::to_string(k), v); }
  // Passes until the setpoint stops changing (at most n); answers the passes
  // in which it moved.
  int run_while_moving(int n) {
    int moved = 0;
    for (int k = 0; k < n; ++k) {
      const float before = setpoint();
      b.pass(R160);
      if (setpoint() != before) ++moved;
    }
    return moved;
  }
};

TEST_F(AoForcing, RaiseHeldMovesOneStepPerCommandPass) {
  enable();
  command(1, true);
  int passes = 0;
  for (int k = 0; k < 12; ++k) {  // held about 2 s
    const float before = setpoint();
    b.pass(R160);
    ASSERT_EQ(b.get(ch + "COMMANDS.OUT_1"), 1);
    EXPECT_NEAR(setpoint() - before, 0.16, 1e-5);
    ++passes;
  }
  command(1, false);
  const float reached = setpoint();
  EXPECT_EQ(run_while_moving(10), 0);
  EXPECT_EQ(setpoint(), reached);
  EXPECT_EQ(b.get(ch + "FRC_RSE.B_ACTION"), 0);
  EXPECT_NEAR(reached, 4 + 0.16 * passes, 1e-4);
}

TEST_F(AoForcing, RaiseNeverClearedExpiresOrStopsAtTheTop) {
  b.set("CNFG_AO.AO_FORCE_RATE.TUNE", 0.1);
  enable();
  command(1, true);
  EXPECT_EQ(run_while_moving(400), 376);
  EXPECT_NEAR(setpoint(), 10.016, 0.001);
  EXPECT_EQ(b.get(ch + "COMMANDS.IN_1"), 0);  // cleared with the command

  // At 1 mA/s from 4 mA: 100 steps of 0.16 fall just short of 20.
  b.set("CNFG_AO.AO_FORCE_RATE.TUNE", 1);
  b.write(ch + "FORCE_DIS.IN", 1);
  b.pass(R160);
  EXPECT_EQ(setpoint(), 4);
  b.write(ch + "FORCE_DIS.IN", 0);
  b.pass(R160, 6);
  command(1, true);
  b.pass(R160, 100);
  EXPECT_LT(setpoint(), 20);
  b.pass(R160);
  EXPECT_EQ(setpoint(), 20);
  b.pass(R160, 3);
  EXPECT_EQ(setpoint(), 20);
  EXPECT_EQ(b.get(ch + "FRC_RSE.B_ACTION"), 0);
}

TEST_F(AoForcing, GoToValueWithoutEntryRampsToZero) {
  enable();
  EXPECT_EQ(b.get(ch + "ENTR_SETPT.SAMP_TUNE"), 0);
  command(5, true);
  EXPECT_EQ(run_while_moving(40), 25);  // 4 mA at 0.16 mA per pass
  EXPECT_EQ(setpoint(), 0);
  EXPECT_EQ(b.get(ch + "GOTO_CMD.B_ACTION"), 0);
}

TEST_F(AoForcing, GoToThePresentValueResetsTheActionNextPass) {
  enable();
  b.write(ch + "ENTR_SETPT.TUNE", 4);
  b.pass(R160);
  command(5, true);
  b.pass(R160);
  EXPECT_EQ(b.get(ch + "GOTO_CMD.B_ACTION"), 1);
  EXPECT_EQ(b.get(ch + "FORCE_SETPT.P_LIM_3"), 1);
  EXPECT_EQ(setpoint(), 4);
  b.pass(R160);
  EXPECT_EQ(b.get(ch + "GOTO_CMD.B_ACTION"), 0);
  EXPECT_EQ(setpoint(), 4);
}

TEST_F(AoForcing, GoToEnteredValueAndZeroPulseDisables) {
  enable();
  b.write(ch + "ENTR_SETPT.TUNE", 5);
  b.pass(R160);
  command(5, true);
  EXPECT_EQ(run_while_moving(20), 7);  // 4 -> 5 mA: 6 steps of 0.16 and the arrival
  EXPECT_EQ(setpoint(), 5);
  command(5, false);
  b.write(ch + "GOTO_VAL_SAMP.DLY_TIME", 0);
  b.write(ch + "ENTR_SETPT.TUNE", 8);
  b.pass(R160, 2);
  command(5, true);
  EXPECT_EQ(run_while_moving(20), 0);
}

TEST_F(AoForcing, FastRateLowerQualifierAndDisable) {
  b.set("CNFG_AO.AO_FORCE_RATE.TUNE", 100);
  enable();
  command(3, true);  // go to maximum: 16 mA in one pass
  b.pass(R160);
  EXPECT_EQ(setpoint(), 20);
  command(3, false);
  b.pass(R160, 2);
  // Disabling returns the setpoint to 4 mA in the same pass.
  b.write(ch + "FORCE_DIS.IN", 1);
  b.pass(R160);
  EXPECT_EQ(b.get(ch + "FRC_ENBL.LATCH_R"), 0);
  EXPECT_EQ(setpoint(), 4);
  // With the lower action time-limited nothing brings it back.
  b.write(ch + "FORCE_DIS.IN", 0);
  b.write(ch + "FRC_LWR.ACT_Q", 3);
  b.pass(R160, 6);
  command(3, true);
  b.pass(R160);
  command(3, false);
  b.pass(R160, 2);
  EXPECT_EQ(setpoint(), 20);
  command(2, true);
  b.pass(R160, 3);
  EXPECT_EQ(setpoint(), 20);
  b.write(ch + "FORCE_DIS.IN", 1);
  b.pass(R160, 6);
  EXPECT_EQ(setpoint(), 20);
  EXPECT_EQ(b.get(ch + "FRC_LWR.B_ACTION"), 0);
}

TEST_F(AoForcing, OutsideCalibrationOnlyLowerActs) {
  b.set("CALMODE.NOTCALMODE.B_NAME", 1);
  b.write(ch + "FORCE_EN.IN", 1);
  command(1, true);
  b.pass(R160, 5);
  EXPECT_EQ(b.get(ch + "FRC_ENBL.LATCH_R"), 0);
  EXPECT_EQ(b.get(ch + "FRC_EN.AND"), 0);
  EXPECT_EQ(b.get(ch + "FRC_DIS.OR"), 1);
  EXPECT_EQ(setpoint(), 4);
  // Enable and disable both written: forcing stays off.
  b.set("CALMODE.NOTCALMODE.B_NAME", 0);
  b.write(ch + "FORCE_DIS.IN", 1);
  b.pass(R160);
  EXPECT_EQ(b.get(ch + "FRC_ENBL.LATCH_R"), 0);
  b.write(ch + "FORCE_DIS.IN", 0);
  b.pass(R160);
  EXPECT_EQ(b.get(ch + "FRC_ENBL.LATCH_R"), 1);  // the enable is a level
}

// The forced setpoint reaches the output through the slots and returns to
// the computed current once forcing ends.
TEST(AoForcingOutput, ForcedCurrentReachesTheOutput) {
  AoBench b;
  const std::string ch = "CNFG_AO.AO_05.";
  b.pass(R160, 6);
  b.write(ch + "FORCE_EN.IN", 1);
  b.write(ch + "COMMANDS.IN_3", 1);
  b.pass(R160, 3);
  b.pass(R10);
  EXPECT_EQ(b.get(ch + "FORCE.FRC"), 1);
  EXPECT_FLOAT_EQ(b.get(ch + "MA_SIGNAL.A_NAME"), b.get(ch + "FORCE_SETPT.RAMP"));
  b.pass(R160);
  EXPECT_EQ(b.get(ch + "FORCE_ACTIVE.B_NAME"), 1);
  b.write(ch + "FORCE_DIS.IN", 1);
  b.pass(R160);
  b.pass(R10);
  EXPECT_EQ(b.get(ch + "FORCE.FRC"), 0);
  EXPECT_EQ(b.get(ch + "MA_SIGNAL.A_NAME"), 4);  // function 1, list entry 0, range 0..100
}

}  // namespace

namespace {

// With the sheets built that CNFG_AO reads (MASTER, CALMODE), what is left is
// the function list and the wizard switch.
TEST(AoLink, StubsLeftBySheetsNotBuiltYet) {
  const LinkReport r =
      link_application(declare_sheets(sheets_named({"CALMODE", "CNFG_AO", "MASTER"})), {.allow_stubs = true});
  ASSERT_TRUE(r.ok());
  std::set<std::string> stubs;
  for (const StubCell& s : r.stubs)
    for (const std::string& reader : s.readers)
      if (reader.rfind("CNFG_AO.", 0) == 0 || reader.rfind("_ub", 0) == 0) stubs.insert(s.source);
  std::set<std::string> expected = {"CNFG_WIZ.WIZARD.B_NAME"};
  for (int n = 1; n <= 55; ++n) expected.insert("AO_MUX.SEL_OUTS.LIST_" + std::to_string(n));
  EXPECT_EQ(stubs, expected);
}

TEST(AoLink, TwentyInterfacePinsPerBoardChannel) {
  const auto app = declare_sheets(sheets_named({"CNFG_AO"}));
  int instances = 0;
  for (const auto& c : app->categories()) {
    if (!c->is_instance()) continue;
    ++instances;
    std::set<std::string> pins;
    for (const auto& a : c->aliases()) pins.insert(a.pin);
    EXPECT_EQ(pins, (std::set<std::string>{"ENBL_RDBK_FLT_C", "ENG_UNITS_C", "ENG_UNITS_OUT", "FORCE_ACTIVE_OUT",
                                           "FORCE_DIS_IN", "FORCE_EN_IN", "FUNCT_C", "FUNCT_INT_OUT",
                                           "FUNCT_STRG_OUT", "MA_SIGNAL_OUT", "RANGE_HIGH_OUT", "RANGE_HI_C",
                                           "RANGE_LOW_OUT", "RANGE_LO_C", "RDBK_FLT_OUT", "TAG_C", "TAG_OUT",
                                           "VALUE_OUT", "CHN_DISABLE_OUT", "CHN_ENABLE_OUT"}))
        << c->path();
  }
  EXPECT_EQ(instances, 6);
  // The interface names reach the inner pins.
  AoBench b;
  b.pass(RateGroup::R160);
  EXPECT_EQ(b.get("CNFG_AO.AO_02.RANGE_HIGH_OUT"), 100);
  EXPECT_EQ(b.text("CNFG_AO.AO_02.TAG_OUT"), "AO 02");
  EXPECT_EQ(b.get("CNFG_AO.AO_02.FUNCT_C"), 1);
}

// Initial values of the settings as a start gives them.
TEST(AoLink, SettingsStartAtTheirInitialValues) {
  AoBench b;
  const std::map<std::string, double> initial = {
      {"CNFG_AO.AO_01.FUNCT.IN", 1},           {"CNFG_AO.AO_01.RANGE_HI.IN", 100},
      {"CNFG_AO.AO_01.RANGE_LO.IN", 0},        {"CNFG_AO.AO_01.CHAN_HI.IN", 25},
      {"CNFG_AO.AO_01.CHAN_LO.IN", 0},         {"CNFG_AO.AO_01.ENBL_RDBK_FLT.IN", 1},
      {"CNFG_AO.AO_06.FUNCTION.TUNE", 1},      {"CNFG_AO.AO_06.MAX.TUNE", 100},
      {"CNFG_AO.AO_06.MIN.TUNE", 0},           {"CNFG_AO.AO_06.ENTR_SETPT.TUNE", 4},
      {"CNFG_AO.AO_06.ENTR_SETPT.ENBL_ENTER", 1}, {"CNFG_AO.AO_06.FRC_LWR.ACT_Q", 2},
      {"CNFG_AO.AO_06.GOTO_VAL_SAMP.DLY_TIME", 0.32f}, {"CNFG_AO.AO_06.RST_FRC.DLY_TIME", 0.5},
      {"CNFG_AO.AO_03_VANTA.MIN_CUR", 2},      {"CNFG_AO.AO_03_VANTA.MAX_CUR", 22},
      {"CNFG_AO.AO_03_VANTA.SD", 0},
  };
  for (const auto& [name, value] : initial) EXPECT_FLOAT_EQ(b.get(name), static_cast<float>(value)) << name;
  EXPECT_EQ(b.text("CNFG_AO.AO_05.TAG.IN"), "AO 05");
  EXPECT_EQ(b.text("CNFG_AO.AO_05.ENG_UNITS.IN"), "Eng Units");
}

// Each task function's pieces of CNFG_AO, in the order of the pass.
TEST(AoLink, PiecesRunInTheirOrder) {
  AoBench b;
  std::map<std::string, std::vector<std::string>> listed;
  std::istringstream in(link_listing_pass_order());
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line);
    std::string task, index, what;
    std::getline(fields, task, '\t');
    std::getline(fields, index, '\t');
    std::getline(fields, what, '\t');
    listed[task].push_back(what);
  }
  const auto head = [](int n) {
    const std::string c = "CNFG_AO.AO_0" + std::to_string(n) + ".";
    return std::vector<std::string>{c + "SEL", c + "OUTPUT", c + "CHAN"};
  };
  const auto tail = [](int n, bool copies) {
    const std::string o = "CNFG_AO.AO_0" + std::to_string(n);
    std::vector<std::string> v = {o + ".FORCE", o + ".MA_SIGNAL", o + "_VANTA"};
    if (copies) v.insert(v.end(), {o + "_MA", o + "_RDBK"});
    v.insert(v.end(), {o + ".CHN_RDBK_FLT", o + ".RDBK_FLT_ENBL", o + ".DBK_FLT", o + "_RDBK_FLT"});
    if (copies) v.push_back(o + "_SRC_FLT");
    return v;
  };
  const auto join = [](std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> v;
    for (const auto& p : parts) v.insert(v.end(), p.begin(), p.end());
    return v;
  };
  EXPECT_EQ(listed["_R10_TASK_17"], head(1));
  EXPECT_EQ(listed["_R10_TASK_18"], tail(1, false));
  EXPECT_EQ(listed["_R10_TASK_24"],
            join({{"CNFG_AO.AO_01_MA", "CNFG_AO.AO_01_RDBK", "CNFG_AO.AO_01_SRC_FLT"}, head(2), tail(2, true), head(3),
                  tail(3, true), head(4)}));
  EXPECT_EQ(listed["_R10_TASK_25"], join({tail(4, true), head(5), tail(5, true), head(6), tail(6, true)}));
  EXPECT_EQ(listed["_R160_TASK_2"], (std::vector<std::string>{"CNFG_AO.AO_01.FUNCTION", "CNFG_AO.AO_01.FUNCT_INT"}));
  // Output 1's half: up to FRC_ENBL in _R160_TASK_159, the rest first in _R160_TASK_160.
  const std::vector<std::string>& t159 = listed["_R160_TASK_159"];
  ASSERT_FALSE(t159.empty());
  EXPECT_EQ(t159.front(), "CNFG_AO.AO_01.CHAN_HI");
  EXPECT_EQ(t159.back(), "CNFG_AO.AO_01.FRC_DIS");
  const std::vector<std::string>& t160 = listed["_R160_TASK_160"];
  ASSERT_FALSE(t160.empty());
  EXPECT_EQ(t160.front(), "CNFG_AO.AO_01.FRC_ENBL");
  EXPECT_EQ(std::count(t160.begin(), t160.end(), "CNFG_AO.AO_01.WIZ_FUNCT"), 1);
  EXPECT_EQ(t160.back(), "CNFG_AO.AO_02.ENTR_SETPT");
  EXPECT_EQ(listed["_R160_TASK_165"].back(), "CNFG_AO.AO_06.WIZ_FUNCT");
  for (const std::string& w : b.bench().report().warnings)
    if (w.find("missing") == std::string::npos) ADD_FAILURE() << w;
}

}  // namespace

namespace {

// The readback fault of analog output 1 counts as an HP2 actuator fault only
// while that output drives the HP2 valve; it is written in the 10 ms pass.
TEST(AoLink, OutputOneReadbackFaultIsAnHp2FaultOnlyWhileItDrivesHp2) {
  AppBench b(sheets_named({"ACT_MUX"}));
  b.start();
  struct Case {
    int fault, drives_hp2, expected;
  };
  for (const Case& c : {Case{0, 0, 0}, Case{1, 0, 0}, Case{0, 1, 0}, Case{1, 1, 1}}) {
    b.set("CNFG_AO.AO_01.DBK_FLT.B_NAME", c.fault);
    b.set("CNFG_DRIVER.USE_AO1_HP2.AND", c.drives_hp2);
    b.run_passes(RateGroup::R10);
    EXPECT_EQ(b.get("ACT_MUX.HP2_AO_01_FLT.AND"), c.expected) << c.fault << c.drives_hp2;
  }
}

}  // namespace

namespace {


// Output 2 (all of its fast half in one task function) on function 2 over the
// range 0..100, after one 160 ms pass has published the settings.
struct AoSignal : ::testing::Test {
  AoBench b;
  const std::string ch = "CNFG_AO.AO_02.";
  void SetUp() override {
    b.pass(R160);
    b.set(ch + "FUNCTION.SAMP_ITUNE", 2);
  }
  void value(double v) { b.set("AO_MUX.SEL_OUTS.LIST_2", v); }
  double ma() const { return b.get(ch + "MA_SIGNAL.A_NAME"); }
  // Forcing applied by the 160 ms half as the fast half sees it.
  void force(bool on, double setpoint = 0) {
    b.set(ch + "FRC_ENBL.LATCH_R", on);
    b.set(ch + "FORCE_SETPT.RAMP", setpoint);
  }
};

TEST_F(AoSignal, ScalingClampAndRange) {
  const struct {
    float min, max, lo, hi, value, calc, out;
  } cases[] = {
      {0, 100, 0, 25, 0, 4, 4},         {0, 100, 0, 25, 50, 12, 12},
      {0, 100, 0, 25, 100, 20, 20},     {0, 100, 0, 25, 110, 21.6f, 21.6f},
      {0, 100, 0, 25, -25, 0, 0},       {0, 100, 0, 25, 150, 28, 25},      // extrapolated, then clamped
      {100, 0, 0, 25, 25, 16, 16},                                         // inverted range: falling output
      {50, 50, 3, 25, 80, 0, 3},        {50, 50, 3, 25, 50, 0, 3},         // no range width: the low limit
      {0, 100, 12, 8, 37.5f, 10, 8},    {0, 100, 12, 8, 12.5f, 6, 12},     // low limit above the high one
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.min << ".." << c.max << " value " << c.value);
    b.set(ch + "MIN.SAMP_TUNE", c.min);
    b.set(ch + "MAX.SAMP_TUNE", c.max);
    b.set(ch + "CHAN_LO.A_NAME", c.lo);
    b.set(ch + "CHAN_HI.A_NAME", c.hi);
    value(c.value);
    b.pass(R10);
    EXPECT_FLOAT_EQ(b.get(ch + "OUTPUT.CALCULATE"), c.calc);
    EXPECT_EQ(b.get(ch + "OUTPUT.ALM"), 0);
    EXPECT_FLOAT_EQ(ma(), c.out);
    EXPECT_FLOAT_EQ(b.get(ch + "VAL.A_NAME"), c.value);
  }
}

TEST_F(AoSignal, FunctionNumberOutsideTheListHoldsTheValue) {
  value(50);
  b.pass(R10);
  for (int f : {0, 56, -1}) {
    b.set(ch + "FUNCTION.SAMP_ITUNE", f);
    value(80);
    b.pass(R10);
    EXPECT_EQ(b.get(ch + "SEL.A_MUX_N_1"), 50) << f;
  }
  b.set(ch + "FUNCTION.SAMP_ITUNE", 55);
  b.set("AO_MUX.SEL_OUTS.LIST_55", 100);
  b.pass(R10);
  EXPECT_EQ(ma(), 20);
}

TEST_F(AoSignal, ForcingOverridesAndReleasesInOnePass) {
  value(68.75);  // 15 mA
  force(true, 7);
  b.pass(R10);
  EXPECT_EQ(ma(), 7);
  EXPECT_EQ(b.get(ch + "FORCE.FRC"), 1);
  EXPECT_EQ(b.get(ch + "CHAN.A_LIMITER"), 15);
  b.set(ch + "FORCE_SETPT.RAMP", 25);  // not clamped by the channel limits
  b.set(ch + "CHAN_HI.A_NAME", 20);
  b.pass(R10);
  EXPECT_EQ(ma(), 25);
  b.set(ch + "CHAN_HI.A_NAME", 25);
  force(false);
  b.pass(R10);
  EXPECT_EQ(ma(), 15);
  EXPECT_EQ(b.get(ch + "FORCE.FRC"), 0);
  // Inhibited forcing has no effect.
  force(true, 7);
  b.set(ch + "FORCE_FINH.B_NAME", 1);
  b.pass(R10);
  EXPECT_EQ(ma(), 15);
  EXPECT_EQ(b.get(ch + "FORCE.FRC"), 0);
}

TEST_F(AoSignal, ReadbackFaultOnlyWhenUsedAndEnabled) {
  const std::string ao3 = "CNFG_AO.AO_03.";
  FakeAoDriver::readbacks[2].return_err = 1;
  const struct {
    int function, enabled, reported;
  } cases[] = {{1, 1, 0}, {2, 1, 1}, {2, 0, 0}};
  for (const auto& c : cases) {
    b.set(ao3 + "USED.GT", c.function > 1);
    b.set(ao3 + "ENBL_RDBK_FLT.B_NAME", c.enabled);
    b.pass(R10);
    EXPECT_EQ(b.get("CNFG_AO.AO_03_VANTA.RB_RET_FLT"), 1);
    EXPECT_EQ(b.get(ao3 + "CHN_RDBK_FLT.B_NAME"), 1);
    EXPECT_EQ(b.get(ao3 + "DBK_FLT.B_NAME"), c.reported) << c.function << c.enabled;
    EXPECT_EQ(b.get("CNFG_AO.AO_03_RDBK_FLT.B_NAME"), c.reported);
  }
  FakeAoDriver::readbacks[2] = {1.5f, 2.5f, 1, 0};
  b.pass(R10);
  EXPECT_EQ(b.get("CNFG_AO.AO_03_RDBK_FLT.B_NAME"), 0);
  EXPECT_EQ(b.get("CNFG_AO.AO_03_SRC_FLT.B_NAME"), 1);
  EXPECT_FLOAT_EQ(b.get("CNFG_AO.AO_03_RDBK.A_NAME"), 2.5f);
  EXPECT_FLOAT_EQ(b.get("CNFG_AO.AO_03_VANTA.RDBK_SRC"), 1.5f);
}

// The output block of output n fed by a forced channel current.
struct AoOutput : AoSignal {
  void current(int n, double ma) {
    const std::string c = "CNFG_AO.AO_0" + std::to_string(n) + ".";
    b.set(c + "FRC_ENBL.LATCH_R", 1);
    b.set(c + "FORCE_SETPT.RAMP", ma);
  }
  double counts(int n) const { return b.get("CNFG_AO.AO_0" + std::to_string(n) + "_VANTA.COUNTS"); }
};

TEST_F(AoOutput, TrimLimitsAndCounts) {
  const struct {
    float ma, gain, offset, max_cur, cal_gain, cal_offset, demand, counts;
  } cases[] = {
      {12, 1, 0, 22, 1, 0, 12, 12 * 568.89f},    // 6826.68
      {0, 1, 0, 22, 1, 0, 2, 2 * 568.89f},       // 1137.78
      {25, 1, 0, 22, 1, 0, 22, 22 * 568.89f},    // 12515.58
      {25, 1, 0, 25, 1, 0, 25, 25 * 568.89f},    // 14222.25
      {12, 2, -20, 22, 1, 0, 4, 4 * 568.89f},    // trimmed 4 mA
      {25, 1, 0, 25, 1.2f, 0, 25, 15644.4755859375f},  // calibrated 30 mA: cut at 27.5 mA
      {22, 1, 0, 25, 1.25f, 0, 22, 27.5f * 568.89f},   // exactly 27.5 mA is not cut
      {5, 1, 0, 22, 1, -10, 5, 0},                     // negative counts
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.ma << " mA, gain " << c.gain << ", cal " << c.cal_gain);
    current(2, c.ma);
    b.set("CNFG_AO.AO_02_GAIN.A_NAME", c.gain);
    b.set("CNFG_AO.AO_02_OFFSET.A_NAME", c.offset);
    b.set("CNFG_AO.AO_02_VANTA.MAX_CUR", c.max_cur);
    FakeAoDriver::cal_gain = c.cal_gain;
    FakeAoDriver::cal_offset = c.cal_offset;
    b.pass(R10);
    EXPECT_EQ(b.get("CNFG_AO.AO_02_VANTA.DISPLAY"), c.ma);
    EXPECT_EQ(b.get("CNFG_AO.AO_02_MA.A_NAME"), c.ma);
    EXPECT_FLOAT_EQ(FakeAoDriver::demand[1], c.demand);
    EXPECT_EQ(FakeAoDriver::shutdown[1], 0u);
    EXPECT_EQ(counts(2), c.counts);
  }
  EXPECT_NEAR(12 * 568.89f, 6826.68, 0.001);
  EXPECT_NEAR(25 * 568.89f, 14222.25, 0.001);
}

TEST_F(AoOutput, ShutdownLimitChangeAndTheDemandTheCheckSees) {
  current(2, 12);
  b.pass(R10);
  current(2, 15);
  b.pass(R10);
  EXPECT_EQ(FakeAoDriver::demand_at_check[1], 12);  // the demand whose counts went out this frame
  EXPECT_EQ(FakeAoDriver::demand[1], 15);
  b.set("CNFG_AO.AO_02_VANTA.SD", 1);
  FakeAoDriver::cal_offset = 0.5f;
  b.pass(R10);
  EXPECT_EQ(FakeAoDriver::demand[1], 0);
  EXPECT_EQ(FakeAoDriver::shutdown[1], 1u);
  EXPECT_EQ(counts(2), 0.5f * 568.89f);
  b.set("CNFG_AO.AO_02_VANTA.SD", 0);
  current(2, 21);
  b.pass(R10);
  EXPECT_EQ(FakeAoDriver::demand[1], 21);
  b.set("CNFG_AO.AO_02_VANTA.MAX_CUR", 20);
  b.pass(R10);
  EXPECT_EQ(FakeAoDriver::demand[1], 20);
  // Limits set crossed (outside the service tool's reach) give 0 mA.
  b.set("CNFG_AO.AO_02_VANTA.MIN_CUR", 21);
  b.pass(R10);
  EXPECT_EQ(FakeAoDriver::demand[1], 0);
}

TEST_F(AoOutput, OutputOneRunsItsFaultAndCopiesAcrossTwoTaskFunctions) {
  current(1, 30);  // the channel's 30 mA: demand at the 22 mA limit
  FakeAoDriver::readbacks[0] = {3, 4, 1, 1};
  b.set("CNFG_AO.AO_01.USED.GT", 1);
  b.set("CNFG_AO.AO_01.ENBL_RDBK_FLT.B_NAME", 1);
  b.pass(R10);
  EXPECT_EQ(FakeAoDriver::demand[0], 22);
  EXPECT_FLOAT_EQ(counts(1), 22 * 568.89f);
  EXPECT_NEAR(counts(1), 12515.58, 0.001);
  EXPECT_EQ(b.get("CNFG_AO.AO_01_RDBK_FLT.B_NAME"), 1);
  EXPECT_EQ(b.get("CNFG_AO.AO_01_SRC_FLT.B_NAME"), 1);
  EXPECT_EQ(b.get("CNFG_AO.AO_01_MA.A_NAME"), 30);
  EXPECT_EQ(b.get("CNFG_AO.AO_01_RDBK.A_NAME"), 4);
}

// With the board's own driver: the counts the I/O gather writes at the next
// frame, and the record the driver's readback check works on.
TEST(AoBoard, GatherWritesTheCountsSaturatedAtTheBoard) {
  host::board_model_reset();
  VantaActDataReset();
  VantaRbFaultsReset();
  SetCalDefaults();
  IoLock = 0;
  AoBench b;
  block_port.analog_out = {
      CalcVantaSrcRetReadback,
      CheckVantaSrcRetReadbackFaults,
      [](std::int32_t channel, BoardAoReadbacks* out) {
        const VantaActData& d = stVantaActData[channel];
        *out = {d.FiltSrcRbMa, d.FiltRtnRbMa, d.SourceRbErr, d.ReturnRbErr};
      },
      [](std::int32_t channel, float ma, std::uint32_t shutdown) {
        VantaActData& d = stVantaActData[channel];
        d.MaDemand = ma;
        d.MaDemandwDither = ma;
        d.Shutdown = shutdown;
      },
      [](std::int32_t pair, float* gain, float* offset) {
        *gain = VantaCalGain(pair);
        *offset = VantaCalOffset(pair);
      },
  };
  exec_port.board.WriteAnalogOut = WriteAnalogOut;
  b.pass(R160);
  b.set("CNFG_AO.AO_02.FRC_ENBL.LATCH_R", 1);
  b.set("CNFG_AO.AO_02.FORCE_SETPT.RAMP", 25);
  b.set("CNFG_AO.AO_02_VANTA.MAX_CUR", 25);
  b.pass(R10);
  EXPECT_EQ(b.get("CNFG_AO.AO_02_VANTA.COUNTS"), 14222.25f);
  EXPECT_EQ(stVantaActData[1].MaDemandwDither, 25);
  R10_iogather();
  EXPECT_EQ(host::board_reg_peek(0x8080F180 - host::kBoardRegBase, 16), 13937u);
  b.set("CNFG_AO.AO_02_VANTA.SD", 1);
  b.pass(R10);
  EXPECT_EQ(stVantaActData[1].Shutdown, 1u);
  EXPECT_EQ(stVantaActData[1].MaDemand, 0);
  R10_iogather();
  EXPECT_EQ(host::board_reg_peek(0x8080F180 - host::kBoardRegBase, 16), 0u);
  record_exec_port();
  IoLock = 1;
}

}  // namespace
