// The loader started and stopped as a real process.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>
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
  const std::string ticks = tmp.dir + "/ticks";
  Controller c({"--root", tmp.root(), "--port-offset", std::to_string(offset), "--accounts", accounts,
                "--tick-record", ticks});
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
  // The tick record covers both starts: the reset's too.
  std::ifstream record(ticks);
  const std::string text((std::istreambuf_iterator<char>(record)), {});
  unsigned long total = 0, starts = 0, first = 0, second = 0;
  const std::size_t by_start = text.find("ticks_by_start ");
  ASSERT_NE(by_start, std::string::npos) << text;
  ASSERT_EQ(std::sscanf(text.c_str(), "ticks %lu\nstarts %lu\n", &total, &starts), 2) << text;
  ASSERT_EQ(std::sscanf(text.c_str() + by_start, "ticks_by_start %lu %lu\n", &first, &second), 2) << text;
  EXPECT_EQ(starts, 2u) << text;
  EXPECT_GT(first, 0u) << text;
  EXPECT_GT(second, 0u) << "the new start recorded too: " << text;
  EXPECT_EQ(first + second, total) << text;
  EXPECT_NE(text.find("p99_us "), std::string::npos) << text;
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
  const std::string ticks = tmp.dir + "/ticks";
  Controller c({"--root", tmp.root(), "--part-number", "7300-9999", "--tick-record", ticks}, Controller::StopExpected);
  ASSERT_GT(c.pid(), 0);
  EXPECT_EQ(c.wait_exit(), 1) << c.output();
  // Stopped before any tick: the record says so rather than giving figures of nothing.
  std::ifstream record(ticks);
  const std::string text((std::istreambuf_iterator<char>(record)), {});
  EXPECT_NE(text.find("ticks 0\nstarts 0\nno intervals: the application stopped before its clock had ticked "
                      "twice in a start\nticks_by_start\n"),
            std::string::npos)
      << text;
  EXPECT_EQ(text.find("p50_us"), std::string::npos) << text;
  EXPECT_NE(c.output().find("event 6: ERROR: Wrong footprint version installed."), std::string::npos);
  EXPECT_NE(c.output().find("event 3:   The footprint is 7300-9999, expected 7300-2185"),
            std::string::npos);
  EXPECT_NE(c.output().find("state 18: Application is NOT running"), std::string::npos);
}

