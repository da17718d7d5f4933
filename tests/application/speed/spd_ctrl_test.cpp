// The speed-PID, valve-driver and driver-configuration sheets in the whole
// application: the stubs they still read, the task functions and order of
// their pieces, and their tunables and fixed inputs.
//
// Speed PID sheet and frequency control on the bench: the reset pulses, the
// setpoint transfer at breaker events, arming, the zero test limit, the
// withdrawal below maximum governor, and a speed error reaching the HP demand
// in one pass; the self-tuning PID block's record limits.
//
// The droop-source, entered-load, manual valve-demand and speed tuning sheets
// in the whole application: the stubs they still read, the task functions and
// order of their pieces, and their tunables and fixed inputs.
//
// Speed PID tuning requests and tuner settings, on the bench stepped in whole
// frames.
//
// The auto-tune supervision block on the bench: its texts and flags over a
// scripted tuning run, the settling and noise checks, the fault latch and the
// held fault code.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "blocks/names.h"
#include "blocks/pid_opti_block.h"
#include "executive/link.h"
#include "support/link_checks.h"
#include "tests/application/ratio/ratio.h"
#include "tests/application/speed/speed.h"

namespace {

using Whole = test_support::WholeAppLink;

// Each piece runs in its task function, in the order of the pass: the speed
// PID before the S select, the select before the ratio limiter, the HP and
// HP2 paths and the LP bias, then the LP path and the in-control flags.
TEST_F(Whole, PiecesRunInTheirTaskFunctionsInPassOrder) {
  ASSERT_TRUE(report.ok());
  const auto at = test_support::pass_order_positions();  // step -> task function, index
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

struct PinRow {
  const char* name;
  VarType type;
  bool tunable;  // else a saved constant
  double init, min, max;
};
constexpr VarType A = VarType::Real, B = VarType::Bool, I = VarType::Int;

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
    ASSERT_NE(it, app->pins.end());
    const PinDecl* p = it->second.second;
    EXPECT_TRUE(p->named);
    EXPECT_TRUE(p->saved);
    EXPECT_EQ(p->type, r.type);
    EXPECT_EQ(p->tunable, r.tunable);
    EXPECT_EQ(static_cast<float>(p->init), static_cast<float>(r.init));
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
      EXPECT_EQ(it->second.second->init, 10.0 * ((n - 1) / 2));
      ++points;
    }
  EXPECT_EQ(points, 66);
}

}  // namespace

