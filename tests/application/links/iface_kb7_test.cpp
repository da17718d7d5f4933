// The breaker-control device link on the manual clock over a scripted network
// C: the status words, the power factor, the scaled values and their choice by
// delta, ignored indices, the time-out with the fields' defaults, the faults and
// the published values.
//
// The device links of network C on the real stack, against the relay and the
// breaker-control device doubles on the simulated bus: after the network's
// opening (its reset) the relay's PT and then CT ratios are read, its messages
// give kW and scaled values, the breaker's message gives its status; the bus
// capture shows the reads and no download from the download trigger.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "canopen/canopen_mscan.h"
#include "canopen/canopen_nmt.h"
#include "canopen/canopen_obj_dctn.h"
#include "canopen/rx_take.h"
#include "host/can_bus.h"
#include "host/network_c_doubles.h"
#include "host/platform_services.h"
#include "support/command.h"
#include "support/peers.h"
#include "tests/application/can_nodes/can_nodes.h"
#include "tests/application/links/links.h"

namespace {

// Tests the links to network C's devices at two levels. The first tests put multiplexed messages
// straight into a scripted slot, run passes of a rate group and read the decoded, scaled and
// published pins. The fixture further down runs the real CAN stack instead, with a relay and a
// breaker double on a simulated bus, and advances everything in 5 ms ticks. There the order inside
// a tick matters, because requests, replies and passes must meet in turn; the frames themselves
// are checked from a bus capture.
constexpr RateGroup R20 = RateGroup::R20, R160 = RateGroup::R160;
// U leads to the pins of the message block, S to the sheet's own pins, among them the published
// values and the faults.
const std::string U = "IFACE_KB7.KB7_UB.";
const std::string S = "IFACE_KB7.";

// Queues one message in slot 2 and runs the single 20 ms pass that takes it. The index selects
// what the 16-bit and the 32-bit word mean; they arrive as DATA_BYTE12 and DATA_BYTE3456.
void send(Links3Bench& b, std::uint8_t index, std::uint16_t w16, std::uint32_t w32) {
  NetworkC::slot[2].push_back(NetworkC::mux(index, w16, w32));
  b.run_passes(R20);
}

TEST(Links3Breaker, StatusWordsPowerFactorAndScaledValues) {
  Links3Bench b;
  b.network_up();
  // Output n shows bit n-1: 0x0009 has bits 0 and 3 set, hence outputs 1 and 4; 0x8000 has bit 15
  // set, hence output 16.
  send(b, 27, 0x0009, 0x00008000);
  EXPECT_EQ(b.get(U + "RD_00.NEW_DATA"), 1);
  EXPECT_EQ(b.get(U + "MUX27_BYTE12.OUT_1_1"), 1) << "in auto";
  EXPECT_EQ(b.get(U + "MUX27_BYTE12.OUT_2_1"), 0) << "in manual";
  EXPECT_EQ(b.get(U + "MUX27_BYTE12.OUT_4_1"), 1) << "breaker closed";
  EXPECT_EQ(b.get(U + "NOT.NOT"), 0) << "breaker open";
  EXPECT_EQ(b.get(U + "MUX27_BYTE3456.OUT_16_1"), 1) << "dead bus A";
  EXPECT_EQ(b.get(U + "MUX27_BYTE3456.OUT_15_1"), 0) << "dead bus B";

  // The word is signed, in thousandths: 0xFC18 is -1000 and 0x03E8 is 1000. Both give a magnitude
  // of 1.0, and the sign alone decides the leading flag.
  const struct {
    std::uint16_t word;
    int leading;
  } pf[] = {{0xFC18, 1}, {0x03E8, 0}};
  for (const auto& c : pf) {
    // The 4150 sent along is used further down: it is the 415.0 V shown before the voltage switch
    // is changed.
    send(b, 1, c.word, 4150);
    EXPECT_NEAR(b.get(U + "ABS_PF.ABSOLUTE"), 1.0, 1e-6) << c.word;
    EXPECT_EQ(b.get(U + "GT_EQ_PF.OR"), c.leading) << c.word;
  }
  // Every index gets a different number, so a value taken from the wrong message shows.
  // Frequencies come in hundredths (6001 is 60.01), voltages in tenths (6900 is 690.0), power and
  // current in thousandths.
  send(b, 2, 6001, 6900);
  // A negative value, to show that the sign survives the 32-bit word: -250000 gives -250.0.
  send(b, 0, 0, static_cast<std::uint32_t>(-250000));
  send(b, 3, 0, 2500000);
  send(b, 4, 0, 1500);
  send(b, 8, 0, 4160);
  send(b, 16, 5998, 4170);
  send(b, 15, 0, 4180);
  // Compared in single precision with a small tolerance, since 60.01 has no exact binary form.
  EXPECT_FLOAT_EQ(static_cast<float>(b.get(U + "SYS_A_HZ.MULTIPLY")), 60.01f);
  EXPECT_FLOAT_EQ(static_cast<float>(b.get(U + "MPLY_KVAR.MULTIPLY")), -250.0f);
  EXPECT_FLOAT_EQ(static_cast<float>(b.get(U + "MPLY_KW.MULTIPLY")), 2500.0f);
  EXPECT_FLOAT_EQ(static_cast<float>(b.get(U + "MULT_CURRENT.MULTIPLY")), 1.5f);
  EXPECT_FLOAT_EQ(static_cast<float>(b.get(U + "SYS_A_VOLT_L1L2_MULT.MULTIPLY")), 416.0f);
  EXPECT_FLOAT_EQ(static_cast<float>(b.get(U + "SYS_B_HZ.MULTIPLY")), 59.98f);
  EXPECT_FLOAT_EQ(static_cast<float>(b.get(U + "SYS_A_VOLT_MULT.MULTIPLY")), 415.0f);
  EXPECT_FLOAT_EQ(static_cast<float>(b.get(U + "SYS_B_VOLT_MULT.MULTIPLY")), 418.0f);
  // The switches choose between words already received, so no new message is needed: A goes from
  // index 1 to index 2, B from index 15 to index 16.
  b.set(U + "SYS_A_SW.CTRL", 1);
  b.set(U + "SYS_B_SW.CTRL", 1);
  b.run_passes(R20);
  EXPECT_FLOAT_EQ(static_cast<float>(b.get(U + "SYS_A_VOLT_MULT.MULTIPLY")), 690.0f) << "index 2's word";
  EXPECT_FLOAT_EQ(static_cast<float>(b.get(U + "SYS_B_VOLT_MULT.MULTIPLY")), 417.0f) << "index 16's word";

  // The published names are read only after two passes of the 160 ms group.
  b.run_passes(R160, 2);
  EXPECT_FLOAT_EQ(static_cast<float>(b.get(S + "REAL_POWER.A_NAME")), 2500.0f);
  EXPECT_FLOAT_EQ(static_cast<float>(b.get(S + "GEN_VOLTAGE.A_NAME")), 690.0f);
  EXPECT_FLOAT_EQ(static_cast<float>(b.get(S + "BUS_FREQ.A_NAME")), 59.98f);
  EXPECT_FLOAT_EQ(static_cast<float>(b.get(S + "POWER_FACTOR.A_NAME")), 1.0f);
  EXPECT_EQ(b.get(S + "GEN_BRKR.B_NAME"), 1);
  EXPECT_EQ(b.get(S + "DEAD_BUS_A.B_NAME"), 1);
  EXPECT_EQ(b.get(S + "CURRENT_1.A_NAME"), 0);
  EXPECT_EQ(b.get(S + "VOLTS_L3_N.A_NAME"), 0);
  EXPECT_EQ(b.text(S + "SYSTEM_A_DESC.S_NAME"), "Generator");
  EXPECT_EQ(b.text(S + "SYSTEM_B_DESC.S_NAME"), "Utility");
  EXPECT_EQ(b.get(S + "SYS_A_DUMMY.B_NAME"), 1);

  // Index 5 or 28 changes no word.
  const std::string out = U + "KB7_DATA._C_FUNC.I_OUT_";
  // All 16 words are kept for comparison; entry n-1 belongs to output n.
  std::vector<double> before;
  for (int n = 1; n <= 16; ++n) before.push_back(b.get(out + std::to_string(n)));
  for (std::uint8_t index : {5, 28}) {
    send(b, index, 0x4242, 0x42424242);
    // The index is cast to int because a std::uint8_t would be printed as a character.
    for (int n = 1; n <= 16; ++n) EXPECT_EQ(b.get(out + std::to_string(n)), before[n - 1]) << int(index) << " " << n;
  }
}

TEST(Links3Breaker, TimeOutGivesTheDefaultsAndReadsEveryValueZero) {
  Links3Bench b;
  b.network_up();
  // Well above the 2500 kW sent below, so the power fault can come only from the lost link.
  b.set("IFACE_IN_SPEED.MAX_LOAD.A_NAME", 5000);
  // These defaults look like a real index 27 message with bit 3 set, the breaker-closed bit. After
  // the time-out the fields show them, yet the decoded closed output must read 0, so defaults are
  // never taken for a status.
  b.set(U + "MUX_ID.DEF_IOUT", 27);
  b.set(U + "DATA_BYTE12.DEF_IOUT", 9);
  send(b, 27, 0x0008, 0x0000C000);
  send(b, 3, 0, 2500000);
  // The age counts from the pass that took the last message: 99 x 20 ms = 1980 ms, one pass short
  // of the time-out.
  b.run_passes(R20, 99);
  EXPECT_EQ(b.get(U + "RD_00.OLD_DATA"), 1980);
  EXPECT_EQ(b.get(U + "RD_00.MSG_TO"), 0);
  EXPECT_EQ(b.get(S + "COMM_FLT.B_NAME"), 0);
  b.run_passes(R20);
  EXPECT_EQ(b.get(U + "RD_00.MSG_TO"), 1) << "2000 ms";
  EXPECT_EQ(b.get(U + "MUX_ID.IOUT"), 27);
  EXPECT_EQ(b.get(U + "DATA_BYTE12.IOUT"), 9);
  EXPECT_EQ(b.get(U + "DATA_BYTE3456.IOUT"), 0);
  EXPECT_EQ(b.get(S + "KB7_LINK_FLT.AND"), 1);
  EXPECT_EQ(b.get(S + "COMM_FLT.B_NAME"), 1);
  EXPECT_EQ(b.get(S + "KW_FAULT.OR"), 1);
  for (int n = 2; n <= 16; ++n) EXPECT_EQ(b.get(U + "KB7_DATA._C_FUNC.I_OUT_" + std::to_string(n)), 0) << n;
  EXPECT_EQ(b.get(U + "MUX27_BYTE12.OUT_4_1"), 0);
  EXPECT_EQ(b.get(U + "NOT.NOT"), 1) << "breaker open";
  EXPECT_EQ(b.get(U + "MUX27_BYTE3456.OUT_16_1"), 0);
  EXPECT_EQ(b.get(U + "MPLY_KW.MULTIPLY"), 0);
  // Not selected: no link fault.
  b.set("CNFG_CAN3.USE_KB7.B_NAME", 0);
  // No message has arrived; deselecting the device is enough to drop both faults.
  b.run_passes(R20);
  EXPECT_EQ(b.get(S + "COMM_FLT.B_NAME"), 0);
  EXPECT_EQ(b.get(S + "KW_FAULT.OR"), 0);
}

TEST(Links3Breaker, KwFaultFromThePublishedPowerAndTheRatedLoad) {
  Links3Bench b;
  b.network_up();
  b.set("IFACE_IN_SPEED.MAX_LOAD.A_NAME", 2000);
  // The order of the steps matters. With 2000 kW rated, 2099 kW gives no fault and 2100 kW (105 %)
  // sets it; 2000 kW keeps it, and 1999 kW clears it. The same 2000 kW from below would not show
  // the holding.
  const struct {
    std::uint32_t watts;
    int fault;
  } steps[] = {{2099000, 0}, {2100000, 1}, {2000000, 1}, {1999000, 0}};
  for (const auto& s : steps) {
    send(b, 3, 0, s.watts);
    b.run_passes(R160, 2);
    EXPECT_EQ(b.get(S + "KW_FAULT.OR"), s.fault) << s.watts;
  }
}

}  // namespace

