// Relay output channel: the fast half's selections, level switch, inversion and
// forcing, and the configuration half's sampling, latches, timers and texts.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>

#include "executive/link.h"
#include "tests/application/rly1_bench.h"

using rly1::RelayBench;

namespace {

constexpr RateGroup R10 = RateGroup::R10;
constexpr RateGroup R40 = RateGroup::R40;
constexpr RateGroup R160 = RateGroup::R160;
const std::string kFast = "RLY_BENCH.FAST.";
const std::string kBoard = "RLY_BENCH.BOARD.";
const std::string kNode = "RLY_BENCH.NODE.";
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The named pins of an instance: 97, and 98 for a node relay that takes
// function 36 from its own input; the tunables with their limits and levels.
TEST(RelayChannel, PinsTunablesAndInterface) {
  RelayBench b;
  const LoadedApp& app = *loaded_app();
  const auto pins_of = [&](const std::string& path) {
    const std::string cat = app.instance_cats.at(path) + ".";
    std::map<std::string, const PinDecl*> named;
    for (const VarInfo& v : app.vars)
      if (v.full_name.rfind(cat, 0) == 0) named[v.full_name.substr(cat.size())] = v.pin;
    return named;
  };
  const auto board = pins_of("RLY_BENCH.BOARD");
  const auto node = pins_of("RLY_BENCH.NODE");
  EXPECT_EQ(board.size(), 97u);
  EXPECT_EQ(node.size(), 98u);
  EXPECT_TRUE(node.count("RLY_SEL_STAT.IN_36"));
  EXPECT_FALSE(board.count("RLY_SEL_STAT.IN_36"));
  struct Tunable {
    const char* pin;
    double init, min, max;
    const char* item;  // "" for the pin's own name
    int level;
  };
  const double lvl = static_cast<double>(1e38f);
  const Tunable tunables[] = {
      {"RLY_FUNCT.IN", 4, 1, 80, "QT_RLY_FUNCT", 3},        {"LVL_SW_FUNCT.IN", 1, 1, 35, "QT_RLY_LSWFUN", 3},
      {"USE_LVL_SW.IN", 0, 0, 1, "QT_RLY_LVLS", 3},         {"INVERT.IN", 0, 0, 1, "QT_RLY_INVR", 3},
      {"LVL_ON.IN", 0, -lvl, lvl, "QT_RLY_LVON", 3},        {"LVL_OFF.IN", 0, -lvl, lvl, "QT_RLY_LVOF", 3},
      {"FORCE_PROTECT.TUNE", 0, 0, 1, "QT_FORCE_STATE", 2}, {"ENA_FORCING.IN", 0, 0, 1, "QT_FORCE_ENBL", 2},
      {"DIS_FORCING.IN", 0, 0, 1, "QT_DIS_FORCING", 2},     {"RLY_FUNCTION.TUNE", 1, 1, 80, "", 0},
      {"RLY_LVL_FUNCT.TUNE", 1, 1, 35, "", 0},              {"DISBL_DLY.NEG_DTIME", 0.5, 0, 5, "", 0},
      {"RESET_STATE.DLY_TIME", 1.0, 0, 5, "", 0},
  };
  for (const Tunable& t : tunables) {
    const PinDecl* p = board.at(t.pin);
    EXPECT_TRUE(p->tunable && p->saved) << t.pin;
    EXPECT_EQ(p->init, t.init) << t.pin;
    ASSERT_TRUE(p->extra) << t.pin;
    EXPECT_EQ(p->extra->min, t.min) << t.pin;
    EXPECT_EQ(p->extra->max, t.max) << t.pin;
    // A user parameter stands under the instance as an interface name of its pin.
    if (*t.item) {
      CellRef outer{}, inner{};
      ASSERT_TRUE(find_cell(std::string("RLY_BENCH.BOARD.") + t.item, outer)) << t.item;
      ASSERT_TRUE(find_cell(std::string("RLY_BENCH.BOARD.") + t.pin, inner)) << t.pin;
      EXPECT_EQ(outer.address, inner.address) << t.item;
    }
    EXPECT_EQ(p->extra->service.write_level, t.level) << t.pin;
  }
  EXPECT_EQ(board.at("RLY_FUNCT.IN")->extra->service.enumeration, "RLY_BENCH.BOARD.QT_RLY_FUNCT_Enum");
  EXPECT_EQ(board.at("LVL_SW_FUNCT.IN")->extra->service.enumeration, "RLY_BENCH.BOARD.QT_RLY_LSWFUN_Enum");
  EXPECT_EQ(board.at("RLY_TAG.IN")->extra->init_text, "Relay 02");
  EXPECT_TRUE(node.at("RLY_SEL_STAT.IN_36")->tunable && node.at("RLY_SEL_STAT.IN_36")->saved);
  // The interface pins name their inner pins.
  const std::pair<const char*, const char*> aliases[] = {
      {"FUNCT_C", "RLY_FUNCT.IN"},           {"USE_LVL_SW_C", "USE_LVL_SW.IN"},
      {"LVL_SW_FUNCT_C", "LVL_SW_FUNCT.IN"}, {"INVERT_C", "INVERT.IN"},
      {"TAG_C", "RLY_TAG.IN"},               {"ENA_FORCING_IN", "ENA_FORCING.IN"},
      {"FORCE_STATE_IN", "FORCE_PROTECT.TUNE"}, {"DIS_FORCING_IN", "DIS_FORCING.IN"},
      {"LVL_ON_C", "LVL_ON.IN"},             {"LVL_OFF_C", "LVL_OFF.IN"},
      {"ENERGIZE_CMD_OUT", "ENERGIZE_CMD.B_NAME"}, {"STATUS_STRNG_OUT", "STATUS_STRNG.S_NAME"},
      {"FUNCT_INT_OUT", "FUNCT_INT.I_NAME"}, {"FUNCT_STRNG_OUT", "FUNCT_STRNG.S_NAME"},
      {"USE_LVL_SW_OUT", "OUT_USE_LVL_SW.B_NAME"}, {"LVL_SW_FUNCT_OUT", "OUT_LVL_SW_FUNCT.I_NAME"},
      {"LVL_FUNCT_STRNG_OUT", "LVL_FUNCT_STRNG.S_NAME"}, {"RLY_TAG_S_NAME", "RLY_TAG.S_NAME"},
      {"QT_RLY_TAG", "RLY_TAG.IN"},
  };
  for (const auto& [outer, inner] : aliases) {
    CellRef a{}, i{};
    ASSERT_TRUE(find_cell(std::string("RLY_BENCH.BOARD.") + outer, a)) << outer;
    ASSERT_TRUE(find_cell(std::string("RLY_BENCH.BOARD.") + inner, i)) << inner;
    EXPECT_EQ(a.address, i.address) << outer;
  }
  CellRef a{}, i{};
  ASSERT_TRUE(find_cell("RLY_BENCH.NODE.RLY_SEL_STAT_IN_36", a));
  ASSERT_TRUE(find_cell("RLY_BENCH.NODE.RLY_SEL_STAT.IN_36", i));
  EXPECT_EQ(a.address, i.address);
  EXPECT_FALSE(find_cell("RLY_BENCH.BOARD.RLY_SEL_STAT_IN_36", a));
}

TEST(RelayFastHalf, LevelSwitchHysteresis) {
  AppBench b({rly1::declare_RLY_FAST});
  b.start();
  const std::string f = "RLY_FAST.FAST.";
  b.set(f + "RLY_LVL_FUNCT.SAMP_ITUNE", 2);
  b.set(f + "USE_LVL_SW.B_NAME", 1);
  struct Row {
    float on, off, value;
    int out, reversed;
  };
  // Each row is one pass after the one before.
  const Row rows[] = {
      {80, 20, 50, 0, 0},     {80, 20, 79.99f, 0, 0}, {80, 20, 80, 1, 0},  // energises at 80 exactly
      {80, 20, 50, 1, 0},     {80, 20, 20.01f, 1, 0}, {80, 20, 20, 0, 0},  // de-energises at 20 exactly
      {80, 20, 90, 1, 0},     {80, 20, kNaN, 1, 0},                        // a NaN value holds
      {20, 80, 50, 1, 1}, {20, 80, 80, 0, 1},     {20, 80, 50, 0, 1},  // reversed direction
      {20, 80, 20, 1, 1},     {20, 80, kNaN, 1, 1},   {50, 50, 50, 0, 0},  // off wins on equal levels
      {50, 50, 51, 1, 0},     {50, 50, 50.5f, 1, 0},  {50, 50, 50, 0, 0},
      {kNaN, 20, 10, 0, 1},   {kNaN, 20, 30, 0, 1},                        // a NaN level runs reversed
      {20, kNaN, 10, 1, 1},   {20, kNaN, 90, 1, 1},
  };
  for (const Row& w : rows) {
    b.set(f + "LVL_ON.A_NAME", w.on);
    b.set(f + "LVL_OFF.A_NAME", w.off);
    b.set("BO_MUX.SEL_LSW.LIST_2", w.value);
    b.run_pass(R10);
    const std::string at = std::to_string(w.on) + "/" + std::to_string(w.off) + " " + std::to_string(w.value);
    EXPECT_EQ(b.get(f + "LSW_CALC.B_OUT_1"), w.out) << at;
    EXPECT_EQ(b.get(f + "LSW_CALC.B_OUT_2"), w.reversed) << at;
    EXPECT_EQ(b.get(f + "ENERGIZE_CMD.B_NAME"), w.out) << at;
  }
  EXPECT_EQ(b.get(f + "LSW_CALC.ALM"), 0);
  // Level-switch function 1 switches nothing, whatever the levels.
  b.set(f + "LSW_NOT_USED.EQ", 1);
  b.run_pass(R10);
  EXPECT_EQ(b.get(f + "LSW_CALC.B_OUT_1"), 1);
  EXPECT_EQ(b.get(f + "RLY_OPTIONS.B_SW"), 0);
  EXPECT_EQ(b.get(f + "ENERGIZE_CMD.B_NAME"), 0);
}

TEST(RelayFastHalf, FunctionSelection) {
  RelayBench b;
  b.pass(R10);  // the list: entry 6 constant 1, entries 31-34 and 48 from the saved inputs
  struct Row {
    int function;
    const char* drive;  // a source set to 1 before the pass (null: none)
    int energised;
  };
  const Row rows[] = {
      {1, nullptr, 0},
      {6, nullptr, 1},
      {36, "MOD.MOD1.BW_V_41", 0},          // entry 36 is not read ...
      {36, "MOD_RELAY.RELAY3_ON.OR", 1},    // ... the relay's own Modbus command is
      {48, "BO_MUX.SEL_STATES.IN_48", 1},   // the list's manual input
      {0, nullptr, 1},                       // out of range: the selection stays
      {81, "BO_MUX.SEL_STATES.IN_48", 1},
      {1, nullptr, 0},
      {-1, nullptr, 0},
  };
  for (const Row& w : rows) {
    b.set("MOD.MOD1.BW_V_41", 0);
    b.set("MOD_RELAY.RELAY3_ON.OR", 0);
    b.set("BO_MUX.SEL_STATES.IN_48", 0);
    if (w.drive) b.set(w.drive, 1);
    b.set(kFast + "RLY_FUNCTION.SAMP_ITUNE", w.function);
    b.pass(R10);
    EXPECT_EQ(b.get(kFast + "RLY_SEL_STAT.B_MUX_N_1"), w.energised) << w.function;
    EXPECT_EQ(b.get(kFast + "ENERGIZE_CMD.B_NAME"), w.energised) << w.function;
  }
  EXPECT_EQ(b.get("BO_MUX.SEL_STATES.LIST_36"), 0);
  // Inverted, function 1 energises; forcing takes the forced state, not inverted.
  b.set(kFast + "INVERTED.LATCH", 1);
  b.pass(R10);
  EXPECT_EQ(b.get(kFast + "ENERGIZE_CMD.B_NAME"), 1);
  b.set(kFast + "FRC_ENBLD.LATCH_R", 1);
  b.set(kFast + "FORCE_STATE.EQ", 0);
  b.pass(R10);
  EXPECT_EQ(b.get(kFast + "ENERGIZE_CMD.B_NAME"), 0);
  b.set(kFast + "INVERTED.LATCH", 0);
  b.set(kFast + "FORCE_STATE.EQ", 1);
  b.pass(R10);
  EXPECT_EQ(b.get(kFast + "RLY_OUT.B_SW"), 1);
  EXPECT_EQ(b.get(kFast + "ENERGIZE_CMD.B_NAME"), 1);
}

TEST(RelayFastHalf, DeEnergisedUntilTheFirstTransfer) {
  RelayBench b;
  // A saved function 6 ("Control Status OK", constant 1): the relay is
  // energised once the configuration reaches the fast half.
  for (const std::string& r : {kBoard, kNode}) {
    b.set(r + "RLY_FUNCTION.TUNE", 6);
    b.set(r + "RLY_FUNCTION.SAMP_ITUNE", 6);
    b.set(r + "RLY_FUNCT.IN", 6);
  }
  b.run_ms(165);  // every group has run; the 160 ms frame has not yet come round
  EXPECT_EQ(b.get(kBoard + "ENERGIZE_CMD.B_NAME"), 0);
  EXPECT_EQ(b.get(kNode + "ENERGIZE_CMD.B_NAME"), 0);
  EXPECT_EQ(b.get(kBoard + "RLY_SEL_STAT.B_MUX_N_1"), 0);
  b.run_ms(5);  // 170 ms: the first 160 ms transfer
  EXPECT_EQ(b.get(kBoard + "ENERGIZE_CMD.B_NAME"), 1);
  b.run_passes(R40);
  EXPECT_EQ(b.get(kNode + "ENERGIZE_CMD.B_NAME"), 1);
}

TEST(RelayFastHalf, NodeFunction36FollowsItsOwnInput) {
  RelayBench b;
  b.set(kNode + "RLY_FUNCT.IN", 36);
  b.set("CNFG_CAN2.CNFG_KORV.B_NAME", 1);
  b.set("CNFG_CAN2.SAMPL_LIVE.AND", 1);
  b.set("MOD.MOD1.BW_V_41", 1);
  b.run_ms(400);
  EXPECT_EQ(b.get(kNode + "FUNCT_INT.I_NAME"), 36);
  EXPECT_EQ(b.get(kNode + "ENERGIZE_CMD.B_NAME"), 0);
  b.set(kNode + "RLY_SEL_STAT.IN_36", 1);
  b.run_passes(R40);
  EXPECT_EQ(b.get(kNode + "ENERGIZE_CMD.B_NAME"), 1);
}

// The configuration half on its own (160 ms passes without the clock).
class RelayConfigHalf : public ::testing::Test {
 protected:
  RelayBench b;
  // Passes until the start-up reset pulse of the forced state is over.
  void settle() {
    for (int k = 0; k < 10; ++k) b.pass(R160);
  }
  double pin(const std::string& name) { return b.get(kBoard + name); }
  void set(const std::string& name, double v) { b.set(kBoard + name, v); }
};

TEST_F(RelayConfigHalf, ForcingLifeCycle) {
  settle();
  set("ENA_FORCING.IN", 1);
  set("FORCE_PROTECT.TUNE", 1);
  b.pass(R160);
  EXPECT_EQ(pin("FRC_ENBLD.LATCH_R"), 1);
  EXPECT_EQ(pin("FORCE_PROTECT.SAMP_ITUNE"), 1);
  EXPECT_EQ(pin("FORCE_STATE.EQ"), 1);
  set("ENA_FORCING.IN", 0);  // the latch holds
  b.pass(R160);
  EXPECT_EQ(pin("FRC_ENBLD.LATCH_R"), 1);

  // Forcing ends in pass k.
  set("DIS_FORCING.IN", 1);
  int delay_passes = 0, pulse_passes = 0;
  for (int k = 0; k < 12; ++k) {
    b.pass(R160);
    EXPECT_EQ(pin("FRC_ENBLD.LATCH_R"), 0);
    EXPECT_EQ(pin("FORCE_PROTECT.TUNE"), 0) << k;
    EXPECT_EQ(pin("FORCE_PROTECT.SAMP_ITUNE"), 0) << k;
    EXPECT_EQ(pin("DISBL_DLY.DELAY"), k <= 3 ? 1 : 0) << k;
    EXPECT_EQ(pin("RESET_STATE.ONE_SHOT"), k <= 6 ? 1 : 0) << k;
    delay_passes += static_cast<int>(pin("DISBL_DLY.DELAY"));
    pulse_passes += static_cast<int>(pin("RESET_STATE.ONE_SHOT"));
  }
  EXPECT_EQ(delay_passes, 4);
  EXPECT_EQ(pulse_passes, 7);
  EXPECT_EQ(pin("FORCE_STATE.EQ"), 0);
}

TEST_F(RelayConfigHalf, NoOffDelayKeepsTheForcedState) {
  settle();
  set("DISBL_DLY.NEG_DTIME", 0);
  set("ENA_FORCING.IN", 1);
  set("FORCE_PROTECT.TUNE", 1);
  b.pass(R160);
  set("ENA_FORCING.IN", 0);
  set("DIS_FORCING.IN", 1);
  for (int k = 0; k < 10; ++k) {
    b.pass(R160);
    EXPECT_EQ(pin("DISBL_DLY.DELAY"), 0) << k;
  }
  EXPECT_EQ(pin("FORCE_PROTECT.TUNE"), 1);
  EXPECT_EQ(pin("FORCE_PROTECT.SAMP_ITUNE"), 1);
}

TEST_F(RelayConfigHalf, LongResetPulseCountsItsSecondsDown) {
  settle();
  set("RESET_STATE.DLY_TIME", 5.0);
  set("ENA_FORCING.IN", 1);
  b.pass(R160);
  set("ENA_FORCING.IN", 0);
  set("DIS_FORCING.IN", 1);
  int pulse = 0, first_left = -1, last_left = -1;
  for (int k = 0; k < 40; ++k) {
    b.pass(R160);
    if (pin("RESET_STATE.ONE_SHOT") == 1) {
      ++pulse;
      if (first_left < 0) first_left = static_cast<int>(pin("RESET_STATE.R_TIME"));
      last_left = static_cast<int>(pin("RESET_STATE.R_TIME"));
    }
  }
  EXPECT_EQ(pulse, 32);
  EXPECT_EQ(first_left, 4);
  EXPECT_EQ(last_left, 0);
}

TEST_F(RelayConfigHalf, ForcingEarlyAfterStartClearsASavedForcedState) {
  set("FORCE_PROTECT.TUNE", 1);
  set("FORCE_PROTECT.SAMP_ITUNE", 1);
  b.pass(R160);
  b.pass(R160);
  EXPECT_EQ(pin("RESET_STATE.ONE_SHOT"), 1);
  EXPECT_EQ(pin("FORCE_PROTECT.SAMP_ITUNE"), 1);  // not cleared at start
  set("ENA_FORCING.IN", 1);
  b.pass(R160);
  EXPECT_EQ(pin("FRC_ENBLD.LATCH_R"), 1);
  EXPECT_EQ(pin("FORCE_PROTECT.TUNE"), 0);
  EXPECT_EQ(pin("FORCE_PROTECT.SAMP_ITUNE"), 0);
}

TEST_F(RelayConfigHalf, ManualRelayControlKeepsForcing) {
  set("RLY_FUNCTION.SAMP_ITUNE", 48);  // configuration disabled: the function holds
  set("DIS_FORCING.IN", 1);
  b.set("CALMODE.NOTCALMODE.B_NAME", 1);
  for (int k = 0; k < 3; ++k) {
    b.pass(R160);
    EXPECT_EQ(pin("FRC_ENBLD.LATCH_R"), 1) << k;
    EXPECT_EQ(pin("MANUAL_CONTROL.EQ"), 1);
  }
  // Any other function: the inhibit (not in calibration mode) ends forcing.
  set("RLY_FUNCTION.SAMP_ITUNE", 47);
  b.pass(R160);
  EXPECT_EQ(pin("FRC_ENBLD.LATCH_R"), 0);
  EXPECT_EQ(pin("MANUAL_CONTROL.GT"), 1);
}

TEST_F(RelayConfigHalf, SamplingInvertAndTexts) {
  // Configuration disabled: nothing is taken over.
  set("RLY_FUNCT.IN", 9);
  set("INVERT.IN", 1);
  set("USE_LVL_SW.IN", 1);
  set("LVL_ON.IN", 12.5);
  b.pass(R160);
  EXPECT_EQ(pin("FUNCT_INT.I_NAME"), 1);
  EXPECT_EQ(pin("INVERTED.LATCH"), 0);
  EXPECT_EQ(pin("OUT_USE_LVL_SW.B_NAME"), 1);  // not gated
  EXPECT_FLOAT_EQ(pin("LVL_ON.A_NAME"), 12.5f);
  EXPECT_EQ(b.text(kBoard + "RLY_TAG.S_NAME"), "Relay 02");
  EXPECT_EQ(b.text(kBoard + "FUNCT_STRNG.S_NAME"), "--- Not Used ---");
  EXPECT_EQ(b.text(kBoard + "STATUS_STRNG.S_NAME"), " De-energized ");
  EXPECT_EQ(pin("FDBK.MSG_SEL"), 0);

  // Configuration enabled with a sample pulse: the function, invert latch
  // and texts follow in the same pass.
  b.set("MASTER.IO_LOCK_OR_PWR.B_NAME", 1);
  b.set("CALMODE.CFG_SAMPL_OK.B_NAME", 1);
  b.pass(R160);
  EXPECT_EQ(pin("FUNCT_INT.I_NAME"), 9);
  EXPECT_EQ(b.text(kBoard + "FUNCT_STRNG.S_NAME"), "Speed PID in Control");
  EXPECT_EQ(pin("INVERTED.LATCH"), 1);
  EXPECT_EQ(pin("RLY_CHK_USE.I_SW"), 1);  // level switch in use, function 1
  EXPECT_EQ(pin("RLY_USED.EQ"), 1);
  // The pulse held at 1: no new sample until it has been 0 for a pass.
  set("RLY_FUNCT.IN", 4);
  b.pass(R160);
  EXPECT_EQ(pin("FUNCT_INT.I_NAME"), 9);
  b.set("CALMODE.CFG_SAMPL_OK.B_NAME", 0);
  b.pass(R160);
  b.set("CALMODE.CFG_SAMPL_OK.B_NAME", 1);
  b.pass(R160);
  EXPECT_EQ(pin("FUNCT_INT.I_NAME"), 4);
  EXPECT_EQ(b.text(kBoard + "FUNCT_STRNG.S_NAME"), "Summary Alarm");
  // The wizard's function replaces the user's; out-of-list numbers are clamped.
  b.set("CNFG_WIZ.WIZARD.B_NAME", 1);
  b.set("CNFG_BO.WIZFUN_RLY_CH2.I_NAME", 200);
  set("LVL_SW_FUNCT.IN", 2);
  b.set("CALMODE.CFG_SAMPL_OK.B_NAME", 0);
  b.pass(R160);
  b.set("CALMODE.CFG_SAMPL_OK.B_NAME", 1);
  b.pass(R160);
  EXPECT_EQ(pin("FUNCT_INT.I_NAME"), 80);
  EXPECT_EQ(pin("OUT_LVL_SW_FUNCT.I_NAME"), 2);
  EXPECT_EQ(b.text(kBoard + "LVL_FUNCT_STRNG.S_NAME"), "Actual Speed");
  EXPECT_EQ(pin("RLY_CHK_USE.I_SW"), 2);
  EXPECT_EQ(pin("RLY_USED.GT"), 1);
  EXPECT_EQ(pin("LSW_NOT_USED.LT"), 1);
  // Invert cleared while configuration is disabled: the latch holds.
  b.set("MASTER.IO_LOCK_OR_PWR.B_NAME", 0);
  set("INVERT.IN", 0);
  b.pass(R160);
  EXPECT_EQ(pin("INVERTED.LATCH"), 1);
  b.set("MASTER.IO_LOCK_OR_PWR.B_NAME", 1);
  b.pass(R160);
  EXPECT_EQ(pin("INVERTED.LATCH"), 0);
}

TEST(RelayConfigFeedback, ShowsTheRelayStateOfTheFrameStart) {
  RelayBench b;
  const std::string r = kBoard;
  b.set(r + "RLY_FUNCT.IN", 6);
  b.set("MASTER.IO_LOCK_OR_PWR.B_NAME", 1);
  b.set("CALMODE.CFG_SAMPL_OK.B_NAME", 1);
  b.run_ms(170);  // the function reaches the fast half at 170 ms
  EXPECT_EQ(b.get(r + "ENERGIZE_CMD.B_NAME"), 1);
  EXPECT_EQ(b.text(r + "STATUS_STRNG.S_NAME"), " De-energized ");
  b.run_passes(R160);  // the next frame carries the relay state back
  EXPECT_EQ(b.text(r + "FDBK.B_TO_STR"), " Energized ");
  EXPECT_EQ(b.text(r + "STATUS_STRNG.S_NAME"), " Energized ");
  EXPECT_EQ(b.get(r + "FDBK.MSG_SEL"), 1);
}

}  // namespace
