// The actuator channels, the board actuator blocks, the driver-shutdown
// pieces and the node analog outputs in the running controller: their
// settings in the interface definition with their defaults and write levels,
// and values the passes compute read over TCP with the independent client.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "support/command.h"
#include "support/controller_process.h"
#include "support/interface_definition.h"

namespace {

using test_support::free_port_offset;
using test_support::python;
using test_support::run;
using Item = test_support::DefinitionItem;

TEST(Ao2Controller, ServesTheActuatorsAndTheNodeOutputs) {
  test_support::TempRoot tmp;
  const int offset = free_port_offset();
  test_support::Controller c({"--root", tmp.root(), "--port-offset", std::to_string(offset)});
  ASSERT_TRUE(c.wait_for("state 9: Application is running")) << c.output();
  const std::string port = std::to_string(666 + offset);

  std::string out;
  const std::string blob = tmp.dir + "/sid.gz";
  ASSERT_EQ(run(python() + " " TC_SOURCE_DIR "/tests/service/peer_client.py " + port + " sid out=" + blob, &out), 0)
      << out;
  ASSERT_EQ(run("gzip -dc " + blob, &out), 0);
  const std::map<std::string, Item> items = test_support::definition_items(out);

  struct Tunable {
    const char* name;
    const char* initial;
    int level;
  };
  for (const Tunable& t : {Tunable{"CNFG_ACT.ACT_01.FUNCT.QT_ACT_FUNCT", "2", 3},
                           Tunable{"CNFG_ACT.ACT_02.HW_RANGE.QT_ACT_CONF", "1", 3},
                           Tunable{"CNFG_ACT.ACT_02.MA_AT_100_RNG1.QT_MAX_RNG1", "200", 2},
                           Tunable{"CNFG_ACT.ACT_01.ACT_TAG.QT_ACT_TAG", "ACT 01", 0},
                           Tunable{"CNFG_ACT.ACT_02.ENTR_SETPT.QT_FORCE_GOTO", "0", 2},
                           Tunable{"CNFG_ACT.ACT_FORCE_RATE.QT_ACT_FRC_RATE", "1", 2},
                           Tunable{"CNFG_ACT.RO_WIZFUN_ACT2.IN", "1", 3},
                           Tunable{"DRVR_LP.SD_DRV_AND.IN_2", "true", 0},
                           Tunable{"KO1_AIO.AO_2.MAX_CUR", "22", 0},
                           Tunable{"KO2_AIO.AO_1_GAIN.QT_AO_1_GAIN", "1", 2}}) {
    const auto it = items.find(t.name);
    ASSERT_NE(it, items.end()) << t.name;
    EXPECT_EQ(it->second.initial, t.initial) << t.name;
    EXPECT_EQ(it->second.write_level, t.level) << t.name;
  }

  // Values the passes compute: the current range of a valve actuator, the
  // unused actuator 2 at 0 %, a node output at its channel's 4 mA.
  for (const auto& [name, value] : {std::pair<const char*, int>{"CNFG_ACT.ACT_01.MA_100.A_NAME", 20},
                                    std::pair<const char*, int>{"CNFG_ACT.ACT_02.MA_0.A_NAME", 4},
                                    std::pair<const char*, int>{"CNFG_ACT.ACT_02_DISPLAY.A_NAME", 0},
                                    std::pair<const char*, int>{"CNFG_ACT.ACT_FORCE_RATE.SAMP_TUNE", 1},
                                    std::pair<const char*, int>{"KO2_AIO.AO_2.DISPLAY", 4}}) {
    const auto it = items.find(name);
    ASSERT_NE(it, items.end()) << name;
    ASSERT_EQ(run(python() + " " TC_SOURCE_DIR "/tests/peers/controller_client.py " + port + " read " +
                      std::to_string(it->second.handle),
                  &out),
              0)
        << out;
    EXPECT_NE(out.find("value " + std::to_string(value) + "\n"), std::string::npos) << name << ": " << out;
  }
  c.stop();
}

}  // namespace
