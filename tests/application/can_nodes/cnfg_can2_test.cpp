// The CAN network block on a scripted stack: closed state, node starts,
// traffic load, the status LEDs as the board's LED recorder sees them, the SYNC
// period of network C, and network B's node-start permissive.
//
// A distributed I/O node's whole life cycle on the real stack: the node status
// block (20 ms), the chassis thread's cycles and the start-up machine against a
// scripted node double on network B's simulated bus.
//
// Network B's 20 ms part on the manual clock: the node status blocks over a
// recording stack (message supervision, activity, the start-up checks they
// answer, the output messages) and the port supervision of sheet CNFG_CAN2.
//
// Network B's 160 ms pieces on the network bench (scripted stack): whether the
// network is in use, the delay after which a network that is not operational
// lets the node-start pulse run, and the reset pulse when it becomes
// operational.
//
// Network A's positioner settings, network B's node enables and configuration
// pulse, and the actuators' force setpoints by function, each on a bench of its
// own registration (the other sheets' pins it reads are driven directly).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

#include "canopen/canopen_mscan.h"
#include "platform/app_running.h"
#include "support/recording_port.h"
#include "executive/io_gather.h"
#include "executive/link.h"
#include "executive/master_clock.h"
#include "executive/net_b_unpack.h"
#include "executive/registry.h"
#include "host/can_bus.h"
#include "host/kplus_node_double.h"
#include "host/platform_services.h"
#include "support/app_bench.h"
#include "support/command.h"
#include "support/peers.h"
#include "tests/application/can_nodes/can_nodes.h"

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
  record_exec_port();
  b_.set("CNFG_CAN3.NETWORK3.NMT_MSTR", 2);
  b_.set("CNFG_CAN3.NETWORK3.SYNC_RATE", 25);
  b_.set("CNFG_CAN1.NETWORK1.NMT_MSTR", 1);
  for (int pass = 0; pass < 9; ++pass) R10_iogather();
  EXPECT_EQ(recorded_count("CanOpenSendNmtNow 2"), 3);
  EXPECT_EQ(recorded_count("CanOpenSendNmtNow 0"), 0);
  record_exec_port();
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
#include "tests/application/can_nodes/cnfg_can1_bench_stubs.inc"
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

namespace {

class NodeLifeCycle : public ::testing::Test {
 protected:
  void SetUp() override {
    host::can_bus_reset();
    host::reset_all();
    VmeMasterController = 1;
    CANControllerMemory = {};
    bind_real_can_stack();
    bind_real_node_stack();
    exec_port.can.RxPdoBufferB = reinterpret_cast<std::uint8_t*>(RxPdoBufferB.data());
    ChassisReset();
  }
  void TearDown() override {
    for (int port = 0; port < 3; ++port) CanOpenClose(port);
    host::can_bus_reset();
    host::reset_all();
    CanOpenInit(nullptr, 0);
    CanOpenDriverAttachGetCanOpenImageCallBack(nullptr);
    VmeMasterController = 0;
    AllRgExecutedwMMM = 0;
    unbind_node_stack();
  }

  // A node double of node n (id n) that answers everything.
  host::KPlusNodeDouble& add_node(int n, std::uint32_t function) {
    node_ = std::make_unique<host::KPlusNodeDouble>(1, static_cast<std::uint8_t>(n));
    host::KPlusNodeDouble& d = *node_;
    d.set_u32(0x1018, 1, 0x0000ABCD);
    d.set_u32(0x1018, 2, 0x00001234);
    d.set_u32(0x1018, 3, 0x00010002);
    d.set_u32(0x1018, 4, 0x00C0FFEE);
    d.set_u32(0x2264, 2, 1, 1);
    d.set_u32(0x2000, 0, function);
    d.set_u32(0x1001, 0, 0, 1);
    d.set_u32(0x2212, 0, 60, 1);
    d.set_text(0x1008, "IO node");
    d.set_text(0x100A, "V1.02");
    return d;
  }

  // The controller starts: the network sheets set network B up; the ports
  // open once every group has run (the first opening's reset asks each node
  // for a new start-up).
  void start(int node) {
    node_no_ = node;
    b_.set("MPU.PWR_UP_DLY.DELAY", 1);
    init_can_protocols();
  }

  // One 5 ms tick: the groups due (network B's receive cycle before the 20 ms
  // pass), the bus, the double, one chassis cycle.
  void tick() {
    if (ticks_ % 4 == 0) {
      CanOpen(1, 20);
      net_b_unpack();
    }
    b_.run_ms(5);
    host::can_bus_run();
    if (node_) node_->serve();
    host::can_bus_run();
    if (b_.bench().passes(RateGroup::R160) >= 1) AllRgExecutedwMMM = 1;
    ChassisCycle();
    host::can_bus_run();
    ++ticks_;
  }
  // Runs until the node's start-up has finished after it began; ms taken.
  int run_start_up(int limit_ms = 30000) {
    bool began = false;
    for (int ms = 0; ms < limit_ms; ms += 5) {
      tick();
      const auto st = static_cast<std::uint32_t>(get("NODE_STATUS"));
      if ((st & KO_FINISHED) == 0) began = true;
      if (began && (st & KO_FINISHED) != 0) return ms;
    }
    ADD_FAILURE() << "start-up did not finish";
    return limit_ms;
  }
  void run_ms(int ms) {
    for (int t = 0; t < ms / 5; ++t) tick();
  }
  void retry_case(int silent, std::uint32_t vendor_field);
  double get(const std::string& pin) { return b_.get(ko_node(node_no_) + pin); }
  std::uint32_t word(const std::string& pin) { return static_cast<std::uint32_t>(get(pin)); }

