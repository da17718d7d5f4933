// The CAN network block on a scripted stack: closed state, node starts,
// traffic load, the status LEDs as the board's LED recorder sees them, the SYNC
// period of network C, and network B's node-start permissive.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "can1_bench.h"
#include "executive/exec_seams.h"
#include "executive/io_gather.h"
#include "executive/link.h"
#include "host/platform_services.h"

namespace {

constexpr const char* N1 = "CNFG_CAN1.NETWORK1";
constexpr const char* N2 = "CNFG_CAN2.CAN2_NTW1";
constexpr const char* N3 = "CNFG_CAN3.NETWORK3";

class CanNetworkBlock : public ::testing::Test {
 protected:
  void SetUp() override {
    host::reset_all();
    stack_.install();
    for (CanPortView& v : stack_.view) v.BaudRate = 500;
  }
  void TearDown() override { host::reset_all(); }
  double get(const std::string& block, const char* pin) { return b_.get(block + "." + pin); }
  void r10(int n = 1) { b_.run_passes(RateGroup::R10, n); }

  ScriptedStack stack_;
  Can1Bench b_;
};

TEST_F(CanNetworkBlock, ClosedNetworkShowsTheIdleOutputsAndCallsNothing) {
  for (const char* n : {N1, N2, N3}) {
    EXPECT_EQ(get(n, "STATE"), 0) << n;
    EXPECT_EQ(get(n, "BUS_OFF"), 1) << n;
  }
  stack_.view[0] = {500, 5, 3, 0, 1, 1, 3, 3};
  b_.set("CNFG_CAN1.NETWORK1.NTW_USED", 1);  // set up but not open yet
  r10(5);
  for (const char* n : {N1, N2, N3}) {
    EXPECT_EQ(get(n, "STATE"), -1) << n;
    EXPECT_EQ(get(n, "NMT_STATUS"), -1) << n;
    EXPECT_EQ(get(n, "BUS_OFF"), 1) << n;
    for (const char* pin : {"RXTXERRS", "RXOVRFLOW", "TX_WARN", "RX_ERR", "GRN_LED", "RED_LED"})
      EXPECT_EQ(get(n, pin), 0) << n << "." << pin;
  }
  EXPECT_TRUE(stack_.calls.empty());
}

TEST_F(CanNetworkBlock, StartAllEveryHundredthOpenPassResumingAfterAReset) {
  b_.open(N1);
  r10(99);
  EXPECT_EQ(stack_.count("GoOperational 0"), 0);
  r10();
  EXPECT_EQ(stack_.count("GoOperational 0"), 1);
  r10(60);
  b_.set("CNFG_CAN1.NETWORK1.NTW_OPEN", 0);  // a reset closes the port for a while
  r10(200);
  EXPECT_EQ(stack_.count("GoOperational 0"), 1);
  b_.set("CNFG_CAN1.NETWORK1.NTW_OPEN", 1);
  r10(39);
  EXPECT_EQ(stack_.count("GoOperational 0"), 1);
  r10();
  EXPECT_EQ(stack_.count("GoOperational 0"), 2);
  EXPECT_EQ(stack_.count("ProcessTimers 0"), 100 + 60 + 40);
  // Network B starts its nodes only on demand (AUTOGO2OP 0 by default).
  EXPECT_EQ(stack_.count("GoOperational 1"), 0);
}

TEST_F(CanNetworkBlock, HeldNodeStartSendsOnceAndAgainAfterAToggle) {
  b_.open(N3);  // NODE_OP is 1 by default on network C
  r10(50);
  b_.set("CNFG_CAN3.NETWORK3.NTW_OPEN", 0);
  r10(5);
  b_.set("CNFG_CAN3.NETWORK3.NTW_OPEN", 1);
  r10(50);
  EXPECT_EQ(stack_.count("NodeGoOperational 2 55"), 1);
  b_.set("CNFG_CAN3.NETWORK3.NODE_OP", 0);
  r10();
  b_.set("CNFG_CAN3.NETWORK3.NODE_OP", 1);
  r10(3);
  EXPECT_EQ(stack_.count("NodeGoOperational 2 55"), 2);
}

TEST_F(CanNetworkBlock, BusLoadCountsWrappedCountersAndMirrorsTheImage) {
  b_.open(N1);
  stack_.frames[0] = 65535;
  stack_.bytes[0] = 100;
  r10();
  b_.set("CNFG_CAN1.NETWORK1.CAN_LOAD", 0);
  stack_.frames[0] = 10;  // 11 frames since the last pass
  stack_.bytes[0] = 100;
  r10();
  const float load = (51.0f * 11.0f + 8.0f * 0.0f) / (500.0f * 1000.0f) / 0.01f * 100.0f;
  EXPECT_FLOAT_EQ(static_cast<float>(get(N1, "CAN_LOAD")), 0.1f * load);

  stack_.view[0].BaudRate = 0;  // a load that is not finite stores 0
  stack_.frames[0] = 20;
  r10();
  EXPECT_EQ(get(N1, "CAN_LOAD"), 0);

  stack_.view[0] = {500, 127, 9, 0, 4, 6, 1, 2};
  r10();
  EXPECT_EQ(get(N1, "NMT_STATUS"), 127);
  EXPECT_EQ(get(N1, "RXTXERRS"), 9);
  EXPECT_EQ(get(N1, "RXOVRFLOW"), 4);
  EXPECT_EQ(get(N1, "TXOVRFLOW"), 6);
  EXPECT_EQ(get(N1, "RX_WARN"), 1);
  EXPECT_EQ(get(N1, "RX_ERR"), 0);
  EXPECT_EQ(get(N1, "TX_WARN"), 1);
  EXPECT_EQ(get(N1, "TX_ERR"), 1);
  EXPECT_EQ(get(N1, "BUS_OFF"), 0);
}

// The board's LED 1 over two 1.2 s cycles, as the chassis passes network A's
// LED pair on: only the changes reach the board.
std::vector<std::string> led_calls() {
  std::vector<std::string> out;
  for (const std::string& c : host::recorded_calls())
    if (c.rfind("ZTCanLed1", 0) == 0) out.push_back(c.substr(9));
  return out;
}

TEST(CanNetworkLeds, StatusLedPatterns) {
  struct Case {
    const char* what;
    std::uint8_t nmt, rx_flags, bus_off;
    std::vector<std::string> leds;  // LED 1 changes over two cycles
  };
  const Case cases[] = {
      {"pre-operational: 200 ms on, 200 ms off", 127, 0, 0,
       {"Green", "Off", "Green", "Off", "Green", "Off", "Green", "Off", "Green", "Off", "Green", "Off"}},
      {"pre-operational with a receive warning: red in the last 200 ms", 127, 1, 0,
       {"Green", "Off", "Green", "Off", "Green", "Red", "Green", "Off", "Green", "Off", "Green", "Red"}},
      {"stopped: a 200 ms flash each 1.2 s", 4, 0, 0, {"Green", "Off", "Green", "Off"}},
      {"operational", 5, 0, 0, {"Green"}},
      {"operational with a warning", 5, 1, 0, {"Green", "Red", "Green", "Red"}},
      {"bus-off", 5, 0, 1, {"Red"}},
  };
  ScriptedStack stack;
  for (const Case& c : cases) {
    Can1Bench b;
    host::reset_all();
    stack.install();
    b.open(N1);
    stack.view[0] = {500, c.nmt, 7, c.bus_off, 0, 0, c.rx_flags, 0};
    init_can_protocols();  // LEDs off, no pair passed on yet
    for (int pass = 0; pass < 240; ++pass) {
      b.run_passes(RateGroup::R10);
      CanNetworkLedUpdate(0);
    }
    std::vector<std::string> want = {"Off"};
    want.insert(want.end(), c.leds.begin(), c.leds.end());
    EXPECT_EQ(led_calls(), want) << c.what;
    if (c.bus_off) {
      EXPECT_EQ(b.get("CNFG_CAN1.NETWORK1.BUS_OFF"), 1);
      EXPECT_EQ(b.get("CNFG_CAN1.NETWORK1.RXTXERRS"), 7) << "counters go on mirroring the image";
    }
  }
  // Any other state leaves the LEDs as they were.
  Can1Bench b;
  stack.install();
  b.open(N1);
  stack.view[0] = {500, 5, 0, 0, 0, 0, 0, 0};
  b.run_passes(RateGroup::R10);
  stack.view[0].NmtState = 0;
  b.run_passes(RateGroup::R10, 30);
  EXPECT_EQ(b.get("CNFG_CAN1.NETWORK1.GRN_LED"), 1);
  host::reset_all();
}

TEST_F(CanNetworkBlock, NetworkCSyncEveryThirtyMsWithRate25) {
  exec_seams_reset();
  b_.set("CNFG_CAN3.NETWORK3.NMT_MSTR", 2);
  b_.set("CNFG_CAN3.NETWORK3.SYNC_RATE", 25);
  b_.set("CNFG_CAN1.NETWORK1.NMT_MSTR", 1);
  for (int pass = 0; pass < 9; ++pass) R10_iogather();
  EXPECT_EQ(exec_seam_count("CanOpenSendNmtNow 2"), 3);
  EXPECT_EQ(exec_seam_count("CanOpenSendNmtNow 0"), 0);
  exec_seams_reset();
}

TEST_F(CanNetworkBlock, NetworkBNodeStartFollowsItsPermissive) {
  b_.open(N2);
  b_.set("MPU.PWR_UP_DLY.DELAY", 1);
  b_.set("CNFG_CAN2.NOT.NOT", 1);
  b_.run_ms(100);
  EXPECT_EQ(b_.get("CNFG_CAN2.GO_OPER.AND"), 1);
  EXPECT_EQ(stack_.count("NodeGoOperational 1 100"), 1);

  // GO_OPER.IN_1 false keeps the permissive false whatever the power-up delay.
  b_.set("CNFG_CAN2.GO_OPER.IN_1", 0);
  for (int delay : {0, 1}) {
    b_.set("MPU.PWR_UP_DLY.DELAY", delay);
    b_.run_ms(100);
    EXPECT_EQ(b_.get("CNFG_CAN2.GO_OPER.AND"), 0);
  }
  b_.set("CNFG_CAN2.GO_OPER.IN_1", 1);
  b_.run_ms(100);
  EXPECT_EQ(stack_.count("NodeGoOperational 1 100"), 2);
}

// The pins of the network sheets that nobody computes yet, exactly.
TEST(CanNetworkSheets, StubsTheyRead) {
  AppBench b(can1_sheets(), {.allow_stubs = true, .runtime_pins = false});
  std::set<std::string> stubs;
  for (const StubCell& s : b.report().stubs) stubs.insert(s.source);
  std::set<std::string> want = {"MPU.PWR_UP_DLY.DELAY", "MASTER.IO_LOCK_OR_PWR.B_NAME", "RESET.RESET.B_NAME",
                                // The positioner pieces of CNFG_CAN1 (CAN networks 2),
                                // and the positioners' functions its 160 ms flags read.
                                "CNFG_CAN1.QKT1_FUNCT_INT.I_NAME", "CNFG_CAN1.QKT2_FUNCT_INT.I_NAME",
                                // Network B's 20 ms part and its node status blocks.
                                "CNFG_CAN2.ALL_PWRUP.AND",
                                "CNFG_CAN2.NONE_ACTIV.NOR", "CNFG_CAN2.INIT_ALL.B_NAME",
                                // Network B's use follows the vibration wizard too.
                                "KORV_VIB.WIZ_VIB.B_NAME",
                                "CNFG_CAN2.KO1_ENABLED.B_NAME", "KO1_AIO.AO_1.NODE_OUT", "KO1_AIO.AO_2.NODE_OUT",
                                "KO2_AIO.AO_1.NODE_OUT", "KO2_AIO.AO_2.NODE_OUT"};
  const char* const positioners[] = {
#include "tests/application/can2_bench_stubs.inc"
  };
  want.insert(std::begin(positioners), std::end(positioners));
  for (int n = 1; n <= 2; ++n) want.insert("CNFG_CAN2.KO" + std::to_string(n) + "_INIT_OS.ONE_SHOT");
  for (int n = 3; n <= 5; ++n) want.insert("CNFG_CAN2.INIT_NODES.OUT_" + std::to_string(n));
  for (int n = 2; n <= 3; ++n) want.insert("CNFG_CAN2.KO" + std::to_string(n) + "_ENA.B_NAME");
  for (int i = 1; i <= 16; ++i)
    want.insert(std::string("KO5_BO.BOUT_") + (i < 10 ? "0" : "") + std::to_string(i) + ".DISPLAY");
  EXPECT_EQ(stubs, want);
}

}  // namespace
