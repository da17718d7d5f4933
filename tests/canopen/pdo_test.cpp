/*
 * Checks when the CANopen stack sends, stores or drops PDOs, by comparing the frames a test node
 * records with the tables and buffers behind them. The two-port cases open both ports and let port
 * 0 produce the SYNC, while the single-port cases call the receive and SYNC functions directly to
 * watch countdowns and new-data flags. Settings made before opening shape the start-up state; a
 * COB-ID changed later needs the id table rebuilt. The last two cases work on plain data, without
 * opening a port.
 */
#include <gtest/gtest.h>

#include "canopen/canopen_nmt.h"
#include "canopen/canopen_pdo.h"
#include "canopen_stack_fixture.h"

namespace {

// Keeps the order of the input, so callers can match results by position with the calls that sent
// them.
std::vector<host::CanBusFrame> FramesWithId(const std::vector<host::CanBusFrame>& all, std::uint32_t id) {
  std::vector<host::CanBusFrame> out;
  for (const host::CanBusFrame& f : all) {
    if (f.id == id) out.push_back(f);
  }
  return out;
}

// A set CobIdSet carries the application's COB-ID through opening, so the presets must be made
// before OpenBoth. The defaults checked here are a base plus the node number: receive PDO 1 of
// node 1 gets 0x200 + 1 = 0x201, transmit PDO 4 of node 2 gets 0x480 + 2 = 0x482.
TEST_F(CanOpenTwoPortTest, StartUpGivesDefaultCobIdsButKeepsPresetOnes) {
  TxPdoCommunicationTableA[1].CobIdSet = 1;
  TxPdoCommunicationTableA[1].CobId = 0x80000290u;  // set by the application, invalid
  RxPdoCommunicationTableA[2].CobIdSet = 1;
  RxPdoCommunicationTableA[2].CobId = 0x222;
  OpenBoth();
  EXPECT_EQ(RxPdoCommunicationTableA[0].CobId, 0x201u);
  EXPECT_EQ(RxPdoCommunicationTableA[1].CobId, 0x301u);
  EXPECT_EQ(RxPdoCommunicationTableA[2].CobId, 0x222u);
  EXPECT_EQ(RxPdoCommunicationTableA[3].CobId, 0x501u);
  EXPECT_EQ(RxPdoCommunicationTableA[4].CobId, 0x80000000u);  // from 5 on: untouched
  EXPECT_EQ(TxPdoCommunicationTableA[0].CobId, 0x181u);
  EXPECT_EQ(TxPdoCommunicationTableA[1].CobId, 0x80000290u);
  EXPECT_EQ(TxPdoCommunicationTableB[3].CobId, 0x482u);

  // The invalid PDO is never sent, neither on demand nor on SYNC.
  CanOpenGoOperational(0);
  Cycle();
  Cycle();
  ASSERT_EQ(A().NmtState, NMT_OPERATIONAL);
  TxPdoCommunicationTableA[1].TransmissionType = 1;
  host::can_test_node_clear(node_);
  // The call answers 0 although nothing goes out, so silence has to be proved from the recorded
  // frames.
  EXPECT_EQ(CanOpenSendPdoNow(0, 2, 0), 0);
  for (int i = 0; i < 3; ++i) {
    SendCanOpenRtSyncObject(0);
    Cycle();
    Cycle();
  }
  host::can_bus_run();
  // 0x290 is what would appear if bit 31 of 0x80000290 were masked off and the PDO sent anyway.
  // The loop below catches the opposite slip, high bits reaching the bus, since standard CAN
  // identifiers end at 0x7FF.
  EXPECT_TRUE(FramesWithId(Seen(), 0x290).empty());
  for (const host::CanBusFrame& f : Seen()) EXPECT_LT(f.id, 0x800u);
}

TEST_F(CanOpenTwoPortTest, TypeThreeTransmitPdoGoesOutOnEveryThirdSync) {
  TxPdoCommunicationTableB[0].TransmissionType = 3;
  TxPdoCommunicationTableB[1].TransmissionType = 1;
  OpenBoth();
  CanOpenGoOperational(0);
  Cycle();
  Cycle();
  ASSERT_EQ(B().NmtState, NMT_OPERATIONAL);
  for (int i = 0; i < 8; ++i) COBFifoTx[0][i] = static_cast<std::uint8_t>(0x10 + i);

  std::vector<int> type3, type1;
  for (int sync = 1; sync <= 9; ++sync) {
    // Clearing before each SYNC ties a recorded frame to that one SYNC number.
    host::can_test_node_clear(node_);
    SendCanOpenRtSyncObject(0);  // port 0 is the SYNC producer
    Cycle();
    host::can_bus_run();
    if (!FramesWithId(Seen(), 0x182).empty()) type3.push_back(sync);
    if (!FramesWithId(Seen(), 0x282).empty()) type1.push_back(sync);
  }
  EXPECT_EQ(type3, (std::vector<int>{3, 6, 9}));
  EXPECT_EQ(type1.size(), 9u);

  // Data and length come from the mapping.
  host::can_test_node_clear(node_);
  // Nine SYNCs end on a full period of three, so three more must give exactly one further frame.
  for (int sync = 0; sync < 3; ++sync) {
    SendCanOpenRtSyncObject(0);
    Cycle();
  }
  host::can_bus_run();
  const auto pdo = FramesWithId(Seen(), 0x182);
  ASSERT_EQ(pdo.size(), 1u);
  EXPECT_EQ(pdo[0].length, 8);
  EXPECT_EQ(pdo[0].data[0], 0x10);
  EXPECT_EQ(pdo[0].data[7], 0x17);
}

TEST_F(CanOpenTwoPortTest, ACountdownAboveANewTypeIsLoweredAtTheNextSync) {
  TxPdoCommunicationTableA[0].TransmissionType = 10;
  OpenBoth();
  A().NmtState = NMT_OPERATIONAL;
  // Opening loads the countdown from the transmission type, so the 10 must be in the table before
  // OpenBoth.
  ASSERT_EQ(a_.tx[0].Countdown, 10);
  TxPdoCommunicationTableA[0].TransmissionType = 2;
  ProcessSyncReceive(&A());  // 10 -> 2, then 1
  EXPECT_EQ(a_.tx[0].Countdown, 1);
  host::can_test_node_clear(node_);
  // The countdown goes from 1 to 0, which sends the PDO and reloads the new type, 2.
  ProcessSyncReceive(&A());
  host::can_bus_run();
  EXPECT_EQ(FramesWithId(Seen(), 0x181).size(), 1u);
  EXPECT_EQ(a_.tx[0].Countdown, 2);
}

TEST_F(CanOpenTwoPortTest, SendPdoNowOnlyWhileOperationalWithOptionalLength) {
  OpenBoth();
  for (int i = 0; i < 8; ++i) COAFifoTx[2][i] = static_cast<std::uint8_t>(i + 1);
  host::can_test_node_clear(node_);
  EXPECT_EQ(CanOpenSendPdoNow(0, 3, 5), 0);  // pre-operational: nothing sent
  A().NmtState = NMT_OPERATIONAL;
  EXPECT_EQ(CanOpenSendPdoNow(0, 3, 5), 0);
  // Length 0 takes the mapped length, eight bytes here.
  EXPECT_EQ(CanOpenSendPdoNow(0, 3, 0), 0);
  EXPECT_EQ(CanOpenSendPdoNow(0, 3, 40), 0);  // at most eight bytes
  EXPECT_EQ(CanOpenSendPdoNow(0, 22, 0), 0);  // no such PDO
  EXPECT_EQ(CanOpenSendPdoNow(0, 0, 0), 0);
  // Of the calls here, only the one with an unknown port returns -1. A refused state or PDO number
  // returns 0 just like a sent frame, which is why the frames are counted below.
  EXPECT_EQ(CanOpenSendPdoNow(7, 3, 0), -1);
  host::can_bus_run();
  const auto got = FramesWithId(Seen(), 0x381);
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0].length, 5);
  EXPECT_EQ(got[0].data[4], 5);
  EXPECT_EQ(got[1].length, 8);
  EXPECT_EQ(got[2].length, 8);
  EXPECT_EQ(Seen().size(), 3u);

  // Port 1 receives port 0's transmit PDO 3 as its receive PDO 1 once that COB-ID
  // is in its table: asynchronous, stored at once, new-data flag raised.
  RxPdoCommunicationTableB[0].CobId = 0x381;
  // Received COB-IDs are looked up in a table built earlier, so a changed COB-ID needs this
  // rebuild before its frames are matched.
  b_.BuildIdTable(B());
  B().NmtState = NMT_OPERATIONAL;
  CanOpenSendPdoNow(0, 3, 0);
  Cycle();
  EXPECT_EQ(RxPdoBufferB[0].NewData, 1);
  EXPECT_EQ(RxPdoBufferB[0].Data[7], 8);
}

