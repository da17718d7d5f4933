// The full registered application on the manual clock in the simulation
// environment, driven as an operator and a service tool drive it with the
// internal turbine simulator: the power-up trip, configuration, the simulator
// enabled, a reset, the automatic start to rated speed, the generator breaker
// and the utility tie closed by their contacts and load taken, the breakers
// opened, an overspeed test that runs the simulated turbine past the trip
// level with the overspeed first out in the shutdown list and the event log,
// a reset after it; and the saved values across a restart of the module.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "application/sequencing/sim_environment.h"
#include "blocks/latch_list.h"
#include "executive/app_memory.h"
#include "executive/link.h"
#include "executive/rederive.h"
#include "executive/registry.h"
#include "host/platform_services.h"
#include "storage/eefile.h"
#include "support/app_bench.h"

namespace {

std::vector<std::string>& events() {
  static std::vector<std::string> v;
  return v;
}

void capture(const TimerValue*, const char* text) { events().emplace_back(text); }

// Board inputs 5 and 6 configured to the generator breaker and utility tie
// breaker functions.
constexpr int kBreakerInput = 5, kBreakerFunction = 5, kTieInput = 6, kTieFunction = 6;

// Settings of the run, written through the configuration lists while the
// simulation environment's configuration enable is on.
constexpr double kRated = 3000, kOverspeed = 3300, kMaxGovernor = 3150, kTestLimit = 3500;

class IntScenario : public ::testing::Test {
 protected:
  void SetUp() override {
    host::reset_all();
    char pattern[] = "/tmp/int_scenario.XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    host::PlatformConfig config = host::platform_config();
    config.root = root_;
    host::set_platform_config(config);
    std::filesystem::create_directories(root_ + "/HD1/Quillane/Applications");
    set_simulation_environment(true);
    events().clear();
    block_port.latch_events = capture;
    bench_ = std::make_unique<AppBench>(all_sheets());
    bench_->start();
    AllRgExecutedwMMM = 1;
  }
  void TearDown() override {
    AllRgExecutedwMMM = 0;
    block_port_reset();
    bench_.reset();
    set_simulation_environment(false);
    host::reset_all();
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }

  double get(const std::string& n) const { return bench_->get(n); }
  void set(const std::string& n, double v) { bench_->set(n, v); }
  void run_s(double s) { bench_->run_ms(static_cast<int>(s * 1000 / 5) * 5); }
  // A service tool's momentary command: written (with its re-derivation),
  // then released.
  void command(const std::string& n) {
    set(n, 1);
    special_case_tune(bench_->address(n));
    run_s(0.32);
    set(n, 0);
    special_case_tune(bench_->address(n));
    run_s(0.32);
  }
  // Writes through the configuration lists while configuration is enabled.
  void configure(const std::vector<std::pair<const char*, double>>& values) {
    set("MASTER.ENBL_CNFG.IN_2", 1);
    run_s(0.48);
    for (const auto& [n, v] : values) set(n, v);
    run_s(0.96);
    set("MASTER.ENBL_CNFG.IN_2", 0);
    run_s(0.48);
  }
  // Entries of a latched list (SEL_k set), in entry order.
  std::vector<int> latched(const std::string& list) const {
    std::vector<int> v;
    for (int k = 1;; ++k) {
      double on = 0;
      try {
        on = get(list + ".SEL_" + std::to_string(k));
      } catch (const std::out_of_range&) {
        break;
      }
      if (on != 0) v.push_back(k);
    }
    return v;
  }
  bool logged(const std::string& text) const {
    for (const std::string& e : events())
      if (e.find(text) != std::string::npos) return true;
    return false;
  }
  // A start of the module: cleared memory, the saved values, the blocks.
  void restart() {
    init_blk_ram();
    init_eeram();
    init_block_values();
  }

  // The service tool's raise of the speed reference, held or released.
  void hold_raise(bool on) {
    set("IFACE_IN_SPEED.RSE_LWR.IN_1", on ? 1 : 0);
    special_case_tune(bench_->address("IFACE_IN_SPEED.RSE_LWR.IN_1"));
  }
  // Closes or opens board contact input n: the cell that the 10 ms I/O
  // gather fills from the board (the bench runs no gather).
  void contact(int n, bool closed) {
    set("CNFG_BI.BI_" + std::string(n < 10 ? "0" : "") + std::to_string(n) + "_VANTA.RAW_IN", closed ? 1 : 0);
  }

