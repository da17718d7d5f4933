// The output-side multiplexer values: each analog value reaches the
// analog-output function list, the trend page and the relays' level-switch
// list through the same slot; the auto-sequence halt and the auxiliary PID's
// in-control flag reach the relay-state list; and in the whole application
// none of these is a stub any more.
//
// Relay output channel: the fast half's selections, level switch, inversion and
// forcing, and the configuration half's sampling, latches, timers and texts.
//
// The relay-state and level-switch lists, their tags and the head of the first
// node relay in the whole application: the stubs they still read, the stubs of
// the lists that are gone, and the order of their pieces in each task function.
//
// Relay function and level-switch lists: the texts and their enumerations, the
// relay-state list with its tags, and the level-switch list.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "executive/link.h"
#include "executive/registry.h"
#include "executive/transfers.h"
#include "support/app_bench.h"
#include "support/link_checks.h"
#include "tests/application/relay_out/relay_out.h"

namespace {

class MuxBench {
 public:
  MuxBench() : bench_(sheets_named({"BO_MUX", "AO_MUX", "CUST_TREND"})) { bench_.start(); }
  void set(const std::string& name, double v) { bench_.set(name, v); }
  double get(const std::string& name) const { return bench_.get(name); }
  void run_ms(int ms) { bench_.run_ms(ms); }