  Can1Bench b_;
  std::unique_ptr<host::KPlusNodeDouble> node_;
  int node_no_ = 4;
  int ticks_ = 0;
};

TEST_F(NodeLifeCycle, ANodeThatAnswersEverythingIsConfiguredAndStarted) {
  REQUIRE_PEER("command -v tshark", "tshark", "tshark");
  const std::string capture =
      (std::filesystem::temp_directory_path() / ("can3_node_" + std::to_string(::getpid()) + ".pcap")).string();
  ASSERT_TRUE(host::can_bus_capture_start(1, capture));
  add_node(4, 0x5001);
  start(4);
  run_start_up();
  EXPECT_EQ(word("CNFG_STAT"), 0x88880088u);
  EXPECT_EQ(word("ID_STAT"), 0x88888888u);
  EXPECT_EQ(word("MSG_STAT"), 0x88888888u);
  EXPECT_EQ(get("CFG_FAULT"), 0);
  EXPECT_EQ(get("ID_FAULT"), 0);
  EXPECT_EQ(get("VENDOR_ID"), 0xABCD);
  EXPECT_EQ(get("SERIAL_NUM"), 0xC0FFEE);
  EXPECT_EQ(get("NODE_FUNC"), 0x5001);
  EXPECT_EQ(b_.bench().get_text(ko_node(4) + "DEVICE_NM"), "IO node");
  EXPECT_EQ(b_.bench().get_text(ko_node(4) + "SW_VER"), "V1.02");
  // Heartbeat off, then the event timer of transmit PDO 1 at the scan rate.
  using W = host::KPlusNodeDouble::Write;
  EXPECT_EQ(node_->writes(), (std::vector<W>{{0x1017, 0, {0, 0}}, {0x1800, 5, {100, 0}}}));

  // Enabled on an operational network: the chassis thread starts the node.
  b_.set("CNFG_CAN2.KO4_ENA.IN", 1);
  run_ms(200);
  EXPECT_EQ(b_.get("CNFG_CAN2.CAN2_NTW1.NMT_STATUS"), 5);
  EXPECT_EQ(get("STARTED"), 1);
  // It sends every 100 ms; the block sees it active.
  for (int k = 0; k < 10; ++k) {
    node_->send(0x180 + 4, {0x01, 0x00, 0x00});
    run_ms(100);
  }
  EXPECT_EQ(get("ACTIVE"), 1);
  EXPECT_EQ(get("COMM_FLT_1"), 0);
  EXPECT_EQ(word("MSG_STAT") >> 28, 8u) << "the once-a-second error register read";

  // An independent decoder reads every frame of the capture as CANopen: the
  // reset, the boot-up, requests and replies of the node's SDO, the NMT start
  // and the node's messages.
  host::can_bus_capture_stop(1);
  const test_support::CommandOutput r = test_support::run_command(
      "tshark -r " + capture + " -d can.subdissector,canopen -T fields -e canopen.cob_id 2>/dev/null");
  EXPECT_EQ(r.status, 0);
  std::vector<std::string> ids = r.lines();
  std::filesystem::remove(capture);
  ASSERT_FALSE(ids.empty());
  for (const std::string& id : ids) EXPECT_FALSE(id.empty()) << "a frame tshark did not decode";
  for (std::string& id : ids) std::transform(id.begin(), id.end(), id.begin(), [](unsigned char ch) { return std::tolower(ch); });
  for (const char* id : {"0x00000000", "0x00000704", "0x00000604", "0x00000584", "0x00000184"})
    EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << id;
}

TEST_F(NodeLifeCycle, AnotherFunctionCodeSkipsTheWrites) {
  add_node(4, 0x6001);
  start(4);
  run_start_up();
  EXPECT_EQ(get("CFG_FAULT"), 1);
  EXPECT_EQ(word("CNFG_STAT"), 0x88880088u) << "deadline and channels count as done";
  EXPECT_EQ(word("MSG_STAT"), 0x88888888u);
  using W = host::KPlusNodeDouble::Write;
  EXPECT_EQ(node_->writes(), (std::vector<W>{{0x1017, 0, {0, 0}}}));
}

// With bit 23 set a timed-out identity read is repeated once: one silence is
// made good, two leave the time-out and the next sub-index follows.
void NodeLifeCycle::retry_case(int silent, std::uint32_t vendor_field) {
  host::KPlusNodeDouble& d = add_node(4, 0x5001);
  d.silence(0x1018, 1, silent);
  start(4);
  b_.set(ko_node(4) + "NODE_STATUS", KO_FINISHED | KO_RETRY | (1u << 16));
  run_start_up(60000);
  EXPECT_EQ(word("ID_STAT") & 0xF, vendor_field);
  EXPECT_EQ(word("ID_STAT") & 0xF0, 0x80u);
  EXPECT_EQ(get("CFG_FAULT"), vendor_field == 8 ? 0 : 1);
}

TEST_F(NodeLifeCycle, RetryBitRepeatsATimedOutReadOnce) { retry_case(1, 8); }
TEST_F(NodeLifeCycle, ASecondTimeOutMovesOn) { retry_case(2, 4); }

TEST_F(NodeLifeCycle, TwoSerialNumberRepliesSetIdFault) {
  add_node(4, 0x5001).set_twin(true);
  start(4);
  run_start_up();
  EXPECT_EQ(get("ID_FAULT"), 1);
  EXPECT_EQ(word("ID_STAT"), 0u) << "nothing read after the duplicate check";
  b_.set("CNFG_CAN2.KO4_ENA.IN", 1);
  run_ms(200);
  EXPECT_EQ(get("STARTED"), 0) << "never started";
}

TEST_F(NodeLifeCycle, ALateBootUpStillWaitsTheFullTwoSeconds) {
  add_node(4, 0x5001).set_boot_delay(60);  // 300 ms of 5 ms serves
  start(4);
  int reset_at = -1, rest_at = -1;
  for (int ms = 0; ms < 10000 && rest_at < 0; ms += 5) {
    tick();
    if (reset_at < 0 && node_->resets() > 0) reset_at = ms;
    if (reset_at >= 0 && get("CURRENT_SDO") != 14 && get("CURRENT_SDO") != 0) rest_at = ms;
  }
  EXPECT_GE(rest_at - reset_at, 2000);
  EXPECT_LE(rest_at - reset_at, 2060);
  EXPECT_EQ(word("CNFG_STAT") & 0xF, 8u);
}

TEST_F(NodeLifeCycle, ALongDeviceNameKeeps39Characters) {
  const std::string name(60, 'N');
  add_node(4, 0x5001).set_text(0x1008, name.substr(0, 30) + std::string(30, 'x'));
  start(4);
  run_start_up();
  EXPECT_EQ(b_.bench().get_text(ko_node(4) + "DEVICE_NM"), name.substr(0, 30) + std::string(9, 'x'));
  EXPECT_EQ((word("ID_STAT") >> 16) & 0xF, 8u) << "the transfer completes";
  EXPECT_EQ(get("CFG_FAULT"), 0);
}

TEST_F(NodeLifeCycle, RtdNodeReceivesItsChannelSetUpWords) {
  add_node(3, 0x1001);
  start(3);
  for (int c = 0; c < 8; ++c) ko3_rtd_setup_words[2 * c] = 0x100u + static_cast<std::uint32_t>(c % 4);
  run_start_up();
  using W = host::KPlusNodeDouble::Write;
  std::vector<W> want = {{0x1017, 0, {0, 0}}};
  std::vector<W> got;
  for (const W& w : node_->writes())
    if (w.index == 0x2269 || w.index == 0x6430) got.push_back(w);
  for (int c = 1; c <= 8; ++c)
    EXPECT_EQ(got[static_cast<std::size_t>(c - 1)], (W{0x2269, static_cast<std::uint8_t>(c), {static_cast<std::uint8_t>((c - 1) % 4)}}));
  for (int c = 1; c <= 8; ++c)
    EXPECT_EQ(got[static_cast<std::size_t>(7 + c)], (W{0x6430, static_cast<std::uint8_t>(c), {0x00, 0x00, 0x2D, 0x00}}));
  EXPECT_EQ(get("CFG_FAULT"), 0);
}

}  // namespace

