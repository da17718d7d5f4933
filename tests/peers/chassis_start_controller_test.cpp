// The chassis supervision thread in the running controller: with the ports'
// power-up delay saved at 0, the configuration logic asks for the configured
// addresses of ports 2 and 3 in its first passes, and the thread, which never
// waits for the start gate, applies them; the addresses are served at a new
// start on the same root and after a service reset.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "support/command.h"
#include "support/peers.h"
#include "support/service_reads.h"

namespace {

// Octets k = 1..4 of the served address of port n.
std::string octet(int k, int n) {
  return "CNFG_ENET1.ENET_IPS.IP" + std::to_string(k) + "_ADDR_" + std::to_string(n);
}

// The configured addresses of ports 2 and 3 (the settings' initial values).
const std::map<std::string, long> kConfigured = {
    {octet(1, 2), 192}, {octet(2, 2), 168}, {octet(3, 2), 128}, {octet(4, 2), 20},
    {octet(1, 3), 192}, {octet(2, 3), 168}, {octet(3, 3), 129}, {octet(4, 3), 20},
};

// Reads the eight octets until they are the configured ones, 30 s at most
// (the requests come within the first second of the control's time); the
// last values read in *last.
void await_configured(const test_support::ServedController& s, std::map<std::string, long>* last) {
  std::vector<std::string> names;
  for (const auto& [name, value] : kConfigured) names.push_back(name);
  for (const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);;) {
    last->clear();
    ASSERT_NO_FATAL_FAILURE(s.read_integers(names, last));
    if (*last == kConfigured || std::chrono::steady_clock::now() > until) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
}

std::string shown(const std::map<std::string, long>& values) {
  std::string text;
  for (const auto& [name, value] : values) text += name + " = " + std::to_string(value) + "\n";
  return text;
}

TEST(ChassisStart, PortsTakeTheirConfiguredAddressesWithNoPowerUpDelay) {
  REQUIRE_PEER("command -v mkpasswd", "mkpasswd", "whois");
  test_support::ServedController s;
  std::string accounts, out;
  ASSERT_TRUE(s.make_accounts(&accounts));
  ASSERT_TRUE(s.start({"--accounts", accounts}));
  // With the I/O locked a setting takes any value in its limits.
  ASSERT_EQ(s.run_service_tool("shutdown write CNFG_ENET1.PWR_UP_DLY.DLY_TIME 0 save", &out), 0) << out;
  s.controller().stop();

  // A new start on the saved delay.
  ASSERT_TRUE(s.start({"--accounts", accounts}));
  ASSERT_TRUE(s.fetch_definition());
  std::map<std::string, long> read;
  ASSERT_NO_FATAL_FAILURE(await_configured(s, &read));
  EXPECT_EQ(read, kConfigured) << "at a new start:\n" << shown(read) << s.console();

  // The same after a service reset.
  ASSERT_EQ(s.run_service_tool("shutdown reset", &out), 0) << out;
  ASSERT_NO_FATAL_FAILURE(await_configured(s, &read));
  EXPECT_EQ(read, kConfigured) << "after a reset:\n" << shown(read) << s.console();
  s.controller().stop();
}

}  // namespace
