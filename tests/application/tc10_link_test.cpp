// The overspeed, self-powered actuator and valve-control status sheets in the
// whole application: the stubs they still read, the task functions and order
// of their pieces, and their tunables and fixed inputs.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/application/link_checks.h"

namespace {

// Checks three views of the linked application: the link report, the position of each step in its
// task function, and the declared pins by full name. Each test asserts that the link succeeded
// before it looks anything up, because the at() calls further down throw on a missing name. These
// paths pick out whose stub reads the first test judges, so a source file added for these sheets
// has to be added here too.
const std::vector<std::string> kOwnFiles = {"speed/ospd.cpp", "speed/drvr_scale.cpp", "speed/vlv_cntrl.cpp"};

using Tc10Whole = test_support::WholeAppLink;

// The empty braces are the expectation: no stub may be left that one of these files reads.
TEST_F(Tc10Whole, LinksAndReadsExactlyTheseStubs) {
  ASSERT_TRUE(report.ok());
  // Every pin these sheets read is built.
  test_support::expect_stubs_read_by(report, kOwnFiles, {});
}

TEST_F(Tc10Whole, PiecesRunInTheirTaskFunctionsInPassOrder) {
  ASSERT_TRUE(report.ok());
  const auto at = test_support::pass_order_positions();  // step -> task function, index
  // Steps of neighbouring sheets stand in the rows as fixed points. MPU.TURB_SPD, for example, is
  // listed ahead of OSPD.OSPD_LEVEL, so a change in the neighbour's placement can fail this test
  // too.
  test_support::expect_in_order(at, {
      {"_R10_TASK_2", {"DRVR_SCALE.SELFPWRACT_OK", "MPU.TURB_SPD", "OSPD.OSPD_LEVEL", "OSPD.OSPD_SD", "OSPD.OSPD_TRIP",
                       "OSPD.SPD_OR_SP", "OSPD.OSPD_MAX_LIM", "OSPD.OSPD_LIMIT_SD", "CNFG_BI.BI_02_VANTA"}},
      {"_R10_TASK_7", {"SHUTDOWNS.ANY_SD"}},
      {"_R10_TASK_10", {"DRVR_SCALE.TRIP_SWITCH", "MPU_OVRD.SELFPWRED"}},
      {"_R10_TASK_15", {"HP_DRIVER.HP_ACT", "DRVR_SCALE.SELF_PWR", "DRVR_SCALE.DUAL_COIL", "IFACE_OUT_VLV.HP_DMD"}},
      {"_R10_TASK_17", {"DRVR_SCALE.CAL_DRVRS", "DRVR_SCALE.SD_DRV", "DRVR_SCALE.N_SD_DRVRS", "DRVR_SCALE.SELFPWR_SD",
                        "DRVR_SCALE.SDDRV_HP"}},
      {"_R10_TASK_27", {"DRVR_REDUN.NO_SD", "DRVR_SCALE.DELAY", "DRVR_SCALE.SLF_PWR_SPD", "DRVR_SCALE.SLF_PWR_SD",
                        "DRVR_SCALE.SLF_PWR_SD_NOT", "DRVR_SCALE.SLF_PWR_GO", "EXH_ACTIVE.EXH_EN_N_FLD"}},
      {"_R20_TASK_11", {"DROOP.SAMPLE_LSS_LD_OR", "DRVR_SCALE.SELF_PWR_R", "EXH_ACTIVE.EXH_N_FLD"}},
      {"_R40_TASK_20", {"OSPD.SPEED_HOLD", "IFACE_OUT_SPEED.SPEED_HOLD", "OSPD.HOLD_RST"}},
      {"_R80_TASK_48", {"OSPD.REF_CHK", "OSPD.LP_DSBL", "OSPD.EXT_DSBL_OR", "OSPD.EXT_DISBALE", "OSPD.OR_DISABLE",
                        "OSPD.OSPD_DMD_EXT", "OSPD.NAND_TEST", "IFACE_OUT_SPEED.OSPD_TRIP_EN", "OSPD.OSPD_DMD_INT",
                        "OSPD.OSPD_DMD_OR", "OSPD.DISABLED", "OSPD.OSPD_PLS"}},
      {"_R160_TASK_108", {"OSPD.PERMISSIVE", "IFACE_OUT_SPEED.OST_PERMISSIVE", "OSPD.CONTACT", "OSPD.PLS_ON",
                          "OSPD.NOT_ACTV", "OSPD.PLS_OFF", "OSPD.LATCH_DMD", "OSPD.AND_OK", "OSPD.NO_OST_CONT",
                          "OSPD.CONT_PLS_DIS", "OSPD.DISABLE_OST", "OSPD.ENABLE_EXT_OST", "OSPD.ENABLE_INT_OST",
                          "OSPD.ENABLE_EXT_OST_OS", "OSPD.ENABLE_INT_OST_OS", "OSPD.NOT_REDUCED", "OSPD.SP_MIN",
                          "OSPD.OSPD_SP", "OSPD.RST_HOLD"}},
      {"_R160_TASK_134", {"DRVR_SCALE.IDL_OR_RATED", "DRVR_SCALE.SELFPWRACT_OK:IN_3!", "IFACE_IN_VLV.SELFPWR_TDLY",
                          "DRVR_SCALE.SLF_PWR_DLY_A", "DRVR_SCALE.SLF_PWR_PCT", "DRVR_SCALE.SLF_PWR_HYST"}},
      {"_R160_TASK_137", {"TUTORIAL.A_TUNABLE", "VLV_CNTRL.HP_MAX_MAP_LIM", "VLV_CNTRL.NOT_MANUAL",
                          "VLV_CNTRL.HP_MAP_LIMIT", "VLV_CNTRL.HP_LIM_CNTRL", "VLV_CNTRL.HP_RAT_LIM_CNTRL",
                          "VLV_CNTRL.LP_MAP_LIM", "VLV_CNTRL.LP_LIM_CNTRL", "VLV_CNTRL.LP_RAT_LIM_CNTRL"}},
  });
  // The copies of the valve-control status are the last lines of their task
  // function.
  int last_137 = 0;
  // Finds the highest index in the task function. With indices 3, 7 and 9 the result is 9, and the
  // step checked next must stand at 9.
  for (const auto& [step, where] : at)
    if (where.first == "_R160_TASK_137") last_137 = std::max(last_137, where.second);
  // Only the index is compared here; the row above is what ties the step to its task function.
  EXPECT_EQ(at.at("VLV_CNTRL.LP_RAT_LIM_CNTRL").second, last_137);
}

TEST_F(Tc10Whole, TunablesAndFixedInputs) {
  ASSERT_TRUE(report.ok());
  const auto pins = test_support::linked_pins();
  test_support::expect_saved_tunables(pins, {
      {"DRVR_SCALE.SELF_PWR_R.R_SP_1", 10, 0.5, 1000},
      {"DRVR_SCALE.SELF_PWR_R.R_SP_2", 10000, 0.5, 30000},
      {"DRVR_SCALE.SLF_PWR_HYST.IN_2", 0.1, 0, 1},
      {"IFACE_IN_VLV.SELFPWR_TDLY.IN", 60, 5, 50000},
  });
  // The rows above hold plain numbers, which do not show that this delay is an integer pin.
  EXPECT_EQ(pins.at("IFACE_IN_VLV.SELFPWR_TDLY.IN")->type, VarType::Int);
  ASSERT_TRUE(pins.at("DRVR_SCALE.DUAL_COIL.CTRL")->tunable);
  EXPECT_EQ(pins.at("DRVR_SCALE.DUAL_COIL.CTRL")->init, 0);
  // Saved constant: kept with the saved values, not tunable.
  const PinDecl& lp_no = *pins.at("OSPD.LP_DSBL.NO");
  // Saved and tunable are separate flags, so both are checked: the first must be set and the
  // second clear.
  EXPECT_TRUE(lp_no.saved);
  EXPECT_FALSE(lp_no.tunable);
  EXPECT_EQ(lp_no.init, 0);
  // The overspeed sheet has no tunables: its one-shots are fixed at 0.5 s.
  for (const auto& [name, p] : pins)
    if (name.rfind("OSPD.", 0) == 0) {
      // The prefix is matched at the front only and includes the dot, so
      // IFACE_OUT_SPEED.OSPD_TRIP_EN does not count as a pin of this sheet.
      EXPECT_FALSE(p->tunable) << name;
    }
  // These lookups throw if a one-shot is gone, which also proves that the loop above had pins of
  // this sheet to look at.
  EXPECT_FLOAT_EQ(static_cast<float>(pins.at("OSPD.ENABLE_EXT_OST_OS.DLY_TIME")->init), 0.5f);
  EXPECT_FLOAT_EQ(static_cast<float>(pins.at("OSPD.ENABLE_INT_OST_OS.DLY_TIME")->init), 0.5f);
}

}  // namespace
