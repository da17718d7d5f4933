// One CANopen port (port 0, network A's dictionary, node id 1, 500 kbit/s) on the
// host's simulated bus 0 in stepped mode, with a test node on the same bus.
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "canopen/canopen.h"
#include "canopen/canopen_mscan.h"
#include "host/can_bus.h"
#include "host/platform_services.h"

struct FifoStorage {
  std::vector<std::uint8_t> bytes;
  std::vector<std::uint8_t*> slots;
  void Attach(Fifo& fifo, std::uint16_t slot_count, std::uint16_t record_size) {
    bytes.assign(static_cast<std::size_t>(slot_count) * record_size, 0);
    slots.assign(slot_count, nullptr);
    fifo = Fifo{};
    fifo.Buffer = bytes.data();
    fifo.SlotTable = slots.data();
    fifo.SlotCount = slot_count;
    fifo.RecordSize = record_size;
  }
};

// Port 0 on bus 0 as described above, the FIFOs in rx and tx, and a test node
// on the same bus (answered).
inline int canopen_test_port_open(std::array<CanOpenImage, 3>& images, FifoStorage& rx, FifoStorage& tx,
                                  std::uint16_t rx_slots, std::uint16_t tx_slots) {
  host::can_bus_reset();
  host::reset_all();
  VmeMasterController = 1;
  CANControllerMemory = {};
  images = {};
  for (CanOpenImage& im : images) im.ControllerId = CANOPEN_NO_CONTROLLER;
  CanOpenImage& im = images[0];
  im.ControllerId = 0;
  im.DriverMemory = &CANControllerMemory[0];
  im.TickPeriod = 10000;
  im.BaudRate = 500;
  im.NodeId = 1;
  im.Dictionary = CANOpenACommProfileArea.data();
  im.DictionarySize = CANOPEN_A_OD_SIZE;
  rx.Attach(im.FifoParamsRx, rx_slots, CANOPEN_RX_RECORD_SIZE);
  tx.Attach(im.FifoParamsTx, tx_slots, CANOPEN_TX_RECORD_BYTES);
  CanOpenInit(images.data(), 1);
  return host::can_test_node_add(0, 500'000);
}

inline void canopen_test_port_close() {
  host::can_bus_reset();
  host::reset_all();
  CanOpenInit(nullptr, 0);
  CanOpenDriverAttachGetCanOpenImageCallBack(nullptr);
  VmeMasterController = 0;
}

// A frame from the test node, moved on the bus at once.
inline void canopen_test_node_send(int node, std::uint32_t cob_id, const std::uint8_t* data, std::size_t n) {
  host::CanBusFrame f;
  f.id = cob_id;
  f.length = static_cast<std::uint8_t>(n);
  for (std::size_t i = 0; i < n; ++i) f.data[i] = data[i];
  host::can_test_node_send(node, f);
  host::can_bus_run();
}

class CanOpenPortTest : public ::testing::Test {
 protected:
  static constexpr std::uint16_t kRxSlots = 32;
  static constexpr std::uint16_t kTxSlots = 300;

  void SetUp() override { node_ = canopen_test_port_open(images_, rx_, tx_, kRxSlots, kTxSlots); }

  void TearDown() override { canopen_test_port_close(); }

  CanOpenImage& Image() { return images_[0]; }

  // A frame from the test node, moved on the bus at once.
  void FromNode(std::uint32_t cob_id, std::vector<std::uint8_t> data) {
    canopen_test_node_send(node_, cob_id, data.data(), data.size());
  }

  std::vector<std::uint32_t> NodeReceivedIds() {
    std::vector<std::uint32_t> ids;
    for (const host::CanBusFrame& f : host::can_test_node_received(node_)) ids.push_back(f.id);
    return ids;
  }

  std::array<CanOpenImage, 3> images_{};
  FifoStorage rx_, tx_;
  int node_ = -1;
};
