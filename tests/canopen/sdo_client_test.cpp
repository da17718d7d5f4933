/*
 * Drives the SDO client's step functions against two partners: the stack's own server on port 1,
 * and a test node whose replies each case writes byte by byte. A transfer is a function called
 * again and again; it sends a request, reports busy while waiting, and ends with done, aborted or
 * timed out, or hands over a segment. Its progress lives in the status word and timer that the
 * node record points to, so those must stay alive between calls. The final case captures the
 * traffic and has tshark decode it.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "support/command.h"
#include "support/peers.h"
#include "platform/byte_order.h"
#include "canopen/canopen_sdo_client.h"
#include "canopen_stack_fixture.h"

namespace {

// Port 0 is the client: its client record 1 talks to our port 1 (node 2), its client
// record 2 to the scripted test node (node 3).
class SdoClientTest : public CanOpenTwoPortTest {
 protected:
  // The COB-IDs are set before the ports open, so that opening already works with the clients'
  // reply identifiers. The last clear drops start-up frames, leaving just SDO traffic for the
  // cases to look at.
  void SetUp() override {
    CanOpenTwoPortTest::SetUp();
    cSdoA[0].CobIdClientToServer = 0x602;
    cSdoA[0].CobIdServerToClient = 0x582;
    cSdoA[1].CobIdClientToServer = 0x603;
    cSdoA[1].CobIdServerToClient = 0x583;
    ResponseDataSdoA = {};
    OpenBoth();
    host::can_test_node_clear(node_);
  }

  KPlusNodeRecord Node(int client, std::int32_t* timer, std::uint32_t* status) {
    *status = 0u << KPLUS_PORT_SHIFT;  // port 0
    // The record holds pointers to the caller's timer and status, so both must outlive it. Writing
    // the port number also wipes all flags left in the status by an earlier transfer.
    return KPlusNodeRecord{&cSdoA[client], nullptr, timer, status};
  }

  // One 20 ms pass: both ports' receive cycles, then the step function, then the
  // bus moves what it sent.
  int Step(const std::function<int()>& transfer) {
    // Receiving comes first, so a reply queued before Step is seen by the transfer in the same
    // pass.
    Cycle();
    const int r = transfer();
    host::can_bus_run();
    // The transfer does not advance the time itself; it resets this counter when it sends a
    // request and compares it with its limit.
    timer_ += 20;
    return r;
  }
  int RunToEnd(const std::function<int()>& transfer, int max_steps = 200) {
    int r = SDO_CLIENT_BUSY;
    // 200 steps of 20 ms are 4000 ms, well past the 2000 ms limit, so an unanswered request ends
    // as timed out and not as busy. A return of segmented or segment also ends the loop.
    for (int i = 0; i < max_steps && r == SDO_CLIENT_BUSY; ++i) r = Step(transfer);
    return r;
  }

  // The scripted node answers the last request it saw with these bytes.
  void NodeReplies(std::vector<std::uint8_t> data) { FromNode(0x583, std::move(data)); }
  // The last SDO request the scripted node received.
  host::CanBusFrame LastRequest() {
    const auto seen = Seen();
    // Searching from the back finds the newest frame; aborts sent by the client travel on 0x603
    // too and count as requests here.
    for (auto it = seen.rbegin(); it != seen.rend(); ++it) {
      if (it->id == 0x603) return *it;
    }
    // With no request seen, the caller gets a zeroed frame, whose command byte matches no expected
    // value.
    return {};
  }

  std::vector<host::CanBusFrame> FramesFor(std::uint32_t id) {
    std::vector<host::CanBusFrame> out;
    for (const host::CanBusFrame& f : Seen()) {
      if (f.id == id) out.push_back(f);
    }
    return out;
  }

  std::int32_t timer_ = 0;
  std::uint32_t status_ = 0;
};

TEST_F(SdoClientTest, ExpeditedBothWaysAgainstOurServer) {
  KPlusNodeRecord node = Node(0, &timer_, &status_);
  CanFrame frame{};
  // The index is passed low byte first: 0x18, 0x10 and sub-index 1 read object 0x1018:1. Reply
  // command 0x43 means four data bytes inside the frame itself.
  EXPECT_EQ(RunToEnd([&] { return CO_K_PLUS_ExpeditedUpload(&node, 0x18, 0x10, 1, 4, &frame); }), SDO_CLIENT_DONE);
  EXPECT_EQ(frame.Data[0], 0x43);
  EXPECT_EQ(le_get32(frame.Data + 4), CANOPEN_VENDOR_ID);
  EXPECT_EQ(status_ & KPLUS_OUTSTANDING, 0u);

  frame = CanFrame{};
  frame.Data[4] = 0x5A;
  EXPECT_EQ(RunToEnd([&] { return CO_K_PLUS_ExpeditedDownload(&node, 0x00, 0x20, 0, 0, &frame); }), SDO_CLIENT_DONE);
  EXPECT_EQ(frame.Data[0], 0x60);
  // Object 0x2000 of port 1 is the first byte of its first receive buffer, so the download shows
  // up there.
  EXPECT_EQ(RxPdoBufferB[0].Data[0], 0x5A);

  frame = CanFrame{};
  // Object 0x1017 is read-only on the server, so its abort must reach the caller as a result.
  EXPECT_EQ(RunToEnd([&] { return CO_K_PLUS_ExpeditedDownload(&node, 0x17, 0x10, 0, 2, &frame); }),
            SDO_CLIENT_ABORTED);
  const auto requests = FramesFor(0x602);
  ASSERT_FALSE(requests.empty());
  EXPECT_EQ(requests.back().data[0], 0x2B);  // two bytes
}

TEST_F(SdoClientTest, ExpeditedUploadTakesOnlyTheRightReplyAndTimesOut) {
  KPlusNodeRecord node = Node(1, &timer_, &status_);
  CanFrame frame{};
  auto upload = [&] { return CO_K_PLUS_ExpeditedUpload(&node, 0x00, 0x10, 0, 4, &frame); };
  EXPECT_EQ(Step(upload), SDO_CLIENT_BUSY);
  EXPECT_EQ(LastRequest().data[0], 0x40);
  NodeReplies({0x4F, 0x00, 0x10, 0, 1, 0, 0, 0});  // one byte for a four-byte read: ignored
  EXPECT_EQ(Step(upload), SDO_CLIENT_BUSY);
  NodeReplies({0x42, 0x01, 0x10, 0, 1, 0, 0, 0});  // another index: ignored
  EXPECT_EQ(Step(upload), SDO_CLIENT_BUSY);
  NodeReplies({0x42, 0x00, 0x10, 0, 0x91, 0x01, 0x0F, 0x00});  // size not indicated: taken
  EXPECT_EQ(Step(upload), SDO_CLIENT_DONE);
  EXPECT_EQ(le_get32(frame.Data + 4), 0x000F0191u);

  // No answer: busy while the counter is at most 2000, then timed out.
  timer_ = 0;
  // Called without Step, so the timer keeps exactly the value the test gives it.
  EXPECT_EQ(upload(), SDO_CLIENT_BUSY);
  timer_ = 2000;
  EXPECT_EQ(upload(), SDO_CLIENT_BUSY);
  timer_ = 2020;
  EXPECT_EQ(upload(), SDO_CLIENT_TIMED_OUT);
  EXPECT_EQ(status_ & KPLUS_OUTSTANDING, 0u);
  // A 0x43 reply would also have done: a new request restarts the counter.
  EXPECT_EQ(upload(), SDO_CLIENT_BUSY);
  EXPECT_EQ(timer_, 0);
  NodeReplies({0x43, 0x00, 0x10, 0, 1, 2, 3, 4});
  EXPECT_EQ(Step(upload), SDO_CLIENT_DONE);
}

TEST_F(SdoClientTest, SegmentedUploadOfATenCharacterText) {
  KPlusNodeRecord node = Node(1, &timer_, &status_);
  CanFrame frame{};
  auto upload = [&] { return CO_K_PLUS_SegmentedUpload(&node, 0x08, 0x10, 0, &frame); };
  EXPECT_EQ(Step(upload), SDO_CLIENT_BUSY);
  NodeReplies({0x41, 0x08, 0x10, 0, 10, 0, 0, 0});
  // 0x41 announces a segmented transfer of 10 bytes, so no text has arrived yet; the next call
  // asks for the first segment.
  EXPECT_EQ(Step(upload), SDO_CLIENT_SEGMENTED);
  EXPECT_NE(status_ & KPLUS_SEGMENT_PHASE, 0u);

  EXPECT_EQ(Step(upload), SDO_CLIENT_BUSY);
  EXPECT_EQ(LastRequest().data[0], 0x60);  // toggle 0
  NodeReplies({0x00, 'T', 'U', 'R', 'B', 'I', 'N', 'E'});
  EXPECT_EQ(Step(upload), SDO_CLIENT_SEGMENT);
  // The text has to be taken now, because the next segment is delivered in the same frame.
  std::string text(reinterpret_cast<const char*>(frame.Data + 1), 7);

  EXPECT_EQ(Step(upload), SDO_CLIENT_BUSY);
  EXPECT_EQ(LastRequest().data[0], 0x70);  // toggle 1
  NodeReplies({0x19, ' ', 'A', '1', 0, 0, 0, 0});
  EXPECT_EQ(Step(upload), SDO_CLIENT_DONE);
  // In 0x19, bit 0 marks the last segment, bit 4 is toggle 1 and bits 1 to 3 give 4 unused bytes.
  // That leaves 7 - 4 = 3 characters, " A1".
  text.append(reinterpret_cast<const char*>(frame.Data + 1), 7 - ((frame.Data[0] >> 1) & 7));
  EXPECT_EQ(text, "TURBINE A1");
  EXPECT_EQ(status_ & KPLUS_SEGMENT_COUNT_MASK, 2u);
}

TEST_F(SdoClientTest, ARepeatedToggleAbortsTheSegmentedUpload) {
  KPlusNodeRecord node = Node(1, &timer_, &status_);
  CanFrame frame{};
  auto upload = [&] { return CO_K_PLUS_SegmentedUpload(&node, 0x08, 0x10, 0, &frame); };
  Step(upload);
  NodeReplies({0x41, 0x08, 0x10, 0, 10, 0, 0, 0});
  ASSERT_EQ(Step(upload), SDO_CLIENT_SEGMENTED);
  Step(upload);
  NodeReplies({0x00, 'T', 'U', 'R', 'B', 'I', 'N', 'E'});
  ASSERT_EQ(Step(upload), SDO_CLIENT_SEGMENT);
  // This sends the second segment request, which expects toggle 1 in its answer.
  Step(upload);
  NodeReplies({0x00, 'T', 'U', 'R', 'B', 'I', 'N', 'E'});  // toggle 0 again
  EXPECT_EQ(Step(upload), SDO_CLIENT_ABORTED);
  const host::CanBusFrame abort = LastRequest();
  EXPECT_EQ(abort.data[0], 0x80);
  EXPECT_EQ(abort.data[1], 0x08);
  EXPECT_EQ(abort.data[2], 0x10);
  EXPECT_EQ(le_get32(abort.data + 4), SDO_CLIENT_TOGGLE_ABORT);
  EXPECT_EQ(status_ & KPLUS_OUTSTANDING, 0u);
}

// The traffic of client and server, decoded by an independent dissector.
TEST_F(SdoClientTest, CapturedTrafficDecodesAsTheExpectedSdoServices) {
  REQUIRE_PEER("command -v tshark", "tshark", "tshark");
  // The process id in the name keeps parallel runs from writing the same capture.
  const std::string path =
      (std::filesystem::temp_directory_path() / ("sdo_capture_" + std::to_string(::getpid()) + ".pcap")).string();
  ASSERT_TRUE(host::can_bus_capture_start(0, path));
  KPlusNodeRecord server = Node(0, &timer_, &status_);
  CanFrame frame{};
  RunToEnd([&] { return CO_K_PLUS_ExpeditedUpload(&server, 0x18, 0x10, 1, 4, &frame); });  // 40 / 43
  frame = CanFrame{};
  RunToEnd([&] { return CO_K_PLUS_ExpeditedDownload(&server, 0x17, 0x10, 0, 2, &frame); });  // 2b / 80
  // A second status word keeps this transfer's state apart from the first one. The timer is
  // shared, because Step advances timer_.
  std::uint32_t status2 = 0;
  KPlusNodeRecord scripted = Node(1, &timer_, &status2);
  auto upload = [&] { return CO_K_PLUS_SegmentedUpload(&scripted, 0x08, 0x10, 0, &frame); };
  Step(upload);                                          // 40
  NodeReplies({0x41, 0x08, 0x10, 0, 10, 0, 0, 0});       // 41
  // The first of these two steps takes the 0x41 reply, the second sends the segment request.
  Step(upload);
  Step(upload);                                          // 60
  NodeReplies({0x10, 'T', 'U', 'R', 'B', 'I', 'N', 'E'});  // wrong toggle
  Step(upload);                                          // 80 from the client
  host::can_bus_run();
  host::can_bus_capture_stop(0);

  // The display filter passes SDO frames only, so other CANopen traffic cannot disturb the
  // comparison. A frame without an abort code leaves its last field empty, hence the trailing
  // commas in the expected lines.
  const std::string cmd = "tshark -r " + path +
                          " -d can.subdissector,canopen -Y canopen.sdo.cmd -T fields -E separator=, -e canopen.cob_id"
                          " -e canopen.sdo.cmd -e canopen.sdo.abort_code 2>/dev/null";
  const test_support::CommandOutput r = test_support::run_command(cmd);
  ASSERT_EQ(r.status, 0);
  const std::vector<std::string> lines = r.lines();
  std::filesystem::remove(path);
  const std::vector<std::string> expect = {
      "0x00000602,0x40,",           "0x00000582,0x43,",           "0x00000602,0x2b,",
      "0x00000582,0x80,0x06010002", "0x00000603,0x40,",           "0x00000583,0x41,",
      "0x00000603,0x60,",           "0x00000583,0x10,",           "0x00000603,0x80,0x05040000",
  };
  EXPECT_EQ(lines, expect);
}

}  // namespace