 private:
  AppBench bench_;
};

std::string entry(const char* list, int n) { return std::string(list) + ".LIST_" + std::to_string(n); }

// One source value and the entries that must show it (0: not in that list).
struct Route {
  const char* source;
  const char* slot;  // the named copy on the way
  int ao_function, trend_entry, level_switch;
};

const Route kRoutes[] = {
    {"MPU.TURB_SPD.A_NAME", "AO_MUX.SPEED.A_NAME", 2, 8, 2},
    {"RMT_CAS.REMOTE.A_LIMITER", "AO_MUX.RMT_CASC.A_NAME", 10, 16, 0},
    {"AI_MUX.AUX_PV.A_NAME", "AO_MUX.AUX_INPUT.A_NAME", 11, 17, 8},
    {"AUX_SETPT.SETPT.RAMP", "AO_MUX.AUX_SETPT.A_NAME", 12, 18, 9},
    {"IFACE_OUT_RATIO.S_TERM.A_NAME", "AO_MUX.S_TERM_DEMAND.A_NAME", 43, 43, 23},
    {"IFACE_OUT_RATIO.P_TERM.A_NAME", "AO_MUX.P_TERM_DEMAND.A_NAME", 44, 44, 26},
    {"RATIO_LIM.INLET_SW.A_SW", "AO_MUX.Q_TERM_DEMAND.A_NAME", 45, 45, 28},
    {"RATIO_LIM.EXH_SW.A_SW", "AO_MUX.R_TERM_DEMAND.A_NAME", 46, 46, 30},
    {"IFACE_OUT_VLV.LP_LMT.A_NAME", "IFACE_OUT_VLV.LP_LMT.A_NAME", 38, 27, 21},
    {"INL_SETPT.SETPT.RAMP", "AO_MUX.INLET_PRESS_SP.A_NAME", 42, 23, 27},
};

// Each source in turn: its slot, its analog-output function, its trend entry
// and its level-switch value follow it within one 160 ms frame, and no other
// level-switch entry moves.
TEST(IntMuxRoutes, EachValueReachesEveryListThatOffersIt) {
  MuxBench b;
  b.run_ms(400);
  for (const Route& r : kRoutes) {
    SCOPED_TRACE(r.source);
    b.set(r.source, 37.5);
    b.run_ms(400);
    EXPECT_EQ(b.get(r.slot), 37.5);
    EXPECT_EQ(b.get(entry("AO_MUX.SEL_OUTS", r.ao_function)), 37.5);
    EXPECT_EQ(b.get(entry("CUST_TREND.TREND_VARS", r.trend_entry)), 37.5);
    for (int g = 1; g <= 35; ++g)
      EXPECT_EQ(b.get(entry("BO_MUX.SEL_LSW", g)), g == r.level_switch ? 37.5 : 0.0) << "level switch " << g;
    b.set(r.source, 0);
    b.run_ms(400);
    EXPECT_EQ(b.get(entry("AO_MUX.SEL_OUTS", r.ao_function)), 0.0);
  }
}

// Every level-switch value 2 ... 30 but the spares copies the analog-output
// function of the same meaning.
TEST(IntMuxRoutes, LevelSwitchValuesMatchTheAnalogOutputFunctions) {
  MuxBench b;
  // level-switch value -> analog-output function offering the same value
  const std::pair<int, int> same[] = {{2, 2},   {3, 3},   {4, 7},   {5, 5},   {6, 8},   {7, 9},   {8, 11},
                                      {9, 12},  {12, 17}, {13, 18}, {14, 19}, {15, 20}, {16, 21}, {17, 29},
                                      {18, 32}, {19, 33}, {20, 34}, {21, 38}, {22, 37}, {23, 43}, {24, 39},
                                      {25, 40}, {26, 44}, {27, 42}, {28, 45}, {29, 41}, {30, 46}};
  const LoadedApp& app = *loaded_app();
  // A value named through copies: the value the first copy takes.
  const auto root = [&](std::string src) {
    for (auto it = app.pins.find(src.substr(0, src.rfind('.')) + ".IN");
         src.size() > 7 && src.compare(src.size() - 7, 7, ".A_NAME") == 0 && it != app.pins.end() &&
         !it->second.second->source.empty();
         it = app.pins.find(src.substr(0, src.rfind('.')) + ".IN"))
      src = it->second.second->source;
    return src;
  };
  std::set<std::string> copies;
  for (const auto& [g, f] : same) {
    const std::string lsw = app.pins.at("BO_MUX.SEL_LSW.IN_" + std::to_string(g)).second->source;
    const std::string ao = app.pins.at("AO_MUX.SEL_OUTS.IN_" + std::to_string(f)).second->source;
    ASSERT_EQ(lsw.rfind("BO_MUX.LSW_", 0), 0u) << g << " " << lsw;
    EXPECT_EQ(root(lsw), root(ao)) << "level switch " << g;
    copies.insert(lsw);
  }
  EXPECT_EQ(copies.size(), 27u);
}

// The auto-sequence halt reaches relay function 13 on the next 80 ms pass.
TEST(IntMuxStates, AutoSequenceHalt) {
  MuxBench b;
  b.run_ms(400);
  EXPECT_EQ(b.get("BO_MUX.SEL_STATES.LIST_13"), 0);
  b.set("AUTO_SEQ.HALT.AND", 1);
  b.run_ms(170);
  EXPECT_EQ(b.get("BO_MUX.AUTO_HALT.B_NAME"), 1);
  EXPECT_EQ(b.get("BO_MUX.SEL_STATES.LIST_13"), 1);
  b.set("AUTO_SEQ.HALT.AND", 0);
  b.run_ms(170);
  EXPECT_EQ(b.get("BO_MUX.SEL_STATES.LIST_13"), 0);
}

// The auxiliary PID in control (relay function 27): the S select's auxiliary
// flag through 0.5 s pick-up and drop-out; a blip shorter than the delay
// never shows.
TEST(IntMuxStates, AuxiliaryPidInControlAfterItsDelays) {
  MuxBench b;
  const std::string flag = "IFACE_OUT_VLV.ACT_LSS_SEL_2.B_NAME";
  b.run_ms(100);
  b.set(flag, 1);
  b.run_ms(300);
  b.set(flag, 0);
  b.run_ms(600);
  EXPECT_EQ(b.get("BO_MUX.SEL_STATES.LIST_27"), 0);

  b.set(flag, 1);
  b.run_ms(450);
  EXPECT_EQ(b.get("BO_MUX.AUX_CTRL.B_NAME"), 0);
  b.run_ms(100);
  EXPECT_EQ(b.get("BO_MUX.AUX_CTRL.B_NAME"), 1);
  EXPECT_EQ(b.get("BO_MUX.SEL_STATES.LIST_27"), 1);
  b.set(flag, 0);
  b.run_ms(450);
  EXPECT_EQ(b.get("BO_MUX.SEL_STATES.LIST_27"), 1);
  b.run_ms(100);
  EXPECT_EQ(b.get("BO_MUX.AUX_CTRL.B_NAME"), 0);
  EXPECT_EQ(b.get("BO_MUX.SEL_STATES.LIST_27"), 0);

  // A zero pick-up time: the flag follows on the same pass.
  b.set("BO_MUX.DLY_LSS2.DLY_TIME", 0);
  b.set(flag, 1);
  b.run_ms(10);
  EXPECT_EQ(b.get("BO_MUX.AUX_CTRL.B_NAME"), 1);
}

using IntMuxWhole = test_support::WholeAppLink;

// In the whole application the three sheets read no stub, the delay's times
// are saved tunables, and the pieces run where the lists need them.
TEST_F(IntMuxWhole, ThePiecesInPlace) {
  ASSERT_TRUE(report.ok());
  test_support::expect_saved_tunables(test_support::linked_pins(),
                                      {{"BO_MUX.DLY_LSS2.DLY_TIME", 0.5, 0, 3}, {"BO_MUX.DLY_LSS2.NEG_DTIME", 0.5, 0, 3}});

  const auto at = test_support::pass_order_positions();
  std::vector<std::string> r80_17 = {"BO_MUX.RMT_EXT_ADM_SP_ACTV"};
  for (const char* v : {"ACTUAL_SPEED", "SPEED_SETPOINT", "KW_INPUT", "SYNC_LOAD_SHARE_INPUT", "CASCADE_INPUT",
                        "CASCADE_SETPOINT", "AUXILIARY_INPUT", "AUXILIARY_SETPOINT", "HP_VALVE_LIMITER", "LSS_VALUE",
                        "HP_VALVE_DEMAND_OUTPUT", "HP2_VALVE_DEMAND_OUTPUT", "INLET_PRESSURE", "EXHAUST_PRESSURE",
                        "CUSTOMER_MONITOR_1", "CUSTOMER_MONITOR_2", "CUSTOMER_MONITOR_3", "LP_VALVE_LIMITER",
                        "LP_VALVE_DEMAND", "S_DEMAND", "EXTR_ADM_INPUT", "EXTR_ADM_SETPOINT", "P_DEMAND",
                        "INLET_PRESSURE_SETPOINT", "Q_DEMAND", "EXHAUST_PRESSURE_SETPOINT", "R_DEMAND"})
    r80_17.push_back(std::string("BO_MUX.LSW_") + v);
  r80_17.push_back("BO_MUX.SEL_LSW");
  test_support::expect_in_order(
      at, {{"_R80_TASK_17", r80_17},
           {"_R80_TASK_13", {"BO_MUX.AUTO_HALT", "BO_MUX.AUX_ENBLD", "BO_MUX.CASC_ENBLD"}},
           {"_R10_TASK_24", {"IFACE_OUT_VLV.HP_LSS_SEL_1", "BO_MUX.DLY_LSS2", "BO_MUX.AUX_CTRL", "BO_MUX.SEL_STATES"}},
           {"_R10_TASK_16",
            {"AO_MUX.S_TERM_DEMAND", "AO_MUX.P_TERM_DEMAND", "AO_MUX.Q_TERM_DEMAND", "AO_MUX.R_TERM_DEMAND",
             "AO_MUX.SEL_OUTS"}},
           {"_R20_TASK_9", {"AO_MUX.EXT_ADM", "AO_MUX.AUX_INPUT"}},
           {"_R80_TASK_4", {"RMT_CAS.CAS_RMT:REMOTE", "AO_MUX.RMT_CASC"}},
           {"_R80_TASK_46", {"AUX_SETPT.SETPT", "AO_MUX.AUX_SETPT"}}});
  // The sources in earlier task functions of their groups: the S select's
  // flags before the relay-state list, the auxiliary process value before
  // its copy.
  const auto task_no = [&](const char* step) {
    return at.count(step) ? std::stoi(at.at(step).first.substr(10)) : 1000;
  };
  EXPECT_LT(task_no("IFACE_OUT_VLV.ACT_LSS_SEL_2"), 24);
  EXPECT_LT(task_no("AI_MUX.AUX_PV"), 9);
}

}  // namespace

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