namespace {

// Network C's received PDOs and the relay's SDO calls on the real stack, as
// the controller binds them.
void bind_network_c() {
  block_port.can_network.TakeRxPdo = [](int port, int slot, std::uint8_t* data) {
    // Port 2 is network C; other ports and slots outside the buffer report no message. The sign is
    // tested before the cast, which would turn a negative slot into a huge index.
    if (port != 2 || slot < 0 || static_cast<std::size_t>(slot) >= RxPdoBufferC.size()) return false;
    return canopen_rx::take_rx_pdo(RxPdoBufferC[static_cast<std::size_t>(slot)], data);
  };
  block_port.device_sdo = {
      [](int port, std::uint32_t cob_id, const std::uint8_t* data) {
        CanFrame frame{};
        // Always copies eight bytes, so the caller's buffer must hold that many.
        for (int k = 0; k < 8; ++k) frame.Data[k] = data[k];
        CanOpenSendNmtNow(port, cob_id, &frame, 8);
      },
      [](int port, int channel, std::uint8_t* data) {
        if (port != 2 || channel < 0 || static_cast<std::size_t>(channel) >= ResponseDataSdoC.size()) return false;
        return canopen_rx::take_sdo_reply(ResponseDataSdoC[static_cast<std::size_t>(channel)], data);
      },
  };
}

// Runs the sheets of the three CAN networks and both devices on the real stack. The stack, the bus
// and the port bindings are globals, so SetUp and TearDown must undo each other fully.
class NetworkCDevices : public ::testing::Test {
 protected:
  void SetUp() override {
    AllRgExecutedwMMM = 0;
    b_.start();
    host::can_bus_reset();
    host::reset_all();
    VmeMasterController = 1;
    CANControllerMemory = {};
    host::can_bus_set_bit_rate(2, 1'000'000);
    // The process number keeps test processes running side by side from writing the same file.
    capture_ = (std::filesystem::temp_directory_path() / ("links3_c_" + std::to_string(::getpid()) + ".pcap")).string();
    // Started before the devices and the protocols, so the capture holds the traffic from the
    // first frame.
    ASSERT_TRUE(host::can_bus_capture_start(2, capture_));
    // The second argument is the node number and must match the CNFG_I settings below, 5 for the
    // relay and 6 for the breaker; the identifiers the test expects are built from them.
    relay_ = std::make_unique<host::RelayDouble>(2, 5);
    breaker_ = std::make_unique<host::BreakerDouble>(2, 6);
    bind_real_can_stack();
    // Comes after the general binding, so these entries are the ones left in block_port.
    bind_network_c();
    b_.set("MASTER.IO_LOCK_OR_PWR.B_NAME", 1);
    b_.set("CNFG_CAN3.CNFG_B_VQR.IN_1", 1);
    b_.set("CNFG_CAN3.CNFG_B_KB7.IN_1", 1);
    b_.set("CNFG_CAN3.CNFG_I_VQR.IN_1", 5);
    b_.set("CNFG_CAN3.CNFG_I_KB7.IN_1", 6);
    // Far above any power the doubles send, so a power fault in this fixture means a lost link.
    b_.set("IFACE_IN_SPEED.MAX_LOAD.A_NAME", 10000);
    // Last, when the devices, the bindings and the settings are all in place.
    init_can_protocols();
  }
  void TearDown() override {
    // The ports are closed while the bus they use is still set up.
    for (int port = 0; port < 3; ++port) CanOpenClose(port);
    host::can_bus_reset();
    host::reset_all();
    CanOpenInit(nullptr, 0);
    CanOpenDriverAttachGetCanOpenImageCallBack(nullptr);
    VmeMasterController = 0;
    AllRgExecutedwMMM = 0;
    block_port_reset();
    std::filesystem::remove(capture_);
  }

