// The automatic start on the internal turbine simulator, with the simulator's
// first valve lag set to 5 s as the README asks before a simulated start: the
// full registered application on the manual clock, from the reset to rated
// speed, checked on every 10 ms pass once the turbine turns above 300 rpm.
// With the lag's 0.5 s initial value the speed loop limit-cycles on the
// simulator; with 5 s the speed follows the reference within 30 rpm and the
// HP demand never reaches either end of its range.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "application/sequencing/sim_environment.h"
#include "executive/app_memory.h"
#include "executive/rederive.h"
#include "executive/registry.h"
#include "host/platform_services.h"
#include "support/app_bench.h"

namespace {

constexpr double kRated = 3000;

class IntSimStart : public ::testing::Test {
 protected:
  void SetUp() override {
    host::reset_all();
    char pattern[] = "/tmp/int_sim_start.XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    host::PlatformConfig config = host::platform_config();
    config.root = root_;
    host::set_platform_config(config);
    std::filesystem::create_directories(root_ + "/HD1/Quillane/Applications");
    set_simulation_environment(true);
    bench_ = std::make_unique<AppBench>(all_sheets());
    bench_->start();
    AllRgExecutedwMMM = 1;
  }
  void TearDown() override {
    AllRgExecutedwMMM = 0;
    bench_.reset();
    set_simulation_environment(false);
    host::reset_all();
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }

