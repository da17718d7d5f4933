// Ratio limiter sheets on the bench: the terms and their test switches, the
// mode transfer through the limiter block, the off-ratio load term, the HP and
// LP limits, the shown mode and the turbine-type flags.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "tests/application/ratio/ratio.h"

namespace {

constexpr RateGroup R10 = RateGroup::R10, R160 = RateGroup::R160;

// A legal steam map (K1, K2, K4 >= 0.001, K5 <= -0.001) with no offsets, the
// transfer threshold at its default 15 and the feedbacks at 0, so that S_FDBK
// and P_FDBK are 0 and a term's distance to its feedback is the term itself.
struct RatioSheets : ::testing::Test {
  AppBench b{ratio_sheets()};
  void SetUp() override {
    b.start();
    set_k(0.5, 0.3, 0, 0.6, -0.4, 0);
    b.run_ms(400);  // the 160 ms values have reached the 10 ms group
  }
  void set_k(double k1, double k2, double k3, double k4, double k5, double k6) {
    const double k[] = {k1, k2, k3, k4, k5, k6};
    for (int n = 0; n < 6; ++n) b.set("IFACE_OUT_RATIO.K" + std::to_string(n + 1) + "_SEL.A_NAME", k[n]);
  }
  // S through its test switch, P, Q and R as they arrive.
  void terms(double s, double p, double q = 0, double r = 0) {
    b.set("RATIO_LIM.SPD_SW.CTRL", 1);
    b.set("RATIO_LIM.SPD_SW.NO", s);
    b.set("IFACE_OUT_EXT_DMD.DMD_SP.A_NAME", p);
    b.set("INL_CTRL.INL_MINLIM.A_MAX", q);
    b.set("EXH_CTRL.EXH_MINLIM.A_MAX", r);
  }
  void request(int mode, bool transfer, bool force0 = false) {
    b.set("RATIO_MODE_REQ.MODE_SEL.I_NAME", mode);
    b.set("RATIO_MODE_REQ.MODE_XFER_REQ.B_NAME", transfer);
    b.set("RATIO_MODE_REQ.FORCE_MODE_0.B_NAME", force0);
  }
  double get(const std::string& n) const { return b.get(n); }
  int mode() const { return static_cast<int>(b.get("RATIO_LIM.RATIO_LIM2.MODE")); }
};

TEST_F(RatioSheets, TermsFollowTheirSourcesUnlessATestSwitchIsSet) {
  b.set("HP_DRIVER.S_LSS.LSS_BUS", 37);
  b.set("IFACE_OUT_EXT_DMD.DMD_SP.A_NAME", 12);
  b.set("INL_CTRL.INL_MINLIM.A_MAX", 55);
  b.set("EXH_CTRL.EXH_MINLIM.A_MAX", 66);
  b.run_passes(R10);
  EXPECT_FLOAT_EQ(get("IFACE_OUT_RATIO.S_TERM.A_NAME"), 37);
  EXPECT_FLOAT_EQ(get("IFACE_OUT_RATIO.P_TERM.A_NAME"), 12);
  EXPECT_FLOAT_EQ(get("IFACE_OUT_RATIO.INL_TERM.A_NAME"), 55);
  EXPECT_FLOAT_EQ(get("IFACE_OUT_RATIO.EXH_TERM.A_NAME"), 66);
  EXPECT_FLOAT_EQ(get("IFACE_OUT_INL.INL_PID.A_NAME"), 55);
  EXPECT_FLOAT_EQ(get("IFACE_OUT_EXH.EXH_PID.A_NAME"), 66);
  for (const char* sw : {"SPD_SW", "EXTRACT_SW", "INLET_SW", "EXH_SW"}) b.set(std::string("RATIO_LIM.") + sw + ".CTRL", 1);
  b.run_passes(R10);
  // The default test values.
  EXPECT_FLOAT_EQ(get("IFACE_OUT_RATIO.S_TERM.A_NAME"), 10);
  EXPECT_FLOAT_EQ(get("IFACE_OUT_RATIO.P_TERM.A_NAME"), 5);
  EXPECT_FLOAT_EQ(get("IFACE_OUT_RATIO.INL_TERM.A_NAME"), 20);
  EXPECT_FLOAT_EQ(get("IFACE_OUT_RATIO.EXH_TERM.A_NAME"), 40);
}

// A permissive holds while the threshold exceeds the distance truncated to a
// whole number: 14.9 % passes with the threshold 15, 15.0 % does not.
TEST_F(RatioSheets, TransferThresholdTruncatesTheDistance) {
  request(0, false);
  struct Case {
    float s;
    int inhibited;
  } cases[] = {{14.9f, 0}, {15.0f, 1}, {-14.9f, 0}, {-15.0f, 1}, {0, 0}};
  for (const Case& c : cases) {
    terms(c.s, 0);
    b.run_passes(R10, 2);  // the feedbacks of the first pass stay 0
    EXPECT_FLOAT_EQ(get("RATIO_LIM.RATIO_LIM2.S_FDBK"), 0);
    EXPECT_EQ(get("RATIO_LIM.RATIO_LIM2.MODE_XFER_INH"), c.inhibited) << c.s;
    EXPECT_EQ(get("IFACE_OUT_RATIO.MODE_XFER_INH.B_NAME"), c.inhibited) << c.s;
  }
}

TEST_F(RatioSheets, TransferAndForcedReturnToMode0) {
  // Mode 1 (S and Q): both within the threshold of S_FDBK and the HP demand.
  terms(5, 0, 3);
  request(1, true);
  b.run_passes(R10, 3);
  ASSERT_EQ(mode(), 1);
  EXPECT_EQ(get("IFACE_OUT_RATIO.ALT_MODE_ENABLED.B_NAME"), 1);
  EXPECT_EQ(get("IFACE_OUT_RATIO.MODE_0_ENABLED.B_NAME"), 0);
  EXPECT_EQ(get("IFACE_IN_VLV.MODE_0_ENABLED.B_NAME"), 0);
  EXPECT_EQ(get("IFACE_OUT_RATIO.MODE.I_NAME"), 1);
  b.run_passes(R10);
  EXPECT_EQ(get("RATIO_LIM.MODE_Z.ZMINUS1_I"), 1);
  EXPECT_EQ(get("RATIO_LIM.MODE_MUX_OFFSET.I_ADD"), 2);

  // Mode 2 requested with Q 20 % away from the HP demand: refused, mode kept.
  request(2, true);
  b.set("INL_CTRL.INL_MINLIM.A_MAX", get("RATIO_LIM.RATIO_LIM2.HP_DMD") + 20);
  b.run_passes(R10, 2);
  EXPECT_EQ(mode(), 1);
  EXPECT_EQ(get("RATIO_LIM.RATIO_LIM2.MODE_XFER_INH"), 1);

  // Force mode 0 acts in the same pass, the terms far from their feedbacks.
  request(1, false, true);
  terms(90, 80, 70, 60);
  b.run_passes(R10);
  EXPECT_EQ(mode(), 0);
  EXPECT_EQ(get("RATIO_LIM.MODE_0_ACTIVE.NOT"), 1);
  EXPECT_EQ(get("IFACE_OUT_RATIO.MODE.I_NAME"), 0);

  // A requested mode outside 0 ... 5 never transfers.
  request(6, true);
  terms(0, 0);
  b.run_passes(R10, 2);
  EXPECT_EQ(mode(), 0);
  EXPECT_EQ(get("RATIO_LIM.RATIO_LIM2.MODE_XFER_INH"), 1);
}

// Off ratio control S is the load term that reproduces the present HP demand
// and the smaller of the zero-P LP demand and the present LP demand.
TEST_F(RatioSheets, OffRatioSReproducesThePresentValves) {
  const float k1 = 0.5f, k2 = 0.3f, k3 = 5, k4 = 0.6f, k5 = -0.4f, k6 = 10;
  set_k(k1, k2, k3, k4, k5, k6);
  b.run_ms(200);
  b.set("HP_DRIVER.FDBK_TO_RLIM.ZMINUS1", 50);
  b.set("LP_DRIVER.FDBK_TO_RLIM.ZMINUS1", 30);
  b.set("HP_DRIVER.S_LSS.LSS_BUS", 77);
  b.set("RATIO_XFER.RATIO_XFER_P_LIM_2_Z.ZMINUS1_B", 1);
  b.run_passes(R10);
  EXPECT_NEAR(get("RATIO_CALC.LP_CALC.CALCULATE"), 64, 1e-4);  // (0.6 x 45 + 0.5 x 10) / 0.5
  EXPECT_FLOAT_EQ(get("RATIO_CALC.LP_CALC_A_MIN.A_MIN"), 30);
  const double s = get("IFACE_OUT_RATIO.S_TERM.A_NAME");
  EXPECT_NEAR(s, 24 / 0.38, 1e-3);
  // The P that gives HP = 50 with that S also gives LP = 30.
  const double p = (50 - k3 - k1 * s) / k2;
  EXPECT_NEAR(k4 * s + k5 * p + k6, 30, 1e-3);
  // From the pass after the ramp leaves 0: the speed-side select.
  b.set("RATIO_XFER.RATIO_XFER_P_LIM_2_Z.ZMINUS1_B", 0);
  b.run_passes(R10);
  EXPECT_FLOAT_EQ(get("IFACE_OUT_RATIO.S_TERM.A_NAME"), 77);
}

TEST_F(RatioSheets, DivisionByAZeroCoefficientGives0) {
  set_k(0, 0.3, 5, 0.6, 0, 10);  // K1 = K5 = 0
  b.run_ms(200);
  b.set("HP_DRIVER.FDBK_TO_RLIM.ZMINUS1", 50);
  b.run_passes(R10);
  for (const char* c : {"LP_CALC", "HP_MAX_S_LIM"})
    EXPECT_EQ(get(std::string("RATIO_CALC.") + c + ".CALCULATE"), 0) << c;
  EXPECT_EQ(get("IFACE_OUT_RATIO.K_ILLEGAL.B_NAME"), 1);
}

// After the call a demand or feedback that is not finite reads 0.
TEST_F(RatioSheets, NonFiniteLimiterOutputsRead0) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  b.set("RATIO_LIM.SPD_SW.CTRL", 0);
  b.set("HP_DRIVER.S_LSS.LSS_BUS", nan);
  b.set("HP_DRIVER.FDBK_TO_RLIM.ZMINUS1", inf);
  b.set("LP_DRIVER.FDBK_TO_RLIM.ZMINUS1", -inf);
  b.set("IFACE_IN_RATIO.S_MAX.A_NAME", nan);
  b.run_passes(R10, 2);
  for (const char* out : {"HP_DMD", "LP_DMD", "S_FDBK", "P_FDBK"})
    EXPECT_TRUE(std::isfinite(get(std::string("RATIO_LIM.RATIO_LIM2.") + out))) << out;
  // The load term of non-finite feedbacks is 0 as well.
  EXPECT_EQ(get("RATIO_CALC.MAP_LOAD_CALC.CALCULATE"), 0);
}

