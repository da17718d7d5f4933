// The master port process on the kernel's manual clock against a fake device
// that answers each request through a function of the test: its start, the
// walk of the transaction table, splitting, filing, the statuses of bad
// replies, retries and the back-off of a silent slave on a shared line.
#include "modbus/modmstr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "executive/send_evt.h"
#include "host/kernel.h"
#include "host/platform_services.h"
#include "mod_fake.h"
#include "modbus/modbus_port.h"
#include "modbus/modutil.h"
#include "platform/app_running.h"
#include "platform/ztosleep.h"

namespace {

using modtest::Bytes;

// One tick is 5 ms, so the 80 ms minimum cycle is 16 ticks.
constexpr int kTicksPerSecond = 200;
// The device result that the readers turn into status 23.
constexpr std::uint32_t kReadTimeOut = 0x80000001u;

Bytes with_crc(Bytes frame) {
  const std::uint16_t crc = ModCrc16(frame.data(), frame.size());
  frame.push_back(static_cast<std::uint8_t>(crc));
  frame.push_back(static_cast<std::uint8_t>(crc >> 8));
  return frame;
}

// The device's answer to a request frame (without CRC); empty: no answer.
std::function<Bytes(const Bytes&)> g_respond;
// Requests in the order they were sent, without CRC, so tests can compare whole frames and index
// them by position in the table walk.
std::vector<Bytes> g_requests;
std::int32_t g_cycle_clock = 0;

// Stands in for the device's write. It cuts off the two CRC bytes, records the request and queues
// the reply at once, so the result is waiting when the master comes to read. An empty reply
// becomes a read time-out. The CRC is added after g_respond has run, so even a deliberately wrong
// reply has a good CRC and is judged on its content.
std::uint32_t respond_write(std::int32_t, const void* buf, std::int32_t len) {
  const auto* p = static_cast<const std::uint8_t*>(buf);
  Bytes request(p, p + len - 2);
  g_requests.push_back(request);
  const Bytes reply = g_respond ? g_respond(request) : Bytes{};
  if (reply.empty())
    modtest::push_result(kReadTimeOut);
  else
    modtest::push_read(with_crc(reply));
  return static_cast<std::uint32_t>(len);
}

// Notes the destination address, then follows the same path as a serial write, so one g_respond
// serves both transports.
std::uint32_t respond_sendto(std::int32_t dev, const void* buf, std::int32_t len, std::int32_t, const void* to,
                             std::int32_t tolen) {
  const auto* p = static_cast<const std::uint8_t*>(to);
  modtest::write_peers.emplace_back(p, p + tolen);
  return respond_write(dev, buf, len);
}

// A device that holds registers at their address (value = address) and
// acknowledges every write.
Bytes plain_device(const Bytes& q) {
  const std::uint8_t fc = q[1];
  const std::uint16_t start = ModGet16(&q[2]);
  const std::uint16_t count = ModGet16(&q[4]);
  if (fc == 3 || fc == 4) {
    // The byte count is a single byte, so count may be at most 127; the longest request here, 118
    // registers, gives 236.
    Bytes r{q[0], fc, static_cast<std::uint8_t>(2 * count)};
    for (std::uint16_t i = 0; i < count; ++i) {
      r.push_back(static_cast<std::uint8_t>((start + i) >> 8));
      r.push_back(static_cast<std::uint8_t>(start + i));
    }
    return r;
  }
  if (fc == 1 || fc == 2) {
    // Bits are rounded up to whole bytes: 3 bits take one byte, 10 take two. The first byte 0x05
    // reads as 1, 0, 1 from the lowest bit up; the others are zero.
    Bytes r{q[0], fc, static_cast<std::uint8_t>((count + 7) / 8), 0x05};
    r.resize(3 + r[2], 0);
    return r;
  }
  // A write is acknowledged with its first six bytes: slave, function, address, and the count or
  // single value.
  return Bytes(q.begin(), q.begin() + 6);
}

std::uint8_t fc_of(const Bytes& q) { return q[1]; }
std::uint16_t count_of(const Bytes& q) { return ModGet16(&q[4]); }

// Runs the real master task against the functions above. The master is given pointers to these
// members, not copies, so a test can change bw or slave while it runs and see the effect, and the
// members must stay in place until TearDown has stopped the task. Some tests call TearDown and
// SetUp themselves to give each case a fresh kernel, so the pair has to work repeatedly.
class MasterPort : public ::testing::Test {
 protected:
  std::int32_t device = 1, protocol = 2, min_cycle = 80;
  std::int32_t slave = 4, slave_b = 6, time_out = 100, zero = 0;
  std::int32_t octets[4] = {10, 1, 2, 3};
  std::int32_t* octet_ptr[4] = {&octets[0], &octets[1], &octets[2], &octets[3]};
  std::int32_t* port_ptr = &zero;
  std::uint32_t bw[4] = {1, 0, 1, 1}, br[8] = {};
  std::uint16_t ar[256] = {}, aw[4] = {11, 22, 33, 44};
  std::uint32_t stat[8] = {};
  std::vector<ModbusTransaction> table;
  std::unique_ptr<modtest::FakeWiring> wiring;

