// The README's first simulated start, walked on the running controller over
// the service protocol alone, by the service tool the README gives: it reads
// the section's table from the README itself, finds the names in the
// definition it downloads and makes the writes and commands in order, so the
// section cannot drift from the controller. Every write is answered 0 at the level the
// table gives; the configuration empties the configuration-error list, the
// automatic start reaches rated speed, the overspeed test trips with the
// overspeed first out and a reset clears it. The event log holds the trip.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/command.h"
#include "support/peers.h"
#include "support/service_reads.h"

namespace {

using test_support::read_file;

TEST(FirstSimulatedStart, TheReadmeSectionStartsTripsAndResetsTheUnit) {
  REQUIRE_PEER("command -v mkpasswd", "mkpasswd", "whois");
  test_support::ServedController s;
  std::string accounts;
  ASSERT_TRUE(s.make_accounts(&accounts));
  ASSERT_TRUE(s.start({"--sim", "--accounts", accounts}));
  ASSERT_TRUE(s.fetch_definition());

  // The walk takes minutes on the real clock (the run-up, the overspeed test,
  // the run-down); the tool logs in as the level-11 account of the test
  // accounts, its password in a file.
  std::string walk;
  ASSERT_EQ(s.run_service_tool("walk", &walk), 0) << walk;
  ASSERT_NE(walk.find("\ndone\n"), std::string::npos) << walk;

  // Every row of the table was walked, in order.
  const std::string readme = read_file(TC_SOURCE_DIR "/README.md");
  const std::size_t section = readme.find("\n## A first simulated start\n");
  ASSERT_NE(section, std::string::npos);
  int rows = 0;
  std::istringstream lines(readme.substr(section, readme.find("\n## ", section + 1) - section));
  for (std::string line; std::getline(lines, line);)
    if (line.size() > 2 && line[0] == '|' && line[2] >= '1' && line[2] <= '9') ++rows;
  EXPECT_GE(rows, 40);
  for (int n = 1; n <= rows; ++n)
    EXPECT_NE(walk.find("row " + std::to_string(n) + " ok "), std::string::npos) << "row " << n << "\n" << walk;

  // As the walk left it: reset, the configuration-error and trip lists empty,
  // the turbine at standstill.
  std::vector<std::string> names = {"SHUTDOWNS.ANY_SD.B_NAME", "SHUTDOWNS.FIRST_OUT.I_NAME",
                                    "CNFG_LATCH.ANY.LOGICAL_OR"};
  for (int k = 1; k <= 130; ++k) names.push_back("CNFG_LATCH.ANY.SEL_" + std::to_string(k));
  std::map<std::string, long> values;
  ASSERT_NO_FATAL_FAILURE(s.read_integers(names, &values));
  for (const std::string& n : names) EXPECT_EQ(values[n], 0) << n;
  EXPECT_NEAR(s.read_real("MPU.TURB_SPEED.HSS_BUS"), 0, 1);

  // The tool reads a latched list as the README shows the lists: the emptied
  // configuration-error list still shows the entries of its last reset.
  const std::string tool = TC_SOURCE_DIR "/scripts/service_tool.sh --port " + s.port();
  std::string lists;
  ASSERT_EQ(test_support::run(tool + " read CNFG_LATCH.ANY read SHUTDOWNS.ANY", &lists), 0) << lists;
  for (const char* shown : {"CNFG_LATCH.ANY: a latched list showing 2 entries\n  131 \"Reset command activated\" 2",
                            "\n  132 \"All events cleared\" 2", "SHUTDOWNS.ANY: a latched list showing 2 entries\n",
                            "\n  56 \"Reset command activated\" 2", "\n  57 \"All events cleared\" 2"})
    EXPECT_NE(lists.find(shown), std::string::npos) << shown << " in\n" << lists;
  // A refused login is named as what it is.
  const std::string wrong = s.tmp.dir + "/wrong";
  std::ofstream(wrong) << "Turbine-12\n";
  std::string refused;
  EXPECT_EQ(test_support::run(tool + " --user service --password-file " + wrong + " read CNFG_LATCH.ANY", &refused),
            1)
      << refused;
  EXPECT_NE(refused.find("FAILED: login of service refused: 254 (wrong user or password)\n"), std::string::npos)
      << refused;

  // The event log holds the power-up trip and the overspeed trip of the test.
  const std::string log = read_file(s.tmp.root() + "/HD1/Quillane/Applications/ae_eventlog.csv");
  EXPECT_NE(log.find("SHUTDOWNS.ANY.SEL_8,TRIP_008 Power Up Trip"), std::string::npos) << log;
  EXPECT_NE(log.find("SHUTDOWNS.ANY.SEL_3,TRIP_003 Overspeed"), std::string::npos) << log;
  // The unit stands reset and untripped, so the application refuses a stop
  // (the loader reports the stop permissive as it changes); the controller
  // ends with the test.
  const std::string report = "loader: stop permissive ";
  const auto last_report = [&] {
    const std::string& o = s.controller().output();
    const std::size_t at = o.rfind(report);
    return at == std::string::npos ? std::string() : o.substr(at + report.size(), 1);
  };
  for (int n = 0; n < 100 && last_report() != "0"; ++n) s.controller().read_output(100);
  EXPECT_EQ(last_report(), "0") << s.controller().output();
}

}  // namespace
