#include <gtest/gtest.h>

#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "support/command.h"
#include "support/peers.h"
#include "canopen/canopen.h"
#include "canopen/canopen_mscan.h"
#include "canopen/canopen_nmt.h"
#include "canopen_port_fixture.h"
#include "host/board_regs.h"
#include "host/can_bus.h"
#include "host/console.h"
#include "host/kernel.h"

namespace {

CanFrame Frame(std::uint32_t cob, std::uint16_t length, std::uint8_t first = 0) {
  CanFrame f{};
  f.Id = CanIdWord(cob);
  f.Length = length;
  for (int i = 0; i < 8; ++i) f.Data[i] = static_cast<std::uint8_t>(first + i);
  return f;
}

TEST_F(CanOpenPortTest, TimingRegistersFollowTheBitRate) {
  const struct {
    std::uint16_t kbit;
    std::uint8_t btr0;
    std::uint32_t bus_rate;
  } cases[] = {{125, 0x97, 125'000}, {250, 0x8B, 250'000}, {500, 0x85, 500'000}, {1000, 0x82, 1'000'000},
               {800, 0x82, 1'000'000}};
  for (const auto& c : cases) {
    Image().BaudRate = c.kbit;
    ASSERT_EQ(CanOpenOpen(0), 0);
    const MSCANControllerBlock& b = CANControllerMemory[0];
    EXPECT_EQ(b.CANBTR0, c.btr0) << c.kbit;
    EXPECT_EQ(b.CANBTR1, 0x4F);
    EXPECT_EQ(b.RegisterBase, 0x80001300u);
    EXPECT_EQ(b.CANCTL0, 0x08);
    EXPECT_EQ(b.CANCTL1, 0xC0);
    EXPECT_EQ(b.CANRIER, 0x69);
    EXPECT_EQ(host::can_controller_bit_rate(0), c.bus_rate) << c.kbit;
    ASSERT_EQ(CanOpenClose(0), 0);
  }
}

TEST_F(CanOpenPortTest, ANodeAtAnotherRateNeitherSendsNorReceives) {
  Image().BaudRate = 250;  // the bus runs at 500 kbit/s
  ASSERT_EQ(CanOpenOpen(0), 0);
  FromNode(0x702, {1});
  EXPECT_EQ(host::can_bus_frame_count(0), 1u);  // the node's frame only
  EXPECT_EQ(Image().RxMsgCount, 0);
  EXPECT_TRUE(host::can_test_node_received(node_).empty());  // no boot-up

  host::can_bus_set_bit_rate(0, 250'000);
  const int slow = host::can_test_node_add(0, 250'000);
  host::can_bus_run();
  ASSERT_EQ(host::can_test_node_received(slow).size(), 1u);  // the boot-up, now
  EXPECT_EQ(host::can_test_node_received(slow)[0].id, 0x701u);
}

TEST_F(CanOpenPortTest, OnlyStandardDataFramesPassTheFilter) {
  ASSERT_EQ(CanOpenOpen(0), 0);
  host::CanBusFrame ext;
  ext.id = 0x702;
  ext.extended = true;
  host::CanBusFrame rtr;
  rtr.id = 0x702;
  rtr.remote = true;
  host::CanBusFrame std_frame;
  std_frame.id = 0x7FF;
  std_frame.length = 8;
  for (const auto& f : {ext, rtr, std_frame}) host::can_test_node_send(node_, f);
  host::can_bus_run();
  EXPECT_EQ(Image().RxMsgCount, 1);
  EXPECT_EQ(Image().NumBytes, 1 + 8);  // the boot-up sent, the frame received
}

TEST_F(CanOpenPortTest, LoopBackAndCounting) {
  ASSERT_EQ(CanOpenOpen(0), 0);  // boot-up: one frame sent
  EXPECT_EQ(Image().NumIrq, 1);
  EXPECT_EQ(Image().NumBytes, 1);

  CanFrame sync = Frame(0, 0);
  ASSERT_EQ(CanOpenSendNmtNow(0, 0x80, &sync, 0), 0);
  EXPECT_EQ(Image().NumIrq, 2);  // once, by the loop-back
  EXPECT_EQ(Image().RxMsgCount, 0);
  EXPECT_EQ(FifoGetCount(&Image().FifoParamsRx), 1);

  const CanFrame pdo = Frame(0x181, 8);
  CanOpenDriverTxRequest(0, &pdo);
  EXPECT_EQ(Image().NumIrq, 3);
  EXPECT_EQ(Image().NumBytes, 9);
  EXPECT_EQ(FifoGetCount(&Image().FifoParamsRx), 1);

  FromNode(0x702, {1, 2, 3});
  EXPECT_EQ(Image().RxMsgCount, 1);
  EXPECT_EQ(Image().NumBytes, 12);
  // The controller offers its buffers in load order (equal priority bytes).
  EXPECT_EQ(NodeReceivedIds(), (std::vector<std::uint32_t>{0x701, 0x080, 0x181}));

  // Without the master flag nothing leaves the port and nothing comes back.
  VmeMasterController = 0;
  CanOpenSendNmtNow(0, 0x80, &sync, 0);
  CanOpenDriverTxRequest(0, &pdo);
  host::can_bus_run();
  EXPECT_EQ(Image().NumIrq, 4);
  EXPECT_EQ(FifoGetCount(&Image().FifoParamsRx), 2);
  EXPECT_EQ(host::can_test_node_received(node_).size(), 3u);
}

TEST_F(CanOpenPortTest, ReceiveFifoOverflowIsCounted) {
  ASSERT_EQ(CanOpenOpen(0), 0);
  for (int i = 0; i < kRxSlots + 2; ++i) FromNode(0x702, {0});
  EXPECT_EQ(FifoGetCount(&Image().FifoParamsRx), kRxSlots - 1);
  EXPECT_EQ(Image().RxOverFlowCounter, 3);
  EXPECT_EQ(Image().RxMsgCount, kRxSlots + 2);
}

TEST_F(CanOpenPortTest, QueuedFramesLeaveInOrderBehindRisingPriorities) {
  ASSERT_EQ(CanOpenOpen(0), 0);
  host::can_bus_run();
  host::can_test_node_clear(node_);
  // Three frames fill the buffers, the rest queue in the transmit FIFO; identifiers
  // descend so that arbitration by identifier alone would reverse them.
  for (std::uint32_t i = 0; i < 8; ++i) {
    const CanFrame f = Frame(0x380 - i, 1);
    CanOpenDriverTxRequest(0, &f);
  }
  EXPECT_EQ(FifoGetCount(&Image().FifoParamsTx), 5);
  host::can_bus_run();
  EXPECT_EQ(NodeReceivedIds(),
            (std::vector<std::uint32_t>{0x380, 0x37F, 0x37E, 0x37D, 0x37C, 0x37B, 0x37A, 0x379}));
  EXPECT_EQ(FifoGetCount(&Image().FifoParamsTx), 0);
}

TEST_F(CanOpenPortTest, TheFeedStopsAt250UntilAllBuffersHaveDrained) {
  ASSERT_EQ(CanOpenOpen(0), 0);
  host::can_bus_run();
  const CanFrame busy = Frame(0x181, 1);
  CanOpenDriverTxRequest(0, &busy);  // one buffer stays loaded: CANTFLG is not 7
  std::uint8_t msg[32] = {};
  msg[0] = 0x30;  // COB-ID 0x180
  for (int i = 0; i < 260; ++i) CanOpenHandlerTxPush(0, msg);

  std::uint8_t out[32];
  int key = host::int_lock();
  for (int i = 1; i <= 250; ++i) {
    ASSERT_EQ(CanOpenHandlerTxPop(0, out), 1) << i;
    EXPECT_EQ(out[25], i);
  }
  EXPECT_EQ(CanOpenHandlerTxPop(0, out), 0);
  EXPECT_EQ(CanOpenHandlerTxPop(0, out), 0);
  host::int_unlock(key);
  EXPECT_EQ(FifoGetCount(&Image().FifoParamsTx), 10);

  // The loaded frame leaves, all buffers are empty, the count restarts at 1.
  ASSERT_TRUE(host::can_bus_step(0));
  EXPECT_EQ(host::can_controller_tx_priorities(0), (std::vector<int>{1, -1, -1}));
  EXPECT_EQ(FifoGetCount(&Image().FifoParamsTx), 9);
}

TEST_F(CanOpenPortTest, Pdo0x200CarriesTheSyncTimeStamp) {
  Image().BaudRate = 125;
  host::can_bus_set_bit_rate(0, 125'000);
  const int slow = host::can_test_node_add(0, 125'000);
  ASSERT_EQ(CanOpenOpen(0), 0);  // the boot-up waits in a buffer
  host::board_reg_poke(CAN_SYNC_TIMER_REGISTER - host::kBoardRegBase, 16, 2000);
  std::uint8_t sync[32] = {0x10};
  std::uint8_t pdo[32] = {0x40};
  pdo[8] = 0x11;
  pdo[16] = 0xAA;  // data bytes 4-7 are replaced
  pdo[21] = 0xBB;
  const int key = host::int_lock();
  CanOpenHandlerTxPush(0, sync);
  CanOpenHandlerTxPush(0, pdo);
  host::int_unlock(key);
  host::can_bus_run();  // each freed buffer pulls the next queued frame
  EXPECT_EQ(Image().SyncTimeStamp, 1000);
  const auto frames = host::can_test_node_received(slow);
  ASSERT_EQ(frames.size(), 3u);
  EXPECT_EQ(frames[1].id, 0x080u);
  EXPECT_EQ(frames[2].id, 0x200u);
  EXPECT_EQ(frames[2].data[0], 0x11);
  EXPECT_EQ(frames[2].data[4] | frames[2].data[5] << 8, 1000 + 8 * 51);
  EXPECT_EQ(frames[2].data[6], 0);
  EXPECT_EQ(frames[2].data[7], 0);
}

TEST_F(CanOpenPortTest, ErrorPassiveCountsAndBusOffLatchesUntilTheNextPop) {
  ASSERT_EQ(CanOpenOpen(0), 0);
  host::can_bus_run();
  host::can_test_node_clear(node_);

  host::can_bus_set_error_state(0, 2, 0);  // receiver error passive
  EXPECT_EQ(Image().Errors, 1);
  EXPECT_EQ(Image().BusOff, 0);
  host::can_bus_set_error_state(0, 1, 0);  // back to warning: leaves error passive
  EXPECT_EQ(Image().Errors, 2);
  host::can_bus_set_error_state(0, 1, 1);  // warning only: no interrupt
  EXPECT_EQ(Image().Errors, 2);
  ASSERT_EQ(CanOpen(0, 10), 0);
  EXPECT_EQ(Image().RxStatusFlags, 1);
  EXPECT_EQ(Image().TxStatusFlags, 1);

  host::can_bus_set_error_state(0, 3, 3);
  EXPECT_EQ(Image().Errors, 3);
  EXPECT_EQ(Image().BusOff, 1);
  const CanFrame pdo = Frame(0x181, 2);
  CanOpenDriverTxRequest(0, &pdo);
  FromNode(0x702, {0});
  EXPECT_TRUE(NodeReceivedIds().empty());  // bus-off: nothing in, nothing out
  EXPECT_EQ(Image().RxMsgCount, 0);
  ASSERT_EQ(CanOpen(0, 10), 0);
  EXPECT_EQ(Image().TxStatusFlags, 3);

  host::can_bus_set_error_state(0, 0, 0);
  EXPECT_EQ(Image().Errors, 4);
  EXPECT_EQ(Image().BusOff, 1);
  host::can_bus_run();  // the held frame leaves; the freed buffer asks for more
  EXPECT_EQ(NodeReceivedIds(), (std::vector<std::uint32_t>{0x181}));
  EXPECT_EQ(Image().BusOff, 0);
}

TEST_F(CanOpenPortTest, ControllerIdOutsideTheBoardIsRefused) {
  Image().ControllerId = 7;
  EXPECT_EQ(CanOpenOpen(7), -1);
  EXPECT_EQ(Image().Open, 0);
  ASSERT_FALSE(host::log_lines().empty());
  EXPECT_EQ(host::log_lines().back(), "CanOpenDriverOpen - ControllerId invalid");

  // A port without a controller of its own queues its frames in the transmit FIFO.
  Image().RemotePort = 1;
  ASSERT_EQ(CanOpenOpen(7), 0);
  EXPECT_EQ(FifoGetCount(&Image().FifoParamsTx), 1);  // the boot-up
  EXPECT_EQ(Image().NumIrq, 0);
  EXPECT_EQ(CanOpenClose(7), 0);
}

// The traffic of a short run, written as pcap and read back by an independent
// decoder with its CANopen dissector.
TEST_F(CanOpenPortTest, CaptureDecodesAsCanOpen) {
  REQUIRE_PEER("command -v tshark", "tshark", "tshark");
  const std::string path =
      (std::filesystem::temp_directory_path() / ("canopen_capture_" + std::to_string(::getpid()) + ".pcap")).string();
  ASSERT_TRUE(host::can_bus_capture_start(0, path));
  ASSERT_EQ(CanOpenOpen(0), 0);  // boot-up 0x701
  CanOpenGoOperational(0);       // NMT 0x000
  CanFrame sync{};
  CanOpenSendNmtNow(0, 0x80, &sync, 0);  // SYNC 0x080
  const CanFrame pdo = Frame(0x181, 8);
  CanOpenDriverTxRequest(0, &pdo);  // TPDO1 0x181
  FromNode(0x702, {5});             // heartbeat of node 2
  FromNode(0x601, {0x40, 0x17, 0x10, 0, 0, 0, 0, 0});
  host::can_bus_run();
  host::can_bus_capture_stop(0);

  const std::string cmd = "tshark -r " + path +
                          " -d can.subdissector,canopen -T fields -E separator=, -e canopen.cob_id"
                          " -e canopen.function_code 2>/dev/null";
  const test_support::CommandOutput r = test_support::run_command(cmd);
  ASSERT_EQ(r.status, 0);
  const std::vector<std::string> lines = r.lines();
  std::filesystem::remove(path);
  ASSERT_EQ(lines.size(), 6u);
  const char* cob[] = {"0x00000701", "0x00000000", "0x00000080", "0x00000181", "0x00000702", "0x00000601"};
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i].substr(0, lines[i].find(',')), cob[i]) << lines[i];
  }
}

}  // namespace
