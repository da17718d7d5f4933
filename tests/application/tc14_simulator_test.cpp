// The turbine simulator on the bench: the enable and its conditions, the
// speed model's timing through the lags, curve and transport delay, the
// scales, and the external simulator's exchange (register scaling, rounding
// and wrap, link supervision).
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "application/speed/xfer_to_sim.h"
#include "executive/rederive.h"
#include "tests/application/tc14_bench.h"

namespace {

constexpr RateGroup R10 = RateGroup::R10;
constexpr RateGroup R40 = RateGroup::R40;
constexpr RateGroup R80 = RateGroup::R80;
constexpr RateGroup R160 = RateGroup::R160;

struct Tc14Sim : ::testing::Test {
  Tc14Bench b{Tc14Bench::simulator_sheets()};
  void SetUp() override {
    b.set("CNFG_SETPT.OST_LIMIT.A_NAME", 6000);
    b.set("CNFG_SETPT.OSPD_TRIP.A_NAME", 5700);
    b.run_ms(160);
  }
  // A service-tool write of a momentary command's input.
  void command(int k) {
    const std::string pin = "SPEED_SIM.INTERNAL_SIM.IN_" + std::to_string(k);
    b.set(pin, 1);
    special_case_tune(b.bench().address(pin));
  }
  bool on() const { return b.get("SPEED_SIM.ENA__SIM.B_NAME") == 1; }
};

TEST_F(Tc14Sim, EnabledOnlyShutDownPermittedAndAtStandstill) {
  // Running (no shutdown): the request does nothing.
  b.set("IFACE_MODE.SIM_PERM.B_NAME", 1);
  command(1);
  b.run_passes(R80, 2);
  EXPECT_EQ(b.get("SPEED_SIM.ENA_SW_SIM.AND"), 0);
  EXPECT_EQ(b.get("SPEED_SIM.ENA_SIM.ACT_OUT"), 2);
  EXPECT_FALSE(on());
  // Shut down but not permitted.
  b.run_ms(1200);  // the command has lapsed
  b.set("SHUTDOWNS.ANY_SD.B_NAME", 1);
  b.set("IFACE_MODE.SIM_PERM.B_NAME", 0);
  command(1);
  b.run_passes(R80, 2);
  EXPECT_FALSE(on());
  // Shut down, permitted, at standstill: on, and it stays on after the reset
  // of the shutdown.
  b.set("IFACE_MODE.SIM_PERM.B_NAME", 1);
  b.set("MPU.SPEED_SW.A_SW", 0.99);
  b.run_passes(R80);
  EXPECT_TRUE(on());
  EXPECT_EQ(b.get("SPEED_SIM.SIM_MODE_ACTS.B_NAME"), 1);
  EXPECT_EQ(b.get("SPEED_SIM.ACTFLTS_DIS.NOT"), 0);
  b.set("SHUTDOWNS.ANY_SD.B_NAME", 0);
  b.run_ms(1200);
  EXPECT_TRUE(on());
  // Real speed of 1 rpm ends it in the same 80 ms pass.
  b.set("MPU.TSS_01.A_SW", 1);
  b.run_passes(R80);
  EXPECT_EQ(b.get("SPEED_SIM.SPD_GT_1.A_COMPARE"), 1);
  EXPECT_FALSE(on());
}

TEST_F(Tc14Sim, DisabledByCommandResetAndContact) {
  b.set("SHUTDOWNS.ANY_SD.B_NAME", 1);
  b.set("IFACE_MODE.SIM_PERM.B_NAME", 1);
  const char* resets[] = {"cmd", "SPEED_SIM.ENA_SIM.RST_2", "CNFG_BI.BI_01_VANTA.BI_VANTA"};
  for (const char* r : resets) {
    command(1);
    b.run_passes(R80);
    ASSERT_TRUE(on()) << r;
    b.run_ms(1200);
    if (std::string(r) == "cmd")
      command(2);
    else
      b.set(r, 1);
    b.run_passes(R80);
    EXPECT_FALSE(on()) << r;
    if (std::string(r) != "cmd") b.set(r, 0);
    b.run_ms(1200);
  }
}

// A demand step of pass 1 reaches the speed selection in the sixth 10 ms pass
// after it (it enters the lags in pass 2, then five passes of delay); the
// simulated speed rises along the lags toward the overspeed-test limit.
TEST_F(Tc14Sim, DemandStepReachesTheSpeedSelectionInTheSixthPass) {
  b.set("SPEED_SIM.CURVES_2.Y_2", 300);  // a curve rising from 0 %
  b.set("SHUTDOWNS.ANY_SD.B_NAME", 1);
  b.set("IFACE_MODE.SIM_PERM.B_NAME", 1);
  command(1);
  b.run_ms(320);
  ASSERT_TRUE(on());
  ASSERT_EQ(b.get("SPEED_SIM.ENA_SIMSPD.A_SW"), 0);
  b.set("IFACE_OUT_VLV.HP_DMD.A_NAME", 100);
  for (int n = 1; n <= 6; ++n) {
    b.run_passes(R10);
    EXPECT_EQ(b.get("SPEED_SIM.ENA_SIMSPD.A_SW"), 0) << n;
  }
  b.run_passes(R10);
  EXPECT_GT(b.get("SPEED_SIM.ENA_SIMSPD.A_SW"), 0);
  b.run_ms(10000);
  EXPECT_NEAR(b.get("SPEED_SIM.ENA_SIMSPD.A_SW"), 6000, 1);
  // Calibration mode offers 0 to the selection.
  b.set("CALMODE.CALMODE.B_NAME", 1);
  b.run_passes(R10);
  EXPECT_EQ(b.get("SPEED_SIM.ENA_SIMSPD.A_SW"), 0);
  // A steam-map turbine takes the extraction simulator's speed.
  b.set("CALMODE.CALMODE.B_NAME", 0);
  b.set("IFACE_OUT_RATIO.STEAM_MAP_USED.B_NAME", 1);
  b.set("EXTRACT_SIM.SPEED_SIM.A_NAME", 1234);
  b.run_ms(160);
  EXPECT_EQ(b.get("SPEED_SIM.ENA_SIMSPD.A_SW"), 1234);
}

TEST_F(Tc14Sim, NonFiniteDemandEntersTheLagsAsZero) {
  b.set("IFACE_OUT_VLV.HP_DMD.A_NAME", std::numeric_limits<float>::quiet_NaN());
  b.run_passes(R10, 3);
  EXPECT_EQ(b.get("SPEED_SIM.VLV_PERCENT.ZMINUS1"), 0);
  EXPECT_EQ(b.get("SPEED_SIM.LAG_2ND.LAG_2"), 0);
}

TEST_F(Tc14Sim, ScalesForTheExternalSimulator) {
  b.set("CNFG_AI.AI_03.MAX.SAMP_TUNE", 25000);
  b.set("CNFG_OPERATE.KW_MAX_LOAD.A_NAME", 40000);
  b.set("SIM.GEN_UNIT.B_NAME", 0);
  b.run_passes(R160, 2);
  EXPECT_EQ(b.get("SPEED_SIM.AI_LOAD_MW.A_SW"), 25);
  EXPECT_EQ(b.get("SPEED_SIM.LOAD_MW.A_SW"), 5);  // not a generator: MD_PWR
  b.set("CNFG_CHECK.USE_GEN.B_NAME", 1);
  b.run_passes(R160, 2);
  EXPECT_EQ(b.get("SIM.GEN_UNIT.B_NAME"), 1);
  EXPECT_EQ(b.get("SPEED_SIM.LOAD_MW.A_SW"), 40);
  b.set("GENERAL_MESS.SEL_MW.B_NAME", 1);
  b.run_passes(R160);
  EXPECT_EQ(b.get("SPEED_SIM.LOAD_MW.A_SW"), 40000);
  // Scale codes 1 ... 5; any other keeps the previous scale.
  const double scale[] = {0.01, 0.1, 1, 10, 100};
  for (int code = 1; code <= 5; ++code) {
    b.set("SPEED_SIM.PWR_MULT_SEL.IN", code);
    b.run_passes(R160);
    EXPECT_FLOAT_EQ(b.get("SPEED_SIM.MAX_POWER_MULT.A_MUX_N_1"), scale[code - 1]);
    EXPECT_EQ(b.get("SPEED_SIM.I_TO_AN.OUT_1"), code);
  }
  b.set("SPEED_SIM.PWR_MULT_SEL.IN", 7);
  b.run_passes(R160);
  EXPECT_FLOAT_EQ(b.get("SPEED_SIM.MAX_POWER_MULT.A_MUX_N_1"), 100);
}

struct Tc14Link : Tc14Sim {
  XferToSim* x = nullptr;
  void SetUp() override {
    Tc14Sim::SetUp();
    x = xfer_to_sim_block();
    ASSERT_NE(x, nullptr);
  }
  // One 40 ms pass in which the simulator sent a request.
  void request() {
    *x->MSGC = *x->MSGC + 1;
    b.run_passes(R40);
  }
};

TEST_F(Tc14Link, RegistersScaledRoundedAndWrapped) {
  b.set("SPEED_SIM.PWR_MULT_SEL.IN", 3);
  b.set("IFACE_IN_RATIO.S_MAX.A_NAME", 12345.6);
  b.set("SIM.GEN_UNIT.B_NAME", 1);
  b.set("CNFG_CHECK.USE_GEN.B_NAME", 1);
  b.set("GENERAL_MESS.SEL_MW.B_NAME", 1);
  b.set("CNFG_OPERATE.KW_MAX_LOAD.A_NAME", 400);
  b.set("MAP.K5.A_NAME", -0.3667);
  b.set("CNFG_AI.AI_07.MAX.SAMP_TUNE", 250.4);
  b.set("CNFG_AI.AI_01.MAX.SAMP_TUNE", 12.25);
  b.set("CNFG_SETPT.RATED.A_NAME", std::numeric_limits<float>::quiet_NaN());
  b.set("CNFG_CHECK.USE_LD_SHR.B_NAME", 1);
  b.set("SHUTDOWNS.ANY_SD.B_NAME", 1);
  b.run_ms(640);
  EXPECT_EQ(x->ar[42], 12346);
  EXPECT_EQ(x->ar[44], 3);
  EXPECT_EQ(static_cast<std::int16_t>(x->ar[2]), -25536);  // 400 MW x 100
  EXPECT_EQ(static_cast<std::int16_t>(x->ar[40]), -37);     // K5 x 100
  EXPECT_EQ(x->ar[32], 250);                                // inputs 7 and 8 unscaled
  EXPECT_EQ(x->ar[4], 123);                                 // 122.5 away from zero
  EXPECT_EQ(x->ar[0], 0);                                   // not a number
  EXPECT_EQ(x->br[0], 1u);                                  // trip
  EXPECT_EQ(x->br[4], 1u);                                  // generator
  EXPECT_EQ(x->br[5], 1u);                                  // load sharing
  EXPECT_EQ(x->br[1], 0u);
}

TEST_F(Tc14Link, SilenceSetsTheLinkErrorAndClearsTheWrites) {
  x->bw[1] = 1;
  x->aw[0] = 0xFFF6;  // -10
  request();
  EXPECT_EQ(b.get("SIM.XFER_TO_SIM.LNK_ERR_1"), 0);
  EXPECT_EQ(b.get("SIM.XFER_TO_SIM.BW_V_2"), 1);
  EXPECT_EQ(b.get("SIM.XFER_TO_SIM.AW_V_1"), -10);
  // The silence is a single-precision sum of 0.04 s: 24 silent passes stay
  // below the 1 s time-out, the 25th (1.0000001 s) is past it.
  b.run_passes(R40, 24);
  EXPECT_EQ(b.get("SIM.XFER_TO_SIM.LNK_ERR_1"), 0);
  b.run_passes(R40);
  EXPECT_EQ(b.get("SIM.XFER_TO_SIM.LNK_ERR_1"), 1);
  EXPECT_EQ(b.get("SIM.XFER_TO_SIM.BW_V_2"), 0);
  EXPECT_EQ(b.get("SIM.XFER_TO_SIM.AW_V_1"), 0);
  EXPECT_EQ(x->bw[1], 0u);
  EXPECT_EQ(x->aw[0], 0u);
  // The link back; INIT_MOD ignores the writes as well.
  x->bw[0] = 1;
  request();
  EXPECT_EQ(b.get("SIM.XFER_TO_SIM.BW_V_1"), 1);
  b.set("SIM.XFER_TO_SIM.INIT_MOD", 1);
  request();
  EXPECT_EQ(b.get("SIM.XFER_TO_SIM.BW_V_1"), 0);
}

TEST_F(Tc14Link, ExceptionsLatchUntilResetAndGiveTheErrorRate) {
  for (int n = 0; n < 3; ++n) request();
  *x->ERRC = 1;
  b.run_passes(R40);
  EXPECT_EQ(b.get("SIM.XFER_TO_SIM.EX_ERR_1"), 1);
  EXPECT_FLOAT_EQ(b.get("SIM.XFER_TO_SIM.ERR_PCT_1"), 25);  // 1 error in 4 messages
  request();
  EXPECT_EQ(b.get("SIM.XFER_TO_SIM.EX_ERR_1"), 1);
  b.set("SIM.XFER_TO_SIM.ERR_NUM_1", 2);
  b.set("SIM.XFER_TO_SIM.RST", 1);
  request();
  EXPECT_EQ(b.get("SIM.XFER_TO_SIM.EX_ERR_1"), 0);
  EXPECT_EQ(b.get("SIM.XFER_TO_SIM.ERR_NUM_1"), 0);
  EXPECT_EQ(*x->ADDR, 1);
}

}  // namespace
