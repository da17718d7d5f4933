// The running controller serves the speed-PID, valve-driver and adjustment
// sheets: their values read over TCP by the service tool's client, their
// tunables listed with the initial values of the sheets.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/command.h"
#include "support/controller_process.h"
#include "support/interface_definition.h"

namespace {

using test_support::free_port_offset;
using test_support::python;
using test_support::run;
using Item = test_support::DefinitionItem;

TEST(Tc1Controller, ServesTheDriverAndSpeedPidValues) {
  test_support::TempRoot tmp;
  const int offset = free_port_offset();
  test_support::Controller c({"--root", tmp.root(), "--port-offset", std::to_string(offset)});
  ASSERT_TRUE(c.wait_for("state 9: Application is running")) << c.output();
  const std::string port = std::to_string(666 + offset);
  const std::string blob = tmp.dir + "/sid.gz", xml = tmp.dir + "/sid.xml";
  std::string out;
  ASSERT_EQ(run(python() + " " TC_SOURCE_DIR "/tests/service/peer_client.py " + port + " sid out=" + blob, &out), 0)
      << out;
  ASSERT_EQ(run("gzip -dc " + blob + " > " + xml, &out), 0) << out;
  std::ifstream in(xml);
  std::stringstream text;
  text << in.rdbuf();
  const std::map<std::string, Item> items = test_support::definition_items(text.str());

  // Tunables with the sheets' initial values.
  const std::pair<const char*, double> initial[] = {
      {"ACT1ADJUST.S21.IN", 100},           {"HP_DRIVER.MAX_HP_RATE_LIM.RATE_UP", 1},
      {"SPD_CTRL.ENA_FREQ_TEST.DLY_TIME", 300}, {"SPD_CTRL.SPD_PID.THRESH", 100},
  };
  for (const auto& [name, value] : initial) {
    const auto it = items.find(name);
    ASSERT_NE(it, items.end()) << name;
    EXPECT_DOUBLE_EQ(std::stod(it->second.initial), value) << name;
  }

  // Values the running sheets compute with nothing configured: no split
  // valve (gain 1), the shutdown latched at start (trip at 0, LP limit at -1),
  // identity points, and the normalisation factor of the configured
  // overspeed-test limit (100 / 1100).
  const std::pair<const char*, double> values[] = {
      {"HP2_DRIVER.GAIN.DIVIDE", 1},   {"HP_DRIVER.TRIP.A_SW", 0}, {"LP_DRIVER.SD.A_SW", -1},
      {"ACT1ADJUST.S21.A_NAME", 100},  {"ACTLPADJUST.S8.A_NAME", 30}, {"SPD_CTRL.INV_MX_SPD.DIVIDE", 100.0 / 1100},
  };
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
    EXPECT_FLOAT_EQ(static_cast<float>(std::stod(out.substr(at + 6))), static_cast<float>(value)) << name;
  }
}

}  // namespace
