/*
 * Sends raw SDO requests to node 1 from a test node and compares the reply bytes with the expected
 * command, index and value. The fixture opens the port and clears the bus, and one helper builds a
 * request while another sends it and insists on a single reply. The large table runs in order
 * against one node, so later rows depend on what earlier rows wrote. Two further cases cover a
 * stopped node and replies meant for the client side.
 */
#include <gtest/gtest.h>

#include <array>

#include "platform/byte_order.h"
#include "canopen/canopen_sdo.h"
#include "canopen_stack_fixture.h"

namespace {

using Bytes = std::array<std::uint8_t, 8>;

class SdoServerTest : public CanOpenPortTest {
 protected:
  // One cycle and one bus run after opening move the start-up frames off the bus, so the first Ask
  // does not count them as replies.
  void SetUp() override {
    CanOpenPortTest::SetUp();
    ASSERT_EQ(CanOpenOpen(0), 0);
    ASSERT_EQ(CanOpen(0, 10), 0);
    host::can_bus_run();
  }

  // Sends a request from the test node to node 1 and answers the reply's bytes.
  Bytes Ask(const Bytes& request) {
    // Only frames that follow this request may count, since exactly one reply is required below.
    host::can_test_node_clear(node_);
    FromNode(0x601, std::vector<std::uint8_t>(request.begin(), request.end()));
    EXPECT_EQ(CanOpen(0, 10), 0);
    host::can_bus_run();
    const auto got = host::can_test_node_received(node_);
    Bytes reply{};
    if (got.size() != 1 || got[0].id != 0x581 || got[0].length != 8) {
      // A gtest ASSERT needs a function returning void, so the failure is added by hand. The
      // caller then gets zeros, or the comparison fails once more.
      ADD_FAILURE() << "expected one 8-byte reply on 0x581, got " << got.size() << " frames";
      return reply;
    }
    for (int i = 0; i < 8; ++i) reply[i] = got[0].data[i];
    return reply;
  }

