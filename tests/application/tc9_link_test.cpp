// The droop-source, entered-load, manual valve-demand and speed tuning sheets
// in the whole application: the stubs they still read, the task functions and
// order of their pieces, and their tunables and fixed inputs.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/application/link_checks.h"

namespace {

// The files of these sheets (SPD_CTRL's file is checked whole: its other
// pieces read their stubs too).
const std::vector<std::string> kOwnFiles = {
    "speed/droop_cmd.cpp",       "speed/droop_sel.cpp",       "speed/conf_latch.cpp",  "speed/entr_load_sp.cpp",
    "speed/man_enbl.cpp",        "speed/man_ramp.h",          "speed/hp_man_ramp.cpp", "speed/lp_man_ramp.cpp",
    "speed/iface_in_hp_man.cpp", "speed/iface_in_lp_man.cpp", "speed/iface_out_man.cpp", "speed/iface_out_load.cpp"};

using Tc9Whole = test_support::WholeAppLink;

// The empty set passed last is the list of stub pins that kOwnFiles may still read, so one stub
// read from those files fails the test. SPD_CTRL's file is left out of kOwnFiles because its other
// pieces read stubs of their own.
TEST_F(Tc9Whole, LinksAndReadsExactlyTheseStubs) {
  // ASSERT rather than EXPECT: after a failed link the stub lists would describe an incomplete
  // application, and comparing them would only add misleading failures.
  ASSERT_TRUE(report.ok());
  // Pins of sheets not built yet, each one that these sheets read.
  test_support::expect_stubs_read_by(report, kOwnFiles, {});
}

// Each row names a task function by rate group and number, then lists steps in the order they must
// run. One sheet can be spread over several functions: DROOP_CMD has steps in _R80_TASK_48 and in
// _R160_TASK_55, 57, 68 and 78. Steps of neighbouring sheets, such as HP_DRIVER.HP_LSS after
// IFACE_OUT_MAN.HP_MAN_OUT, are listed too, so that the order is also held across sheet borders.
TEST_F(Tc9Whole, PiecesRunInTheirTaskFunctionsInPassOrder) {
  ASSERT_TRUE(report.ok());
  const auto at = test_support::pass_order_positions();  // step -> task function, index
  // The order within a row matters because a step that runs before the one whose output it reads
  // works with the value of the previous pass. When a step is renamed or moved to another task
  // function, its entry here has to move with it. The number alone does not identify a function:
  // _R10_TASK_15 and _R40_TASK_15 are different ones.
  test_support::expect_in_order(at, {
      {"_R80_TASK_48", {"DROOP_CMD.REMOTE_DROOP"}},
      {"_R160_TASK_55", {"DROOP_CMD.BY_PASS", "DROOP_CMD.GOTO_M1", "DROOP_CMD.GEN_SET:M1_SH_ON", "DROOP_CMD.GO_CMD_OR",
                         "DROOP_CMD.FR_SH_ON_NOT", "DROOP_CMD.AT_ENTRD", "DROOP_CMD.RST_FR", "DROOP_CMD.GEN_SET:SEL_FR"}},
      {"_R160_TASK_57", {"DROOP_CMD.RST_M1", "DROOP_CMD.GEN_SET:SEL_M1", "DROOP_SEL.SEL_FR", "DROOP_CMD.ENTR_DROOP_SP",
                         "DROOP_SEL.SEL_MINDR", "DROOP_CMD.DROOP1", "DROOP_CMD.ENTRD_MUX", "CONF_LATCH.COMPLETE_N",
                         "DROOP_SEL.DROOP_SETPOINT", "DROOP_SEL.M4DROOPPV", "DROOP.SPD_DRP", "DROOP.DRP_SCALE"}},
      {"_R160_TASK_68", {"CASC_CTRL.CASC_DB_SW", "DROOP_CMD.OR_RSTREM", "DROOP_CMD.GEN_SET:SEL_REM",
                         "DROOP_CMD.CMD_OK", "DROOP_CMD.GEN_SET:FR_SH_ON"}},
      {"_R160_TASK_78", {"DROOP.SUB_RPM2", "DROOP_CMD.FR_OFF", "DROOP_CMD.GEN_SET:FR_SH_OFF", "DROOP_CMD.LIMITED",
                         "DROOP_CMD.OFF_M1", "DROOP_CMD.GEN_SET:M1_SH_OFF"}},
      {"_R160_TASK_80", {"RMT_SETPT.RPM_RANGE", "ENTR_LOAD_SP.MIN_LOAD_SP", "ENTR_LOAD_SP.DROOP_PCT",
                         "ENTR_LOAD_SP.ENTR_LOAD_SP", "ENTR_LOAD_SP.A_LIMITER", "ENTR_LOAD_SP.GOTO_LOAD_SP",
                         "ENTR_LOAD_SP.NOT", "ENTR_LOAD_SP.SAMPLE"}},
      {"_R10_TASK_10", {"SPD_CTRL.ENA_OPTI_TEST", "SPD_CTRL.SPD_TO_PID", "SPD_CTRL.DRP_REF", "SPD_CTRL.OPID_ALRM"}},
      {"_R10_TASK_11", {"SPD_CTRL.SPD_PID", "IFACE_OUT_LOAD.BOTH_BRKRS", "IFACE_IN_HP_MAN.BOTH_BRKRS",
                        "MAN_ENBL.OR_DISABLE", "MAN_ENBL.ENABLED", "IFACE_OUT_MAN.ENABLED", "MAN_ENBL.DISABLED",
                        "IFACE_OUT_MAN.DISABLED"}},
      {"_R10_TASK_15", {"HP_MAN_RAMP.MAN_DMD_SW", "IFACE_OUT_MAN.HP_MAN_OUT", "HP_DRIVER.HP_LSS",
                        "IFACE_OUT_VLV.HP_LSS_OUT", "HP_MAN_RAMP.MAN_DMD"}},
      {"_R10_TASK_16", {"LP_MAN_RAMP.MAN_DMD_SW", "IFACE_OUT_MAN.LP_MAN_OUT", "LP_DRIVER.LP_SD",
                        "LP_MAN_RAMP.MAN_DMD"}},
      {"_R40_TASK_15", {"MASTER.IDLE_TIME_AVG", "SPD_CTRL.OPTI_RQST", "SPD_CTRL.OPTI_FLT", "SPD_CTRL.ENA_OPTI"}},
      {"_R40_TASK_16", {"SPD_CTRL.SPD_SETPT", "SPD_CTRL.ENA_OPTI_DELAY", "SPD_CTRL.PRC_MVLMT", "SPD_CTRL.SP_MV"}},
      {"_R80_TASK_12", {"SPD_CTRL.ONLINE_RATIOLIM", "SPD_CTRL.ENA_TO", "SPD_CTRL.ONE_SHOT", "SPD_CTRL.OPTI_FLT_RST"}},
      {"_R80_TASK_47", {"IFACE_IN_HP_MAN.START_COMP", "MAN_ENBL.START_COMP_NOT"}},
      {"_R160_TASK_94", {"IFACE_IN_HP_MAN.ENABLE", "IFACE_IN_HP_MAN.RSE_LWR"}},
      {"_R160_TASK_96", {"IFACE_IN_LP_MAN.MAN_RATE", "IFACE_IN_LP_MAN.RSE_LWR"}},
      {"_R160_TASK_103", {"HP_MAN_RAMP.GOTO_CMD", "HP_MAN_RAMP.LOWER", "LP_MAN_RAMP.GOTO_CMD", "LP_MAN_RAMP.LOWER",
                          "MAN_ENBL.PLS_ON", "MAN_ENBL.MV_REF", "MAN_ENBL.DLY_NOMOV", "IFACE_OUT_MAN.DIS_TIMEOUT"}},
      {"_R160_TASK_108", {"IFACE_IN_SPEED.ADJ_FAST_SLOW", "SPD_CTRL.FAST_SLOW_RAMP", "SPD_CTRL.FAST_SLOW",
                          "SPD_CTRL.RATLIM_SW"}},
      {"_R160_TASK_117", {"HP_MAN_RAMP.ENTR_SETPT", "LP_MAN_RAMP.ENTR_SETPT"}},
      {"_R160_TASK_118", {"HP_MAN_RAMP.ENTR_SETPT_A_SW", "HP_MAN_RAMP.TRACK_OR", "LP_MAN_RAMP.ENTR_SETPT_A_SW",
                          "LP_MAN_RAMP.TRACK_OR", "MAN_ENBL.NOT_USED", "MAN_ENBL.QT_STATUS", "MAN_ENBL.SH_OFF"}},
  });
}

// Sorts the pins into three kinds: saved tunables with limits, saved boolean switches that are
// tunable, and saved constants that must not be tunable. A pin that changes kind has to change
// lists here.
TEST_F(Tc9Whole, TunablesAndFixedInputs) {
  ASSERT_TRUE(report.ok());
  const auto pins = test_support::linked_pins();
  // The numbers of a row are initial value, lower limit and upper limit:
  // DROOP_CMD.LIMITED.DLY_TIME starts at 3 and may be set from 0.1 to 10. A start value may lie on
  // a limit, as for DROOP_CMD.DROOP1.TUNE with 1 in 1 to 15. The HP and LP ramp rows carry the
  // same numbers, so a change to the shared ramp code shows up in both.
  test_support::expect_saved_tunables(pins, {
      {"DROOP_CMD.ENTR_DROOP_SP.TUNE", 5, -1, 1e38},      {"DROOP_CMD.DROOP1.TUNE", 1, 1, 15},
      {"DROOP_CMD.LIMITED.DLY_TIME", 3, 0.1, 10},        {"DROOP_SEL.DROOP_SETPOINT.DFLT_RATE", 0.2, 0.01, 0.5},
      {"ENTR_LOAD_SP.ENTR_LOAD_SP.TUNE", 0, -1, 1e38},   {"ENTR_LOAD_SP.LIMITED.DLY_TIME", 3, 0.1, 10},
      {"IFACE_IN_HP_MAN.MAN_RATE.IN", 0.25, 0.1, 1},     {"IFACE_IN_LP_MAN.MAN_RATE.IN", 0.25, 0.1, 1},
      {"IFACE_IN_HP_MAN.NOMOV_DLY.IN", 300, 10, 1200},   {"MAN_ENBL.LT_MIN_GOV.HYSTER", 10, -180, 180},
      {"MAN_ENBL.GT_MAX_GOV.HYSTER", -1, -180, 180},     {"MAN_ENBL.QT_STATUS.NEG_DTIME", 3, 1, 10},
      {"HP_MAN_RAMP.ENTR_SETPT.TUNE", 0, 0, 100},        {"LP_MAN_RAMP.ENTR_SETPT.TUNE", 0, 0, 100},
      {"HP_MAN_RAMP.GOTO_OS.DLY_TIME", 0.32, 0, 5},      {"LP_MAN_RAMP.GOTO_OS.DLY_TIME", 0.32, 0, 5},
      {"HP_MAN_RAMP.GOTO_CMD.ACT_Q", 2, 1, 8},           {"LP_MAN_RAMP.GOTO_CMD.ACT_Q", 2, 1, 8},
      {"SPD_CTRL.ENA_OPTI.ACT_Q", 8, 1, 8},              {"SPD_CTRL.ENA_OPTI.D_TIME", 400, 10, 900},
      {"SPD_CTRL.FAST_SLOW_RAMP.P_SP_2", 100, 100, 200}, {"SPD_CTRL.FAST_SLOW_RAMP.R_SP_1", 2, 0.1, 20},
      {"SPD_CTRL.OUT_MVLMT.NC", 10, 0, 100},             {"SPD_CTRL.OUT_MVLMT.NO", 15, 0, 100},
      {"SPD_CTRL.RATLIM_SW.NO", 1000, 0.1, 10000},       {"SPD_CTRL.SINGLE_VLV.NC", 1, 1, 5},
      {"SPD_CTRL.SINGLE_VLV.NO", 2, 1, 5},               {"SPD_CTRL.EXT_USED.NC", 3, 1, 5},
      {"SPD_CTRL.EXT_USED.NO", 4, 1, 5},
  });
  // Saved booleans the service tool writes.
  const std::pair<const char*, double> switches[] = {
      {"IFACE_IN_HP_MAN.ENABLE.IN", 0},         {"IFACE_IN_HP_MAN.DISABLE.IN", 0},
      {"IFACE_IN_HP_MAN.USE_MAN_DMD.IN", 0},    {"HP_MAN_RAMP.GOTO_OS.TRIGGER", 0},
      {"LP_MAN_RAMP.STEP_VLV.CTRL", 0},         {"HP_MAN_RAMP.ENTR_SETPT.ENBL_ENTER", 1},
      {"MAN_ENBL.SH_OFF.RST", 0},
  };
  // Switches get no limit check, only their flags and their initial value.
  for (const auto& [pin, value] : switches) {
    const auto it = pins.find(pin);
    // The iterator is dereferenced below, which is undefined for end(), so a missing pin must stop
    // the test here. The rows after it then go unchecked until the name is found again.
    ASSERT_NE(it, pins.end()) << pin;
    // Both flags share one expectation, so a failure names the pin but not which of the two flags
    // is wrong.
    EXPECT_TRUE(it->second->tunable && it->second->saved) << pin;
    EXPECT_EQ(it->second->init, value) << pin;
  }
  // Saved constants: kept with the saved values, not tunable.
  const std::pair<const char*, double> fixed[] = {
      {"DROOP_CMD.GOTO_M1.IN_2", 0},           {"DROOP_CMD.FR_OFF.IN_2", 0},
      {"DROOP_CMD.OFF_M1.IN_1", 0},            {"ENTR_LOAD_SP.GO_CMD_OR.IN_2", 0},
      {"DROOP_CMD.ENTR_DROOP_SP.ENBL_ENTER", 1}, {"ENTR_LOAD_SP.ENTR_LOAD_SP.ENBL_ENTER", 1},
      {"SPD_CTRL.ENA_OPTI.RST_7", 0},          {"SPD_CTRL.ZKP_OPTI_RQST.IN", 0},
      {"SPD_CTRL.RATLIM_SW.CTRL", 0},          {"SPD_CTRL.TEST_ENA.IN_1", 0},
  };
  // The block's pin name does not decide the kind: ENBL_ENTER of DROOP_CMD.ENTR_DROOP_SP is a
  // constant 1 in this list, while ENBL_ENTER of HP_MAN_RAMP.ENTR_SETPT is a tunable 1 among the
  // switches.
  for (const auto& [pin, value] : fixed) {
    const auto it = pins.find(pin);
    ASSERT_NE(it, pins.end()) << pin;
    EXPECT_TRUE(it->second->saved) << pin;
    // This is what separates the constants from the switches above, since both kinds are saved.
    EXPECT_FALSE(it->second->tunable) << pin;
    EXPECT_EQ(it->second->init, value) << pin;
  }
}

}  // namespace