namespace {

constexpr RateGroup R10 = RateGroup::R10, R80 = RateGroup::R80, R160 = RateGroup::R160;

// The frequency-test command as the speed interface sheet gives it: a 160 ms
// copy of its stored input.
void freq_test_command(AppDecl& app) {
  PassSeq q{RateGroup::R160, 1, 100};
  app.sheet("IFACE_IN_SPEED").add<BName>("FREQ_DELTA_TEST", q);
}

// Speed 3000 rpm at a reference of 3000 rpm, test limit 4000 rpm, gains set;
// nothing else takes part in the selects.
struct PidBench {
  Tc1Bench b{freq_test_command};
  PidBench() {
    b.neutral();
    b.set("IFACE_IN_SPEED.OST_LIMIT.A_NAME", 4000);
    b.set("IFACE_IN_SPEED.SPEED.A_NAME", 3000);
    b.set("IFACE_OUT_SPEED.SPD_REF.A_NAME", 3000);
    // Off-line gains P 2, I 1, D 1 with no ratio factor.
    b.set("SPD_DYN.P_OFFLINE.SAMP_TUNE", 2);
    b.set("SPD_DYN.I_OFFLINE.SAMP_TUNE", 1);
    b.set("SPD_DYN.D_OFFLINE.SAMP_TUNE", 1);
    b.set("SPD_DYN.P_GAIN_ADJ_A_SW.A_SW", 1);
    b.run_ms(1000);  // power-up pulses (arming, first passes) are over
  }
  // 10 ms passes of `pin` until it rises (at most n); the pass index, -1 if never.
  int rises_after(const std::string& pin, int n) {
    for (int k = 0; k < n; ++k) {
      b.run_passes(R10);
      if (b.get(pin) == 1) return k;
    }
    return -1;
  }
  // Rising edges of `pin` over n passes of 10 ms.
  int pulses(const std::string& pin, int n) {
    int edges = 0;
    double prev = b.get(pin);
    for (int k = 0; k < n; ++k) {
      b.run_passes(R10);
      const double now = b.get(pin);
      edges += now == 1 && prev == 0;
      prev = now;
    }
    return edges;
  }
};

struct SpeedPid : ::testing::Test {
  PidBench p;
  Tc1Bench& b = p.b;
};

void ResetPulsesAndSetpointTransfer(PidBench& p) {
  Tc1Bench& b = p.b;
  // Both breakers closing: one pulse, not repeated while they stay closed;
  // during it the PID's setpoint is its process value plus droop.
  b.set("IFACE_IN_SPEED.BOTH_BRKRS.B_NAME", 1);
  b.run_passes(R10);
  EXPECT_EQ(b.get("SPD_CTRL.RST_OS.ONE_SHOT"), 1);
  EXPECT_EQ(b.get("SPD_CTRL.ERR_ZERO.A_SW"), b.get("SPD_CTRL.PROC_OPTI_ADD.ADD"));
  EXPECT_EQ(b.get("SPD_CTRL.RST_OS_OR.OR"), 1);
  EXPECT_EQ(p.pulses("SPD_CTRL.RST_OS.ONE_SHOT", 100), 0);
  b.set("IFACE_IN_SPEED.BOTH_BRKRS.B_NAME", 0);
  b.run_ms(200);

  // A load rejection that keeps forcing: one pulse, 0.04 s after it starts.
  b.set("LOAD_REJECT.FORCE.LATCH_R", 1);
  EXPECT_EQ(p.rises_after("SPD_CTRL.RST_OS.ONE_SHOT", 20), 4);
  EXPECT_EQ(p.pulses("SPD_CTRL.RST_OS.ONE_SHOT", 100), 0);

  // Generator breaker opening wins over a tie one-shot in the same pass.
  b.set("SPD_SETPT.MIN_REF.A_MIN", 2900);
  b.set("SPD_SETPT.SPD_LAG.LAG_2", 2950);
  b.set("IFACE_OUT_LOAD.TIE_OP_OS.B_NAME", 1);
  b.set("IFACE_OUT_LOAD.GEN_OP_OS.B_NAME", 1);
  b.run_passes(R10);
  EXPECT_EQ(b.get("SPD_CTRL.TIE_OP_OS_AND_OR.OR"), 1);
  EXPECT_EQ(b.get("SPD_CTRL.SP_MODE_TRANSFER.INT_SEL"), 3);
  EXPECT_EQ(b.get("SPD_CTRL.SP_MODE_TRANSFER.A_MUX_HSS"), 2900);
  EXPECT_FLOAT_EQ(b.get("SPD_CTRL.SP_OPTI.A_NAME"), 2900 * (100.0f / 4000));
  b.run_ms(100);  // the one-shots of 0.09 s are over
  EXPECT_EQ(b.get("SPD_CTRL.SP_MODE_TRANSFER.INT_SEL"), 0);
  EXPECT_EQ(b.get("SPD_CTRL.SP_MODE_TRANSFER.A_MUX_HSS"), 3000);
}

void ArmingWithArmDisarmConfigured(PidBench& p) {
  Tc1Bench& b = p.b;
  EXPECT_EQ(b.get("IFACE_OUT_LOAD.FREQ_ARMD.B_NAME"), 1);  // not configured: always armed
  b.set("CNFG_CHECK.ARM_DISARM.AND", 1);
  b.run_ms(400);
  EXPECT_EQ(b.get("FREQ.FREQ_ARMD.B_SW"), 0);
  const struct {
    int arm, disarm;
    int armed;
  } steps[] = {{1, 0, 1}, {0, 0, 1}, {0, 1, 0}, {0, 0, 0}, {1, 1, 0}, {0, 0, 0}};
  for (const auto& s : steps) {
    SCOPED_TRACE(testing::Message() << s.arm << s.disarm);
    b.set("IFACE_IN_LOAD.FREQ_EN.B_NAME", s.arm);
    b.set("IFACE_IN_LOAD.FREQ_DIS.B_NAME", s.disarm);
    b.run_passes(R80);
    EXPECT_EQ(b.get("IFACE_OUT_LOAD.FREQ_ARMD.B_NAME"), s.armed);
    EXPECT_EQ(b.get("IFACE_OUT_LOAD.FREQ_DISARMED.B_NAME"), !s.armed);
  }
  // An isolated generator set that is disarmed runs in droop.
  b.set("IFACE_IN_LOAD.GEN_BRKR.B_NAME", 1);
  b.set("BRKR_LOGIC.TIE_OPEN.NOT", 1);
  b.set("CNFG_CHECK.GEN_SET.B_NAME", 1);
  b.run_ms(400);
  EXPECT_EQ(b.get("FREQ.DROOP.OR"), 1);
  EXPECT_EQ(b.get("IFACE_IN_SPEED.DROOP_CTRL.B_NAME"), 1);
  EXPECT_EQ(b.get("FREQ.ISOCH.AND"), 0);
  b.set("IFACE_IN_LOAD.FREQ_EN.B_NAME", 1);
  b.run_ms(200);
  EXPECT_EQ(b.get("FREQ.DROOP.OR"), 0);
  EXPECT_EQ(b.get("FREQ.ISOCH.AND"), 1);
  EXPECT_EQ(b.get("IFACE_OUT_LOAD.ISOCH_CTRL.B_NAME"), 1);
}

void ZeroTestLimitGivesHugeValuesButNoFault(PidBench& p) {
  Tc1Bench& b = p.b;
  b.set("IFACE_IN_SPEED.OST_LIMIT.A_NAME", 0);
  b.run_ms(1000);
  EXPECT_EQ(b.get("SPD_CTRL.INV_MX_SPD.DIVIDE"), 1e34f);
  EXPECT_EQ(b.get("SPD_CTRL.PROC_OPTI.A_NAME"), 3000 * 1e34f);
  EXPECT_EQ(b.get("SPD_CTRL.SPD_PID.OPTI_FAULT"), 0);
  const double out = b.get("SPD_CTRL.SPD_PID.PID_OPTI");
  EXPECT_TRUE(std::isfinite(out));
  EXPECT_GE(out, -1);
  EXPECT_LE(out, 101);
}

void WithdrawnWhileAnotherControllerIsEnabledBelowMaximumGovernor(PidBench& p) {
  Tc1Bench& b = p.b;
  b.set("IFACE_IN_SPEED.MAX_GOV.A_NAME", 3100);
  b.set("IFACE_OUT_SPEED.SPD_REF.A_NAME", 3095);
  b.run_ms(400);
  ASSERT_EQ(b.get("SPD_CTRL.NEAR_MAXGV.A_COMPARE"), 1);
  b.set("AUX_ACTIVE.AUX_EN_N_FLD.AND", 1);
  // The on-delay counts 0.01 s per pass in single precision up to 0.5 s.
  int expected = 1;
  for (float t = 0.0f; t < 0.5f; t = t + 0.01f) ++expected;
  EXPECT_EQ(p.rises_after("SPD_CTRL.DIS_AUX_TRIG.AND", 100) + 1, expected);
  EXPECT_EQ(b.get("SPD_CTRL.SPD_PID_SW.A_SW"), 101);
  EXPECT_EQ(b.get("IFACE_IN_VLV.SPD_PID.A_NAME"), 101);
  EXPECT_EQ(b.get("IFACE_OUT_SPEED.SPD_PID_LSS.A_NAME"), 101);
  b.set("IFACE_OUT_SPEED.SPD_REF.A_NAME", 3099.95);
  b.run_ms(200);
  EXPECT_EQ(b.get("SPD_CTRL.NEAR_MAXGV.A_COMPARE"), 0);
  EXPECT_EQ(b.get("SPD_CTRL.SPD_PID_SW.A_SW"), b.get("SPD_CTRL.SPD_PID.PID_OPTI"));
  EXPECT_NE(b.get("SPD_CTRL.SPD_PID_SW.A_SW"), 101);
}

void FrequencyTestOnlyInDroopAndUpToRatedPlusTheWindow(PidBench& p) {
  Tc1Bench& b = p.b;
  b.set("CNFG_SETPT.RATED.A_NAME", 3000);  // window 30 rpm
  b.set("IFACE_IN_SPEED.FREQ_DELTA_TEST.IN", 1);
  b.run_ms(400);
  EXPECT_EQ(b.get("SPD_CTRL.RATED_UP_WND.ADD"), 3030);
  EXPECT_EQ(b.get("SPD_CTRL.RATED_DW_WND.ADD"), 2970);
  EXPECT_EQ(b.get("SPD_CTRL.ENA_FREQ_TEST.ONE_SHOT"), 0);  // not in droop
  b.set("BRKR_LOGIC.BOTH_BRKRS.AND", 1);
  b.run_ms(400);
  EXPECT_EQ(b.get("FREQ.DROOP.OR"), 1);
  EXPECT_EQ(b.get("SPD_CTRL.ENA_FREQ_TEST.ONE_SHOT"), 0);  // the request came before droop

  // A new request in droop starts the test with the bias at 0 and the test
  // speed at rated.
  b.set("IFACE_IN_SPEED.FREQ_DELTA_TEST.IN", 0);
  b.run_ms(400);
  b.set("IFACE_IN_SPEED.FREQ_DELTA_TEST.IN", 1);
  b.set("SPD_CTRL.FREQ_BIAS.TUNE", 7);
  b.set("SPD_CTRL.TEST_FREQ.TUNE", 50);
  b.run_ms(400);
  EXPECT_EQ(b.get("SPD_CTRL.ENA_FREQ_TEST.ONE_SHOT"), 1);
  EXPECT_EQ(b.get("SPD_CTRL.FREQ_BIAS.SAMP_TUNE"), 0);
  EXPECT_EQ(b.get("SPD_CTRL.TEST_FREQ.SAMP_TUNE"), 3000);
  b.set("SPD_CTRL.FREQ_BIAS.TUNE", 12);
  b.set("IFACE_IN_SPEED.SPEED.A_NAME", 3030);  // at the upper window: the test goes on
  b.run_ms(400);
  EXPECT_EQ(b.get("SPD_CTRL.ENA_FREQ_TEST.ONE_SHOT"), 1);
  EXPECT_EQ(b.get("SPD_CTRL.FREQ_TEST.A_SW"), 3042);  // speed + bias
  EXPECT_FLOAT_EQ(b.get("SPD_CTRL.PROC_OPTI.A_NAME"), 3042 * (100.0f / 4000));  // no deadband
  b.set("IFACE_IN_SPEED.SPEED.A_NAME", 3030.5);  // above it: ended
  b.run_passes(R10);
  EXPECT_EQ(b.get("SPD_CTRL.ABORT.NOT"), 1);
  EXPECT_EQ(b.get("SPD_CTRL.ENA_FREQ_TEST.ONE_SHOT"), 0);
  EXPECT_EQ(b.get("SPD_CTRL.FREQ_TEST.A_SW"), 3030.5f);
}

// The edge cases of the speed controller, each on a fresh bench.
const struct {
  const char* name;
  void (*run)(PidBench&);
} kEdgeCases[] = {
    {"ResetPulsesAndSetpointTransfer", ResetPulsesAndSetpointTransfer},
    {"ArmingWithArmDisarmConfigured", ArmingWithArmDisarmConfigured},
    {"ZeroTestLimitGivesHugeValuesButNoFault", ZeroTestLimitGivesHugeValuesButNoFault},
    {"WithdrawnWhileAnotherControllerIsEnabledBelowMaximumGovernor", WithdrawnWhileAnotherControllerIsEnabledBelowMaximumGovernor},
    {"FrequencyTestOnlyInDroopAndUpToRatedPlusTheWindow", FrequencyTestOnlyInDroopAndUpToRatedPlusTheWindow},
};

TEST(SpeedPidEdgeCases, Table) {
  for (const auto& c : kEdgeCases) {
    SCOPED_TRACE(c.name);
    PidBench p;
    c.run(p);
  }
}

TEST_F(SpeedPid, SpeedErrorReachesTheHpDemandInTheSamePass) {
  b.run_ms(2000);
  const double before = b.get("IFACE_OUT_VLV.HP_DMD.A_NAME");
  b.set("IFACE_IN_SPEED.SPEED.A_NAME", 2990);  // 10 rpm slow: open
  b.run_passes(R10);
  const double pid = b.get("SPD_CTRL.SPD_PID.PID_OPTI");
  EXPECT_EQ(b.get("HP_DRIVER.S_LSS.SEL_1"), 1);
  EXPECT_EQ(b.get("HP_DRIVER.S_LSS.LSS_BUS"), pid);
  EXPECT_NEAR(b.get("IFACE_OUT_VLV.HP_DMD.A_NAME"), pid, 1e-4);
  EXPECT_GT(b.get("IFACE_OUT_VLV.HP_DMD.A_NAME"), before);
  EXPECT_FLOAT_EQ(b.get("SPD_CTRL.SPD_PID.PROC_ERR"), 0.25f);  // 10 rpm of 4000
}

TEST_F(SpeedPid, RecordTakesTheInputsWithinTheirLimits) {
  const LoadedApp* app = loaded_app();
  ASSERT_NE(app, nullptr);
  const auto it = app->pins.find("SPD_CTRL.SPD_PID.PID_OPTI");
  ASSERT_NE(it, app->pins.end());
  const PidOptiBlock* pid = block_object<PidOptiBlock>(*it->second.first);
  ASSERT_NE(pid, nullptr);
  EXPECT_EQ(pid->vars.DT, 0.01f);
  EXPECT_EQ(*pid->vars.CONTEXT, &pid->pData);
  const struct {
    const char* pin;
    double value;
    float pid_opti_vars::*field;
    float expected;
  } reals[] = {
      {"SPD_DYN.I_OFFLINE.SAMP_TUNE", 100, &pid_opti_vars::I, 50},
      {"SPD_DYN.I_OFFLINE.SAMP_TUNE", 0, &pid_opti_vars::I, 0.00001f},
      {"SPD_DYN.P_OFFLINE.SAMP_TUNE", -2, &pid_opti_vars::P, 0},
      {"SPD_DYN.D_OFFLINE.SAMP_TUNE", 0, &pid_opti_vars::SDR, 0.01f},
      {"SPD_DYN.D_OFFLINE.SAMP_TUNE", 500, &pid_opti_vars::SDR, 100},
      {"OPTI_RATIO.ACT_S_Z.ZMINUS1", 150, &pid_opti_vars::OUT_MV_LMT, 100},
      {"OPTI_RATIO.RESP_TM_S_Z.ZMINUS1", 0, &pid_opti_vars::RESP_TM_LMT, 0.005f},
      {"OPTI_RATIO.VAR1_S_Z.ZMINUS1", 1, &pid_opti_vars::RESTART, 1},
  };
  for (const auto& r : reals) {
    b.set(r.pin, r.value);
    b.run_passes(R10);
    EXPECT_EQ(pid->vars.*r.field, r.expected) << r.pin << " " << r.value;
  }
  // The fast/slow setting driven past the PID's limit of 200.
  b.set("SPD_CTRL.FAST_SLOW_RAMP.P_SP_2", 300);
  b.set("SPD_CTRL.FAST_SLOW_RAMP.R_SP_1", 10000);
  b.set("IFACE_IN_SPEED.ADJ_FAST_SLOW.OUT_2", 1);
  b.run_passes(R160, 2);
  b.run_passes(R10);
  EXPECT_EQ(b.get("SPD_CTRL.FAST_SLOW.A_NAME"), 300);
  EXPECT_EQ(pid->vars.FAST_SLOW, 200);
  const struct {
    const char* pin;
    double value;
    std::int32_t pid_opti_vars::*field;
    std::int32_t expected;
  } ints[] = {
      // Off line without ratio control the process type is SINGLE_VLV.NC.
      {"SPD_CTRL.SINGLE_VLV.NC", 0, &pid_opti_vars::PROC_TYPE, 1},
      {"SPD_CTRL.SINGLE_VLV.NC", 9, &pid_opti_vars::PROC_TYPE, 4},
      {"SPD_CTRL.SPD_PID.LSS_HSS", 7, &pid_opti_vars::LSS_HSS, 2},
      {"SPD_CTRL.SPD_PID.P_PI_PID", 2, &pid_opti_vars::P_PI_PID, 2},
  };
  for (const auto& r : ints) {
    b.set(r.pin, r.value);
    b.run_passes(R10);
    EXPECT_EQ(pid->vars.*r.field, r.expected) << r.pin << " " << r.value;
  }
  // Tuner disabled: ready, no fault; the error is setpoint - process - droop.
  EXPECT_EQ(b.get("SPD_CTRL.SPD_PID.OPTI_STATUS"), 1);
  EXPECT_EQ(b.get("SPD_CTRL.SPD_PID.OPTI_FAULT"), 0);
  EXPECT_FLOAT_EQ(b.get("SPD_CTRL.SPD_PID.PROC_ERR"),
                  b.get("SPD_CTRL.ERR_ZERO.A_SW") - b.get("SPD_CTRL.PROC_OPTI.A_NAME") -
                      b.get("SPD_CTRL.DROOP_OPTI.A_NAME"));
}

}  // namespace

