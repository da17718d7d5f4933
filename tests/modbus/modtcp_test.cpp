// The MBAP transports on a fake device: the hand-over from the listener, the
// frames received and refused on an established connection, the replies and
// requests written, and the connection state kept in the status word.
#include "modbus/modtcp.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <memory>

#include "executive/app_memory.h"
#include "host/kernel.h"
#include "host/platform_services.h"
#include "mod_fake.h"
#include "modbus/scan_tcp.h"
#include "platform/app_running.h"
#include "platform/vxwsock2.h"
#include "platform/ztiodev.h"

namespace {

using modtest::Bytes;

// SetUp binds the fixture's status word to this device and in_task passes its number to each
// transport call.
constexpr std::int32_t kDev = 2;

// Since `status` is the word bound to the device, a test puts the connection into a state by
// assigning it and reads back there what the transport made of it.
class TcpTransport : public ::testing::Test {
 protected:
  std::int32_t status = SOCK_NO_SOCKET;
  ModbusMessage msg{};
  std::unique_ptr<modtest::FakeWiring> wiring;

  void SetUp() override {
    host::reset_all();
    ApplicationRunning = 1;
    wiring = std::make_unique<modtest::FakeWiring>();
    modtest::kind = 'f';
    ZTIO_bindStatus(kDev, &status);
  }
  void TearDown() override {
    // The bound word is a member of this fixture, so it is unbound before the fixture goes away.
    ZTIO_bindStatus(kDev, nullptr);
    wiring.reset();
    ApplicationRunning = 0;
    host::reset_all();
  }

