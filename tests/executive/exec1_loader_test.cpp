// The loader started and stopped as a real process.
#include <gtest/gtest.h>
#include <signal.h>

#include <string>

#include "support/controller_process.h"

namespace {

using test_support::Controller;
using test_support::TempRoot;

TEST(Exec1Loader, StartsAndStopsOnSigterm) {
  TempRoot tmp;
  Controller c({"--root", tmp.root(), "--port-offset", "23000", "--map", "10.1.2.3:502=15020"});
  ASSERT_GT(c.pid(), 0);
  ASSERT_TRUE(c.wait_for("state 9: Application is running")) << c.output();
  EXPECT_NE(c.output().find("state 8: Application is initializing"), std::string::npos);
  EXPECT_NE(c.output().find("state 3: Footprint 7300-2185 (VxWorks version 6.9)"), std::string::npos);
  EXPECT_NE(c.output().find("1 address map entries"), std::string::npos);

  kill(c.pid(), SIGTERM);
  EXPECT_EQ(c.wait_exit(), 0) << c.output();
  const std::string& out = c.output();
  const auto stopping = out.find("state 17: Application is stopping");
  const auto stopped = out.find("state 10: Application is stopped");
  ASSERT_NE(stopping, std::string::npos) << out;
  ASSERT_NE(stopped, std::string::npos) << out;
  EXPECT_LT(stopping, stopped);
  // Every event line carries a time stamp "YYYY-MM-DD hh:mm:ss.mmm ".
  const auto line_start = out.rfind('\n', stopped);
  ASSERT_NE(line_start, std::string::npos);
  const std::string stamp = out.substr(line_start + 1, stopped - line_start - 1);
  EXPECT_EQ(stamp.size(), 24u) << stamp;
  EXPECT_EQ(stamp[4], '-');
  EXPECT_EQ(stamp[13], ':');
}

TEST(Exec1Loader, FailedStartExitsNonZero) {
  TempRoot tmp;
  Controller c({"--root", tmp.root(), "--part-number", "7300-9999"});
  ASSERT_GT(c.pid(), 0);
  EXPECT_EQ(c.wait_exit(), 1) << c.output();
  EXPECT_NE(c.output().find("event 6: ERROR: Wrong footprint version installed."), std::string::npos);
  EXPECT_NE(c.output().find("event 3:   The footprint is 7300-9999, expected 7300-2185"),
            std::string::npos);
  EXPECT_NE(c.output().find("state 18: Application is NOT running"), std::string::npos);
}

TEST(Exec1Loader, BadArgumentsAreRefused) {
  for (const char* bad : {"--port-offset=x", "--map", "--listen"}) {
    TempRoot tmp;
    Controller c({"--root", tmp.root(), bad, "10.1.2.3=notaport"});
    EXPECT_EQ(c.wait_exit(), 2) << bad;
  }
}

}  // namespace
