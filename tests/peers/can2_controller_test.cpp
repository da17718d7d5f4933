// The running controller serves the valve positioners' pins: their settings
// are listed with the sheets' initial values and write levels, and over TCP
// an unused positioner (function 1) hands no demand on and a silent
// positioner's current reads 0.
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

TEST(Can2Controller, ServesThePositionerPins) {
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

  const std::pair<const char*, double> initial[] = {
      {"CNFG_CAN1.QKT1.TIMEOUT1", 40},
      {"CNFG_CAN1.QKT2.TIMEOUT2", 4000},
      {"CNFG_CAN1.QKT1.TRK_SD_LIM", 10},
      {"CNFG_CAN1.QKT2.RES_MX_DF2", 2},
      {"CNFG_CAN1.P_STAT.E_TIMEOUT", 40},
      {"CNFG_CAN1.P_STAT.A_TIMEOUT", 20},
      {"CNFG_CAN1.QKT_DEVICE_1.ACT_FORCE.RATE", 1000},
      {"CNFG_CAN1.QKT_DEVICE_2.RST_FRC.DLY_TIME", 0.5},
      {"CNFG_CAN1.QKT_DEVICE_2.GOTO_OS.DLY_TIME", 0.32},
      {"CNFG_CAN1.QKT_DEVICE_1.ENTR_SETPT.QT_FORCE_GOTO", 0},
  };
  for (const auto& [name, value] : initial) {
    const auto it = items.find(name);
    ASSERT_NE(it, items.end()) << name;
    ASSERT_TRUE(it->second.has_initial) << name;
    EXPECT_FLOAT_EQ(static_cast<float>(std::stod(it->second.initial)), static_cast<float>(value)) << name;
  }
  EXPECT_EQ(items.at("CNFG_CAN1.QKT_DEVICE_1.ENTR_SETPT.QT_FORCE_GOTO").write_level, 2);

  // With no positioner on the bus, message 1 has timed out and its values
  // read 0; function 1 hands no demand on.
  const std::pair<const char*, double> served[] = {{"CNFG_CAN1.QKT_DEVICE_2.DEMAND.A_NAME", 0},
                                                   {"CNFG_CAN1.QKT1.CUR_FDBK", 0},
                                                   {"CNFG_CAN1.QKT2.TRK_ALM_TM", 60},
                                                   {"CNFG_CAN1.QKT_DEVICE_1.ACT_FORCE.RATE", 1000}};
  for (const auto& [name, value] : served) {
    const auto it = items.find(name);
    ASSERT_NE(it, items.end()) << name;
    ASSERT_EQ(run(python() + " " TC_SOURCE_DIR "/tests/peers/controller_client.py " + port + " read " +
                      std::to_string(it->second.handle),
                  &out),
              0)
        << name << " " << out;
    const std::size_t at = out.rfind("value ");
    ASSERT_NE(at, std::string::npos) << out;
    EXPECT_FLOAT_EQ(static_cast<float>(std::stod(out.substr(at + 6))), static_cast<float>(value)) << name;
  }
  c.stop();
}

}  // namespace
