// The board and node relays in the whole application: the stubs they still
// read, and the place of every piece in its task function.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/application/link_checks.h"

namespace {

// Links the whole application once and checks where the relay steps ended up. One test maps each
// stub's readers back to sheet paths and compares the stubs read by the relay sheets with an
// expected set. The other two look steps up by name in the per-task lists, checking which task
// function runs a step and which steps come before it. Positions are comparable only within one
// task function, so checks that span several first join their lists in task order.
std::string nn(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// Searching backwards from position 0 can match only at the very start, so this is a pure prefix
// test.
bool starts_with(const std::string& s, const std::string& head) { return s.rfind(head, 0) == 0; }

struct Rly2Whole : ::testing::Test {
  static void SetUpTestSuite() {
    report = test_support::link_whole_application();
    listed = test_support::pass_order_by_task();
  }
  // Position of a step in its task function (-1: not there).
  static long at(const std::string& task, const std::string& what) {
    // An unknown task name gets an empty list inserted here, so the lookup yields -1 instead of
    // throwing.
    const auto& v = listed[task];
    const auto it = std::find(v.begin(), v.end(), what);
    return it == v.end() ? -1 : it - v.begin();
  }
  // The task function that runs a step ("" if none).
  static std::string task_of(const std::string& what) {
    // The map is walked in name order, so a step listed under several task functions reports the
    // one whose name sorts first.
    for (const auto& [task, steps] : listed)
      if (std::find(steps.begin(), steps.end(), what) != steps.end()) return task;
    return "";
  }
  static inline LinkReport report;
  static inline std::map<std::string, std::vector<std::string>> listed;
};

TEST_F(Rly2Whole, ReadsExactlyTheseStubs) {
  ASSERT_TRUE(report.ok());
  std::map<std::string, std::string> path_of;  // "_ub<N>" -> instance path
  // The application maps path to short name; readers carry the short name, so the map is turned
  // round.
  for (const auto& [path, cat] : loaded_app()->instance_cats) path_of[cat] = path;
  const auto ours = [&](const std::string& reader) {
    const std::string cat = reader.substr(0, reader.find('.'));
    const auto it = path_of.find(cat);
    // With "_ub7" mapped to "CNFG_BO.RELAY_02", the reader "_ub7.IN" becomes
    // "CNFG_BO.RELAY_02.IN"; a reader with no mapped instance keeps its text.
    const std::string full = it == path_of.end() ? reader : it->second + reader.substr(reader.find('.'));
    return starts_with(full, "CNFG_BO.") || starts_with(full, "KO5_BO.") || starts_with(full, "VANTAT92_IO.RELAY_");
  };
  std::set<std::string> read;
  for (const StubCell& s : report.stubs)
    for (const std::string& reader : s.readers)
      if (ours(reader)) read.insert(s.source);
  // The Modbus relay commands and the node configuration signals, of sheets
  // not built yet.
  std::set<std::string> expected = {};
  test_support::expect_stubs(read, expected);
}

TEST_F(Rly2Whole, BoardRelaysRunInTheirTaskFunctions) {
  ASSERT_TRUE(report.ok());
  // Relay 1's command before the relay blocks.
  EXPECT_LT(at("_R10_TASK_25", "CNFG_BO.RLY_SEL_STAT"), at("_R10_TASK_25", "CNFG_BO.RLY_INVERT"));
  EXPECT_LT(at("_R10_TASK_25", "CNFG_BO.RLY_INVERT"), at("_R10_TASK_25", "CNFG_BO.RLY_OUT"));
  // A missing step has position -1, which would satisfy the less-than below, so presence is
  // checked first.
  EXPECT_GE(at("_R10_TASK_28", "VANTAT92_IO.RELAY_01"), 0);
  EXPECT_LT(at("_R10_TASK_28", "VANTAT92_IO.RELAY_01"), at("_R10_TASK_28", "CNFG_BO.RELAY_02.RLY_SEL_STAT"));
  // The extraction blocks of the task function come first.
  EXPECT_LT(at("_R10_TASK_28", "IFACE_OUT_RATIO.MIN_HP_LMT"), at("_R10_TASK_28", "VANTAT92_IO.RELAY_01"));
  // A relay's steps may straddle two task functions: relay 3 starts in task 28 and issues its
  // command in task 29.
  struct Fast {
    int relay;
    const char* first;  // task function of step 1
    const char* last;   // task function of the command and the relay block
  };
  const Fast fast[] = {{2, "_R10_TASK_28", "_R10_TASK_28"}, {3, "_R10_TASK_28", "_R10_TASK_29"},
                       {4, "_R10_TASK_29", "_R10_TASK_29"}, {5, "_R10_TASK_29", "_R10_TASK_29"},
                       {6, "_R10_TASK_29", "_R10_TASK_29"}, {7, "_R10_TASK_29", "_R10_TASK_29"},
                       {8, "_R10_TASK_29", "_R10_TASK_30"}};
  for (const Fast& f : fast) {
    const std::string r = "CNFG_BO.RELAY_" + nn(f.relay) + ".";
    EXPECT_EQ(task_of(r + "RLY_SEL_STAT"), f.first) << f.relay;
    EXPECT_EQ(task_of(r + "ENERGIZE_CMD"), f.last) << f.relay;
    // The relay block right after the command.
    EXPECT_EQ(at(f.last, "VANTAT92_IO.RELAY_" + nn(f.relay)), at(f.last, r + "ENERGIZE_CMD") + 1) << f.relay;
    if (f.relay < 8) {
      const std::string next = "CNFG_BO.RELAY_" + nn(f.relay + 1) + ".RLY_SEL_STAT";
      // The order is compared only when the next relay starts in the task function where this one
      // ends.
      if (task_of(next) == f.last) {
        EXPECT_LT(at(f.last, r + "ENERGIZE_CMD"), at(f.last, next)) << f.relay;
      }
    }
  }
  EXPECT_EQ(task_of("CNFG_BO.RELAY_03.RLY_SEL_LSW"), "_R10_TASK_29");
  EXPECT_EQ(task_of("CNFG_BO.RELAY_08.RLY_OUT"), "_R10_TASK_30");
  // Part A of each relay before its function check; part B after every part A.
  const char* part_a_task[] = {"", "", "_R160_TASK_39", "_R160_TASK_39", "_R160_TASK_40", "_R160_TASK_40",
                               "_R160_TASK_41", "_R160_TASK_41", "_R160_TASK_42"};
  for (int n = 2; n <= 8; ++n) {
    const std::string r = "CNFG_BO.RELAY_" + nn(n) + ".";
    const std::string task = part_a_task[n];
    EXPECT_EQ(task_of(r + "OUT_LVL_SW_FUNCT"), task) << n;
    // The function check's name takes the relay number without padding: RLY2ER for RELAY_02.
    EXPECT_LT(at(task, r + "FUNCT_INT"), at(task, "CNFG_CHECK_BO.RLY" + std::to_string(n) + "ER")) << n;
    const std::string b = task_of(r + "STATUS_STRNG");
    // These are text comparisons, which work because the bounds have equally many digits. A step
    // that is not found gives "" and fails here; one left in "_R160_TASK_42" passes here but fails
    // the upper bound, since '4' sorts after '1'.
    EXPECT_GE(b, std::string("_R160_TASK_170")) << n;
    EXPECT_LE(b, std::string("_R160_TASK_174")) << n;
  }
  // Relay 4's part A is split: this step runs one task function before its ENA_CONFIG.
  EXPECT_EQ(task_of("CNFG_BO.RELAY_04.USE_LVL_SW"), "_R160_TASK_39");
  EXPECT_EQ(task_of("CNFG_BO.RELAY_04.ENA_CONFIG"), "_R160_TASK_40");
  EXPECT_EQ(task_of("CNFG_BO.RLY_FUN_STRG1"), "_R160_TASK_63");
  EXPECT_LT(at("_R160_TASK_63", "VANTAT92_IO.IOLOCK_PWRUP"), at("_R160_TASK_63", "CNFG_BO.ENA_CNFG_NOT"));
}

TEST_F(Rly2Whole, NodeRelaysRunInTheirTaskFunctions) {
  ASSERT_TRUE(report.ok());
  // 40 ms: relay order, each output block right after its command.
  std::vector<std::string> order;
  // Joining the four lists lets a command at the end of one task function be followed by its
  // output block at the head of the next. Steps of other sheets are dropped, so "right after"
  // means the next KO5_BO step.
  for (const char* task : {"_R40_TASK_12", "_R40_TASK_13", "_R40_TASK_14", "_R40_TASK_15"})
    for (const std::string& w : listed[task])
      if (starts_with(w, "KO5_BO.")) order.push_back(w);
  std::vector<std::string> commands;
  for (std::size_t k = 0; k < order.size(); ++k)
    if (order[k].size() > 13 && order[k].compare(order[k].size() - 13, 13, ".ENERGIZE_CMD") == 0) {
      // The suffix ".ENERGIZE_CMD" has 13 characters, and the size test keeps the unsigned
      // subtraction from wrapping. The prefix "KO5_BO.RELAY_" also has 13, so the two characters
      // at 13 are the relay number: "07" leads to BOUT_07.
      commands.push_back(order[k]);
      ASSERT_LT(k + 1, order.size());
      EXPECT_EQ(order[k + 1], "KO5_BO.BOUT_" + order[k].substr(13, 2)) << order[k];
    }
  // Fatal on a wrong count, because the loop below indexes all sixteen entries.
  ASSERT_EQ(commands.size(), 16u);
  for (int n = 1; n <= 16; ++n) EXPECT_EQ(commands[n - 1], "KO5_BO.RELAY_" + nn(n) + ".ENERGIZE_CMD");
  EXPECT_EQ(task_of("KO5_BO.RELAY_01.RLY_INVERT"), "_R40_TASK_12");
  EXPECT_EQ(task_of("KO5_BO.RELAY_01.RLY_OUT"), "_R40_TASK_13");
  EXPECT_EQ(task_of("KO5_BO.RELAY_07.RLY_SEL_LSW"), "_R40_TASK_13");
  EXPECT_EQ(task_of("KO5_BO.RELAY_07.LSW_CALC"), "_R40_TASK_14");
  EXPECT_EQ(task_of("KO5_BO.RELAY_12.RLY_OUT"), "_R40_TASK_14");
  EXPECT_EQ(task_of("KO5_BO.BOUT_12"), "_R40_TASK_15");
  EXPECT_LT(at("_R40_TASK_15", "KO5_BO.BOUT_16"), at("_R40_TASK_15", "MASTER.EE_BUSY_OS"));

  // 160 ms: the wizard settings, then the configuration halves in relay order.
  EXPECT_EQ(task_of("KO5_BO.WIZFUN_RLY_CH16"), "_R160_TASK_113");
  std::vector<std::string> halves;
  for (int t = 143; t <= 158; ++t)
    for (const std::string& w : listed["_R160_TASK_" + std::to_string(t)])
      if (starts_with(w, "KO5_BO.RELAY_")) halves.push_back(w.substr(0, 15));
  // Each step was cut to its 15-character relay prefix. Only adjacent repeats collapse, so a relay
  // whose steps are interrupted by another relay's appears twice and breaks the count of 16.
  halves.erase(std::unique(halves.begin(), halves.end()), halves.end());
  ASSERT_EQ(halves.size(), 16u);
  for (int n = 1; n <= 16; ++n) EXPECT_EQ(halves[n - 1], "KO5_BO.RELAY_" + nn(n)) << n;
  EXPECT_EQ(task_of("KO5_BO.RELAY_01.WIZ_ENA"), "_R160_TASK_143");
  EXPECT_EQ(task_of("KO5_BO.RELAY_09.WIZ_ENA"), "_R160_TASK_151");
  EXPECT_EQ(task_of("KO5_BO.RELAY_09.STATUS_STRNG"), "_R160_TASK_151");
  EXPECT_EQ(task_of("KO5_BO.RELAY_12.STATUS_STRNG"), "_R160_TASK_154");
  EXPECT_EQ(task_of("KO5_BO.RELAY_16.STATUS_STRNG"), "_R160_TASK_158");
  // The analog-input pieces between them.
  EXPECT_LT(at("_R160_TASK_144", "KO5_BO.RELAY_01.STATUS_STRNG"), at("_R160_TASK_144", "CNFG_AI.AI_05.LOOP_PWR"));
  EXPECT_LT(at("_R160_TASK_144", "CNFG_AI.AI_05.TYPE_SEL"), at("_R160_TASK_144", "KO5_BO.RELAY_02.USE_LVL_SW"));
  // AI_06 straddles two task functions: it starts after relay 11 in task 153 and its TYPE_SEL
  // precedes relay 12 in task 154.
  EXPECT_LT(at("_R160_TASK_153", "KO5_BO.RELAY_11.STATUS_STRNG"), at("_R160_TASK_153", "CNFG_AI.AI_06.LOOP_PWR"));
  EXPECT_LT(at("_R160_TASK_154", "CNFG_AI.AI_06.TYPE_SEL"), at("_R160_TASK_154", "KO5_BO.RELAY_12.USE_LVL_SW"));
}

}  // namespace
