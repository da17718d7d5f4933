// The speed-PID, valve-driver and driver-configuration sheets in the whole
// application: the stubs they still read, the task functions and order of
// their pieces, and their tunables and fixed inputs.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/application/link_checks.h"

namespace {

// The files that declare these sheets' blocks.
const std::vector<std::string> kOwnFiles = {"speed/spd_ctrl.cpp", "speed/spd_cltr.cpp",  "speed/freq.cpp",
    "speed/hp_driver.cpp", "speed/hp2_driver.cpp", "speed/lp_driver.cpp",
    "speed/drvr_scale.cpp", "speed/act1adjust.cpp", "speed/act2adjust.cpp",
    "speed/actlpadjust.cpp", "speed/adjust_points.h", "speed/c_driver.cpp",
    "analog_out/act_mux.cpp"};

using Whole = test_support::WholeAppLink;

// With an empty list, "exactly these" means none. The list is where a stub read by one of the
// files in kOwnFiles would have to be entered, and an entry has to go again once a real sheet
// supplies the pin.
TEST_F(Whole, LinksAndReadsExactlyTheseStubs) {
  ASSERT_TRUE(report.ok());
  // Pins of sheets not built yet (the neighbours' sheets), each one that these
  // sheets read.
  test_support::expect_stubs_read_by(report, kOwnFiles, {
  });
}

// Each piece runs in its task function, in the order of the pass: the speed
// PID before the S select, the select before the ratio limiter, the HP and
// HP2 paths and the LP bias, then the LP path and the in-control flags.
TEST_F(Whole, PiecesRunInTheirTaskFunctionsInPassOrder) {
  ASSERT_TRUE(report.ok());
  const auto at = test_support::pass_order_positions();  // step -> task function, index
  // A name with a colon is one step of a block whose work is split, and the steps can run at
  // different rates: HP2_DRIVER.HP2_USED:V1B runs in _R10_TASK_15 but HP2_DRIVER.HP2_USED:OFF_CALC
  // in _R160_TASK_89, and FREQ.ARM_CF runs at R160 while FREQ.ARM_CF:ENABLED runs at R80. Moving
  // such a block means looking after each of its steps, as the slow result is what the fast step
  // works with until the next slow pass.
  test_support::expect_in_order(at, {
      {"_R10_TASK_10", {"SPD_CTRL.SPD_CNTL_ACT", "SPD_CTRL.ABORT", "FREQ.ISO_BUS_DROOP", "FREQ.DROOP",
                        "IFACE_IN_SPEED.NOT_DROOP_CTRL", "SPD_CTRL.NO_TEST", "SPD_CTRL.PROC_OPTI",
                        "SPD_CTRL.ISO_TO_DROOP"}},
      {"_R10_TASK_11", {"IFACE_IN_SPEED.UTIL_TIE", "IFACE_IN_SPEED.TIE_OPN", "SPD_CTRL.FREQ_DIS_OS",
                        "SPD_CTRL.SP_MODE_TRANSFER", "IFACE_IN_SPEED.DROOP_CTRL", "SPD_CTRL.DROOP_VAL",
                        "SPD_CTRL.SPD_PID", "IFACE_IN_VLV.SPD_PID", "FREQ.ISOCH", "IFACE_OUT_LOAD.ISOCH_CTRL",
                        "FREQ.SPD_CTRL", "SPD_CTRL.XFER_OS_AND"}},
      {"_R10_TASK_13", {"HP_DRIVER.USE_MAX_S_PROT", "HP_DRIVER.MAX_HP_RATE_LIM", "HP_DRIVER.HP_MAX_S_LIM",
                        "HP_DRIVER.S_LSS", "IFACE_OUT_VLV.ACT_LSS_SEL_1"}},
      {"_R10_TASK_15", {"IFACE_IN_VLV.HP_DMD", "HP_DRIVER.HP_LSS", "HP_DRIVER.LINEARIZE", "HP_DRIVER.HP_ACT",
                        "DRVR_SCALE.SELF_PWR", "DRVR_SCALE.DUAL_COIL", "IFACE_OUT_VLV.HP_DMD",
                        "HP2_DRIVER.HP2_USED:V1B", "HP2_DRIVER.V1B_MAX", "HP2_DRIVER.OR_USED:HP2",
                        "IFACE_OUT_VLV.HP2_DMD", "IFACE_IN_VLV.LP_DMD", "LP_DRIVER.XT_LP_BIAS"}},
      {"_R10_TASK_16", {"LP_DRIVER.LP_DMD", "LP_DRIVER.LP_SD", "LP_DRIVER.A_LIMITER", "LP_DRIVER.OR_USED:LP",
                        "IFACE_OUT_VLV.LP_DMD"}},
      {"_R10_TASK_20", {"IFACE_OUT_VLV.LP_SD_LSS"}},
      {"_R10_TASK_22", {"IFACE_OUT_VLV.HP_LSS_SEL_2", "LP_DRIVER.TURB_TYPE", "LP_DRIVER.RATIO_LIM_CNTRL", "LP_DRIVER.FULL_DCPL_P_CNTL"}},
      {"_R10_TASK_23", {"BO_MUX.ISOCH_CTRL"}},
      {"_R10_TASK_24", {"IFACE_OUT_VLV.HP_LSS_SEL_1"}},
      {"_R20_TASK_12", {"HP_DRIVER.DISABLE_P_COMP"}},
      {"_R40_TASK_16", {"SPD_CTRL.OTHER_EN", "SPD_CTRL.SPD_REF", "SPD_CTRL.NEAR_MAXGV"}},
      {"_R40_TASK_20", {"HP_DRIVER.P_COMP_CRV", "HP_DRIVER.P_COMP_MULT", "HP_DRIVER.P_COMP_ALM_AND"}},
      {"_R80_TASK_12", {"FREQ.CONTACT", "FREQ.OR_ENABLE", "FREQ.ARM_CF:ENABLED", "FREQ.FREQ_ARMD", "FREQ.FREQ_DISARMED"}},
      {"_R80_TASK_14", {"BO_MUX.FREQ_ARMD"}},
      {"_R80_TASK_26", {"HP_DRIVER.NOT_RST_SEQ", "HP_DRIVER.RESET_MAX_LIM", "IFACE_IN_VLV.HP_STRK_ENBL",
                        "HP_DRIVER.YES_PLS"}},
      {"_R160_TASK_2", {"ACT_MUX.HP2_AO"}},
      {"_R160_TASK_57", {"SPD_CTRL.ENA_OFF", "SPD_CTRL.RATED_UP_WND", "SPD_CTRL.FREQ_BIAS", "SPD_CTRL.INV_MX_SPD",
                         "SPD_CTRL.TEST_FREQ"}},
      {"_R160_TASK_77", {"C_DRIVER.C4B"}},
      {"_R160_TASK_80", {"HP_DRIVER.P_1", "HP_DRIVER.REV_GAIN", "HP_DRIVER.STRK_LTCH", "LP_DRIVER.REV_ACTING",
                         "LP_DRIVER.MAX_VLV"}},
      {"_R160_TASK_89", {"FREQ.ARM_CF", "FREQ.INHIB", "HP2_DRIVER.NO_HP2", "HP2_DRIVER.GAIN",
                         "IFACE_IN_VLV.HP2_USED", "HP2_DRIVER.HP2_USED:OFF_CALC", "HP2_DRIVER.OR_USED",
                         "HP2_DRIVER.REV_SP"}},
      {"_R160_TASK_126", {"ACT1ADJUST.S1", "ACT1ADJUST.S22", "ACT2ADJUST.S1", "ACT2ADJUST.S24", "ACTLPADJUST.S24"}},
  });
}

// One expected pin. The min and max columns count only for tunable numbers; in rows for flags and
// constants they are zeros that fill the columns and are compared with nothing.
struct PinRow {
  const char* name;
  VarType type;
  bool tunable;  // else a saved constant
  double init, min, max;
};
constexpr VarType A = VarType::Real, B = VarType::Bool, I = VarType::Int;

// Rows are looked up by name, so their order is free. Similar rows are not interchangeable: of the
// five delays starting at 0.09, GEN_OP_OS may go up to 0.3 and the other four only to 0.12. Some
// values start on their own lower limit, such as RATED_WND.IN_2 at 0.01 and P_COMP_MULT.R_SP_1 at
// 0.001, and can therefore only be raised.
const PinRow kPins[] = {
    {"SPD_CTRL.ENA_FREQ_TEST.DLY_TIME", A, true, 300, 30, 1200},
    {"SPD_CTRL.TEST_FREQ.TUNE", A, true, 100, 1, 20000},
    {"SPD_CTRL.FREQ_BIAS.TUNE", A, true, 0, -100, 100},
    {"SPD_CTRL.RATED_WND.IN_2", A, true, 0.01, 0.01, 0.03},
    {"SPD_CTRL.RST_OS.DLY_TIME", A, true, 0.04, 0, 1},
    {"SPD_CTRL.ISO_TO_DROOP.DLY_TIME", A, true, 0.09, 0.04, 0.12},
    {"SPD_CTRL.FREQ_DIS_OS.DLY_TIME", A, true, 0.09, 0.04, 0.12},
    {"SPD_CTRL.TIE_OP_OS.DLY_TIME", A, true, 0.09, 0.04, 0.12},
    {"SPD_CTRL.FREQ_ARM_OS.DLY_TIME", A, true, 0.09, 0.04, 0.12},
    {"SPD_CTRL.GEN_OP_OS.DLY_TIME", A, true, 0.09, 0.04, 0.3},
    {"SPD_CTRL.ON_RATIO_OS.DLY_TIME", A, true, 0.06, 0, 1},
    {"SPD_CTRL.OFF_RATIO_OS.DLY_TIME", A, true, 0.06, 0, 1},
    {"SPD_CTRL.SPD_CNTL_ACT.DLY_TIME", A, true, 0.06, 0, 1},
    {"SPD_CTRL.SPD_SW_DLY.DLY_TIME", A, true, 0.5, 0, 10},
    {"SPD_CTRL.SPD_SW_DLY.NEG_DTIME", A, true, 0, 0, 10},
    {"SPD_CTRL.SP_DLY.DLY_TIME", A, true, 0.5, 0, 10},
    {"SPD_CTRL.SP_DLY.NEG_DTIME", A, true, 0, 0, 10},
    {"SPD_CTRL.NEAR_MAXGV.IN_2", A, true, 0.1, 0, 10},
    {"SPD_CTRL.NEAR_MAXGV.HYSTER", A, true, 2, -10, 10},
    {"SPD_CTRL.SPD_PID.THRESH", A, true, 100, 0, 110},
    {"SPD_CTRL.SPD_PID.LSS_HSS", I, true, 1, 0, 2},
    {"SPD_CTRL.SPD_PID.P_PI_PID", I, true, 3, 1, 3},
    {"SPD_CTRL.DIS_AUX_TRIG.IN_1", B, false, 1, 0, 0},
    {"SPD_CTRL.OTHER_EN_CTL.IN_2", B, false, 0, 0, 0},
    {"SPD_CTRL.UTIL_OPEN.IN_2", B, false, 1, 0, 0},
    {"SPD_CTRL.USE_FRC.CTRL", B, false, 1, 0, 0},
    {"SPD_CTRL.USE_FRC.NC", B, false, 1, 0, 0},
    {"SPD_CTRL.FREQ_BIAS.ENBL_ENTER", B, false, 1, 0, 0},
    {"SPD_CTRL.TEST_FREQ.ENBL_ENTER", B, false, 1, 0, 0},
    {"FREQ.OR_ENABLE.IN_3", B, false, 0, 0, 0},
    {"FREQ.OR_DISABLE.IN_3", B, false, 0, 0, 0},
    {"HP_DRIVER.MAX_HP_RATE_LIM.RATE_UP", A, true, 1, 0.1, 5},
    {"HP_DRIVER.MAX_HP_RATE_LIM.RATE_DN", A, true, 1, 0.1, 5},
    {"HP_DRIVER.OFF_RATIO_ONE_SHOT.DLY_TIME", A, true, 0.01, 0, 0.1},
    {"HP_DRIVER.P_1.IN", A, true, 1, 0, 20000},
    {"HP_DRIVER.P_5.IN", A, true, 5, 0, 20000},
    {"HP_DRIVER.P_1_ADD.IN_2", A, true, 0.0001, 0, 0.1},
    {"HP_DRIVER.P_5_ADD.IN_2", A, true, 0.0001, 0, 0.1},
    {"HP_DRIVER.MULT_1.IN", A, true, 1, 0.5, 1.5},
    {"HP_DRIVER.MULT_5.IN", A, true, 1, 0.5, 1.5},
    {"HP_DRIVER.P_COMP_MULT.R_SP_1", A, true, 0.001, 0.001, 1},
    {"HP_DRIVER.MIN_XY.IN", A, true, -10, -110, 110},
    {"HP_DRIVER.USE_MAX_S_PROT.IN_6", B, true, 1, 0, 0},
    {"HP_DRIVER.RST_STRK.IN_5", B, true, 0, 0, 0},
    {"LP_DRIVER.SD_RATE.ENBL", B, true, 1, 0, 0},
    {"LP_DRIVER.LD_RJCT.ENBL", B, true, 1, 0, 0},
    {"LP_DRIVER.LIM_MIN_RATE.ENBL", B, true, 1, 0, 0},
    {"DRVR_SCALE.DUAL_COIL.CTRL", B, true, 0, 0, 0},
    {"IFACE_IN_VLV.HP_STRK_ENBL.IN", B, true, 0, 0, 0},
    {"IFACE_IN_VLV.HP_STRK_DISBL.IN", B, true, 0, 0, 0},
    {"ACT1ADJUST.S1.IN", A, true, 0, -5, 110},
    {"ACT1ADJUST.S2.IN", A, true, 0, -5, 110},
    {"ACT2ADJUST.S11.IN", A, true, 50, -5, 110},
    {"ACTLPADJUST.S22.IN", A, true, 100, -5, 110},
    {"C_DRIVER.C4B.IN", I, true, 5, 1, 5},
};

TEST_F(Whole, TunablesAndFixedInputsAreSavedWithTheirLimits) {
  ASSERT_TRUE(report.ok());
  const LoadedApp* app = loaded_app();
  for (const PinRow& r : kPins) {
    SCOPED_TRACE(r.name);
    const auto it = app->pins.find(r.name);
    // A missing pin ends the whole test here, since the iterator is dereferenced next; rows after
    // it then go unchecked until the name is put right.
    ASSERT_NE(it, app->pins.end());
    const PinDecl* p = it->second.second;
    EXPECT_TRUE(p->named);
    EXPECT_TRUE(p->saved);
    EXPECT_EQ(p->type, r.type);
    EXPECT_EQ(p->tunable, r.tunable);
    // Both sides are narrowed to float because a decimal such as 0.09 has different values in
    // single and double precision; a start value kept in either form then matches the table. The
    // limits below are compared without narrowing, so they must be written exactly as declared.
    EXPECT_EQ(static_cast<float>(p->init), static_cast<float>(r.init));
    // The limits hang on a separate pointer, which is required only of tunable numbers. For flags
    // and saved constants it is not touched, whether or not it is set.
    if (r.tunable && r.type != VarType::Bool) {
      ASSERT_NE(p->extra, nullptr);
      EXPECT_EQ(p->extra->min, r.min);
      EXPECT_EQ(p->extra->max, r.max);
    }
  }
  // 66 adjustment points, each S(2k-1) = S(2k) = 10 (k - 1).
  int points = 0;
  for (const char* sheet : {"ACT1ADJUST", "ACT2ADJUST", "ACTLPADJUST"})
    for (int n = 1; n <= 22; ++n) {
      const auto it = app->pins.find(std::string(sheet) + ".S" + std::to_string(n) + ".IN");
      ASSERT_NE(it, app->pins.end());
      // The integer division must come before the multiplication, as it is what gives two
      // neighbouring points the same value: n = 1 and 2 give 0, n = 11 gives 10 / 2 = 5 and so 50,
      // and n = 22 gives 21 / 2 = 10 and so 100. This agrees with the S11 and S22 rows of the
      // table. Without the inner parentheses n = 2 would give 5. Multiples of ten are exact in
      // floating point, so no tolerance is needed.
      EXPECT_EQ(it->second.second->init, 10.0 * ((n - 1) / 2));
      ++points;
    }
  // Three sheets of 22 points make 66. As a missing pin has already ended the test, this guards
  // the loops themselves: dropping a sheet or shortening the range shows up here.
  EXPECT_EQ(points, 66);
}

}  // namespace
