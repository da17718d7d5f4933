/*
 * Exercises the receive side and the life cycle of a CANopen port: how a frame is routed by NMT
 * state and COB-ID, how a port is found, opened and closed, and how many queued frames one cycle
 * handles. Apart from the routing table, the tests work on the fixture's image for port 0 with
 * node id 1. Frames come from a simulated bus node or from the port's own loop-back and wait in
 * the receive FIFO until CanOpen takes them. NMT state therefore changes in a cycle, not when a
 * command is sent.
 */
#include <gtest/gtest.h>

#include "canopen/canopen.h"
#include "canopen/canopen_dispatch.h"
#include "canopen/canopen_mscan.h"
#include "canopen/canopen_nmt.h"
#include "canopen_port_fixture.h"
#include "host/can_bus.h"

namespace {

using R = CanOpenRoute;

// States are the CANopen codes: 0 initialising, 127 pre-operational, 5 operational, 4 stopped. The
// node's own 0x705 is not treated as a heartbeat. In the operational state, identifiers that no
// other service claims, such as 0x606, go to the receive PDO route, while pre-operational ignores
// them.
TEST(CanOpenRouting, FramesGoByNmtStateAndCobId) {
  struct Case {
    std::uint8_t state;
    std::uint16_t cob;
    CanOpenRoute route;
  };
  // Node id 5 throughout.
  const Case cases[] = {
      {0, 0x000, R::StartUp},       {0, 0x185, R::StartUp},
      {127, 0x000, R::Nmt},         {127, 0x080, R::Sync},         {127, 0x100, R::Time},
      {127, 0x605, R::SdoServer},   {127, 0x606, R::Ignore},       {127, 0x580, R::SdoReply},
      {127, 0x5FF, R::SdoReply},    {127, 0x701, R::Heartbeat},    {127, 0x705, R::Ignore},
      {127, 0x7E4, R::Heartbeat},   {127, 0x205, R::Ignore},       {127, 0x185, R::Ignore},
      {5, 0x000, R::Nmt},           {5, 0x080, R::Sync},           {5, 0x100, R::Time},
      {5, 0x605, R::SdoServer},     {5, 0x585, R::SdoReply},       {5, 0x205, R::RxPdo},
      {5, 0x606, R::RxPdo},         {5, 0x705, R::RxPdo},          {5, 0x7E4, R::RxPdo},
      {5, 0x701, R::Heartbeat},     {5, 0x7FF, R::Heartbeat},
      {4, 0x000, R::Nmt},           {4, 0x080, R::Ignore},         {4, 0x605, R::Ignore},
      {4, 0x585, R::Ignore},        {4, 0x205, R::Ignore},         {4, 0x701, R::Heartbeat},
      {4, 0x705, R::Ignore},
      {3, 0x000, R::Ignore},        {200, 0x701, R::Ignore},
  };
  for (const Case& c : cases) {
    // The braces turn the byte into an int, as a stream would print std::uint8_t as a character.
    EXPECT_EQ(CanOpenRouteFrame(c.state, 5, c.cob), c.route)
        << "state " << int{c.state} << " cob 0x" << std::hex << c.cob;
  }
}

TEST_F(CanOpenPortTest, ReceivePdoNumberComesFromReceiveEntriesOfTheIdTable) {
  // The PDO number is the distance from 0x1400 plus one, so entry 0x1402 is PDO 3.
  const std::uint16_t rx3 = GetIndex2OdEntry(Image().Dictionary, 0x1402, Image().DictionarySize);
  const std::uint16_t tx1 = GetIndex2OdEntry(Image().Dictionary, 0x1800, Image().DictionarySize);
  // Each row holds a COB-ID, a dictionary position and a kind. A row yields a number only if its
  // kind is 1 and its position points to a receive communication entry, so 0x301 alone passes.
  PdoIdEntry table[] = {{0x181, tx1, 2}, {0x205, tx1, 1}, {0x301, rx3, 1}, {0x401, rx3, 0}};
  Image().IdTable = table;
  Image().IdTableSize = 4;
  EXPECT_EQ(CanOpenRxPdoNumber(&Image(), 0x301), 3);
  EXPECT_EQ(CanOpenRxPdoNumber(&Image(), 0x181), 0);  // transmit entry
  EXPECT_EQ(CanOpenRxPdoNumber(&Image(), 0x205), 0);  // receive kind, but not a 0x14xx entry
  EXPECT_EQ(CanOpenRxPdoNumber(&Image(), 0x401), 0);  // kind 0
  EXPECT_EQ(CanOpenRxPdoNumber(&Image(), 0x222), 0);  // absent
}

TEST_F(CanOpenPortTest, WithoutImagesEveryOperationIsRefused) {
  // Takes away the image the fixture bound, so each call by port number fails at the lookup.
  // CanVersion needs no image and still answers.
  CanOpenInit(nullptr, 0);
  EXPECT_EQ(GetCanOpenImage(0), nullptr);
  EXPECT_EQ(CanOpenOpen(0), -1);
  EXPECT_EQ(CanOpenClose(0), -1);
  EXPECT_EQ(CanOpen(0, 10), -1);
  EXPECT_EQ(CanOpenLatchRxMsgCount(0), -1);
  CanFrame f{};
  EXPECT_EQ(CanOpenSendNmtNow(0, 0x80, &f, 0), -1);
  EXPECT_EQ(CanVersion(), 3);
}

TEST_F(CanOpenPortTest, TheFirstImageWithTheControllerIdIsUsed) {
  // The copy carries the same controller id 0. Port 0 therefore matches twice and yields the first
  // image, and port 1 matches neither.
  images_[1] = images_[0];
  images_[1].NodeId = 9;
  CanOpenInit(images_.data(), 2);
  EXPECT_EQ(GetCanOpenImage(0), &images_[0]);
  EXPECT_EQ(GetCanOpenImage(1), nullptr);
}

TEST_F(CanOpenPortTest, OpenRefusesNodeIdsOutside1To127) {
  // 0 and 128 are the nearest values outside the range, and 255 is the largest the byte can hold.
  for (int id : {0, 128, 200, 255}) {
    Image().NodeId = static_cast<std::uint8_t>(id);
    EXPECT_EQ(CanOpenOpen(0), -1) << id;
    EXPECT_EQ(Image().Open, 0) << id;
  }
  // Running the bus lets any queued boot-up out, so an empty list proves that none was sent.
  host::can_bus_run();
  EXPECT_TRUE(host::can_test_node_received(node_).empty());
}

TEST_F(CanOpenPortTest, OpenFindsTheRangesSendsBootUpAndEntersPreOperational) {
  ASSERT_EQ(CanOpenOpen(0), 0);
  EXPECT_EQ(Image().Open, 1);
  EXPECT_EQ(Image().NmtState, NMT_PRE_OPERATIONAL);
  const OdEntry* od = Image().Dictionary;
  // The opening stores the dictionary position where each object range begins, here checked by
  // reading the index back.
  EXPECT_EQ(od[Image().PosSdoServer].Index, 0x1200);
  EXPECT_EQ(od[Image().PosSdoClient].Index, 0x1280);
  EXPECT_EQ(od[Image().PosRxPdoComm].Index, 0x1400);
  EXPECT_EQ(od[Image().PosRxPdoMap].Index, 0x1600);
  EXPECT_EQ(od[Image().PosTxPdoComm].Index, 0x1800);
  EXPECT_EQ(od[Image().PosTxPdoMap].Index, 0x1A00);
  EXPECT_NE(CANControllerMemory[0].State, 0);

  // The boot-up only waits in the controller until the bus runs. It is 0x700 plus node id 1, with
  // a single zero byte.
  host::can_bus_run();
  const auto got = host::can_test_node_received(node_);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].id, 0x701u);
  EXPECT_EQ(got[0].length, 1);
  EXPECT_EQ(got[0].data[0], 0);

  // Open again while the controller is open: refused, the port stays open.
  EXPECT_EQ(CanOpenOpen(0), -1);
  EXPECT_EQ(Image().Open, 1);

  EXPECT_EQ(CanOpenClose(0), 0);
  EXPECT_EQ(Image().Open, 0);
  EXPECT_EQ(CANControllerMemory[0].State, 0);
  EXPECT_EQ(CanOpen(0, 10), -1);
  EXPECT_EQ(CanOpenClose(0), -1);  // controller already closed
}

