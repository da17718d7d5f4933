// The configuration-error list and the power-up sheet in the running
// controller: list 5 read over TCP as the service tool reads a latched list,
// its description in the interface definition, and the power-up values served
// with their Parts' initial values; whatever errors the configuration holds,
// the list, its summary, the trip and the start permissive agree.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/command.h"
#include "support/service_reads.h"

namespace {

using test_support::python;
using test_support::run;

// The ids a latched list serves, in order, and the status of a read beyond.
struct Served {
  int size = -1, beyond = -1;
  std::vector<int> ids;
};
Served read_list(const std::string& port, int list) {
  std::string out;
  Served s;
  EXPECT_EQ(run(python() + " " TC_SOURCE_DIR "/tests/peers/seq2_lists.py " + port + " " + std::to_string(list), &out),
            0)
      << out;
  std::istringstream lines(out);
  std::string word;
  while (lines >> word) {
    if (word == "size") lines >> s.size;
    if (word == "beyond") lines >> s.beyond;
    if (word == "item") {
      int id = 0;
      long sec = 0, usec = 0;
      lines >> id >> sec >> usec;
      s.ids.push_back(id);
    }
  }
  return s;
}

TEST(Cfg5Controller, ConfigurationErrorListAndPowerUp) {
  test_support::ServedController s;
  ASSERT_TRUE(s.start());
  const auto started = std::chrono::steady_clock::now();
  const std::string port = s.port();
  ASSERT_TRUE(s.fetch_definition());
  const std::string& sid = s.xml;
  const auto& defs = s.items;
  std::string out;

  // List 5 in the interface definition: handle 0xC0C08005, 130 entries with
  // their texts and sources, and the commands 131 to 133.
  const std::size_t list_at = sid.find("<Tarnwick Handle=\"3233841157\"/>");
  ASSERT_NE(list_at, std::string::npos);
  const std::size_t start = sid.rfind("<EventStatus", list_at);
  const std::string list = sid.substr(start, sid.find("</EventStatus>", list_at) - start);
  EXPECT_NE(list.find("<Value>Duplicate Contact Input Channel</Value>"), std::string::npos);
  EXPECT_NE(list.find("<Value>CNFG_LATCH.ANY.SEL_1</Value>"), std::string::npos);
  EXPECT_NE(list.find("<Value>Idle/Rated Seq w/ &gt; 1 Idle Setpt</Value>"), std::string::npos);
  EXPECT_NE(list.find("<Event Identifier=\"133\">"), std::string::npos);
  EXPECT_EQ(list.find("<Event Identifier=\"134\">"), std::string::npos);
  const auto changes = defs.find("CNFG_LATCH.ANY.CHANGES");
  ASSERT_NE(changes, defs.end());
  EXPECT_NE(list.find("<Tarnwick Handle=\"" + std::to_string(changes->second.handle) + "\"/>"), std::string::npos);

  // Tunables with their initial values.
  const test_support::Setting initial[] = {
      {"PWR_UP_MSG.PWR_UP_DLY.DLY_TIME", "0.01"}, {"PWR_UP_MSG.PWR_UP_RST.DLY_TIME", "2"},
      {"PWR_UP_MSG.PWR_UP_COMPLETE.DLY_TIME", "1"}, {"PWR_UP_MSG.COMPLT_DLY.DLY_TIME", "1"},
      {"PWR_UP_MSG.N_ERR_DLY.DLY_TIME", "2.5"},    {"CNFG_LATCH.ANY.FA_RST", "false"},
      {"CNFG_LATCH.OVRD_PERM.IN_1", "false"},      {"CNFG_LATCH.CFG_SAMPL_OK_OR.IN_3", "false"},
  };
  ASSERT_NO_FATAL_FAILURE(s.expect_settings(initial));

  // The values once the power-up has run, and the list as the service tool
  // reads it. Power up completes after about 1.1 s, the start permissive 2.5 s
  // later; a latched error withholds the permissive, so then the values are
  // read no sooner than 5 s after the start, well past the time it would have
  // come.
  const char* const names[] = {"CNFG_LATCH.ANY.LATCH_AE", "PWR_UP_MSG.PWR_UP_COMPLETE.DELAY",
                               "PWR_UP_MSG.N_ERR_DLY.DELAY", "SHUTDOWNS.CONFIG_ERROR.B_NAME",
                               "PWR_UP_MSG.PWR_UP_RST.ONE_SHOT"};
  std::string args;
  for (const char* n : names) {
    const auto it = defs.find(n);
    ASSERT_NE(it, defs.end()) << n;
    args += " " + std::to_string(it->second.handle) + " b";
  }
  std::map<std::string, int> value;
  const auto until = started + std::chrono::seconds(60);
  for (;;) {
    ASSERT_EQ(run(python() + " " TC_SOURCE_DIR "/tests/peers/cfg5_values.py " + port + args, &out), 0) << out;
    std::istringstream lines(out);
    std::string word;
    for (const char* n : names) {
      std::uint32_t h = 0;
      int v = -1;
      lines >> word >> h >> v;
      EXPECT_EQ(h, defs.at(n).handle);
      value[n] = v;
    }
    const auto now = std::chrono::steady_clock::now();
    const bool complete = value["PWR_UP_MSG.PWR_UP_COMPLETE.DELAY"] == 1;
    const bool permitted = complete && value["PWR_UP_MSG.N_ERR_DLY.DELAY"] == 1;
    const bool withheld =
        complete && value["CNFG_LATCH.ANY.LATCH_AE"] == 1 && now - started >= std::chrono::seconds(5);
    if (permitted || withheld || now >= until) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  const Served errors = read_list(port, 5);
  ASSERT_EQ(errors.size, static_cast<int>(errors.ids.size()));
  EXPECT_EQ(errors.beyond, 2);
  std::set<int> entries;
  // The resets of the power-up configuration period (131) and an all-clear
  // (132) come first; then the entries, spare 130 never among them.
  std::size_t commands = 0;
  for (int id : errors.ids) {
    if (id == 131 || id == 132) {
      EXPECT_EQ(entries.size(), 0u) << "commands come before the entries";
      ++commands;
      continue;
    }
    EXPECT_GE(id, 1);
    EXPECT_LE(id, 129);
    entries.insert(id);
  }
  EXPECT_EQ(entries.size() + commands, errors.ids.size());

  EXPECT_EQ(value["PWR_UP_MSG.PWR_UP_COMPLETE.DELAY"], 1);
  EXPECT_EQ(value["PWR_UP_MSG.PWR_UP_RST.ONE_SHOT"], 0);
  const bool latched = !entries.empty();
  EXPECT_EQ(value["CNFG_LATCH.ANY.LATCH_AE"], latched ? 1 : 0) << out;
  // An error withholds the start permissive and trips the unit (shutdown 12);
  // without one the permissive has come.
  EXPECT_EQ(value["PWR_UP_MSG.N_ERR_DLY.DELAY"], latched ? 0 : 1) << out;
  EXPECT_EQ(value["SHUTDOWNS.CONFIG_ERROR.B_NAME"], latched ? 1 : 0) << out;
  if (latched) {
    const Served trips = read_list(port, 1);
    EXPECT_NE(std::find(trips.ids.begin(), trips.ids.end(), 12), trips.ids.end());
  }
  EXPECT_EQ(s.controller().stop(), 0) << s.controller().output();
}

}  // namespace
