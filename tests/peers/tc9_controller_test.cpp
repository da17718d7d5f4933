// The running controller serves the droop sources, the entered load, manual
// valve demand and the speed tuner's requests and settings: their tunables
// are listed with the sheets' initial values, and over TCP the manual demands
// read 101 (out of the valve selects) and the tuner's fast/slow setting 50.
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

TEST(Tc9Controller, ServesDroopManualDemandAndTuningPins) {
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
      {"DROOP_CMD.ENTR_DROOP_SP.TUNE", 5},        {"DROOP_CMD.DROOP1.TUNE", 1},
      {"DROOP_SEL.DROOP_SETPOINT.DFLT_RATE", 0.2}, {"ENTR_LOAD_SP.LIMITED.DLY_TIME", 3},
      {"IFACE_IN_HP_MAN.NOMOV_DLY.IN", 300},      {"IFACE_IN_LP_MAN.MAN_RATE.IN", 0.25},
      {"MAN_ENBL.QT_STATUS.NEG_DTIME", 3},        {"HP_MAN_RAMP.GOTO_OS.DLY_TIME", 0.32},
      {"SPD_CTRL.ENA_OPTI.D_TIME", 400},          {"SPD_CTRL.OUT_MVLMT.NO", 15},
  };
  for (const auto& [name, value] : initial) {
    const auto it = items.find(name);
    ASSERT_NE(it, items.end()) << name;
    ASSERT_TRUE(it->second.has_initial) << name;
    EXPECT_FLOAT_EQ(static_cast<float>(std::stod(it->second.initial)), static_cast<float>(value)) << name;
  }

  const std::pair<const char*, double> served[] = {{"IFACE_OUT_MAN.HP_MAN_OUT.A_NAME", 101},
                                                   {"IFACE_OUT_MAN.LP_MAN_OUT.A_NAME", 101},
                                                   {"SPD_CTRL.FAST_SLOW.A_NAME", 50}};
  for (const auto& [name, value] : served) {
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
  c.stop();
}

}  // namespace
