// The status texts, steam-map display points and turbine simulator in the
// whole application: the stubs they read, where their pieces run, their
// tunables and the names the display and the service tool read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/application/link_checks.h"

namespace {

// Pins down how six sheet sources sit in the linked application: which stubs they may read, where
// and in what order their pieces run, which inputs are saved with which start values, and which
// inner pin an interface name stands for. Each test first asserts the link report, because lookups
// in an application that did not link prove nothing. The expectations are literal tables, handed
// to shared helpers or walked in a loop, so renaming a pin, moving a piece or changing a limit
// means changing its row here too.
const std::vector<std::string> kOwnFiles = {"ratio/ext_mess.cpp",           "ratio/inl_mess.cpp",
                                            "ratio/exh_mess.cpp",           "ratio/map_display_points.cpp",
                                            "speed/speed_sim.cpp",          "speed/sim.cpp"};

using Tc14Whole = test_support::WholeAppLink;

TEST_F(Tc14Whole, LinksAndReadsNoStub) {
  ASSERT_TRUE(report.ok());
  // The empty list is the expectation itself: these files may read no stub at all, so an input
  // newly wired to a stubbed pin has to be entered here.
  test_support::expect_stubs_read_by(report, kOwnFiles, {});
}

TEST_F(Tc14Whole, PiecesRunInTheirTaskFunctionsInPassOrder) {
  ASSERT_TRUE(report.ok());
  // A row names a task function and its pieces in running order, including pieces of neighbouring
  // sheets where the order against them matters. In _R80_TASK_1, for example, REAL_SPD and
  // SPD_GT_1 come before ENA_SIM and ENA__SIM, so a real speed of 1 rpm ends the simulation within
  // the same 80 ms pass; the reverse order would delay that by a pass.
  test_support::expect_in_order({
      {"_R10_TASK_1", {"SPEED_SIM.TURB_SPD_A_SW", "SPEED_SIM.ENA_SIMSPD"}},
      {"_R10_TASK_2", {"MPU.SPEED_SW", "MPU.TURB_SPEED"}},
      {"_R10_TASK_28", {"IFACE_OUT_RATIO.MIN_HP_LMT", "EXT_MESS.MAP_VLV_LIM"}},
      {"_R10_TASK_30", {"SPEED_SIM.LAG_2", "SPEED_SIM.LAG_2ND", "SPEED_SIM.MULT_PT25", "SPEED_SIM.MULT_PT5",
                        "SIM.GEN", "SIM.CLOSE_GEN", "SIM.UTIL", "SIM.CLOSE_UTIL", "SIM.TRIP_ACT"}},
      {"_R10_TASK_36", {"SPEED_SIM.MULT_PT6", "SPEED_SIM.CURVES_2", "SPEED_SIM.STEAM_MAP_SW"}},
      {"_R40_TASK_17", {"SIM.XFER_TO_SIM"}},
      {"_R80_TASK_1", {"RESET.RST_OPC", "SPEED_SIM.INTERNAL_SIM", "IFACE_MODE.TARNWICK", "IFACE_MODE.SIM_PERM",
                       "SPEED_SIM.ENA_SW_SIM", "SPEED_SIM.REAL_SPD", "SPEED_SIM.SPD_GT_1", "SPEED_SIM.ENA_SIM",
                       "UNIT_DEMO1.NOT_IN_SIM", "UNIT_DEMO1.DEMO_MODE", "SPEED_SIM.ENA__SIM"}},
      {"_R80_TASK_47", {"SPEED_SIM.DIS_ACT_MA", "SPEED_SIM.SIM_MODE_ACTS", "SPEED_SIM.ACTFLTS_DIS"}},
      {"_R160_TASK_45", {"MAP.K6"}},
      {"_R160_TASK_104", {"MAP.HP_100_NORM_MLT"}},
      {"_R160_TASK_107", {"MAP.MAP_DISPLAY_POINTS.TURBINE_TYPE", "MAP.MAP_DISPLAY_POINTS.CALC_SA",
                          "MAP.MAP_DISPLAY_POINTS.NOR", "MAP.MAP_DISPLAY_POINTS.SF_GATE",
                          "IFACE_OUT_RATIO.SA", "IFACE_OUT_RATIO.H_EA_0_PT2", "IFACE_OUT_RATIO.MIN_LOAD_AT_100"}},
      {"_R160_TASK_127", {"EXT_MESS.EXT_ENABLED_DLY", "EXT_MESS.F_EXT", "EXT_MESS.F_RMT_EXT", "INL_MESS.RMT_INLCTL",
                          "INL_MESS.F_INL", "INL_MESS.F_RMT_INL", "EXH_MESS.LP_LIM", "EXH_MESS.F_EXH",
                          "EXH_MESS.F_RMT_EXH"}},
      {"_R160_TASK_133", {"SPEED_SIM.AI_KW_TO_MW", "SPEED_SIM.LOAD_MW", "SPEED_SIM.TURBINE_TYPE", "SIM.GEN_UNIT",
                          "SIM.SIM_START"}},
      {"_R160_TASK_158", {"KO5_BO.RELAY_16.STATUS_STRNG", "MAP.MAP_DISPLAY_POINTS.DIPS_HP_RAMP_",
                          "MAP.MAP_DISPLAY_POINTS.POWER_MAX", "MAP.MAP_DISPLAY_POINTS.S_LP_RAMP_PT2_"}},
      {"_R160_TASK_159", {"MAP.MAP_DISPLAY_POINTS.S_MAX_", "MAP.MAP_DISPLAY_POINTS.S_S_MAX_PT2_",
                          "CNFG_AI.AI_07.LOOP_PWR"}},
  });
}

TEST_F(Tc14Whole, TunablesAndSavedInputs) {
  ASSERT_TRUE(report.ok());
  const auto pins = test_support::linked_pins();
  const std::string ub = "MAP.MAP_DISPLAY_POINTS.";
  std::vector<std::string> names;  // keeps the rows' texts alive
  std::vector<test_support::Tunable> rows = {
      {"SPEED_SIM.LAG_2.LAG_TAU", 0.5, 0.1, 10},        {"SPEED_SIM.LAG_2ND.LAG_TAU", 0.1, 0.01, 10},
      {"SPEED_SIM.MD_PWR.IN", 5, 0, 100},               {"SPEED_SIM.FLOW_MULT_SEL.IN", 2, 1, 5},
      {"SPEED_SIM.PWR_MULT_SEL.IN", 2, 1, 5},           {"SIM.XFER_TO_SIM.NET_ADDR_1", 1, 1, 25},
      {"SIM.XFER_TO_SIM.ASC_RTU_1", 1, 1, 2},           {"SIM.XFER_TO_SIM.TIME_OUT_1", 1, 0, 100},
      {"SPEED_SIM.CURVES_2.X_8", 100, 0, 100},          {"SPEED_SIM.CURVES_2.Y_2", 0, 0, 5000},
  };
  // One number describes the range: a limit of 1000 means -1000 to 1000, while 0 is a marker for
  // the type selectors, whose range is 0 to 10. EXTR_ADM_SYSTEM.IN_2 thus becomes the row 3, 0,
  // 10, and POWER_MAX.IN becomes 100, -1e8, 1e8.
  const struct {
    const char* pin;
    double init, limit;
  } display[] = {{"EXTR_SYSTEM.IN_2", 1, 0},          {"EXTR_ADM_SYSTEM.IN_2", 3, 0},
                 {"H_MIN_LOAD_PT1_.IN", 0, 1000},      {"H_MIN_LOAD_PT2_.IN", 100, 1000},
                 {"POWER_MAX.IN", 100, 1e8},           {"POWER_MIN.IN", 0, 1e8},
                 {"P_MAX_.IN", 100, 1000},             {"S_MAX_.IN", 100, 1000},
                 {"HP_RAMP.IN", 0, 1000},              {"H_S_MAX_PT2_.IN", 0, 1000}};
  // The loop takes c_str() pointers into these strings, so the vector must not reallocate while it
  // grows: moving the strings could leave the pointers of earlier rows dangling. Reserving room
  // for all ten first rules that out.
  names.reserve(std::size(display));
  for (const auto& d : display) {
    names.push_back(ub + d.pin);
    const bool type = d.limit == 0;
    rows.push_back({names.back().c_str(), d.init, type ? 0 : -d.limit, type ? 10 : d.limit});
  }
  test_support::expect_saved_tunables(pins, rows);
  // Flags have no limits to compare, so they bypass the numeric helper and are checked only for
  // being tunable and saved.
  for (const char* flag : {"SPEED_SIM.DIS_ACT_MA.IN_2", "SPEED_SIM.ENA_SIM.RST_2", "SIM.GEN.IN_2", "SIM.UTIL.IN_2",
                           "SIM.XFER_TO_SIM.RST", "SIM.XFER_TO_SIM.INIT_MOD", "SPEED_SIM.INTERNAL_SIM.IN_1",
                           "MAP.MAP_DISPLAY_POINTS.DIPS_MIN_LOAD_.IN", "MAP.MAP_DISPLAY_POINTS.DIPS_P_MAX_.IN"}) {
    const auto it = pins.find(flag);
    ASSERT_NE(it, pins.end()) << flag;
    EXPECT_TRUE(it->second->tunable && it->second->saved) << flag;
  }
  // These three pins are also in the list above, where a missing one ends the test, so at() finds
  // them here.
  EXPECT_EQ(pins.at("SPEED_SIM.DIS_ACT_MA.IN_2")->init, 1);
  EXPECT_EQ(pins.at("MAP.MAP_DISPLAY_POINTS.DIPS_MIN_LOAD_.IN")->init, 1);
  EXPECT_EQ(pins.at("MAP.MAP_DISPLAY_POINTS.DIPS_P_MAX_.IN")->init, 0);
}

// The instance's interface: its eight inputs and its outputs, under the
// instance's own names, each standing for its inner pin.
TEST_F(Tc14Whole, DisplayPointsInterfaceNames) {
  ASSERT_TRUE(report.ok());
  const LoadedApp* app = loaded_app();
  ASSERT_NE(app, nullptr);
  const std::pair<const char*, const char*> rows[] = {
      {"HP_RAMP_IN", "HP_RAMP.IN"},           {"LP_RAMP_IN", "LP_RAMP.IN"},
      {"S_MIN_IN", "S_MIN_.IN"},              {"S_MAX_IN", "S_MAX_.IN"},
      {"P_MIN_IN", "P_MIN_.IN"},              {"P_MAX_IN", "P_MAX_.IN"},
      {"POWER_MIN_IN", "POWER_MIN.IN"},       {"POWER_MAX_IN", "POWER_MAX.IN"},
      {"SA", "SA_.A_NAME"},                   {"HH", "HH_.A_NAME"},
      {"DISP_EA_0", "DISP_EA_0_.B_NAME"},     {"S_EA_0_PT1", "S_EA_0_PT1_.A_NAME"},
      {"H_EA_0_PT2", "H_EA_0_PT2_.A_NAME"},   {"DIPS_MIN_LOAD", "DIPS_MIN_LOAD_.B_NAME"},
      {"S_MIN_LOAD_PT1", "S_MIN_LOAD_PT1_.A_NAME"}, {"H_MIN_LOAD_PT2", "H_MIN_LOAD_PT2_.A_NAME"},
      {"DIPS_LP_RAMP", "DIPS_LP_RAMP_.B_NAME"}, {"S_LP_RAMP_PT1", "S_LP_RAMP_PT1_.A_NAME"},
      {"DIPS_HP_RAMP", "DIPS_HP_RAMP_.B_NAME"}, {"H_HP_RAMP_PT2", "H_HP_RAMP_PT2_.A_NAME"},
      {"DIPS_S_MAX", "DIPS_S_MAX_.B_NAME"},   {"S_S_MAX_PT1", "S_S_MAX_PT1_.A_NAME"},
      {"DIPS_P_MAX", "DIPS_P_MAX_.B_NAME"},   {"H_P_MAX_PT2", "H_P_MAX_PT2_.A_NAME"},
  };
  for (const auto& [name, inner] : rows) {
    const std::string full = std::string("MAP.MAP_DISPLAY_POINTS.") + name;
    const auto key = app->alias_keys.find(full);
    ASSERT_NE(key, app->alias_keys.end()) << full;
    const std::string& to = key->second;
    // Only the end of the target is compared, because its leading path is not fixed here. The
    // added dot makes the match start at a whole block name: for SA the last 11 characters must be
    // ".SA_.A_NAME", so a block whose name merely ends in SA_ does not pass.
    EXPECT_EQ(to.substr(to.size() - std::string(inner).size() - 1), std::string(".") + inner) << full;
  }
}

}  // namespace
