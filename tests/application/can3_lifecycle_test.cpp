// A distributed I/O node's whole life cycle on the real stack: the node status
// block (20 ms), the chassis thread's cycles and the start-up machine against a
// scripted node double on network B's simulated bus.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "can3_bench.h"
#include "canopen/canopen_mscan.h"
#include "executive/exec_seams.h"
#include "executive/net_b_unpack.h"
#include "host/can_bus.h"
#include "host/kplus_node_double.h"
#include "host/platform_services.h"
#include "support/command.h"
#include "support/peers.h"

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
    exec_can_io.RxPdoBufferB = reinterpret_cast<std::uint8_t*>(RxPdoBufferB.data());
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
