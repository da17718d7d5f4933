// The ratio enable and transfer, priority, in-control, steam-map and K-value
// sheets in the whole application: the stubs they still read, the task
// functions of the pieces whose place is given, and their settings with the
// initial values and limits of the sheets.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/application/link_checks.h"

namespace {

// The interface sheets are not in this list, although the task test below also places pieces of
// IFACE_OUT_RATIO. A warning that names only an interface file is therefore not counted as one of
// these sheets' own.
const std::vector<std::string> kOwnFiles = {
    "ratio/ratio_enbl.cpp", "ratio/ratio_xfer.cpp", "ratio/ratio_lim_priority.cpp", "ratio/in_cntl_pid.cpp",
    "ratio/map.cpp",        "ratio/map_conv.cpp",   "ratio/k_vals.cpp"};

using Tc6Whole = test_support::WholeAppLink;

// The stub list is included from tc6_stubs.inc in the middle of a braced initializer, so its lines
// must read as list entries. It has to be kept in step with the stubs that the files above read.
TEST_F(Tc6Whole, LinksAndReadsExactlyTheseStubs) {
  // The messages are reported one by one first, since the assert after them would end the test
  // with nothing but a false ok().
  for (const std::string& e : report.errors) ADD_FAILURE() << e;
  ASSERT_TRUE(report.ok());
  // Pins of sheets not built yet, each one that these sheets read.
  test_support::expect_stubs_read_by(report, kOwnFiles, {
#include "tests/application/tc6_stubs.inc"
  });
  // A warning is judged by the file paths in its text. If it names two of these files it is
  // reported twice, once for each.
  for (const std::string& w : report.warnings) {
    for (const std::string& f : kOwnFiles) EXPECT_EQ(w.find(f), std::string::npos) << w;
  }
}

// The listing is text with one piece to a line, in the order task, index, piece. The test reads it
// into a map, so it proves in which task a piece runs but not its position within that task.
TEST_F(Tc6Whole, GivenPiecesRunInTheirTaskFunctions) {
  ASSERT_TRUE(report.ok());
  std::map<std::string, std::string> task_of;
  std::istringstream in(link_listing_pass_order());
  // Anything after the third tab is ignored, and names such as MAP.K_VALUES._C_FUNC keep their
  // inner dots because only tabs separate fields.
  for (std::string line; std::getline(in, line);) {
    std::istringstream f(line);
    std::string task, index, what;
    std::getline(f, task, '\t');
    std::getline(f, index, '\t');
    std::getline(f, what, '\t');
    task_of[what] = task;
  }
  // Pieces of one sheet may sit in different tasks of the same rate: MAP_CONV.K_EXTRACT is in
  // _R160_TASK_44 and MAP_CONV.S0 in _R160_TASK_118. RATIO_ENBL.LOST_SPD_CTRL and
  // RATIO_ENBL.SPD_CNTRL_LOST, close in name, are in _R10_TASK_26 and _R10_TASK_27.
  const std::pair<const char*, const char*> given[] = {
      {"IFACE_OUT_RATIO.ON_RATIO", "_R10_TASK_8"},       {"IN_CNTL_PID.SPD_CTL", "_R10_TASK_24"},
      {"IN_CNTL_PID.DLY_LSS1", "_R10_TASK_24"},          {"IN_CNTL_PID.EXT_NOT_LIM_OR", "_R10_TASK_22"},
      {"IN_CNTL_PID.INL_DLY", "_R10_TASK_22"},           {"IN_CNTL_PID.EXH_DLY", "_R10_TASK_22"},
      {"RATIO_XFER.TRANSFERING", "_R10_TASK_26"},        {"IFACE_OUT_RATIO.TRANSFERING", "_R10_TASK_26"},
      {"RATIO_ENBL.LOST_SPD_CTRL", "_R10_TASK_26"},      {"RATIO_ENBL.SPD_CNTRL_LOST", "_R10_TASK_27"},
      {"RATIO_ENBL.LOST_SPD_DLY", "_R10_TASK_27"},       {"IFACE_OUT_RATIO.RATIO_EN", "_R10_TASK_27"},
      {"RATIO_LIM_PRIORITY.FORCE_SPD_MODE_0", "_R20_TASK_17"}, {"RATIO_LIM_PRIORITY.PRIO_MODE_3", "_R20_TASK_17"},
      {"MAP_CONV.K_EXTRACT", "_R160_TASK_44"},           {"MAP_CONV.K_EXT_ADM", "_R160_TASK_44"},
      {"MAP.K_VALUES._C_FUNC", "_R160_TASK_44"},         {"K_VALS.H_RAT_LIM_S", "_R160_TASK_45"},
      {"MAP_CONV.S0", "_R160_TASK_118"},                 {"MAP_CONV.ERR_EA", "_R160_TASK_118"},
      {"MAP_CONV.ERR_EXTR", "_R160_TASK_118"},           {"MAP_CONV.S0_DNORM", "_R160_TASK_118"},
  };
  // The map returns an empty string for an unknown piece, so a row whose piece has left the
  // listing fails instead of being skipped.
  for (const auto& [step, task] : given) EXPECT_EQ(task_of[step], task) << step;
}

TEST_F(Tc6Whole, SettingsCarryTheirInitialValuesAndLimits) {
  ASSERT_TRUE(report.ok());
  auto pins = test_support::linked_pins();
  // Some settings start right on a limit: P_FDBK_ON_MAP.IN_2 is at its maximum of 0 and can only
  // be lowered, and LP_CNTL_DLY.NC is at its minimum of 0.16 and can only be raised.
  const struct {
    const char* pin;
    double init, min, max;
  } tunables[] = {
      {"IN_CNTL_PID.DLY_LSS1.DLY_TIME", 0.5, 0, 3},       {"IN_CNTL_PID.EXH_DLY.NEG_DTIME", 0.5, 0, 3},
      {"IN_CNTL_PID.DLY_EXT_CNTRL.DLY_TIME", 0.5, 0, 3},  {"IN_CNTL_PID.INL_DLY.NEG_DTIME", 0.5, 0, 3},
      {"RATIO_ENBL.EXT_ENBL_DLY.NO", 0.42, 0, 1},         {"RATIO_ENBL.EXT_ENBL_DLY.NC", 0, 0, 1},
      {"RATIO_ENBL.LOST_SPD_CTRL.IN_2", 0.001, 0.00001, 1}, {"RATIO_ENBL.LOST_SPD_DLY.DLY_TIME", 0.02, 0, 10},
      {"RATIO_ENBL.MODE_0_ACTIVE_DELAY.DLY_TIME", 0.32, 0, 0.64}, {"RATIO_XFER.LP_CNTL_DLY.NO", 0, 0, 60},
      {"RATIO_XFER.LP_CNTL_DLY.NC", 0.16, 0.16, 60},      {"RATIO_XFER.OFF_HP_HI_LIM_DLY.NEG_DTIME", 10, 0, 180},
      {"RATIO_XFER.P_FDBK_ON_MAP.IN_2", 0, -1, 0},        {"RATIO_XFER.RATIO_EN_DELAY.DLY_TIME", 0.02, 0, 1},
      {"RATIO_XFER.RATIO_EN_DELAY.NEG_DTIME", 0.02, 0, 1}, {"RATIO_XFER.NOT_NSD_DELAY.DLY_TIME", 0.32, 0, 1},
      {"RATIO_XFER.SPD_RATLIM.TUNE", 3500, -2, 100000},   {"MAP_CONV.S0.TUNE", 0, -1e38, 1e38},
      {"MAP_CONV.S0_CALC_A_SW.NO", 0, -1e38, 1e38},       {"K_VALS.K1_ADJ.TUNE", 55, 0.001, 100},
      {"K_VALS.K2_ADJ.TUNE", 0.77, 0.001, 100},           {"K_VALS.K3_ADJ.TUNE", 15, -100, 100},
      {"K_VALS.K4_ADJ.TUNE", 355, 0.001, 1000},           {"K_VALS.K5_ADJ.TUNE", -0.77, -100, 100},
      {"K_VALS.K6_ADJ.TUNE", -7, -100, 100},              {"K_VALS.EA_0_ADJ.TUNE", 50, 0, 100},
      {"K_VALS.EA_0_PCT_A_SW.NO", 100, 0, 100},
  };
  for (const auto& t : tunables) {
    SCOPED_TRACE(t.pin);
    // Checked before the pointer is fetched, because indexing the map with an unknown name would
    // yield null and the next lines read through it.
    ASSERT_TRUE(pins.count(t.pin));
    const PinDecl* p = pins[t.pin];
    EXPECT_TRUE(p->tunable && p->saved);
    EXPECT_DOUBLE_EQ(p->init, t.init);
    // A tunable declared without limits stops the test here, before its minimum and maximum are
    // read.
    ASSERT_TRUE(p->extra);
    EXPECT_DOUBLE_EQ(p->extra->min, t.min);
    EXPECT_DOUBLE_EQ(p->extra->max, t.max);
  }
  // Block limits of the adjustment tunables (K4 is held at 100, not 1000).
  const struct {
    // These limits are the initial values of the block's own LO_LIM and HI_LIM pins, apart from
    // the range declared on TUNE. The two can differ either way: K3 may be tuned within -100 to
    // 100 while its block allows -1000 to 1000, and K4 starts at 355 although its block stops at
    // 100.
    const char* block;
    double lo, hi;
  } limits[] = {{"K_VALS.K3_ADJ", -1000, 1000}, {"K_VALS.K4_ADJ", 0, 100}, {"K_VALS.K5_ADJ", -100, 100}};
  for (const auto& l : limits) {
    // The block name is a plain character pointer, so it is made a string before the pin suffix
    // can be appended.
    EXPECT_DOUBLE_EQ(pins[std::string(l.block) + ".LO_LIM"]->init, l.lo) << l.block;
    EXPECT_DOUBLE_EQ(pins[std::string(l.block) + ".HI_LIM"]->init, l.hi) << l.block;
  }
  // Saved switches: saved, not tunable.
  const std::pair<const char*, double> constants[] = {
      {"RATIO_ENBL.OR_ENABLE.IN_2", 0},          {"RATIO_ENBL.OR_DISABLE.IN_2", 0},
      {"RATIO_ENBL.TEST_XFER_NOT_COUP.IN_2", 0}, {"RATIO_ENBL.EXT_DIS_PERM.IN_2", 0},
      {"RATIO_XFER.USE_OFFLINE.IN", 0},          {"RATIO_XFER.OFFLINE_ENA.RST_4", 1},
      {"RATIO_XFER.RATIO_EN.RST_6", 0},          {"RATIO_XFER.RST.IN_3", 0},
      {"RATIO_LIM_PRIORITY.LP_MAX_PRIO_FRC.CTRL", 0}, {"RATIO_LIM_PRIORITY.S_MAX_PRIO_FRC.NO", 1},
      {"RATIO_LIM_PRIORITY.MODE_PRIO_SEL.IN_9", 0},   {"K_VALS.ONLINE_ADJ.NC", 0},
  };
  for (const auto& [name, value] : constants) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(pins.count(name));
    // Both flags matter: the value has to be kept, yet must not be offered for tuning. These
    // switches carry no range to compare.
    EXPECT_TRUE(pins[name]->saved && !pins[name]->tunable);
    EXPECT_DOUBLE_EQ(pins[name]->init, value);
  }
}

}  // namespace