  double get(const std::string& n) const { return bench_->get(n); }
  void set(const std::string& n, double v) { bench_->set(n, v); }
  void run_s(double s) { bench_->run_ms(static_cast<int>(s * 1000 / 5) * 5); }
  // A service tool's write: the value, then its re-derivation.
  void write(const std::string& n, double v) {
    set(n, v);
    special_case_tune(bench_->address(n));
  }
  // A service tool's momentary command: written, then released.
  void command(const std::string& n) {
    write(n, 1);
    run_s(0.32);
    write(n, 0);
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

  std::string root_;
  std::unique_ptr<AppBench> bench_;
};

// As shipped the unit stands tripped: the default settings raise
// configuration errors on purpose (maximum governor equal to minimum governor,
// rated above maximum governor, overspeed-test limit above the speed sensor's
// maximum speed), and a reset leaves the configuration-error trip latched;
// power-up does not complete, so Modbus link 1 holds a master's writes.
TEST_F(IntSimStart, TheDefaultsStandTrippedWithConfigurationErrors) {
  run_s(4);
  command("RESET.DEBUG_RST.TRIGGER");
  run_s(2);
  std::vector<int> errors;
  for (int k = 1; k <= 200; ++k) {
    try {
      if (get("CNFG_LATCH.ANY.SEL_" + std::to_string(k)) != 0) errors.push_back(k);
    } catch (const std::out_of_range&) {
      break;
    }
  }
  for (int entry : {93, 95, 98})
    EXPECT_NE(std::find(errors.begin(), errors.end(), entry), errors.end()) << entry;
  EXPECT_EQ(get("SHUTDOWNS.ANY_SD.B_NAME"), 1);
  EXPECT_EQ(get("SHUTDOWNS.ANY.SEL_12"), 1);  // the configuration-error trip
  EXPECT_EQ(get("MOD.OR_INI.OR"), 1);          // Modbus link 1 holds the writes
}

// Extremes over the checked passes.
struct Extremes {
  double error_lo = 1e9, error_hi = -1e9, hp_lo = 1e9, hp_hi = -1e9;
  int passes = 0;
  void take(double error, double hp) {
    error_lo = std::min(error_lo, error);
    error_hi = std::max(error_hi, error);
    hp_lo = std::min(hp_lo, hp);
    hp_hi = std::max(hp_hi, hp);
    ++passes;
  }
};

TEST_F(IntSimStart, WithTheFirstValveLagAt5sTheStartFollowsTheReference) {
  configure({{"CNFG_START.CONFIG_B.IN_2", 1},  // automatic start
             {"CNFG_SETPT.CONFIG_A.IN_1", 3500},  // overspeed test limit
             {"CNFG_SETPT.CONFIG_A.IN_2", 3300},  // overspeed trip
             {"CNFG_SETPT.CONFIG_A.IN_3", 3150},  // maximum governor
             {"CNFG_SETPT.CONFIG_A.IN_4", kRated},
             {"CNFG_SETPT.CONFIG_A.IN_5", kRated},  // minimum governor: the start ends at rated
             {"CNFG_SPEED.SPD1_MAXSPD.IN", 5000},
             {"CNFG_OPERATE.CONFIG_B.IN_1", 1}});  // generator application
  run_s(4);
  command("SPEED_SIM.INTERNAL_SIM.IN_1");
  ASSERT_EQ(get("SPEED_SIM.ENA__SIM.B_NAME"), 1);
  write("SPEED_SIM.LAG_2.LAG_TAU", 5);
  set("CNFG_LATCH.OVRD_PERM.IN_1", 1);
  command("RESET.DEBUG_RST.TRIGGER");
  run_s(2);
  ASSERT_EQ(get("SHUTDOWNS.ANY_SD.B_NAME"), 0);
  ASSERT_FLOAT_EQ(get("SPEED_SIM.LAG_2.LAG_TAU"), 5);

  command("START.START.IN_3");
  ASSERT_EQ(get("START.RUN_CMD.LATCH_R"), 1);

  const auto* speed = static_cast<const float*>(bench_->address("MPU.TURB_SPEED.HSS_BUS"));
  const auto* reference = static_cast<const float*>(bench_->address("IFACE_OUT_SPEED.SPD_REF.A_NAME"));
  const auto* hp = static_cast<const float*>(bench_->address("IFACE_OUT_VLV.HP_DMD.A_NAME"));
  // The start sheet's copy of the speed setpoint is the published one of the
  // same 40 ms pass, also while the reference ramps.
  const auto* setpoint = static_cast<const float*>(bench_->address("IFACE_OUT_SPEED.Z_SETPOINT.A_NAME"));
  const auto* start_copy = static_cast<const float*>(bench_->address("IFACE_IN_START.Z_SETPOINT.A_NAME"));
  int copy_behind = 0;
  Extremes all;
  int error_faults = 0, hp_faults = 0, at_rated = 0;
  // At most 15 minutes of 10 ms passes, until the reference has stood at
  // rated for a minute.
  for (int pass = 0; pass < 90000 && at_rated < 6000; ++pass) {
    bench_->run_passes(RateGroup::R10);
    if (*start_copy != *setpoint) ++copy_behind;
    if (*speed <= 300) continue;
    const double error = static_cast<double>(*speed) - *reference;
    all.take(error, *hp);
    if (std::fabs(error) > 30 && error_faults++ < 5)
      ADD_FAILURE() << "pass " << pass << ": speed " << *speed << ", reference " << *reference;
    if (!(*hp > 0.5 && *hp < 99.5) && hp_faults++ < 5) ADD_FAILURE() << "pass " << pass << ": HP demand " << *hp;
    at_rated = std::fabs(*reference - kRated) < 0.5 ? at_rated + 1 : 0;
  }
  RecordProperty("speed_error_min", std::to_string(all.error_lo));
  RecordProperty("speed_error_max", std::to_string(all.error_hi));
  RecordProperty("hp_demand_min", std::to_string(all.hp_lo));
  RecordProperty("hp_demand_max", std::to_string(all.hp_hi));
  EXPECT_EQ(error_faults, 0) << "speed error " << all.error_lo << " .. " << all.error_hi << " rpm";
  EXPECT_EQ(hp_faults, 0) << "HP demand " << all.hp_lo << " .. " << all.hp_hi << " %";
  EXPECT_EQ(at_rated, 6000) << "the reference did not reach rated";
  EXPECT_EQ(copy_behind, 0) << "passes with the start sheet's setpoint a 40 ms pass behind";
  EXPECT_GT(all.passes, 6000);
  EXPECT_NEAR(get("MPU.TURB_SPEED.HSS_BUS"), kRated, 5);
  EXPECT_EQ(get("SHUTDOWNS.ANY_SD.B_NAME"), 0);

  // A trip at rated (the test trip of the service tool): the valve drivers
  // cut the demands in the 10 ms pass in which the shutdown list latches.
  const auto* tripped = static_cast<const std::int32_t*>(bench_->address("SHUTDOWNS.ANY_SD.B_NAME"));
  const auto* lp = static_cast<const float*>(bench_->address("IFACE_OUT_VLV.LP_DMD.A_NAME"));
  const auto* hp_trip = static_cast<const float*>(bench_->address("HP_DRIVER.TRIP.A_SW"));
  const std::string before = "HP demand " + std::to_string(*hp) + ", LP demand " + std::to_string(*lp) +
                             ", HP_DRIVER.TRIP " + std::to_string(*hp_trip);
  ASSERT_GT(*hp, 0.5) << before;
  write("SHUTDOWNS.TUNABLE_TRIP.IN", 1);
  for (int pass = 0; pass < 100 && *tripped == 0; ++pass) bench_->run_passes(RateGroup::R10);
  ASSERT_EQ(*tripped, 1);
  RecordProperty("before_trip", before);
  RecordProperty("trip_pass", "IFACE_IN_VLV.ANY_SD " + std::to_string(get("IFACE_IN_VLV.ANY_SD.B_NAME")) +
                                  ", HP_DRIVER.TRIP " + std::to_string(*hp_trip) + ", HP demand " +
                                  std::to_string(*hp) + ", LP demand " + std::to_string(*lp));
  EXPECT_EQ(get("SHUTDOWNS.ANY.SEL_34"), 1);
  EXPECT_EQ(get("IFACE_IN_VLV.ANY_SD.B_NAME"), 1);
  EXPECT_EQ(*hp_trip, 0.0f);
  EXPECT_EQ(*hp, 0.0f) << before;
  EXPECT_LE(*lp, 0.0f) << before;
}

}  // namespace