  void SetUp() override {
    host::reset_all();
    InitAppEventRing();
    ApplicationRunning = 1;
    std::fill(std::begin(_modMPid), std::end(_modMPid), -1);
    std::fill(std::begin(ModbusLooper), std::end(ModbusLooper), 0);
    wiring = std::make_unique<modtest::FakeWiring>();
    // Installed after the wiring is built, so that these two functions are the ones in ModDevice
    // when the master starts.
    ModDevice.write = respond_write;
    ModDevice.sendto = respond_sendto;
    g_respond = plain_device;
    g_requests.clear();
    g_cycle_clock = 0;
    std::fill(std::begin(stat), std::end(stat), 0u);
    std::fill(std::begin(ar), std::end(ar), std::uint16_t{0});
  }
  void TearDown() override {
    // The master is stopped and the kernel reset before the wiring it talks to is released and the
    // responder dropped.
    modmstr_stop();
    host::reset_all();
    ApplicationRunning = 0;
    wiring.reset();
    g_respond = nullptr;
  }

  // The function code sits in the top byte of its word, so 3 becomes 0x03000000. Each pair owns
  // two status words, pair 1 starting at stat[2]; stat has eight words, so pair must be 0 to 3.
  ModbusTransaction record(std::int32_t* address, std::uint8_t fc, std::int32_t start, std::int32_t index,
                           std::int32_t count, int pair) {
    return {address,     static_cast<std::uint32_t>(fc) << 24,
            stat + 2 * pair, start, index, count, &time_out,
            {&octet_ptr[0], &octet_ptr[1], &octet_ptr[2], &octet_ptr[3]},
            &port_ptr, pair};
  }
  // Adds the entry whose address marks the end of the table. The master keeps the raw table
  // pointer, so nothing may be added once it is running, as the vector could move.
  void end_table() {
    ModbusTransaction end{};
    end.slave_address = ModTabEnd();
    table.push_back(end);
  }

  // Closes the table and calls modmstr from a task of its own, as a start-up task would. Running
  // until idle completes the launch, but the port process then waits 2 s, which is why tests
  // advance a little more than that before looking for requests.
  void start(std::int32_t instance = 3) {
    end_table();
    host::task_spawn("init_blks", 20, 0, 0, [this, instance] {
      modmstr(&device, &protocol, nullptr, bw, br, ar, aw, table.data(), stat, &g_cycle_clock, &min_cycle, 1,
              instance, 0);
    });
    host::run_until_idle();
  }
  // The application's rate group: adds its period to the cycle clock.
  static void run_cycle_clock() {
    host::task_spawn("R80", 30, 0, 0, [] {
      for (;;) {
        ZTOS_SleepMillisec(80);
        g_cycle_clock += 80;
      }
    });
  }
  // Fractions of a tick are cut off.
  void seconds(double s) { host::advance_ticks(static_cast<std::uint64_t>(s * kTicksPerSecond)); }

