// The serial port across a service reset of the running controller: a Modbus
// master that holds the pseudo-terminal open through the reset is answered by
// the new start on the line it kept, and each start names the same path.
#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "support/command.h"
#include "support/peers.h"
#include "support/service_reads.h"

namespace {

using test_support::python;
using test_support::run;

// The paths the starts have announced for the port, in order.
std::vector<std::string> announced_paths(const std::string& console) {
  static const std::regex announcement(R"(Serial port /tyCo/0 is at (\S+))");
  std::vector<std::string> paths;
  for (std::sregex_iterator it(console.begin(), console.end(), announcement), end; it != end; ++it)
    paths.push_back((*it)[1].str());
  return paths;
}

TEST(SerialReset, AHeldLineIsAnsweredAfterAResetAtTheSamePath) {
  REQUIRE_PEER(python() + " -c 'import pymodbus.client, serial'", "pymodbus", "python3-pymodbus");
  REQUIRE_PEER("command -v mkpasswd", "mkpasswd", "whois");
  test_support::ServedController s;
  std::string accounts, out;
  ASSERT_TRUE(s.make_accounts(&accounts));
  ASSERT_TRUE(s.start({"--accounts", accounts}));
  test_support::Controller& c = s.controller();
  const std::vector<std::string> at_start = announced_paths(c.output());
  ASSERT_EQ(at_start.size(), 1u) << c.output();
  const std::string tty = at_start[0];

  // The reset's stop needs the stop permissive.
  const std::string permit =
      python() + " " TC_SOURCE_DIR "/tests/peers/seq1_password_client.py permit " + s.port() + " > /dev/null";
  ASSERT_EQ(run(permit, &out), 0) << out;
  ASSERT_TRUE(c.wait_for("loader: stop permissive 1")) << c.output();
  std::this_thread::sleep_for(std::chrono::seconds(2));  // published every 400 ms; an earlier line may have matched

  const std::size_t before_reset = c.output().size();
  ASSERT_EQ(run(python() + " " TC_SOURCE_DIR "/tests/peers/serial_reset_peer.py " + s.port() + " " + tty, &out), 0)
      << out << c.output().substr(before_reset);
  EXPECT_TRUE(std::regex_search(out, std::regex("before the reset: discrete 10208 1\n"))) << out;
  EXPECT_TRUE(std::regex_search(out, std::regex("after the reset, on the held line: discrete 10208 1 "))) << out;
  ASSERT_TRUE(c.wait_for_after("loader: reset: started", before_reset, 60000)) << c.output().substr(before_reset);
  EXPECT_EQ(announced_paths(c.output()), (std::vector<std::string>{tty, tty})) << c.output().substr(before_reset);

  ASSERT_EQ(run(permit, &out), 0) << out;
  EXPECT_EQ(c.stop(), 0) << c.output().substr(before_reset);
}

}  // namespace