namespace {

bool ends_with(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), std::string::npos, tail) == 0;
}

using Rly1Whole = test_support::WholeAppLink;

TEST_F(Rly1Whole, ReadsExactlyTheseStubs) {
  ASSERT_TRUE(report.ok());
  std::map<std::string, std::string> file_of;  // "SHEET.BLOCK" -> declaring file
  for (const auto& c : loaded_app()->decl->categories())
    for (const auto& blk : c->blocks()) file_of[c->path() + "." + blk->name] = blk->at.file;
  // A stub below a user-block instance, named by the instance's path.
  std::map<std::string, std::string> path_of;  // "_ub<N>" -> path
  for (const auto& [path, cat] : loaded_app()->instance_cats) path_of[cat] = path;
  const auto by_path = [&](const std::string& source) {
    const auto it = path_of.find(source.substr(0, source.find('.')));
    return it == path_of.end() ? source : it->second + source.substr(source.find('.'));
  };
  std::set<std::string> read;
  for (const StubCell& s : report.stubs)
    for (const std::string& reader : s.readers) {
      const std::string pin = reader.substr(0, reader.find(' '));
      const auto it = file_of.find(pin.substr(0, pin.rfind('.')));
      if (it != file_of.end() &&
          (ends_with(it->second, "relay_out/bo_mux.cpp") || ends_with(it->second, "blocks/relay_channel.cpp")))
        read.insert(by_path(s.source));
      // The lists themselves are built: nothing reads them as stubs any more.
      EXPECT_NE(s.source.rfind("BO_MUX.SEL_STATES.", 0), 0u) << s.source;
      EXPECT_NE(s.source.rfind("BO_MUX.SEL_LSW.", 0), 0u) << s.source;
    }
  // Every tag and source is declared by its sheet.
  const std::set<std::string> expected;
  for (const std::string& w : report.warnings) {
    EXPECT_EQ(w.find("BO_MUX."), std::string::npos) << w;
    EXPECT_EQ(w.find("relay_channel.cpp"), std::string::npos) << w;
  }
  test_support::expect_stubs(read, expected);
}