TEST_F(RatioSheets, HpMaximumTieGoesToTheLiftLimit) {
  b.set("IFACE_OUT_VLV.V1LMTR_VAL.A_NAME", 100);
  b.set("IFACE_OUT_MAN.HP_MAN_OUT.A_NAME", 101);
  b.set("LOAD_REJECT.LD_REJECT.A_SW", 101);
  b.run_passes(R10);
  EXPECT_EQ(get("RATIO_LIM.HP_MAX.LSS_BUS"), 100);
  EXPECT_EQ(get("RATIO_LIM.HP_MAX.HI_LIM_I"), 1);
  EXPECT_EQ(get("RATIO_LIM.HP_MAX.SEL_1"), 1);
  EXPECT_EQ(get("RATIO_LIM.HP_MAX.SEL_2"), 0);
  b.set("IFACE_OUT_MAN.HP_MAN_OUT.A_NAME", 40);
  b.run_passes(R10);
  EXPECT_EQ(get("RATIO_LIM.HP_MAX.LSS_BUS"), 40);
  EXPECT_EQ(get("RATIO_LIM.HP_MAX.SEL_3"), 1);
}

// The configured type, taken in configuration mode only, and the flags of
// each type; the limits the type selects.
TEST_F(RatioSheets, TurbineTypeFlagsAndLimits) {
  struct Row {
    int type;
    int single, extraction, admission, both, map_used, any_adm;
  } rows[] = {
      {0, 1, 0, 0, 0, 0, 0},
      {1, 0, 1, 0, 0, 1, 0},
      {2, 0, 0, 1, 0, 1, 1},
      {3, 0, 0, 0, 1, 1, 1},
  };
  b.set("IFACE_IN_RATIO.LP_MAX_LIFT.IN", 90);
  b.set("IFACE_IN_RATIO.LP_MIN_LIFT.IN", 8);
  b.set("IFACE_IN_RATIO.HP_MIN_LIFT.IN", 4);
  b.set("IFACE_OUT_VLV.LP_LMT_LAGGED.A_NAME", 50);
  for (const Row& r : rows) {
    b.set("MASTER.IO_LOCK_OR_PWR.B_NAME", 1);
    b.set("IFACE_IN_RATIO.CONFIG_I.IN_1", r.type);
    b.set("IFACE_IN_VLV.ADM_EA_TURB.B_NAME", r.any_adm);
    b.run_passes(R160, 2);
    EXPECT_EQ(get("IFACE_IN_RATIO.TURBINE_TYPE.I_NAME"), r.type);
    const char* flags[] = {"SINGLE_VALVE", "EXTRACTION_ONLY", "ADMISSION_ONLY", "ADMISS_EXTRACT", "STEAM_MAP_USED",
                           "ANY_ADM_TURB"};
    const int want[] = {r.single, r.extraction, r.admission, r.both, r.map_used, r.any_adm};
    for (int k = 0; k < 6; ++k)
      EXPECT_EQ(get(std::string("IFACE_OUT_RATIO.") + flags[k] + ".B_NAME"), want[k]) << r.type << " " << flags[k];
    EXPECT_EQ(get("IFACE_OUT_RATIO.NOT_SINGLE_VALVE.OR"), r.map_used);
    EXPECT_EQ(get("IFACE_OUT_RATIO.ADM_EA_TURB.OR"), r.any_adm);
    EXPECT_EQ(get("RATIO_LIM.HP_MIN_LIFT.A_SW"), r.extraction ? 0 : 4) << r.type;
    if (r.any_adm) {
      EXPECT_EQ(get("RATIO_LIM.LP_MAX.A_LIMITER"), 50);  // the LP valve limiter
      EXPECT_EQ(get("RATIO_LIM.LP_MIN.A_LIMITER"), 8);   // the LP minimum lift
    } else {
      EXPECT_EQ(get("RATIO_LIM.LP_MAX.A_LIMITER"), 90);  // the LP maximum lift
      EXPECT_EQ(get("RATIO_LIM.LP_MIN.A_LIMITER"), 50);  // the LP valve limiter
    }
  }
  // Outside configuration mode a new type waits for the next one.
  b.set("MASTER.IO_LOCK_OR_PWR.B_NAME", 0);
  b.set("IFACE_IN_RATIO.CONFIG_I.IN_1", 1);
  b.run_passes(R160, 2);
  EXPECT_EQ(get("IFACE_IN_RATIO.TURBINE_TYPE.I_NAME"), 3);
  b.set("MASTER.IO_LOCK_OR_PWR.B_NAME", 1);
  b.run_passes(R160, 2);
  EXPECT_EQ(get("IFACE_IN_RATIO.TURBINE_TYPE.I_NAME"), 1);
}