  // As a member it exists before SetUp runs and is destroyed after the test body, covering
  // everything a case changes.
  CanOpenGlobalsGuard globals_;
};

// Index and value go in low byte first: Req(0x2B, 0x1017, 0, 7) gives 2B 17 10 00 07 00 00 00.
Bytes Req(std::uint8_t cmd, std::uint16_t index, std::uint8_t sub, std::uint32_t value = 0) {
  Bytes b{cmd, static_cast<std::uint8_t>(index), static_cast<std::uint8_t>(index >> 8), sub};
  le_put32(b.data() + 4, value);
  return b;
}

TEST_F(SdoServerTest, CaseTable) {
  // The table's upload of 0x1017 must return this value as a two-byte reply, 0x4B.
  ProducerHeartbeatTimeA = 1500;
  struct Case {
    const char* what;
    std::uint8_t state;
    Bytes request;
    std::uint8_t reply_cmd;
    std::uint32_t value;  // data bytes 4-7 of the reply (the abort code for 0x80)
  };
  // The order of the rows matters. The 0xAB written to 0x2000 is read back by the next row. The
  // PDO type is refused while the COB-ID is valid; writing 0x80000201 sets bit 31, after which the
  // same type write succeeds and the last row reads it back as 1.
  const Case cases[] = {
      {"segment request", 127, Req(0x60, 0x1017, 0), 0x80, SDO_ABORT_COMMAND},
      {"upload heartbeat time", 127, Req(0x40, 0x1017, 0), 0x4B, 1500},
      {"download heartbeat time", 127, Req(0x2B, 0x1017, 0, 7), 0x80, SDO_ABORT_READ_ONLY},
      {"absent index", 127, Req(0x40, 0x1003, 0), 0x80, SDO_ABORT_NO_OBJECT},
      {"download absent", 127, Req(0x23, 0x3000, 0), 0x80, SDO_ABORT_NO_OBJECT},
      {"variable sub 1", 127, Req(0x40, 0x1001, 1), 0x80, SDO_ABORT_NO_SUB_INDEX},
      {"u8 size not indicated", 127, Req(0x22, 0x2000, 0, 1), 0x80, SDO_ABORT_LENGTH_HIGH},
      {"u8 download", 127, Req(0x2F, 0x2000, 0, 0xAB), 0x60, 0},
      {"u8 upload", 127, Req(0x40, 0x2000, 0), 0x4F, 0xAB},
      {"u32 with 0x2B", 127, Req(0x2B, 0x1000, 0), 0x80, SDO_ABORT_READ_ONLY},
      {"identity vendor", 127, Req(0x40, 0x1018, 1), 0x43, CANOPEN_VENDOR_ID},
      {"identity entries", 127, Req(0x40, 0x1018, 0), 0x4F, 4},
      {"identity sub 5", 127, Req(0x40, 0x1018, 5), 0x80, SDO_ABORT_NO_SUB_INDEX},
      {"identity descriptor", 127, Req(0x40, 0x1018, 0xFF), 0x4B, 0x0623},
      {"identity download", 127, Req(0x23, 0x1018, 1), 0x80, SDO_ABORT_READ_ONLY},
      {"server SDO client COB-ID", 127, Req(0x40, 0x1200, 1), 0x43, 0x600},
      {"server SDO sub 3", 127, Req(0x40, 0x1200, 3), 0x4F, 0},
      {"SDO parameter download", 127, Req(0x23, 0x1280, 1), 0x80, SDO_ABORT_READ_ONLY},
      {"definition upload", 127, Req(0x40, 0x0020, 0), 0x80, SDO_ABORT_NO_OBJECT},
      {"definition download", 127, Req(0x2F, 0x0020, 0), 0x80, SDO_ABORT_READ_ONLY},
      {"mapping entries", 127, Req(0x40, 0x1600, 0), 0x4F, 8},
      {"mapping entry 8", 127, Req(0x40, 0x1600, 8), 0x43, 0x20070005},
      {"mapping entry 9", 127, Req(0x40, 0x1600, 9), 0x80, SDO_ABORT_NO_SUB_INDEX},
      {"mapping download pre-op", 127, Req(0x23, 0x1600, 1), 0x80, SDO_ABORT_READ_ONLY},
      {"mapping download op", 5, Req(0x23, 0x1600, 1), 0x80, SDO_ABORT_DEVICE_STATE},
      {"PDO COB-ID upload", 127, Req(0x40, 0x1400, 1), 0x43, 0x201},
      {"PDO type upload", 127, Req(0x40, 0x1400, 2), 0x4F, 254},
      {"PDO sub 4 upload", 127, Req(0x40, 0x1400, 4), 0x80, SDO_ABORT_NO_SUB_INDEX},
      {"PDO descriptor", 127, Req(0x40, 0x1400, 0xFF), 0x4B, 0x2020},
      {"PDO type in operational", 5, Req(0x2F, 0x1400, 2, 1), 0x80, SDO_ABORT_DEVICE_STATE},
      {"PDO type while valid", 127, Req(0x2F, 0x1400, 2, 1), 0x80, SDO_ABORT_DEVICE_STATE},
      {"PDO COB-ID with 0x2B", 127, Req(0x2B, 0x1400, 1, 0x80000000u), 0x80, SDO_ABORT_LENGTH_LOW},
      {"PDO invalidated", 127, Req(0x23, 0x1400, 1, 0x80000201u), 0x60, 0},
      {"PDO type while invalid", 127, Req(0x2F, 0x1400, 2, 1), 0x60, 0},
      {"PDO type with 0x2B", 127, Req(0x2B, 0x1400, 2, 1), 0x80, SDO_ABORT_LENGTH},
      {"PDO inhibit", 127, Req(0x2B, 0x1400, 3, 100), 0x60, 0},
      {"PDO event timer with 0x23", 127, Req(0x23, 0x1400, 5, 100), 0x80, SDO_ABORT_LENGTH},
      {"PDO sub 4", 127, Req(0x2F, 0x1400, 4), 0x80, SDO_ABORT_NO_SUB_INDEX},
      {"PDO sub 0", 127, Req(0x2F, 0x1400, 0), 0x80, SDO_ABORT_READ_ONLY},
      {"PDO sub 0xFF", 127, Req(0x2B, 0x1400, 0xFF), 0x80, SDO_ABORT_READ_ONLY},
      {"PDO type read back", 127, Req(0x40, 0x1400, 2), 0x4F, 1},
  };
  for (const Case& c : cases) {
    // The state is set for each row, because the same download can fail for a different reason:
    // mapping entry 1 is read-only in state 127 but refused for the device state in state 5.
    Image().NmtState = c.state;
    const Bytes reply = Ask(c.request);
    EXPECT_EQ(reply[0], c.reply_cmd) << c.what;
    EXPECT_EQ(le_get32(reply.data() + 4), c.value) << c.what;
    // Bytes 1 and 2 of the reply must echo the index of the request, in aborts as well as in
    // normal replies.
    EXPECT_EQ(reply[1], c.request[1]) << c.what;
    EXPECT_EQ(reply[2], c.request[2]) << c.what;
  }
  // The refused downloads must also have left no trace: the inhibit time was accepted with the
  // two-byte command, while the event timer sent as four bytes stays 0.
  EXPECT_EQ(RxPdoBufferA[0].Data[0], 0xAB);
  EXPECT_EQ(RxPdoCommunicationTableA[0].InhibitTime, 100);
  EXPECT_EQ(RxPdoCommunicationTableA[0].EventTimer, 0);
}

TEST_F(SdoServerTest, StoppedNodeDoesNotAnswer) {
  Image().NmtState = NMT_STOPPED;
  host::can_test_node_clear(node_);
  // This is the heartbeat upload that the table above gets answered in pre-operational, so the
  // silence comes from the state and not from the request.
  FromNode(0x601, {0x40, 0x17, 0x10, 0, 0, 0, 0, 0});
  ASSERT_EQ(CanOpen(0, 10), 0);
  host::can_bus_run();
  EXPECT_TRUE(NodeReceivedIds().empty());
}

TEST_F(SdoServerTest, RepliesAreCapturedByEveryClientListeningOnTheirCobId) {
  cSdoA[0].CobIdServerToClient = 0x585;
  cSdoA[1].CobIdServerToClient = 0x585;
  ResponseDataSdoA = {};
  CanOpenPortTables t;
  // The clients' COB-IDs changed after the port was opened, so the id table has to be rebuilt
  // before frames on 0x585 find them.
  t.BuildIdTable(Image());
  FromNode(0x585, {0x43, 0x18, 0x10, 1, 0xA7, 0x05, 0, 0});
  FromNode(0x586, {0x43, 0x18, 0x10, 1, 0, 0, 0, 0});  // nobody listens
  ASSERT_EQ(CanOpen(0, 10), 0);
  // Both client records listen on 0x585, so one frame must fill every buffer exactly once. A count
  // of 2 would mean that the frame on 0x586 was taken as well.
  for (const SdoResponseBuffer& r : ResponseDataSdoA) {
    EXPECT_EQ(r.Count, 1);
    EXPECT_EQ(r.Data[0], 0x43);
    EXPECT_EQ(r.Data[4], 0xA7);
  }
}

}  // namespace
