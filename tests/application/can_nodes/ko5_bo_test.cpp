// The board and node relays in the whole application: the stubs they still
// read, and the place of every piece in its task function.
//
// Node-5 relays: the node output blocks (I/O-lock gate, readback complement),
// function 36 of the node instances, the wizard settings, and the
// configuration half's edge cases on the node instances.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "executive/link.h"
#include "support/link_checks.h"
#include "tests/application/relay_out/relay_out.h"

namespace {

std::string nn(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

bool starts_with(const std::string& s, const std::string& head) { return s.rfind(head, 0) == 0; }

struct Rly2Whole : ::testing::Test {
  static void SetUpTestSuite() {
    report = test_support::link_whole_application();
    listed = test_support::pass_order_by_task();
  }
  // Position of a step in its task function (-1: not there).
  static long at(const std::string& task, const std::string& what) {
    const auto& v = listed[task];
    const auto it = std::find(v.begin(), v.end(), what);
    return it == v.end() ? -1 : it - v.begin();
  }
  // The task function that runs a step ("" if none).
  static std::string task_of(const std::string& what) {
    for (const auto& [task, steps] : listed)
      if (std::find(steps.begin(), steps.end(), what) != steps.end()) return task;
    return "";
  }
  static inline LinkReport report;
  static inline std::map<std::string, std::vector<std::string>> listed;
};

TEST_F(Rly2Whole, BoardRelaysRunInTheirTaskFunctions) {
  ASSERT_TRUE(report.ok());
  // Relay 1's command before the relay blocks.
  EXPECT_LT(at("_R10_TASK_25", "CNFG_BO.RLY_SEL_STAT"), at("_R10_TASK_25", "CNFG_BO.RLY_INVERT"));
  EXPECT_LT(at("_R10_TASK_25", "CNFG_BO.RLY_INVERT"), at("_R10_TASK_25", "CNFG_BO.RLY_OUT"));
  EXPECT_GE(at("_R10_TASK_28", "VANTAT92_IO.RELAY_01"), 0);
  EXPECT_LT(at("_R10_TASK_28", "VANTAT92_IO.RELAY_01"), at("_R10_TASK_28", "CNFG_BO.RELAY_02.RLY_SEL_STAT"));
  // The extraction blocks of the task function come first.
  EXPECT_LT(at("_R10_TASK_28", "IFACE_OUT_RATIO.MIN_HP_LMT"), at("_R10_TASK_28", "VANTAT92_IO.RELAY_01"));
  struct Fast {
    int relay;
    const char* first;  // task function of step 1
    const char* last;   // task function of the command and the relay block
  };
  const Fast fast[] = {{2, "_R10_TASK_28", "_R10_TASK_28"}, {3, "_R10_TASK_28", "_R10_TASK_29"},
                       {4, "_R10_TASK_29", "_R10_TASK_29"}, {5, "_R10_TASK_29", "_R10_TASK_29"},
                       {6, "_R10_TASK_29", "_R10_TASK_29"}, {7, "_R10_TASK_29", "_R10_TASK_29"},
                       {8, "_R10_TASK_29", "_R10_TASK_30"}};
  for (const Fast& f : fast) {
    const std::string r = "CNFG_BO.RELAY_" + nn(f.relay) + ".";
    EXPECT_EQ(task_of(r + "RLY_SEL_STAT"), f.first) << f.relay;
    EXPECT_EQ(task_of(r + "ENERGIZE_CMD"), f.last) << f.relay;
    // The relay block right after the command.
    EXPECT_EQ(at(f.last, "VANTAT92_IO.RELAY_" + nn(f.relay)), at(f.last, r + "ENERGIZE_CMD") + 1) << f.relay;
    if (f.relay < 8) {
      const std::string next = "CNFG_BO.RELAY_" + nn(f.relay + 1) + ".RLY_SEL_STAT";
      if (task_of(next) == f.last) {
        EXPECT_LT(at(f.last, r + "ENERGIZE_CMD"), at(f.last, next)) << f.relay;
      }
    }
  }
  EXPECT_EQ(task_of("CNFG_BO.RELAY_03.RLY_SEL_LSW"), "_R10_TASK_29");
  EXPECT_EQ(task_of("CNFG_BO.RELAY_08.RLY_OUT"), "_R10_TASK_30");
  // Part A of each relay before its function check; part B after every part A.
  const char* part_a_task[] = {"", "", "_R160_TASK_39", "_R160_TASK_39", "_R160_TASK_40", "_R160_TASK_40",
                               "_R160_TASK_41", "_R160_TASK_41", "_R160_TASK_42"};
  for (int n = 2; n <= 8; ++n) {
    const std::string r = "CNFG_BO.RELAY_" + nn(n) + ".";
    const std::string task = part_a_task[n];
    EXPECT_EQ(task_of(r + "OUT_LVL_SW_FUNCT"), task) << n;
    EXPECT_LT(at(task, r + "FUNCT_INT"), at(task, "CNFG_CHECK_BO.RLY" + std::to_string(n) + "ER")) << n;
    const std::string b = task_of(r + "STATUS_STRNG");
    EXPECT_GE(b, std::string("_R160_TASK_170")) << n;
    EXPECT_LE(b, std::string("_R160_TASK_174")) << n;
  }
  EXPECT_EQ(task_of("CNFG_BO.RELAY_04.USE_LVL_SW"), "_R160_TASK_39");
  EXPECT_EQ(task_of("CNFG_BO.RELAY_04.ENA_CONFIG"), "_R160_TASK_40");
  EXPECT_EQ(task_of("CNFG_BO.RLY_FUN_STRG1"), "_R160_TASK_63");
  EXPECT_LT(at("_R160_TASK_63", "VANTAT92_IO.IOLOCK_PWRUP"), at("_R160_TASK_63", "CNFG_BO.ENA_CNFG_NOT"));
}

TEST_F(Rly2Whole, NodeRelaysRunInTheirTaskFunctions) {
  ASSERT_TRUE(report.ok());
  // 40 ms: relay order, each output block right after its command.
  std::vector<std::string> order;
  for (const char* task : {"_R40_TASK_12", "_R40_TASK_13", "_R40_TASK_14", "_R40_TASK_15"})
    for (const std::string& w : listed[task])
      if (starts_with(w, "KO5_BO.")) order.push_back(w);
  std::vector<std::string> commands;
  for (std::size_t k = 0; k < order.size(); ++k)
    if (order[k].size() > 13 && order[k].compare(order[k].size() - 13, 13, ".ENERGIZE_CMD") == 0) {
      commands.push_back(order[k]);
      ASSERT_LT(k + 1, order.size());
      EXPECT_EQ(order[k + 1], "KO5_BO.BOUT_" + order[k].substr(13, 2)) << order[k];
    }
  ASSERT_EQ(commands.size(), 16u);
  for (int n = 1; n <= 16; ++n) EXPECT_EQ(commands[n - 1], "KO5_BO.RELAY_" + nn(n) + ".ENERGIZE_CMD");
  EXPECT_EQ(task_of("KO5_BO.RELAY_01.RLY_INVERT"), "_R40_TASK_12");
  EXPECT_EQ(task_of("KO5_BO.RELAY_01.RLY_OUT"), "_R40_TASK_13");
  EXPECT_EQ(task_of("KO5_BO.RELAY_07.RLY_SEL_LSW"), "_R40_TASK_13");
  EXPECT_EQ(task_of("KO5_BO.RELAY_07.LSW_CALC"), "_R40_TASK_14");
  EXPECT_EQ(task_of("KO5_BO.RELAY_12.RLY_OUT"), "_R40_TASK_14");
  EXPECT_EQ(task_of("KO5_BO.BOUT_12"), "_R40_TASK_15");
  EXPECT_LT(at("_R40_TASK_15", "KO5_BO.BOUT_16"), at("_R40_TASK_15", "MASTER.EE_BUSY_OS"));

  // 160 ms: the wizard settings, then the configuration halves in relay order.
  EXPECT_EQ(task_of("KO5_BO.WIZFUN_RLY_CH16"), "_R160_TASK_113");
  std::vector<std::string> halves;
  for (int t = 143; t <= 158; ++t)
    for (const std::string& w : listed["_R160_TASK_" + std::to_string(t)])
      if (starts_with(w, "KO5_BO.RELAY_")) halves.push_back(w.substr(0, 15));
  halves.erase(std::unique(halves.begin(), halves.end()), halves.end());
  ASSERT_EQ(halves.size(), 16u);
  for (int n = 1; n <= 16; ++n) EXPECT_EQ(halves[n - 1], "KO5_BO.RELAY_" + nn(n)) << n;
  EXPECT_EQ(task_of("KO5_BO.RELAY_01.WIZ_ENA"), "_R160_TASK_143");
  EXPECT_EQ(task_of("KO5_BO.RELAY_09.WIZ_ENA"), "_R160_TASK_151");
  EXPECT_EQ(task_of("KO5_BO.RELAY_09.STATUS_STRNG"), "_R160_TASK_151");
  EXPECT_EQ(task_of("KO5_BO.RELAY_12.STATUS_STRNG"), "_R160_TASK_154");
  EXPECT_EQ(task_of("KO5_BO.RELAY_16.STATUS_STRNG"), "_R160_TASK_158");
  // The analog-input pieces between them.
  EXPECT_LT(at("_R160_TASK_144", "KO5_BO.RELAY_01.STATUS_STRNG"), at("_R160_TASK_144", "CNFG_AI.AI_05.LOOP_PWR"));
  EXPECT_LT(at("_R160_TASK_144", "CNFG_AI.AI_05.TYPE_SEL"), at("_R160_TASK_144", "KO5_BO.RELAY_02.USE_LVL_SW"));
  EXPECT_LT(at("_R160_TASK_153", "KO5_BO.RELAY_11.STATUS_STRNG"), at("_R160_TASK_153", "CNFG_AI.AI_06.LOOP_PWR"));
  EXPECT_LT(at("_R160_TASK_154", "CNFG_AI.AI_06.TYPE_SEL"), at("_R160_TASK_154", "KO5_BO.RELAY_12.USE_LVL_SW"));
}

}  // namespace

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