TEST_F(CanOpenPortTest, ASyncLimitsTheNextCycleToTheFramesBeforeIt) {
  ASSERT_EQ(CanOpenOpen(0), 0);
  for (std::uint32_t cob : {0x702u, 0x703u, 0x704u}) FromNode(cob, {5});
  EXPECT_EQ(FifoGetCount(&Image().FifoParamsRx), 3);

  CanFrame sync{};
  ASSERT_EQ(CanOpenSendNmtNow(0, 0x80, &sync, 0), 0);
  // The SYNC fixes the limit at the 3 frames already queued. The FIFO then holds those, the SYNC
  // and one later frame, 5 in all; the first cycle takes 3 and leaves 2, and the second, with the
  // limit back at kRxSlots, takes the rest.
  EXPECT_EQ(Image().RxDrainCount, 3);
  EXPECT_EQ(FifoGetCount(&Image().FifoParamsRx), 4);  // the SYNC, looped back
  FromNode(0x705, {5});                               // arrives after the SYNC

  ASSERT_EQ(CanOpen(0, 10), 0);
  EXPECT_EQ(FifoGetCount(&Image().FifoParamsRx), 2);
  EXPECT_EQ(Image().RxDrainCount, kRxSlots);
  ASSERT_EQ(CanOpen(0, 10), 0);
  EXPECT_EQ(FifoGetCount(&Image().FifoParamsRx), 0);
}

