// The process controllers, their enables and the ratio-mode sheets in the
// whole application: the stubs they still read, the task functions of the
// pieces whose place is given, and their settings with the initial values and
// limits of the sheets.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/application/link_checks.h"

namespace {

// Paths are compared as plain substrings with the text of the link warnings, so an entry has to be
// spelled the way the linker prints it. A path spelled otherwise matches no warning, and the
// warning check then passes without looking at that file. The same list tells the stub check whose
// reads count.
const std::vector<std::string> kOwnFiles = {
    "ratio/process_controller.h", "ratio/pressure_enable.h", "ratio/ext_ctrl.cpp",     "ratio/inl_ctrl.cpp",
    "ratio/exh_ctrl.cpp",         "ratio/ext_enbl.cpp",      "ratio/ext_active.cpp",   "ratio/inl_enbl.cpp",
    "ratio/inl_active.cpp",       "ratio/exh_enbl.cpp",      "ratio/exh_active.cpp",   "ratio/ratio_mode.cpp",
    "ratio/ratio_mode_req.cpp",   "ratio/iface_in_ext.cpp",  "ratio/iface_in_inl.cpp", "ratio/iface_in_exh.cpp"};

using Tc5Whole = test_support::WholeAppLink;

// The expected stubs are pulled into the braces of the call from tc5_stubs.inc, so that file can
// hold only initializer entries, no declarations. When a sheet replaces one of its stubs, the
// entry there has to change with it.
TEST_F(Tc5Whole, LinksAndReadsExactlyTheseStubs) {
  // Each link error is added as a failure that does not stop the test, so all the messages are
  // printed before the fatal check below ends it.
  for (const std::string& e : report.errors) ADD_FAILURE() << e;
  ASSERT_TRUE(report.ok());
  // Pins of sheets not built yet, each one that these sheets read.
  test_support::expect_stubs_read_by(report, kOwnFiles, {
#include "tests/application/tc5_stubs.inc"
  });
  // Warnings about the rest of the application are let through; one fails the test only if its
  // text holds a path from kOwnFiles.
  for (const std::string& w : report.warnings) {
    for (const std::string& f : kOwnFiles) EXPECT_EQ(w.find(f), std::string::npos) << w;
  }
}

// The link's listing of the pass order is turned into a map from piece to task function, and the
// table is then looked up in it. Only pieces named in the table are checked; the rest of the
// listing is free to change.
TEST_F(Tc5Whole, GivenPiecesRunInTheirTaskFunctions) {
  ASSERT_TRUE(report.ok());
  std::map<std::string, std::string> task_of;
  std::istringstream in(link_listing_pass_order());
  for (std::string line; std::getline(in, line);) {
    std::istringstream f(line);
    std::string task, index, what;
    // The fields are split at tabs alone, so a piece name with several dots, such as
    // INL_CTRL.OPTI_STATUS.OPTI_CMPLT, stays whole. The index is read only to get past it to the
    // name.
    std::getline(f, task, '\t');
    std::getline(f, index, '\t');
    std::getline(f, what, '\t');
    // Should a piece be listed twice, the later line replaces the earlier one.
    task_of[what] = task;
  }
  // The place is given for each piece, not for each sheet, because one sheet is spread over
  // several tasks: of EXT_CTRL, PROC_DB runs in _R20_TASK_12, EXT_PID in _R10_TASK_9 and RMP_FBCK
  // in _R10_TASK_28.
  const std::pair<const char*, const char*> given[] = {
      {"EXT_ACTIVE.USE_EXT", "_R10_TASK_8"},          {"IFACE_IN_EXT.GEN_BRKR", "_R10_TASK_8"},
      {"RATIO_MODE.EXT_CTRL_MODE", "_R10_TASK_8"},    {"IFACE_OUT_EXT.EXT_EN_CTL", "_R10_TASK_22"},
      {"IFACE_IN_EXT.EXT_INPUT", "_R20_TASK_12"},     {"EXT_CTRL.PROC_DB", "_R20_TASK_12"},
      {"EXH_CTRL.EXH_INPUT", "_R20_TASK_12"},         {"EXH_CTRL.PROC_DB", "_R20_TASK_11"},
      {"INL_CTRL.PROC_DB", "_R20_TASK_14"},           {"INL_ACTIVE.INL_N_FLD", "_R20_TASK_14"},
      {"EXT_CTRL.RMP_FBCK", "_R10_TASK_28"},          {"EXT_ENBL.EXT_DMD_ENBL", "_R10_TASK_28"},
      {"RATIO_MODE.EXT_CTRL_MODE_ON_OS", "_R10_TASK_28"}, {"EXH_CTRL.RMP_FBCK", "_R10_TASK_27"},
      {"EXH_ACTIVE.EXH_EN_N_FLD", "_R10_TASK_27"},
      {"INL_ENBL.WHY_INHIBIT", "_R80_TASK_32"},       {"RATIO_MODE.EXH_CTRL_MODE_OFF_OS", "_R10_TASK_32"},
      {"IFACE_OUT_RATIO.EXH_CTRL_DIS", "_R10_TASK_32"}, {"IFACE_IN_EXH.EXH_PV_FLT", "_R20_TASK_11"},
      {"IFACE_IN_EXT.EXT_ADM_PV_FLT", "_R20_TASK_11"}, {"IFACE_IN_INL.INL_PV_FLT", "_R20_TASK_11"},
      {"EXT_CTRL.EXT_PID", "_R10_TASK_9"},            {"INL_CTRL.INL_PID", "_R10_TASK_12"},
      {"EXH_CTRL.EXH_PID", "_R10_TASK_13"},           {"RATIO_MODE_REQ.MODE_XFER_REQ", "_R80_TASK_23"},
      {"RATIO_MODE_REQ.FORCE_MODE_0", "_R10_TASK_13"}, {"INL_CTRL.OPTI_STATUS.OPTI_CMPLT", "_R80_TASK_32"},
      {"INL_CTRL.OPTI_FLT_RST", "_R80_TASK_32"},
  };
  for (const auto& [step, task] : given) {
    // A piece absent from the listing gives an empty task here, which differs from the expected
    // name, so a renamed or dropped piece fails too.
    EXPECT_EQ(task_of[step], task) << step;
  }
}

TEST_F(Tc5Whole, SettingsCarryTheirInitialValuesAndLimits) {
  ASSERT_TRUE(report.ok());
  auto pins = test_support::linked_pins();
  // The instances do not share their numbers: ENA_OPTI.D_TIME starts at 400 within 10 to 900 for
  // EXT_CTRL but at 300 within 10 to 600 for INL_CTRL. A row therefore can't be copied from one
  // controller to another without its sheet.
  const struct {
    const char* pin;
    double init, min, max;
  } tunables[] = {
      {"EXT_CTRL.EXT_LAG.LAG_TAU", 0.5, 0, 100},         {"INL_CTRL.INL_LAG_LAG.LAG_TAU", 0.5, 0, 100},
      {"EXT_CTRL.EXT_PID.P_PI_PID", 3, 1, 3},            {"EXH_CTRL.EXH_PID.LSS_HSS", 1, 0, 2},
      {"EXT_CTRL.RST_DLY.DLY_TIME", 0, 0, 0.04},         {"EXT_CTRL.ENA_OPTI.D_TIME", 400, 10, 900},
      {"INL_CTRL.ENA_OPTI.D_TIME", 300, 10, 600},        {"INL_CTRL.NFLD_DLY.DLY_TIME", 2, 0, 10},
      {"EXT_CTRL.P_GAIN.TUNE", 1, 0, 200},               {"INL_CTRL.P_GAIN.TUNE", 1, 0, 100},
      {"EXT_CTRL.I_GAIN.TUNE", 0.3, 0.001, 100},         {"EXH_CTRL.I_GAIN.TUNE", 0.3, 0.001, 50},
      {"EXT_CTRL.D_GAIN.TUNE", 100, 0.01, 100},          {"EXT_CTRL.RTD_SETPT.TUNE", 0, -1e38, 1e38},
      {"EXT_CTRL.FAST_SLOW_RAMP.P_SP_2", 100, 100, 200}, {"EXT_CTRL.FAST_SLOW_RAMP.R_SP_1", 2, 0.1, 20},
      {"EXT_CTRL.RATLIM_SW.NO", 1000, 0.1, 10000},       {"EXH_CTRL.FAST_SLOW_RAMP.P_SP_3", 25, 1, 200},
      {"INL_CTRL.INL_DLY.DLY_TIME", 0, 0, 10},           {"EXH_CTRL.DSBL_TIME.NC", 0.5, 0, 10},
      {"INL_CTRL.DSBL_TIME.NO", 1.25, 0, 10},            {"EXT_ACTIVE.EXT_PERM_DELAY.NEG_DTIME", 0.16, 0.08, 1},
      {"EXT_ACTIVE.LOW_SPD_DLY.NEG_DTIME", 30, 0, 300},  {"EXT_ACTIVE.PCT_OF_MINGOV.IN_2", -4, -10, 5},
      {"EXT_ACTIVE.SPD_FALL_DSBL.DLY_TIME", 0.32, 0.08, 1}, {"EXT_ACTIVE.LP_RL_CNTRL_DELAY.DLY_TIME", 0.5, 0, 5},
      {"EXT_ENBL.BI_OFF_DELAY.NEG_DTIME", 0.16, 0, 1},   {"EXT_ENBL.LP_IN_MANUAL.DLY_TIME", 3, 0, 5},
      {"EXT_ENBL.LP_LIM_RAISE.NEG_DTIME", 3, 0, 5},      {"EXT_ENBL.USER_CMD_DELAY.NEG_DTIME", 0.32, 0.16, 1},
      {"EXT_ENBL.LP_AUTO_ABORT.DLY_TIME", 1, 0.16, 5},   {"INL_ACTIVE.INL_PERM_DELAY.NEG_DTIME", 0.16, 0.08, 1},
      {"EXH_ACTIVE.EXH_PERM_DELAY.NEG_DTIME", 0.16, 0.08, 1},
  };
  for (const auto& t : tunables) {
    SCOPED_TRACE(t.pin);
    // The lookup below would insert a null pointer for an unknown name, so presence is settled
    // first. The assert ends the whole test, leaving the rows after a missing pin unchecked.
    ASSERT_TRUE(pins.count(t.pin));
    const PinDecl* p = pins[t.pin];
    EXPECT_TRUE(p->tunable && p->saved);
    // The comparison is in double precision: 0.3 that had passed through a float would read about
    // 0.300000012 and fail.
    EXPECT_DOUBLE_EQ(p->init, t.init);
    // The limits sit in a separate part of the declaration, which must be present before min and
    // max are read from it.
    ASSERT_TRUE(p->extra);
    EXPECT_DOUBLE_EQ(p->extra->min, t.min);
    EXPECT_DOUBLE_EQ(p->extra->max, t.max);
  }
  // Fixed wiring: saved, not tunable.
  const std::pair<const char*, double> constants[] = {
      {"EXT_CTRL.EXT__DROOP.CTRL", 0},       {"INL_CTRL.INL__DROOP.CTRL", 0},   {"EXH_CTRL.PID_RST_OS.TRIGGER", 0},
      {"EXT_CTRL.ZERO_ERROR_PERM.IN_2", 0},  {"INL_CTRL.PID_RST.IN_2", 0},      {"EXT_CTRL.LEARN.IN_1", 1},
      {"EXT_CTRL.TEST_ENA.IN_1", 0},         {"EXT_CTRL.ALLOW_LP_RST.CTRL", 1}, {"EXT_CTRL.ALLOW_LP_RST.NO", 1},
      {"EXT_CTRL.RATLIM_SW.CTRL", 0},        {"INL_CTRL.FAST_SLOW_RAMP.P_SEL_3", 1},
      {"EXT_ENBL.INHIBITED.RST", 1},         {"EXT_ENBL.INHIBITED.IN_7", 0},    {"EXT_ENBL.LOAD_RJCT.IN_2", 0},
      {"EXT_ENBL.OR_ENABLE.IN_4", 0},        {"EXT_ENBL.OR_DISABLE.IN_6", 0},   {"INL_ENBL.INHIBITED.RST", 1},
      {"EXH_ENBL.OR_DISABLE.IN_20", 0},      {"INL_ENBL.OR_ENABLE.IN_5", 0},
      {"RATIO_MODE_REQ.ALLOW_MODE0_FORCE.IN_2", 1}, {"RATIO_MODE_REQ.MODE_0.IN_1", 0},
  };
  for (const auto& [name, value] : constants) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(pins.count(name));
    // A pin that became tunable fails here even with the right value. No limits are compared for
    // these pins.
    EXPECT_TRUE(pins[name]->saved && !pins[name]->tunable);
    EXPECT_DOUBLE_EQ(pins[name]->init, value);
  }
}

}  // namespace
