// The running controller serves the ratio enable and transfer, priority,
// in-control, steam-map and K-value sheets: their settings listed with their
// initial values, and their values, with nothing configured, read over TCP by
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

TEST(Tc6Controller, ServesTheTransferPrioritiesAndKValues) {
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

  const std::pair<const char*, double> settings[] = {
      {"K_VALS.K4_ADJ.QT_K4_ADJ", 355},  // the tunable TUNE under its service item
      {"IN_CNTL_PID.DLY_LSS1.DLY_TIME", 0.5},
      {"RATIO_XFER.SPD_RATLIM.TUNE", 3500},
      {"RATIO_ENBL.EXT_ENBL_DLY.NO", 0.42},
  };
  for (const auto& [name, initial] : settings) {
    const auto it = items.find(name);
    ASSERT_NE(it, items.end()) << name;
    EXPECT_DOUBLE_EQ(std::stod(it->second.initial), initial) << name;
  }

  // Leaving the power-up lock samples the map of the unconfigured turbine
  // (all coefficients 0) into the coefficients in use, each held at its
  // tunable's minimum; the ramp stands at 0; with the transfer time's 30 s
  // its rate is 1/30; the limiter's S0 of 2000 is 10 % of the
  // map's S_MAX of 20000.
  const std::pair<const char*, double> values[] = {
      {"IFACE_OUT_RATIO.K4_SEL.A_NAME", 0.001},
      {"IFACE_OUT_RATIO.K5_SEL.A_NAME", 0},
      {"RATIO_XFER.RATIO_XFER.RAMP", 0},
      {"RATIO_XFER.RATIO_XFER_RATE.DIVIDE", 1.0 / 30},
      {"MAP.HP_0_NORM_MLT.MULTIPLY", 10},
  };
  for (const auto& [name, value] : values) {
    const auto it = items.find(name);
    ASSERT_NE(it, items.end()) << name;
    ASSERT_EQ(run(python() + " " TC_SOURCE_DIR "/tests/peers/controller_client.py " + port + " read " +
                      std::to_string(it->second.handle),
                  &out),
              0)
        << name << ": " << out;
    const std::size_t at = out.rfind("value ");
    ASSERT_NE(at, std::string::npos) << out;
    EXPECT_FLOAT_EQ(static_cast<float>(std::stod(out.substr(at + 6))), static_cast<float>(value)) << name;
  }
  EXPECT_EQ(c.stop(), 0) << c.output();
}

}  // namespace
