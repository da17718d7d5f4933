// The running controller serves the speed, load and valve interface sheets and
// the speed texts: their stored values are listed with the sheets' initial
// values, and over TCP the published settings, the gauge ticks and the
// speed-text flags read as the sheets compute them at standstill.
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

TEST(Tc11Controller, ServesTheInterfaceSheetsAndTheSpeedTexts) {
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
      {"IFACE_IN_SPEED.DRPMV_PCT.IN", 10},        {"IFACE_IN_SPEED.TIE_OPEN_SPD_RATE.IN", 1},
      {"IFACE_IN_SPEED.GAUGE_TICK_CONFIG.IN", 3}, {"IFACE_IN_SPEED.ENA_STEPTEST.ACT_Q", 2},
      {"IFACE_IN_VLV.SELFPWR_SPD.IN", 20},        {"IFACE_IN_VLV.LP_FST_RATE.IN", 10},
      {"IFACE_IN_LOAD.LS_BIAS_DB.IN", 0},         {"SPD_MESS.SPD_IN_CTRL_DLY.DLY_TIME", 0.5},
  };
  for (const auto& [name, value] : initial) {
    const auto it = items.find(name);
    ASSERT_NE(it, items.end()) << name;
    ASSERT_TRUE(it->second.has_initial) << name;
    EXPECT_FLOAT_EQ(static_cast<float>(std::stod(it->second.initial)), static_cast<float>(value)) << name;
  }
  for (const char* name : {"IFACE_IN_SPEED.RSE_LWR.IN_1", "IFACE_IN_SPEED.GO_STEP_SP.IN_2", "IFACE_IN_VLV.RSE_LWR.IN_2",
                           "IFACE_IN_VLV.LP_RSE_LWR.IN_1", "IFACE_OUT_SPEED.TEST.CTRL", "IFACE_IN_VLV.DCPL_EXH.IN"})
    EXPECT_TRUE(items.count(name)) << name;

  // Reals as a tool reads them.
  const std::pair<const char*, double> reals[] = {{"IFACE_IN_SPEED.DRPMV_PCT.A_NAME", 10},
                                                  {"IFACE_IN_SPEED.TICK_CONFIG.A_MUX_N_1", 1},
                                                  {"IFACE_IN_VLV.SELFPWR_SPD.A_NAME", 20},
                                                  {"IFACE_IN_SPEED.SPEED.A_NAME", 0}};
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

  // Booleans as a tool reads them: the saved switches' initial values, and at
  // standstill speed control is not in control of the valves.
  const std::pair<const char*, int> flags[] = {{"IFACE_IN_VLV.SLFPWR_MPUOVR.B_NAME", 1},
                                               {"IFACE_IN_VLV.USE_INST_XFER.B_NAME", 1},
                                               {"IFACE_IN_LOAD.TIE_OPEN_RAMP.B_NAME", 1},
                                               {"IFACE_IN_SPEED.DISABLE_OST.B_NAME", 0},
                                               {"SPD_MESS.RMT_IN_CTL.AND", 0},
                                               {"IFACE_IN_SPEED.ENA_STEPTEST.B_ACTION", 0}};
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
