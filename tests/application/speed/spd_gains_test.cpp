// Speed PID gains: the on-line condition, the gain set handed to the PID, the
// gain curves with their point repair, the tuner's gains accepted only when
// the run is complete, and the ratio-control gain factor.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/application/speed/speed.h"

namespace {

using Settings = std::vector<std::pair<const char*, double>>;

struct Gains : ::testing::Test {
  Tc4Bench b{sheets_named({"SPD_DYN", "SPD_GAINS"})};
  void apply(const Settings& settings) {
    for (const auto& [pin, v] : settings) b.set(pin, v);
  }
  double curve(const char* g) const { return b.get(std::string("SPD_GAINS.") + g + "_CURV.CURVES_2"); }
};

TEST_F(Gains, OnlineDynamics) {
  // On-line level 2900 rpm (loaded from minimum governor by the power-up pulse).
  apply({{"CNFG_SETPT.MIN_GOV.A_NAME", 2900}, {"CNFG_SETPT.MAX_GOV.A_NAME", 3600}, {"SPDC.H_SPD_SET.B_SW", 1}});
  b.run_ms(400);
  ASSERT_FLOAT_EQ(b.get("SPD_DYN.CMPR_ONL_LVL.SAMP_TUNE"), 2900);
  struct Case {
    Settings in;
    bool online;
  } cases[] = {
      {{{"CNFG_CHECK.N_GEN_SET.NOT", 1}, {"MPU.TURB_SPD.A_NAME", 3000}}, true},
      {{{"CNFG_CHECK.N_GEN_SET.NOT", 0}, {"MPU.TURB_SPD.A_NAME", 3000}}, false},  // a generator needs its breakers
      {{{"IFACE_OUT_LOAD.BOTH_BRKRS.B_NAME", 1}}, true},
      {{{"IFACE_OUT_LOAD.BOTH_BRKRS.B_NAME", 1}, {"BI_MUX.ONLINE_DYN_USED.B_NAME", 1}}, false},  // contact open
      {{{"BI_MUX.ONLINE_DYN_USED.B_NAME", 1}, {"BI_MUX.ONLINE_DYN_CONT.B_NAME", 1}}, true},
  };
  const Settings clear = {{"CNFG_CHECK.N_GEN_SET.NOT", 0},      {"MPU.TURB_SPD.A_NAME", 0},
                          {"IFACE_OUT_LOAD.BOTH_BRKRS.B_NAME", 0}, {"BI_MUX.ONLINE_DYN_USED.B_NAME", 0},
                          {"BI_MUX.ONLINE_DYN_CONT.B_NAME", 0}};
  int n = 0;
  for (const Case& c : cases) {
    apply(clear);
    apply(c.in);
    b.run_ms(200);
    EXPECT_EQ(b.get("SPD_DYN.SW_DYN.B_SW"), c.online) << "case " << n++;
  }
  // The level with its hysteresis of -50 rpm on a unit that is not a generator set.
  apply(clear);
  b.set("CNFG_CHECK.N_GEN_SET.NOT", 1);
  for (const auto& [speed, on] : {std::pair{3000.0, 1}, std::pair{2860.0, 1}, std::pair{2849.0, 0},
                                  std::pair{2899.0, 0}, std::pair{2900.0, 1}}) {
    b.set("MPU.TURB_SPD.A_NAME", speed);
    b.run_ms(20);
    EXPECT_EQ(b.get("SPD_DYN.HI_GAINS.OR"), on) << speed;
    EXPECT_EQ(b.get("SPD_DYN.SW_DYN.B_SW"), on) << speed;
  }
  b.run_ms(200);
  EXPECT_EQ(b.get("SPD_DYN.NOT_ONLINE.NOT"), 0);
}

// Point 2 entered below point 1: each point speed is kept 5 rpm above the one
// before, so no point needs moving, and the curve is flat outside its points.
TEST_F(Gains, PointSpeedsOutOfOrderAreRepaired) {
  apply({{"IFACE_IN_SPEED.USE_GAIN_CURV.B_NAME", 1}, {"IFACE_OUT_RATIO.SINGLE_VALVE.B_NAME", 1},
         {"IFACE_IN_SPEED.USE_2PT.B_NAME", 1}, {"IFACE_IN_SPEED.USE_3PT.B_NAME", 1},
         {"SPD_GAINS.ONLIN_SP2.TUNE", 3500}, {"SPD_GAINS.ONLIN_SP3.TUNE", 3550},
         {"SPD_DYN.P_ONLINE.TUNE", 1}, {"SPD_GAINS.ONLIN_PGAIN2.TUNE", 2}, {"SPD_GAINS.ONLIN_PGAIN3.TUNE", 3}});
  b.run_ms(400);
  EXPECT_FLOAT_EQ(b.get("SPD_GAINS.SPD_SETPT1.A_NAME"), 3600);
  EXPECT_FLOAT_EQ(b.get("SPD_GAINS.SPD_SETPT2.A_NAME"), 3605);
  EXPECT_FLOAT_EQ(b.get("SPD_GAINS.SPD_SETPT3.A_NAME"), 3610);
  EXPECT_EQ(b.get("SPD_GAINS.P_CURV.LIMIT_ALM"), 0);
  EXPECT_EQ(b.get("SPD_GAINS.P_CURV.FIRST_X_A"), 0);
  for (const auto& [sp, gain] : {std::pair{3000.0, 1.0}, std::pair{3600.0, 1.0}, std::pair{3602.5, 1.5},
                                 std::pair{3605.0, 2.0}, std::pair{3607.5, 2.5}, std::pair{3610.0, 3.0},
                                 std::pair{5000.0, 3.0}, std::pair{3000.0, 1.0}}) {
    b.set("SPD_CTRL.SPD_SETPT.A_NAME", sp);
    b.run_ms(50);
    EXPECT_NEAR(curve("P"), gain, 1e-4) << sp;
  }
  // Without the third point the curve stays at point 2 above it; without the
  // curve it is flat at the on-line single gain.
  b.set("SPD_CTRL.SPD_SETPT.A_NAME", 5000);
  b.set("IFACE_IN_SPEED.USE_3PT.B_NAME", 0);
  b.run_ms(400);
  EXPECT_NEAR(curve("P"), 2, 1e-4);
  b.set("IFACE_OUT_RATIO.SINGLE_VALVE.B_NAME", 0);
  b.run_ms(400);
  EXPECT_NEAR(curve("P"), 1, 1e-4);
  EXPECT_NEAR(curve("I"), 0.5, 1e-6);
  EXPECT_NEAR(curve("D"), 5, 1e-5);
}

TEST_F(Gains, TunedGainsAcceptedOnlyWhenTheRunIsComplete) {
  // The curve stays on: switching it off would copy the gains into its points.
  apply({{"IFACE_IN_SPEED.USE_GAIN_CURV.B_NAME", 1}, {"SPD_CTRL.ENA_OPTI_TEST.B_NAME", 1}, {"SPD_CTRL.P_CALC.DIVIDE", 4}, {"SPD_CTRL.SPD_PID.CALC_I", 0.8},
         {"SPD_CTRL.SPD_PID.CALC_SDR", 6}, {"SPD_CTRL.SPD_SETPT.A_NAME", 3700}, {"OPTI_RATIO.ENBL_BOTH_NOT.NOT", 1},
         {"SPD_CTRL.SPD_PID.OPTI_STATUS", 15}});
  b.run_ms(400);
  const char* accept[] = {"IFACE_IN_SPEED.USE_OPID_OUTS.OUT_2", "IFACE_IN_SPEED.ANLYZ_RQST.OUT_3"};
  for (const char* cmd : accept) b.set(cmd, 1);
  bool ended = false;
  for (int k = 0; k < 50; ++k) {
    b.run_ms(20);
    ended = ended || b.get("SPD_GAINS.RST_ENA.AND") != 0;
  }
  EXPECT_FALSE(ended);
  EXPECT_FLOAT_EQ(b.get("SPD_GAINS.ONLIN_PGAIN2.SAMP_TUNE"), 1);
  EXPECT_FLOAT_EQ(b.get("SPD_GAINS.ONLIN_SP2.SAMP_TUNE"), 3690);
  EXPECT_FLOAT_EQ(b.get("SPD_DYN.P_OFFLINE.SAMP_TUNE"), 5);

  for (const char* cmd : accept) b.set(cmd, 0);
  b.run_ms(400);
  b.set("SPD_CTRL.SPD_PID.OPTI_STATUS", 16);
  for (const char* cmd : accept) b.set(cmd, 1);
  for (int k = 0; k < 50; ++k) {
    b.run_ms(20);
    ended = ended || b.get("SPD_GAINS.RST_ENA.AND") != 0;
  }
  EXPECT_TRUE(ended);  // 0.1 s after the accept
  EXPECT_FLOAT_EQ(b.get("SPD_GAINS.ONLIN_PGAIN2.SAMP_TUNE"), 4);
  EXPECT_FLOAT_EQ(b.get("SPD_GAINS.ONLIN_IGAIN2.SAMP_TUNE"), 0.8f);
  EXPECT_FLOAT_EQ(b.get("SPD_GAINS.ONLIN_DGAIN2.SAMP_TUNE"), 6);
  EXPECT_FLOAT_EQ(b.get("SPD_GAINS.ONLIN_SP2.SAMP_TUNE"), 3700);
  EXPECT_FLOAT_EQ(b.get("SPD_GAINS.ONLIN_PGAIN3.SAMP_TUNE"), 4);  // any accept also loads point 3
  EXPECT_FLOAT_EQ(b.get("SPD_DYN.P_OFFLINE.SAMP_TUNE"), 4);
  EXPECT_FLOAT_EQ(b.get("SPD_DYN.I_OFFLINE.SAMP_TUNE"), 0.8f);
  EXPECT_FLOAT_EQ(b.get("SPD_DYN.P_ONLINE.SAMP_TUNE"), 5);  // point 1 untouched
}

// A curve that is off from power-up keeps the saved points; switching it off
// in operation copies the on-line single gains and the setpoint into point 2
// (and the P gain into point 3).
TEST_F(Gains, CurveSwitchedOffCopiesTheGainsButNotAtPowerUp) {
  apply({{"SPD_GAINS.ONLIN_SP2.TUNE", 3700}, {"SPD_GAINS.ONLIN_PGAIN2.TUNE", 2}, {"SPD_GAINS.ONLIN_PGAIN3.TUNE", 3},
         {"SPD_GAINS.ONLIN_IGAIN2.TUNE", 0.7}, {"SPD_CTRL.SPD_SETPT.A_NAME", 3650}});
  b.run_ms(2000);
  EXPECT_FLOAT_EQ(b.get("SPD_GAINS.ONLIN_SP2.SAMP_TUNE"), 3700);
  EXPECT_FLOAT_EQ(b.get("SPD_GAINS.ONLIN_PGAIN2.SAMP_TUNE"), 2);
  EXPECT_FLOAT_EQ(b.get("SPD_GAINS.ONLIN_PGAIN3.SAMP_TUNE"), 3);
  EXPECT_FLOAT_EQ(b.get("SPD_GAINS.ONLIN_IGAIN2.SAMP_TUNE"), 0.7f);
  b.set("IFACE_IN_SPEED.USE_GAIN_CURV.B_NAME", 1);
  b.run_ms(400);
  EXPECT_FLOAT_EQ(b.get("SPD_GAINS.ONLIN_PGAIN2.SAMP_TUNE"), 2);
  b.set("IFACE_IN_SPEED.USE_GAIN_CURV.B_NAME", 0);
  b.run_ms(400);
  EXPECT_FLOAT_EQ(b.get("SPD_GAINS.ONLIN_SP2.SAMP_TUNE"), 3650);
  EXPECT_FLOAT_EQ(b.get("SPD_GAINS.ONLIN_PGAIN2.SAMP_TUNE"), 5);
  EXPECT_FLOAT_EQ(b.get("SPD_GAINS.ONLIN_PGAIN3.SAMP_TUNE"), 5);
  EXPECT_FLOAT_EQ(b.get("SPD_GAINS.ONLIN_IGAIN2.SAMP_TUNE"), 0.5f);
}

TEST_F(Gains, PointGainsHeldWithinTheirRunningLimits) {
  b.run_ms(400);
  for (const auto& [entered, held] : {std::pair{0.0099, 0.0099}, std::pair{0.0005, 0.001}, std::pair{60.0, 50.0}}) {
    b.set("SPD_GAINS.ONLIN_IGAIN2.TUNE", entered);
    b.run_ms(50);
    EXPECT_FLOAT_EQ(b.get("SPD_GAINS.ONLIN_IGAIN2.SAMP_TUNE"), static_cast<float>(held)) << entered;
  }
}

TEST_F(Gains, GainFactorOnlyOutOfRatioControlOnTheSteamMap) {
  b.set("SPD_DYN.FORCE_GFACTOR.NO", 0.5);
  const char* terms[] = {"IFACE_OUT_RATIO.OFF_RATIO.B_NAME", "IFACE_OUT_EXT_DMD.NOT_F_DECUP.NOT",
                         "IFACE_OUT_RATIO.STEAM_MAP_USED.B_NAME", "CNFG_CHECK_MAP.MODE0_ERROR.OR"};
  for (int mask = 0; mask < 16; ++mask) {
    for (int k = 0; k < 4; ++k) b.set(terms[k], (mask >> k) & 1);
    b.run_ms(200);
    const double factor = mask == 0b0111 ? 0.5 : 1;
    EXPECT_FLOAT_EQ(b.get("SPD_DYN.P_GAIN_ADJ_A_SW.A_SW"), factor) << mask;
  }
  // The factor from the map, K5 / (K1 K5 - K2 K4), and the divide rule.
  for (const auto& [k5, adj] : {std::pair{-1.0, 0.8}, std::pair{0.0, 1e34}}) {
    apply({{"IFACE_OUT_RATIO.K1_SEL.A_NAME", 1}, {"IFACE_OUT_RATIO.K2_SEL.A_NAME", 0.5},
           {"IFACE_OUT_RATIO.K4_SEL.A_NAME", k5 == 0 ? 0 : 0.5}, {"IFACE_OUT_RATIO.K5_SEL.A_NAME", k5}});
    b.run_ms(200);
    EXPECT_FLOAT_EQ(b.get("SPD_DYN.P_GAIN_ADJ.DIVIDE"), adj) << k5;
  }
}

// The gains handed to the PID: the off-line set, or the curves on line; the
// proportional gain times the factor.
TEST(GainsInUse, OfflineSetOrOnlineCurves) {
  Tc4Bench b{sheets_named({"SPD_DYN", "SPD_GAINS", "SPD_CTRL"})};
  b.set("SPD_DYN.P_ONLINE.TUNE", 7);
  b.set("SPD_DYN.P_OFFLINE.TUNE", 3);
  b.set("IFACE_OUT_RATIO.OFF_RATIO.B_NAME", 1);
  b.run_ms(400);
  EXPECT_FLOAT_EQ(b.get("SPD_CTRL.P_SW.A_SW"), 3);
  EXPECT_FLOAT_EQ(b.get("SPD_CTRL.I_SW.A_SW"), 0.5);
  EXPECT_FLOAT_EQ(b.get("SPD_CTRL.D_SW.A_SW"), 5);
  EXPECT_FLOAT_EQ(b.get("SPD_CTRL.P_COMP.MULTIPLY"), 3);
  EXPECT_EQ(b.get("SPD_CTRL.OFFLINE_DYN.NOT"), 1);
  b.set("IFACE_OUT_LOAD.BOTH_BRKRS.B_NAME", 1);
  b.run_ms(400);
  EXPECT_EQ(b.get("SPD_CTRL.ONLINE_DYN.B_NAME"), 1);
  EXPECT_FLOAT_EQ(b.get("SPD_CTRL.P_SW.A_SW"), 7);  // no curve: flat at the on-line single gain
  EXPECT_EQ(b.get("SPD_CTRL.ONLINE_NOCURV.AND"), 1);
  EXPECT_EQ(b.get("SPD_CTRL.ONLINE_CURVE.AND"), 0);
  EXPECT_EQ(b.get("SPD_CTRL.OFFLINE_DYN.NOT"), 0);
  // The factor applies under ratio control's conditions.
  b.set("SPD_DYN.FORCE_GFACTOR.NO", 0.5);
  b.set("IFACE_OUT_EXT_DMD.NOT_F_DECUP.NOT", 1);
  b.set("IFACE_OUT_RATIO.STEAM_MAP_USED.B_NAME", 1);
  b.run_ms(400);
  EXPECT_FLOAT_EQ(b.get("SPD_CTRL.P_COMP.MULTIPLY"), 3.5);
}

}  // namespace
