// The speed-reference sheets in the whole application: the stubs they still
// read, the task functions and order of their pieces, and their tunables and
// fixed inputs with the sheets' initial values and limits.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/application/link_checks.h"

namespace {

// The files that declare these sheets' blocks.
const std::vector<std::string> kOwnFiles = {"speed/spdc.cpp", "speed/spd_setpt.cpp", "speed/spd_ref.cpp",
    "speed/spd_r_l.cpp", "speed/entr_setpt.cpp", "speed/sunch_sel.cpp"};

using Tc3Whole = test_support::WholeAppLink;

TEST_F(Tc3Whole, LinksAndReadsExactlyTheseStubs) {
  ASSERT_TRUE(report.ok());
  // Pins of sheets not built yet, each one that these sheets read.
  test_support::expect_stubs_read_by(report, kOwnFiles, {
  });
}

TEST_F(Tc3Whole, PiecesRunInTheirTaskFunctionsInPassOrder) {
  ASSERT_TRUE(report.ok());
  const auto at = test_support::pass_order_positions();  // step -> task function, index
  test_support::expect_in_order(at, {
      // The reference conditions after the reference-in-band test, then the
      // speed setpoint's 40 ms holds in their order.
      {"_R40_TASK_9", {"CRIT_SPD.CRIT_BAND", "SPDC.ZERO_DMD", "SPDC.SH_LDSH", "SPDC.LS_DMD_AND", "SPDC.L_CRIT_FRC",
                       "SPDC.SPDSTEP_OS", "SPDC.INSTANT", "SPD_REF.NO_HOLD", "SPD_SETPT.SAMPL_SPD",
                       "SUNCH_SEL.SH_HDL", "SPD_REF.CF_FW", "SPD_REF.SUB_DCP", "SPD_SETPT.HOLD_FRE",
                       "SPD_SETPT.ISOCH_LS_SETBCK_LIM", "SPD_REF.MIN_LOAD"}},
      {"_R40_TASK_10", {"SPDC.TRACK_REM", "SPDC.RP_PV", "SPDC.CP_RATE", "SPDC.ACTIV_RATE", "SPDC.MX_RATE",
                        "SPDC.SW_RATE", "SPDC.SPEED_REF"}},
      {"_R40_TASK_20", {"SPDC.TRACK_RATE", "SPDC.SPD_REF", "ENTR_SETPT.ENTR_MTCHD"}},
      {"_R10_TASK_10", {"SPDC.SPD_GT_MIN", "SPDC.SPD_GT_MIN_DELAY", "SPDC.MIN_SPEED_REACHED", "SPDC.GEN_LS_SNAP",
                        "SPDC.MIN_REF", "SPDC.XT_ALT_MODE", "SPD_REF.HOLDMINRPM", "SPD_SETPT.MIN_REF",
                        "SPD_R_L.SPD_RAT_LIM_MODE", "SPD_R_L.SPD_CNTL_ACTIVE", "SPD_CTRL.SPD_CNTL_ACT"}},
      // The window test and the tracking value before the lags, then the
      // raise/lower commands, then the start chart's compares that read them.
      {"_R80_TASK_27", {"SPD_SETPT.SYNC_DB", "SPD_SETPT.SPD_TRCK", "SPD_SETPT.SPD_TRK_LG", "SPD_SETPT.SPD_LAG",
                        "SPD_R_L.DI_LWR_DLY", "IFACE_IN_SPEED.H_SER_LWR", "SPD_R_L.L_LTCH_DIS", "SPD_R_L.LWR_LTCH",
                        "SPD_R_L.LWR", "SPD_R_L.LWR_PLS", "SPD_R_L.R_LTCH_DIS", "SPD_R_L.RSE_LWR",
                        "SPD_R_L.FST_RT_ENB", "SPD_R_L.S_CTRL_MODE", "SPDC.MV_REF"}},
      {"_R80_TASK_49", {"SPDC.MIN_REF_EQ", "SPDC.EMERG_MIN", "SPDC.RAISE", "SPDC.GO_MINLOAD", "SPDC.LOWER_SP",
                        "SPDC.ONLINE", "SPDC.PLS_SPD", "SPDC.OR_TRCK_SP", "SPDC.SEL_SP", "SPDC.STRT_SEQ",
                        "SPDC.SYNC_WINDO"}},
      {"_R80_TASK_50", {"SPD_REF.USE_MIN_LD"}},
      // The holds, the below-synchronous setpoint, then the entered setpoint,
      // then the reference check.
      {"_R160_TASK_91", {"SPD_SETPT.MIN_GOV_HOLD", "SPD_SETPT.H_BL_SYNC", "SPD_SETPT.BELOW_SYNC",
                         "ENTR_SETPT.IDL_RTD_OS", "ENTR_SETPT.ENTR_SETPT", "ENTR_SETPT.INVALID_SP",
                         "ENTR_SETPT.H_SER_LAT", "ENTR_SETPT.CRIT_BAND", "ENTR_SETPT.H_SER_DIS",
                         "ENTR_SETPT.MOD_DIS", "SPD_REF.SUB_REF", "SPD_REF.CP_DEV", "SPD_R_L.FST_DLY_TM",
                         "SPD_SETPT.RATED_MIN_LOAD"}},
  });
  // Minimum load configured comes last in its task function but for the
  // load chart's conditions, which read it later in the pass.
  const auto use = at.find("SPD_REF.USE_MINLD");
  ASSERT_NE(use, at.end());
  EXPECT_EQ(use->second.first, "_R160_TASK_115");
  for (const auto& [step, where] : at)
    if (where.first == "_R160_TASK_115" && step.rfind("LOAD.", 0) != 0 && step.rfind("SPDC_REF.", 0) != 0) {
      EXPECT_LE(where.second, use->second.second) << step;
    }
}

TEST_F(Tc3Whole, TunablesAndFixedInputs) {
  ASSERT_TRUE(report.ok());
  const auto pins = test_support::linked_pins();
  test_support::expect_saved_tunables(pins, {
      {"SPDC.SPEED_REF.P_SP_1", -1, -1, 0},
      {"SPDC.TRACK_RATE.IN_6", 200, 0.0099, 500},
      {"SPDC.TRACK_RATE.IN_7", 200, 0.0099, 500},
      {"SPDC.TRACK_RATE.IN_8", 200, 0.0099, 500},
      {"SPDC.SPD_GT_MIN.HYSTER", -100, -500, 500},
      {"SPDC.SPD_GT_MIN_DELAY.DLY_TIME", 3, 0, 10},
      {"SPDC.SPD_GT_MIN_DELAY.NEG_DTIME", 0, 0, 10},
      {"SPDC.QT_LOW.NC", 0, -1e38, 1e38},
      {"SPD_SETPT.SPD_TRK_LG.LAG_TAU", 2.5, 0, 20},
      {"SPD_SETPT.SW_LAG.NC", 0.5, 0, 20},
      {"SPD_SETPT.BELOW_SYNC.TUNE", 3000, 1, 20000},
      {"SPD_SETPT.RTD_SUB.IN_2", 0, 0, 100},
      {"ENTR_SETPT.ENTR_SETPT.TUNE", 0, -1, 1e38},
      {"ENTR_SETPT.CRITPLS.DLY_TIME", 3, 0, 10},
      {"ENTR_SETPT.CRIT_ENTRD.DLY_TIME", 1.5, 0, 10},
      {"ENTR_SETPT.LIMITED.DLY_TIME", 3, 0.1, 10},
  });
  // Saved constants: kept with the saved values, not tunable.
  const std::pair<const char*, double> fixed[] = {
      {"SPDC.TRACK_RATE.SEL_7", 0},        {"SPDC.LOW_SP_MIN_LOAD.IN_1", 1},   {"SPD_SETPT.SYNC_RATE.IN_3", 1},
      {"SPD_R_L.NONDI_LWR.IN_3", 0},       {"SPD_R_L.NONDI_RAZ.IN_2", 0},      {"SPD_R_L.L_LTCH_DIS.IN_10", 0},
      {"SPD_R_L.R_LTCH_DIS.IN_11", 0},     {"ENTR_SETPT.MOD_DIS.IN_2", 0},     {"ENTR_SETPT.ENTR_SETPT.ENBL_ENTER", 1},
  };
  for (const auto& [pin, value] : fixed) {
    const auto it = pins.find(pin);
    ASSERT_NE(it, pins.end()) << pin;
    EXPECT_TRUE(it->second->saved) << pin;
    EXPECT_FALSE(it->second->tunable) << pin;
    EXPECT_EQ(it->second->init, value) << pin;
  }
}

}  // namespace
