// The gain, droop and control-mode sheets in the whole application: the stubs
// they still read, the task functions and order of their pieces, and their
// tunables and fixed inputs with the sheets' initial values and limits.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/application/link_checks.h"

namespace {

// The files of these sheets (their pieces in the speed controller's and the
// speed-control sheet's files are checked with those files' stubs).
const std::vector<std::string> kOwnFiles = {"speed/droop.cpp", "speed/s_droop.cpp", "speed/spd_dyn.cpp",
                                            "speed/spd_gains.cpp"};

using Tc4Whole = test_support::WholeAppLink;

// Covers the four files in kOwnFiles alone. The expected list is empty, so none of them should
// read a stubbed pin. If one of these files starts to read a pin whose sheet is still a stub, that
// pin has to be listed here.
TEST_F(Tc4Whole, LinksAndReadsExactlyTheseStubs) {
  // A fatal check: it leaves the test body at once, so a failed link is reported as such and not
  // as a long run of mismatches from the checks after it.
  ASSERT_TRUE(report.ok());
  // Pins of sheets not built yet, each one that these sheets read.
  test_support::expect_stubs_read_by(report, kOwnFiles, {});
}

// One sheet's pieces are spread over several task functions: DROOP has steps in the 10, 20, 80 and
// 160 ms rows. Moving a piece to another task function therefore means moving its name to that
// row, even when the piece itself is unchanged.
TEST_F(Tc4Whole, PiecesRunInTheirTaskFunctionsInPassOrder) {
  ASSERT_TRUE(report.ok());
  const auto at = test_support::pass_order_positions();  // step -> task function, index
  // Each row pairs a task function with step names in the order they are expected to run, so a new
  // name goes in at its place in the pass and not at the end of the row. A row with a single name,
  // such as SPDC.REM_ACT, has no order to check and can pin only the task function. The rows are a
  // selection: SPD_DYN.I_OFFLINE and SPDC.FSPD_ONLIN have tunables checked below but stand in no
  // row, so a pass here says nothing about their place.
  test_support::expect_in_order(at, {
      // Dynamics and gains, then the droop, before the speed PID's deadband.
      {"_R10_TASK_10",
       {"SPD_DYN.SPD_GT_MIN", "SPD_DYN.ABOVE_MIN", "IFACE_IN_SPEED.BOTH_BRKRS", "SPD_DYN.HI_GAINS", "SPD_DYN.SW_DYN",
        "SPD_CTRL.ONLINE_DYN", "SPD_CTRL.P_SW", "SPD_CTRL.I_SW", "SPD_CTRL.D_SW", "SPD_CTRL.P_COMP",
        "DROOP.LIM_FDBK", "DROOP.SW_REF", "DROOP.ACTR_Z_A_SW", "DROOP.SPD_DP_LAG", "DROOP.SPD_DP_LAG_LAG",
        "DROOP.GEN_BRKR_DELAY", "DROOP.ZERO_S_VAL", "DROOP.LSSAMIN", "DROOP.LSS_MIN", "DROOP.MAX_MIN",
        "DROOP.SET_SPAN", "DROOP.LSS_LOAD", "DROOP.LSS_LOAD_VAL", "DROOP.LSS_LD_AT_FAIL_ADJ", "DROOP.LSS_LD_SW",
        "DROOP.LSS_LD_LIMIT", "DROOP.ACT_CRV_AT_KW_FAIL", "DROOP.LSS_LOAD_A_SW", "DROOP.DROOP_PV_SW",
        "DROOP.DROOP", "DROOP.LOAD_PCT_LAG", "SPD_CTRL.SW_DB", "SPD_CTRL.SPD_DB"}},
      {"_R20_TASK_11",
       {"DROOP.KW_DEC", "DROOP.KW_PCT", "DROOP.MIN_DROOP", "DROOP.KW_VAL", "IFACE_IN_SPEED.KW_LOAD_FLT",
        "DROOP.KW_N_FLT", "DROOP.KW_OK", "DROOP.USE_KW_DROOP", "DROOP.KW_DROOP", "DROOP.SAMPLE_KW",
        "DROOP.SAMPLE_KW_OR", "DROOP.KW_AT_FAIL_ADJ", "DROOP.KW_FAIL_A_SW", "DROOP.KW_LIMIT", "DROOP.NOT_KW_DROOP",
        "DROOP.SAMPLE_LSS_LD_OR"}},
      {"_R40_TASK_16", {"SPD_CTRL.SPD_SETPT", "SPD_GAINS.OPTI_CMPLT", "SPD_GAINS.USE_ACPT_PT1",
                        "SPD_GAINS.ACPT_OFFLINE", "SPD_GAINS.INIT_ONLINE", "SPD_GAINS.OPTI_OFF",
                        "SPD_GAINS.RST_OPTIRATIO", "SPD_GAINS.CURV_OFF_OS", "SPD_GAINS.ACCEPT_1_2",
                        "SPD_GAINS.INIT_P", "SPD_GAINS.ONLIN_SP1", "SPD_GAINS.ONLIN_DGAIN3", "SPD_GAINS.PGAIN_PT1",
                        "SPD_GAINS.PT1_MIN", "SPD_GAINS.LAST_XIN", "SPD_GAINS.PT3_Y_D", "SPD_GAINS.P_CURV",
                        "SPD_GAINS.D_CURV", "SPD_GAINS.RST_ENA", "SPD_GAINS.INIT_1"}},
      {"_R80_TASK_12", {"SPD_DYN.NOT_ONLINE", "SPD_CTRL.OFFLINE_DYN", "SPD_CTRL.ONLINE_RATIOLIM", "DROOP.PULSE"}},
      {"_R160_TASK_51", {"SPDC.SL_OFFLINE", "SPDC.SL_ONLINE", "SPDC.NO_IDLE", "SPDC.RATED_SPD", "SPDC.RATED_SELD"}},
      {"_R160_TASK_57",
       {"SPD_DYN.P_OFFLINE", "SPD_DYN.D_ONLINE", "SPD_DYN.CMPR_ONL_LVL", "SPD_DYN.P_GAIN_ADJ", "SPD_DYN.FORCE_GFACTOR",
        "SPD_DYN.P_GAIN_ADJ_A_SW", "SPD_GAINS.CURVE_USED", "SPD_GAINS.USE_3PT_AND", "DROOP.RATED_STD",
        "DROOP.STD_FREQ", "DROOP.DIV_HZ", "DROOP.RATED_USED", "DROOP.RATED", "DROOP.SPD_DRP", "DROOP.DRP_SCALE",
        "DROOP.MINLOADRPM", "DROOP.F_MIN_LOAD", "S_DROOP.S1"}},
      {"_R160_TASK_78",
       {"DROOP.DIV_RATED", "DROOP.ACTUAL_FRE", "IFACE_IN_SPEED.ONLINE_DB", "DROOP.RPM_DB", "DROOP.ADD_OFSET",
        "IFACE_IN_SPEED.KW_DROOP_USED", "DROOP.KW_DROOP_USED_AND", "DROOP.SP_RTD", "DROOP.SCALE", "DROOP.LOAD_CALC",
        "DROOP.LD_SETPT", "DROOP.MAX_CAP", "DROOP.MIN_CAP", "IFACE_IN_SPEED.FREQ_DB", "DROOP.SPD_DB",
        "DROOP.SPD_DB2", "DROOP.STEAM_MAP_USED", "DROOP.SUB_RPM2"}},
      {"_R160_TASK_89", {"S_DROOP.S5", "GENERAL_MESS.SEL_MW"}},
      {"_R160_TASK_107", {"SPDC.NO_MV", "SPDC.DLY_NOMOV", "SPDC.H_SPD_SET", "SPDC.ENT_RATEOF", "SPDC.SW_ENTRD_O",
                          "SPDC.LAG_SPEED", "SPDC.MIN_SP_PV", "SPDC.NO_LOW_IDL", "SPDC.SR__GE_L1",
                          "SPDC.SR__GE_MNG", "SPDC.SR_LT_L1", "SPDC.SR__LT_MNG", "SPDC.IDLE_1_CMPL",
                          "SPDC.IDLE_3_CMPL", "SPDC.RT_TO_MIN", "SPDC.AND_NORB", "SPDC.AND_RATED"}},
      {"_R160_TASK_108", {"SPDC.CF_MINGRTE", "SPDC.DLY_ON", "SPDC.DLY_OUT", "SPDC.ENTR_RESET", "SPDC.FSPD_OFLIN",
                          "SPDC.FST_OPSD", "SPDC.MIN_LOAD_PCT", "SPDC.MIN_LVL", "SPDC.N_HIGH_OR", "SPDC.ONLINE_FST",
                          "SPDC.RAMP_RATE", "SPDC.SH_OSPDOFF", "SPDC.SPD_GT_L1", "SPDC.SPD_GT_L3",
                          "SPDC.SPD_LT_L1", "SPDC.SPD_LT_L3", "SPDC.UNDERSPEED", "SPDC.UNDER_SPD",
                          "SPDC.SUB_1"}},
      {"_R160_TASK_118", {"SPDC.REM_ACT"}},
      {"_R160_TASK_133", {"SPDC.B00_STEP", "SPDC.B01_STEP", "SPDC.B05_STEP", "SPDC.B09_STEP"}},
  });
}

// Tunable and fixed inputs can belong to the same block, so the split is made by pin:
// SPD_GAINS.INIT_ONLINE has ACT_Q and D_TIME in the first list, IN_2 and RST_2 in the second.
TEST_F(Tc4Whole, TunablesAndFixedInputs) {
  ASSERT_TRUE(report.ok());
  // Kept in a local so that find() and end() in the loop below refer to the same container.
  const auto pins = test_support::linked_pins();
  // Each row gives the pin, its initial value, then the low and high limit:
  // SPD_DYN.SPD_GT_MIN.HYSTER starts at -50 within -500 ... 500. The mode tests rely on some of
  // these numbers. With changes held at power-up they expect SPDC.FSPD_OFLIN to stay at its
  // initial 10 and SPDC.FSPD_ONLIN to rise from 10 to the slow rate of 20, so a new initial value
  // may need changing there too. The sheet can move a limit while running: a slow rate of 600
  // lifts the 500 of SPDC.FSPD_ONLIN to 600.
  test_support::expect_saved_tunables(pins, {
      {"SPD_DYN.P_OFFLINE.TUNE", 5, 0, 100},          {"SPD_DYN.I_OFFLINE.TUNE", 0.5, 0.0099, 50},
      {"SPD_DYN.D_ONLINE.TUNE", 5, 0.0099, 100},      {"SPD_DYN.CMPR_ONL_LVL.TUNE", 0, -1e38, 1e38},
      {"SPD_DYN.SPD_GT_MIN.HYSTER", -50, -500, 500},  {"SPD_DYN.FORCE_GFACTOR.NO", 1, 0.1, 2},
      {"SPD_GAINS.ONLIN_SP1.TUNE", 3600, 1000, 20000}, {"SPD_GAINS.ONLIN_SP3.TUNE", 3750, 1000, 20000},
      {"SPD_GAINS.ONLIN_PGAIN3.TUNE", 1, 0.01, 100},  {"SPD_GAINS.ONLIN_IGAIN2.TUNE", 0.5, 0.0099, 50},
      {"SPD_GAINS.ONLIN_DGAIN3.TUNE", 5, 0.0099, 100}, {"SPD_GAINS.OPTI_CMPLT.IN_2", 16, 7, 20},
      {"SPD_GAINS.INIT_ONLINE.ACT_Q", 3, 1, 8},       {"SPD_GAINS.INIT_ONLINE.D_TIME", 0.5, 0, 2},
      {"DROOP.F_MIN_LOAD.TUNE", 10, 0, 500},          {"DROOP.GEN_BRKR_DELAY.NEG_DTIME", 5, 0, 30},
      {"DROOP.KW_AT_FAIL_ADJ.TUNE", 0, 0, 100},       {"DROOP.LSS_LD_AT_FAIL_ADJ.TUNE", 0, 0, 100},
      {"DROOP.MIN_DROOP.IN_2", 0, -100000, 100000},   {"DROOP.ZERO_S_VAL.TUNE", 0, 0, 100},
      {"DROOP.SPD_DP_LAG.LAG_TAU", 0.5, 0, 100},      {"DROOP.SPD_DP_LAG_LAG.LAG_TAU", 0.5, 0, 100},
      {"DROOP.LOAD_PCT_LAG.LAG_TAU", 2.5, 0, 100},    {"IFACE_IN_SPEED.ONLINE_DB.IN", 0, 0, 20},
      {"IFACE_IN_SPEED.FREQ_DB.IN", 0, 0, 3},         {"SPDC.LAG_SPEED.LAG_TAU", 5, 0, 10},
      {"SPDC.DLY_NOMOV.DLY_TIME", 30, 0, 60},         {"SPDC.ENTRATEON.TUNE", 5, 0.0099, 100},
      {"SPDC.ENT_RATEOF.TUNE", 5, 0.0099, 100},       {"SPDC.FSPD_OFLIN.TUNE", 10, 0.0099, 500},
      {"SPDC.FSPD_ONLIN.TUNE", 10, 0.0099, 500},      {"SPDC.OSPD_RTE.TUNE", 10, 0.0099, 500},
      {"SPDC.MIN_LVL.TUNE", 0, -1e38, 1e38},          {"SPDC.UNDERSPEED.TUNE", 0, 0, 20000},
      {"SPDC.S3CONFORTE.IN", 10, 0, 500},
  });
  // Saved constants: kept with the saved values, not tunable.
  const std::pair<const char*, double> fixed[] = {
      {"SPD_DYN.FORCE_GFACTOR.CTRL", 1},        {"SPD_GAINS.INIT_ONLINE.IN_2", 0},
      {"SPD_GAINS.INIT_ONLINE.RST_2", 0},       {"SPD_GAINS.ONLIN_SP1.ENBL_ENTER", 0},
      {"SPD_GAINS.ONLIN_DGAIN3.ENBL_ENTER", 0}, {"DROOP.KW_DROOP_USED_AND.IN_2", 1},
      {"S_DROOP.S5.IN", 0},                 };
  for (const auto& [pin, value] : fixed) {
    const auto it = pins.find(pin);
    // Must be fatal, since the next lines dereference the iterator and end() may not be
    // dereferenced. A missing pin therefore also ends the test before the remaining rows are
    // checked.
    ASSERT_NE(it, pins.end()) << pin;
    // From here on the checks are not fatal, so one pin can report a wrong flag and a wrong value
    // in the same run.
    EXPECT_TRUE(it->second->saved) << pin;
    // Saved and tunable are separate flags. A constant that is made tunable still passes the check
    // above and fails here; its row then belongs in the tunables list, with limits.
    EXPECT_FALSE(it->second->tunable) << pin;
    // Compared exactly, which suits the 0 and 1 used here. A fraction such as 0.1 would fail if
    // the initial value were held in single precision, because the expected value is a double.
    EXPECT_EQ(it->second->init, value) << pin;
  }
}

}  // namespace
