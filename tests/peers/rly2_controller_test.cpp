// The running controller serves the board and node relays: relay 2's default
// function taken in the power-up window and relay 1's function, as the reals
// of sheet CNFG_BO read over TCP by the service tool's client; the relay
// settings in the interface definition with their initial values and levels.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>

#include "support/command.h"
#include "support/service_reads.h"

namespace {

using test_support::python;
using test_support::run;

TEST(Rly2Controller, ServesTheBoardAndNodeRelays) {
  const test_support::ServedController* s = nullptr;
  ASSERT_NO_FATAL_FAILURE(test_support::shared_controller(&s));
  const std::string port = s->port();
  const auto& items = s->items;
  std::string out;

  struct Setting {
    const char* name;
    const char* initial;
    int write_level;
  };
  const Setting settings[] = {
      {"CNFG_BO.RLY_FUNCT.QT_BO01_FUNCT", "2", 3},         {"CNFG_BO.INVERT_RELAY.QT_BO01_INVRT", "false", 3},
      {"CNFG_BO.ENBLE_FORCING.QT_BO_01_FRC_ENBL", "false", 2}, {"CNFG_BO.FORCE_PROTECT.QT_BO_01_FRC", "0", 2},
      {"CNFG_BO.WIZFUN_RLY_CH8.IN", "1", 0},               {"KO5_BO.WIZ_4RELAYS.IN", "false", 0},
      {"KO5_BO.WIZFUN_RLY_CH16.IN", "1", 0},               {"KO5_BO.RELAY_09.RLY_SEL_STAT.IN_36", "false", 2},
  };
  for (const Setting& s : settings) {
    const auto it = items.find(s.name);
    ASSERT_NE(it, items.end()) << s.name;
    EXPECT_EQ(it->second.initial, s.initial) << s.name;
    EXPECT_EQ(it->second.write_level, s.write_level) << s.name;
  }
  for (int n = 1; n <= 16; ++n) {
    const std::string nn = (n < 10 ? "0" : "") + std::to_string(n);
    EXPECT_TRUE(items.count("KO5_BO.BOUT_" + nn + ".DISPLAY")) << n;
    EXPECT_TRUE(items.count("KO5_BO.BOUT_" + nn + ".RDBK")) << n;
  }
  for (int n = 1; n <= 8; ++n) EXPECT_TRUE(items.count("VANTAT92_IO.RELAY_0" + std::to_string(n) + ".RDBK_FAULT")) << n;

  const auto read = [&](const std::string& name) {
    const auto it = items.find(name);
    EXPECT_NE(it, items.end()) << name;
    if (it == items.end()) return -1.0;
    EXPECT_EQ(run(python() + " " TC_SOURCE_DIR "/tests/peers/controller_client.py " + port + " read " +
                      std::to_string(it->second.handle),
                  &out),
              0)
        << out;
    const std::size_t at = out.rfind("value ");
    return at == std::string::npos ? -1.0 : std::stod(out.substr(at + 6));
  };
  // The power-up window samples relay 2's saved function ("Summary Alarm").
  double relay2 = -1;
  for (const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
       relay2 != 4 && std::chrono::steady_clock::now() < until;) {
    relay2 = read("CNFG_BO.RELAY_02_FUNCT.OUT_1");
    if (relay2 != 4) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_EQ(relay2, 4);
  EXPECT_EQ(read("CNFG_BO.RELAY_01_FUNCT.OUT_1"), 2);
  EXPECT_EQ(read("CNFG_BO.RELAY_03_FUNCT.OUT_1"), 1);
}

}  // namespace
