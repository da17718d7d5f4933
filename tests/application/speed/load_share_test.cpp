// The load chart, synchronizer, load-sharing and load-rejection sheets in the
// whole application: the stubs they still read, the task functions and order
// of their pieces, and their tunables and fixed inputs.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "support/link_checks.h"

namespace {

using Tc8Whole = test_support::WholeAppLink;

// Checks where each block runs, not what it computes: a block moved to another task function, or
// behind one that uses its result, can still give the right value but a pass late.
TEST_F(Tc8Whole, PiecesRunInTheirTaskFunctionsInPassOrder) {
  // The ASSERT ends the test here if the link report is bad, so the order checks below never run
  // on an incomplete program.
  ASSERT_TRUE(report.ok());
  const auto at = test_support::pass_order_positions();  // step -> task function, index
  // Each row pairs a task function with steps in the order they must run. In the first,
  // LOAD_REJECT.FORCE precedes LOAD_REJECT.LD_REJECT, whose limit follows the latch, and
  // IFACE_OUT_SPEED.LD_REJCT_LSS comes after the limit it passes on. A new step belongs at its
  // place in the pass, not at the end of its row.
  test_support::expect_in_order(at, {
      {"_R10_TASK_8", {"LOAD_REJECT.ACCELING", "LOAD_REJECT.FORCE", "LOAD_REJECT.LD_REJECT",
                       "IFACE_OUT_SPEED.LD_REJCT_LSS", "LOAD_REJECT.LD_REJECT_LP",
                       "IFACE_OUT_SPEED.LD_REJCT_LP_LSS", "IFACE_IN_EXT.GEN_BRKR"}},
      {"_R20_TASK_17", {"SD_LOGIC.EXH_PV_LOST", "LOAD_REJECT.REMAINING_LOAD"}},
      {"_R40_TASK_9", {"SYNC_SEL.FLT_HOLD", "SUNCH_SEL.SH_HDL"}},
      {"_R40_TASK_16", {"SPD_GAINS.INIT_1", "LOAD_SHARE.LDSHR_SYNC", "LOAD_SHARE.BIAS_RANGE_SW", "LOAD_SHARE.LD_SHARE",
                        "LOAD_SHARE.SW_HOLD", "LOAD_SHARE.LSHR_SW"}},
      {"_R40_TASK_20", {"IFACE_OUT_LOAD.LD_SHR_BIAS", "IFACE_OUT_LOAD.MAX_LS", "IFACE_OUT_LOAD.MIN_LS"}},
      {"_R80_TASK_32", {"INL_CTRL.SP_MV", "INL_R_L.INL_FST_DL", "INL_R_L.DI_INL_LDL", "INL_R_L.PNL_MD_RDL"}},
      {"_R80_TASK_6", {"EXT_SETPT.TRACK_SET", "EXT_R_L.LOWER", "EXT_SETPT.INITIALZ", "EXT_R_L.IFENA_STEPTEST",
                       "EXT_SETPT.ENA_STEP", "EXT_R_L.SP_STEP", "EXT_SETPT.PWR_UP_RST_OR", "EXT_R_L.DI_EXT_LDL",
                       "EXT_SETPT.FAST", "EXT_SETPT.SETPT", "IFACE_OUT_EXT.EXT_SP"}},
      {"_R80_TASK_8", {"INL_SETPT.DRP_LMTR", "INL_R_L.AND_RAISE", "INL_SETPT.SETPT", "IFACE_OUT_INL.INL_SP"}},
      {"_R160_TASK_85", {"INL_SETPT.NEG_MIN", "INL_RATE.H_INL_SET", "INL_RATE.TRACK_RATE", "INL_R_L.RANGE",
                         "INL_SETPT.ENTER_SP", "INL_SETPT.FAST", "INL_SETPT.INL_MIN_SW", "INL_SETPT.RAMP_RATE"}},
      {"_R80_TASK_12", {"SYNC_SEL.FLT_SEL", "SYNC.SYNC_IH", "SYNC.CONTACT", "SYNC.OR_ENABLE", "SYNC.ANY_REMOTE",
                        "SYNC.OR_DISABLE", "SYNC.SYNC_ENABLED", "SYNC_SEL.N_SYNC", "SYNC_SEL.ENBL_LS"}},
      {"_R80_TASK_16", {"LOAD_SHARE.LS_CTRL"}},
      {"_R80_TASK_43", {"LOAD_SHARE.LS_PLS", "LOAD_SHARE.N_LS_CTRL", "LOAD_SHARE.N_LS_PLS"}},
      {"_R80_TASK_50", {"SPD_REF.USE_MIN_LD", "SYNC_SEL.SYNC_CTRL", "SYNC_SEL.SYNCLDSHR", "SYNC.DISABLED"}},
      {"_R160_TASK_99", {"SYNC.GENSET", "SYNC.NO_SYNC", "LOAD_SHARE.DROOP_PCT", "LOAD_SHARE.LS_GAIN",
                         "LOAD_REJECT.ACCEL_ENAB", "LOAD_REJECT.CP_SPEED"}},
      {"_R160_TASK_89", {"S_DROOP.S5", "GENERAL_MESS.SEL_MW", "LOAD_SHARE.DSPLY_SP"}},
      {"_R160_TASK_115", {"LOAD.A00AC1", "SPD_REF.USE_MINLD", "SPDC_REF.N_MINLOAD"}},
      {"_R160_TASK_116", {"LOAD.NOT_OK", "LOAD.A00_C1", "LOAD.A00_STEP", "LOAD.A00ASTEP", "LOAD.A03_STEP"}},
  });
}

TEST_F(Tc8Whole, TunablesAndFixedInputs) {
  ASSERT_TRUE(report.ok());
  const auto pins = test_support::linked_pins();
  // In each row the first number lies within the two after it. The bench tests lean on these
  // values: with ONEPCT_HI at 1.01 and rated speed 3600 the threshold is 3636 rpm, so 3640 latches
  // a rejection and 3635 releases it. Changing a default here means reworking those speeds too.
  test_support::expect_saved_tunables(pins, {
      {"LOAD_SHARE.BIAS_RANGE_SW.NO", 20, 1, 100},        {"LOAD_SHARE.LAG.LAG_TAU", 0, 0, 10},
      {"LOAD_SHARE.LS_GAIN.TUNE", 5, 0, 100},             {"LOAD_REJECT.ACCELING.IN_2", 10, 1, 200},
      {"LOAD_REJECT.ACCEL_DUR.DLY_TIME", 0.03, 0, 1},     {"LOAD_REJECT.ONEPCT_HI.IN_2", 1.01, 1.001, 1.1},
      {"LOAD_REJECT.REMAINING_LOAD.IN_1", 40, 0, 100},    {"LOAD_REJECT.LOAD_THRES_LP_FRC.IN_2", 10, 0, 100},
  });
  // Saved constants: kept with the saved values, not tunable.
  const std::pair<const char*, double> fixed[] = {
      {"SYNC.SYNC_IH.RST", 1},        {"SYNC.OR_ENABLE.IN_3", 0},     {"SYNC.OR_ENABLE.IN_5", 0},
      {"SYNC.OR_DISABLE.IN_4", 0},    {"LOAD.A01_C2.RST_1", 0},       {"LOAD.A01_C4.RST_1", 0},
      {"LOAD.A02_C2.RST_1", 0},       {"LOAD.A02_C3.RST_1", 0},       {"LOAD.A03_C2.RST_1", 0},
      {"LOAD_REJECT.ACCEL_TRIG.IN_6", 0}, {"LOAD_REJECT.RST_FORCE.IN_4", 0},
  };
  for (const auto& [pin, value] : fixed) {
    const auto it = pins.find(pin);
    // An absent pin ends the whole test, as the checks below would dereference the end iterator;
    // rows after it then go unchecked.
    ASSERT_NE(it, pins.end()) << pin;
    // From here on a failure is recorded and the loop continues, so one run reports every
    // mismatched pin by name.
    EXPECT_TRUE(it->second->saved) << pin;
    EXPECT_FALSE(it->second->tunable) << pin;
    // Exact comparison is enough because the table holds only 0 and 1, which a double represents
    // without rounding.
    EXPECT_EQ(it->second->init, value) << pin;
  }
}

}  // namespace