  // Statuses offered for filing, in order.
  static std::vector<std::uint32_t> filed() {
    std::vector<std::uint32_t> v;
    // Other kinds of message are offered too, so only kind 0x2221 is taken; its a2 holds the
    // status.
    for (const modtest::SysMessage& m : modtest::offers)
      if (m.kind == 0x2221) v.push_back(m.a2);
    return v;
  }
  static std::size_t requests_to(std::uint8_t address) {
    return static_cast<std::size_t>(
        std::count_if(g_requests.begin(), g_requests.end(), [&](const Bytes& q) { return q[0] == address; }));
  }
};

TEST_F(MasterPort, StartsOnlyWithATableAndAValidInstance) {
  end_table();
  host::task_spawn("init_blks", 20, 0, 0, [this] {
    modmstr(&device, &protocol, nullptr, bw, br, ar, aw, table.data(), stat, &g_cycle_clock, &min_cycle, 1, 3, 0);
  });
  host::run_until_idle();
  EXPECT_EQ(_modMPid[3], -1) << "an empty table starts nothing";
  // Drops the end marker, which would otherwise stand before the new record and hide it.
  table.clear();

  table.push_back(record(&slave, 3, 1, 0, 2, 0));
  // The event is written at the old head and the head then moves on by one, so the index is saved
  // before the start.
  const std::int32_t head = HeadEvent;
  start(200);
  ASSERT_EQ(HeadEvent, head + 1);
  EXPECT_EQ(EventSharedMem[head].level, 6u);
  EXPECT_STREQ(EventSharedMem[head].text, "Modbus Master exceeded 200 port instances");

  // Removes the end marker of the refused start, since start() adds its own.
  table.pop_back();
  start(3);
  ASSERT_GT(_modMPid[3], 0);
  EXPECT_EQ(host::task_name(_modMPid[3]), "do_modmstr");
  EXPECT_EQ(host::task_priority_get(_modMPid[3]), 39);
  seconds(1.9);
  EXPECT_TRUE(g_requests.empty()) << "2 s start delay";
  seconds(0.2);
  EXPECT_FALSE(g_requests.empty());
}

TEST_F(MasterPort, WalksTheTableFilingReadsAndSendingWrites) {
  table.push_back(record(&slave, 15, 22020, 0, 1, 0));
  table.push_back(record(&slave, 3, 1, 0, 6, 0));
  table.push_back(record(&slave, 4, 20128, 6, 16, 1));
  table.push_back(record(&slave, 2, 7, 0, 3, 2));
  table.push_back(record(&slave, 16, 300, 1, 3, 3));
  // Starting one above 65535 makes the counter wrap within the few passes this test runs.
  ModbusLooper[3] = 65536;
  start();
  seconds(2.05);
  ASSERT_GE(g_requests.size(), 5u);
  EXPECT_EQ(g_requests[0], (Bytes{4, 5, 0x56, 0x04, 0xFF, 0x00})) << "one coil goes out as function 5";
  EXPECT_EQ(g_requests[1], (Bytes{4, 3, 0, 1, 0, 6}));
  EXPECT_EQ(g_requests[2], (Bytes{4, 4, 0x4E, 0xA0, 0, 16}));
  // Index 1 skips aw[0], so 22, 33 and 44 go to registers 300 to 302, with a byte count of 6
  // before them.
  EXPECT_EQ(g_requests[4], (Bytes{4, 16, 0x01, 0x2C, 0, 3, 6, 0, 22, 0, 33, 0, 44}));
  for (int i = 0; i < 6; ++i) EXPECT_EQ(ar[i], 1 + i);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(ar[6 + i], 20128 + i);
  EXPECT_EQ(std::vector<std::uint32_t>(br, br + 4), (std::vector<std::uint32_t>{1, 0, 1, 0}));
  EXPECT_EQ(std::vector<std::uint32_t>(stat, stat + 8), std::vector<std::uint32_t>(8, 0));
  EXPECT_GT(ModbusLooper[3], 0);
  EXPECT_LT(ModbusLooper[3], 20) << "the counter wraps after 65535";

  // A coil that is off goes out as 0x0000; the cycle pauses to its minimum time.
  bw[0] = 0;
  const std::size_t before = g_requests.size();
  seconds(0.5);
  // A pass sends five requests, and 0.5 s holds about six passes of 80 ms. The pause comes after
  // the last record, so the list ends on function 16 and the coil of that same pass is five from
  // the end.
  const std::size_t cycles = (g_requests.size() - before) / 5;
  EXPECT_NEAR(static_cast<double>(cycles), 6.0, 1.0);
  EXPECT_EQ(g_requests.back()[1], 16);
  EXPECT_EQ(g_requests[g_requests.size() - 5], (Bytes{4, 5, 0x56, 0x04, 0x00, 0x00}));
}

TEST_F(MasterPort, SplitsLongTransactionsByTheLimitOfTheTransport) {
  struct Case {
    std::uint8_t kind;
    std::vector<std::uint16_t> chunks;
  };
  for (const Case& c : {Case{'1', {100, 100}}, Case{'c', {118, 82}}}) {
    SCOPED_TRACE(c.kind);
    // SetUp has already run once for the test, so each case first tears down the state before it.
    TearDown();
    SetUp();
    modtest::kind = c.kind;
    table.clear();
    table.push_back(record(&slave, 4, 1000, 10, 200, 0));
    start();
    seconds(2.05);
    ASSERT_GE(g_requests.size(), 2u);
    EXPECT_EQ(count_of(g_requests[0]), c.chunks[0]);
    EXPECT_EQ(count_of(g_requests[1]), c.chunks[1]);
    EXPECT_EQ(ModGet16(&g_requests[1][2]), 1000 + c.chunks[0]);
    EXPECT_EQ(ar[10], 1000);
    // The second chunk goes on where the first ended, in the device and in the table: with 118
    // registers, address 1118 lands in ar[128].
    EXPECT_EQ(ar[10 + c.chunks[0]], 1000 + c.chunks[0]);
    EXPECT_EQ(ar[209], 1199);
    EXPECT_EQ(ar[210], 0);
    EXPECT_EQ(stat[0], 0u);
  }
  // The UDP device hears where the transaction points.
  ASSERT_FALSE(modtest::write_peers.empty());
  const Bytes& peer = modtest::write_peers.back();
  // Bytes 4 to 7 of the socket address hold the IP address, which comes from the octets the record
  // points to.
  EXPECT_EQ(Bytes(peer.begin() + 4, peer.begin() + 8), (Bytes{10, 1, 2, 3}));
}

TEST_F(MasterPort, ExceptionOneToAWriteMakesEveryLaterWriteSingle) {
  table.push_back(record(&slave, 16, 300, 0, 3, 0));
  table.push_back(record(&slave, 15, 10, 0, 3, 1));
  g_respond = [](const Bytes& q) -> Bytes {
    // 0x90 is function 16 with the top bit set, the mark of an exception reply.
    if (q[1] == 16) return {q[0], 0x90, 1};
    return plain_device(q);
  };
  start();
  seconds(2.3);
  ASSERT_FALSE(filed().empty());
  EXPECT_EQ(filed().front(), 1u) << "exception 1 is the device's answer";
  EXPECT_EQ(stat[0], 0u) << "the single writes are accepted";
  std::vector<std::uint8_t> later;
  for (std::size_t i = 1; i < 10 && i < g_requests.size(); ++i) later.push_back(fc_of(g_requests[i]));
  // The refused write is not repeated in the same pass. The coil record that follows already goes
  // out as three function 5 requests, and the registers follow as function 6 on the next pass,
  // which brings stat[0] back to 0.
  EXPECT_EQ(later, (std::vector<std::uint8_t>{5, 5, 5, 6, 6, 6, 5, 5, 5}));
  EXPECT_EQ(g_requests[1], (Bytes{4, 5, 0, 10, 0xFF, 0x00}));
  EXPECT_EQ(g_requests[2], (Bytes{4, 5, 0, 11, 0x00, 0x00}));
  EXPECT_EQ(g_requests[4], (Bytes{4, 6, 0x01, 0x2C, 0, 11}));
  EXPECT_EQ(g_requests[6], (Bytes{4, 6, 0x01, 0x2E, 0, 33}));
}

TEST_F(MasterPort, BadRepliesFileTheirStatusThenTimeOutAfterTheRetry) {
  struct Case {
    const char* what;
    std::function<Bytes(const Bytes&)> respond;
    std::vector<std::uint32_t> filed;
  };
  // A reply that fails a check files its own status for the first try and the retry, then 23.
  // Exception codes 0 and 20 are not taken as answers and end as 23 as well, while exception 2 is
  // filed as it is.
  const Case cases[] = {
      {"other slave", [](const Bytes& q) { Bytes r = plain_device(q); r[0] = 5; return r; }, {22, 22, 23}},
      {"other function", [](const Bytes& q) { Bytes r = plain_device(q); r[1] = 4; return r; }, {21, 21, 23}},
      {"exception 20", [](const Bytes& q) { return Bytes{q[0], 0x83, 20}; }, {23}},
      {"exception 0", [](const Bytes& q) { return Bytes{q[0], 0x83, 0}; }, {23}},
      {"exception 2", [](const Bytes& q) { return Bytes{q[0], 0x83, 2}; }, {2}},
      {"byte count above the bytes sent", [](const Bytes& q) { Bytes r = plain_device(q); r.pop_back(); return r; },
       {10, 10, 23}},
      {"byte count above the bytes sent, short reply", [](const Bytes& q) { Bytes r = plain_device(q); r.resize(r.size() - 3); return r; },
       {10, 10, 23}},
      {"no answer", [](const Bytes&) { return Bytes{}; }, {23}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    table.clear();
    table.push_back(record(&slave, 3, 1, 0, 4, 0));
    g_respond = c.respond;
    start();
    seconds(2.5);
    std::vector<std::uint32_t> got = filed();
    // The master goes on filing on later passes, so only the first statuses are compared. The min
    // keeps a list that is too short from being padded with zeros.
    got.resize(std::min(got.size(), c.filed.size()));
    EXPECT_EQ(got, c.filed);
    EXPECT_EQ(stat[0], c.filed.back());
    EXPECT_EQ(std::count(ar, ar + 4, 0), 4) << "nothing filed from a rejected reply";
  }
}

// A reply whose byte count differs from the one asked for is an answer: the
// master stores the elements it carries, up to the count asked, with status 0.
TEST_F(MasterPort, RepliesOfAnotherCountStoreTheElementsTheyAnswer) {
  struct Case {
    const char* what;
    std::uint8_t fc;
    int extra_bytes;  // added to the byte count (and the data) of a full reply
    std::vector<std::uint32_t> table;
  };
  // Four registers take 8 bytes. Taking away 4 leaves two registers; taking away 3 leaves 5 bytes,
  // still two whole registers, and the odd byte is dropped. Ten bits take 2 bytes, so one byte
  // less still carries the first eight.
  const Case cases[] = {
      {"two registers of four", 3, -4, {1, 2, 0, 0, 0}},
      {"an odd byte count", 3, -3, {1, 2, 0, 0, 0}},
      {"no register at all", 3, -8, {0, 0, 0, 0, 0}},
      {"five registers for four", 3, +2, {1, 2, 3, 4, 0}},
      {"one byte of bits for ten", 2, -1, {1, 0, 1, 0, 0}},
      {"three bytes of bits for ten", 2, +1, {1, 0, 1, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    // SetUp clears ar and stat but not br, so bits of the case before would remain.
    std::fill(std::begin(br), std::end(br), 0u);
    table.clear();
    table.push_back(record(&slave, c.fc, 1, 0, c.fc == 3 ? 4 : 10, 0));
    g_respond = [&c](const Bytes& q) {
      Bytes r = plain_device(q);
      if (q[1] == 2) r.assign({q[0], 2, 2, 0x05, 0x00});
      r[2] = static_cast<std::uint8_t>(r[2] + c.extra_bytes);
      // The data is cut or extended to match the changed byte count, so the reply agrees with
      // itself and differs only from what was asked.
      r.resize(3 + r[2], 0);
      return r;
    };
    start();
    seconds(2.05);
    ASSERT_FALSE(g_requests.empty());
    const std::vector<std::uint32_t> statuses = filed();
    ASSERT_FALSE(statuses.empty());
    EXPECT_EQ(std::count(statuses.begin(), statuses.end(), 0u), static_cast<long>(statuses.size()));
    EXPECT_EQ(stat[0], 0u);
    std::vector<std::uint32_t> got;
    for (std::size_t i = 0; i < c.table.size(); ++i) got.push_back(c.fc == 3 ? ar[i] : br[i]);
    EXPECT_EQ(got, c.table);
  }
}

// A short reply in a split transaction fills the start of its chunk; the next
// request keeps its address and its place in the table.
TEST_F(MasterPort, AShortReplyLeavesTheRestOfItsChunkAndTheNextRequestInPlace) {
  modtest::kind = 'c';
  table.push_back(record(&slave, 4, 1000, 10, 200, 0));
  g_respond = [](const Bytes& q) {
    Bytes r = plain_device(q);
    // Only the first chunk is cut short; the second is answered in full.
    if (ModGet16(&q[2]) == 1000) {
      r[2] = 200;  // 100 of the 118 registers asked for
      r.resize(3 + 200);
    }
    return r;
  };
  start();
  seconds(2.05);
  ASSERT_GE(g_requests.size(), 2u);
  EXPECT_EQ(ModGet16(&g_requests[1][2]), 1118);
  EXPECT_EQ(count_of(g_requests[1]), 82);
  EXPECT_EQ(ar[10], 1000);
  EXPECT_EQ(ar[109], 1099);
  EXPECT_EQ(ar[110], 0) << "not answered";
  EXPECT_EQ(ar[127], 0);
  // The second chunk begins at 10 + 118, not at 110 where the stored data stopped.
  EXPECT_EQ(ar[128], 1118);
  EXPECT_EQ(ar[209], 1199);
  EXPECT_EQ(stat[0], 0u);
}

TEST_F(MasterPort, ASilentSlaveIsBackedOffFor20SecondsOfCycleTime) {
  table.push_back(record(&slave, 3, 1, 0, 2, 0));
  table.push_back(record(&slave_b, 3, 1, 2, 2, 1));
  g_respond = [](const Bytes& q) { return q[0] == 6 ? Bytes{} : plain_device(q); };
  // The back-off is counted on the cycle clock, which stands still unless this task moves it.
  run_cycle_clock();
  start();
  seconds(2.5);
  EXPECT_EQ(requests_to(6), 2u) << "one retry";
  EXPECT_EQ(stat[2], 23u);
  // Brings the time to 20.5 s. Slave 6 failed soon after 2 s, so its delay ends at about 22 s,
  // inside the 3 s advanced next.
  seconds(18);
  EXPECT_EQ(requests_to(6), 2u) << "skipped while its delay runs";
  EXPECT_GT(requests_to(4), 100u);
  seconds(3);
  EXPECT_EQ(requests_to(6), 3u) << "one attempt without retry, then backed off again";

  // With no slave answering, a failed slave gets no delay.
  slave = 9;
  g_respond = [](const Bytes&) { return Bytes{}; };
  // Long enough for a 20 s delay already running to end before counting starts.
  seconds(25);
  const std::size_t b = requests_to(6);
  seconds(5);
  EXPECT_GE(requests_to(6) - b, 10u);
}

TEST(MasterQueue, KeepsDelaysRelativeAndOneEntryFree) {
  ModQueue q{};
  // Only the addresses serve as keys; the values are not set or read.
  int ids[16];
  EXPECT_EQ(modqrmv(&q), -1);
  EXPECT_EQ(modqput(&q, 20000, &ids[0]), 1);
  EXPECT_EQ(modqput(&q, 20000, &ids[1]), 1);
  EXPECT_EQ(modqput(&q, 25000, &ids[2]), 1);
  EXPECT_EQ(q.entry[0].delay, 20000);
  EXPECT_EQ(q.entry[1].delay, 0);
  // Each entry holds the wait after the one before it: 20000, then 0, then 5000 add up to 25000
  // for the third.
  EXPECT_EQ(q.entry[2].delay, 5000);
  EXPECT_EQ(modqon(&q, &ids[1]), 1);
  EXPECT_EQ(modqon(&q, &ids[3]), 0);
  // Twelve more entries on top of three fill the queue to 15.
  for (int i = 3; i < 15; ++i) EXPECT_EQ(modqput(&q, 0, &ids[i]), 1) << i;
  EXPECT_EQ(modqput(&q, 0, &ids[15]), -1) << "15 usable entries";
  EXPECT_EQ(modqrmv(&q), 1);
  EXPECT_EQ(modqon(&q, &ids[0]), 0);
  EXPECT_EQ(modqput(&q, 0, &ids[15]), 1) << "the ring wraps";
}

}  // namespace