// Each piece in its task function, in the order of the pass.
TEST_F(Rly1Whole, PiecesRunInTheirTaskFunctions) {
  ASSERT_TRUE(report.ok());
  std::map<std::string, std::vector<std::string>> listed;  // task function -> steps
  std::istringstream in(link_listing_pass_order());
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line);
    std::string task, index, what;
    std::getline(fields, task, '\t');
    std::getline(fields, index, '\t');
    std::getline(fields, what, '\t');
    listed[task].push_back(what);
  }
  const auto ours = [&](const char* task) {
    std::vector<std::string> v;
    for (const std::string& w : listed[task])
      if (w.rfind("BO_MUX.", 0) == 0 || w.rfind("KO5_BO.RELAY_01.", 0) == 0) v.push_back(w);
    return v;
  };
  using V = std::vector<std::string>;
  const std::map<std::string, V> expected = {
      {"_R10_TASK_23",
       {"BO_MUX.TRIPPED", "BO_MUX.TRIP_RLY", "BO_MUX.OSPD_TRIP", "BO_MUX.ON_LINE", "BO_MUX.ISOCH_CTRL", "BO_MUX.AUX_ACTIVE", "BO_MUX.BO_OTH_OK", "BO_MUX.EXT_ADM_PID_IN_CTRL",
        "BO_MUX.INL_PRES_PID_IN_CTRL", "BO_MUX.EXH_PID_IN_CTRL", "BO_MUX.PRIORITY_SEL", "BO_MUX.ALT_MODE_ENABLED",
        "BO_MUX.PRIORITY_ACTIVE"}},
      {"_R10_TASK_24", {"BO_MUX.VLVLMT_CTL", "BO_MUX.DLY_LSS2", "BO_MUX.AUX_CTRL", "BO_MUX.SEL_STATES"}},
      {"_R40_TASK_10", {"BO_MUX.ALARM", "BO_MUX.REV_ALM", "BO_MUX.ALARM_R", "BO_MUX.LP_LIMITER_IN_CTRL"}},
      {"_R40_TASK_12",
       {"KO5_BO.RELAY_01.RLY_SEL_STAT", "KO5_BO.RELAY_01.RLY_SEL_LSW", "KO5_BO.RELAY_01.LSW_CALC",
        "KO5_BO.RELAY_01.LSW_CALC_NOT_USED", "KO5_BO.RELAY_01.RLY_OPTIONS", "KO5_BO.RELAY_01.RLY_INVERT"}},
      {"_R80_TASK_13", {"BO_MUX.AUTO_HALT", "BO_MUX.AUX_ENBLD", "BO_MUX.CASC_ENBLD"}},
      {"_R80_TASK_14", {"BO_MUX.FREQ_ARMD", "BO_MUX.EXT_ADM_CTRL_ENBLD", "BO_MUX.INL_PRES_CTRL_ENBLD"}},
      {"_R10_TASK_8", {"BO_MUX.EXT_ADM_CTRL_ACTIVE"}},
      {"_R10_TASK_12", {"BO_MUX.INL_PRES_CTRL_ACTIVE"}},
      {"_R10_TASK_13", {"BO_MUX.EXH_CTRL_ACTIVE"}},
      {"_R20_TASK_11", {"BO_MUX.EXH_PRES_IN_FLT", "BO_MUX.EXT_ADM_IN_FLT", "BO_MUX.INLET_PRES_IN_FLT"}},
      {"_R80_TASK_15", {"BO_MUX.EXH_CTRL_ENBLD"}},
      {"_R80_TASK_16",
       {"BO_MUX.LD_SHR", "BO_MUX.OSPD_TEST", "BO_MUX.RMT_CTRL", "BO_MUX.RMTCASC_EN", "BO_MUX.RMT_AUX_EN", "BO_MUX.RMTAUX_ACT",
        "BO_MUX.READY_TO_START"}},
  };
  for (const auto& [task, steps] : expected) EXPECT_EQ(ours(task.c_str()), steps) << task;
  // The relay-state list follows the speed-PID in-control indication of its
  // task function and comes before the board relays' task functions.
  const V& t24 = listed["_R10_TASK_24"];
  const auto at = [&](const std::string& w) { return std::find(t24.begin(), t24.end(), w) - t24.begin(); };
  EXPECT_LT(at("IFACE_OUT_VLV.HP_LSS_SEL_1"), at("BO_MUX.SEL_STATES"));
}

}  // namespace

using rly1::RelayBench;

