// The running controller serves the cascade and isolated controllers'
// sheets: their settings listed with the operators' defaults and write
// levels, and their values, computed with nothing configured, read over TCP by
// the service tool's client.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "support/command.h"
#include "support/controller_process.h"
#include "support/interface_definition.h"

namespace {

using test_support::free_port_offset;
using test_support::python;
using test_support::run;
using Item = test_support::DefinitionItem;

TEST(Ctrl2Controller, ServesTheCascadeAndIsolatedControllerValues) {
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

  const struct {
    const char* name;
    double initial;
    int level;
  } settings[] = {
      {"CASC_RATE.FST_RATE.QT_FAST_RATE", 10, 2},
      {"CASC_CTRL.RTD_SETPT.QT_CASC_RATED_SP", 0, 2},
      {"IFACE_IN_CASC.CASC_DB.QT_CASC_DB", 0.1, 2},
      {"IFACE_IN_ISOL.PID_PROP.QT_PROP", 0.55, 2},
      {"IFACE_IN_ISOL.CONFIG_A.QT_SP_INIT", 100, 3},
  };
  for (const auto& s : settings) {
    const auto it = items.find(s.name);
    ASSERT_NE(it, items.end()) << s.name;
    EXPECT_DOUBLE_EQ(std::stod(it->second.initial), s.initial) << s.name;
    EXPECT_EQ(it->second.write_level, s.level) << s.name;
  }

  // Not configured: setpoints and the valve demand stay at 0; the tracking
  // rate follows the configured setpoint rate (5 x 75); the gauge tick is
  // the default step of 1.
  const std::pair<const char*, double> values[] = {
      {"CASC_RATE.TRACK_RATE.MULTIPLY", 375},
      {"CASC_SETPT.SETPT.RAMP", 0},
      {"IFACE_IN_CASC.TICK_CONFIG.A_MUX_N_1", 1},
      {"IFACE_OUT_ISOL.ISOL_VLV_DMD.A_NAME", 0},
      {"ISOL_SP.PID_SP.RAMP", 0},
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