// In fully decoupled operation the mode shown is 7, or 8 with exhaust
// control; the limiter's own mode keeps its value.
TEST_F(RatioSheets, FullyDecoupledModes) {
  b.set("IFACE_OUT_EXT_DMD.F_DECUP_MODE.B_NAME", 1);
  b.run_ms(200);
  EXPECT_EQ(get("IFACE_OUT_RATIO.MODE.I_NAME"), 7);
  EXPECT_EQ(get("RATIO_LIM.MODE_ANA.OUT_1"), 7);
  b.set("IFACE_IN_VLV.F_DCLP_EXH.AND", 1);
  b.run_ms(400);
  EXPECT_EQ(get("IFACE_OUT_RATIO.MODE.I_NAME"), 8);
  EXPECT_EQ(get("RATIO_LIM.MODE_Z.ZMINUS1_I"), 8);
  EXPECT_EQ(mode(), 0);
  b.set("IFACE_OUT_EXT_DMD.F_DECUP_MODE.B_NAME", 0);
  b.run_passes(R10);
  EXPECT_EQ(get("IFACE_OUT_RATIO.MODE.I_NAME"), 0);
}

// Valve limiter in control: the limiter holds the map limit and the margin
// to the lift is positive; with the default tunables a margin of 0 (the
// limiter at its lift) does not count.
TEST_F(RatioSheets, HpLimiterInControlNeedsAMarginBelowTheLift) {
  // A low HP valve limiter makes the limiter hold the HP maximum.
  terms(100, 0);
  b.set("IFACE_OUT_VLV.V1LMTR_VAL.A_NAME", 30);
  b.run_ms(200);
  ASSERT_EQ(get("RATIO_LIM.RATIO_LIM2.MAX_HP_LMT"), 1);
  EXPECT_EQ(get("RATIO_LIM.HP_LMTR_ACT.A_COMPARE"), 1);
  EXPECT_EQ(get("IFACE_OUT_RATIO.HP_LMTR_CTRL.B_NAME"), 1);
  b.set("IFACE_OUT_VLV.V1LMTR_VAL.A_NAME", 100);  // at the lift: margin 0
  b.set("IFACE_IN_RATIO.HP_MAX_LIFT.IN", 100);
  b.run_ms(200);
  EXPECT_EQ(get("RATIO_LIM.HP_LIM_NE_MAX.NOT"), 0);
  EXPECT_EQ(get("IFACE_OUT_RATIO.HP_LMTR_CTRL.B_NAME"), 0);
}

