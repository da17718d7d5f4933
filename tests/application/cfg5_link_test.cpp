// The configuration-error list and the power-up sheet in the whole
// application: the stubs they still read, where their pieces run, and the
// trip and the start permissive that follow from a configuration error, end
// to end with the shutdown, start and configuration-mode sheets.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "application/sequencing/sim_environment.h"
#include "cfg5_bench.h"
#include "tests/application/link_checks.h"

namespace {

const std::vector<std::string> kOwnFiles = {"config/cnfg_latch.cpp", "config/pwr_up_msg.cpp"};

using Cfg5Whole = test_support::WholeAppLink;

// Every error pin of the table is computed by its check; only the hardware
// model check, whose steps are not specified, stays a stub reading 0.
TEST_F(Cfg5Whole, ReadsExactlyTheseStubs) {
  for (const std::string& e : report.errors) ADD_FAILURE() << e;
  ASSERT_TRUE(report.ok());
  test_support::expect_stubs_read_by(report, kOwnFiles, {});
}

TEST_F(Cfg5Whole, PiecesRunInTheirTaskFunctionsInPassOrder) {
  ASSERT_TRUE(report.ok());
  const auto at = test_support::pass_order_positions();
  test_support::expect_in_order(at, {
      // The reset pulse before the speed setpoint's power-up lag reads it.
      {"_R80_TASK_27", {"PWR_UP_MSG.PWR_UP_DLY", "PWR_UP_MSG.PWR_UP_RST", "PWR_UP_MSG.INI_DSPLY", "SPD_SETPT.SW_LAG"}},
      {"_R80_TASK_45", {"PWR_UP_MSG.PWR_UP_COMPLETE"}},
      {"_R160_TASK_25", {"PWR_UP_MSG.COMPLT_DLY", "CNFG_LATCH.CFG_SAMPL_OK_OR",
                         "CNFG_LATCH.OVRD_PERM"}},
      {"_R160_TASK_54", {"CNFG_LATCH.ANY", "PWR_UP_MSG.CONFIG_ERR", "PWR_UP_MSG.N_CONF_ERR", "PWR_UP_MSG.ENBL_STRT",
                         "PWR_UP_MSG.N_ERR_DLY"}},
      {"_R160_TASK_55", {"PWR_UP_MSG.DLY_EN_SRC"}},
      {"_R160_TASK_126", {"PWR_UP_MSG.RUN_PRGM"}},
  });
  // The list follows every check of its task function.
  const int list_at = at.at("CNFG_LATCH.ANY").second;
  for (const auto& [step, where] : at) {
    if (where.first == "_R160_TASK_54" && where.second > list_at) {
      EXPECT_EQ(step.rfind("PWR_UP_MSG.", 0), 0u) << step << " runs after the list";
    }
  }
}

// A configuration error at power-up: the shutdown trips once the power-up
// override is over and the start permissive never comes; a clean start gives
// the permissive and no trip.
TEST(Cfg5EndToEnd, AnErrorTripsAndWithholdsTheStart) {
  for (bool error : {true, false}) {
    SCOPED_TRACE(error ? "error" : "clean");
    // START raises entry 103 itself while no start mode is configured, so
    // the clean case reads its permissive from this sheet alone.
    Cfg5Bench b(error ? sheets_named({"SHUTDOWNS", "START"}) : sheets_named({"SHUTDOWNS"}));
    if (error) b.error(46, true);
    bool perm_seen = false, trip_seen = false;
    for (int ms = 0; ms < 8000; ms += 5) {
      b.bench().run_ms(5);
      perm_seen = perm_seen || (error ? b.get("START.PWRUP_PERM.NOT") == 0 : b.get("PWR_UP_MSG.N_ERR_DLY.DELAY") != 0);
      trip_seen = trip_seen || b.get("SHUTDOWNS.SD_12.B_ALARM") != 0;
    }
    EXPECT_EQ(trip_seen, error);
    EXPECT_EQ(perm_seen, !error);
    EXPECT_EQ(b.get("SHUTDOWNS.ANY.SEL_12"), error ? 1 : 0);
    EXPECT_EQ(b.get("SHUTDOWNS.CONFIG_ERROR.B_NAME"), error ? 1 : 0);
  }
}

// The override follows the loader's simulation setting through MASTER: off,
// a reset with the override requested keeps the error; on, it clears it.
TEST(Cfg5EndToEnd, OverrideRefusedOutsideTheSimulationEnvironment) {
  for (bool sim : {false, true}) {
    SCOPED_TRACE(sim ? "simulation" : "plant");
    set_simulation_environment(sim);
    Cfg5Bench b(sheets_named({"MASTER"}));
    b.error(113, true);
    b.pass(2);
    ASSERT_EQ(b.latched(), std::vector<int>{113});
    EXPECT_EQ(b.get("MASTER.MORLAX.EQ"), sim ? 1 : 0);
    b.set("CNFG_LATCH.OVRD_PERM.IN_1", 1);
    b.set("CNFG_LATCH.CFG_SAMPL_OK_OR.IN_3", 1);
    b.pass(2);
    EXPECT_EQ(b.latched().empty(), sim);
    EXPECT_EQ(b.get("CNFG_LATCH.ANY.LATCH_AE"), sim ? 0 : 1);
  }
  set_simulation_environment(false);
}

}  // namespace