  // One 5 ms tick: network C's receive cycle every 10 ms, the groups due, the
  // bus, the devices, the bus again and the network checks of the chassis.
  void tick() {
    // Every second tick of 5 ms makes the 10 ms cycle.
    if (ticks_ % 2 == 0) CanOpen(2, 10);
    b_.run_ms(5);
    // The first run brings the controller's requests to the relay, serve() answers them, and the
    // second run brings the answers back, so a request and its reply fit in one tick.
    host::can_bus_run();
    relay_->serve();
    host::can_bus_run();
    if (b_.passes(RateGroup::R160) >= 2) AllRgExecutedwMMM = 1;
    COpenNtwCheckCNFG_CAN1_NETWORK1_11188();
    COpenNtwCheckCNFG_CAN2_CAN2_NTW1_4827();
    COpenNtwCheckCNFG_CAN3_NETWORK3_11339();
    // Carries whatever the network checks have just put on the bus.
    host::can_bus_run();
    ++ticks_;
  }
  // Runs `ms`, the devices sending their messages every 20 ms.
  void run_ms(int ms, bool talk = true) {
    // A rest of less than 5 ms is dropped. ticks_ runs on from call to call, so the message rhythm
    // does not restart with each run.
    for (int t = 0; t < ms / 5; ++t) {
      if (talk && ticks_ % 4 == 0) {
        relay_->message_1(0, 0, static_cast<std::uint16_t>(power_));
        breaker_->message(27, 0x0009, 0x00004000);
      }
      // Message 3 once per 80 ms, its indices in turn.
      if (talk && ticks_ % 16 == 0) {
        // With four indices at 80 ms each, any one value is renewed every 320 ms.
        relay_->message_3(index_, 0, words_[index_]);
        index_ = index_ == 3 ? 0 : index_ + 1;
      }
      tick();
    }
  }
  double get(const std::string& pin) { return b_.get(pin); }

