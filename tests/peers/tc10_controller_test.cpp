// The running controller serves the overspeed, self-powered actuator and
// valve-control status sheets: their tunables are listed with the sheets'
// initial values and limits, and over TCP the derived delay reads the
// tunable's 60 s, the overspeed trip is armed, no manual demand holds a valve
// and the trip ramp stands at 0.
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

TEST(Tc10Controller, ServesOverspeedSelfPoweredAndValveStatusPins) {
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
      {"DRVR_SCALE.SELF_PWR_R.R_SP_1", 10},
      {"DRVR_SCALE.SELF_PWR_R.R_SP_2", 10000},
      {"DRVR_SCALE.SLF_PWR_HYST.IN_2", 0.1},
      {"IFACE_IN_VLV.SELFPWR_TDLY.IN", 60},
  };
  for (const auto& [name, value] : initial) {
    const auto it = items.find(name);
    ASSERT_NE(it, items.end()) << name;
    ASSERT_TRUE(it->second.has_initial) << name;
    EXPECT_FLOAT_EQ(static_cast<float>(std::stod(it->second.initial)), static_cast<float>(value)) << name;
  }

  // Reals as a tool reads them.
  const std::pair<const char*, double> reals[] = {{"DRVR_SCALE.SLF_PWR_DLY_A.OUT_1", 60},
                                                  {"DRVR_SCALE.SELF_PWR_R.RAMP", 0}};
  for (const auto& [name, value] : reals) {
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

  // Booleans as a tool reads them. At standstill neither overspeed trip is
  // latched by the shutdown list after the start.
  const std::pair<const char*, int> flags[] = {{"IFACE_OUT_SPEED.OSPD_TRIP_EN.B_NAME", 1},
                                               {"OSPD.OSPD_TRIP.B_NAME", 0},
                                               {"OSPD.OSPD_LIMIT_SD.OR", 0},
                                               {"SHUTDOWNS.SD_03.B_ALARM", 0},
                                               {"SHUTDOWNS.SD_39.B_ALARM", 0},
                                               {"OSPD.NAND_TEST.NAND", 1},
                                               {"VLV_CNTRL.NOT_MANUAL.NOT", 1},
                                               {"DRVR_SCALE.SELFPWRACT_OK.AND", 0}};
  std::string handles;
  for (const auto& [name, value] : flags) {
    const auto it = items.find(name);
    ASSERT_NE(it, items.end()) << name;
    handles += " " + std::to_string(it->second.handle);
  }
  ASSERT_EQ(run(python() + " " TC_SOURCE_DIR "/tests/peers/can1_read.py " + port + handles, &out), 0) << out;
  std::istringstream read_back(out);
  for (const auto& [name, value] : flags) {
    std::string handle;
    int read = -1;
    ASSERT_TRUE(read_back >> handle >> read) << out;
    EXPECT_EQ(handle, std::to_string(items.at(name).handle)) << name;
    EXPECT_EQ(read, value) << name;
  }
  c.stop();
}

}  // namespace
