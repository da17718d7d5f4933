// The output-side multiplexer values: each analog value reaches the
// analog-output function list, the trend page and the relays' level-switch
// list through the same slot; the auto-sequence halt and the auxiliary PID's
// in-control flag reach the relay-state list; and in the whole application
// none of these is a stub any more.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "support/app_bench.h"
#include "executive/registry.h"
#include "tests/application/link_checks.h"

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
TEST_F(IntMuxWhole, NoStubsAndThePiecesInPlace) {
  ASSERT_TRUE(report.ok());
  test_support::expect_stubs_read_by(
      report, {"relay_out/bo_mux.cpp", "analog_out/ao_mux.cpp", "display/cust_trend.cpp"}, {});
  for (const StubCell& s : report.stubs) {
    EXPECT_NE(s.source.rfind("BO_MUX.", 0), 0u) << s.source;
    EXPECT_NE(s.source.rfind("AO_MUX.", 0), 0u) << s.source;
  }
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
