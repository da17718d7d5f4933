// The running controller serves the speed-reference sheets: their tunables
// are listed with the sheets' initial values, and the reference of a unit
// that is shut down or ready to start, read over TCP, stands at the
// shutdown preset of -1 rpm.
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

TEST(Tc3Controller, ServesTheSpeedReference) {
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
      {"SPDC.SPEED_REF.P_SP_1", -1},        {"SPDC.SPD_GT_MIN.HYSTER", -100},
      {"SPDC.SPD_GT_MIN_DELAY.DLY_TIME", 3}, {"SPD_SETPT.SPD_TRK_LG.LAG_TAU", 2.5},
      {"SPD_SETPT.BELOW_SYNC.TUNE", 3000},   {"ENTR_SETPT.LIMITED.DLY_TIME", 3},
      {"ENTR_SETPT.CRIT_ENTRD.DLY_TIME", 1.5}, {"SPDC.QT_LOW.NC", 0},
  };
  for (const auto& [name, value] : initial) {
    const auto it = items.find(name);
    ASSERT_NE(it, items.end()) << name;
    ASSERT_TRUE(it->second.has_initial) << name;
    EXPECT_DOUBLE_EQ(std::stod(it->second.initial), value) << name;
  }

  // Shut down or ready to start: the reference moved at once to the preset.
  const std::pair<const char*, double> values[] = {
      {"SPDC.SPEED_REF.RAMP", -1},
      {"SPDC.SPD_REF.A_SW", -1},
      {"SPDC.MN_REF.ZMINUS1", -1},
      {"IFACE_OUT_SPEED.SPD_REF.A_NAME", -1},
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
