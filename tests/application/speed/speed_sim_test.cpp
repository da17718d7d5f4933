// The status texts, steam-map display points and turbine simulator in the
// whole application: the stubs they read, where their pieces run, their
// tunables and the names the display and the service tool read.
//
// The simulator closes the speed loop on the bench of the speed PID and the
// valve drivers: HP demand, the valve lags, the speed curve, the five-pass
// delay and the speed selection back to the PID. A reference step settles
// in virtual time and the speed stays below the overspeed trip level.
//
// The turbine simulator on the bench: the enable and its conditions, the
// speed model's timing through the lags, curve and transport delay, the
// scales, and the external simulator's exchange (register scaling, rounding
// and wrap, link supervision).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "application/speed/xfer_to_sim.h"
#include "blocks/names.h"
#include "executive/rederive.h"
#include "support/link_checks.h"
#include "tests/application/ratio/ratio.h"
#include "tests/application/speed/speed.h"

namespace {

using Tc14Whole = test_support::WholeAppLink;

TEST_F(Tc14Whole, PiecesRunInTheirTaskFunctionsInPassOrder) {
  ASSERT_TRUE(report.ok());
  test_support::expect_in_order({
      {"_R10_TASK_1", {"SPEED_SIM.TURB_SPD_A_SW", "SPEED_SIM.ENA_SIMSPD"}},
      {"_R10_TASK_2", {"MPU.SPEED_SW", "MPU.TURB_SPEED"}},
      {"_R10_TASK_28", {"IFACE_OUT_RATIO.MIN_HP_LMT", "EXT_MESS.MAP_VLV_LIM"}},
      {"_R10_TASK_30", {"SPEED_SIM.LAG_2", "SPEED_SIM.LAG_2ND", "SPEED_SIM.MULT_PT25", "SPEED_SIM.MULT_PT5",
                        "SIM.GEN", "SIM.CLOSE_GEN", "SIM.UTIL", "SIM.CLOSE_UTIL", "SIM.TRIP_ACT"}},
      {"_R10_TASK_36", {"SPEED_SIM.MULT_PT6", "SPEED_SIM.CURVES_2", "SPEED_SIM.STEAM_MAP_SW"}},
      {"_R40_TASK_17", {"SIM.XFER_TO_SIM"}},
      {"_R80_TASK_1", {"RESET.RST_OPC", "SPEED_SIM.INTERNAL_SIM", "IFACE_MODE.TARNWICK", "IFACE_MODE.SIM_PERM",
                       "SPEED_SIM.ENA_SW_SIM", "SPEED_SIM.REAL_SPD", "SPEED_SIM.SPD_GT_1", "SPEED_SIM.ENA_SIM",
                       "UNIT_DEMO1.NOT_IN_SIM", "UNIT_DEMO1.DEMO_MODE", "SPEED_SIM.ENA__SIM"}},
      {"_R80_TASK_47", {"SPEED_SIM.DIS_ACT_MA", "SPEED_SIM.SIM_MODE_ACTS", "SPEED_SIM.ACTFLTS_DIS"}},
      {"_R160_TASK_45", {"MAP.K6"}},
      {"_R160_TASK_104", {"MAP.HP_100_NORM_MLT"}},
      {"_R160_TASK_107", {"MAP.MAP_DISPLAY_POINTS.TURBINE_TYPE", "MAP.MAP_DISPLAY_POINTS.CALC_SA",
                          "MAP.MAP_DISPLAY_POINTS.NOR", "MAP.MAP_DISPLAY_POINTS.SF_GATE",
                          "IFACE_OUT_RATIO.SA", "IFACE_OUT_RATIO.H_EA_0_PT2", "IFACE_OUT_RATIO.MIN_LOAD_AT_100"}},
      {"_R160_TASK_127", {"EXT_MESS.EXT_ENABLED_DLY", "EXT_MESS.F_EXT", "EXT_MESS.F_RMT_EXT", "INL_MESS.RMT_INLCTL",
                          "INL_MESS.F_INL", "INL_MESS.F_RMT_INL", "EXH_MESS.LP_LIM", "EXH_MESS.F_EXH",
                          "EXH_MESS.F_RMT_EXH"}},
      {"_R160_TASK_133", {"SPEED_SIM.AI_KW_TO_MW", "SPEED_SIM.LOAD_MW", "SPEED_SIM.TURBINE_TYPE", "SIM.GEN_UNIT",
                          "SIM.SIM_START"}},
      {"_R160_TASK_158", {"KO5_BO.RELAY_16.STATUS_STRNG", "MAP.MAP_DISPLAY_POINTS.DIPS_HP_RAMP_",
                          "MAP.MAP_DISPLAY_POINTS.POWER_MAX", "MAP.MAP_DISPLAY_POINTS.S_LP_RAMP_PT2_"}},
      {"_R160_TASK_159", {"MAP.MAP_DISPLAY_POINTS.S_MAX_", "MAP.MAP_DISPLAY_POINTS.S_S_MAX_PT2_",
                          "CNFG_AI.AI_07.LOOP_PWR"}},
  });
}

TEST_F(Tc14Whole, TunablesAndSavedInputs) {
  ASSERT_TRUE(report.ok());
  const auto pins = test_support::linked_pins();
  const std::string ub = "MAP.MAP_DISPLAY_POINTS.";
  std::vector<std::string> names;  // keeps the rows' texts alive
  std::vector<test_support::Tunable> rows = {
      {"SPEED_SIM.LAG_2.LAG_TAU", 0.5, 0.1, 10},        {"SPEED_SIM.LAG_2ND.LAG_TAU", 0.1, 0.01, 10},
      {"SPEED_SIM.MD_PWR.IN", 5, 0, 100},               {"SPEED_SIM.FLOW_MULT_SEL.IN", 2, 1, 5},
      {"SPEED_SIM.PWR_MULT_SEL.IN", 2, 1, 5},           {"SIM.XFER_TO_SIM.NET_ADDR_1", 1, 1, 25},
      {"SIM.XFER_TO_SIM.ASC_RTU_1", 1, 1, 2},           {"SIM.XFER_TO_SIM.TIME_OUT_1", 1, 0, 100},
      {"SPEED_SIM.CURVES_2.X_8", 100, 0, 100},          {"SPEED_SIM.CURVES_2.Y_2", 0, 0, 5000},
  };
  const struct {
    const char* pin;
    double init, limit;
  } display[] = {{"EXTR_SYSTEM.IN_2", 1, 0},          {"EXTR_ADM_SYSTEM.IN_2", 3, 0},
                 {"H_MIN_LOAD_PT1_.IN", 0, 1000},      {"H_MIN_LOAD_PT2_.IN", 100, 1000},
                 {"POWER_MAX.IN", 100, 1e8},           {"POWER_MIN.IN", 0, 1e8},
                 {"P_MAX_.IN", 100, 1000},             {"S_MAX_.IN", 100, 1000},
                 {"HP_RAMP.IN", 0, 1000},              {"H_S_MAX_PT2_.IN", 0, 1000}};
  names.reserve(std::size(display));
  for (const auto& d : display) {
    names.push_back(ub + d.pin);
    const bool type = d.limit == 0;
    rows.push_back({names.back().c_str(), d.init, type ? 0 : -d.limit, type ? 10 : d.limit});
  }
  test_support::expect_saved_tunables(pins, rows);
  for (const char* flag : {"SPEED_SIM.DIS_ACT_MA.IN_2", "SPEED_SIM.ENA_SIM.RST_2", "SIM.GEN.IN_2", "SIM.UTIL.IN_2",
                           "SIM.XFER_TO_SIM.RST", "SIM.XFER_TO_SIM.INIT_MOD", "SPEED_SIM.INTERNAL_SIM.IN_1",
                           "MAP.MAP_DISPLAY_POINTS.DIPS_MIN_LOAD_.IN", "MAP.MAP_DISPLAY_POINTS.DIPS_P_MAX_.IN"}) {
    const auto it = pins.find(flag);
    ASSERT_NE(it, pins.end()) << flag;
    EXPECT_TRUE(it->second->tunable && it->second->saved) << flag;
  }
  EXPECT_EQ(pins.at("SPEED_SIM.DIS_ACT_MA.IN_2")->init, 1);
  EXPECT_EQ(pins.at("MAP.MAP_DISPLAY_POINTS.DIPS_MIN_LOAD_.IN")->init, 1);
  EXPECT_EQ(pins.at("MAP.MAP_DISPLAY_POINTS.DIPS_P_MAX_.IN")->init, 0);
}

// The instance's interface: its eight inputs and its outputs, under the
// instance's own names, each standing for its inner pin.
TEST_F(Tc14Whole, DisplayPointsInterfaceNames) {
  ASSERT_TRUE(report.ok());
  const LoadedApp* app = loaded_app();
  ASSERT_NE(app, nullptr);
  const std::pair<const char*, const char*> rows[] = {
      {"HP_RAMP_IN", "HP_RAMP.IN"},           {"LP_RAMP_IN", "LP_RAMP.IN"},
      {"S_MIN_IN", "S_MIN_.IN"},              {"S_MAX_IN", "S_MAX_.IN"},
      {"P_MIN_IN", "P_MIN_.IN"},              {"P_MAX_IN", "P_MAX_.IN"},
      {"POWER_MIN_IN", "POWER_MIN.IN"},       {"POWER_MAX_IN", "POWER_MAX.IN"},
      {"SA", "SA_.A_NAME"},                   {"HH", "HH_.A_NAME"},
      {"DISP_EA_0", "DISP_EA_0_.B_NAME"},     {"S_EA_0_PT1", "S_EA_0_PT1_.A_NAME"},
      {"H_EA_0_PT2", "H_EA_0_PT2_.A_NAME"},   {"DIPS_MIN_LOAD", "DIPS_MIN_LOAD_.B_NAME"},
      {"S_MIN_LOAD_PT1", "S_MIN_LOAD_PT1_.A_NAME"}, {"H_MIN_LOAD_PT2", "H_MIN_LOAD_PT2_.A_NAME"},
      {"DIPS_LP_RAMP", "DIPS_LP_RAMP_.B_NAME"}, {"S_LP_RAMP_PT1", "S_LP_RAMP_PT1_.A_NAME"},
      {"DIPS_HP_RAMP", "DIPS_HP_RAMP_.B_NAME"}, {"H_HP_RAMP_PT2", "H_HP_RAMP_PT2_.A_NAME"},
      {"DIPS_S_MAX", "DIPS_S_MAX_.B_NAME"},   {"S_S_MAX_PT1", "S_S_MAX_PT1_.A_NAME"},
      {"DIPS_P_MAX", "DIPS_P_MAX_.B_NAME"},   {"H_P_MAX_PT2", "H_P_MAX_PT2_.A_NAME"},
  };
  for (const auto& [name, inner] : rows) {
    const std::string full = std::string("MAP.MAP_DISPLAY_POINTS.") + name;
    const auto key = app->alias_keys.find(full);
    ASSERT_NE(key, app->alias_keys.end()) << full;
    const std::string& to = key->second;
    EXPECT_EQ(to.substr(to.size() - std::string(inner).size() - 1), std::string(".") + inner) << full;
  }
}

}  // namespace

