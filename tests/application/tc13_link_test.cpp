// The feed-forward, ratio tuning, S/P feedback and extraction simulator
// sheets in the whole application: the stubs they still read, where their
// pieces run, and their tunables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/application/link_checks.h"

namespace {

// Only the stub check uses this list; the order and tunable checks name their pieces and pins
// directly. A source file added to these sheets must be entered here for its stubs to be counted.
const std::vector<std::string> kOwnFiles = {"speed/forward.cpp",    "speed/forward_en.cpp", "ratio/opti_ratio.cpp",
                                            "ratio/fdbk_calc.cpp",  "ratio/extract_sim.cpp",
                                            "ratio/ratio_tuning_fns.cpp"};

using Tc13Whole = test_support::WholeAppLink;

// The empty list means that these files read no stub at all, so any source of theirs that loses
// its sheet fails the test.
TEST_F(Tc13Whole, LinksAndReadsExactlyTheseStubs) {
  ASSERT_TRUE(report.ok());
  test_support::expect_stubs_read_by(report, kOwnFiles, {});
}

// Order within a task decides whether a value arrives in the same pass. With REV_MAP_SIM ahead of
// SPD_LAG, a valve step to 100 gives S = 100 and, at a time constant of 0.5 s, a lag output of 100
// * 0.01 / 1.01 = 0.990 after a single 10 ms pass; the other way round the lag would still see the
// old S.
TEST_F(Tc13Whole, PiecesRunInTheirTaskFunctionsInPassOrder) {
  ASSERT_TRUE(report.ok());
  // Each row gives a task function and the pieces expected in it, earliest first, so a piece moved
  // to another rate group or past its neighbour needs its row changed. SAMP_HOLD stands before
  // GEN_LOAD because the load is reckoned from the S held at breaker closure: held at 60, an S of
  // 80 gives (80 - 60) / (100 - 60) * 10000 = 5000.
  test_support::expect_in_order({
      {"_R10_TASK_14", {"RATIO_LIM.RATIO_LIM2", "IFACE_OUT_RATIO.S_TERM", "IFACE_OUT_RATIO.P_TERM",
                        "OPTI_RATIO.RUN_OPTI_RATIO._C_FUNC", "OPTI_RATIO.NO_ORATIO_FLT", "OPTI_RATIO.ORATIO_FLT",
                        "OPTI_RATIO.OPTI_RATIO_STATUS", "IFACE_OUT_RATIO.HP_DMD"}},
      {"_R10_TASK_20", {"IFACE_OUT_VLV.LP_SD_LSS", "RATIO_LIM.FDBK_CALC._C_FUNC", "IFACE_OUT_RATIO.S_FDBK_XFER",
                        "IFACE_IN_SPEED.S_FDBK_CNFG"}},
      {"_R10_TASK_27", {"EXTRACT_SIM.REV_MAP_SIM._C_FUNC", "EXTRACT_SIM.SPD_LAG", "EXTRACT_SIM.SPD_LAG_LAG_2",
                        "EXTRACT_SIM.OFFLINE_SPEED", "EXTRACT_SIM.A_SW_A_MAX", "EXTRACT_SIM.GEN_LOAD_S",
                        "EXTRACT_SIM.SAMP_HOLD", "EXTRACT_SIM.GEN_LOAD", "EXTRACT_SIM.GEN_LOAD_A_SW"}},
      {"_R10_TASK_28", {"EXTRACT_SIM.EXH", "EXTRACT_SIM.EXT", "EXTRACT_SIM.INL", "EXTRACT_SIM.SPEED_SIM"}},
      {"_R40_TASK_15", {"SPD_CTRL.ENA_OPTI", "OPTI_RATIO.ENA_OPTI_Z_OR", "OPTI_RATIO.TUNE_S_ONLY"}},
      {"_R40_TASK_19", {"FORWARD.RAT_LIM", "FORWARD.SW_DPC_FW", "FORWARD_EN.AI_FLT"}},
      {"_R80_TASK_29", {"FORWARD.ABS_DMD", "FORWARD.FWRD_CF:LAG_BOOST", "FORWARD_EN.CONTACT"}},
      {"_R80_TASK_44", {"FORWARD_EN.FWRD_CF:BI_ON", "FORWARD_EN.OR_DISABLE", "FORWARD_EN.FWRD_CF:ENABLED",
                        "FORWARD.SPD_STEP", "FORWARD_EN.IH_FW", "FORWARD_EN.FWRD_CF:ACTIVE", "FORWARD.SW_LAG2",
                        "FORWARD.DIRECT", "FORWARD.FWRD_CF:LIM_DCPL", "FORWARD.NOT_ACT", "FORWARD_EN.EMERGCY_EN",
                        "FORWARD.SW_LAGEM", "FORWARD_EN.SH_RST", "FORWARD_EN.OFF_PLS"}},
      {"_R80_TASK_45", {"OPTI_RATIO.COMPLETE", "OPTI_RATIO.DELAY", "OPTI_RATIO.ENA_TO", "OPTI_RATIO.SUCCESS"}},
      {"_R160_TASK_89", {"IFACE_IN_LOAD.FWRD_CF", "FORWARD.NO_DIRECT", "FORWARD_EN.ENBLE_EMRG", "FORWARD.MIN_RATE",
                         "FORWARD.FWRD_CF:SPAN", "FORWARD.FWRD_CF:LINE", "FORWARD.ENBLE_EMRG:DELTA",
                         "FORWARD.SPEED_ATMX", "FORWARD_EN.IH_CAS"}},
      {"_R160_TASK_112", {"OPTI_RATIO.OPTI_RATIO_STAT", "OPTI_RATIO.COMPLETED"}},
      {"_R160_TASK_117", {"EXTRACT_SIM.EXT_RANGE", "EXTRACT_SIM.MAX_SPD", "EXTRACT_SIM.ZERO_S_VAL"}},
  });
}

TEST_F(Tc13Whole, TunablesAndSavedInputs) {
  ASSERT_TRUE(report.ok());
  const auto pins = test_support::linked_pins();
  // The numbers are initial value, lower limit and upper limit. Limits of 1e38 either way lie near
  // the end of the float range and hardly restrict anything. Other tests lean on these initial
  // values: the ratio run expects its request to fall after 12500 frames of 40 ms, which is the
  // 500 s of ENA_OPTI.D_TIME.
  test_support::expect_saved_tunables(pins, {
      {"FORWARD.LAG_BOOST.LAG_TAU", 0.5, 0, 5},          {"FORWARD.LAG2_FW.LAG_TAU", 0.5, 0.1, 10},
      {"FORWARD.BOOST_LAG.IN_2", 3, 1, 10},              {"OPTI_RATIO.ENA_OPTI.ACT_Q", 8, 1, 8},
      {"OPTI_RATIO.ENA_OPTI.D_TIME", 500, 10, 1000},     {"EXTRACT_SIM.SPD_LAG.LAG_TAU", 0.2, 0.1, 10},
      {"EXTRACT_SIM.SPD_LAG_LAG_2.LAG_TAU", 0.5, 0.1, 10}, {"EXTRACT_SIM.OFFLINE_SPEED_LAG.LAG_TAU", 0.2, 0.1, 10},
      {"EXTRACT_SIM.OFFLINE_SPEED_LAG_2.LAG_TAU", 0.5, 0.1, 10}, {"EXTRACT_SIM.EXT_LAG.LAG_TAU", 0.5, 0.1, 100},
      {"EXTRACT_SIM.EXH_LAG_LAG_2.LAG_TAU", 0.5, 0.1, 100}, {"EXTRACT_SIM.INL_LAG_LAG_2.LAG_TAU", 0.5, 0.1, 100},
      {"EXTRACT_SIM.INL_SCALE.IN_4", 0.25, -1e38, 1e38}, {"EXTRACT_SIM.GEN_LOAD_A_SW.NC", 0.1, 0, 1000},
      {"EXTRACT_SIM.LOW_SPD.IN_1", 1, 0, 1000},          {"EXTRACT_SIM.ZERO_S_VAL.IN", 10, 0, 100},
      {"EXTRACT_SIM.MAX_SPD.NO", 0, -1e38, 1e38},
  });
}

}  // namespace