namespace {

using Tc9Whole = test_support::WholeAppLink;

TEST_F(Tc9Whole, PiecesRunInTheirTaskFunctionsInPassOrder) {
  ASSERT_TRUE(report.ok());
  const auto at = test_support::pass_order_positions();  // step -> task function, index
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

TEST_F(Tc9Whole, TunablesAndFixedInputs) {
  ASSERT_TRUE(report.ok());
  const auto pins = test_support::linked_pins();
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
  for (const auto& [pin, value] : switches) {
    const auto it = pins.find(pin);
    ASSERT_NE(it, pins.end()) << pin;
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
  for (const auto& [pin, value] : fixed) {
    const auto it = pins.find(pin);
    ASSERT_NE(it, pins.end()) << pin;
    EXPECT_TRUE(it->second->saved) << pin;
    EXPECT_FALSE(it->second->tunable) << pin;
    EXPECT_EQ(it->second->init, value) << pin;
  }
}

}  // namespace

namespace {

constexpr RateGroup R40 = RateGroup::R40;
constexpr const char* REQUEST = "OPTI_RATIO.TUNE_BOTH_OS.ONE_SHOT";
constexpr const char* RESET = "FORWARD_EN.ACTIVE.B_ACTION";
constexpr const char* ENABLE = "SPD_CTRL.ENA_OPTI.B_ACTION";

// Tuning permitted; nothing else happens. The end pulse that the run time of
// 0 at power-up starts has passed.
struct Tuning : ::testing::Test {
  Tc9Bench b{Tc9Bench::tuning_sheets()};
  void SetUp() override {
    b.set("IFACE_IN_SPEED.OPTI_GAINS.B_NAME", 1);
    b.run_ms(1600);
    ASSERT_EQ(b.get("SPD_CTRL.ONE_SHOT.ONE_SHOT"), 0);
  }
};

TEST_F(Tuning, RequestBlockFollowsItsQualifier) {
  const std::vector<int> request = {0, 1, 1, 0, 0, 1, 1};
  const std::vector<int> reset = {0, 0, 0, 0, 1, 0, 1};
  const struct {
    int q;
    std::vector<int> enable;
  } cases[] = {
      {1, {0, 1, 1, 0, 0, 1, 0}},  // follows the request, drops with a reset
      {2, {0, 1, 1, 1, 0, 1, 0}},  // stored
      {5, {0, 1, 0, 0, 0, 1, 0}},  // one pass on each rising request
      // Stored, within its run time; the flag that qualifier 5 left set with
      // its last request is the stored flag, so the enable is on at once.
      {8, {1, 1, 1, 1, 0, 1, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.q);
    b.set("SPD_CTRL.ENA_OPTI.ACT_Q", c.q);
    for (std::size_t k = 0; k < request.size(); ++k) {
      b.set(REQUEST, request[k]);
      b.set(RESET, reset[k]);
      b.run_passes(R40);
      EXPECT_EQ(b.get(ENABLE), c.enable[k]) << "pass " << k;
      EXPECT_EQ(b.get("SPD_CTRL.ENA_OPTI.ACT_OUT"), c.q);
    }
  }
  // A qualifier outside 1 ... 8 leaves the output as it stands.
  b.set("SPD_CTRL.ENA_OPTI.ACT_Q", 2);
  b.set(RESET, 0);
  b.set(REQUEST, 1);
  b.run_passes(R40);
  b.set("SPD_CTRL.ENA_OPTI.ACT_Q", 0);
  b.set(RESET, 1);
  b.run_passes(R40);
  EXPECT_EQ(b.get(ENABLE), 1);
  EXPECT_EQ(b.get("SPD_CTRL.ENA_OPTI.ACT_OUT"), 0);
}

TEST_F(Tuning, ExpiredRunIsNotRestartedUntilTheEndPulseClearsIt) {
  b.set("SPD_CTRL.ENA_OPTI.D_TIME", 10);
  b.set(REQUEST, 1);  // held throughout
  b.run_passes(R40);
  ASSERT_EQ(b.get(ENABLE), 1);
  int passes = 1;
  while (b.get(ENABLE) != 0 && passes < 400) {
    b.run_passes(R40);
    ++passes;
  }
  EXPECT_NEAR(passes, 251, 1);  // 10 s of 0.04 s passes
  EXPECT_EQ(b.get("SPD_CTRL.ENA_OPTI.R_TIME"), 0);
  for (int k = 0; k < 5; ++k) {
    b.run_passes(R40);
    EXPECT_EQ(b.get(ENABLE), 0);
  }
  EXPECT_EQ(b.get("SPD_CTRL.ONE_SHOT.ONE_SHOT"), 1);
  b.run_ms(1600);  // the 1 s end pulse has cleared the block: the held request runs again
  EXPECT_EQ(b.get(ENABLE), 1);
  EXPECT_GT(b.get("SPD_CTRL.ENA_OPTI.R_TIME"), 9);  // a new 10 s window
}

TEST_F(Tuning, FastSlowSettingMovesInWholeNumbers) {
  b.write("IFACE_IN_SPEED.ADJ_FAST_SLOW.IN_2", 1);  // faster
  b.run_passes(R160, 9);
  EXPECT_NEAR(b.get("SPD_CTRL.FAST_SLOW_RAMP.RAMP"), 52.88, 1e-4);  // 0.32 per pass from 50
  EXPECT_EQ(b.get("SPD_CTRL.FAST_SLOW.A_NAME"), 52);
  EXPECT_EQ(b.get("SPD_CTRL.FAST_SLOW_RAMP.POS_SEL"), 2);
  b.write("IFACE_IN_SPEED.ADJ_FAST_SLOW.IN_1", 1);  // slower as well: towards 0
  b.run_passes(R160);
  EXPECT_EQ(b.get("SPD_CTRL.FAST_SLOW_RAMP.POS_SEL"), 1);
  EXPECT_EQ(b.get("SPD_CTRL.FAST_SLOW_RAMP.MOVING_DN"), 1);
  b.run_passes(R160, 170);
  EXPECT_EQ(b.get("SPD_CTRL.FAST_SLOW.A_NAME"), 0);
  EXPECT_EQ(b.get("SPD_CTRL.FAST_SLOW_RAMP.P_LIM_1"), 1);
}

TEST_F(Tuning, ProcessTypeFromBreakersAndRatioControl) {
  const struct {
    bool both_brkrs, on_ratio;
    int type;
  } cases[] = {{false, false, 1}, {true, false, 2}, {false, true, 3}, {true, true, 4}};
  for (const auto& c : cases) {
    b.set("IFACE_IN_SPEED.BOTH_BRKRS.B_NAME", c.both_brkrs);
    b.set("IFACE_IN_SPEED.ON_RATIO.B_NAME", c.on_ratio);
    b.run_passes(R10);
    EXPECT_EQ(b.get("SPD_CTRL.PROCTYP_SW.I_SW"), c.type);
    EXPECT_EQ(b.get("SPD_CTRL.PROC_TYPE.OUT_1"), c.type);
  }
}

TEST_F(Tuning, TestStartSamplesTheDroopForTheReferenceAndTheMoveLimit) {
  b.set("FREQ.DROOP.OR", 1);
  b.set("DROOP.DROOP.MULTIPLY", 30);  // rpm
  b.set("CNFG_SETPT.OST_LIMIT.A_NAME", 4000);
  b.set("IFACE_IN_SPEED.DRPMV_PCT.A_NAME", 10);
  b.set("IFACE_IN_SPEED.BOTH_BRKRS.B_NAME", 1);
  b.run_ms(400);
  b.set("OPTI_RATIO.EN_S_Z.ZMINUS1_B", 1);  // the ratio tuner enables the speed test
  b.run_ms(80);
  EXPECT_EQ(b.get("SPD_CTRL.ENA_OPTI_TEST.B_NAME"), 1);
  EXPECT_FLOAT_EQ(b.get("SPD_CTRL.DRP_REF.A_SW"), 0.75f);  // 30 rpm x 100 / 4000
  EXPECT_FLOAT_EQ(b.get("SPD_CTRL.DRP_MVLMT.A_NAME"), 0.075f);
  b.run_ms(200);
  EXPECT_EQ(b.get("SPD_CTRL.ENA_OPTI_DELAY.DELAY"), 1);
  // The samples hold for the whole run.
  b.set("DROOP.DROOP.MULTIPLY", 60);
  b.run_ms(200);
  EXPECT_FLOAT_EQ(b.get("SPD_CTRL.DRP_REF.A_SW"), 0.75f);
  b.set("IFACE_IN_SPEED.BOTH_BRKRS.B_NAME", 0);
  b.run_passes(R10);
  EXPECT_EQ(b.get("SPD_CTRL.DRP_REF.A_SW"), 0);
}

}  // namespace

namespace {


// The speed controller's instance (10 ms fast domain) with its stubs.
struct Speed : ::testing::Test {
  TuningBench b;
  static constexpr const char* SUP = "SPD_CTRL.OPTI_STATUS.";

  void SetUp() override {
    b.set("MPU.TURB_SPD.A_NAME", 3000);
    b.set("IFACE_IN_SPEED.PRCMV_PCT.A_NAME", 2);    // 0.01 x 3000 x 2 x 0.1 = 6 rpm
    b.set("SPD_CTRL.DROOP_VAL.A_SW", 100);
    b.set("IFACE_IN_SPEED.DRPMV_PCT.A_NAME", 10);   // 0.01 x 100 x 10 x 0.1 = 1
    b.pass(R160);                                   // the settling time reaches the 40 ms domain
  }
  double out(const std::string& pin) { return b.get(SUP + pin); }
  std::string text(const std::string& pin) { return b.text(SUP + pin); }
  void status(int s) { b.set("SPD_CTRL.SPD_PID.OPTI_STATUS", s); }
  void fault(int f) { b.set("SPD_CTRL.SPD_PID.OPTI_FAULT", f); }
  void frames(double seconds) { b.frame40(R10, static_cast<int>(seconds / 0.04 + 0.5)); }
  // Passes of 40 ms until `pin` reads `value` (at most `limit` s); the time taken.
  double until(const std::string& pin, double value, double limit) {
    int n = 0;
    while (out(pin) != value && n * 0.04 < limit) {
      b.frame40(R10);
      ++n;
    }
    return n * 0.04;
  }
  // A reset pulse of one 10 ms pass.
  void reset_pulse() {
    b.set("SPD_CTRL.OPTI_FLT_RST.OR", 1);
    b.pass(R10);
    b.set("SPD_CTRL.OPTI_FLT_RST.OR", 0);
    b.pass(R10, 60);
  }
};

TEST_F(Speed, StatusTextsAndFlagsOverATuningRun) {
  struct Row {
    int status;
    const char* text;
    int ready, active, complete, gains_used;
  };
  const Row run[] = {
      {0, "OFF", 0, 0, 0, 0},
      {1, "Ready", 1, 0, 0, 0},
      {2, "Enabled / Settling", 0, 1, 0, 0},
      {3, "Step Up Analysis", 0, 1, 0, 0},
      {4, "Step Down Analysis", 0, 1, 0, 0},
      {5, "Step Up to Threshold", 0, 1, 0, 0},
      {6, "Step Down to Threshold", 0, 1, 0, 0},
      {7, "Calculating Gains", 0, 1, 0, 0},
      {8, "Using OPID Gains at Setpoint", 0, 1, 0, 0},
      {9, "Step Test 1 with OPID Gains", 0, 1, 0, 1},
      {10, "Step Test 1 with OPID Gains", 0, 1, 0, 1},
      {11, "Fault - Analysis Aborted", 0, 1, 0, 0},
      {12, "Using OPID Gains at Setpoint", 0, 1, 0, 1},
      {13, "Step Test 2 with OPID Gains", 0, 1, 0, 1},
      {15, "System Settling", 0, 1, 0, 1},
      {16, "Complete - Using New OPID Gains", 0, 0, 1, 1},
      {17, "OFF", 0, 0, 0, 1},
      {-1, "OFF", 0, 0, 0, 0},
  };
  for (const Row& r : run) {
    status(r.status);
    b.pass(R10);
    EXPECT_EQ(text("STATUS_STRING"), r.text) << r.status;
    EXPECT_EQ(out("OPTI_READY.B_NAME"), r.ready) << r.status;
    EXPECT_EQ(out("OPTI_ACTIVE_AND"), r.active) << r.status;
    EXPECT_EQ(out("OPTI_CMPLT_EQ"), r.complete) << r.status;
    EXPECT_EQ(out("OPTIDYN_USED"), r.gains_used) << r.status;
  }
}

TEST_F(Speed, AlarmTexts) {
  const std::pair<int, const char*> rows[] = {
      {0, "None"},
      {1, "Rate group not fast enough"},
      {3, "1, 2"},
      {5, "1, 4"},
      {32, "High process movement in Droop"},
      {63, "1, 2, 4, 8, 16, 32"},
      {64, "RESP_TM_LMT too short for response"},
      {65, "None"},
      {-64, "None"},
  };
  for (const auto& [alarm, txt] : rows) {
    b.set("SPD_CTRL.SPD_PID.OPTI_ALARM", alarm);
    b.pass(R10);
    EXPECT_EQ(text("ALMS_STRING"), txt) << alarm;
  }
}

TEST_F(Speed, SettlingForTheSettlingTimeAfterReady) {
  frames(40);  // setpoint steady for longer than the settling time
  EXPECT_EQ(out("SP_STEADY.DELAY"), 1);
  EXPECT_EQ(out("SP_SETTLING"), 0);
  status(1);
  b.frame40(R10, 2);
  EXPECT_EQ(out("SP_SETTLING"), 1);
  EXPECT_EQ(out("OPTI_TEST_CAUTION"), 1);
  EXPECT_NEAR(until("SP_SETTLING", 0, 40), 30, 0.1);

  // A moving setpoint is settling again, at once, and for the settling time
  // after it stops.
  frames(70);
  EXPECT_EQ(out("OPTI_TEST_CAUTION"), 0);
  b.set("SPD_CTRL.SP_MV.OR", 1);
  b.frame40(R10);
  EXPECT_EQ(out("SP_SETTLING"), 1);
  b.set("SPD_CTRL.SP_MV.OR", 0);
  EXPECT_NEAR(until("SP_SETTLING", 0, 40), 30, 0.1);

  // Settling is reported only while the tuner is ready.
  b.set("SPD_CTRL.SP_MV.OR", 1);
  status(2);
  b.frame40(R10, 2);
  EXPECT_EQ(out("SP_SETTLING"), 0);
}

TEST_F(Speed, TheReadyResetCutsTheSettlingPeriod) {
  frames(40);
  b.set(std::string(SUP) + "OPTI_STAT_RDY.RST", 1);
  status(1);
  b.frame40(R10, 2);
  EXPECT_EQ(out("SP_SETTLING"), 0);
}

TEST_F(Speed, HighProcessMovementWithinAWindow) {
  frames(40);
  status(1);
  frames(91);  // settled, and the first windows after ready have ended quietly
  EXPECT_EQ(out("SIGNAL_NOISE_HIGH"), 0);
  EXPECT_FLOAT_EQ(out("PROC_MV_LMT_MULTIPLY.MULTIPLY"), 6);

  // 10 rpm peak to peak within a window: above 6 rpm.
  b.set("MPU.TURB_SPD.A_NAME", 3010);
  b.frame40(R10);
  b.set("MPU.TURB_SPD.A_NAME", 3000);
  b.frame40(R10, 2);
  EXPECT_FLOAT_EQ(out("PROC_NOISE"), 10);
  EXPECT_EQ(out("SIGNAL_NOISE_HIGH"), 1);
  EXPECT_EQ(out("OPTI_TEST_CAUTION"), 1);
  // It clears at the end of the first window without high movement, that is
  // within two windows.
  const double t = until("SIGNAL_NOISE_HIGH", 0, 70);
  EXPECT_GT(t, 0.2);
  EXPECT_LE(t, 60.1);
  EXPECT_EQ(out("OPTI_TEST_CAUTION"), 0);
  EXPECT_FLOAT_EQ(out("PROC_NOISE"), 0);

  // Set again (a step within the window, not at its start), then cleared at
  // once when the tuner leaves ready.
  b.frame40(R10, 2);
  b.set("MPU.TURB_SPD.A_NAME", 3010);
  b.frame40(R10, 2);
  EXPECT_EQ(out("SIGNAL_NOISE_HIGH"), 1);
  status(2);
  b.frame40(R10, 2);
  EXPECT_EQ(out("SIGNAL_NOISE_HIGH"), 0);
  EXPECT_EQ(out("OPTI_TEST_CAUTION"), 0);
}

TEST_F(Speed, HighDroopMovementOnlyWithDroopInUse) {
  frames(40);
  status(1);
  frames(91);
  b.set("SPD_CTRL.DROOP_VAL.A_SW", 102);  // 2 above a limit of 1
  b.frame40(R10, 2);
  EXPECT_FLOAT_EQ(out("DROOP_NOISE"), 2);
  EXPECT_EQ(out("HI_DROOP_MV.A_COMPARE"), 1);
  EXPECT_EQ(out("SIGNAL_NOISE_HIGH"), 0);
  b.set("IFACE_IN_SPEED.DROOP_CTRL.B_NAME", 1);
  b.frame40(R10, 2);
  EXPECT_EQ(out("SIGNAL_NOISE_HIGH"), 1);
}

TEST_F(Speed, FaultLatchAndHeldCode) {
  // A fault captures its code, limited to 20.
  fault(25);
  b.pass(R10);
  EXPECT_EQ(out("FAULT_FLAG"), 1);
  EXPECT_EQ(out("HOLD_FLT.TUNE"), 20);
  EXPECT_EQ(text("FAULTS_STRING"), "DRP_MV_LMT changed");
  // A reset while the tuner still reports the fault: set dominates.
  reset_pulse();
  EXPECT_EQ(out("FAULT_FLAG"), 1);
  // The tuner clears its fault; a reset clears the latch but keeps the held
  // code through its pulse; a second reset captures the cleared code.
  fault(0);
  b.pass(R10);
  EXPECT_EQ(out("FAULT_FLAG"), 1);
  reset_pulse();
  EXPECT_EQ(out("FAULT_FLAG"), 0);
  EXPECT_EQ(text("FAULTS_STRING"), "DRP_MV_LMT changed");
  reset_pulse();
  EXPECT_EQ(out("HOLD_FLT.TUNE"), 0);
  EXPECT_EQ(text("FAULTS_STRING"), "None");

  // A negative code sets no fault and is held as 0.
  fault(-3);
  b.pass(R10);
  EXPECT_EQ(out("FAULT_FLAG"), 0);
  b.set(std::string(SUP) + "HOLD_FLT.TUNE", 5);
  reset_pulse();
  EXPECT_EQ(out("HOLD_FLT.TUNE"), 0);
}

TEST_F(Speed, ResetPulseLastsHalfASecond) {
  b.set("SPD_CTRL.OPTI_FLT_RST.OR", 1);
  int n = 0;
  for (int k = 0; k < 100; ++k) {
    b.pass(R10);
    n += static_cast<int>(out("FLT_SAMPL.ONE_SHOT"));
  }
  // 0.5 s of accumulated single-precision periods.
  int expected = 0;
  for (float t = 0.0f; t < 0.5f; t += 0.01f) ++expected;
  EXPECT_EQ(n, expected);
}

// The auxiliary instance (80 ms fast domain): droop check off until its own
// tunable is set.
TEST(AuxSupervision, DroopCheckNeedsItsTunable) {
  TuningBench b;
  const std::string sup = "AUX_CTRL.OPTI_INFO.";
  b.set("AUX_CTRL.AUX_DROOP.MULTIPLY", 50);
  b.set("IFACE_IN_AUX.OPID_DRP_MV.A_NAME", 5);
  b.pass(R160);
  b.frame40(R80, 1000);  // setpoint steady for 40 s
  b.set("AUX_CTRL.AUX_PID.OPTI_STATUS", 1);
  b.frame40(R80, 4);
  b.set("AUX_CTRL.AUX_DROOP.MULTIPLY", 60);
  b.frame40(R80, 4);
  EXPECT_EQ(b.get(sup + "HI_DROOP_MV.A_COMPARE"), 1);
  EXPECT_EQ(b.get(sup + "DROOP_N_RDY.AND"), 0);
  EXPECT_EQ(b.get(sup + "DROOP_ACTIVE"), 0);
  b.set(sup + "DROOP_N_RDY.IN_1", 1);
  b.frame40(R80, 4);
  EXPECT_EQ(b.get(sup + "DROOP_ACTIVE"), 1);
  EXPECT_EQ(b.get(sup + "DROOP_N_RDY.AND"), 1);
  EXPECT_EQ(b.get(sup + "SIGNAL_NOISE_HIGH"), 1);
  EXPECT_EQ(b.text(sup + "STATUS_STRING"), "Ready");
}

}  // namespace