TEST_F(CanOpenPortTest, NmtCommandsApplyToThisNodeOrToAll) {
  ASSERT_EQ(CanOpenOpen(0), 0);
  ASSERT_EQ(CanOpen(0, 10), 0);  // from now on each cycle drains the whole FIFO
  struct Step {
    std::uint8_t command, node, expect;
  };
  const Step steps[] = {
      {1, 2, NMT_PRE_OPERATIONAL},  // for another node: ignored
      {1, 1, NMT_OPERATIONAL},      {0x80, 0, NMT_PRE_OPERATIONAL}, {2, 0, NMT_STOPPED},
      {0x80, 2, NMT_STOPPED},       {1, 0, NMT_OPERATIONAL},        {0x81, 1, NMT_INITIALISING},
      {0x55, 0, NMT_PRE_OPERATIONAL},  // a frame in state 0 runs the start-up
  };
  // The steps build on each other, each starting in the state the previous one left. Reset command
  // 0x81 leads to state 0, which is why the last step expects a start-up whatever its command
  // byte.
  for (const Step& s : steps) {
    FromNode(0, {s.command, s.node});
    ASSERT_EQ(CanOpen(0, 10), 0);
    EXPECT_EQ(Image().NmtState, s.expect) << "command " << int{s.command} << " node " << int{s.node};
  }
}

TEST_F(CanOpenPortTest, GoOperationalAlsoStartsTheControllersOwnDevice) {
  ASSERT_EQ(CanOpenOpen(0), 0);
  // The drain count starts at 0: the first cycle after opening takes no frame.
  CanOpenGoOperational(0);
  ASSERT_EQ(CanOpen(0, 10), 0);
  EXPECT_EQ(Image().NmtState, NMT_PRE_OPERATIONAL);
  ASSERT_EQ(CanOpen(0, 10), 0);
  EXPECT_EQ(Image().NmtState, NMT_OPERATIONAL);
  // Node 1 is the port's own id, so the looped-back command applies to it in the next cycle.
  CanOpenNodeGoPreOperational(0, 1);
  ASSERT_EQ(CanOpen(0, 10), 0);
  EXPECT_EQ(Image().NmtState, NMT_PRE_OPERATIONAL);
  EXPECT_EQ(Image().RxMsgCount, 0);  // own NMT frames are not counted as received
  host::can_bus_run();
  // The looped-back commands also went out on the bus: the boot-up first, then two NMT frames with
  // COB-ID 0.
  EXPECT_EQ(NodeReceivedIds(), (std::vector<std::uint32_t>{0x701, 0, 0}));
}

}  // namespace
