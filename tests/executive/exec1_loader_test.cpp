// The loader started and stopped as a real process.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/command.h"
#include "support/controller_process.h"
#include "support/peers.h"

namespace {

using test_support::Controller;
using test_support::TempRoot;

// The application stops (and resets) only with the stop permissive: turbine
// stopped and tripped. The trip sheets are not built yet, so the unit never
// trips; the service tool overrides the tripped condition and the test waits
// for the platform to see the permissive.
void permit_stop(Controller& c, int port_offset) {
  const std::string tool = std::string("python3 ") + TC_SOURCE_DIR + "/tests/peers/seq1_password_client.py permit " +
                           std::to_string(666 + port_offset) + " > /dev/null";
  ASSERT_EQ(std::system(tool.c_str()), 0);
  ASSERT_TRUE(c.wait_for("loader: stop permissive 1")) << c.output();
  sleep(2);  // the housekeeping task publishes it every 400 ms (an earlier line may match)
}

TEST(Exec1Loader, StartsAndStopsOnSigterm) {
  TempRoot tmp;
  const int offset = test_support::free_port_offset();
  Controller c({"--root", tmp.root(), "--port-offset", std::to_string(offset), "--map", "10.1.2.3:502=15020"});
  ASSERT_GT(c.pid(), 0);
  ASSERT_TRUE(c.wait_for("state 9: Application is running")) << c.output();
  EXPECT_NE(c.output().find("state 8: Application is initializing"), std::string::npos);
  EXPECT_NE(c.output().find("state 3: Footprint 7300-2185 (VxWorks version 6.9)"), std::string::npos);
  EXPECT_NE(c.output().find("1 address map entries"), std::string::npos);

  permit_stop(c, offset);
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

// A start as a new user meets it: a board fresh from the factory, the stop
// permissive offered, accounts with the platform's account management on; then
// the service tool saves a value, changes it unsaved, locks the I/O and asks
// for a reset, which the loader carries out in the same process: stop, new
// start, sessions dropped, lock released, the saved value back (the peer
// checks these over the protocol).
TEST(Exec1Loader, CleanStartAndAResetOverTheServiceProtocol) {
  REQUIRE_PEER("command -v mkpasswd", "mkpasswd", "whois");
  TempRoot tmp;
  const std::string peer = std::string("python3 ") + TC_SOURCE_DIR + "/tests/service/peer_client.py ";
  const std::string accounts = tmp.dir + "/accounts";
  ASSERT_EQ(std::system((peer + "accounts " + accounts).c_str()), 0) << "writes the accounts with mkpasswd (whois)";
  const int offset = test_support::free_port_offset();
  Controller c({"--root", tmp.root(), "--port-offset", std::to_string(offset), "--accounts", accounts});
  ASSERT_GT(c.pid(), 0);
  ASSERT_TRUE(c.wait_for("state 9: Application is running")) << c.output();
  EXPECT_NE(c.output().find("event 3: Cyber Security Enabled"), std::string::npos) << c.output();
  EXPECT_NE(c.output().find("board calibration store written as from the factory"), std::string::npos);
  permit_stop(c, offset);

  EXPECT_EQ(std::system((peer + std::to_string(666 + offset) + " reset root=" + tmp.root()).c_str()), 0);
  ASSERT_TRUE(c.wait_for("loader: reset: started")) << c.output();
  permit_stop(c, offset);  // again: the new start is not tripped either
  kill(c.pid(), SIGTERM);
  EXPECT_EQ(c.wait_exit(), 0) << c.output();
  const std::string& out = c.output();
  const auto reset = out.find("event 4: Resetting Control");
  ASSERT_NE(reset, std::string::npos) << out;
  const auto stopped = out.find("state 10: Application is stopped", reset);
  const auto running = out.find("state 9: Application is running", reset);
  EXPECT_LT(stopped, running) << "stop steps, then a new start";
  EXPECT_NE(running, std::string::npos) << out;
  for (const char* fault : {"calibration values from Flash to RAM has failed", "Vanta Calibration Fault",
                            "Error finding Task Entry point"})
    EXPECT_EQ(out.find(fault), std::string::npos) << fault;
}

// A store that exists but is corrupt is kept, and the start reports it.
TEST(Exec1Loader, CorruptCalibrationStoreStillShowsTheFault) {
  TempRoot tmp;
  std::filesystem::create_directories(tmp.root() + "/FLASH");
  {
    std::ofstream store(tmp.root() + "/FLASH/VantaCal.dat", std::ios::binary);
    store << std::string(356, '\x01');
  }
  const int offset = test_support::free_port_offset();
  Controller c({"--root", tmp.root(), "--port-offset", std::to_string(offset)});
  ASSERT_GT(c.pid(), 0);
  ASSERT_TRUE(c.wait_for("state 9: Application is running")) << c.output();
  permit_stop(c, offset);
  kill(c.pid(), SIGTERM);
  EXPECT_EQ(c.wait_exit(), 0) << c.output();
  EXPECT_NE(c.output().find("event 3: Vanta Calibration Fault - Applying default calibration values."),
            std::string::npos)
      << c.output();
  EXPECT_EQ(c.output().find("written as from the factory"), std::string::npos);
  EXPECT_EQ(c.output().find("Cyber Security Enabled"), std::string::npos) << "no accounts, no account management";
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
  // Each refused with its reason before anything starts (status 2). A port
  // offset left empty by an unset shell variable would otherwise be 0.
  struct Case {
    const char* option;
    const char* value;
    const char* message;
  };
  const Case cases[] = {
      {"--port-offset", "", "bad port offset '': give a whole number from 0 to 60000"},
      {"--port-offset", "+", "bad port offset '+'"},
      {"--port-offset", " ", "bad port offset ' '"},
      {"--port-offset", "-", "bad port offset '-'"},
      {"--port-offset", " 20000", "bad port offset ' 20000'"},
      {"--port-offset", "60001", "bad port offset '60001'"},
      {"--listen", "224.0.0.1", "bad listen address '224.0.0.1': a multicast address (224.0.0.0 to 239.255.255.255)"},
      {"--listen", "239.255.255.250", "bad listen address '239.255.255.250': a multicast address"},
      {"--listen", "255.255.255.255", "bad listen address '255.255.255.255': the broadcast address, where no "
                                      "connection can be taken; give an address of this machine"},
      {"--listen", "10.1.2", "bad listen address '10.1.2': not an IPv4 address"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.option) + " '" + c.value + "'");
    TempRoot tmp;
    const auto out = test_support::run_command(test_support::controller_path() + " --root '" + tmp.root() + "' " +
                                               c.option + " '" + c.value + "' 2>&1");
    EXPECT_EQ(out.status, 2) << out.out;
    EXPECT_NE(out.out.find(std::string("controller: ") + c.message), std::string::npos) << out.out;
    EXPECT_FALSE(std::filesystem::exists(tmp.root())) << "refused before the start";
  }
}

}  // namespace