namespace {

constexpr RateGroup R10 = RateGroup::R10;

// Stand-ins for the sheets between the pieces on the bench: the measured
// speed of the speed interface, a single-valve ratio limiter (HP = S) and
// its S feedback.
void loop_stand_ins(AppDecl& app) {
  PassSeq speed{RateGroup::R10, 2, 590};
  app.sheet("IFACE_IN_SPEED").add<AName>("SPEED", speed, {"MPU.TURB_SPD.A_NAME"});
  PassSeq lim{RateGroup::R10, 14, 100};
  app.sheet("IFACE_OUT_RATIO").add<AName>("HP_DMD", lim, {"HP_DRIVER.S_LSS.LSS_BUS"});
  PassSeq fdbk{RateGroup::R10, 20, 9000};
  app.sheet("IFACE_IN_SPEED").add<AName>("S_FDBK", fdbk, {"HP_DRIVER.S_LSS.LSS_BUS"});
}

TEST(Tc14Loop, ReferenceStepSettlesWithoutATrip) {
  Tc1Bench b{loop_stand_ins, sheets_named({"SPEED_SIM", "MPU"})[0], sheets_named({"SPEED_SIM", "MPU"})[1]};
  b.neutral();
  for (const char* limit : {"CNFG_SETPT.OST_LIMIT.A_NAME", "IFACE_IN_SPEED.OST_LIMIT.A_NAME"}) b.set(limit, 4000);
  b.set("CNFG_SETPT.OSPD_TRIP.A_NAME", 3800);
  b.set("CNFG_SPEED.SPD1_MAXSPD.A_NAME", 5000);
  b.set("SPD_DYN.P_OFFLINE.SAMP_TUNE", 1);
  b.set("SPD_DYN.I_OFFLINE.SAMP_TUNE", 0.5);
  b.set("SPD_DYN.D_OFFLINE.SAMP_TUNE", 0);
  b.set("SPD_DYN.P_GAIN_ADJ_A_SW.A_SW", 1);
  b.set("IFACE_OUT_SPEED.SPD_REF.A_NAME", 3000);
  // Simulation on: shut down, permitted, at standstill.
  b.set("SHUTDOWNS.ANY_SD.B_NAME", 1);
  b.set("IFACE_MODE.SIM_PERM.B_NAME", 1);
  b.set("SPEED_SIM.INTERNAL_SIM.IN_1", 1);
  special_case_tune(b.bench().address("SPEED_SIM.INTERNAL_SIM.IN_1"));
  b.run_ms(30000);
  ASSERT_EQ(b.get("SPEED_SIM.ENA__SIM.B_NAME"), 1);
  EXPECT_NEAR(b.get("MPU.TURB_SPD.A_NAME"), 3000, 5);

  b.set("IFACE_OUT_SPEED.SPD_REF.A_NAME", 3200);
  double peak = 0;
  for (int k = 0; k < 3000; ++k) {
    b.run_passes(R10);
    peak = std::max(peak, b.get("MPU.TURB_SPD.A_NAME"));
  }
  EXPECT_NEAR(b.get("MPU.TURB_SPD.A_NAME"), 3200, 5);
  EXPECT_LT(peak, 3800);
  EXPECT_GT(b.get("IFACE_OUT_VLV.HP_DMD.A_NAME"), 50);
  EXPECT_LT(b.get("IFACE_OUT_VLV.HP_DMD.A_NAME"), 95);
}

}  // namespace

namespace {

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
