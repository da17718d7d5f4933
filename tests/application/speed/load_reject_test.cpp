// Load-sharing bias and load rejection on the bench: the bias from the input
// by breaker state, its limit and backlash deadband, the entry and exit
// pulses, and the load-rejection latch with its valve limits.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "tests/application/speed/speed.h"

namespace {

constexpr RateGroup R80 = RateGroup::R80;

struct LoadShare : ::testing::Test {
  Tc4Bench b{sheets_named({"LOAD_SHARE", "LOAD_REJECT"})};
  void SetUp() override {
    for (const auto& [pin, v] : std::vector<std::pair<const char*, double>>{
             {"CNFG_CHECK.SYNC_LDSHR.OR", 1},
             {"DROOP.RATED.A_NAME", 3600},
             {"IFACE_IN_SPEED.MAX_GOV.A_NAME", 3800},
             {"CNFG_SETPT.MIN_GOV.A_NAME", 3000},
             {"SYNC_SEL.ENBL_LS.NOR", 1},
             {"IFACE_OUT_LOAD.ISOCH_CTRL.B_NAME", 1},
             {"AI_MUX.SYNC_LD_SHARE_PCT.A_NAME", 75}})
      b.set(pin, v);
  }
  double bias() const { return b.get("LOAD_SHARE.LD_SHR_DB.A_DEADBAND"); }
};

TEST_F(LoadShare, BiasByBreakerStateWithinTheGovernorRange) {
  b.run_ms(1600);
  EXPECT_FLOAT_EQ(b.get("LOAD_SHARE.LS_GAIN.SAMP_TUNE"), 5);
  EXPECT_NEAR(bias(), 90, 1e-3);  // range 100 %: 50 % of it at 1.8 rpm per %
  EXPECT_NEAR(b.get("IFACE_OUT_LOAD.LD_SHR_BIAS.A_NAME"), 90, 1e-3);
  EXPECT_FLOAT_EQ(b.get("IFACE_OUT_LOAD.MAX_LS.A_NAME"), 100);
  EXPECT_FLOAT_EQ(b.get("IFACE_OUT_LOAD.MIN_LS.A_NAME"), -100);
  b.set("BRKR_LOGIC.GEN_OPEN.NOT", 1);
  b.run_ms(1600);
  EXPECT_NEAR(bias(), 18, 1e-3);  // range 20 %
  // Rated plus bias may not pass maximum governor.
  b.set("BRKR_LOGIC.GEN_OPEN.NOT", 0);
  b.set("IFACE_IN_SPEED.MAX_GOV.A_NAME", 3650);
  b.run_ms(1600);
  EXPECT_NEAR(bias(), 50, 1e-3);
  EXPECT_NEAR(b.get("LOAD_SHARE.SCALING.MULTIPLY"), 90, 1e-3);
  // Load sharing not in control: no bias.
  b.set("IFACE_OUT_LOAD.ISOCH_CTRL.B_NAME", 0);
  b.run_ms(1600);
  EXPECT_NEAR(bias(), 0, 1e-4);
  EXPECT_EQ(b.get("LOAD_SHARE.LSHR_SW.A_SW"), 0);
  // The gain follows the droop at power-up, at least 3 %.
  b.set("DROOP.SPD_DRP.A_NAME", 2);
  b.set("RESET.PWR_UP_RST.ONE_SHOT", 1);
  b.run_ms(400);
  EXPECT_FLOAT_EQ(b.get("LOAD_SHARE.LS_GAIN.SAMP_TUNE"), 3);
}

TEST_F(LoadShare, BacklashDeadband) {
  // 1 rpm per % of bias: bias = 2 x input - 100.
  b.set("DROOP.RATED.A_NAME", 10000);
  b.set("IFACE_IN_SPEED.MAX_GOV.A_NAME", 20000);
  b.set("CNFG_SETPT.MIN_GOV.A_NAME", 0);
  b.set("LOAD_SHARE.LS_GAIN.TUNE", 1);
  b.set("AI_MUX.SYNC_LD_SHARE_PCT.A_NAME", 55);
  b.run_ms(1600);
  ASSERT_NEAR(bias(), 10, 1e-4);
  b.set("IFACE_IN_LOAD.LS_BIAS_DB.A_NAME", 2);
  for (const auto& [input, out] : {std::pair{55.75, 10.0}, std::pair{56.5, 11.0}, std::pair{55.0, 11.0},
                                   std::pair{54.0, 10.0}}) {
    b.set("AI_MUX.SYNC_LD_SHARE_PCT.A_NAME", input);
    b.run_ms(1600);
    EXPECT_NEAR(bias(), out, 1e-4) << input;
  }
}

TEST_F(LoadShare, EntryAndExitPulsesLastFourPasses) {
  b.set("SYNC_SEL.ENBL_LS.NOR", 0);
  b.run_ms(400);
  b.set("SYNC_SEL.ENBL_LS.NOR", 1);
  int entry = 0;
  for (int k = 0; k < 8; ++k) {
    b.run_passes(R80);
    entry += static_cast<int>(b.get("LOAD_SHARE.LS_PLS.ONE_SHOT"));
  }
  EXPECT_EQ(entry, 4);
  EXPECT_EQ(b.get("LOAD_SHARE.N_LS_CTRL.NOT"), 0);
  b.set("SYNC_SEL.ENBL_LS.NOR", 0);
  int exit = 0;
  for (int k = 0; k < 8; ++k) {
    b.run_passes(R80);
    exit += static_cast<int>(b.get("LOAD_SHARE.N_LS_PLS.ONE_SHOT"));
  }
  EXPECT_EQ(exit, 4);
}

struct LoadReject : LoadShare {
  void SetUp() override {
    LoadShare::SetUp();
    for (const auto& [pin, v] : std::vector<std::pair<const char*, double>>{
             {"IFACE_IN_SPEED.GEN_SET.B_NAME", 1},
             {"IFACE_IN_SPEED.GEN_BRKR.B_NAME", 1},
             {"IFACE_IN_SPEED.SPEED.A_NAME", 3600},
             {"SPDC.RATED_SPD.A_SW", 3600},
             {"BRKR_LOGIC.GEN_OP_OS_T.A_NAME", 2},
             {"IFACE_IN_SPEED.VLV_PCT_LDREJCT.A_NAME", 5},
             {"IFACE_IN_SPEED.LP_VLV_PCT_LDREJCT.A_NAME", 7},
             {"DROOP.LOAD_PCT_LAG.LAG_2", 20}})
      b.set(pin, v);
    b.run_ms(6000);  // loaded: closed above minimum governor for 5 s
  }
  void open_breaker() {
    b.set("IFACE_IN_SPEED.GEN_BRKR.B_NAME", 0);
    b.set("IFACE_OUT_LOAD.GEN_OP_OS.B_NAME", 1);
  }
  double force() const { return b.get("LOAD_REJECT.FORCE.LATCH_R"); }
};

TEST_F(LoadReject, LatchesOnOverspeedInsideTheBreakerOpenPulse) {
  ASSERT_EQ(b.get("LOAD_REJECT.LOADED.DELAY"), 1);
  EXPECT_FLOAT_EQ(b.get("LOAD_REJECT.LD_REJECT.A_SW"), 101);
  open_breaker();
  b.run_ms(100);
  EXPECT_EQ(force(), 0);  // speed not yet above 101 %
  b.set("IFACE_IN_SPEED.SPEED.A_NAME", 3640);
  b.run_ms(20);
  EXPECT_EQ(force(), 1);
  EXPECT_FLOAT_EQ(b.get("LOAD_REJECT.LD_REJECT.A_SW"), 5);
  EXPECT_FLOAT_EQ(b.get("IFACE_OUT_SPEED.LD_REJCT_LSS.A_NAME"), 5);
  EXPECT_FLOAT_EQ(b.get("LOAD_REJECT.LD_REJECT_LP.A_SW"), 7);  // loaded above 10 %
  b.set("IFACE_OUT_LOAD.GEN_OP_OS.B_NAME", 0);
  b.run_ms(500);
  EXPECT_EQ(force(), 1);  // held while above 101 %
  b.set("IFACE_IN_SPEED.SPEED.A_NAME", 3635);
  b.run_ms(20);
  EXPECT_EQ(force(), 0);
  EXPECT_FLOAT_EQ(b.get("LOAD_REJECT.LD_REJECT.A_SW"), 101);
  EXPECT_FLOAT_EQ(b.get("LOAD_REJECT.LD_REJECT_LP.A_SW"), 101);
}

TEST_F(LoadReject, NoLatchAfterThePulseAndLpOnlyWithLoad) {
  b.set("DROOP.LOAD_PCT_LAG.LAG_2", 5);
  open_breaker();
  b.run_ms(100);
  b.set("IFACE_OUT_LOAD.GEN_OP_OS.B_NAME", 0);
  b.run_ms(3000);  // the pulse and the loaded off-delay are over
  b.set("IFACE_IN_SPEED.SPEED.A_NAME", 3700);
  b.run_ms(100);
  EXPECT_EQ(force(), 0);
  // A new opening while loaded: HP forced, LP not at 5 % load unless an
  // admission turbine.
  b.set("IFACE_IN_SPEED.SPEED.A_NAME", 3600);
  b.set("IFACE_IN_SPEED.GEN_BRKR.B_NAME", 1);
  b.run_ms(6000);
  open_breaker();
  b.set("IFACE_IN_SPEED.SPEED.A_NAME", 3700);
  b.run_ms(20);
  EXPECT_EQ(force(), 1);
  EXPECT_FLOAT_EQ(b.get("LOAD_REJECT.LD_REJECT_LP.A_SW"), 101);
  b.set("IFACE_OUT_RATIO.ANY_ADM_TURB.B_NAME", 1);
  b.run_ms(20);
  EXPECT_FLOAT_EQ(b.get("LOAD_REJECT.LD_REJECT_LP.A_SW"), 7);
  // Disabled: released at once.
  b.set("IFACE_IN_SPEED.DIS_LD_REJCT.B_NAME", 1);
  b.run_ms(20);
  EXPECT_EQ(force(), 0);
  EXPECT_FLOAT_EQ(b.get("LOAD_REJECT.LD_REJECT_LP.A_SW"), 101);
}

}  // namespace
