// Ratio enable and transfer: the enable delay, the LP-control delay and the
// 30 s ramp; a trip takes the ramp to 0 in the same pass; a disable counts only
// in mode 0 (and, on admission turbines, with the demand at its minimum); the
// off-map and HP-high-limit aborts; the transfer rate settings.
#include <gtest/gtest.h>

#include <deque>

#include "tests/application/tc6_bench.h"

namespace {

constexpr const char* RAMP = "RATIO_XFER.RATIO_XFER.RAMP";
constexpr const char* ACTIVE = "RATIO_ENBL.RATIO_LIM_ACTIVE.AND";

TEST(Tc6Transfer, EnableDelayLpDelayAndThirtySecondRamp) {
  Tc6Bench b;
  b.configure(1);
  b.set("EXT_ENBL.EXT_EN.B_SW", 1);  // enabled, not disabled by an open breaker: 0.42 s
  b.set("IFACE_OUT_VLV.LP_RL_CNTRL.B_NAME", 1);
  b.set("IFACE_IN_VLV.RATIO_XFER_TIME.A_NAME", 30);
  b.run_ms(400);

  // The enable delay counts in 80 ms steps: 0.40 s is not yet 0.42, 0.48 s is.
  b.set("IFACE_OUT_EXT.EXT_EN_CTL.B_NAME", 1);
  b.run_passes(RateGroup::R80, 1);  // the P-side enable is formed at the end of this pass
  b.run_passes(RateGroup::R80, 6);
  EXPECT_EQ(b.get(ACTIVE), 0);
  b.run_passes(RateGroup::R80, 1);
  EXPECT_EQ(b.get(ACTIVE), 1);
  EXPECT_EQ(b.get("IFACE_IN_VLV.RATIO_LIM_ACTIVE.B_NAME"), 1);
  EXPECT_EQ(b.get(RAMP), 0);
  EXPECT_EQ(b.get("IFACE_OUT_RATIO.TRANSFERING.B_NAME"), 0);

  // The 10 ms group sees the enable at the next 80 ms frame; the ramp leaves
  // 0 once the request has stood 0.16 s. With the auxiliary PID in control the
  // HP driver blends by the ramp of five passes ago.
  b.set("CNFG_AUX.USE_AUX.B_NAME", 1);
  b.set("IFACE_OUT_VLV.ACT_LSS_SEL_2.B_NAME", 1);
  ASSERT_GT(b.passes_until("RATIO_XFER.RATIO_REQ.AND", 1, 20), 0);
  EXPECT_EQ(b.get("IFACE_OUT_RATIO.ON_RATIO.B_NAME"), 0);
  const int start = b.passes_until("IFACE_OUT_RATIO.ON_RATIO.B_NAME", 1, 100);
  EXPECT_GE(start, 16);
  EXPECT_LE(start, 17);
  std::deque<double> ramps;
  for (int n = 0; n < 10; ++n) {
    ramps.push_back(b.get(RAMP));
    b.run_passes(RateGroup::R10, 1);
    if (ramps.size() == 5) {
      EXPECT_EQ(b.get("RATIO_XFER.RATIO_XFER_SW.A_SW"), ramps.front());
      ramps.pop_front();
    }
  }
  EXPECT_EQ(b.get("IFACE_OUT_RATIO.TRANSFERING.B_NAME"), 1);
  const int full = b.passes_until("RATIO_XFER.RATIO_XFER.P_LIM_1", 1, 4000);
  EXPECT_NEAR((full + 11) * 0.01, 30.0, 0.05);  // from the pass the ramp left 0
  EXPECT_EQ(b.get(RAMP), 1);
  EXPECT_EQ(b.get("IFACE_OUT_RATIO.TRANSFERING.B_NAME"), 0);
  EXPECT_EQ(b.get("IFACE_OUT_RATIO.ON_RATIO.B_NAME"), 1);
  b.run_passes(RateGroup::R10, 1);
  EXPECT_EQ(b.get("IFACE_OUT_RATIO.TRANSFERING.B_NAME"), 0);

  // Back down at the same rate; a shutdown half-way takes it to 0 in the same pass.
  b.set("IFACE_OUT_EXT.EXT_EN_CTL.B_NAME", 0);
  b.set("EXT_ENBL.LMTR_AT_MAX.AND", 1);  // a disable command in mode 0
  b.set("RATIO_LIM.MODE_0_ACT_Z.ZMINUS1_B", 1);
  b.run_ms(15000);
  EXPECT_GT(b.get(RAMP), 0.3);
  EXPECT_LT(b.get(RAMP), 0.7);
  b.set("SHUTDOWNS.ANY_SD.B_NAME", 1);
  b.run_passes(RateGroup::R10, 1);
  EXPECT_EQ(b.get(RAMP), 0);
  EXPECT_EQ(b.get("IFACE_OUT_RATIO.OFF_RATIO.B_NAME"), 1);
}

TEST(Tc6Transfer, DisableCountsOnlyInModeZeroAndAtMinimumDemand) {
  struct Case {
    const char* what;
    int type;
    bool mode0, at_minimum, resets;
  };
  const Case cases[] = {
      {"alternative mode", 1, false, true, false},
      {"mode 0", 1, true, false, true},
      {"admission, demand above minimum", 2, true, false, false},
      {"admission, demand at minimum", 2, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Tc6Bench b;
    b.configure(c.type);
    b.set("IFACE_OUT_EXT.EXT_EN_CTL.B_NAME", 1);
    b.run_ms(1000);
    ASSERT_EQ(b.get("RATIO_ENBL.ENABLED.LATCH_R"), 1);
    b.set("RATIO_LIM.MODE_0_ACT_Z.ZMINUS1_B", c.mode0);
    b.set("EXT_DMD_RAMP.DEMAND.P_LIM_5", c.at_minimum);
    b.set("EXT_ENBL.LMTR_AT_MAX.AND", 1);
    b.run_ms(400);
    EXPECT_EQ(b.get("RATIO_ENBL.ENABLED.LATCH_R"), c.resets ? 0 : 1);
  }
}

TEST(Tc6Transfer, OffMapAbort) {
  Tc6Bench b;
  b.configure(1);
  ASSERT_TRUE(b.go_on_ratio());
  // Speed has priority (no generator), the manual demand is off, and the
  // speed PID's output no longer reaches the valves while P is below the map.
  b.set("CNFG_CHECK.N_GEN_SET.NOT", 1);
  b.set("RATIO_LIM.MODE_MUX_OFFSET.I_ADD", 1);
  b.set("RATIO_MODE.S_CTRL_MODE.B_MUX_N_1", 1);
  b.set("IFACE_OUT_MAN.DISABLED.B_NAME", 1);
  b.set("RATIO_LIM.RATIO_LIM2.P_FDBK", -5);
  b.run_ms(500);
  ASSERT_EQ(b.get("IFACE_OUT_RATIO.SPD_PRIO.B_NAME"), 1);
  ASSERT_EQ(b.get(RAMP), 1);
  b.set("IFACE_IN_SPEED.S_FDBK.A_NAME", 50);
  b.set("SPD_CTRL.SPD_PID.PID_OPTI", 40);
  b.run_ms(100);
  EXPECT_EQ(b.get("RATIO_ENBL.LOST_SPD_DLY.DELAY"), 1);
  EXPECT_EQ(b.get("RATIO_XFER.OFF_MAP.LATCH_R"), 1);
  EXPECT_EQ(b.get("RATIO_XFER.RATIO_EN.B_ACTION"), 0);
  EXPECT_EQ(b.get(RAMP), 0);
  EXPECT_EQ(b.get("RATIO_ENBL.ENABLED.LATCH_R"), 1);  // the loss alone does not disable
  // P back on the map: the latch clears and the transfer is taken again.
  b.set("RATIO_LIM.RATIO_LIM2.P_FDBK", 0);
  b.run_ms(100);
  EXPECT_EQ(b.get("RATIO_XFER.OFF_MAP.LATCH_R"), 0);
  EXPECT_EQ(b.get(RAMP), 1);
}

TEST(Tc6Transfer, HpHighLimitBlocksTheTransferOfExtractionAdmissionTurbines) {
  Tc6Bench b;
  b.configure(3);
  b.set("HP_DRIVER.HP_HI_LIM_Z.ZMINUS1_B", 1);
  b.set("IFACE_OUT_EXT.EXT_EN_CTL.B_NAME", 1);
  b.set("IFACE_OUT_VLV.LP_RL_CNTRL.B_NAME", 1);
  b.set("IFACE_IN_VLV.USE_INST_XFER.B_NAME", 1);
  b.run_ms(2000);
  EXPECT_EQ(b.get(ACTIVE), 1);
  EXPECT_EQ(b.get("RATIO_XFER.EA_LIM_PERM.B_SW"), 1);
  EXPECT_EQ(b.get(RAMP), 0);
  // Kept blocked 10 s after the driver leaves its limit.
  b.set("HP_DRIVER.HP_HI_LIM_Z.ZMINUS1_B", 0);
  b.run_ms(9900);
  EXPECT_EQ(b.get(RAMP), 0);
  b.run_ms(200);
  EXPECT_EQ(b.get(RAMP), 1);
}

TEST(Tc6Transfer, RateSettingsAndSpeedThreshold) {
  struct Case {
    const char* what;
    double time;
    bool instant;
  };
  for (const Case& c : {Case{"transfer time 0", 0, false}, Case{"instant transfer", 30, true}}) {
    SCOPED_TRACE(c.what);
    Tc6Bench b;
    b.configure(1);
    b.set("IFACE_IN_VLV.RATIO_XFER_TIME.A_NAME", c.time);
    b.set("IFACE_IN_VLV.USE_INST_XFER.B_NAME", c.instant);
    b.set("IFACE_OUT_EXT.EXT_EN_CTL.B_NAME", 1);
    b.set("IFACE_OUT_VLV.LP_RL_CNTRL.B_NAME", 1);
    const int on = b.passes_until("IFACE_OUT_RATIO.ON_RATIO.B_NAME", 1, 300);
    ASSERT_GT(on, 0);
    EXPECT_EQ(b.get(RAMP), 1);  // from 0 to 1 in one pass
  }

  // The off-line threshold written above the maximum governor speed is pulled
  // back to it once every group has run.
  Tc6Bench b;
  b.set("IFACE_IN_SPEED.IDLE_1.A_NAME", 1000);
  b.set("IFACE_IN_SPEED.MAX_GOV.A_NAME", 5000);
  b.write("RATIO_XFER.SPD_RATLIM.TUNE", 9000);
  b.run_passes(RateGroup::R160, 1);
  EXPECT_EQ(b.get("RATIO_XFER.SPD_RATLIM.SAMP_TUNE"), 9000);
  b.all_groups_ran();
  b.run_passes(RateGroup::R160, 1);
  EXPECT_EQ(b.get("RATIO_XFER.SPD_RATLIM.TUNE"), 5000);
  EXPECT_EQ(b.get("RATIO_XFER.SPD_RATLIM.LIMITED"), 1);
  // With the switches at their defaults the off-line enable never sets.
  b.set("SPDC.SPEED_REF.RAMP", 6000);
  b.run_passes(RateGroup::R160, 2);
  EXPECT_EQ(b.get("RATIO_XFER.SPD_THRES.A_COMPARE"), 1);
  EXPECT_EQ(b.get("RATIO_XFER.OFFLINE_ENA.B_ACTION"), 0);
}

}  // namespace
