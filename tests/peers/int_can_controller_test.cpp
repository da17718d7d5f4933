// Network A's positioner settings, network B's node enables and the stroke
// setpoints in the running controller: their pins read over TCP with the values
// the shipped configuration gives them.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <sstream>
#include <string>
#include <thread>

#include "support/command.h"
#include "support/service_reads.h"

namespace {

using test_support::python;
using test_support::run;

TEST(IntCanController, SettingsServedWithTheirShippedValues) {
  test_support::ServedController s;
  ASSERT_TRUE(s.start());
  const std::string port = s.port();
  ASSERT_TRUE(s.fetch_definition());
  std::string out;
  // A boolean or integer value (one or four bytes, big-endian).
  const auto read = [&](const std::string& name) -> long {
    const auto it = s.items.find(name);
    EXPECT_NE(it, s.items.end()) << name;
    if (it == s.items.end()) return -1;
    EXPECT_EQ(run(python() + " " TC_SOURCE_DIR "/tests/peers/lio1_read.py " + port + " " +
                      std::to_string(it->second.handle),
                  &out),
              0)
        << out;
    std::istringstream f(out);
    std::string handle, hex;
    int status = -1;
    if (!(f >> handle >> status >> hex) || status != 0 || (hex.size() != 2 && hex.size() != 8)) {
      ADD_FAILURE() << name << ": " << out;
      return -1;
    }
    return static_cast<std::int32_t>(std::stoul(hex, nullptr, 16));
  };
  // The lists copy during the power-up pulse; the 160 ms group needs a pass.
  long id2 = -1;
  for (int k = 0; k < 30 && id2 != 2; ++k) {
    id2 = read("CNFG_CAN1.QKT2_NOD_ID.I_NAME");
    if (id2 != 2) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_EQ(id2, 2);
  EXPECT_EQ(read("CNFG_CAN1.QKT1_NOD_ID.I_NAME"), 1);
  EXPECT_EQ(read("CNFG_CAN1.QKT1_FUNCT_INT.I_NAME"), 1);
  EXPECT_EQ(read("CNFG_CAN1.CAN1_PORT.VERSION"), 3);
  // Positioner 2 ships with the analog demand as primary and backup; network A
  // is not used, so both fault lists are overridden and no valve is driven.
  EXPECT_EQ(read("CNFG_CAN1.QKT2_AI_BKUP.OR"), 1);
  EXPECT_EQ(read("CNFG_CAN1.QKT1_AI_BKUP.OR"), 0);
  EXPECT_EQ(read("CNFG_CAN1.OVRD.OR"), 1);
  EXPECT_EQ(read("CNFG_CAN1.HP_CAN.OR"), 0);
  // Network B's nodes ship disabled.
  EXPECT_EQ(read("CNFG_CAN2.KO1_NOT_ENBL.NOT"), 1);
  EXPECT_EQ(read("CNFG_CAN2.KO2_NOT_ENBL.NOT"), 1);
  EXPECT_EQ(read("CNFG_CAN2.NONE_ACTIV.NOR"), 1);
}

}  // namespace
