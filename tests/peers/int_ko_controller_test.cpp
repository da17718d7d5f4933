// The node lists, the board relays' Modbus commands, the genset controller's
// selectable values and the synchronizer link's settings in the running
// controller, read over TCP with an independent service-protocol client.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "support/service_reads.h"

namespace {

TEST(IntKoController, ServesTheListsRelayCommandsAndLinkSettings) {
  const test_support::ServedController* s = nullptr;
  // The fatal-failure wrapper ends the test here if the helper fails, so the null pointer is not
  // dereferenced below.
  ASSERT_NO_FATAL_FAILURE(test_support::shared_controller(&s));
  std::map<std::string, long> v;
  ASSERT_NO_FATAL_FAILURE(s->read_integers({"MOD_RELAY.RELAY2_ON.OR", "MOD_RELAY.RELAY8_ON.OR",
                                            "MOD_RELAY.RELAY_6.LATCH", "IFACE_TOLM.COMM_FLT.B_NAME",
                                            "IFACE_TOLM.KW_FAULT.OR", "IFACE_TRAX2.SCAL_TO_INT.OUT_3",
                                            "IFACE_TRAX2.ARST_OR.OR"},
                                           &v));
  // The lookups use at() because operator[] would insert a 0 for a name absent from the map, and
  // these checks, which expect 0, would then pass without a reading.
  EXPECT_EQ(v.at("MOD_RELAY.RELAY2_ON.OR"), 0);
  EXPECT_EQ(v.at("MOD_RELAY.RELAY8_ON.OR"), 0);
  EXPECT_EQ(v.at("MOD_RELAY.RELAY_6.LATCH"), 0);
  EXPECT_EQ(v.at("IFACE_TOLM.COMM_FLT.B_NAME"), 0);
  EXPECT_EQ(v.at("IFACE_TOLM.KW_FAULT.OR"), 0);
  EXPECT_EQ(v.at("IFACE_TRAX2.SCAL_TO_INT.OUT_3"), 0);
  EXPECT_EQ(v.at("IFACE_TRAX2.ARST_OR.OR"), 0);
  // Both sides are compared as floats, within four units in the last place, so a difference that
  // exists only in double precision does not count.
  EXPECT_FLOAT_EQ(static_cast<float>(s->read_real("IFACE_TOLM.SPEED_BIAS.A_NAME")), 50.0f);
  EXPECT_FLOAT_EQ(static_cast<float>(s->read_real("IFACE_TRAX2.VOLT_SCAL.A_NAME")), 1.0f);
  EXPECT_FLOAT_EQ(static_cast<float>(s->read_real("KORV_OUTS.KO_AI_MODMULT.LIST_16")), 1.0f);
  // No constant is expected here: the two pins are read one after the other and must agree, so the
  // value has to hold still between the reads.
  EXPECT_FLOAT_EQ(static_cast<float>(s->read_real("KORV_OUTS.KO_AINS.LIST_1")),
                  static_cast<float>(s->read_real("KO1_AIO.CNFG_AI_1.VALUE.A_NAME")));
  // SCAL_TO_INT.IN_3 starting at 0.0 goes with the 0 expected from OUT_3 above.
  const std::pair<const char*, double> initial[] = {{"IFACE_TRAX2.POWER_SCAL.IN", 1.0},
                                                    {"IFACE_TRAX2.VOLT_SCAL.IN", 1.0},
                                                    {"IFACE_TRAX2.SCAL_TO_INT.IN_3", 0.0}};
  s->expect_initial_values(initial);
}

}  // namespace
