// Node-5 relays: the node output blocks (I/O-lock gate, readback complement),
// function 36 of the node instances, the wizard settings, and the
// configuration half's edge cases on the node instances.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

#include "executive/link.h"
#include "tests/application/rly2_bench.h"

using rly2::bout;
using rly2::node;
using rly2::RelayBench;

namespace {

constexpr RateGroup R40 = RateGroup::R40;
constexpr RateGroup R160 = RateGroup::R160;

// The relay word node 5 is sent: bit n - 1 = DISPLAY of relay n's output block.
int relay_word(const RelayBench& b) {
  int word = 0;
  for (int n = 1; n <= 16; ++n) word |= static_cast<int>(b.get(bout(n) + "DISPLAY")) << (n - 1);
  return word;
}

// Samples the relay functions given (relay, function) under node configuration.
void configure(RelayBench& b, std::initializer_list<std::pair<int, int>> functions) {
  for (const auto& [relay, fn] : functions) b.set(node(relay) + "RLY_FUNCT.IN", fn);
  b.node_configuration(true);
  b.set("CNFG_CAN2.SAMPL_LIVE.AND", 0);
  b.run_passes(R160);
  b.set("CNFG_CAN2.SAMPL_LIVE.AND", 1);
  b.run_passes(R160);
  b.node_configuration(false);
  b.run_ms(200);  // through the next 160-to-40 ms transfer and a 40 ms pass
}

TEST(NodeRelays, DefaultsLockAndRelayWord) {
  RelayBench b;
  b.node_configuration(true);  // the power-up window
  b.run_ms(400);
  b.node_configuration(false);
  b.run_ms(200);
  for (int n = 1; n <= 16; ++n) {
    EXPECT_EQ(b.get(node(n) + "FUNCT_INT.I_NAME"), 1) << n;
    EXPECT_EQ(b.text(node(n) + "RLY_TAG.S_NAME"), "KO5 Relay " + rly2::nn(n));
  }
  EXPECT_EQ(relay_word(b), 0x0000);

  // Relay 3 with "Control Status OK" (constant 1).
  configure(b, {{3, 6}});
  EXPECT_EQ(b.get(bout(3) + "DISPLAY"), 1);
  EXPECT_EQ(relay_word(b), 0x0004);
  b.run_ms(320);
  EXPECT_EQ(b.text(node(3) + "STATUS_STRNG.S_NAME"), " Energized ");

  // The lock acts on DISPLAY only.
  SYS_INFO_C_PWD = 1;
  b.run_passes(R40);
  EXPECT_EQ(b.get(bout(3) + "DISPLAY"), 0);
  EXPECT_EQ(relay_word(b), 0x0000);
  EXPECT_EQ(b.get(node(3) + "ENERGIZE_CMD.B_NAME"), 1);
  b.run_ms(320);
  EXPECT_EQ(b.text(node(3) + "STATUS_STRNG.S_NAME"), " Energized ");
  EXPECT_EQ(b.get(bout(3) + "DISPLAY"), 0);
}

TEST(NodeRelays, ReadbackShowsItsComplement) {
  RelayBench b;
  b.run_ms(0);
  struct Row {
    int word;
    int rdbk;  // the sixteen RDBK as a word
  };
  const Row rows[] = {{0xFFFF, 0x0000}, {0x0001, 0xFFFE}, {0x0000, 0xFFFF}, {0x8100, 0x7EFF}};
  for (const Row& r : rows) {
    for (int n = 1; n <= 16; ++n) b.set(bout(n) + "READBACK", (r.word >> (n - 1)) & 1);
    b.run_passes(R40);
    int rdbk = 0;
    for (int n = 1; n <= 16; ++n) rdbk |= static_cast<int>(b.get(bout(n) + "RDBK")) << (n - 1);
    EXPECT_EQ(rdbk, r.rdbk) << std::hex << r.word;
  }
}

TEST(NodeRelays, LockedDisplayNeverReadsOne) {
  RelayBench b;
  configure(b, {{3, 6}, {16, 6}});
  ASSERT_EQ(relay_word(b), 0x8004);
  SYS_INFO_C_PWD = 1;
  b.bench().run_pass(R40);
  // A reader of the 20 ms group takes the relay word while 40 ms passes run.
  const auto* words = static_cast<volatile const std::int32_t*>(b.bench().address(bout(3) + "DISPLAY"));
  const auto* last = static_cast<volatile const std::int32_t*>(b.bench().address(bout(16) + "DISPLAY"));
  std::atomic<bool> stop{false};
  std::atomic<long> reads{0}, ones{0};
  std::thread reader([&] {
    while (!stop.load()) {
      if (*words != 0 || *last != 0) ones.fetch_add(1);
      reads.fetch_add(1);
    }
  });
  while (reads.load() == 0) std::this_thread::yield();  // the reader runs before the passes start
  for (int k = 0; k < 5000; ++k) b.bench().run_pass(R40);
  stop = true;
  reader.join();
  EXPECT_GT(reads.load(), 0);
  EXPECT_EQ(ones.load(), 0);
  EXPECT_EQ(b.get(node(3) + "ENERGIZE_CMD.B_NAME"), 1);
}

TEST(NodeRelays, FunctionThirtySixAndTheWizard) {
  RelayBench b;
  b.run_ms(0);
  for (int n = 1; n <= 8; ++n) b.set("KO5_BO.MOD_RELAY" + std::to_string(n) + "_ON.OR", 0);
  configure(b, {{8, 36}, {9, 36}});
  EXPECT_EQ(b.get(bout(8) + "DISPLAY"), 0);
  // Relay 8 follows its own Modbus command, relay 9 none of them.
  for (int n = 1; n <= 8; ++n) b.set("KO5_BO.MOD_RELAY" + std::to_string(n) + "_ON.OR", 1);
  b.run_ms(100);
  EXPECT_EQ(b.get(bout(8) + "DISPLAY"), 1);
  EXPECT_EQ(b.get(bout(9) + "DISPLAY"), 0);
  b.set(node(9) + "RLY_SEL_STAT.IN_36", 1);
  b.run_passes(R40);
  EXPECT_EQ(b.get(bout(9) + "DISPLAY"), 1);
  b.set("KO5_BO.MOD_RELAY8_ON.OR", 0);
  b.run_ms(100);
  EXPECT_EQ(b.get(bout(8) + "DISPLAY"), 0);

  // The wizard supplies each relay's function from its own channel.
  b.set("KO5_BO.WIZ_4RELAYS.IN", 1);
  b.set("KO5_BO.WIZFUN_RLY_CH3.IN", 4);
  b.set("KO5_BO.WIZFUN_RLY_CH4.IN", 1);
  b.set("KO5_BO.WIZFUN_RLY_CH5.IN", 12);
  configure(b, {{3, 6}, {4, 6}, {5, 6}});
  EXPECT_EQ(b.get(node(3) + "FUNCT_INT.I_NAME"), 4);
  EXPECT_EQ(b.get(node(4) + "FUNCT_INT.I_NAME"), 1);
  EXPECT_EQ(b.get(node(5) + "FUNCT_INT.I_NAME"), 12);
  EXPECT_EQ(b.get(node(8) + "FUNCT_INT.I_NAME"), 1);  // its channel's default
}

// The configuration half on the node instances (160 ms passes).
class NodeConfig : public ::testing::Test {
 protected:
  // Past the start-up reset pulse of the forced states (seven passes).
  void SetUp() override { b.run_ms(1500); }
  double pin(int relay, const std::string& name) const { return b.get(node(relay) + name); }
  void set(int relay, const std::string& name, double v) { b.set(node(relay) + name, v); }
  void pulse(bool on) { b.set("CNFG_CAN2.SAMPL_LIVE.AND", on); }
  RelayBench b;
};

TEST_F(NodeConfig, SamplingOnPulseEdgesWithClamps) {
  b.set("CNFG_CAN2.CNFG_KORV.B_NAME", 1);
  struct Row {
    int relay, offered, offered_lsw, want, want_lsw;
  };
  const Row rows[] = {{2, 12, 2, 12, 2}, {5, 0, 0, 1, 1}, {7, 200, 99, 80, 35}, {10, -3, 36, 1, 35}, {16, 80, 35, 80, 35}};
  for (const Row& r : rows) {
    set(r.relay, "RLY_FUNCT.IN", r.offered);
    set(r.relay, "LVL_SW_FUNCT.IN", r.offered_lsw);
  }
  // Configuration on, but no pulse edge yet: nothing is taken.
  pulse(false);
  b.run_passes(R160);
  for (const Row& r : rows) EXPECT_EQ(pin(r.relay, "FUNCT_INT.I_NAME"), 1) << r.relay;
  pulse(true);
  b.run_passes(R160);
  for (const Row& r : rows) {
    EXPECT_EQ(pin(r.relay, "FUNCT_INT.I_NAME"), r.want) << r.relay;
    EXPECT_EQ(pin(r.relay, "OUT_LVL_SW_FUNCT.I_NAME"), r.want_lsw) << r.relay;
    EXPECT_EQ(pin(r.relay, "RLY_FUNCTION.LIMITED"), 0) << r.relay;
  }
  EXPECT_EQ(b.text(node(2) + "FUNCT_STRNG.S_NAME"), "Underspeed Switch");
  // The pulse held on: one sample per rising edge.
  set(2, "RLY_FUNCT.IN", 9);
  b.run_passes(R160, 3);
  EXPECT_EQ(pin(2, "FUNCT_INT.I_NAME"), 12);
  pulse(false);
  b.run_passes(R160);
  pulse(true);
  b.run_passes(R160);
  EXPECT_EQ(pin(2, "FUNCT_INT.I_NAME"), 9);
  // Configuration off: a pulse takes nothing.
  b.set("CNFG_CAN2.CNFG_KORV.B_NAME", 0);
  set(2, "RLY_FUNCT.IN", 4);
  pulse(false);
  b.run_passes(R160);
  pulse(true);
  b.run_passes(R160);
  EXPECT_EQ(pin(2, "FUNCT_INT.I_NAME"), 9);
  EXPECT_EQ(pin(2, "RLY_FUNCT.I_NAME"), 4);
}

TEST_F(NodeConfig, ManualRelayControlStaysForcedUnderNodeConfiguration) {
  set(11, "RLY_FUNCTION.TUNE", 48);
  set(11, "RLY_FUNCTION.SAMP_ITUNE", 48);
  set(11, "DIS_FORCING.IN", 1);
  b.set("CNFG_CAN2.CNFG_KORV.B_NAME", 1);
  set(11, "FORCE_PROTECT.TUNE", 1);
  for (int k = 0; k < 4; ++k) {
    b.run_passes(R160);
    EXPECT_EQ(pin(11, "FRC_ENBLD.LATCH_R"), 1) << k;
  }
  b.run_ms(200);
  EXPECT_EQ(b.get(bout(11) + "DISPLAY"), 1);
  set(11, "FORCE_PROTECT.TUNE", 0);
  b.run_ms(400);
  EXPECT_EQ(b.get(bout(11) + "DISPLAY"), 0);
  // Any other function: node configuration releases forcing.
  set(12, "ENA_FORCING.IN", 1);
  b.run_passes(R160);
  EXPECT_EQ(pin(12, "FRC_ENBLD.LATCH_R"), 0);
  EXPECT_EQ(pin(12, "DIS_FRC_AND.AND"), 1);
}

TEST_F(NodeConfig, ReleaseClearsTheForcedState) {
  struct Row {
    int relay;
    double neg_dtime, dly_time;
    int delay_passes, pulse_passes, state_after;
  };
  const Row rows[] = {{4, 0.5, 1.0, 4, 7, 0}, {13, 0.0, 1.0, 0, 7, 1}, {14, 0.5, 0.0, 4, 0, 1}, {15, 2.5, 5.0, 16, 32, 0}};
  for (const Row& r : rows) {
    set(r.relay, "DISBL_DLY.NEG_DTIME", r.neg_dtime);
    set(r.relay, "RESET_STATE.DLY_TIME", r.dly_time);
    set(r.relay, "ENA_FORCING.IN", 1);
    set(r.relay, "FORCE_PROTECT.TUNE", 1);
  }
  b.run_passes(R160);
  for (const Row& r : rows) {
    ASSERT_EQ(pin(r.relay, "FORCE_STATE.EQ"), 1) << r.relay;
    set(r.relay, "ENA_FORCING.IN", 0);
    set(r.relay, "DIS_FORCING.IN", 1);
  }
  int delay[17] = {}, pulses[17] = {};
  for (int k = 0; k < 40; ++k) {
    b.run_passes(R160);
    for (const Row& r : rows) {
      delay[r.relay] += static_cast<int>(pin(r.relay, "DISBL_DLY.DELAY"));
      pulses[r.relay] += static_cast<int>(pin(r.relay, "RESET_STATE.ONE_SHOT"));
      EXPECT_EQ(pin(r.relay, "FRC_ENBLD.LATCH_R"), 0);
    }
  }
  for (const Row& r : rows) {
    EXPECT_EQ(delay[r.relay], r.delay_passes) << r.relay;
    EXPECT_EQ(pulses[r.relay], r.pulse_passes) << r.relay;
    EXPECT_EQ(pin(r.relay, "FORCE_PROTECT.SAMP_ITUNE"), r.state_after) << r.relay;
  }
}

TEST(NodeRestart, SavedFunctionShowsFromTheFirstPass) {
  RelayBench b;
  b.run_ms(400);
  // Saved settings of relay 6; a restart keeps only the saved values.
  b.set(node(6) + "RLY_FUNCTION.TUNE", 12);
  b.set(node(6) + "INVERT.IN", 1);
  b.set(node(6) + "INVERTED.LATCH", 1);
  init_block_values();
  EXPECT_EQ(b.get(node(6) + "RLY_FUNCTION.SAMP_ITUNE"), 12);
  EXPECT_EQ(b.get(node(6) + "INVERTED.LATCH"), 0);
  b.bench().run_pass(R160);
  EXPECT_EQ(b.get(node(6) + "FUNCT_INT.I_NAME"), 12);
  EXPECT_EQ(b.text(node(6) + "FUNCT_STRNG.S_NAME"), "Underspeed Switch");
  EXPECT_EQ(b.get(node(6) + "INVERTED.LATCH"), 0);
  // The invert setting takes effect with the node configuration.
  b.set("CNFG_CAN2.CNFG_KORV.B_NAME", 1);
  b.bench().run_pass(R160);
  EXPECT_EQ(b.get(node(6) + "INVERTED.LATCH"), 1);
}

}  // namespace