namespace {

constexpr RateGroup R20 = RateGroup::R20;
constexpr RateGroup R80 = RateGroup::R80;
constexpr RateGroup NONE = RateGroup::None;

TEST(RelayLists, TextsAndTheirEnumerations) {
  const EnumDecl fn = relay_function_enumeration("X.R");
  const EnumDecl lsw = level_switch_enumeration("X.R");
  EXPECT_EQ(fn.name, "X.R.QT_RLY_FUNCT_Enum");
  EXPECT_EQ(lsw.name, "X.R.QT_RLY_LSWFUN_Enum");
  EXPECT_EQ(fn.else_text, "Not Used");
  EXPECT_EQ(lsw.else_text, "Not Used");
  ASSERT_EQ(fn.elements.size(), 80u);
  ASSERT_EQ(lsw.elements.size(), 35u);
  for (int n = 1; n <= 80; ++n) {
    EXPECT_EQ(fn.elements[static_cast<std::size_t>(n - 1)].first, n);
    EXPECT_EQ(fn.elements[static_cast<std::size_t>(n - 1)].second, relay_function_text(n)) << n;
  }
  for (int g = 1; g <= 35; ++g) {
    EXPECT_EQ(lsw.elements[static_cast<std::size_t>(g - 1)].first, g);
    EXPECT_EQ(lsw.elements[static_cast<std::size_t>(g - 1)].second, level_switch_text(g)) << g;
  }
  const std::pair<int, const char*> relay[] = {
      {1, "--- Not Used ---"}, {4, "Summary Alarm"}, {36, "Command from Modbus BW addresses"},
      {48, "Manual Relay Control"}, {59, "Remote Inlet Pressure Setpoint Enabled"}, {74, "Spare_74"},
      {80, "Spare_80"}, {0, "Not Used"}, {81, "Not Used"}, {-1, "Not Used"}, {-2147483647 - 1, "Not Used"}};
  for (const auto& [n, text] : relay) EXPECT_STREQ(relay_function_text(n), text) << n;
  const std::pair<int, const char*> level[] = {
      {1, "--- Not Used ---"}, {26, "Ext/Adm Demand (P Demand)"}, {30, "Exhaust Pressure Demand (R Demand)"},
      {35, "Spare_35"}, {0, "Not Used"}, {36, "Not Used"}, {-1, "Not Used"}};
  for (const auto& [g, text] : level) EXPECT_STREQ(level_switch_text(g), text) << g;
  for (const char* t : kRelayFunctionTexts) EXPECT_LE(std::string(t).size(), 38u) << t;
}

TEST(RelayLists, ChannelTextsMatchTheEnumerationOfItsInstance) {
  RelayBench b;
  const std::string r = "RLY_BENCH.BOARD.";
  const auto& enums = loaded_app()->decl->enumerations();
  const auto find = [&](const std::string& name) -> const EnumDecl& {
    auto it = std::find_if(enums.begin(), enums.end(), [&](const EnumDecl& e) { return e.name == name; });
    EXPECT_NE(it, enums.end()) << name;
    return *it;
  };
  const EnumDecl& fn = find("RLY_BENCH.BOARD.QT_RLY_FUNCT_Enum");
  const EnumDecl& lsw = find("RLY_BENCH.BOARD.QT_RLY_LSWFUN_Enum");
  EXPECT_EQ(fn.elements, find("RLY_BENCH.NODE.QT_RLY_FUNCT_Enum").elements);
  const auto expected = [](const EnumDecl& e, int n) {
    for (const auto& [v, t] : e.elements)
      if (v == n) return t;
    return e.else_text;
  };
  // With configuration disabled the sampled functions hold what is set here.
  for (int n = -1; n <= 81; ++n) {
    b.set(r + "RLY_FUNCTION.SAMP_ITUNE", n);
    b.set(r + "RLY_LVL_FUNCT.SAMP_ITUNE", n);
    b.pass(R160);
    EXPECT_EQ(b.text(r + "FUNCT_STRNG.S_NAME"), expected(fn, n)) << n;
    EXPECT_EQ(b.text(r + "RLY_FUN_STRG1.I_TO_STR"), expected(fn, n)) << n;
    EXPECT_EQ(b.text(r + "LVL_FUNCT_STRNG.S_NAME"), expected(lsw, n)) << n;
    EXPECT_EQ(b.get(r + "LSW_NOT_USED.EQ"), n == 1 ? 1 : 0) << n;
  }
}

// Entry n of the relay-state list: its source as wired, the group in which a
// tag of this sheet computes it (None: a pin of another sheet, a constant or
// the list's own input), and the pins a test sets to 1 to turn it on.
struct StateRow {
  int n;
  const char* source;  // "" for a constant or the list's own input
  RateGroup tag_group;
  std::vector<const char*> drive;
  std::set<int> on;  // entries that are 1 while the drive is 1
};

// With every source 0: entry 5 (inverse of the summary alarm), entry 6 and
// entry 15 (local mode while remote is not selected).
const std::set<int> kIdle = {5, 6, 15};

std::vector<StateRow> state_rows() {
  const RateGroup R80 = RateGroup::R80;
  std::vector<StateRow> rows = {
      {1, "", NONE, {}, kIdle},
      {2, "BO_MUX.TRIPPED.B_NAME", NONE, {"BO_MUX.TRIPPED.B_NAME"}, {}},
      {3, "BO_MUX.TRIP_RLY.B_NAME", NONE, {"BO_MUX.TRIP_RLY.B_NAME"}, {}},
      {4, "BO_MUX.ALARM.B_NAME", R40, {"ALARMS.BLINK.B_SW"}, {4, 6, 15}},
      {5, "BO_MUX.ALARM_R.B_NAME", R40, {}, kIdle},
      {6, "", NONE, {}, kIdle},
      {7, "BO_MUX.OSPD_TRIP.B_NAME", NONE, {"BO_MUX.OSPD_TRIP.B_NAME"}, {}},
      {8, "BO_MUX.OSPD_TEST.B_NAME", R80, {"IFACE_OUT_SPEED.OSPD_TEST_EN.B_NAME"}, {}},
      {9, "IN_CNTL_PID.SPD_PID_CTRL.B_NAME", NONE, {"IN_CNTL_PID.SPD_PID_CTRL.B_NAME"}, {}},
      {10, "BO_MUX.RMT_ENBLD.B_NAME", R80, {"RMT_ENBL.ENABLED.LATCH_R"}, {}},
      {11, "BO_MUX.RMT_CTRL.B_NAME", R80, {"REMOTE.REM_SEL.AND"}, {}},
      {12, "SPDC.UNDER_SPD.B_SW", NONE, {"SPDC.UNDER_SPD.B_SW"}, {}},
      {13, "BO_MUX.AUTO_HALT.B_NAME", R80, {"AUTO_SEQ.HALT.AND"}, {}},
      {14, "BO_MUX.ON_LINE.B_NAME", R10, {"SPD_DYN.SW_DYN.B_SW"}, {}},
      {15, "BO_MUX.LOCAL_MODE.B_NAME", R160, {"RMT_LOCAL.RMT_SEL_Z.ZMINUS1_B"}, {5, 6}},
      {16, "BO_MUX.FREQ_ARMD.B_NAME", R80, {"FREQ.FREQ_ARMD.B_SW"}, {}},
      {17, "BO_MUX.ISOCH_CTRL.B_NAME", R10, {"FREQ.ISOCH_CTRL.OR"}, {}},
      {18, "BO_MUX.SYNC_EN.B_NAME", R80, {"SYNC.ENABLED.LATCH_R"}, {}},
      {19, "BO_MUX.SYNC_LDSHR.B_NAME", R80, {"SYNC_SEL.SYNCLDSHR.OR"}, {}},
      {20, "BO_MUX.LD_SHR.B_NAME", R80, {"LOAD_SHARE.LS_CTRL.AND"}, {}},
      {21, "BO_MUX.CASC_ENBLD.B_NAME", R80, {"IFACE_OUT_CASC.ENABLED.B_NAME"}, {}},
      {22, "BO_MUX.CASC_ACTIV.B_NAME", R160, {"RCLTR.OR_CASCADE.OR"}, {}},
      {23, "BO_MUX.RMTCASC_EN.B_NAME", R80, {"RMT_CAS_EN.ENABLED.LATCH_R"}, {}},
      {24, "BO_MUX.RMTCAS_ACT.B_NAME", R160, {"SPDC.B03_STEP.SFC_STEP"}, {}},
      {25, "BO_MUX.AUX_ENBLD.B_NAME", R80, {"AUX_ENBL.AUX_EN.B_SW"}, {}},
      {26, "BO_MUX.AUX_ACTIVE.B_NAME", R10, {"AUX_ACTIVE.USE_AUX.AND"}, {}},
      {27, "BO_MUX.AUX_CTRL.B_NAME", R10, {}, {}},
      {28, "BO_MUX.RMT_AUX_EN.B_NAME", R80, {"RMT_AUX_EN.ENABLED.LATCH_R"}, {}},
      {29, "BO_MUX.RMTAUX_ACT.B_NAME", R80, {"IFACE_OUT_AUX.RMT_AUX_ACTIVE.B_NAME"}, {}},
      {30, "BO_MUX.STARTED.B_NAME", R80, {"START.RUN_CMD.LATCH_R"}, {}},
      {31, "", NONE, {"BO_MUX.SEL_STATES.IN_31"}, {}},
      {32, "", NONE, {"BO_MUX.SEL_STATES.IN_32"}, {}},
      {33, "", NONE, {"BO_MUX.SEL_STATES.IN_33"}, {}},
      {34, "", NONE, {"BO_MUX.SEL_STATES.IN_34"}, {}},
      {35, "IFACE_OUT_VLV.HP_LSS_SEL_2.B_NAME", NONE, {"IFACE_OUT_VLV.HP_LSS_SEL_2.B_NAME"}, {}},
      {36, "MOD.MOD1.BW_V_41", NONE, {"MOD.MOD1.BW_V_41"}, {}},
      {37, "BO_MUX.RST_PLS.B_NAME", R80, {"RESET.RST_OR.OR"}, {}},
      {38, "BO_MUX.OPN_GEN.B_NAME", R80, {"CNTRL_STOP.OR_OPEN.OR"}, {}},
      {39, "FORWARD_EN.ENABLED.LATCH_R", NONE, {"FORWARD_EN.ENABLED.LATCH_R"}, {}},
      {40, "FORWARD_EN.ACTIVE.B_ACTION", NONE, {"FORWARD_EN.ACTIVE.B_ACTION"}, {}},
      {41, "BO_MUX.CASC_CTRL.B_NAME", R160, {"RCLTR.OR_CASCADE.OR", "IN_CNTL_PID.SPD_PID_CTRL.B_NAME"},
       {5, 6, 9, 15, 22, 41}},
      {42, "BO_MUX.READY_TO_START.AND", R80, {"SPDC.A00_STEP.SFC_STEP"}, {}},
      {43, "", NONE, {}, kIdle},
      {44, "", NONE, {}, kIdle},
      {45, "BO_MUX.BO_OTH_OK.B_NAME", R10, {"SHUTDOWNS.NOT_SD.NOT"}, {}},
      {46, "BO_MUX.RMT_KW_ENABLED.B_NAME", R80, {"RMT_ENBL.ENABLED_KW.LATCH_R"}, {}},
      {47, "BO_MUX.RMT_KW_CTRL.B_NAME", R80, {"RMT_ENBL.REM_SEL.AND"}, {}},
      {48, "", NONE, {"BO_MUX.SEL_STATES.IN_48"}, {}},
      {49, "IFACE_OUT_ISOL.AUTO_ENBLED.B_NAME", NONE, {"IFACE_OUT_ISOL.AUTO_ENBLED.B_NAME"}, {}},
      {50, "BO_MUX.LP_LIMITER_IN_CTRL.B_NAME", R40, {"IFACE_OUT_VLV.LP_LIM_CNTRL.B_NAME"}, {}},
      {51, "BO_MUX.EXT_ADM_CTRL_ENBLD.B_NAME", R80, {"EXT_ENBL.EXT_EN.B_SW"}, {}},
      {52, "BO_MUX.EXT_ADM_CTRL_ACTIVE.B_NAME", R10, {"EXT_ACTIVE.EXT_EN_CTL.AND"}, {}},
      {53, "BO_MUX.EXT_ADM_PID_IN_CTRL.B_NAME", R10, {"IN_CNTL_PID.DLY_EXT_CNTRL.DELAY"}, {}},
      {54, "BO_MUX.RMT_EXT_ADM_SP_ENBLD.B_NAME", R80, {"RMT_EXT_EN.ENABLED.LATCH_R"}, {}},
      {55, "BO_MUX.RMT_EXT_ADM_SP_ACTV.B_NAME", R80, {"IFACE_OUT_EXT.RMT_EXT_ACTIVE.B_NAME"}, {}},
      {56, "BO_MUX.INL_PRES_CTRL_ENBLD.B_NAME", R80, {"INL_ENBL.INL_EN.B_SW"}, {}},
      {57, "BO_MUX.INL_PRES_CTRL_ACTIVE.B_NAME", R10, {"INL_ACTIVE.INL_EN_CTL.AND"}, {}},
      {58, "BO_MUX.INL_PRES_PID_IN_CTRL.B_NAME", R10, {"IN_CNTL_PID.INL_DLY.DELAY"}, {}},
      {59, "BO_MUX.RMT_INL_SP_ENBLD.B_NAME", R80, {"RMT_INL_EN.ENABLED.LATCH_R"}, {}},
      {60, "BO_MUX.RMT_INL_SP_ACTIVE.B_NAME", R80, {"IFACE_OUT_INL.RMT_INL_ACTIVE.B_NAME"}, {}},
      {61, "BO_MUX.EXH_CTRL_ENBLD.B_NAME", R80, {"EXH_ENBL.EXH_EN.B_SW"}, {}},
      {62, "BO_MUX.EXH_CTRL_ACTIVE.B_NAME", R10, {"EXH_ACTIVE.EXH_EN_CTL.AND"}, {}},
      {63, "BO_MUX.EXH_PID_IN_CTRL.B_NAME", R10, {"IN_CNTL_PID.EXH_DLY.DELAY"}, {}},
      {64, "BO_MUX.RMT_EXH_SP_ENBLD.B_NAME", R80, {"RMT_EXH_EN.ENABLED.LATCH_R"}, {}},
      {65, "BO_MUX.RMT_EXH_SP_ACTIVE.B_NAME", R80, {"IFACE_OUT_EXH.RMT_EXH_ACTIVE.B_NAME"}, {}},
      {66, "BO_MUX.PRIORITY_SEL.B_NAME", R10, {"RATIO_LIM_PRIORITY.MODE_PRIO_SEL.B_MUX_N_1"}, {}},
      {67, "BO_MUX.ALT_MODE_ENABLED.B_NAME", R10, {"RATIO_LIM.RATIO_LIM2.ALT_MODE_ACT"}, {}},
      {68, "ALARMS.ALM_128.B_ALARM", NONE, {"ALARMS.ALM_128.B_ALARM"}, {}},
      {69, "BO_MUX.PRIORITY_ACTIVE.B_NAME", R10,
       {"RATIO_LIM.RATIO_LIM2.MAP_LIMITD", "IFACE_OUT_RATIO.ON_RATIO.B_NAME"}, {}},
      {70, "BO_MUX.EXT_ADM_IN_FLT.B_NAME", R20, {"AI_MUX.SIM_EXT_FLT_SW.B_SW"}, {}},
      {71, "BO_MUX.INLET_PRES_IN_FLT.B_NAME", R20, {"AI_MUX.SIM_INL_FLT_SW.B_SW"}, {}},
      {72, "BO_MUX.EXH_PRES_IN_FLT.B_NAME", R20, {"AI_MUX.SIM_EXH_FLT_SW.B_SW"}, {}},
      {73, "CNFG_SPEED.ZERO_SPEED.AND", NONE, {"CNFG_SPEED.ZERO_SPEED.AND"}, {}},
      {74, "IFACE_OUT_EXT_DMD.DMD_IN_CONTROL.B_NAME", NONE, {"IFACE_OUT_EXT_DMD.DMD_IN_CONTROL.B_NAME"}, {}},
      {75, "IFACE_OUT_EXT_DMD.RMT_DMD_IN_CONTROL.B_NAME", NONE, {"IFACE_OUT_EXT_DMD.RMT_DMD_IN_CONTROL.B_NAME"}, {}},
  };
  for (int n = 76; n <= 80; ++n) rows.push_back({n, "", NONE, {}, kIdle});
  for (StateRow& r : rows)
    if (r.on.empty()) {
      r.on = kIdle;
      r.on.insert(r.n);
    }
  return rows;
}

TEST(RelayStateList, EveryEntryFollowsItsSource) {
  RelayBench b;
  const std::vector<StateRow> rows = state_rows();
  ASSERT_EQ(rows.size(), 80u);
  const LoadedApp& app = *loaded_app();
  for (const StateRow& r : rows) {
    const std::string in = "BO_MUX.SEL_STATES.IN_" + std::to_string(r.n);
    const auto& [block, pin] = app.pins.at(in);
    EXPECT_EQ(pin->source, r.source) << r.n;
    if (r.tag_group != NONE) {
      const auto it = app.pins.find(r.source);
      ASSERT_NE(it, app.pins.end()) << r.source;
      EXPECT_EQ(it->second.first->group, r.tag_group) << r.source;
    }
  }
  EXPECT_EQ(app.pins.at("BO_MUX.SEL_STATES.LIST_1").first->group, R10);

  // Each source in turn: its entry (and only its entry) follows it within one
  // 160 ms frame and falls back when it falls.
  b.run_ms(0);
  const auto list_on = [&] {
    std::set<int> on;
    for (int n = 1; n <= 80; ++n)
      if (b.get("BO_MUX.SEL_STATES.LIST_" + std::to_string(n)) != 0) on.insert(n);
    return on;
  };
  b.run_ms(340);
  EXPECT_EQ(list_on(), kIdle);
  for (const StateRow& r : rows) {
    if (r.drive.empty()) continue;
    for (const char* d : r.drive) b.set(d, 1);
    b.run_ms(340);
    EXPECT_EQ(list_on(), r.on) << "entry " << r.n;
    for (const char* d : r.drive) b.set(d, 0);
    b.run_ms(r.n == 37 ? 2340 : 340);  // the 2 s reset pulse outlasts its trigger
    EXPECT_EQ(list_on(), kIdle) << "entry " << r.n;
  }
}

TEST(RelayStateList, TheNodeRelaysCopyEveryEntryButTheModbusCoil) {
  RelayBench b;
  std::set<std::string> to_40;
  for (const TransferSlot& t : loaded_app()->slots)
    if (t.writer->name == "SEL_STATES" && t.reader_group == R40) to_40.insert(t.source_pin->name);
  EXPECT_EQ(to_40.size(), 79u);
  EXPECT_FALSE(to_40.count("LIST_36"));
  EXPECT_TRUE(to_40.count("LIST_35") && to_40.count("LIST_37") && to_40.count("LIST_1") && to_40.count("LIST_80"));
}

TEST(RelayStateList, SavedInputsAreServiceTunables) {
  RelayBench b;
  const LoadedApp& app = *loaded_app();
  for (int n : {31, 32, 33, 34, 48}) {
    const PinDecl* p = app.pins.at("BO_MUX.SEL_STATES.IN_" + std::to_string(n)).second;
    EXPECT_TRUE(p->tunable && p->saved) << n;
    EXPECT_EQ(p->init, 0) << n;
    ASSERT_TRUE(p->extra);
    EXPECT_EQ(p->extra->service.write_level, 2) << n;
  }
  // The level-switch list: entry 1 the saved input, 10, 11 and 31-35 zero.
  const PinDecl* in1 = app.pins.at("BO_MUX.SEL_LSW.IN_1").second;
  EXPECT_TRUE(in1->saved && in1->named && !in1->tunable);
  b.set("BO_MUX.SEL_LSW.IN_1", 7);
  b.pass(RateGroup::R80);
  EXPECT_EQ(b.get("BO_MUX.SEL_LSW.LIST_1"), 7);
  for (int g : {10, 11, 31, 32, 33, 34, 35}) EXPECT_EQ(b.get("BO_MUX.SEL_LSW.LIST_" + std::to_string(g)), 0) << g;
}

TEST(RelayStateList, AnEightyMillisecondSourceChangesItsEntryOncePer80ms) {
  RelayBench b;
  b.run_ms(0);
  AppBench& a = b.bench();
  int changes = 0;
  double last = b.get("BO_MUX.SEL_STATES.LIST_30");
  for (int t = 1; t <= 400; ++t) {
    if (t % 5 == 0) b.set("START.RUN_CMD.LATCH_R", (t / 5) % 2);  // toggles every 25 ms
    const unsigned released = a.tick();
    const double now = b.get("BO_MUX.SEL_STATES.LIST_30");
    if (now != last) {
      ++changes;
      EXPECT_TRUE(released & (1u << static_cast<int>(RateGroup::R80))) << "tick " << a.ticks();
    }
    last = now;
  }
  EXPECT_GE(changes, 8);
}

TEST(RelayTags, SummaryAlarmFollowsTheBlinkInThe40msPass) {
  RelayBench b;
  b.set("ALARMS.BLINK.B_SW", 1);
  b.pass(R40);
  EXPECT_EQ(b.get("BO_MUX.ALARM.B_NAME"), 1);
  EXPECT_EQ(b.get("BO_MUX.REV_ALM.NOT"), 0);
  EXPECT_EQ(b.get("BO_MUX.ALARM_R.B_NAME"), 0);
  b.set("ALARMS.BLINK.B_SW", 0);
  b.pass(R40);
  EXPECT_EQ(b.get("BO_MUX.ALARM.B_NAME"), 0);
  EXPECT_EQ(b.get("BO_MUX.ALARM_R.B_NAME"), 1);
}

TEST(RelayTags, LpLimiterEntryFollowsItsTenMillisecondSourceThroughTwoTransfers) {
  // The LP limiter's in-control flag comes from the LP driver (10 ms); the
  // tag copies it in the 40 ms group and the list reads the tag back in 10 ms.
  std::vector<SheetFn> sheets = sheets_named({"BO_MUX", "LP_DRIVER"});
  AppBench a(sheets);
  a.start();
  a.run_ms(0);
  a.set("IFACE_OUT_EXT_DMD.F_DECUP_MODE.B_NAME", 0);
  const auto latency = [&](int phase_ms, double to) {
    a.run_ms(phase_ms);
    a.set("IFACE_OUT_RATIO.LP_LMTR_CTRL.B_NAME", to);
    long first_source = -1, first_entry = -1;
    for (int k = 0; k < 40 && first_entry < 0; ++k) {
      const long before = a.passes(R10);
      a.run_ms(5);
      if (a.passes(R10) == before) continue;
      const long now_ms = a.ticks() * 5L;
      if (first_source < 0 && a.get("IFACE_OUT_VLV.LP_LIM_CNTRL.B_NAME") == to) first_source = now_ms;
      if (a.get("BO_MUX.SEL_STATES.LIST_50") == to) first_entry = now_ms;
    }
    EXPECT_GE(first_source, 0);
    return first_entry - first_source;
  };
  for (int phase = 0; phase < 80; phase += 5) {
    for (double to : {1.0, 0.0}) {
      const long late = latency(phase, to);
      EXPECT_GE(late, 40) << phase;
      EXPECT_LE(late, 80) << phase;
    }
  }
  EXPECT_EQ(a.get("BO_MUX.LP_LIMITER_IN_CTRL.B_NAME"), 0);
}

}  // namespace