  std::string root_;
  std::unique_ptr<AppBench> bench_;
};

TEST_F(IntScenario, StartFromTrippedToRatedThenOverspeedTripAndReset) {
  // Power-up: the controller stands tripped, the power-up trip first out.
  configure({{"CNFG_START.CONFIG_B.IN_2", 1},  // automatic start
             {"CNFG_SETPT.CONFIG_A.IN_1", kTestLimit},  // overspeed test limit
             {"CNFG_SETPT.CONFIG_A.IN_2", kOverspeed},
             {"CNFG_SETPT.CONFIG_A.IN_3", kMaxGovernor},  // maximum governor
             {"CNFG_SETPT.CONFIG_A.IN_4", kRated},
             {"CNFG_SETPT.CONFIG_A.IN_5", kRated},  // minimum governor: the start ends at rated
             {"CNFG_SPEED.SPD1_MAXSPD.IN", 5000},
             {"CNFG_OPERATE.CONFIG_B.IN_1", 1},  // generator application
             {"CNFG_BI.BI_05.FUNCT.IN", kBreakerFunction},
             {"CNFG_BI.BI_06.FUNCT.IN", kTieFunction}});
  run_s(4);
  ASSERT_EQ(get("MASTER.MORLAX.EQ"), 1);
  EXPECT_EQ(get("SHUTDOWNS.ANY_SD.B_NAME"), 1);
  EXPECT_EQ(get("SHUTDOWNS.FIRST_OUT.I_NAME"), 8);
  const std::vector<int> at_power_up = latched("SHUTDOWNS.ANY");
  EXPECT_NE(std::find(at_power_up.begin(), at_power_up.end(), 8), at_power_up.end());
  EXPECT_TRUE(logged("Power Up Trip"));

  // The simulator is enabled while tripped (permitted in the simulation
  // environment); the service tool's override with a reset clears the list.
  command("SPEED_SIM.INTERNAL_SIM.IN_1");
  ASSERT_EQ(get("SPEED_SIM.ENA__SIM.B_NAME"), 1);
  set("CNFG_LATCH.OVRD_PERM.IN_1", 1);
  command("RESET.DEBUG_RST.TRIGGER");
  run_s(2);
  EXPECT_EQ(latched("SHUTDOWNS.ANY"), std::vector<int>{});
  EXPECT_EQ(latched("CNFG_LATCH.ANY"), std::vector<int>{});
  ASSERT_EQ(get("SHUTDOWNS.ANY_SD.B_NAME"), 0);
  EXPECT_EQ(get("START.NO_STR_CF.NOR"), 0);

  // Start: the run command latches, the reference ramps and the simulated
  // turbine follows it to rated speed.
  command("START.START.IN_3");
  EXPECT_EQ(get("START.RUN_CMD.LATCH_R"), 1);
  run_s(30);
  const double early = get("MPU.TURB_SPEED.HSS_BUS");
  EXPECT_GT(early, 100);
  EXPECT_LT(early, kRated);
  run_s(330);
  EXPECT_NEAR(get("IFACE_OUT_SPEED.SPD_REF.A_NAME"), kRated, 0.5);
  EXPECT_NEAR(get("MPU.TURB_SPEED.HSS_BUS"), kRated, 5);
  EXPECT_EQ(get("MPU.TURB_SPEED.SEL_3"), 1);  // the simulated speed is the one selected
  const double hp = get("IFACE_OUT_VLV.HP_DMD.A_NAME");
  EXPECT_GT(hp, 10);
  EXPECT_LT(hp, 95);
  EXPECT_EQ(get("SHUTDOWNS.ANY_SD.B_NAME"), 0);

  // The generator breaker and the utility tie closed on the simulator: board
  // inputs 5 and 6, configured to the two breaker functions, close; the
  // breaker logic, the simulator's breaker states and the load chart follow,
  // and the reference steps to the minimum load.
  ASSERT_EQ(get("CNFG_BI.BI_05.FUNCT_INT_OUT"), kBreakerFunction);
  ASSERT_EQ(get("CNFG_BI.BI_06.FUNCT_INT_OUT"), kTieFunction);
  EXPECT_EQ(get("LOAD.A00_STEP.SFC_STEP"), 1);  // off line
  const double offline_load = get("AI_MUX.KW_PV.A_NAME");
  contact(kTieInput, true);
  contact(kBreakerInput, true);
  // The simulated generator load starts from 0 on the pass that sees both
  // breakers closed.
  for (int pass = 0; pass < 100 && get("EXTRACT_SIM.CTRL_52R_AND.AND") == 0; ++pass)
    bench_->run_passes(RateGroup::R10);
  ASSERT_EQ(get("EXTRACT_SIM.CTRL_52R_AND.AND"), 1);
  EXPECT_NEAR(get("EXTRACT_SIM.KW_LOAD_SIM.A_NAME"), 0, 1e-3);
  run_s(2);
  EXPECT_EQ(get("BRKR_LOGIC.GEN_BRKR.B_NAME"), 1);
  EXPECT_EQ(get("BRKR_LOGIC.UTIL_TIE.B_NAME"), 1);
  EXPECT_EQ(get("SIM.CLOSE_GEN.B_NAME"), 1);
  EXPECT_EQ(get("SIM.CLOSE_UTIL.B_NAME"), 1);
  EXPECT_EQ(get("SIM.GEN_UNIT.B_NAME"), 1);
  EXPECT_NEAR(get("SPEED_SIM.LOAD_MW.A_SW"), 5, 1e-4);  // the configured maximum load, MW
  EXPECT_EQ(get("LOAD.A00_STEP.SFC_STEP"), 0);
  EXPECT_EQ(get("LOAD.A02_STEP.SFC_STEP"), 1);  // on line, droop against the closed tie
  EXPECT_EQ(get("IFACE_OUT_LOAD.DROOP_CTRL.B_NAME"), 1);
  EXPECT_GT(get("IFACE_OUT_SPEED.SPD_REF.A_NAME"), kRated + 1);
  EXPECT_EQ(get("SHUTDOWNS.ANY_SD.B_NAME"), 0);

  // Load taken: the service tool raises the reference; the valve demand and
  // the simulated generator load (the load value the controller uses while
  // the simulator runs) rise with it, the load within the maximum load.
  const double hp_min_load = get("IFACE_OUT_VLV.HP_DMD.A_NAME");
  const double load_min_load = get("AI_MUX.KW_PV.A_NAME");
  EXPECT_GT(load_min_load, offline_load);
  hold_raise(true);
  run_s(8);
  hold_raise(false);
  run_s(2);
  EXPECT_GT(get("IFACE_OUT_SPEED.SPD_REF.A_NAME"), kRated + 30);
  EXPECT_GT(get("IFACE_OUT_VLV.HP_DMD.A_NAME"), hp_min_load + 2);
  EXPECT_GT(get("AI_MUX.KW_PV.A_NAME"), load_min_load);
  const double max_load = get("IFACE_IN_SPEED.MAX_LOAD.A_NAME");
  EXPECT_GT(max_load, 0);
  EXPECT_GT(get("EXTRACT_SIM.KW_LOAD_SIM.A_NAME"), 0);
  EXPECT_LE(get("EXTRACT_SIM.KW_LOAD_SIM.A_NAME"), max_load);
  EXPECT_EQ(get("LOAD.A02_STEP.SFC_STEP"), 1);

  // The breakers open: off line again at rated speed, no trip; the simulated
  // load falls back to its open-breaker figure.
  contact(kBreakerInput, false);
  contact(kTieInput, false);
  run_s(12);
  EXPECT_EQ(get("LOAD.A00_STEP.SFC_STEP"), 1);
  EXPECT_EQ(get("SIM.CLOSE_GEN.B_NAME"), 0);
  EXPECT_NEAR(get("AI_MUX.KW_PV.A_NAME"), offline_load, 1e-4);
  EXPECT_NEAR(get("MPU.TURB_SPEED.HSS_BUS"), kRated, 5);
  EXPECT_EQ(get("SHUTDOWNS.ANY_SD.B_NAME"), 0);

  // Overspeed test: the reference raised to maximum governor, the internal
  // test enabled by the service tool, the reference raised on toward the test
  // limit. The trip stays armed in an internal test: the simulated turbine
  // runs past the trip level and trips with the overspeed first out; the run
  // command drops and the turbine runs down.
  hold_raise(true);
  run_s(20);
  hold_raise(false);
  run_s(10);
  EXPECT_NEAR(get("IFACE_OUT_SPEED.SPD_REF.A_NAME"), kMaxGovernor, 0.5);
  EXPECT_EQ(get("OSPD.OR_DISABLE.OR"), 0);
  events().clear();
  command("IFACE_IN_SPEED.ENABLE_INT_OST.IN");
  EXPECT_EQ(get("OSPD.OSPD_DMD_INT.B_ACTION"), 1);
  EXPECT_EQ(get("SPDC.A09_STEP.SFC_STEP"), 1);
  EXPECT_EQ(get("IFACE_OUT_SPEED.OSPD_TRIP_EN.B_NAME"), 1);
  hold_raise(true);
  double top_speed = 0, top_ref = 0;
  for (int t = 0; t < 1500 && get("SHUTDOWNS.ANY_SD.B_NAME") == 0; ++t) {
    run_s(0.04);
    top_speed = std::max(top_speed, get("MPU.TURB_SPEED.HSS_BUS"));
    top_ref = std::max(top_ref, get("IFACE_OUT_SPEED.SPD_REF.A_NAME"));
  }
  EXPECT_EQ(get("OSPD.OSPD_TRIP.B_NAME"), 1);  // the speed trip, not the test-limit trip
  EXPECT_EQ(get("OSPD.OSPD_LIMIT_SD.OR"), 0);
  hold_raise(false);
  EXPECT_EQ(get("SHUTDOWNS.ANY_SD.B_NAME"), 1);
  run_s(1);
  EXPECT_GE(top_speed, kOverspeed);
  EXPECT_LT(top_speed, kOverspeed + 20);
  EXPECT_LT(top_ref, kTestLimit);  // the test limit was not reached
  EXPECT_EQ(get("SHUTDOWNS.FIRST_OUT.I_NAME"), 3);
  EXPECT_EQ(latched("SHUTDOWNS.ANY"), std::vector<int>{3});
  EXPECT_TRUE(logged("Overspeed")) << (events().empty() ? "" : events().front());
  EXPECT_EQ(get("START.RUN_CMD.LATCH_R"), 0);
  run_s(60);
  EXPECT_LT(get("MPU.TURB_SPEED.HSS_BUS"), 1);
  EXPECT_EQ(get("OSPD.OSPD_DMD_INT.B_ACTION"), 0);  // the trip ended the test

  // Reset at standstill: the list clears.
  command("RESET.DEBUG_RST.TRIGGER");
  run_s(2);
  EXPECT_EQ(latched("SHUTDOWNS.ANY"), std::vector<int>{});
  EXPECT_EQ(get("SHUTDOWNS.ANY_SD.B_NAME"), 0);
  EXPECT_EQ(get("SHUTDOWNS.FIRST_OUT.I_NAME"), 0);
}

// Saved values written by a save survive a restart of the module; values
// that are not saved start again from their initial values.
TEST_F(IntScenario, SavedValuesRoundTripAcrossARestart) {
  restart();
  run_s(1);
  const double lag = get("SPEED_SIM.LAG_2.LAG_TAU");
  EXPECT_FLOAT_EQ(lag, 0.5);
  set("SPEED_SIM.LAG_2.LAG_TAU", 0.75);
  set("CNFG_SETPT.CONFIG_A.IN_4", 3000);
  set("SPEED_SIM.DIS_ACT_MA.IN_2", 0);
  ASSERT_EQ(update_ee(), 1);
  const std::string file = root_ + "/HD1/Quillane/Applications/" + ee_file_name();
  ASSERT_TRUE(std::filesystem::exists(file));
  EXPECT_EQ(std::filesystem::file_size(file), ee_file_length());

  set("SPEED_SIM.LAG_2.LAG_TAU", 0.5);
  set("CNFG_SETPT.CONFIG_A.IN_4", 3600);
  set("SPEED_SIM.DIS_ACT_MA.IN_2", 1);
  restart();
  EXPECT_FLOAT_EQ(get("SPEED_SIM.LAG_2.LAG_TAU"), 0.75);
  EXPECT_FLOAT_EQ(get("CNFG_SETPT.CONFIG_A.IN_4"), 3000);
  EXPECT_EQ(get("SPEED_SIM.DIS_ACT_MA.IN_2"), 0);
  // A computed output is no saved value: cleared by the restart.
  EXPECT_EQ(get("SHUTDOWNS.ANY_SD.B_NAME"), 0);
}

}  // namespace
