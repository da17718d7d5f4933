// The analog-input routing in the running controller: the multiplexer's
// clear values, the PV selection's substitutes and the analog-output function
// list read over TCP, with their settings in the interface definition.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "support/command.h"
#include "support/service_reads.h"

namespace {

using test_support::python;
using test_support::run;

TEST(Lio2Controller, ServesTheRoutingAndItsSettings) {
  test_support::ServedController s;
  ASSERT_TRUE(s.start());
  ASSERT_TRUE(s.fetch_definition());
  test_support::Controller& controller = s.controller();
  auto& items = s.items;
  ASSERT_FALSE(items.empty());

  const auto read = [&](const std::string& name) { return s.read_real(name); };
  // The client reads every item as a 32-bit real: an integer comes back as
  // the real with the same bits.
  const auto read_int = [&](const std::string& name) { return s.read_real_bits(name); };
  // Nothing configured for function 12: multiplier 1, decimals 1. Every
  // board channel is "not used": slot 1 holds the last channel's range top.
  EXPECT_EQ(read("AI_MUX.AI_MULT.OUT_12"), 1.0);
  EXPECT_EQ(read("AI_MUX.AI_MAX.OUT_1"), 100.0);
  EXPECT_EQ(read("AI_MUX.INLET_PRES_MODX.A_NAME"), 1.0);
  EXPECT_EQ(read_int("AI_MUX.QT_DECIMAL_DISP.OUT_5"), 1);
  EXPECT_EQ(read_int("AI_MUX.INLET_DECIMALS.I_NAME"), 1);
  // PV selection on function 1: its substitutes.
  EXPECT_EQ(read("AI_EVENT.PV1_VAL.A_MUX_N_1"), 50.0);
  EXPECT_EQ(read("AI_EVENT.PV3_MAX.A_MUX_N_1"), 50.0);
  EXPECT_EQ(read_int("AI_EVENT.PV2_SEL.I_NAME"), 1);
  // The analog-output function list: spares 0.
  EXPECT_EQ(read("AO_MUX.SEL_OUTS.LIST_1"), 0.0);
  EXPECT_EQ(read("AO_MUX.SEL_OUTS.LIST_55"), 0.0);

  struct Param {
    const char* name;
    int write_level;
    const char* initial;
  } params[] = {
      {"AI_EVENT.PV1_SEL.QT_PV1", 2, "1"},
      {"AI_EVENT.PV2_VAL.IN_1", 0, "50"},
      {"AI_MUX.AI_MAX.SEL_1", 0, "1"},
      {"AI_MUX.AI_CHAN_USED.SEL_6", 0, "6"},
      {"AI_MUX.SIM_KW_FLT_SW.NO", 0, "false"},
      {"ANIN_LOGIC.BRKER_CLO.DLY_TIME", 0, "0.5"},
      {"ANIN_LOGIC.DLY_GEN_ON.DLY_TIME", 0, "3"},
      {"AO_MUX.AO_FUNC_USED.IN_9", 0, "true"},
  };
  for (const Param& p : params) {
    SCOPED_TRACE(p.name);
    ASSERT_TRUE(items.count(p.name));
    EXPECT_EQ(items[p.name].write_level, p.write_level);
    EXPECT_EQ(items[p.name].initial, p.initial);
  }
  EXPECT_EQ(controller.stop(SIGINT), 0);
}

}  // namespace
