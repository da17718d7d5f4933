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

#include <string>

#include "support/command.h"
#include "support/peers.h"
#include "support/service_reads.h"

namespace {

constexpr const char* kUnitOff = "CALMODE.UNIT_OFF.IN_1";
constexpr const char* kStandstill = "CALMODE.LO_CHECK_TEST_OVRD.IN_2";

TEST(SavedOverrides, ASaveAtRatedKeepsThemAtZeroAndTheStopRefused) {
  REQUIRE_PEER("command -v mkpasswd", "mkpasswd", "whois");
  test_support::ServedController s;
  std::string accounts;
  ASSERT_TRUE(s.make_accounts(&accounts));
  ASSERT_TRUE(s.start({"--sim", "--accounts", accounts}));

  std::string out;
  ASSERT_EQ(s.run_service_tool("rows 1 31", &out), 0) << out;  // configured, started, at rated

  // The README's sequence, as it gives it.
  const std::string u = kUnitOff, l = kStandstill;
  const std::string change = "write " + u + " 1 write " + l + " 1 until CALMODE.CALPERM.B_NAME = 1 shutdown " +
                             "write CNFG_START.RATE_MIN_SPD.QT_RATE_MIN_SPD 60 write " + u + " 0 write " + l + " 0 save write " + u +
                             " 1 write " + l + " 1 until CALMODE.CALPERM.B_NAME = 1 reset";
  ASSERT_EQ(s.run_service_tool(change, &out), 0) << out;
  ASSERT_NE(out.find("reset: the control runs again"), std::string::npos) << out;

  ASSERT_EQ(s.run_service_tool("rows 17 31 read " + u + " read " + l + " read CNFG_START.RATE_MIN_SPD.QT_RATE_MIN_SPD", &out), 0) << out;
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
