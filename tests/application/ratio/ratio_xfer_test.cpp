// The ratio enable and transfer, priority, in-control, steam-map and K-value
// sheets in the whole application: the stubs they still read, the task
// functions of the pieces whose place is given, and their settings with the
// initial values and limits of the sheets.
//
// Ratio enable and transfer: the enable delay, the LP-control delay and the
// 30 s ramp; a trip takes the ramp to 0 in the same pass; a disable counts only
// in mode 0 (and, on admission turbines, with the demand at its minimum); the
// off-map and HP-high-limit aborts; the transfer rate settings.
#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/link_checks.h"
#include "tests/application/ratio/ratio.h"

namespace {

using Tc6Whole = test_support::WholeAppLink;

TEST_F(Tc6Whole, GivenPiecesRunInTheirTaskFunctions) {
  ASSERT_TRUE(report.ok());
  std::map<std::string, std::string> task_of;
  std::istringstream in(link_listing_pass_order());
  for (std::string line; std::getline(in, line);) {
    std::istringstream f(line);
    std::string task, index, what;
    std::getline(f, task, '\t');
    std::getline(f, index, '\t');
    std::getline(f, what, '\t');
    task_of[what] = task;
  }
  const std::pair<const char*, const char*> given[] = {
      {"IFACE_OUT_RATIO.ON_RATIO", "_R10_TASK_8"},       {"IN_CNTL_PID.SPD_CTL", "_R10_TASK_24"},
      {"IN_CNTL_PID.DLY_LSS1", "_R10_TASK_24"},          {"IN_CNTL_PID.EXT_NOT_LIM_OR", "_R10_TASK_22"},
      {"IN_CNTL_PID.INL_DLY", "_R10_TASK_22"},           {"IN_CNTL_PID.EXH_DLY", "_R10_TASK_22"},
      {"RATIO_XFER.TRANSFERING", "_R10_TASK_26"},        {"IFACE_OUT_RATIO.TRANSFERING", "_R10_TASK_26"},
      {"RATIO_ENBL.LOST_SPD_CTRL", "_R10_TASK_26"},      {"RATIO_ENBL.SPD_CNTRL_LOST", "_R10_TASK_27"},
      {"RATIO_ENBL.LOST_SPD_DLY", "_R10_TASK_27"},       {"IFACE_OUT_RATIO.RATIO_EN", "_R10_TASK_27"},
      {"RATIO_LIM_PRIORITY.FORCE_SPD_MODE_0", "_R20_TASK_17"}, {"RATIO_LIM_PRIORITY.PRIO_MODE_3", "_R20_TASK_17"},
      {"MAP_CONV.K_EXTRACT", "_R160_TASK_44"},           {"MAP_CONV.K_EXT_ADM", "_R160_TASK_44"},
      {"MAP.K_VALUES._C_FUNC", "_R160_TASK_44"},         {"K_VALS.H_RAT_LIM_S", "_R160_TASK_45"},
      {"MAP_CONV.S0", "_R160_TASK_118"},                 {"MAP_CONV.ERR_EA", "_R160_TASK_118"},
      {"MAP_CONV.ERR_EXTR", "_R160_TASK_118"},           {"MAP_CONV.S0_DNORM", "_R160_TASK_118"},
  };
  for (const auto& [step, task] : given) EXPECT_EQ(task_of[step], task) << step;
}

TEST_F(Tc6Whole, SettingsCarryTheirInitialValuesAndLimits) {
  ASSERT_TRUE(report.ok());
  auto pins = test_support::linked_pins();
  const struct {
    const char* pin;
    double init, min, max;
  } tunables[] = {
      {"IN_CNTL_PID.DLY_LSS1.DLY_TIME", 0.5, 0, 3},       {"IN_CNTL_PID.EXH_DLY.NEG_DTIME", 0.5, 0, 3},
      {"IN_CNTL_PID.DLY_EXT_CNTRL.DLY_TIME", 0.5, 0, 3},  {"IN_CNTL_PID.INL_DLY.NEG_DTIME", 0.5, 0, 3},
      {"RATIO_ENBL.EXT_ENBL_DLY.NO", 0.42, 0, 1},         {"RATIO_ENBL.EXT_ENBL_DLY.NC", 0, 0, 1},
      {"RATIO_ENBL.LOST_SPD_CTRL.IN_2", 0.001, 0.00001, 1}, {"RATIO_ENBL.LOST_SPD_DLY.DLY_TIME", 0.02, 0, 10},
      {"RATIO_ENBL.MODE_0_ACTIVE_DELAY.DLY_TIME", 0.32, 0, 0.64}, {"RATIO_XFER.LP_CNTL_DLY.NO", 0, 0, 60},
      {"RATIO_XFER.LP_CNTL_DLY.NC", 0.16, 0.16, 60},      {"RATIO_XFER.OFF_HP_HI_LIM_DLY.NEG_DTIME", 10, 0, 180},
      {"RATIO_XFER.P_FDBK_ON_MAP.IN_2", 0, -1, 0},        {"RATIO_XFER.RATIO_EN_DELAY.DLY_TIME", 0.02, 0, 1},
      {"RATIO_XFER.RATIO_EN_DELAY.NEG_DTIME", 0.02, 0, 1}, {"RATIO_XFER.NOT_NSD_DELAY.DLY_TIME", 0.32, 0, 1},
      {"RATIO_XFER.SPD_RATLIM.TUNE", 3500, -2, 100000},   {"MAP_CONV.S0.TUNE", 0, -1e38, 1e38},
      {"MAP_CONV.S0_CALC_A_SW.NO", 0, -1e38, 1e38},       {"K_VALS.K1_ADJ.TUNE", 55, 0.001, 100},
      {"K_VALS.K2_ADJ.TUNE", 0.77, 0.001, 100},           {"K_VALS.K3_ADJ.TUNE", 15, -100, 100},
      {"K_VALS.K4_ADJ.TUNE", 355, 0.001, 1000},           {"K_VALS.K5_ADJ.TUNE", -0.77, -100, 100},
      {"K_VALS.K6_ADJ.TUNE", -7, -100, 100},              {"K_VALS.EA_0_ADJ.TUNE", 50, 0, 100},
      {"K_VALS.EA_0_PCT_A_SW.NO", 100, 0, 100},
  };
  for (const auto& t : tunables) {
    SCOPED_TRACE(t.pin);
    ASSERT_TRUE(pins.count(t.pin));
    const PinDecl* p = pins[t.pin];
    EXPECT_TRUE(p->tunable && p->saved);
    EXPECT_DOUBLE_EQ(p->init, t.init);
    ASSERT_TRUE(p->extra);
    EXPECT_DOUBLE_EQ(p->extra->min, t.min);
    EXPECT_DOUBLE_EQ(p->extra->max, t.max);
  }
  // Block limits of the adjustment tunables (K4 is held at 100, not 1000).
  const struct {
    const char* block;
    double lo, hi;
  } limits[] = {{"K_VALS.K3_ADJ", -1000, 1000}, {"K_VALS.K4_ADJ", 0, 100}, {"K_VALS.K5_ADJ", -100, 100}};
  for (const auto& l : limits) {
    EXPECT_DOUBLE_EQ(pins[std::string(l.block) + ".LO_LIM"]->init, l.lo) << l.block;
    EXPECT_DOUBLE_EQ(pins[std::string(l.block) + ".HI_LIM"]->init, l.hi) << l.block;
  }
  // Saved switches: saved, not tunable.
  const std::pair<const char*, double> constants[] = {
      {"RATIO_ENBL.OR_ENABLE.IN_2", 0},          {"RATIO_ENBL.OR_DISABLE.IN_2", 0},
      {"RATIO_ENBL.TEST_XFER_NOT_COUP.IN_2", 0}, {"RATIO_ENBL.EXT_DIS_PERM.IN_2", 0},
      {"RATIO_XFER.USE_OFFLINE.IN", 0},          {"RATIO_XFER.OFFLINE_ENA.RST_4", 1},
      {"RATIO_XFER.RATIO_EN.RST_6", 0},          {"RATIO_XFER.RST.IN_3", 0},
      {"RATIO_LIM_PRIORITY.LP_MAX_PRIO_FRC.CTRL", 0}, {"RATIO_LIM_PRIORITY.S_MAX_PRIO_FRC.NO", 1},
      {"RATIO_LIM_PRIORITY.MODE_PRIO_SEL.IN_9", 0},   {"K_VALS.ONLINE_ADJ.NC", 0},
  };
  for (const auto& [name, value] : constants) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(pins.count(name));
    EXPECT_TRUE(pins[name]->saved && !pins[name]->tunable);
    EXPECT_DOUBLE_EQ(pins[name]->init, value);
  }
}

}  // namespace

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
