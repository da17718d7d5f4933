// The board analog outputs in the running controller: the channels' and the
// output blocks' settings in the interface definition with their defaults and
// write levels, and their computed values read over TCP with the independent
// client.
#include <gtest/gtest.h>

#include <csignal>
#include <map>
#include <string>

#include "support/command.h"
#include "support/service_reads.h"

namespace {

using test_support::python;
using test_support::run;

TEST(AoController, ServesTheBoardAnalogOutputs) {
  const test_support::ServedController* s = nullptr;
  ASSERT_NO_FATAL_FAILURE(test_support::shared_controller(&s));
  const std::string port = s->port();
  const auto& items = s->items;
  std::string out;

  struct Tunable {
    const char* name;
    const char* initial;
    int level;
  };
  for (const Tunable& t : {Tunable{"CNFG_AO.AO_01.FUNCT.QT_AO_FUNCT", "1", 3},
                           Tunable{"CNFG_AO.AO_06.RANGE_HI.QT_AO_HI", "100", 3},
                           Tunable{"CNFG_AO.AO_02.ENBL_RDBK_FLT.QT_ENBL_RDBK_FLT", "true", 3},
                           Tunable{"CNFG_AO.AO_03.TAG.QT_AO_TAG", "AO 03", 0},
                           Tunable{"CNFG_AO.AO_04.COMMANDS.QT_FORCE_RAISE", "false", 2},
                           Tunable{"CNFG_AO.AO_04.ENTR_SETPT.QT_FORCE_GOTO", "4", 2},
                           Tunable{"CNFG_AO.AO_05.FRC_LWR.ACT_Q", "2", 0},
                           Tunable{"CNFG_AO.AO_01_VANTA.MAX_CUR", "22", 0}}) {
    const auto it = items.find(t.name);
    ASSERT_NE(it, items.end()) << t.name;
    EXPECT_EQ(it->second.initial, t.initial) << t.name;
    EXPECT_EQ(it->second.write_level, t.level) << t.name;
  }
  EXPECT_EQ(items.count("CNFG_AO.AO_01_VANTA.COUNTS"), 0u);  // a working value of the gather

  // Values the passes compute: function 1 (entry 0) over 0..100 is 4 mA, the
  // forced setpoint rests at 4 mA, the output block passes 4 mA on.
  for (const auto& [name, value] : {std::pair<const char*, int>{"CNFG_AO.AO_01.MA_SIGNAL.A_NAME", 4},
                                    std::pair<const char*, int>{"CNFG_AO.AO_04.FORCE_SETPT.RAMP", 4},
                                    std::pair<const char*, int>{"CNFG_AO.AO_06.RANGE_HIGH.A_NAME", 100},
                                    std::pair<const char*, int>{"CNFG_AO.AO_01_VANTA.DISPLAY", 4},
                                    std::pair<const char*, int>{"CNFG_AO.AO_02_MA.A_NAME", 4}}) {
    const auto it = items.find(name);
    ASSERT_NE(it, items.end()) << name;
    ASSERT_EQ(run(python() + " " TC_SOURCE_DIR "/tests/peers/controller_client.py " + port + " read " +
                      std::to_string(it->second.handle),
                  &out),
              0)
        << out;
    EXPECT_NE(out.find("value " + std::to_string(value) + "\n"), std::string::npos) << name << ": " << out;
  }
}

}  // namespace