namespace {

class NodeStatus : public ::testing::Test {
 protected:
  void SetUp() override {
    stack_.install();
    nodes_.install();
    for (CanPortView& v : stack_.view) v.BaudRate = 500;
  }
  void TearDown() override { block_port_reset(); }

  double get(int node, const std::string& pin) { return b_.get(ko_node(node) + pin); }
  void set(int node, const std::string& pin, double v) { b_.set(ko_node(node) + pin, v); }
  void pass(int n = 1) { b_.run_passes(RateGroup::R20, n); }
  // The node configured and started, as the start-up machine and the chassis
  // thread leave it.
  void running(int node) {
    set(node, "CFG_FAULT", 0);
    set(node, "STARTED", 1);
  }
  std::uint32_t status(int node) { return static_cast<std::uint32_t>(get(node, "NODE_STATUS")); }
  // One initialisation pulse of node 3 from the service command of the 80 ms
  // group, run until the pulse is over for the 20 ms group too.
  void init_pulse_3() {
    b_.set("CNFG_CAN2.INIT_NODES.OUT_3", 1);
    b_.run_passes(RateGroup::R80);
    b_.set("CNFG_CAN2.INIT_NODES.OUT_3", 0);
    b_.run_passes(RateGroup::R80, 15);
  }

  ScriptedStack stack_;
  ScriptedNodeStack nodes_;
  Can1Bench b_;
};

TEST_F(NodeStatus, StartValuesMarkTheNodesFinishedButNotConfigured) {
  for (int n = 1; n <= 5; ++n) {
    EXPECT_EQ(get(n, "CFG_FAULT"), 1) << n;
    EXPECT_EQ(status(n) >> 16, n == 3 ? 0x8001u : 0x8001u) << n;
    EXPECT_EQ((status(n) >> 13) & 7, n == 3 ? 2u : 0u) << n;
    EXPECT_EQ(get(n, "REC_NODE_ID"), n);
    EXPECT_EQ(get(n, "LAST_MSG_1"), 2147483647);
  }
  pass(60);  // no diagnosis request while not configured
  for (int n = 1; n <= 5; ++n) EXPECT_EQ(get(n, "CURRENT_SDO"), 0) << n;
}

TEST_F(NodeStatus, ReinitialisationTakesTheScanRateInHundreds) {
  b_.set("CNFG_CAN2.CAN2_NTW1.NTW_USED", 1);
  const struct {
    int in, out;
  } cases[] = {{150, 100}, {999, 900}, {1000, 1000}, {100, 100}};
  for (auto c : cases) {
    set(3, "HT_SCAN_RT", c.in);
    init_pulse_3();
    EXPECT_EQ(get(3, "SCAN_RATE"), c.out) << c.in;
    EXPECT_EQ(status(3) & (KO_FINISHED | KO_START), KO_START) << "start requested, not finished";
    EXPECT_EQ(get(3, "LAST_MSG_1"), 2147483647);
    EXPECT_EQ(get(3, "ACTIVE"), 0);
    set(3, "NODE_STATUS", KO_FINISHED | (1u << 16) | (2u << 13));
  }
  // Without INIT_PERM the pulse is ignored and a network reset's request dropped.
  set(3, "INIT_PERM", 0);
  set(3, "NODE_STATUS", KO_FINISHED | KO_REINIT);
  set(3, "NODE_ID", 42);
  init_pulse_3();
  EXPECT_EQ(status(3), KO_FINISHED);
  EXPECT_EQ(get(3, "REC_NODE_ID"), 3);
  // A network reset's request takes the node id over.
  set(3, "INIT_PERM", 1);
  set(3, "NODE_STATUS", KO_FINISHED | KO_REINIT);
  pass();
  EXPECT_EQ(get(3, "REC_NODE_ID"), 42);
  EXPECT_EQ(status(3) & (KO_REINIT | KO_START), KO_START);
}

TEST_F(NodeStatus, ASilentNodeIsLostAbout360MsAfterItsLastMessage) {
  running(4);
  set(4, "RX_FLAG_1", 1);
  pass();
  EXPECT_EQ(get(4, "NEW_MSG_1"), 1);
  EXPECT_EQ(get(4, "ACTIVE"), 1);
  int ms = 0;
  while (get(4, "COMM_LOST") == 0 && ms < 2000) {
    pass();
    ms += 20;
    if (ms == 120) {
      EXPECT_EQ(get(4, "DBS_M1_P1"), 64);
    }
  }
  EXPECT_EQ(ms, 360);
  EXPECT_EQ(get(4, "COMM_FLT_1"), 1) << "the fault follows in the same pass";
  EXPECT_EQ(get(4, "COMM_FLT_2"), 0);
  EXPECT_EQ(get(4, "ACTIVE"), 0);
  EXPECT_FLOAT_EQ(static_cast<float>(get(4, "MSG_1_RATE")), 1.0e38f);

  // KO_RST clears the faults and slip counts once; a held reset acts once.
  b_.set("CNFG_CAN2.KO_RST.IN_2", 1);
  b_.run_passes(RateGroup::R80, 2);
  EXPECT_EQ(get(4, "COMM_FLT_1"), 0);
  EXPECT_EQ(get(4, "COMM_LOST"), 0);
  EXPECT_EQ(get(4, "DBS_M1_P1"), 0);
}

TEST_F(NodeStatus, APortOtherThanTheKnownOnesGivesTheSecondCommFault) {
  running(4);
  set(4, "THIS_PORT", 3);
  set(4, "COMM_LOST", 1);
  pass();
  EXPECT_EQ(get(4, "COMM_FLT_1"), 0);
  EXPECT_EQ(get(4, "COMM_FLT_2"), 1);
}

TEST_F(NodeStatus, FilteredIntervalAndTheRelayReadbackWhileInactive) {
  set(5, "RX_1_1", 0x1234);
  pass();
  EXPECT_EQ(get(5, "RX_1_1"), 0xFFFF) << "not started: all readback bits 1";
  running(5);
  for (int k = 0; k < 10; ++k) {
    set(5, "RX_FLAG_1", 1);
    set(5, "RX_1_1", 0x1234);
    pass(5);
  }
  EXPECT_EQ(get(5, "ACTIVE"), 1);
  EXPECT_EQ(get(5, "RX_1_1"), 0x1234);
  // Arrivals every 100 ms: (9 x rate + 100) / 10 from 0 after the first.
  EXPECT_NEAR(get(5, "MSG_1_RATE"), 100.0 * (1 - std::pow(0.9, 9)), 0.01);
  pass(11);  // 300 ms without a message: no longer active
  EXPECT_EQ(get(5, "COMM_LOST"), 0);
  EXPECT_EQ(get(5, "ACTIVE"), 0);
  EXPECT_EQ(get(5, "RX_1_1"), 0xFFFF);
}

TEST_F(NodeStatus, ABootUpAfterTheStartUpSetsIdFault) {
  nodes_.boot[3] = 1;
  pass();
  EXPECT_EQ(get(4, "ID_FAULT"), 1);
  EXPECT_EQ(get(1, "ID_FAULT"), 0);
}

// The checks the block answers for the start-up machine at its rest steps.
TEST_F(NodeStatus, StartUpChecks) {
  const struct Case {
    const char* what;
    int step, sub, boot, reply, port, lost;
    int next_step, next_sub;
    bool finished, id_fault, comm_lost;
  } cases[] = {
      {"one boot-up", 15, 0, 1, 5, 0, 0, 12, 2, false, false, false},
      {"two boot-ups: reset once more", 15, 0, 2, 0, 0, 0, 14, 1, false, false, false},
      {"two boot-ups again", 15, 1, 2, 0, 0, 0, 0, 1, true, true, false},
      {"no boot-up", 15, 0, 0, 0, 0, 0, 0, 0, true, true, true},
      {"one reply to the serial number", 13, 2, 0, 1, 0, 0, 16, 2, false, false, false},
      {"two replies", 13, 2, 0, 2, 0, 0, 0, 2, true, true, false},
      {"port 1", 17, 2, 0, 0, 1, 0, 10, 2, false, false, false},
      {"port 2", 17, 2, 0, 0, 2, 0, 0, 2, true, true, false},
      {"lost before the port check", 17, 2, 0, 0, 0, 1, 18, 2, false, false, true},
      {"after the port", 10, 2, 0, 0, 17, 0, 18, 2, false, false, false},
      {"verdict given", 38, 2, 0, 0, 17, 0, 0, 2, true, false, false},
  };
  for (const Case& c : cases) {
    set(4, "NODE_STATUS", 1u << 16);
    set(4, "CURRENT_SDO", c.step);
    set(4, "BOOT_SUB", c.sub);
    set(4, "THIS_PORT", c.port);
    set(4, "COMM_LOST", c.lost);
    set(4, "ID_FAULT", 0);
    set(4, "ID_STAT", 0);
    nodes_.boot[3] = static_cast<std::uint8_t>(c.boot);
    nodes_.reply[3] = static_cast<std::uint8_t>(c.reply);
    pass();
    EXPECT_EQ(get(4, "CURRENT_SDO"), c.next_step) << c.what;
    EXPECT_EQ(get(4, "BOOT_SUB"), c.next_sub) << c.what;
    EXPECT_EQ((status(4) & KO_FINISHED) != 0, c.finished) << c.what;
    EXPECT_EQ(get(4, "ID_FAULT"), c.id_fault) << c.what;
    EXPECT_EQ(get(4, "COMM_LOST"), c.comm_lost) << c.what;
    if (c.step == 15) {
      EXPECT_EQ(nodes_.boot[3], 0) << c.what;
    }
    if (c.step == 15 && c.boot == 1) {
      EXPECT_EQ(nodes_.reply[3], 0) << c.what;
    }
    if (c.step == 17 && c.port == 1) {
      EXPECT_EQ(static_cast<std::uint32_t>(get(4, "ID_STAT")) >> 28, 8u);
      EXPECT_EQ(get(4, "THIS_PORT"), 17);
    }
  }
}

TEST_F(NodeStatus, DiagnosisOnceASecondAndTemperatureOnNodeOneOnly) {
  for (int n : {1, 2}) set(n, "CFG_FAULT", 0);  // configured, not started: no message supervision
  set(1, "NODE_T_EN", 1);
  pass(50);
  EXPECT_EQ(get(1, "CURRENT_SDO"), 1) << "diagnosis after 1000 ms";
  EXPECT_EQ(get(2, "CURRENT_SDO"), 1);
  // The machine read the error register: generic and temperature bits.
  for (int n : {1, 2}) {
    set(n, "NODE_DIAG", 0x09);
    set(n, "CURRENT_SDO", 2);
  }
  pass();
  for (int n : {1, 2}) {
    EXPECT_EQ(get(n, "NODE_FLT"), 1);
    EXPECT_EQ(get(n, "NODE_T_ALM"), 1);
  }
  EXPECT_EQ(get(1, "CURRENT_SDO"), 5) << "the temperature read follows";
  EXPECT_EQ(get(2, "CURRENT_SDO"), 0);
  set(1, "NODE_TEMP_RAW", 65);
  set(1, "CURRENT_SDO", 6);
  pass();
  EXPECT_EQ(get(1, "NODE_TEMP"), 25);
  EXPECT_EQ(get(2, "NODE_TEMP"), 0);
}

TEST_F(NodeStatus, OutputMessagesEveryScanRateWhileTheNodeRuns) {
  b_.set("KO1_AIO.AO_1.NODE_OUT", 0x11223344);
  b_.set("KO1_AIO.AO_2.NODE_OUT", 0x5566);
  b_.set("KO5_BO.BOUT_01.DISPLAY", 1);
  b_.set("KO5_BO.BOUT_16.DISPLAY", 1);
  pass(10);
  EXPECT_TRUE(nodes_.calls.empty()) << "not configured, not started, not enabled";
  EXPECT_EQ(nodes_.tx[0][0], 0x44) << "the data are refreshed every pass";
  EXPECT_EQ(nodes_.tx[0][1], 0x33);
  EXPECT_EQ(nodes_.tx[0][2], 0x66);
  EXPECT_EQ(nodes_.tx[2][0], 0x01);
  EXPECT_EQ(nodes_.tx[2][1], 0x80);

  for (int n : {1, 5}) running(n);
  b_.set("CNFG_CAN2.KO1_ENABLED.B_NAME", 1);
  b_.set("CNFG_CAN2.KO5_ENA.IN", 1);
  b_.run_passes(RateGroup::R80, 2);
  nodes_.calls.clear();
  for (int k = 0; k < 25; ++k) {
    for (const char* m : {"RX_FLAG_1", "RX_FLAG_2", "RX_FLAG_3"}) set(1, m, 1);
    set(5, "RX_FLAG_1", 1);
    pass();
  }
  EXPECT_EQ(nodes_.count("SendPdoNow 1 1 5"), 5);
  EXPECT_EQ(nodes_.count("SendPdoNow 1 3 3"), 5);
  EXPECT_EQ(nodes_.count("SendPdoNow 1 2 5"), 0) << "node 2 not enabled";
  EXPECT_EQ(nodes_.tx[0][4], ko_R20_watchdog);
}

TEST_F(NodeStatus, AStrayStepReturnsTheMachineToRest) {
  for (int step : {39, 100, 253}) {
    set(4, "CURRENT_SDO", step);
    KPlusNodeRecord r = CO_K_PLUS_NodeRecordB(3);
    EXPECT_EQ(Process_CO_K_PLUS_Sdo(&r, nullptr), 4) << step;
    EXPECT_EQ(get(4, "CURRENT_SDO"), 0) << step;
    EXPECT_EQ(Process_CO_K_PLUS_Sdo(&r, nullptr), 4) << "at rest without a start request";
  }
}

// Network B's port supervision, reset pulse and summary flags.
TEST_F(NodeStatus, PortSupervisionOfNetworkB) {
  stack_.rx_count[1] = 7;
  pass();
  int alm = 0, err = 0;
  for (int ms = 20; ms <= 600; ms += 20) {
    pass();
    if (!alm && b_.get("CNFG_CAN2.CAN2_P_STAT.LNK_ALM") == 1) alm = ms;
    if (!err && b_.get("CNFG_CAN2.CAN2_P_STAT.LNK_ERR") == 1) err = ms;
  }
  EXPECT_EQ(alm, 280);
  EXPECT_EQ(err, 380);
  EXPECT_EQ(b_.get("CNFG_CAN2.CAN2_FLT.AND"), 0) << "no node enabled";
  b_.set("CNFG_CAN2.USE_KO.IN", 1);  // a node enabled: network B in use
  b_.run_passes(RateGroup::R160, 2);
  pass(8);
  EXPECT_EQ(b_.get("CNFG_CAN2.CAN2_FLT.AND"), 1);

  // A held reset request gives one pulse of DLY_TIME; CAN2_RST clears the
  // latches (a frame arrives meanwhile, else the silence latches them again).
  // (The request: the network's 80 ms power-up reset, a pulse of 60 s.)
  b_.set("CNFG_CAN2.ALL_PWRUP.AND", 1);
  stack_.rx_count[1] = 8;
  int pulse = 0;
  bool seen = false;
  for (int k = 0; k < 150; ++k) {
    pass();
    pulse += static_cast<int>(b_.get("CNFG_CAN2.CAN2_RST_OS.ONE_SHOT"));
    if (!seen && b_.get("CNFG_CAN2.CAN2_RST.OR") == 1) {
      seen = true;
      EXPECT_EQ(b_.get("CNFG_CAN2.CAN2_P_STAT.LNK_ERR"), 0);
    }
  }
  EXPECT_TRUE(seen);
  EXPECT_NEAR(pulse, 50, 1);

  // A closed network: NMT_STATUS -1 is below 5.
  EXPECT_EQ(b_.get("CNFG_CAN2.NTW1_NMT_STATUS.I_NAME"), -1);
  EXPECT_EQ(b_.get("CNFG_CAN2.STAT_5.LT"), 1);
  EXPECT_EQ(b_.get("CNFG_CAN2.NOT_OPER.OR"), 1);
  EXPECT_EQ(b_.get("CNFG_CAN2.NOT.NOT"), 1);
}

// The pins of sheet CNFG_CAN2 that nobody computes yet, exactly.
TEST(NodeStatusSheet, StubsItReads) {
  AppBench b(sheets_named({"CNFG_CAN2"}), {.allow_stubs = true, .runtime_pins = false});
  std::set<std::string> stubs;
  for (const StubCell& s : b.report().stubs) stubs.insert(s.source);
  std::set<std::string> want = {"MPU.PWR_UP_DLY.DELAY", "CNFG_CAN2.ALL_PWRUP.AND", "RESET.RESET.B_NAME",
                                "CNFG_CAN2.NONE_ACTIV.NOR", "KORV_VIB.WIZ_VIB.B_NAME",
                                "CNFG_CAN2.INIT_ALL.B_NAME", "CNFG_CAN2.KO1_ENABLED.B_NAME",
                                "KO1_AIO.AO_1.NODE_OUT", "KO1_AIO.AO_2.NODE_OUT", "KO2_AIO.AO_1.NODE_OUT",
                                "KO2_AIO.AO_2.NODE_OUT"};
  for (int n = 1; n <= 2; ++n) want.insert("CNFG_CAN2.KO" + std::to_string(n) + "_INIT_OS.ONE_SHOT");
  for (int n = 3; n <= 5; ++n) want.insert("CNFG_CAN2.INIT_NODES.OUT_" + std::to_string(n));
  for (int n = 2; n <= 3; ++n) want.insert("CNFG_CAN2.KO" + std::to_string(n) + "_ENA.B_NAME");
  for (int i = 1; i <= 16; ++i)
    want.insert(std::string("KO5_BO.BOUT_") + (i < 10 ? "0" : "") + std::to_string(i) + ".DISPLAY");
  EXPECT_EQ(stubs, want);
}

}  // namespace