  // Runs a transport call in a task and steps the clock until it returns;
  // answers the seconds of kernel time it took.
  double in_task(void (*call)(std::int32_t, ModbusMessage*)) {
    // The flag is set inside the spawned task and polled from the test's thread, hence atomic.
    std::atomic<bool> done{false};
    const std::uint64_t start = host::tick_count();
    host::task_spawn("port", 39, 0, 0, [&] {
      call(kDev, &msg);
      done = true;
    });
    host::run_until_idle();
    // One tick at a time, so that the time measured ends close to the call's return. The limit is
    // 200 * 60 = 12000 ticks, 60 s at 200 ticks a second, which leaves room for the 41 s wait of a
    // server without a connection.
    for (int i = 0; i < 200 * 60 && !done; ++i) host::advance_ticks(1);
    EXPECT_TRUE(done);
    return static_cast<double>(host::tick_count() - start) / 200.0;
  }
  // The frame runs from the unit identifier on; the six bytes before it are kept apart in
  // msg.header.
  Bytes frame() const { return Bytes(msg.frame, msg.frame + msg.length); }
  Bytes header() const { return Bytes(msg.header, msg.header + 6); }
};

// In state SOCK_ACCEPTED the first request comes from Tcp502Buf, where the listener left it; once
// the state is kTcpServing, requests come from the device.
TEST_F(TcpTransport, ServerTakesTheHandedOverRequestThenReadsFromItsConnection) {
  const std::uint8_t first[] = {0x12, 0x34, 0, 0, 0, 6, 3, 3, 0, 1, 0, 2};
  std::memcpy(Tcp502Buf, first, sizeof first);
  Tcp502ct = sizeof first;
  status = SOCK_ACCEPTED;
  in_task(ZTtcp_server_modread);
  EXPECT_EQ(msg.status, 0u);
  EXPECT_EQ(frame(), (Bytes{3, 3, 0, 1, 0, 2}));
  EXPECT_EQ(header(), (Bytes{0x12, 0x34, 0, 0, 0, 6}));
  EXPECT_EQ(status, kTcpServing);
  // The device was not read: all 12 bytes, a header of 6 and the 6 its length field announces,
  // came from the buffer.
  EXPECT_TRUE(modtest::read_devices.empty());

  // The reply keeps the request's transaction identifier.
  msg.frame[1] = 0x83;
  msg.frame[2] = 2;
  // The length field is written afresh from this value: 3 goes out where the request's header said
  // 6.
  msg.length = 3;
  in_task(ZTtcp_server_modwrite);
  ASSERT_EQ(modtest::writes.size(), 1u);
  EXPECT_EQ(modtest::writes[0], (Bytes{0x12, 0x34, 0, 0, 0, 3, 3, 0x83, 2}));

  modtest::push_read({0, 7, 0, 0, 0, 6, 3, 4, 0, 0, 0, 1});
  in_task(ZTtcp_server_modread);
  EXPECT_EQ(msg.status, 0u);
  EXPECT_EQ(frame(), (Bytes{3, 4, 0, 0, 0, 1}));
  EXPECT_EQ(header(), (Bytes{0, 7, 0, 0, 0, 6}));
  // The read asks for the whole buffer size, not for the length of an expected frame.
  EXPECT_EQ(modtest::asked.back(), kTcp502BufSize);
}

TEST_F(TcpTransport, ServerRefusesMalformedFramesAndClosesOnErrors) {
  struct Case {
    const char* what;
    Bytes bytes;
    // Non-zero is queued as the device's own result, and `bytes` is then unused; 0 delivers
    // `bytes` as the frame read.
    std::uint32_t result;
    std::uint32_t status;
  };
  const Case cases[] = {
      {"protocol identifier 1", {0, 1, 0, 1, 0, 2, 3, 7}, 0, 25},
      {"length 1", {0, 1, 0, 0, 0, 1, 3}, 0, 25},
      {"length field not matching", {0, 1, 0, 0, 0, 3, 3, 7}, 0, 25},
      {"length 255", [] { Bytes b{0, 1, 0, 0, 0, 255}; b.resize(6 + 255, 3); return b; }(), 0, 25},
      {"time-out", {}, 0x80000001u, 23},
      {"device error", {}, 0x80000000u, 25},
      {"other CPU slot", {}, 0x80000002u, 14},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case ends with the connection closed, so the serving state has to be set again for the
    // next one.
    status = kTcpServing;
    if (c.result)
      modtest::push_result(c.result);
    else
      modtest::push_read(c.bytes);
    in_task(ZTtcp_server_modread);
    EXPECT_EQ(msg.status, c.status);
    EXPECT_EQ(status, SOCK_NO_SOCKET);
  }
  // The largest Modbus frame is taken whole.
  Bytes largest{0, 9, 0, 0, 0, 254, 3, 16};
  // 254 is the highest length accepted, as 255 is refused above. With the header the read delivers
  // 260 bytes, and frame[253] is the last of them.
  largest.resize(6 + 254, 0x5A);
  status = kTcpServing;
  modtest::push_read(largest);
  in_task(ZTtcp_server_modread);
  EXPECT_EQ(msg.status, 0u);
  EXPECT_EQ(msg.length, 254u);
  EXPECT_EQ(msg.frame[253], 0x5A);
}

TEST_F(TcpTransport, ServerWithoutConnectionReportsTimeOutAfterAbout41Seconds) {
  status = SOCK_NO_SOCKET;
  const double took = in_task(ZTtcp_server_modread);
  EXPECT_EQ(msg.status, 23u);
  EXPECT_NEAR(took, 41.2, 0.5);

  // A status word that names no state of a server device is put back to 12.
  status = SOCK_CONNECTED;
  Tcp502ct = 0;
  // Spawned directly instead of through in_task, because the call need not return here: the status
  // word is expected to be corrected by the time the task first waits.
  host::task_spawn("port", 39, 0, 0, [this] { ZTtcp_server_modread(kDev, &msg); });
  host::run_until_idle();
  EXPECT_EQ(status, SOCK_NO_SOCKET);
}

TEST_F(TcpTransport, ClientSendsOnlyOnAConnectionItMade) {
  msg.frame[0] = 4;
  msg.frame[1] = 3;
  msg.frame[2] = 0;
  msg.frame[3] = 1;
  msg.frame[4] = 0;
  msg.frame[5] = 6;
  msg.length = 6;
  // Both states belong to a connection taken from the listener, so a request must not go out on
  // it.
  for (std::int32_t state : {kTcpServing, SOCK_ACCEPTED}) {
    status = state;
    in_task(ZTtcp_client_modwrite);
    EXPECT_TRUE(modtest::writes.empty()) << state;
  }
  status = SOCK_CONNECTED;
  in_task(ZTtcp_client_modwrite);
  ASSERT_EQ(modtest::writes.size(), 1u);
  // The client's header is zero but for the length: transaction 0, protocol 0, then 6 for the six
  // frame bytes.
  EXPECT_EQ(modtest::writes[0], (Bytes{0, 0, 0, 0, 0, 6, 4, 3, 0, 1, 0, 6}));
  EXPECT_EQ(frame(), (Bytes{4, 3, 0, 1, 0, 6})) << "the frame is left as it was";

  // The reply's transaction identifier is not compared.
  modtest::push_read({0x55, 0x55, 0, 0, 0, 5, 4, 3, 2, 0, 9});
  in_task(ZTtcp_client_modread);
  EXPECT_EQ(msg.status, 0u);
  EXPECT_EQ(frame(), (Bytes{4, 3, 2, 0, 9}));
  EXPECT_EQ(status, SOCK_CONNECTED);

  // The same time-out closes the connection on the server side; the client reports 23 and keeps
  // it.
  modtest::push_result(0x80000001u);
  in_task(ZTtcp_client_modread);
  EXPECT_EQ(msg.status, 23u);
  EXPECT_EQ(status, SOCK_CONNECTED) << "the master decides when to close";

  // Bytes 2 and 3 carry protocol identifier 2. The length field, 3, matches the three bytes after
  // it, so the identifier alone causes the refusal.
  modtest::push_read({0, 0, 0, 2, 0, 3, 4, 3, 0});
  in_task(ZTtcp_client_modread);
  EXPECT_EQ(msg.status, 25u);
  EXPECT_EQ(status, SOCK_NO_SOCKET) << "a reply that is not Modbus ends the connection";
}

TEST_F(TcpTransport, ShutdownOnlyForTcpLinkDevices) {
  // These device kinds are not TCP links, so the call has to leave their status word alone.
  for (std::uint8_t kind : {'q', 'c', '1'}) {
    modtest::kind = kind;
    status = kTcpServing;
    MOD_ShutdownTCPSocket(kDev, 0);
    EXPECT_EQ(status, kTcpServing) << kind;
  }
  modtest::kind = 'f';
  MOD_ShutdownTCPSocket(kDev, 0);
  EXPECT_EQ(status, SOCK_NO_SOCKET);
}

TEST(TcpRouting, FirstFreeTcpPortWithTheUnitIdentifier) {
  host::reset_all();
  modtest::FakeWiring wiring;
  // Integer memory: device and address variables of three ports.
  std::int32_t ints[6] = {1, 3, 2, 3, 5, 3};
  // The integer memory is pointed at a local array, so pointer and count are saved here and put
  // back before the test returns.
  std::int32_t* saved_mr_i = mr_i;
  const std::int32_t saved_count = NUM_mr_i;
  mr_i = ints;
  NUM_mr_i = 6;
  // An entry gives the memory and the indices of the device and address variables: {MEM_MR, 2, 3}
  // reads device ints[2] = 2 and unit ints[3] = 3. Index 99 lies beyond the 6 integers, so that
  // entry must yield no route although its address variable holds unit 3. The entry of -1 ends the
  // table.
  const TCPModEntry table[] = {{MEM_MR, 0, 1}, {MEM_MR, 2, 3}, {MEM_MR, 4, 5}, {MEM_MR, 99, 1}, {-1, -1, -1}};
  const TCPModEntry* saved_table = TCPMods;
  TCPMods = table;
  // Devices 2 and 5 alone get a status word. Device 1 comes first in the table with a matching
  // unit, yet must be passed over.
  std::int32_t status2 = SOCK_NO_SOCKET, status5 = SOCK_NO_SOCKET;
  ZTIO_bindStatus(2, &status2);
  ZTIO_bindStatus(5, &status5);
  modtest::kind = 'f';

  EXPECT_EQ(TCPModRoute(3), 2) << "device 1 is no free TCP device; device 2 is";
  status2 = kTcpServing;
  EXPECT_EQ(TCPModRoute(3), 5) << "a port that serves a connection takes no second one";
  status5 = SOCK_ACCEPTED;
  EXPECT_EQ(TCPModRoute(3), -1);
  // Both ports are free again, so that the next refusal can only come from the unit.
  status2 = status5 = SOCK_NO_SOCKET;
  EXPECT_EQ(TCPModRoute(4), -1) << "no port has unit 4";
  // 0x104 & 0xFF = 4, so device 2 now answers for unit 4.
  ints[3] = 0x104;
  EXPECT_EQ(TCPModRoute(4), 2) << "the low byte of the address counts";
  modtest::kind = 'c';
  EXPECT_EQ(TCPModRoute(4), -1) << "only TCP devices receive connections";

  ZTIO_bindStatus(2, nullptr);
  ZTIO_bindStatus(5, nullptr);
  TCPMods = saved_table;
  mr_i = saved_mr_i;
  NUM_mr_i = saved_count;
}

}  // namespace
