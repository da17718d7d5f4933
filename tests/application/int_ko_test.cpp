// The node value and Modbus multiplier lists, the board relays' Modbus
// commands, the genset controller's selectable values and the synchronizer
// link's 160 ms settings: their values on the bench and their places in the
// whole application.
#include <gtest/gtest.h>

#include <string>

#include "support/app_bench.h"
#include "executive/registry.h"
#include "tests/application/link_checks.h"

namespace {

AppBench bench_of(std::initializer_list<std::string_view> sheets) {
  return AppBench(sheets_named(sheets), {.allow_stubs = true, .runtime_pins = false});
}

TEST(IntKoLists, NodeValuesAndMultipliersFollowTheirChannelsInListOrder) {
  AppBench b = bench_of({"KORV_OUTS"});
  b.start();
  // Node 1 channel n is element n, node 2 channel n element 8 + n.
  const std::pair<const char*, int> rows[] = {{"KO1_AIO.CNFG_AI_1", 1}, {"KO1_AIO.CNFG_AI_8", 8},
                                              {"KO2_AIO.CNFG_AI_1", 9}, {"KO2_AIO.CNFG_AI_3", 11},
                                              {"KO2_AIO.CNFG_AI_8", 16}};
  for (const auto& [chan, k] : rows) {
    b.set(std::string(chan) + ".VALUE.A_NAME", 10.5 + k);
    b.set(std::string(chan) + ".MOD_MULT.A_NAME", k % 2 ? 0.01 : 100);
  }
  b.run_passes(RateGroup::R160);
  for (const auto& [chan, k] : rows) {
    const std::string n = std::to_string(k);
    EXPECT_FLOAT_EQ(static_cast<float>(b.get("KORV_OUTS.KO_AINS.LIST_" + n)), static_cast<float>(10.5 + k)) << chan;
    EXPECT_FLOAT_EQ(static_cast<float>(b.get("KORV_OUTS.KO_AI_MODMULT.LIST_" + n)), k % 2 ? 0.01f : 100.0f) << chan;
  }
  // The value list is a 20 ms list: it follows the next 20 ms pass.
  b.set("KO2_AIO.CNFG_AI_3.VALUE.A_NAME", -4.25);
  b.run_passes(RateGroup::R20);
  EXPECT_EQ(b.get("KORV_OUTS.KO_AINS.LIST_11"), -4.25);
}

// Coils of each board relay: latch on, latch off, momentary.
struct RelayCoils {
  int relay, on, off, momentary;
};
constexpr RelayCoils kRelays[] = {{2, 43, 44, 75}, {3, 45, 46, 76}, {4, 47, 48, 77}, {5, 49, 50, 78},
                                  {6, 51, 52, 79}, {7, 53, 54, 80}, {8, 94, 95, 96}};

TEST(IntKoModRelay, LatchMomentaryCoilAndSavedInputSwitchTheirRelayOnly) {
  AppBench b = bench_of({"MOD_RELAY"});
  b.start();
  const auto coil = [&](int n, int v) { b.set("MOD_BW.BW_CMD.SEL_" + std::to_string(n), v); };
  const auto cmd = [&](int relay) { return b.get("MOD_RELAY.RELAY" + std::to_string(relay) + "_ON.OR"); };
  const auto others_off = [&](int relay) {
    for (const RelayCoils& o : kRelays)
      if (o.relay != relay) {
        EXPECT_EQ(cmd(o.relay), 0) << "relay " << o.relay << " with relay " << relay;
      }
  };
  for (const RelayCoils& r : kRelays) {
    SCOPED_TRACE("relay " + std::to_string(r.relay));
    const std::string k = std::to_string(r.relay);
    b.run_passes(RateGroup::R80);
    EXPECT_EQ(cmd(r.relay), 0);
    // The on-coil latches the command; it stays after the coil drops.
    coil(r.on, 1);
    b.run_passes(RateGroup::R80);
    EXPECT_EQ(cmd(r.relay), 1);
    others_off(r.relay);
    coil(r.on, 0);
    b.run_passes(RateGroup::R80);
    EXPECT_EQ(cmd(r.relay), 1);
    // On and off together: on wins.
    coil(r.on, 1);
    coil(r.off, 1);
    b.run_passes(RateGroup::R80);
    EXPECT_EQ(cmd(r.relay), 1);
    coil(r.on, 0);
    b.run_passes(RateGroup::R80);
    EXPECT_EQ(cmd(r.relay), 0);
    coil(r.off, 0);
    b.run_passes(RateGroup::R80);
    EXPECT_EQ(cmd(r.relay), 0);
    // The momentary coil holds the command only while it is set.
    coil(r.momentary, 1);
    b.run_passes(RateGroup::R80);
    EXPECT_EQ(cmd(r.relay), 1);
    others_off(r.relay);
    coil(r.momentary, 0);
    b.run_passes(RateGroup::R80);
    EXPECT_EQ(cmd(r.relay), 0);
    // The saved inputs: the on-block's latches, the command's own holds.
    b.set("MOD_RELAY.RLY" + k + "_ON.IN_2", 1);
    b.run_passes(RateGroup::R80);
    b.set("MOD_RELAY.RLY" + k + "_ON.IN_2", 0);
    b.run_passes(RateGroup::R80);
    EXPECT_EQ(cmd(r.relay), 1);
    b.set("MOD_RELAY.RLY" + k + "_OFF.IN_2", 1);
    b.run_passes(RateGroup::R80);
    b.set("MOD_RELAY.RLY" + k + "_OFF.IN_2", 0);
    EXPECT_EQ(cmd(r.relay), 0);
    b.set("MOD_RELAY.RELAY" + k + "_ON.IN_2", 1);
    b.run_passes(RateGroup::R80);
    EXPECT_EQ(cmd(r.relay), 1);
    b.set("MOD_RELAY.RELAY" + k + "_ON.IN_2", 0);
    b.run_passes(RateGroup::R80);
    EXPECT_EQ(cmd(r.relay), 0);
  }
}

TEST(IntKoTolm, SelectableValuesAreHeld) {
  AppBench b = bench_of({"IFACE_TOLM"});
  b.start();
  b.set("IFACE_TOLM.REAL_POWER.A_NAME", 7);
  b.set("IFACE_TOLM.SPEED_BIAS.A_NAME", 7);
  b.run_passes(RateGroup::R20);
  EXPECT_EQ(b.get("IFACE_TOLM.REAL_POWER.A_NAME"), 0);
  EXPECT_EQ(b.get("IFACE_TOLM.SPEED_BIAS.A_NAME"), 50);
  EXPECT_EQ(b.get("IFACE_TOLM.COMM_FLT.B_NAME"), 0);
  EXPECT_EQ(b.get("IFACE_TOLM.KW_FAULT.OR"), 0);
}

TEST(IntKoTrax2, SettingsGiveUnitMultipliersAndOneAmpPerCount) {
  AppBench b = bench_of({"IFACE_TRAX2"});
  b.start();
  b.run_passes(RateGroup::R160);
  b.run_passes(RateGroup::R80);
  EXPECT_EQ(b.get("IFACE_TRAX2.POWER_SCAL.A_NAME"), 1);
  EXPECT_EQ(b.get("IFACE_TRAX2.VOLT_SCAL.A_NAME"), 1);
  EXPECT_EQ(b.get("IFACE_TRAX2.SCAL_TO_INT.OUT_3"), 0);
  EXPECT_EQ(b.get("IFACE_TRAX2.ADD2A.I_ADD"), 2);
  EXPECT_EQ(b.get("IFACE_TRAX2.AMP_SCAL.A_NAME"), 1);
  EXPECT_EQ(b.get("IFACE_TRAX2.ARST_OR.OR"), 0);
}

struct IntKoWhole : test_support::WholeAppLinkOnce {};

TEST_F(IntKoWhole, LeavesNoStubAndRunsBeforeItsReaders) {
  ASSERT_TRUE(report_->ok());
  test_support::expect_stubs_read_by(*report_,
                                     {"can_nodes/korv_outs.cpp", "links/mod_relay.cpp", "links/iface_tolm.cpp",
                                      "links/iface_trax2.cpp"},
                                     {});
  for (const StubCell& s : report_->stubs)
    for (const char* mine : {"KORV_OUTS.KO_AINS.", "KORV_OUTS.KO_AI_MODMULT.", "MOD_RELAY.", "IFACE_TOLM.",
                             "IFACE_TRAX2."})
      EXPECT_NE(s.source.rfind(mine, 0), 0u) << s.source;
  test_support::expect_in_order(*at_, {
                                          {"_R20_TASK_29", {"KO2_AIO.CNFG_AI_8.VALUE", "KORV_OUTS.KO_AINS"}},
                                          {"_R160_TASK_56", {"KO2_AIO.CNFG_AI_8.MOD_MULT", "KORV_OUTS.KO_AI_MODMULT",
                                                             "MOD.MOD1"}},
                                          {"_R20_TASK_7", {"IFACE_TOLM.SPEED_BIAS", "AI_MUX.SYNC_BCKUP"}},
                                          {"_R80_TASK_1", {"MOD_BW.BW_CMD_EN", "MOD_RELAY.RLY2_ON",
                                                           "MOD_RELAY.RELAY8_ON"}},
                                      });
}

}  // namespace