namespace {


class Can4NetworkB : public ::testing::Test {
 protected:
  void SetUp() override {
    host::reset_all();
    stack_.install();
    for (CanPortView& v : stack_.view) v.BaudRate = 500;
  }
  void TearDown() override { host::reset_all(); }
  void r160(int n = 1) { b_.run_passes(RateGroup::R160, n); }

  ScriptedStack stack_;
  Can1Bench b_;
};

TEST_F(Can4NetworkB, InUseWhileSomeNodeOrTheVibrationWizardIsOn) {
  const struct {
    int use_ko, wizard, in_use;
  } cases[] = {{0, 0, 0}, {1, 0, 1}, {0, 1, 1}, {1, 1, 1}};
  for (const auto& c : cases) {
    b_.set("CNFG_CAN2.USE_KO.IN", c.use_ko);
    b_.set("KORV_VIB.WIZ_VIB.B_NAME", c.wizard);
    r160(2);
    EXPECT_EQ(b_.get("CNFG_CAN2.ENA_KO.OR"), c.in_use) << c.use_ko << " " << c.wizard;
  }
}

TEST_F(Can4NetworkB, NotOperationalForTwoSecondsThenResetWhenOperational) {
  // A closed network is not operational (status -1): the delay ends after
  // 2 s of 160 ms passes, not before.
  r160(10);  // 1.6 s
  ASSERT_EQ(b_.get("CNFG_CAN2.NOT_OPER.OR"), 1);
  EXPECT_EQ(b_.get("CNFG_CAN2.NO_OPERDLY.DELAY"), 0);
  r160(6);
  EXPECT_EQ(b_.get("CNFG_CAN2.NO_OPERDLY.DELAY"), 1);
  EXPECT_EQ(b_.get("CNFG_CAN2.GO_OPER_RST.ONE_SHOT"), 0);

  // Operational: the delay drops and a 1 s reset pulse reaches the network's
  // reset.
  stack_.view[1].NmtState = 5;
  b_.open(N2);
  bool pulsed = false, reset = false;
  int pulse_passes = 0;
  for (int k = 0; k < 15; ++k) {
    r160();
    const bool p = b_.get("CNFG_CAN2.GO_OPER_RST.ONE_SHOT") == 1;
    pulse_passes += p;
    pulsed = pulsed || p;
    reset = reset || b_.get("CNFG_CAN2.CAN2_RST.OR") == 1;
  }
  EXPECT_EQ(b_.get("CNFG_CAN2.STAT_5.EQ"), 1);
  EXPECT_TRUE(pulsed);
  EXPECT_TRUE(reset);
  EXPECT_EQ(pulse_passes, 7);  // 1.0 s in 0.16 s steps: 7 passes
  EXPECT_EQ(b_.get("CNFG_CAN2.NO_OPERDLY.DELAY"), 0);
}

}  // namespace

