// The stop overrides are saved values: a save made while they stand at 1
// would keep the stop permitted at every later start, whatever the turbine
// does. The README's way to change a saved value at rated writes them back to
// 0 before the save and to 1 again (unsaved) for the reset: walked here on the
// running controller with the README's service tool, from its first simulated
// start to rated, then the change, the save and the reset, and the new start
// run to rated again, where both overrides read 0 and a stop signal is
// refused.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "support/command.h"
#include "support/peers.h"
#include "support/service_reads.h"

namespace {

std::string read_file(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs the service tool with `actions` while the controller's output is read
// (so that its logging never waits on a full pipe); the tool's output in *out.
int run_tool(test_support::ServedController& s, const std::string& actions, std::string* out) {
  static int runs = 0;
  const std::string base = s.tmp.dir + "/tool" + std::to_string(++runs);
  const std::string password = s.tmp.dir + "/password";
  std::ofstream(password) << "Turbine-11\n";
  const std::string cmd = "(" TC_SOURCE_DIR "/scripts/service_tool.sh --port " + s.port() +
                          " --user service --password-file " + password + " --readme " TC_SOURCE_DIR
                          "/README.md " + actions + " > " + base + ".out 2>&1; echo $? > " + base + ".rc) &";
  if (std::system(cmd.c_str()) != 0) return -1;
  const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(25);
  while (read_file(base + ".rc").empty() && std::chrono::steady_clock::now() < until) s.controller().read_output(200);
  *out = read_file(base + ".out");
  const std::string rc = read_file(base + ".rc");
  return rc.empty() ? -1 : std::atoi(rc.c_str());
}

constexpr const char* kUnitOff = "CALMODE.UNIT_OFF.IN_1";
constexpr const char* kStandstill = "CALMODE.LO_CHECK_TEST_OVRD.IN_2";

TEST(SavedOverrides, ASaveAtRatedKeepsThemAtZeroAndTheStopRefused) {
  REQUIRE_PEER("command -v mkpasswd", "mkpasswd", "whois");
  test_support::ServedController s;
  std::string accounts;
  ASSERT_TRUE(s.make_accounts(&accounts));
  ASSERT_TRUE(s.start({"--sim", "--accounts", accounts}));

  std::string out;
  ASSERT_EQ(run_tool(s, "rows 1 31", &out), 0) << out;  // configured, started, at rated

  // The README's sequence, as it gives it.
  const std::string u = kUnitOff, l = kStandstill;
  const std::string change = "write " + u + " 1 write " + l + " 1 until CALMODE.CALPERM.B_NAME = 1 shutdown " +
                             "write CNFG_START.RATE_MIN_SPD.QT_RATE_MIN_SPD 60 write " + u + " 0 write " + l + " 0 save write " + u +
                             " 1 write " + l + " 1 until CALMODE.CALPERM.B_NAME = 1 reset";
  ASSERT_EQ(run_tool(s, change, &out), 0) << out;
  ASSERT_NE(out.find("reset: the control runs again"), std::string::npos) << out;

  ASSERT_EQ(run_tool(s, "rows 17 31 read " + u + " read " + l + " read CNFG_START.RATE_MIN_SPD.QT_RATE_MIN_SPD", &out), 0) << out;
  EXPECT_NE(out.find(u + " = 0\n"), std::string::npos) << out;
  EXPECT_NE(out.find(l + " = 0\n"), std::string::npos) << out;
  EXPECT_NE(out.find("CNFG_START.RATE_MIN_SPD.QT_RATE_MIN_SPD = 60\n"), std::string::npos) << "the change was saved: " << out;

  // At rated, untripped, the overrides 0: no stop permissive, the stop refused.
  test_support::Controller& c = s.controller();
  const std::size_t from = c.output().size();
  kill(c.pid(), SIGINT);
  ASSERT_TRUE(c.wait_for_after("loader: stop refused", from, 30000)) << c.output().substr(from);
  EXPECT_EQ(c.output().find("state 10: Application is stopped", from), std::string::npos);
}

}  // namespace
