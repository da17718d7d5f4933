// The actuator channels, the board actuator blocks, the driver-shutdown
// pieces and the node analog outputs in the running controller: their
// settings in the interface definition with their defaults and write levels,
// and values the passes compute read over TCP with the independent client.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "support/service_reads.h"

namespace {

using test_support::Setting;

TEST(Ao2Controller, ServesTheActuatorsAndTheNodeOutputs) {
  const test_support::ServedController* s = nullptr;
  ASSERT_NO_FATAL_FAILURE(test_support::shared_controller(&s));

  const Setting settings[] = {{"CNFG_ACT.ACT_01.FUNCT.QT_ACT_FUNCT", "2", 3},
                              {"CNFG_ACT.ACT_02.HW_RANGE.QT_ACT_CONF", "1", 3},
                              {"CNFG_ACT.ACT_02.MA_AT_100_RNG1.QT_MAX_RNG1", "200", 2},
                              {"CNFG_ACT.ACT_01.ACT_TAG.QT_ACT_TAG", "ACT 01", 0},
                              {"CNFG_ACT.ACT_02.ENTR_SETPT.QT_FORCE_GOTO", "0", 2},
                              {"CNFG_ACT.ACT_FORCE_RATE.QT_ACT_FRC_RATE", "1", 2},
                              {"CNFG_ACT.RO_WIZFUN_ACT2.IN", "1", 3},
                              {"DRVR_LP.SD_DRV_AND.IN_2", "true", 0},
                              {"KO1_AIO.AO_2.MAX_CUR", "22", 0},
                              {"KO2_AIO.AO_1_GAIN.QT_AO_1_GAIN", "1", 2}};
  ASSERT_NO_FATAL_FAILURE(s->expect_settings(settings));

  // Values the passes compute: the current range of a valve actuator, the
  // unused actuator 2 at 0 %, a node output at its channel's 4 mA.
  for (const auto& [name, value] : {std::pair<const char*, int>{"CNFG_ACT.ACT_01.MA_100.A_NAME", 20},
                                    std::pair<const char*, int>{"CNFG_ACT.ACT_02.MA_0.A_NAME", 4},
                                    std::pair<const char*, int>{"CNFG_ACT.ACT_02_DISPLAY.A_NAME", 0},
                                    std::pair<const char*, int>{"CNFG_ACT.ACT_FORCE_RATE.SAMP_TUNE", 1},
                                    std::pair<const char*, int>{"KO2_AIO.AO_2.DISPLAY", 4}}) {
    std::string out;
    ASSERT_NO_FATAL_FAILURE(s->read_text(name, &out));
    EXPECT_NE(out.find("value " + std::to_string(value) + "\n"), std::string::npos) << name << ": " << out;
  }
}

}  // namespace
