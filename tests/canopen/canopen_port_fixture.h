// One CANopen port (port 0, network A's dictionary, node id 1, 500 kbit/s) on the
// host's simulated bus 0 in stepped mode, with a test node on the same bus.
#pragma once
#include <gtest/gtest.h>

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

class CanOpenPortTest : public ::testing::Test {
 protected:
  static constexpr std::uint16_t kRxSlots = 32;
  static constexpr std::uint16_t kTxSlots = 300;

  void SetUp() override {
    host::can_bus_reset();
    host::reset_all();
    VmeMasterController = 1;
    CANControllerMemory = {};
    images_ = {};
    for (CanOpenImage& im : images_) im.ControllerId = CANOPEN_NO_CONTROLLER;
    CanOpenImage& im = images_[0];
    im.ControllerId = 0;
    im.DriverMemory = &CANControllerMemory[0];
    im.TickPeriod = 10000;
    im.BaudRate = 500;
    im.NodeId = 1;
    im.Dictionary = CANOpenACommProfileArea.data();
    im.DictionarySize = CANOPEN_A_OD_SIZE;
    rx_.Attach(im.FifoParamsRx, kRxSlots, CANOPEN_RX_RECORD_SIZE);
    tx_.Attach(im.FifoParamsTx, kTxSlots, CANOPEN_TX_RECORD_BYTES);
    CanOpenInit(images_.data(), 1);
    node_ = host::can_test_node_add(0, 500'000);
  }

  void TearDown() override {
    host::can_bus_reset();
    host::reset_all();
    CanOpenInit(nullptr, 0);
    CanOpenDriverAttachGetCanOpenImageCallBack(nullptr);
    VmeMasterController = 0;
  }

  CanOpenImage& Image() { return images_[0]; }

  // A frame from the test node, moved on the bus at once.
  void FromNode(std::uint32_t cob_id, std::vector<std::uint8_t> data) {
    host::CanBusFrame f;
    f.id = cob_id;
    f.length = static_cast<std::uint8_t>(data.size());
    for (std::size_t i = 0; i < data.size(); ++i) f.data[i] = data[i];
    host::can_test_node_send(node_, f);
    host::can_bus_run();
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