// The LP maximum and minimum test their upper limit on the input first: with
// lifts written past their ranges so that the limits cross, an input above
// the upper limit gives it and any other input the lower one.
TEST_F(RatioSheets, LpLimitsWithCrossedBoundsTestTheUpperLimitFirst) {
  struct Row {
    int adm_ea;
    double lp_limiter, max_lift, min_lift, lp_max, lp_min;
  } rows[] = {
      // Admission: the LP valve limiter against 0 ... a maximum lift of -5.
      {1, -10, -5, 8, 0, 8},
      {1, 50, -5, 8, -5, 8},
      {1, -2, -5, 8, -5, 8},
      // Extraction: the LP valve limiter against a minimum lift of 120 ... 100.
      {0, 50, 90, 120, 90, 120},
      {0, 150, 90, 120, 90, 100},
      // Limits in order: the plain limits.
      {1, 120, 90, 8, 90, 8},
      {0, -10, 90, 8, 90, 8},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.adm_ea << " " << r.lp_limiter << " " << r.max_lift << " " << r.min_lift);
    b.set("IFACE_IN_VLV.ADM_EA_TURB.B_NAME", r.adm_ea);
    b.set("IFACE_OUT_VLV.LP_LMT_LAGGED.A_NAME", r.lp_limiter);
    b.set("IFACE_IN_RATIO.LP_MAX_LIFT.IN", r.max_lift);
    b.set("IFACE_IN_RATIO.LP_MIN_LIFT.IN", r.min_lift);
    b.run_passes(R160, 2);
    EXPECT_EQ(get("RATIO_LIM.LP_MAX.A_LIMITER"), r.lp_max);
    EXPECT_EQ(get("RATIO_LIM.LP_MIN.A_LIMITER"), r.lp_min);
  }
}

}  // namespace