  // (identifier in decimal, data in hex) of every frame in the capture.
  std::vector<std::pair<std::string, std::string>> captured() {
    // Reads the file with tshark, one line per frame; a frame without data gives an empty second
    // field.
    std::istringstream in(test_support::run_command("tshark -r " + capture_ + " -T fields -e can.id -e data.data").out);
    std::vector<std::pair<std::string, std::string>> out;
    for (std::string line; std::getline(in, line);) {
      std::istringstream f(line);
      std::string id, data;
      f >> id >> data;
      out.emplace_back(id, data);
    }
    return out;
  }

  // Declared before the doubles, so it is destroyed after them.
  AppBench b_{sheets_named({"CNFG_CAN1", "CNFG_CAN2", "CNFG_CAN3", "IFACE_VQR", "IFACE_KB7"})};
  std::unique_ptr<host::RelayDouble> relay_;
  std::unique_ptr<host::BreakerDouble> breaker_;
  std::string capture_;
  int ticks_ = 0;
  int power_ = 1000;
  std::uint8_t index_ = 0;
  // One word for each index of message 3: 4150 at index 0 is expected as 415.0 V, 900000 at index
  // 2 as 900.0 kW.
  std::uint32_t words_[4] = {4150, 4800, 900000, 100000};
};

TEST_F(NetworkCDevices, RatiosAreReadAfterTheResetAndTheMessagesGiveTheValues) {
  REQUIRE_PEER("command -v tshark", "tshark", "tshark");
  // The second argument is the first byte of the relay's SDO reply: 0x43 announces four data bytes
  // and 0x4B two, so both reply sizes are covered.
  relay_->set_ratio(0x2709, 0x43, 100);
  relay_->set_ratio(0x270E, 0x4B, 50);
  run_ms(1000);
  EXPECT_TRUE(relay_->requests().empty()) << "no read before a reset of network C";
  // A reset request of network C: the port reopens and the ratios are read.
  b_.set("CNFG_CAN3.RST_OR.IN_2", 1);
  // The request is held for 200 ms and then released; the 2 s that follow leave time for the
  // reopening and both reads.
  run_ms(200);
  b_.set("CNFG_CAN3.RST_OR.IN_2", 0);
  run_ms(2000);
  const std::string v = "IFACE_VQR.VQR300.";
  // CANopen's default identifiers: 0x180 plus the node number for its first sent message and 0x600
  // plus the node number for requests to it, so 0x185, 0x605 and 0x186.
  EXPECT_EQ(get(v + "RD_01.CAN_ID_OUT"), 0x185);
  EXPECT_EQ(get(v + "VQR_SDO_PT.CAN_ID_OUT"), 0x605);
  EXPECT_EQ(get("IFACE_KB7.KB7_UB.RD_00.CAN_ID_OUT"), 0x186);
  using F = host::RelayDouble::Frame;
  ASSERT_EQ(relay_->requests().size(), 2u);
  // 0x40 asks for an upload; the object index follows with its low byte first, so 0x09, 0x27 is
  // 0x2709, and then subindex 1.
  EXPECT_EQ(relay_->requests()[0], (F{0x40, 0x09, 0x27, 1, 0, 0, 0, 0}));
  EXPECT_EQ(relay_->requests()[1], (F{0x40, 0x0E, 0x27, 1, 0, 0, 0, 0}));
  EXPECT_EQ(get(v + "READ_I_PT.IOUT"), 100);
  EXPECT_EQ(get(v + "READ_I_CT.IOUT"), 50);
  EXPECT_EQ(get(v + "VQR_SDO_CT.STATUS"), 0);
  // 5000 is the product of the ratios just read, 100 x 50; the result is about 3.093 kW.
  EXPECT_NEAR(get(v + "CALC_KW.MULTIPLY"), 1000 * 6.186e-7 * 5000, 1e-4);
  EXPECT_EQ(get(v + "RD_01.MSG_TO"), 0);
  EXPECT_EQ(get(v + "RD_03.MSG_TO"), 0);
  EXPECT_FLOAT_EQ(static_cast<float>(get(v + "MPLY_KW.MULTIPLY")), 900.0f);
  EXPECT_FLOAT_EQ(static_cast<float>(get(v + "VOLT_MULT.MULTIPLY")), 415.0f);
  EXPECT_EQ(get("IFACE_VQR.COMM_FLT.B_NAME"), 0);
  EXPECT_EQ(get("IFACE_KB7.KB7_UB.MUX27_BYTE12.OUT_4_1"), 1);
  EXPECT_EQ(get("IFACE_KB7.KB7_UB.MUX27_BYTE3456.OUT_15_1"), 1);
  EXPECT_EQ(get("IFACE_KB7.COMM_FLT.B_NAME"), 0);

  // A download trigger edge on both reads sends nothing.
  for (const char* block : {"VQR_SDO_PT", "VQR_SDO_CT"}) {
    b_.set(v + block + ".DN_TRIG", 1);
    run_ms(200);
    b_.set(v + block + ".DN_TRIG", 0);
    run_ms(200);
  }
  EXPECT_EQ(relay_->requests().size(), 2u);

  // Silence: the values read 0 and the faults rise.
  run_ms(2200, false);
  EXPECT_EQ(get(v + "CALC_KW.MULTIPLY"), 0);
  EXPECT_EQ(get(v + "MPLY_KW.MULTIPLY"), 0);
  EXPECT_EQ(get("IFACE_VQR.COMM_FLT.B_NAME"), 1);
  EXPECT_EQ(get("IFACE_VQR.KW_FAULT.OR"), 1);
  EXPECT_EQ(get("IFACE_KB7.KW_FAULT.OR"), 1);
  EXPECT_EQ(get("IFACE_KB7.KB7_UB.MUX27_BYTE12.OUT_4_1"), 0);

  // On the bus: the two uploads to the relay, no download.
  std::vector<std::string> to_relay;
  const auto frames = captured();
  for (const auto& [id, data] : frames)
    if (id == std::to_string(0x605)) to_relay.push_back(data);
  ASSERT_FALSE(frames.empty());
  // Covers the whole run, so a download sent at any time would appear as an extra entry.
  EXPECT_EQ(to_relay, (std::vector<std::string>{"4009270100000000", "400e270100000000"}));
}

}  // namespace