TEST_F(CanOpenPortTest, ReceivedPdosByTransmissionType) {
  CanOpenPortTables t;
  CanOpenGlobalsGuard guard;
  t.Attach(Image(), 6, 12, RxPdoBufferA.data(), 12, CallBackAHandler);
  ASSERT_EQ(CanOpenOpen(0), 0);
  Image().NmtState = NMT_OPERATIONAL;
  const std::uint8_t data[8] = {9, 8, 7, 6, 5, 4, 3, 2};

  struct Case {
    std::uint16_t pdo;
    std::uint8_t type;
    bool stored_at_once, flagged;
  };
  const Case cases[] = {
      {1, 254, true, true},    // asynchronous
      {2, 255, true, true},
      {3, 245, false, false},  // 241-251: dropped
      {4, 5, false, true},     // synchronous: slot filled, stored at the next SYNC
      {13, 5, false, false},   // synchronous beyond the descriptor's 12 slots: dropped
      {14, 254, true, true},   // asynchronous beyond them: stored like the others
  };
  for (const Case& c : cases) {
    RxPdoCommunicationTableA[c.pdo - 1].TransmissionType = c.type;
    RxPdoBufferA[c.pdo - 1] = RxPdoSlot{};
    ProcessReceivedPdo(&Image(), Image().RxPdoBuffers, c.pdo, data);
    // Byte 0 becomes 9 either by storing through the mapping or by filling the slot, because the
    // mapping points at the slot itself. A dropped PDO leaves the 0 of the fresh slot.
    EXPECT_EQ(RxPdoBufferA[c.pdo - 1].Data[0] == 9, c.stored_at_once || c.flagged) << c.pdo;
    EXPECT_EQ(RxPdoBufferA[c.pdo - 1].NewData, c.flagged ? 1 : 0) << c.pdo;
  }
  EXPECT_EQ(t.rx[3].Counter, 5);

  // The SYNC stores synchronous data into the mapped variables and clears the flag;
  // here the mapping points at the slot's own bytes.
  ProcessSyncReceive(&Image());
  EXPECT_EQ(RxPdoBufferA[3].NewData, 0);
  EXPECT_EQ(t.rx[3].Counter, 4);
}