namespace {

TEST(IntCanForce, SetpointsRoutedByFunctionChannelTwoWins) {
  AppBench b(sheets_named({"ACT_MUX_FORCE"}));
  b.start();
  const struct {
    int f1, f2;
    double out[5];
  } cases[] = {
      {2, 5, {0, 11, 0, 0, 22}},  // HP and LP
      {3, 3, {0, 0, 22, 0, 0}},   // same function: channel 2 wins
      {0, 6, {0, 0, 0, 0, 0}},    // outside 1 ... 5: nothing routed
      {1, 2, {11, 22, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    b.set("CNFG_ACT.ACT_01.FORCE_SETPT.RAMP", 11);
    b.set("CNFG_ACT.ACT_02.FORCE_SETPT.RAMP", 22);
    b.set("CNFG_ACT.ACT_01.FUNCT_INT.I_NAME", c.f1);
    b.set("CNFG_ACT.ACT_02.FUNCT_INT.I_NAME", c.f2);
    b.run_pass(RateGroup::R10);
    for (int n = 1; n <= 5; ++n)
      EXPECT_EQ(b.get("ACT_MUX.FRC_SEL.OUT_" + std::to_string(n)), c.out[n - 1])
          << c.f1 << "/" << c.f2 << " OUT_" << n;
  }
}

struct IntCan1Settings : ::testing::Test {
  AppBench b{sheets_named({"CNFG_CAN1_SETTINGS"})};
  void SetUp() override { b.start(); }
  void pass() { b.run_pass(RateGroup::R160); }
  void set(const std::string& pin, double v) { b.set("CNFG_CAN1." + pin, v); }
  double get(const std::string& pin) { return b.get("CNFG_CAN1." + pin); }
};

TEST_F(IntCan1Settings, NodeIdsAndFunctionsTakenOnlyInConfigurationMode) {
  b.set("MASTER.IO_LOCK_OR_PWR.B_NAME", 1);
  pass();
  EXPECT_EQ(get("QKT1_NOD_ID.I_NAME"), 1);
  EXPECT_EQ(get("QKT2_NOD_ID.I_NAME"), 2);
  EXPECT_EQ(get("QKT1_FUNCT_INT.I_NAME"), 1);
  EXPECT_EQ(get("QKT2_FUNCT_INT.I_NAME"), 1);
  b.set("MASTER.IO_LOCK_OR_PWR.B_NAME", 0);
  set("CNFG_I_QKT1.IN_2", 3);
  pass();
  EXPECT_EQ(get("QKT1_FUNCT_INT.I_NAME"), 1);
  b.set("MASTER.IO_LOCK_OR_PWR.B_NAME", 1);
  pass();
  EXPECT_EQ(get("QKT1_FUNCT_INT.I_NAME"), 3);
}

TEST_F(IntCan1Settings, OverridesValvesAndRedundancy) {
  // Positioner 1 used on HP as the backup of a single other HP drive, analog
  // demand as primary; positioner 2 not used.
  set("CAN1_USE.B_NAME", 1);
  set("CAN1_NOT_USED.NOT", 0);
  set("QKT1_USED.B_NAME", 1);
  set("QKT1_NOT_USED.NOT", 0);
  set("QKT2_USED.B_NAME", 0);
  set("QKT2_NOT_USED.NOT", 1);
  set("FUNCT_QKT1.OUT_2", 1);
  set("CNFG_B_QKT1.LIST_2", 1);
  set("CNFG_B_QKT1.LIST_3", 0);
  b.set("CNFG_CHECK_ACT.HP_SUM_CHK.EQ", 1);
  pass();
  EXPECT_EQ(get("QKT1_USE_ABKUP.B_NAME"), 1);
  EXPECT_EQ(get("QKT1_A_PRIM.B_NAME"), 0);
  EXPECT_EQ(get("QKT1_AI_BKUP.OR"), 1);
  EXPECT_EQ(get("OVRD.OR"), 0);
  EXPECT_EQ(get("OVRD2.OR"), 1);
  EXPECT_EQ(get("HP_CAN.OR"), 1);
  EXPECT_EQ(get("HP2_CAN.OR"), 0);
  EXPECT_EQ(get("HP_REDUND1.AND"), 1);
  EXPECT_EQ(get("HP_REDUND2.AND"), 0);
  EXPECT_EQ(get("LP_REDUND1.AND"), 0);
  // The simulator driving the actuators overrides positioner 1's fault list;
  // a second other HP drive ends the redundancy; network A not used ends the
  // HP drive.
  b.set("SPEED_SIM.SIM_MODE_ACTS.B_NAME", 1);
  b.set("CNFG_CHECK_ACT.HP_SUM_CHK.EQ", 0);
  pass();
  EXPECT_EQ(get("OVRD.OR"), 1);
  EXPECT_EQ(get("HP_REDUND1.AND"), 0);
  EXPECT_EQ(get("HP_CAN.OR"), 1);
  set("CAN1_USE.B_NAME", 0);
  pass();
  EXPECT_EQ(get("HP_CAN.OR"), 0);
}

struct IntCan2Nodes : ::testing::Test {
  AppBench b{sheets_named({"CNFG_CAN2_NODES"})};
  void SetUp() override { b.start(); }
  double get(const std::string& pin) { return b.get("CNFG_CAN2." + pin); }
};

TEST_F(IntCan2Nodes, EnablesAndNoNodeActive) {
  b.run_pass(RateGroup::R80);
  EXPECT_EQ(get("KO1_ENABLED.B_NAME"), 0);
  EXPECT_EQ(get("KO1_NOT_ENBL.NOT"), 1);
  EXPECT_EQ(get("KO2_NOT_ENBL.NOT"), 1);
  EXPECT_EQ(get("KO3_ENA.B_NAME"), 0);
  EXPECT_EQ(get("NONE_ACTIV.NOR"), 1);
  b.set("KORV_VIB.WIZ_VIB.B_NAME", 1);  // the vibration wizard enables node 1
  b.set("CNFG_CAN2.KO2_ENA.IN", 1);
  b.set("CNFG_CAN2.KO_NODE4_BI.ACTIVE", 1);
  b.run_pass(RateGroup::R80);
  EXPECT_EQ(get("KO1_ENABLED.B_NAME"), 1);
  EXPECT_EQ(get("KO1_NOT_ENBL.NOT"), 0);
  EXPECT_EQ(get("KO2_NOT_ENBL.NOT"), 0);
  EXPECT_EQ(get("NONE_ACTIV.NOR"), 0);
}

TEST_F(IntCan2Nodes, SamplePulseEverySecondPassWhileConfigurationIsOn) {
  int pulses = 0;
  for (int k = 0; k < 4; ++k) {
    b.run_pass(RateGroup::R160);
    pulses += static_cast<int>(get("SAMPL_LIVE.AND"));
  }
  EXPECT_EQ(get("CNFG_KORV.B_NAME"), 0);
  EXPECT_EQ(pulses, 0);
  b.set("CNFG_CAN2.CNFG_LIVE.IN", 1);
  double last = -1;
  for (int k = 0; k < 4; ++k) {
    b.run_pass(RateGroup::R160);
    EXPECT_EQ(get("CNFG_KORV.B_NAME"), 1);
    EXPECT_NE(get("SAMPL_LIVE.AND"), last);  // toggles every pass
    last = get("SAMPL_LIVE.AND");
    pulses += static_cast<int>(last);
  }
  EXPECT_EQ(pulses, 2);
  b.set("CNFG_CAN2.CNFG_LIVE.IN", 0);
  b.set("MASTER.IO_LOCK_OR_PWR.B_NAME", 1);
  b.run_pass(RateGroup::R160);
  EXPECT_EQ(get("CNFG_KORV.B_NAME"), 1);
}

TEST_F(IntCan2Nodes, InitialisationPulsesOfNodesOneAndTwo) {
  b.run_pass(RateGroup::R80);
  EXPECT_EQ(get("KO1_INIT_OS.ONE_SHOT"), 0);
  b.set("CNFG_CAN2.KO1_INIT.IN_3", 1);
  b.run_pass(RateGroup::R80);
  EXPECT_EQ(get("KO1_INIT_OS.ONE_SHOT"), 1);
  EXPECT_EQ(get("KO2_INIT_OS.ONE_SHOT"), 0);
  b.set("CNFG_CAN2.INIT_ALL.IN", 1);
  b.run_pass(RateGroup::R80);
  EXPECT_EQ(get("KO2_INIT_OS.ONE_SHOT"), 1);
}

}  // namespace
