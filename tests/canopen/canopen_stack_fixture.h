// Two of our CANopen ports on one simulated bus: port 0 (network A's dictionary,
// node id 1, controller 0) and port 1 (network B's dictionary, node id 2,
// controller 1 moved onto bus 0), each with its timer, slot, COB-ID and
// monitored-node tables, plus the test node of CanOpenPortTest on the same bus.
// The dictionaries' objects are global; they are restored after every test.
#pragma once
#include <array>
#include <vector>

#include "canopen/canopen.h"
#include "canopen/canopen_pdo.h"
#include "canopen_port_fixture.h"

// Copies of every global object the tests change, put back on destruction.
class CanOpenGlobalsGuard {
 public:
  CanOpenGlobalsGuard()
      : rx_a_(RxPdoCommunicationTableA), rx_b_(RxPdoCommunicationTableB), tx_a_(TxPdoCommunicationTableA),
        tx_b_(TxPdoCommunicationTableB), rxm_a_(RxPdoMappingParmsA), txm_a_(TxPdoMappingParmsA),
        slots_a_(RxPdoBufferA), slots_b_(RxPdoBufferB), data_a_(COAFifoTx), data_b_(COBFifoTx), cs_a_(cSdoA),
        cs_b_(cSdoB), rs_a_(ResponseDataSdoA), rs_b_(ResponseDataSdoB), hb_a_(ProducerHeartbeatTimeA),
        hb_b_(ProducerHeartbeatTimeB) {}
  ~CanOpenGlobalsGuard() {
    RxPdoCommunicationTableA = rx_a_;
    RxPdoCommunicationTableB = rx_b_;
    TxPdoCommunicationTableA = tx_a_;
    TxPdoCommunicationTableB = tx_b_;
    RxPdoMappingParmsA = rxm_a_;
    TxPdoMappingParmsA = txm_a_;
    RxPdoBufferA = slots_a_;
    RxPdoBufferB = slots_b_;
    COAFifoTx = data_a_;
    COBFifoTx = data_b_;
    cSdoA = cs_a_;
    cSdoB = cs_b_;
    ResponseDataSdoA = rs_a_;
    ResponseDataSdoB = rs_b_;
    ProducerHeartbeatTimeA = hb_a_;
    ProducerHeartbeatTimeB = hb_b_;
  }

 private:
  decltype(RxPdoCommunicationTableA) rx_a_;
  decltype(RxPdoCommunicationTableB) rx_b_;
  decltype(TxPdoCommunicationTableA) tx_a_;
  decltype(TxPdoCommunicationTableB) tx_b_;
  decltype(RxPdoMappingParmsA) rxm_a_;
  decltype(TxPdoMappingParmsA) txm_a_;
  decltype(RxPdoBufferA) slots_a_;
  decltype(RxPdoBufferB) slots_b_;
  decltype(COAFifoTx) data_a_;
  decltype(COBFifoTx) data_b_;
  decltype(cSdoA) cs_a_;
  decltype(cSdoB) cs_b_;
  decltype(ResponseDataSdoA) rs_a_;
  decltype(ResponseDataSdoB) rs_b_;
  std::uint16_t hb_a_, hb_b_;
};

// The tables the set-up gives one port.
struct CanOpenPortTables {
  CanOpenTimerRecord timers{};
  TxPdoTimerArray tx_array{};
  std::array<TxPdoTimer, 32> tx{};
  RxPdoTimerArray rx_array{};
  std::array<RxPdoTimer, 32> rx{};
  RxPdoBufferArray slots{};
  std::vector<PdoIdEntry> ids;
  std::array<NmtErrCntrlRecord, 2> nodes{};
  std::array<NmtErrEntry, 3> list{};

