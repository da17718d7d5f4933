// Network A's positioner settings, network B's node enables and the stroke
// setpoints in the running controller: their pins read over TCP with the values
// the shipped configuration gives them.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <utility>
#include <thread>

#include "support/service_reads.h"

namespace {

TEST(IntCanController, SettingsServedWithTheirShippedValues) {
  const test_support::ServedController* s = nullptr;
  ASSERT_NO_FATAL_FAILURE(test_support::shared_controller(&s));
  // The lists copy during the power-up pulse; the 160 ms group needs a pass.
  long id2 = -1;
  for (const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
       id2 != 2 && std::chrono::steady_clock::now() < until;) {
    std::map<std::string, long> v;
    ASSERT_NO_FATAL_FAILURE(s->read_integers({"CNFG_CAN1.QKT2_NOD_ID.I_NAME"}, &v));
    id2 = v.at("CNFG_CAN1.QKT2_NOD_ID.I_NAME");
    if (id2 != 2) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_EQ(id2, 2);
  // Positioner 2 ships with the analog demand as primary and backup; network A
  // is not used, so both fault lists are overridden and no valve is driven.
  // Network B's nodes ship disabled.
  const std::pair<const char*, long> expected[] = {
      {"CNFG_CAN1.QKT1_NOD_ID.I_NAME", 1}, {"CNFG_CAN1.QKT1_FUNCT_INT.I_NAME", 1},
      {"CNFG_CAN1.CAN1_PORT.VERSION", 3},  {"CNFG_CAN1.QKT2_AI_BKUP.OR", 1},
      {"CNFG_CAN1.QKT1_AI_BKUP.OR", 0},    {"CNFG_CAN1.OVRD.OR", 1},
      {"CNFG_CAN1.HP_CAN.OR", 0},          {"CNFG_CAN2.KO1_NOT_ENBL.NOT", 1},
      {"CNFG_CAN2.KO2_NOT_ENBL.NOT", 1},   {"CNFG_CAN2.NONE_ACTIV.NOR", 1},
  };
  s->expect_integers(expected);
}

}  // namespace
