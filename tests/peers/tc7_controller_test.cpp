// The running controller serves the manual extraction/admission demand and
// the HP and LP valve limiters: their settings listed with their initial
// values, and their values after start-up, with nothing configured, read over
// TCP by the service tool's client.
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

TEST(Tc7Controller, ServesTheDemandAndTheValveLimiters) {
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
      {"EXT_DMD_RAMP.FST_RATE.QT_FAST_RATE", 10},  // a rate under its service item
      {"EXT_DMD_ENBL.ACTIVE_HOLD.NEG_DTIME", 0.16},
      {"HP_LIMTER.LIMITED.DLY_TIME", 3},
      {"LP_LIMTER.LP_SNAP_POS.IN_2", 2},
      {"LPLM.LOAD_REJECT_DELAY.NC", 0.5},
  };
  for (const auto& [name, initial] : settings) {
    const auto it = items.find(name);
    ASSERT_NE(it, items.end()) << name;
    EXPECT_FLOAT_EQ(static_cast<float>(std::stod(it->second.initial)), static_cast<float>(initial)) << name;
  }

  // Both limiters rest closed in their charts' off steps; the demand of an
  // unconfigured turbine (no steam map) reads 0.
  const std::pair<const char*, double> values[] = {
      {"HP_LIMTER.HP_RAMP.RAMP", 0},
      {"LP_LIMTER.LP_RAMP.RAMP", 0},
      {"IFACE_OUT_EXT_DMD.DMD_SP.A_NAME", 0},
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
