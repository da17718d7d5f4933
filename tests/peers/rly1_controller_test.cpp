// The running controller serves the relay-state and level-switch lists and
// the head of the first node relay: values read over TCP by the service
// tool's client, the list's manual inputs listed as saved tunables of write
// level 2.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "support/command.h"
#include "support/service_reads.h"

namespace {

using test_support::python;
using test_support::run;

TEST(Rly1Controller, ServesTheRelayStateList) {
  const test_support::ServedController* s = nullptr;
  ASSERT_NO_FATAL_FAILURE(test_support::shared_controller(&s));
  const std::string port = s->port();
  const auto& items = s->items;
  std::string out;

  for (const char* name : {"BO_MUX.SEL_STATES.IN_31", "BO_MUX.SEL_STATES.IN_34", "BO_MUX.SEL_STATES.IN_48"}) {
    const auto it = items.find(name);
    ASSERT_NE(it, items.end()) << name;
    EXPECT_EQ(it->second.initial, "false") << name;
    EXPECT_EQ(it->second.write_level, 2) << name;
  }

  // Every entry of both lists and the relay head are served; the saved input
  // of the level-switch list is a saved value.
  for (int n = 1; n <= 80; ++n) EXPECT_TRUE(items.count("BO_MUX.SEL_STATES.LIST_" + std::to_string(n))) << n;
  for (int g = 1; g <= 35; ++g) EXPECT_TRUE(items.count("BO_MUX.SEL_LSW.LIST_" + std::to_string(g))) << g;
  ASSERT_TRUE(items.count("BO_MUX.SEL_LSW.IN_1"));
  EXPECT_EQ(items.at("BO_MUX.SEL_LSW.IN_1").initial, "0");
  EXPECT_TRUE(items.count("KO5_BO.RELAY_01.RLY_SEL_STAT.B_MUX_N_1"));

  // The level-switch values the passes compute with nothing configured.
  const std::pair<const char*, double> values[] = {
      {"BO_MUX.SEL_LSW.LIST_1", 0}, {"BO_MUX.SEL_LSW.LIST_10", 0}, {"KO5_BO.RELAY_01.RLY_SEL_LSW.A_MUX_N_1", 0}};
  for (const auto& [name, value] : values) {
    const auto it = items.find(name);
    ASSERT_NE(it, items.end()) << name;
    ASSERT_EQ(run(python() + " " TC_SOURCE_DIR "/tests/peers/controller_client.py " + port + " read " +
                      std::to_string(it->second.handle),
                  &out),
              0)
        << out;
    const std::size_t at = out.rfind("value ");
    ASSERT_NE(at, std::string::npos) << out;
    EXPECT_DOUBLE_EQ(std::stod(out.substr(at + 6)), value) << name;
  }
}

}  // namespace