// Each bad command line is refused before anything starts: its status, its
// reason, no root folder made, no file touched. A value left empty by an unset
// shell variable would otherwise read as the option left out.
TEST(Exec1Loader, BadArgumentsAreRefused) {
  struct Case {
    const char* args;  // after --root ROOT unless they give one; FILE is an existing file, TICKS a file holding "kept"
    int status;
    const char* message;
  };
  const Case cases[] = {
      {"--port-offset ''", 2, "bad port offset '': give a whole number from 0 to 60000"},
      {"--port-offset +", 2, "bad port offset '+'"},
      {"--port-offset ' '", 2, "bad port offset ' '"},
      {"--port-offset -", 2, "bad port offset '-'"},
      {"--port-offset ' 20000'", 2, "bad port offset ' 20000'"},
      {"--port-offset 60001", 2, "bad port offset '60001'"},
      {"--port-offset 0000060001", 2, "bad port offset '0000060001'"},
      {"--listen 224.0.0.1", 2, "bad listen address '224.0.0.1': a multicast address (224.0.0.0 to 239.255.255.255)"},
      {"--listen 239.255.255.250", 2, "bad listen address '239.255.255.250': a multicast address"},
      {"--listen 255.255.255.255", 2, "bad listen address '255.255.255.255': the broadcast address, where no "
                                      "connection can be taken; give an address of this machine"},
      {"--listen 10.1.2", 2, "bad listen address '10.1.2': not an IPv4 address"},
      {"--map 10.1.2.3=notaport", 2, "bad address map entry '10.1.2.3=notaport'"},
      {"--accounts ''", 2, "option '--accounts' has an empty value (an unset shell variable?)"},
      {"--root ''", 2, "option '--root' has an empty value"},
      {"--tick-record ''", 2, "option '--tick-record' has an empty value"},
      {"--accounts FILE.missing", 2, "cannot read account file"},
      {"--bogus", 2, "unknown option '--bogus'\nusage: controller"},
      {"--listen", 2, "option '--listen' needs a value\nusage: controller"},
      {"--sim --sim", 2, "option '--sim' is given twice; give it once"},
      {"--port-offset 1 --port-offset 2", 2, "option '--port-offset' is given twice"},
      {"--tick-record TICKS --strict --strict", 2, "option '--strict' is given twice"},
      {"--root FILE", 1, "root folder 'FILE' exists and is not a folder"},
      {"--root FILE/run", 1, "cannot make the root folder 'FILE/run': 'FILE' is not a folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    TempRoot tmp;
    const std::string file = tmp.dir + "/file";
    const std::string ticks = tmp.dir + "/ticks";
    std::ofstream(file) << "x";
    std::ofstream(ticks) << "kept";
    auto expand = [&](std::string text) {
      for (const auto& [from, to] : {std::pair<std::string, std::string>{"FILE", file}, {"TICKS", ticks}})
        for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
          text.replace(at, from.size(), to);
      return text;
    };
    const std::string root = std::strstr(c.args, "--root") ? "" : " --root '" + tmp.root() + "'";
    const auto out = test_support::run_command(test_support::controller_path() + root + " " + expand(c.args) + " 2>&1");
    EXPECT_EQ(out.status, c.status) << out.out;
    EXPECT_NE(out.out.find("controller: " + expand(c.message)), std::string::npos) << out.out;
    EXPECT_FALSE(std::filesystem::exists(tmp.root())) << "refused before the root folder is made";
    EXPECT_EQ(out.out.find("kernel started"), std::string::npos) << out.out;
    std::ifstream kept(ticks);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "kept") << "no file touched";
  }
}

// A folder the controller may not make files in is refused, as the account
// that starts it meets it (root may write anywhere: it starts the controller
// as an ordinary account for this).
TEST(Exec1Loader, RootFolderWithoutWriteAccessIsRefused) {
  TempRoot tmp;
  const std::string as_user =
      geteuid() == 0 ? (test_support::peer_present("command -v runuser") ? "runuser -u nobody -- " : "") : "";
  if (geteuid() == 0 && as_user.empty()) GTEST_SKIP() << "root without runuser cannot start an ordinary account";
  const std::string locked = tmp.dir + "/locked";
  std::filesystem::create_directory(locked);
  std::filesystem::permissions(tmp.dir, std::filesystem::perms(0755));
  std::filesystem::permissions(locked, std::filesystem::perms(0555));
  for (const std::string& root : {locked, locked + "/run"}) {
    SCOPED_TRACE(root);
    const auto out = test_support::run_command(as_user + test_support::controller_path() + " --root '" + root + "' 2>&1");
    EXPECT_EQ(out.status, 1) << out.out;
    EXPECT_NE(out.out.find(root == locked ? "controller: cannot make files in the root folder '" + locked +
                                                "': Permission denied"
                                          : "controller: cannot make the root folder '" + root + "' in '" + locked +
                                                "': Permission denied"),
              std::string::npos)
        << out.out;
  }
  EXPECT_TRUE(std::filesystem::is_empty(locked));
}

TEST(Exec1Loader, HelpPrintsTheUsageAndExitsZero) {
  TempRoot tmp;
  const auto out = test_support::run_command(test_support::controller_path() + " --root '" + tmp.root() +
                                             "' --port-offset 000001 --help 2>/dev/null");
  EXPECT_EQ(out.status, 0);
  EXPECT_EQ(out.out.rfind("usage: controller [--root DIR]", 0), 0u) << out.out;
  EXPECT_FALSE(std::filesystem::exists(tmp.root()));
}

}  // namespace