TEST_F(CanOpenPortTest, SyncInPreOperationalDoesNothing) {
  CanOpenPortTables t;
  CanOpenGlobalsGuard guard;
  t.Attach(Image(), 6, 12, RxPdoBufferA.data(), 12, CallBackAHandler);
  TxPdoCommunicationTableA[0].TransmissionType = 1;
  RxPdoCommunicationTableA[0].TransmissionType = 1;
  ASSERT_EQ(CanOpenOpen(0), 0);
  const std::uint8_t data[8] = {1};
  Image().NmtState = NMT_OPERATIONAL;
  // Received while operational, this leaves a flagged slot with counter 1. An operational SYNC
  // would act on both; the pre-operational one must leave them as they are.
  ProcessReceivedPdo(&Image(), Image().RxPdoBuffers, 1, data);
  Image().NmtState = NMT_PRE_OPERATIONAL;
  host::can_bus_run();
  host::can_test_node_clear(node_);
  ProcessSyncReceive(&Image());
  host::can_bus_run();
  EXPECT_TRUE(NodeReceivedIds().empty());
  EXPECT_EQ(RxPdoBufferA[0].NewData, 1);
  EXPECT_EQ(t.rx[0].Counter, 1);
}

TEST(CanOpenIdTable, SortAndRepeatedSearch) {
  PdoIdEntry table[] = {{0x701, 1, 0}, {0x581, 2, 0}, {0x80, 3, 0}, {0x581, 4, 0}, {0x581, 5, 1}, {0xFFFFFFFF, 255, 255}};
  can_sort(6, table);
  for (int i = 0; i + 1 < 6; ++i) EXPECT_LE(table[i].CobId, table[i + 1].CobId);
  EXPECT_EQ(table[5].CobId, 0xFFFFFFFFu);
  // The cursor carries the search position from call to call, so each call goes on behind the last
  // match until 0xFFFF ends the loop. Entry 5 shares the COB-ID but has 1 as its third value and
  // is left out.
  std::uint16_t cursor = 0;
  std::vector<std::uint16_t> found;
  for (std::uint16_t p; (p = GetSameIndexFromPdoIdTable(&cursor, table, 0x581, 0, 6)) != 0xFFFF;) found.push_back(p);
  // The order among equal COB-IDs is not part of what is tested, so the results are sorted before
  // comparing.
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, (std::vector<std::uint16_t>{2, 4}));
  EXPECT_EQ(GetIndexFromPdoIdTable(table, 0x80, 0, 6), 3);
}

TEST(CanOpenPdoCallback, KindThreeRaisesTheSlotFlag) {
  CanOpenGlobalsGuard guard;
  RxPdoBufferC = {};
  // Slots count from 0 and PDO numbers from 1, so {3, 2} raises the flag of slot 1.
  const PdoNotice stored{3, 2}, other{1, 1}, beyond{3, 5};
  CallBackCHandler(&stored);
  CallBackCHandler(&other);
  CallBackCHandler(&beyond);  // port C has four slots
  EXPECT_EQ(RxPdoBufferC[1].NewData, 1);
  EXPECT_EQ(RxPdoBufferC[0].NewData, 0);
}

}  // namespace