  void Attach(CanOpenImage& im, std::uint8_t tx_count, std::uint8_t rx_count, RxPdoSlot* slot_storage,
              std::uint16_t slot_count, PdoCallbackFn callback) {
    tx_array = {tx_count, tx.data()};
    rx_array = {rx_count, rx.data()};
    timers.TxPdoTimers = &tx_array;
    timers.RxPdoTimers = &rx_array;
    slots = {slot_count, slot_storage};
    list = {NmtErrEntry{0, {0, 0}, &nodes[0]}, NmtErrEntry{1, {0, 0}, &nodes[1]},
            NmtErrEntry{0xFFFF, {0, 0}, nullptr}};
    im.Timers = &timers;
    im.RxPdoBuffers = &slots;
    im.HeartbeatConsumers = list.data();
    im.HeartbeatConsumerCount = 3;
    im.PdoCallback = callback;
  }

  // COB-ID table as the network reset builds it: SYNC, the client SDOs' replies
  // (client i + 1 listens to node i + 1) and every valid PDO, sorted.
  void BuildIdTable(CanOpenImage& im) {
    ids.clear();
    const OdEntry* od = im.Dictionary;
    for (std::uint16_t p = 0; p < im.DictionarySize; ++p) {
      const OdEntry& e = od[p];
      if (e.Index == 0x1005) ids.push_back({0x80, p, 0});
      if (e.Index >= 0x1280 && e.Index <= 0x129F) {
        ids.push_back({static_cast<SdoParameterRecord*>(e.Object)->CobIdServerToClient, p, 0});
      }
      if (e.DataType == OD_PDO_COMM) {
        const auto* rec = static_cast<const PdoCommunicationRecord*>(e.Object);
        if ((rec->CobId & 0x80000000u) == 0) {
          ids.push_back({rec->CobId & 0x7FF, p, static_cast<std::uint16_t>(e.Index < 0x1800 ? 1 : 2)});
        }
      }
    }
    ids.push_back({0xFFFFFFFFu, 255, 255});
    can_sort(static_cast<std::uint16_t>(ids.size()), ids.data());
    im.IdTable = ids.data();
    im.IdTableSize = static_cast<std::uint16_t>(ids.size());
  }
};

class CanOpenTwoPortTest : public CanOpenPortTest {
 protected:
  void SetUp() override {
    CanOpenPortTest::SetUp();
    CanOpenImage& b = images_[1];
    b.ControllerId = 1;
    b.DriverMemory = &CANControllerMemory[1];
    b.TickPeriod = 20000;
    b.BaudRate = 500;
    b.NodeId = 2;
    b.Dictionary = CANOpenBCommProfileArea.data();
    b.DictionarySize = CANOPEN_B_OD_SIZE;
    rx_b_.Attach(b.FifoParamsRx, kRxSlots, CANOPEN_RX_RECORD_SIZE);
    tx_b_.Attach(b.FifoParamsTx, kTxSlots, CANOPEN_TX_RECORD_BYTES);
    host::can_controller_attach(1, 0);
    CanOpenInit(images_.data(), 2);
    a_.Attach(images_[0], 6, 12, RxPdoBufferA.data(), 12, CallBackAHandler);
    b_.Attach(b, 8, 13, RxPdoBufferB.data(), 13, CallBackBHandler);
    // Each port watches the other's heartbeat.
    a_.nodes[0].CobId = 0x702;
    b_.nodes[0].CobId = 0x701;
  }

  void OpenBoth() {
    ASSERT_EQ(CanOpenOpen(0), 0);
    ASSERT_EQ(CanOpenOpen(1), 0);
    a_.BuildIdTable(images_[0]);
    b_.BuildIdTable(images_[1]);
    Cycle();  // the first cycle after opening takes no frame
    Cycle();
  }

  // Moves every frame on the bus, then runs both ports' receive cycles.
  void Cycle() {
    host::can_bus_run();
    CanOpen(0, 10);
    CanOpen(1, 20);
  }

  // Frames the test node has seen, as (COB-ID, data bytes).
  std::vector<host::CanBusFrame> Seen() { return host::can_test_node_received(node_); }

  CanOpenImage& A() { return images_[0]; }
  CanOpenImage& B() { return images_[1]; }

  CanOpenGlobalsGuard globals_;
  FifoStorage rx_b_, tx_b_;
  CanOpenPortTables a_, b_;
};
