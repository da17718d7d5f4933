// The network-B unpack of the 20 ms dispatcher, the I/O gathers and the SYNC
// frames, over the pins they serve.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "executive/app_memory.h"
#include "executive/declare.h"
#include "executive/io_gather.h"
#include "executive/link.h"
#include "executive/master_clock.h"
#include "executive/net_b_unpack.h"
#include "host/kernel.h"
#include "platform/app_running.h"
#include "support/recording_port.h"

namespace {

// One flag and two 32-bit words for each of three messages, so RX_2_1 is the first four bytes of
// the second message and RX_2_2 its last four.
struct NodeStatus {
  static constexpr const char* type_name = "KO_NODE_STATUS";
  PinB RX_FLAG_1, RX_FLAG_2, RX_FLAG_3;
  PinI RX_1_1, RX_1_2, RX_2_1, RX_2_2, RX_3_1, RX_3_2;
  void pins(PinList& p) {
    p.in(RX_FLAG_1, "RX_FLAG_1");
    p.in(RX_FLAG_2, "RX_FLAG_2");
    p.in(RX_FLAG_3, "RX_FLAG_3");
    p.in(RX_1_1, "RX_1_1");
    p.in(RX_1_2, "RX_1_2");
    p.in(RX_2_1, "RX_2_1");
    p.in(RX_2_2, "RX_2_2");
    p.in(RX_3_1, "RX_3_1");
    p.in(RX_3_2, "RX_3_2");
  }
};

struct RawIn {
  static constexpr const char* type_name = "RAW_IN";
  PinI RAW_IN;
  void pins(PinList& p) { p.in(RAW_IN, "RAW_IN"); }
};

struct Readback {
  static constexpr const char* type_name = "READBACK";
  PinI READBACK;
  void pins(PinList& p) { p.in(READBACK, "READBACK"); }
};

struct Network {
  static constexpr const char* type_name = "CAN_NETWORK";
  PinI NMT_MSTR, SYNC_RATE, SYNC_ACC;
  void pins(PinList& p) {
    p.in(NMT_MSTR, "NMT_MSTR");
    p.in(SYNC_RATE, "SYNC_RATE");
    p.in(SYNC_ACC, "SYNC_ACC");
  }
};

struct Relay {
  static constexpr const char* type_name = "RELAY";
  PinB READBACK, DISPLAY;
  void pins(PinList& p) {
    p.in(READBACK, "READBACK");
    p.in(DISPLAY, "DISPLAY");
  }
};

// Pads to two digits: 7 gives "07" and 16 gives "16".
std::string nn(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// Numbers the blocks from 1, as "AI_1" or "BIN_01". The width must match the names that the
// lookups use, since "BIN_1" and "BIN_01" are different cells.
template <class T> void blocks(AppDecl& app, const char* sheet, const std::string& prefix, int count, bool two_digits) {
  SheetDecl& s = app.sheet(sheet);
  for (int i = 1; i <= count; ++i) s.block<T>(prefix + (two_digits ? nn(i) : std::to_string(i)), RateGroup::None);
}

// Declares the pins that the unpack and the gathers serve. The blocks have no pass and no rate
// group, so whatever changes their values is the code under test or the test itself.
void declare_io_app(AppDecl& app) {
  SheetDecl& can2 = app.sheet("CNFG_CAN2");
  for (const char* node : {"KO_NODE1_AIO", "KO_NODE2_AIO", "KO_NODE3_RTD_8C", "KO_NODE4_BI", "KO_NODE5_BO"})
    can2.block<NodeStatus>(node, RateGroup::None);
  can2.block<Network>("CAN2_NTW1", RateGroup::None);
  app.sheet("CNFG_CAN1").block<Network>("NETWORK1", RateGroup::None);
  app.sheet("CNFG_CAN3").block<Network>("NETWORK3", RateGroup::None);
  for (const char* sheet : {"KO1_AIO", "KO2_AIO"}) {
    blocks<RawIn>(app, sheet, "AI_", 8, false);
    blocks<Readback>(app, sheet, "AO_", 2, false);
  }
  blocks<RawIn>(app, "KO3_RTD", "RTD_", 8, false);
  blocks<RawIn>(app, "KO4_BI", "BIN_", 16, true);
  blocks<Readback>(app, "KO5_BO", "BOUT_", 16, true);
  blocks<Relay>(app, "VANTAT92_IO", "RELAY_", 8, true);
}

std::int32_t& pin(const std::string& name) {
  CellRef c{};
  // An unknown name throws and fails the test, so a typing error cannot end in a write through an
  // unset address.
  if (!find_cell(name, c)) throw std::out_of_range(name);
  return *static_cast<std::int32_t*>(c.address);
}

std::uint8_t* record(int n) { return exec_port.can.RxPdoBufferB + n * kRxPdoRecordBytes; }

// Marks the record as new with a 1 in its first byte and puts the data after it. Bytes beyond the
// given data keep what they held. The flag may go first because no task reads the buffer while the
// test fills it.
void receive(int n, std::vector<std::uint8_t> data) {
  std::uint8_t* r = record(n);
  r[0] = 1;
  for (std::size_t i = 0; i < data.size(); ++i) r[1 + i] = data[i];
}

// At namespace scope so that the hooks, which are lambdas without captures, can reach it. All
// hooks append to this one list, which makes the order between different kinds of call visible.
std::vector<std::string> calls;

class Exec2Io : public ::testing::Test {
 protected:
  void SetUp() override {
    host::reset_all();
    record_exec_port();
    calls.clear();
    auto decl = std::make_unique<AppDecl>();
    declare_io_app(*decl);
    ASSERT_TRUE(link_application(std::move(decl), {.allow_stubs = true}).ok());
    init_blk_ram();
    // The frames of the 40 and 80 ms groups begin in this 20 ms pass.
    R20_frame_count = 4;
    // These are full frames in 5 ms steps: 8 for 40 ms and 16 for 80 ms. The checks below show
    // where the first 20 ms of a frame end: counts of 5 and 13 still belong to them, 4 and 12 do
    // not.
    R40_frame_count = 8;
    R80_frame_count = 16;
  }
  void TearDown() override {
    record_exec_port();
    host::reset_all();
  }
};

TEST_F(Exec2Io, NodeMessagesAreTakenOnceAndDistributed) {
  receive(3, {0x34, 0x12, 0x78, 0x56});
  receive(1, {1, 0, 2, 0, 3, 0, 4, 0});
  // The last value, 0xFFFF, shows that a channel is not sign-extended: the pin must read 65535 and
  // not -1.
  receive(2, {5, 0, 6, 0, 7, 0, 0xFF, 0xFF});
  receive(5, {9, 0, 0, 0, 0, 0, 0, 0});
  receive(9, {0x10, 0, 0x20, 0, 0x30, 0, 0x40, 0});
  receive(10, {0x50, 0, 0x60, 0, 0x70, 0, 0x80, 0});
  receive(11, {0x01, 0x02, 0x03});
  receive(12, {0xA5, 0x01});
  for (int n : {0, 4, 8}) record(n)[0] = 1;  // not the dispatcher's
  record(6)[0] = 2;                          // only exactly 1 counts as new
  record(6)[1] = 0x77;
  net_b_unpack();

  EXPECT_EQ(pin("CNFG_CAN2.KO_NODE1_AIO.RX_FLAG_1"), 1);
  // The bytes 34 12 78 56 are taken low byte first. Record 3, not record 1, holds this node's
  // first message; the same four bytes also give the two readbacks, 0x1234 and 0x5678.
  EXPECT_EQ(pin("CNFG_CAN2.KO_NODE1_AIO.RX_1_1"), 0x56781234);
  EXPECT_EQ(pin("KO1_AIO.AO_1.READBACK"), 0x1234);
  EXPECT_EQ(pin("KO1_AIO.AO_2.READBACK"), 0x5678);
  const int ai[8] = {1, 2, 3, 4, 5, 6, 7, 0xFFFF};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(pin("KO1_AIO.AI_" + std::to_string(i + 1) + ".RAW_IN"), ai[i]) << i;
  EXPECT_EQ(pin("KO2_AIO.AI_1.RAW_IN"), 9);
  // Record 6 had the flag 2, so it was not taken: its message flag and channel stay 0, and the
  // record keeps its 2.
  EXPECT_EQ(pin("CNFG_CAN2.KO_NODE2_AIO.RX_FLAG_3"), 0);
  EXPECT_EQ(pin("KO2_AIO.AI_5.RAW_IN"), 0);
  EXPECT_EQ(record(6)[0], 2);
  EXPECT_EQ(pin("KO3_RTD.RTD_1.RAW_IN"), 0x10);
  EXPECT_EQ(pin("KO3_RTD.RTD_8.RAW_IN"), 0x80);
  // Each of the sixteen blocks gets the whole word, low byte first, and not a bit of its own.
  for (int k = 1; k <= 16; ++k) EXPECT_EQ(pin("KO4_BI.BIN_" + nn(k) + ".RAW_IN"), 0x030201) << k;
  // Here each block gets one bit, lowest first. 0xA5 is 1010 0101 in binary, which gives
  // 1,0,1,0,0,1,0,1, and the 0x01 after it sets the ninth.
  const int bout[16] = {1, 0, 1, 0, 0, 1, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0};
  for (int k = 1; k <= 16; ++k) EXPECT_EQ(pin("KO5_BO.BOUT_" + nn(k) + ".READBACK"), bout[k - 1]) << k;
  for (int n : {1, 2, 3, 5, 9, 10, 11, 12}) EXPECT_EQ(record(n)[0], 0) << n;
  for (int n : {0, 4, 8}) EXPECT_EQ(record(n)[0], 1) << n;

  // Later passes without new data write the same values again; the 40 and 80 ms
  // channels only in the pass that begins their group's frame.
  pin("CNFG_CAN2.KO_NODE1_AIO.RX_FLAG_1") = 0;
  // A value that none of the received data produces, so a pin that still reads -1 was not written.
  pin("KO1_AIO.AI_1.RAW_IN") = -1;
  pin("KO3_RTD.RTD_1.RAW_IN") = -1;
  pin("KO5_BO.BOUT_01.READBACK") = -1;
  R20_frame_count = 4;
  R40_frame_count = 4;
  R80_frame_count = 12;
  net_b_unpack();
  // The flag reports a new message and stays 0 without one, whereas the data pins are written
  // again from the kept record.
  EXPECT_EQ(pin("CNFG_CAN2.KO_NODE1_AIO.RX_FLAG_1"), 0);
  EXPECT_EQ(pin("KO1_AIO.AI_1.RAW_IN"), 1);
  EXPECT_EQ(pin("KO3_RTD.RTD_1.RAW_IN"), -1);
  EXPECT_EQ(pin("KO5_BO.BOUT_01.READBACK"), -1);
  R40_frame_count = 5;
  R80_frame_count = 13;
  net_b_unpack();
  EXPECT_EQ(pin("KO3_RTD.RTD_1.RAW_IN"), 0x10);
  EXPECT_EQ(pin("KO5_BO.BOUT_01.READBACK"), 1);
}

TEST_F(Exec2Io, TenMillisecondGatherOrder) {
  exec_port.board.ReadBooleanInput = [](std::int32_t input) {
    calls.push_back("in " + std::to_string(input));
    // Input 25 is the one that reads 1. It is the readback of relay 1, because the relays' inputs
    // begin at 24.
    return input == 25 ? std::int32_t{1} : std::int32_t{0};
  };
  exec_port.board.GatherVantaSrcRetReadback = [](std::int32_t c) { calls.push_back("rb " + std::to_string(c)); };
  exec_port.board.WriteVantaActOut = [](std::int32_t c, float v) {
    calls.push_back("act " + std::to_string(c) + " " + std::to_string(static_cast<int>(v)));
  };
  // Gives each channel a drive of its own, so "act 6 600" proves that channel 6 was written with
  // its own value.
  exec_port.board.VantaActDrive = [](std::int32_t c) { return 100.0f * static_cast<float>(c); };
  exec_port.board.WriteAnalogOut = [](std::int32_t o, float) { calls.push_back("ao " + std::to_string(o)); };
  exec_port.board.WriteBooleanOutput = [](std::int32_t r, std::int32_t s) {
    // Reads the pin at the moment the relay is written. A 1 here for relay 1 shows that its input
    // was stored before the output call. Relays count from 0 and blocks from 1, so relay 1 is
    // RELAY_02.
    calls.push_back("relay " + std::to_string(r) + " " + std::to_string(s) + " readback " +
                    std::to_string(pin("VANTAT92_IO.RELAY_" + nn(r + 1) + ".READBACK")));
  };
  pin("VANTAT92_IO.RELAY_02.DISPLAY") = 1;
  R10_iogather();
  std::vector<std::string> expected;
  // Inputs 1 to 19 come first and input 0 last, so this is not a plain count from 0.
  for (int c = 1; c < 20; ++c) expected.push_back("in " + std::to_string(c));
  expected.push_back("in 0");
  expected.insert(expected.end(), {"rb 6", "act 6 600", "rb 7", "act 7 700"});
  // Readback channels count from 0 and analog outputs from 1: channel 0 goes with output 1.
  for (int c = 0; c < 6; ++c) {
    expected.push_back("rb " + std::to_string(c));
    expected.push_back("ao " + std::to_string(c + 1));
  }
  for (int k = 0; k < 8; ++k) {
    expected.push_back("in " + std::to_string(24 + k));
    expected.push_back("relay " + std::to_string(k) + (k == 1 ? " 1 readback 1" : " 0 readback 0"));
  }
  EXPECT_EQ(calls, expected);
}

struct SyncCase {
  std::int32_t sync_rate;
  int sends_in_300ms;
};

void PrintTo(const SyncCase& c, std::ostream* os) { *os << "SYNC_RATE " << c.sync_rate; }

class Exec2Sync : public Exec2Io, public ::testing::WithParamInterface<SyncCase> {};

TEST_P(Exec2Sync, NetworkCPeriod) {
  pin("CNFG_CAN3.NETWORK3.NMT_MSTR") = 2;
  pin("CNFG_CAN3.NETWORK3.SYNC_RATE") = GetParam().sync_rate;
  // Thirty passes of 10 ms make the 300 ms of the case.
  for (int i = 0; i < 30; ++i) R10_iogather();
  EXPECT_EQ(recorded_count("CanOpenSendNmtNow 2"), GetParam().sends_in_300ms);
  EXPECT_EQ(recorded_count("CanOpenSendNmtNow 0"), 0);  // network A is not SYNC producer
}

// Each pass adds 10 to the accumulator, and reaching the rate sends a frame and clears it. With 11
// the sums are 10 and 20, so every second pass sends, 15 in all; with 25 the third pass sends at
// 30, which makes 10. A rate of 0 sends in every pass.
INSTANTIATE_TEST_SUITE_P(Rates, Exec2Sync,
                         ::testing::Values(SyncCase{0, 30}, SyncCase{10, 30}, SyncCase{11, 15}, SyncCase{25, 10},
                                           SyncCase{30, 10}));

TEST_F(Exec2Io, SyncOnlyWhileProducerAndTheAccumulatorIsKept) {
  pin("CNFG_CAN1.NETWORK1.NMT_MSTR") = 2;
  pin("CNFG_CAN2.CAN2_NTW1.NMT_MSTR") = 2;
  pin("CNFG_CAN3.NETWORK3.NMT_MSTR") = 2;
  pin("CNFG_CAN3.NETWORK3.SYNC_RATE") = 50;
  for (int i = 0; i < 3; ++i) R10_iogather();
  // Network B gets its frame from the 20 ms gather, the other two from the 10 ms gather. One call
  // here gives one frame on B, against three on A.
  R20_iogather();
  EXPECT_EQ(recorded_count("CanOpenSendNmtNow 0"), 3);
  EXPECT_EQ(recorded_count("CanOpenSendNmtNow 1"), 1);
  EXPECT_EQ(recorded_count("CanOpenSendNmtNow 2"), 0);
  // Three passes of 10 ms are short of the 50, so nothing was sent and the sum stays.
  EXPECT_EQ(pin("CNFG_CAN3.NETWORK3.SYNC_ACC"), 30);
  pin("CNFG_CAN3.NETWORK3.NMT_MSTR") = 1;
  // While the network is not producer the accumulator is neither advanced nor cleared.
  for (int i = 0; i < 5; ++i) R10_iogather();
  EXPECT_EQ(pin("CNFG_CAN3.NETWORK3.SYNC_ACC"), 30);
  // Producer again with a lower rate: the kept value sends at once.
  pin("CNFG_CAN3.NETWORK3.NMT_MSTR") = 2;
  pin("CNFG_CAN3.NETWORK3.SYNC_RATE") = 20;
  R10_iogather();
  EXPECT_EQ(recorded_count("CanOpenSendNmtNow 2"), 1);
  // The pass brings 30 to 40, which is over 20, and sends once. The accumulator then goes to 0:
  // the excess of 20 is dropped and not carried into the next period.
  EXPECT_EQ(pin("CNFG_CAN3.NETWORK3.SYNC_ACC"), 0);
}

}  // namespace
