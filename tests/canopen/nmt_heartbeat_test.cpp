/*
 * Tests the NMT side of a port: producing heartbeats, counting those of other nodes, following
 * state commands and announcing a boot-up after a reset. CanOpenProcessTimers advances a port by
 * one tick period, while CanOpen, or Cycle for both ports, handles received frames. Frames travel
 * only when host::can_bus_run steps the bus, so a check on received frames has to come after it.
 * Opening a port also puts a boot-up on the bus under the heartbeat's COB-ID, so tests flush and
 * clear it before they look for heartbeats.
 */
#include <gtest/gtest.h>

#include "canopen/canopen_nmt.h"
#include "canopen_stack_fixture.h"

namespace {

// Passes (of the port's tick period) on which a heartbeat left port 0.
std::vector<int> HeartbeatPasses(int node, int passes) {
  std::vector<int> sent;
  for (int pass = 1; pass <= passes; ++pass) {
    // Clearing before each pass ties a received frame to that pass. 0x701 is 0x700 plus node id 1.
    host::can_test_node_clear(node);
    EXPECT_EQ(CanOpenProcessTimers(0), 0);
    host::can_bus_run();
    for (const host::CanBusFrame& f : host::can_test_node_received(node)) {
      if (f.id == 0x701) sent.push_back(pass);
    }
  }
  return sent;
}

TEST_F(CanOpenTwoPortTest, HeartbeatGoesOutOnThePassAtOrAfterTheProducerTime) {
  ASSERT_EQ(CanOpenOpen(0), 0);
  host::can_bus_run();
  struct Case {
    std::uint16_t time_ms;
    int passes;
    std::vector<int> expect;
  };
  // Elapsed time restarts from zero after a heartbeat and the excess is dropped. At 15 ms, pass 2
  // reaches 20 ms and sends; carrying the spare 5 ms over would give passes 2, 3, 5 and 6 instead.
  // A producer time of 0 sends nothing.
  const Case cases[] = {
      {15, 6, {2, 4, 6}},  // 10 ms passes: every second pass
      {10, 3, {1, 2, 3}},
      {0, 5, {}},
      {1000, 200, {100, 200}},
  };
  for (const Case& c : cases) {
    ProducerHeartbeatTimeA = c.time_ms;
    // The counter outlives a case, so without this a case could start part-way through its period.
    a_.timers.HeartbeatElapsed = 0;
    EXPECT_EQ(HeartbeatPasses(node_, c.passes), c.expect) << c.time_ms << " ms";
  }
}

TEST_F(CanOpenTwoPortTest, HeartbeatCarriesTheStateAndStateChangesKeepTheElapsedTime) {
  ASSERT_EQ(CanOpenOpen(0), 0);
  host::can_bus_run();
  ProducerHeartbeatTimeA = 20;
  auto heartbeat_after_two_passes = [&] {
    host::can_test_node_clear(node_);
    CanOpenProcessTimers(0);
    CanOpenProcessTimers(0);
    host::can_bus_run();
    const auto seen = Seen();
    // Exactly one single-byte frame counts. The result -1 cannot be mistaken for a state, because
    // a data byte is 0 to 255.
    return seen.size() == 1 && seen[0].id == 0x701 && seen[0].length == 1 ? int{seen[0].data[0]} : -1;
  };
  EXPECT_EQ(heartbeat_after_two_passes(), 127);
  CanOpenProcessTimers(0);  // 10 ms elapsed
  A().NmtState = NMT_OPERATIONAL;
  host::can_bus_run();
  // Drops whatever has arrived so far, so the one frame expected below must come from the second
  // pass.
  host::can_test_node_clear(node_);
  CanOpenProcessTimers(0);  // 20 ms: sent although the state changed in between
  host::can_bus_run();
  ASSERT_EQ(Seen().size(), 1u);
  EXPECT_EQ(Seen()[0].data[0], 5);
  A().NmtState = NMT_STOPPED;
  EXPECT_EQ(heartbeat_after_two_passes(), 4);

  CanOpenClose(0);
  EXPECT_EQ(CanOpenProcessTimers(0), -1);
  // A port number that was not set up answers like the closed port.
  EXPECT_EQ(CanOpenProcessTimers(3), -1);
}

TEST_F(CanOpenTwoPortTest, TwoNodesFollowTheMastersNmtCommandsAndCountEachOthersHeartbeats) {
  OpenBoth();
  // Each port counted the other's boot-up (the bus moves frames only when stepped).
  EXPECT_EQ(a_.nodes[0].HeartbeatCount, 1);
  // The boot-up is a heartbeat frame with state 0, so the same frame raised both counts.
  EXPECT_EQ(a_.nodes[0].BootUpCount, 1);
  EXPECT_EQ(b_.nodes[0].BootUpCount, 1);

  // Cycle steps the bus before the ports run, so whatever a port sends while handling a frame
  // reaches the other port in the next Cycle. Hence the pairs of Cycle calls.
  CanOpenGoOperational(0);  // start all: node 2 and, by loop-back, our own device
  Cycle();
  Cycle();
  EXPECT_EQ(A().NmtState, NMT_OPERATIONAL);
  EXPECT_EQ(B().NmtState, NMT_OPERATIONAL);

  CanOpenNodeGoPreOperational(0, 2);
  Cycle();
  Cycle();
  EXPECT_EQ(A().NmtState, NMT_OPERATIONAL);
  EXPECT_EQ(B().NmtState, NMT_PRE_OPERATIONAL);

  // Heartbeat of node 2 in pre-operational: only the heartbeat count rises.
  ProducerHeartbeatTimeB = 20;
  // One pass is enough because port 1 ticks every 20 ms, which equals the producer time.
  CanOpenProcessTimers(1);
  Cycle();
  EXPECT_EQ(a_.nodes[0].HeartbeatCount, 2);
  EXPECT_EQ(a_.nodes[0].BootUpCount, 1);

  // Stop, restart one node, reset communication.
  CanOpenNodeGoOperational(0, 2);
  Cycle();
  Cycle();
  EXPECT_EQ(B().NmtState, NMT_OPERATIONAL);
  // Byte 0 is the command, 0x82 for reset communication, and byte 1 the addressed node.
  CanFrame reset{};
  reset.Data[0] = 0x82;
  reset.Data[1] = 2;
  ASSERT_EQ(CanOpenSendNmtNow(0, 0, &reset, 2), 0);
  Cycle();
  Cycle();
  EXPECT_EQ(B().NmtState, NMT_PRE_OPERATIONAL);
  EXPECT_EQ(A().NmtState, NMT_OPERATIONAL);  // addressed to node 2 only
  EXPECT_EQ(a_.nodes[0].BootUpCount, 2);     // the reset's boot-up
  // First boot-up, one heartbeat, second boot-up.
  EXPECT_EQ(a_.nodes[0].HeartbeatCount, 3);
}

TEST_F(CanOpenPortTest, HeartbeatConsumerCountsListedNodesOnly) {
  NmtErrCntrlRecord n1{0, 0, {0, 0}, 0x705}, n2{0, 0, {0, 0}, 0x706};
  // The entry with 0xFFFF and no record ends the list, and the count of 3 includes it.
  NmtErrEntry list[] = {{0, {0, 0}, &n1}, {1, {0, 0}, &n2}, {0xFFFF, {0, 0}, nullptr}};
  Image().HeartbeatConsumers = list;
  Image().HeartbeatConsumerCount = 3;
  const std::uint8_t boot_up[8] = {0}, operational[8] = {5}, wrap[8] = {127};
  ProcessSlaveNmtErrorContrlMsg(&Image(), 0x705, boot_up);
  ProcessSlaveNmtErrorContrlMsg(&Image(), 0x705, operational);
  ProcessSlaveNmtErrorContrlMsg(&Image(), 0x707, boot_up);  // unlisted
  EXPECT_EQ(n1.HeartbeatCount, 2);
  EXPECT_EQ(n1.BootUpCount, 1);
  EXPECT_EQ(n2.HeartbeatCount, 0);
  // The count has eight bits, so 255 plus one gives 0.
  n1.HeartbeatCount = 255;
  ProcessSlaveNmtErrorContrlMsg(&Image(), 0x705, wrap);
  EXPECT_EQ(n1.HeartbeatCount, 0);  // wraps
  // The count bounds the walk even without an end entry.
  Image().HeartbeatConsumerCount = 1;
  // 0x706 is listed, but second, and a count of 1 stops the walk before it.
  ProcessSlaveNmtErrorContrlMsg(&Image(), 0x706, boot_up);
  EXPECT_EQ(n2.HeartbeatCount, 0);
}

TEST_F(CanOpenPortTest, ResetNodeSendsBootUpAtOnceInPreOperationalElseAtTheNextPass) {
  ASSERT_EQ(CanOpenOpen(0), 0);
  // The first cycle after opening takes no frame, so it is spent here and the reset below is
  // handled by the next one.
  ASSERT_EQ(CanOpen(0, 10), 0);
  host::can_bus_run();
  host::can_test_node_clear(node_);

  FromNode(0, {0x81, 1});
  ASSERT_EQ(CanOpen(0, 10), 0);
  host::can_bus_run();
  EXPECT_EQ(NodeReceivedIds(), (std::vector<std::uint32_t>{0x701}));
  EXPECT_EQ(Image().NmtState, NMT_PRE_OPERATIONAL);

  host::can_test_node_clear(node_);
  // Node id 0 addresses every node. Both commands are handled in one CanOpen call, so the reset
  // finds the port operational and the boot-up waits for the timer pass.
  FromNode(0, {1, 0});
  FromNode(0, {0x81, 0});
  ASSERT_EQ(CanOpen(0, 10), 0);
  host::can_bus_run();
  EXPECT_EQ(Image().NmtState, NMT_INITIALISING);
  EXPECT_TRUE(NodeReceivedIds().empty());
  ASSERT_EQ(CanOpenProcessTimers(0), 0);
  host::can_bus_run();
  EXPECT_EQ(NodeReceivedIds(), (std::vector<std::uint32_t>{0x701}));
  EXPECT_EQ(Image().NmtState, NMT_PRE_OPERATIONAL);
}

TEST_F(CanOpenPortTest, TimeIsIgnoredWithoutATimeCobIdObject) {
  TimeOfDayStore store{1234, 0, 7};
  Image().TimeOfDay = &store;
  ASSERT_EQ(CanOpenOpen(0), 0);
  const std::uint8_t time[8] = {1, 2, 3, 4, 5, 6};
  ProcessTimeReceive(&Image(), time);
  EXPECT_EQ(store.Milliseconds, 1234u);
  EXPECT_EQ(store.Days, 7);
  host::can_bus_run();
  host::can_test_node_clear(node_);
  // The call answers 0 although no frame goes out, so the result does not tell a caller that the
  // time was sent.
  EXPECT_EQ(CanOpenSendTime(0), 0);
  host::can_bus_run();
  EXPECT_TRUE(NodeReceivedIds().empty());
  EXPECT_EQ(CanOpenSendTime(5), -1);
}

}  // namespace
