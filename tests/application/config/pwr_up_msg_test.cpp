// The configuration-error list and the power-up sheet in the whole
// application: the stubs they still read, where their pieces run, and the
// trip and the start permissive that follow from a configuration error, end
// to end with the shutdown, start and configuration-mode sheets.
//
// The power-up timing on the bench: the power-up delay and its pulses, power
// up complete, the settle delay, the start enable and its delay, the
// run-program pulse and the delayed source enable; with and without a
// configuration error, an error that comes later, and the ends of the
// tunables' ranges.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "application/sequencing/sim_environment.h"
#include "support/link_checks.h"
#include "tests/application/config/config.h"

namespace {

using Cfg5Whole = test_support::WholeAppLink;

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

namespace {

const char* const kWatched[] = {
    "PWR_UP_MSG.PWR_UP_DLY.DELAY", "PWR_UP_MSG.PWR_UP_RST.ONE_SHOT",  "PWR_UP_MSG.INI_DSPLY.ONE_SHOT",
    "PWR_UP_MSG.PWR_UP_COMPLETE.DELAY", "PWR_UP_MSG.COMPLT_DLY.DELAY", "PWR_UP_MSG.CONFIG_ERR.AND",
    "PWR_UP_MSG.ENBL_STRT.AND",   "PWR_UP_MSG.N_ERR_DLY.DELAY",      "PWR_UP_MSG.RUN_PRGM.ONE_SHOT",
    "PWR_UP_MSG.DLY_EN_SRC.DELAY",
};

// Every change of the watched pins, by bench time: (ms, value) per pin.
struct Trace {
  std::map<std::string, std::vector<std::pair<long, int>>> edges;
  long now = 0;
  // Time of the k-th change of `pin` (from 0), or -1.
  long at(const std::string& pin, std::size_t k = 0) const {
    const auto it = edges.find(pin);
    return it == edges.end() || it->second.size() <= k ? -1 : it->second[k].first;
  }
  std::size_t changes(const std::string& pin) const {
    const auto it = edges.find(pin);
    return it == edges.end() ? 0 : it->second.size();
  }
};

void run(Cfg5Bench& b, Trace& t, long ms) {
  std::map<std::string, int> last;
  for (const char* p : kWatched) last[p] = t.edges[p].empty() ? 0 : t.edges[p].back().second;
  for (long end = t.now + ms; t.now < end; t.now += 5) {
    b.bench().run_ms(5);
    for (const char* p : kWatched) {
      const int v = static_cast<int>(b.get(p));
      if (v != last[p]) t.edges[p].push_back({t.now + 5, v});
      last[p] = v;
    }
  }
}

constexpr const char* DLY = "PWR_UP_MSG.PWR_UP_DLY.DELAY";
constexpr const char* RST = "PWR_UP_MSG.PWR_UP_RST.ONE_SHOT";
constexpr const char* INI = "PWR_UP_MSG.INI_DSPLY.ONE_SHOT";
constexpr const char* COMPLETE = "PWR_UP_MSG.PWR_UP_COMPLETE.DELAY";
constexpr const char* SETTLED = "PWR_UP_MSG.COMPLT_DLY.DELAY";
constexpr const char* CONFIG_ERR = "PWR_UP_MSG.CONFIG_ERR.AND";
constexpr const char* ENBL = "PWR_UP_MSG.ENBL_STRT.AND";
constexpr const char* PERMISSIVE = "PWR_UP_MSG.N_ERR_DLY.DELAY";
constexpr const char* RUN_PRGM = "PWR_UP_MSG.RUN_PRGM.ONE_SHOT";
constexpr const char* SOURCES = "PWR_UP_MSG.DLY_EN_SRC.DELAY";

TEST(Cfg5PowerUp, WithoutErrorsTheStartEnableComes) {
  Cfg5Bench b;
  b.bench().run_ms(0);  // the first pass of every group, at time 0
  Trace t;
  run(b, t, 8000);
  // The power-up delay rises on the second 80 ms pass; the pulses start there.
  const long dly = t.at(DLY);
  EXPECT_GT(dly, 0);
  EXPECT_LE(dly, 100);
  EXPECT_EQ(t.at(RST), dly);
  EXPECT_EQ(t.at(INI), dly);
  EXPECT_NEAR(t.at(RST, 1) - dly, 2000, 80);
  EXPECT_NEAR(t.at(INI, 1) - dly, 1000, 80);
  EXPECT_EQ(t.changes(RST), 2u);
  // Power up complete about 1.1 s after start, settled about 1 s later.
  EXPECT_NEAR(t.at(COMPLETE), 1100, 100);
  // (7 passes of 0.16 s once the 160 ms group has seen it)
  EXPECT_GE(t.at(SETTLED) - t.at(COMPLETE), 1120);
  EXPECT_LE(t.at(SETTLED) - t.at(COMPLETE), 1280);
  // The start enable follows power up complete; the permissive 2.5 s later.
  EXPECT_NEAR(t.at(ENBL) - t.at(COMPLETE), 0, 170);
  EXPECT_NEAR(t.at(PERMISSIVE) - t.at(ENBL), 2560, 100);
  EXPECT_EQ(t.changes(CONFIG_ERR), 0u);
  // A 0.5 s run-program pulse, and the sources 1.12 s (7 passes) later.
  EXPECT_EQ(t.at(RUN_PRGM), t.at(PERMISSIVE));
  EXPECT_EQ(t.at(RUN_PRGM, 1) - t.at(RUN_PRGM), 640);  // 4 passes: 0.48 s is still short of 0.5 s
  EXPECT_EQ(t.at(SOURCES) - t.at(PERMISSIVE), 1120);
  EXPECT_EQ(b.get("PWR_UP_MSG.DLY_EN_SRC.R_TIME"), 0);
  EXPECT_EQ(t.changes(PERMISSIVE), 1u);
}

// An error latched from the first pass: the start enable is 1 only between
// power up complete and the settle delay, too short for the permissive.
TEST(Cfg5PowerUp, AnErrorWithholdsThePermissive) {
  Cfg5Bench b;
  b.error(79, true);
  b.bench().run_ms(0);
  Trace t;
  run(b, t, 20000);
  EXPECT_EQ(t.at(CONFIG_ERR), t.at(SETTLED));
  EXPECT_EQ(t.at(ENBL, 1), t.at(SETTLED));
  EXPECT_LT(t.at(ENBL, 1) - t.at(ENBL), 2500);
  EXPECT_EQ(t.changes(PERMISSIVE), 0u);
  EXPECT_EQ(t.changes(SOURCES), 0u);
  EXPECT_EQ(t.changes(RUN_PRGM), 0u);
  EXPECT_EQ(b.get("PWR_UP_MSG.N_CONF_ERR.NOT"), 0);
}

// An error that latches later drops the enable, the permissive and the
// sources in the same pass; after a reset has emptied the list the
// permissive times its 2.5 s again.
TEST(Cfg5PowerUp, ALaterErrorDropsThePermissiveAtOnce) {
  Cfg5Bench b;
  b.bench().run_ms(0);
  Trace t;
  run(b, t, 8000);
  ASSERT_EQ(b.get(SOURCES), 1);
  b.error(110, true);
  b.pass();
  EXPECT_EQ(b.get(CONFIG_ERR), 1);
  EXPECT_EQ(b.get(ENBL), 0);
  EXPECT_EQ(b.get(PERMISSIVE), 0);
  EXPECT_EQ(b.get(SOURCES), 0);
  b.error(110, false);
  b.set("CNFG_LATCH.CFG_SAMPL_OK_OR.IN_3", 1);
  b.pass();
  b.set("CNFG_LATCH.CFG_SAMPL_OK_OR.IN_3", 0);
  EXPECT_EQ(b.get("CNFG_LATCH.ANY.LATCH_AE"), 0);
  EXPECT_EQ(b.get(ENBL), 1);
  int passes = 0;
  while (b.get(PERMISSIVE) == 0 && passes < 100) {
    b.pass();
    ++passes;
  }
  EXPECT_EQ(passes, 16);  // 2.5 s of 0.16 s passes, counted from the enable's own pass
}

TEST(Cfg5PowerUp, RangeEnds) {
  {
    SCOPED_TRACE("no start-enable delay");
    Cfg5Bench b;
    b.set("PWR_UP_MSG.N_ERR_DLY.DLY_TIME", 0);
    b.bench().run_ms(0);
    Trace t;
    run(b, t, 4000);
    EXPECT_EQ(t.at(PERMISSIVE), t.at(ENBL));
  }
  {
    SCOPED_TRACE("power up complete at 600 s");
    Cfg5Bench b;
    b.set("PWR_UP_MSG.PWR_UP_COMPLETE.DLY_TIME", 600);
    b.error(2, true);
    b.bench().run_ms(0);
    Trace t;
    run(b, t, 603000);
    EXPECT_GE(t.at(CONFIG_ERR), 601000);
    EXPECT_NEAR(t.at(COMPLETE), 600100, 100);
    EXPECT_EQ(t.changes(PERMISSIVE), 0u);
  }
  {
    SCOPED_TRACE("power up complete at 600 s, no error");
    Cfg5Bench b;
    b.set("PWR_UP_MSG.PWR_UP_COMPLETE.DLY_TIME", 600);
    b.bench().run_ms(0);
    Trace t;
    run(b, t, 604000);
    EXPECT_GE(t.at(PERMISSIVE), 602500);
  }
}

}  // namespace
