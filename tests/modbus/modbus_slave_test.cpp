/*
 * Checks the slave's request handling without a port process or a device: a test passes a received
 * frame straight to ModSlaveRequest and compares the reply bytes, the tables, the counters and the
 * returned step. The fixture wires a ModSlaveState to arrays it owns, so a test can alter a table,
 * an enable word or the link and see the effect on its next request. State lasts for a whole test,
 * so expected counters and table contents build up from request to request. Later tests cover the
 * choice of link with its device setup steps, and the serial read and write functions around the
 * same handler.
 */
#include "modbus/modbus_slave.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "mod_fake.h"
#include "modbus/modread.h"
#include "modbus/modutil.h"
#include "modbus/modwrite.h"

namespace {

using modtest::Bytes;
using modtest::SysMessage;

// Integer memory of the test: the port's variables live in it so that the
// word indexes of the system messages can be checked.
enum : int { kDevice, kAddress, kProtocol, kErrors, kMessages, kLastError, kWords };

// Holds the port's variables, its tables and the slave state. GoogleTest builds a new fixture for
// each test, so nothing stored here carries over from one test to another.
class SlavePort : public ::testing::Test {
 protected:
  // In enum order: device 1, slave address 0x11, protocol 2, then the error count, message count
  // and last error at zero. New entries in the enum need a matching value here.
  std::int32_t mr_i[kWords] = {1, 0x11, 2, 0, 0, 0};
  // The arrays for coils and registers are larger than the counts given to the port in SetUp (113
  // coils, 120 input registers, 9 holding registers). That leaves room to widen a table in a test
  // and to look at the elements just behind a write.
  std::uint32_t bw[2000] = {};
  std::uint32_t br[20] = {};
  std::uint16_t ar[200] = {};
  std::uint16_t aw[200] = {};
  float time_out = 1.0f;
  std::uint32_t coil_enable = 1;
  std::uint32_t register_enable = 1;
  modtest::FakeWiring wiring;
  ModSlaveState s{};

  void SetUp() override {
    ModIntegerMemory = mr_i;
    // Each table gets its own pattern so that reply bytes show both source and index: 0x30 0x02 is
    // input register 2, 0x40 0x08 is holding register 8. Inputs 0, 3, 6 and so on are on. The
    // coils stay off.
    for (int i = 0; i < 20; ++i) br[i] = (i % 3 == 0) ? 1u : 0u;
    for (int i = 0; i < 200; ++i) ar[i] = static_cast<std::uint16_t>(0x3000 + i);
    for (int i = 0; i < 200; ++i) aw[i] = static_cast<std::uint16_t>(0x4000 + i);
    // The initialiser is positional, so its order must follow the fields of ModbusSlavePort. Each
    // table is given as array, first address and count; the pointers lead back into the fixture,
    // which lets a test change a value between requests.
    const ModbusSlavePort port = {
        &mr_i[kDevice], &mr_i[kAddress], &mr_i[kProtocol], nullptr,
        {bw, 0, 113}, {br, 0, 20}, {ar, 0, 120}, {aw, 0, 9},
        &mr_i[kErrors], &mr_i[kMessages], &mr_i[kLastError], &mr_i[kDevice],
        6, 0, &time_out, &coil_enable, &register_enable,
    };
    ModSlaveInit(&s, &port);
    s.link = ModSlaveChooseLink('1', 2, 0.0f);  // RTU
  }
  // The global pointer refers to a member of this fixture, so it must be cleared before the object
  // is destroyed.
  void TearDown() override { ModIntegerMemory = nullptr; }

  // Hands one received frame to the port; answers the reply bytes, empty when
  // none is due.
  Bytes request(const Bytes& frame, std::uint32_t status = 0, ModSlaveStep* step_out = nullptr) {
    ModbusMessage m{};
    // Bytes of an earlier, longer request stay behind the frame.
    const Bytes stale = {0x11, 0x10, 0x00, 0x00, 0x00, 0x01, 0x02, 0xDE, 0xAD};
    std::copy(stale.begin(), stale.end(), m.frame);
    // The frame goes over the stale bytes, so a short one has plausible data behind it: {0x11, 3}
    // is followed by 00 00 00 01 02 DE AD. Just m.length tells the handler where the request ends.
    std::copy(frame.begin(), frame.end(), m.frame);
    // Frames here carry no checksum; the transport's verdict is passed in separately as the
    // status.
    m.length = static_cast<std::uint32_t>(frame.size());
    m.status = status;
    const ModSlaveStep step = ModSlaveRequest(&s, &m);
    // The step is handed out before the reply is looked at, because tests also check the pause and
    // the closing of TCP for frames that get no answer.
    if (step_out) *step_out = step;
    // The reply is built in the same message that held the request, with m.length now giving its
    // size.
    if (!step.reply) return {};
    return Bytes(m.frame, m.frame + m.length);
  }

  std::vector<std::uint32_t> coils() const { return {bw, bw + 113}; }
  std::vector<std::uint16_t> holding() const { return {aw, aw + 9}; }
};

TEST_F(SlavePort, ReadFunctions) {
  const std::uint32_t pattern[9] = {1, 0, 1, 1, 0, 1, 2, 1, 1};  // 2 counts as off
  std::copy(std::begin(pattern), std::end(pattern), bw);
  bw[112] = 1;
  struct Case {
    const char* what;
    Bytes req;
    Bytes reply;
  };
  // A bit read is checked against the start index alone, and the last byte is filled from the
  // table. Coils 0 to 7 are 1,0,1,1,0,1,2,1, which gives bits 0, 2, 3, 5 and 7, or 0xAD, even for
  // a quantity of 3. Ten inputs from index 1 fill two bytes: inputs 3 and 6 give 0x24, inputs 9,
  // 12 and 15 give 0x49.
  const Case cases[] = {
      {"3 coils: bits 3-7 carry coils 3-7", {0x11, 1, 0, 0, 0, 3}, {0x11, 1, 1, 0xAD}},
      {"9 coils", {0x11, 1, 0, 0, 0, 9}, {0x11, 1, 2, 0xAD, 0x01}},
      {"last coil, beyond the table 0", {0x11, 1, 0, 112, 0, 8}, {0x11, 1, 1, 0x01}},
      {"quantity 0", {0x11, 1, 0, 5, 0, 0}, {0x11, 1, 0}},
      {"coil index past the table", {0x11, 1, 0, 113, 0, 1}, {0x11, 0x81, 2}},
      {"coil quantity above 1888", {0x11, 1, 0, 0, 0x07, 0x61}, {0x11, 0x81, 3}},
      {"discrete inputs", {0x11, 2, 0, 1, 0, 10}, {0x11, 2, 2, 0x24, 0x49}},
      {"discrete index past the table", {0x11, 2, 0, 20, 0, 1}, {0x11, 0x82, 2}},
      {"last holding register and two zeros", {0x11, 3, 0, 8, 0, 3}, {0x11, 3, 6, 0x40, 0x08, 0, 0, 0, 0}},
      {"holding one past the last", {0x11, 3, 0, 9, 0, 1}, {0x11, 0x83, 2}},
      {"input registers", {0x11, 4, 0, 2, 0, 2}, {0x11, 4, 4, 0x30, 0x02, 0x30, 0x03}},
      {"input registers above 118", {0x11, 4, 0, 0, 0, 119}, {0x11, 0x84, 3}},
      {"input address 0xFFFF", {0x11, 4, 0xFF, 0xFF, 0, 1}, {0x11, 0x84, 2}},
  };
  for (const Case& c : cases) EXPECT_EQ(request(c.req), c.reply) << c.what;

  // 118 registers make 236 data bytes behind address, function and byte count. The last one is
  // 0x3000 + 117, so its low byte is 117.
  const Bytes full = request({0x11, 4, 0, 0, 0, 118});
  ASSERT_EQ(full.size(), 3u + 236u);
  EXPECT_EQ(full[2], 236);
  EXPECT_EQ(full[3 + 2 * 117], 0x30);
  EXPECT_EQ(full[4 + 2 * 117], 117);
  // 1888 bits fill the same 236 bytes. The table has 113 coils, yet the request is served because
  // its start index lies inside.
  EXPECT_EQ(request({0x11, 1, 0, 0, 0x07, 0x60}).size(), 3u + 236u);  // 1888 coils
}

TEST_F(SlavePort, ReadLimitsFollowTheTransport) {
  struct Case {
    std::uint8_t kind;
    std::int32_t protocol;
    std::uint16_t regs;
    bool served;
  };
  // The table has 120 input registers, so 119 is refused by the transport's limit and not by the
  // address. The last case, kind 0 with protocol 7, gets the ASCII limit of 59.
  const Case cases[] = {{'1', 1, 59, true},   {'1', 1, 60, false}, {'1', 2, 118, true}, {'1', 2, 119, false},
                        {'f', 1, 118, true},  {'f', 2, 119, false}, {'c', 1, 118, true}, {0, 7, 60, false}};
  for (const Case& c : cases) {
    s.link = ModSlaveChooseLink(c.kind, c.protocol, 1.0f);
    const Bytes reply = request({0x11, 4, 0, 0, 0, static_cast<std::uint8_t>(c.regs)});
    EXPECT_EQ(reply[1] == 4, c.served) << c.kind << " " << c.protocol << " " << c.regs;
  }
  s.link = ModSlaveChooseLink('1', 1, 0.0f);
  // The ASCII limit for bits matches the one for registers: 59 registers and 944 bits are both 118
  // bytes.
  EXPECT_EQ(request({0x11, 1, 0, 0, 0x03, 0xB0})[1], 1);     // 944 bits
  EXPECT_EQ(request({0x11, 1, 0, 0, 0x03, 0xB1})[1], 0x81);  // 945 bits
}

TEST_F(SlavePort, SingleWrites) {
  struct Case {
    const char* what;
    Bytes req;
    Bytes reply;  // empty: the echo of the request
    int coil5, reg2;  // coil 5 and holding register 2 afterwards
    std::int32_t last_error;
  };
  // The cases run in order on the same tables. The last error is not cleared by a successful
  // write, so the good register write still shows the 2 left by the coil case before it.
  const Case cases[] = {
      {"coil on", {0x11, 5, 0, 5, 0xFF, 0x00}, {}, 1, 0x4002, 0},
      {"coil off", {0x11, 5, 0, 5, 0x00, 0x00}, {}, 0, 0x4002, 0},
      {"coil bad value", {0x11, 5, 0, 5, 0x12, 0x34}, {0x11, 0x85, 3}, 0, 0x4002, 3},
      {"coil past the table", {0x11, 5, 0, 113, 0xFF, 0x00}, {0x11, 0x85, 2}, 0, 0x4002, 2},
      {"register", {0x11, 6, 0, 2, 0xBE, 0xEF}, {}, 0, 0xBEEF, 2},
      {"register past the table", {0x11, 6, 0, 9, 0x00, 0x01}, {0x11, 0x86, 2}, 0, 0xBEEF, 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(request(c.req), c.reply.empty() ? c.req : c.reply) << c.what;
    EXPECT_EQ(bw[5], static_cast<std::uint32_t>(c.coil5)) << c.what;
    EXPECT_EQ(aw[2], c.reg2) << c.what;
    EXPECT_EQ(mr_i[kLastError], c.last_error) << c.what;
  }

  // An unchanged register is neither offered nor stored.
  modtest::offers.clear();
  EXPECT_EQ(request({0x11, 6, 0, 2, 0xBE, 0xEF}), (Bytes{0x11, 6, 0, 2, 0xBE, 0xEF}));
  // Counting is limited to kind 0x2208 because serving a request also offers other messages, such
  // as the one for the message counter.
  EXPECT_EQ(std::count_if(modtest::offers.begin(), modtest::offers.end(),
                          [](const SysMessage& m) { return m.kind == 0x2208; }),
            0);
}

TEST_F(SlavePort, WritesDisabledAreEchoedAndChangeNothing) {
  coil_enable = 0;
  register_enable = 2;  // only exactly 1 enables
  const Bytes single[] = {{0x11, 5, 0, 5, 0xFF, 0x00},
                          {0x11, 5, 0, 5, 0x12, 0x34},  // no check while disabled
                          {0x11, 6, 0, 2, 0x00, 0x07}};
  // With writing disabled the whole request comes back as if it had been served, even the coil
  // value 0x1234 that is refused with exception 3 when writing is enabled.
  for (const Bytes& req : single) EXPECT_EQ(request(req), req);
  EXPECT_EQ(request({0x11, 15, 0, 0, 0, 3, 1, 0x07}), (Bytes{0x11, 15, 0, 0, 0, 3}));
  EXPECT_EQ(request({0x11, 16, 0, 0, 0, 1, 2, 0x12, 0x34}), (Bytes{0x11, 16, 0, 0, 0, 1}));
  // The address and value checks of 15 and 16 still apply.
  EXPECT_EQ(request({0x11, 16, 0, 9, 0, 1, 2, 0x12, 0x34}), (Bytes{0x11, 0x90, 2}));
  EXPECT_EQ(coils(), std::vector<std::uint32_t>(113, 0));
  EXPECT_EQ(holding(), (std::vector<std::uint16_t>{0x4000, 0x4001, 0x4002, 0x4003, 0x4004, 0x4005, 0x4006,
                                                   0x4007, 0x4008}));
  // The one error is the refused address; disabled writes are not counted as errors.
  EXPECT_EQ(mr_i[kErrors], 1);
}

TEST_F(SlavePort, MultipleWrites) {
  // Ten coils from index 100: bits 1,0,1,1,0,0,0,0 | 1,1
  EXPECT_EQ(request({0x11, 15, 0, 100, 0, 10, 2, 0x0D, 0x03}), (Bytes{0x11, 15, 0, 100, 0, 10}));
  // The range takes in coil 110, one behind the ten written, to show that the six unused bits of
  // the second data byte are not stored.
  EXPECT_EQ(std::vector<std::uint32_t>(bw + 100, bw + 111),
            (std::vector<std::uint32_t>{1, 0, 1, 1, 0, 0, 0, 0, 1, 1, 0}));
  // Up to the last coil is accepted, one past is exception 2.
  EXPECT_EQ(request({0x11, 15, 0, 110, 0, 3, 1, 0x07}), (Bytes{0x11, 15, 0, 110, 0, 3}));
  EXPECT_EQ(bw[112], 1u);
  // 111 + 3 passes the end at 113, so the request is refused as a whole. Its data would have
  // cleared coil 112, which must still be on.
  EXPECT_EQ(request({0x11, 15, 0, 111, 0, 3, 1, 0x00}), (Bytes{0x11, 0x8F, 2}));
  EXPECT_EQ(bw[112], 1u);

  // Registers 7 and 8 end exactly at the count of 9; the same quantity from register 8 would reach
  // 10 and is refused below.
  EXPECT_EQ(request({0x11, 16, 0, 7, 0, 2, 4, 0xAB, 0xCD, 0x00, 0x01}), (Bytes{0x11, 16, 0, 7, 0, 2}));
  EXPECT_EQ(aw[7], 0xABCD);
  EXPECT_EQ(aw[8], 0x0001);
  EXPECT_EQ(request({0x11, 16, 0, 8, 0, 2, 4, 0, 0, 0, 0}), (Bytes{0x11, 0x90, 2}));
  EXPECT_EQ(aw[8], 0x0001);
  // Two of the five requests were refused. An exception reply counts as a message as well as an
  // error.
  EXPECT_EQ(mr_i[kErrors], 2);
  EXPECT_EQ(mr_i[kMessages], 5);
}

TEST_F(SlavePort, MultipleWriteQuantityAndDataMustFit) {
  // The tables are widened to their full arrays so that the refusals below come from the quantity
  // or the data and not from an address past the end.
  s.port.bw.count = 2000;
  s.port.aw.count = 200;
  struct Case {
    const char* what;
    Bytes req;
  };
  // Nine coils need two data bytes. In the third case the frame ends after 0xFF, and the byte
  // behind it is the stale 0xAD, so taking it as data would go unnoticed without the check on the
  // length.
  const Case cases[] = {
      {"coil quantity 0", {0x11, 15, 0, 0, 0, 0, 0}},
      {"coil quantity 1969", {0x11, 15, 0, 0, 0x07, 0xB1, 247}},
      {"coil data short of the quantity, byte count too", {0x11, 15, 0, 0, 0, 9, 1, 0xFF}},
      {"coil data short of the quantity and the byte count", {0x11, 15, 0, 0, 0, 16, 2, 0xFF}},
      {"coil data short, byte count 0", {0x11, 15, 0, 0, 0, 9, 0}},
      {"register quantity 0", {0x11, 16, 0, 0, 0, 0, 0}},
      {"register quantity 124", {0x11, 16, 0, 0, 0, 124, 248}},
      {"register data short of the quantity and the byte count", {0x11, 16, 0, 0, 0, 2, 4, 0x12, 0x34, 0x56}},
      {"register data short, byte count beyond them", {0x11, 16, 0, 0, 0, 2, 6, 0x12, 0x34, 0x56}},
      {"register data short, byte count 0", {0x11, 16, 0, 0, 0, 1, 0, 0x12}},
  };
  for (const Case& c : cases) {
    const Bytes reply = request(c.req);
    ASSERT_EQ(reply.size(), 3u) << c.what;
    EXPECT_EQ(reply[1], c.req[1] | 0x80) << c.what;
    EXPECT_EQ(reply[2], 3) << c.what;
  }
  // A refused write must leave no part behind, not even the elements its data did cover.
  EXPECT_TRUE(std::all_of(bw, bw + 2000, [](std::uint32_t w) { return w == 0; }));
  EXPECT_EQ(aw[0], 0x4000);
  EXPECT_EQ(aw[1], 0x4001);

  // The largest writes are accepted.
  Bytes coils_req = {0x11, 15, 0, 0, 0x07, 0xB0, 246};
  // Seven header bytes and 246 data bytes hold 1968 coils, all on. The count below also proves
  // that the remaining 32 coils stay off.
  coils_req.resize(7 + 246, 0xFF);
  EXPECT_EQ(request(coils_req), (Bytes{0x11, 15, 0, 0, 0x07, 0xB0}));
  EXPECT_EQ(std::count(bw, bw + 2000, 1u), 1968);
  // 123 registers also need 246 data bytes. Each becomes 0x0101, and register 123, the first one
  // behind them, keeps its start value.
  Bytes regs_req = {0x11, 16, 0, 0, 0, 123, 246};
  regs_req.resize(7 + 246, 0x01);
  EXPECT_EQ(request(regs_req), (Bytes{0x11, 16, 0, 0, 0, 123}));
  EXPECT_EQ(aw[122], 0x0101);
  EXPECT_EQ(aw[123], 0x4000 + 123);
}

// The byte-count field of functions 15 and 16 is not compared with the
// quantity: with all the data the quantity needs, the request is served.
TEST_F(SlavePort, MultipleWritesTakeTheDataWhateverTheByteCount) {
  struct Case {
    const char* what;
    Bytes req;
    std::vector<std::uint32_t> after;  // from the start address, one element past the quantity
  };
  // The cases use separate ranges, so the extra element checked after each one still has its start
  // value. For example, 0xA5 stores 1,0,1,0,0,1,0,1 and the coil behind stays 0, although the byte
  // count announces a second byte, 0xFF.
  const Case cases[] = {
      {"coil byte count beyond the quantity", {0x11, 15, 0, 0, 0, 8, 2, 0xA5, 0xFF},
       {1, 0, 1, 0, 0, 1, 0, 1, 0}},
      {"coil byte count short of the quantity", {0x11, 15, 0, 20, 0, 9, 1, 0x0F, 0x01},
       {1, 1, 1, 1, 0, 0, 0, 0, 1, 0}},
      {"coil byte count 0", {0x11, 15, 0, 40, 0, 3, 0, 0x05}, {1, 0, 1, 0}},
      {"register byte count odd", {0x11, 16, 0, 0, 0, 1, 3, 0x01, 0x02, 0x03}, {0x0102, 0x4001}},
      {"register byte count 0", {0x11, 16, 0, 2, 0, 2, 0, 0x12, 0x34, 0x56, 0x78}, {0x1234, 0x5678, 0x4004}},
      {"register byte count 255", {0x11, 16, 0, 5, 0, 1, 255, 0xBE, 0xEF}, {0xBEEF, 0x4006}},
  };
  for (const Case& c : cases) {
    // The answer to a multiple write repeats address, function, start and quantity, the first six
    // bytes of the request.
    EXPECT_EQ(request(c.req), Bytes(c.req.begin(), c.req.begin() + 6)) << c.what;
    const std::size_t start = static_cast<std::size_t>(c.req[2] << 8 | c.req[3]);
    // Coils are 32-bit words and registers 16-bit ones; both are widened to one type for the
    // comparison.
    const std::vector<std::uint32_t> stored =
        c.req[1] == 15 ? std::vector<std::uint32_t>(bw + start, bw + start + c.after.size())
                       : std::vector<std::uint32_t>(aw + start, aw + start + c.after.size());
    EXPECT_EQ(stored, c.after) << c.what;
  }
  EXPECT_EQ(mr_i[kErrors], 0);
  EXPECT_EQ(mr_i[kMessages], 6);
}

TEST_F(SlavePort, DiagnosticsAndUnknownFunctions) {
  const Bytes echo = {0x11, 8, 0, 0, 0xA5, 0x37};
  EXPECT_EQ(request(echo), echo);
  EXPECT_EQ(request({0x11, 8, 0, 1, 0, 0}), (Bytes{0x11, 0x88, 1}));
  // Two bytes are enough here: an unknown function gets exception 1 and is not treated as a short
  // frame.
  EXPECT_EQ(request({0x11, 7}), (Bytes{0x11, 0x87, 1}));
  EXPECT_EQ(mr_i[kLastError], 1);
  EXPECT_EQ(request({0x11, 0x2B, 0x0E, 1, 0}), (Bytes{0x11, 0xAB, 1}));
  // The function code already has its top bit set, so marking the exception with 0x80 leaves it at
  // 0x83.
  EXPECT_EQ(request({0x11, 0x83, 0, 0, 0, 1}), (Bytes{0x11, 0x83, 1}));
  EXPECT_EQ(mr_i[kErrors], 4);
  EXPECT_EQ(mr_i[kMessages], 5);
}

TEST_F(SlavePort, CountersAreOfferedWithTheirWordIndexes) {
  // The first read is served and offers the message counter alone. The second starts past the
  // table and offers the message counter, then the error count 1 and the last error 2.
  request({0x11, 3, 0, 0, 0, 1});
  request({0x11, 3, 0, 9, 0, 1});
  EXPECT_EQ(modtest::offers, (std::vector<SysMessage>{{0x2201, kMessages, 0, 0},
                                                      {0x2201, kMessages, 0, 0},
                                                      {0x9000, kErrors, 1, 0},
                                                      {0x9000, kLastError, 2, 0}}));
  modtest::offers.clear();
  request({0x11, 5, 0, 1, 0xFF, 0});
  EXPECT_EQ(modtest::offers.back(), (SysMessage{0x2208, 6, 0x50001, 1}));

  // A refusing hook keeps every shared value as it was.
  modtest::hook_answer = 0;
  // The comparison needs a copy from before the refused requests, since the requests above have
  // already moved the counters.
  const std::int32_t before[kWords] = {mr_i[0], mr_i[1], mr_i[2], mr_i[3], mr_i[4], mr_i[5]};
  // The replies do not depend on the hook: both writes are answered as served and the bad address
  // still gets its exception, while tables and counters stay unchanged.
  EXPECT_EQ(request({0x11, 6, 0, 0, 0, 9}), (Bytes{0x11, 6, 0, 0, 0, 9}));
  EXPECT_EQ(request({0x11, 16, 0, 0, 0, 1, 2, 0, 9}).size(), 6u);
  EXPECT_EQ(request({0x11, 3, 0, 99, 0, 1}), (Bytes{0x11, 0x83, 2}));
  EXPECT_EQ(aw[0], 0x4000);
  EXPECT_TRUE(std::equal(std::begin(before), std::end(before), std::begin(mr_i)));
}

TEST_F(SlavePort, MalformedFramesAreCountedAndNotAnswered) {
  struct Case {
    const char* what;
    std::uint32_t status;
    Bytes frame;
    std::int32_t errors;      // error counter afterwards (it is not reset between cases)
    std::int32_t last_error;
    bool link_lost;
    std::uint32_t pause_ms;
  };
  // Frames that are too short count as error 10 even when the transport reported no fault. Status
  // 14 counts nothing and asks for the longer pause of 1000 ms. Status 25 marks the link as lost
  // without touching the counters, so the 10 from earlier stays as last error.
  const Case cases[] = {
      {"checksum error", 9, {0x11, 3, 0, 0, 0, 1}, 1, 9, false, 100},
      {"short frame from the transport", 10, {0x11, 3}, 2, 10, false, 100},
      {"address only", 0, {0x11}, 3, 10, false, 100},
      {"read without its quantity", 0, {0x11, 3, 0, 0, 0}, 4, 10, false, 100},
      {"single write without its value", 0, {0x11, 6, 0, 0}, 5, 10, false, 100},
      {"multiple write without its byte count", 0, {0x11, 16, 0, 0, 0, 1}, 6, 10, false, 100},
      {"diagnostics without data", 0, {0x11, 8, 0, 0}, 7, 10, false, 100},
      {"nothing received", 14, {}, 7, 10, false, 1000},
      {"device error", 25, {}, 7, 10, true, 100},
  };
  for (const Case& c : cases) {
    // Cleared before each case so that the flag checked afterwards was set by that case.
    s.link_lost = false;
    ModSlaveStep step{};
    EXPECT_TRUE(request(c.frame, c.status, &step).empty()) << c.what;
    EXPECT_FALSE(step.reply) << c.what;
    EXPECT_EQ(mr_i[kErrors], c.errors) << c.what;
    EXPECT_EQ(mr_i[kLastError], c.last_error) << c.what;
    EXPECT_EQ(s.link_lost, c.link_lost) << c.what;
    EXPECT_EQ(step.pause_ms, c.pause_ms) << c.what;
    EXPECT_FALSE(step.close_tcp) << c.what;
  }
  EXPECT_EQ(mr_i[kMessages], 0);
  EXPECT_EQ(coils(), std::vector<std::uint32_t>(113, 0));
  EXPECT_EQ(aw[0], 0x4000);

  ModSlaveStep step{};
  // Unlike 25, status 23 is counted and stored as last error, and it closes the TCP connection
  // besides marking the link as lost.
  request({}, 23, &step);
  EXPECT_EQ(mr_i[kErrors], 8);
  EXPECT_EQ(mr_i[kLastError], 23);
  EXPECT_TRUE(s.link_lost);
  EXPECT_TRUE(step.close_tcp);
}

TEST_F(SlavePort, OtherSlavesAreIgnoredAndTenInARowCloseTcp) {
  // The eleventh pass shows that the request to close continues after the tenth frame in a row and
  // is not raised just once.
  for (int i = 1; i <= 11; ++i) {
    ModSlaveStep step{};
    EXPECT_TRUE(request({0x12, 5, 0, 0, 0xFF, 0}, 0, &step).empty());
    EXPECT_EQ(step.close_tcp, i >= 10) << i;
    EXPECT_EQ(step.pause_ms, 0u);
  }
  EXPECT_EQ(bw[0], 0u);
  EXPECT_EQ(mr_i[kErrors] + mr_i[kMessages], 0);
  EXPECT_TRUE(modtest::offers.empty());
  // A request for this slave resets the count.
  EXPECT_FALSE(request({0x11, 3, 0, 0, 0, 1}).empty());
  // One frame for another slave after the reset stands at a count of 1, far from the ten that
  // close the connection.
  ModSlaveStep step{};
  request({0x12, 3, 0, 0, 0, 1}, 0, &step);
  EXPECT_FALSE(step.close_tcp);
}

TEST_F(SlavePort, TableFirstAddressOffsetsTheRequest) {
  // With first address 100 and 120 registers, addresses 100 to 219 are valid. Address 219 reads
  // element 119, which holds 0x3000 + 119.
  s.port.ar.first = 100;
  EXPECT_EQ(request({0x11, 4, 0, 100, 0, 1}), (Bytes{0x11, 4, 2, 0x30, 0x00}));
  EXPECT_EQ(request({0x11, 4, 0, 99, 0, 1}), (Bytes{0x11, 0x84, 2}));
  EXPECT_EQ(request({0x11, 4, 0, 219, 0, 1}), (Bytes{0x11, 4, 2, 0x30, 119}));
  EXPECT_EQ(request({0x11, 4, 0, 220, 0, 1}), (Bytes{0x11, 0x84, 2}));
}

TEST(ModSlaveLink, TransportAndDeviceSetupByKindAndProtocol) {
  struct Case {
    std::uint8_t kind;
    std::int32_t protocol;
    float time_out;
    ModTransport transport;
    std::int32_t time_out_ms, bits, regs;
    std::vector<std::int32_t> codes;  // code, value pairs
  };
  // The time-out is given in seconds and cut to whole milliseconds: 0.0015 becomes 1. It is used
  // for the TCP server alone and is 0 elsewhere. On the serial kinds, protocol 2 selects RTU,
  // while 1 and 5 both give ASCII.
  const Case cases[] = {
      {'f', 1, 2.5f, ModTransport::tcp_server, 2500, 1888, 118, {20, 2500}},
      {'f', 2, 0.0015f, ModTransport::tcp_server, 1, 1888, 118, {20, 1}},
      {'c', 2, 2.5f, ModTransport::udp, 0, 1888, 118, {20, 0}},
      {'q', 1, 2.5f, ModTransport::udp, 0, 1888, 118, {20, 0}},
      {'1', 2, 2.5f, ModTransport::rtu, 0, 1888, 118, {1, 2, 16, 0, 15, 2, 20, 0}},
      {'1', 1, 2.5f, ModTransport::ascii, 0, 944, 59, {1, 1, 16, 0, 15, 1, 20, 0}},
      {'1', 5, 2.5f, ModTransport::ascii, 0, 944, 59, {1, 1, 16, 0, 15, 1, 20, 0}},
      {0, 2, 2.5f, ModTransport::rtu, 0, 1888, 118, {1, 2, 16, 0, 15, 2, 20, 0}},
  };
  for (const Case& c : cases) {
    const ModSlaveLink link = ModSlaveChooseLink(c.kind, c.protocol, c.time_out);
    EXPECT_EQ(link.transport, c.transport) << c.kind << c.protocol;
    EXPECT_EQ(link.time_out_ms, c.time_out_ms) << c.kind << c.protocol;
    EXPECT_EQ(link.bit_limit, c.bits);
    EXPECT_EQ(link.reg_limit, c.regs);
    ModDevSetupStep steps[kModDevSetupMax];
    const int n = ModSlaveSetupSteps(link, steps);
    std::vector<std::int32_t> codes;
    for (int i = 0; i < n; ++i) {
      codes.push_back(steps[i].code);
      codes.push_back(steps[i].value);
      // The RTU framing step is the one that carries a wait; the order of the steps is checked
      // through the flattened code and value pairs.
      EXPECT_EQ(steps[i].wait_ms, (c.transport == ModTransport::rtu && steps[i].code == 15) ? 500u : 0u);
    }
    EXPECT_EQ(codes, c.codes) << c.kind << c.protocol;
  }
}

// One request through the serial transports and back, as the port process runs it.
TEST_F(SlavePort, RtuAndAsciiRequestsEndToEnd) {
  aw[0] = 0x1234;
  modtest::push_read({0x11, 0x03, 0x00, 0x00, 0x00, 0x01, 0x86, 0x9A});
  modtest::push_read({0x11, 0x03, 0x00, 0x00, 0x00, 0x01, 0x86, 0x9B});  // bad CRC
  // Each pass takes one queued frame. The first is answered; the second has a wrong last byte, so
  // no reply is due and nothing may be written.
  for (int i = 0; i < 2; ++i) {
    ModbusMessage m{};
    rtu_modread(1, &m);
    if (ModSlaveRequest(&s, &m).reply) rtu_modwrite(1, &m);
  }
  ASSERT_EQ(modtest::writes.size(), 1u);
  Bytes expect = {0x11, 0x03, 0x02, 0x12, 0x34};
  const std::uint16_t crc = ModCrc16(expect.data(), expect.size());
  // The CRC goes on the line low byte first.
  expect.push_back(static_cast<std::uint8_t>(crc));
  expect.push_back(static_cast<std::uint8_t>(crc >> 8));
  EXPECT_EQ(modtest::writes[0], expect);
  EXPECT_EQ(mr_i[kLastError], 9);

  // The same slave state goes on over ASCII; changing the link is enough.
  s.link = ModSlaveChooseLink('1', 1, 0.0f);
  // The check byte is the negated sum of the others: 11 + 06 + 00 + 01 + 01 + 02 is 1B in hex, and
  // its two's complement is E5.
  const std::string line = ":110600010102E5\r\n";
  modtest::push_read(Bytes(line.begin(), line.end()));
  ModbusMessage m{};
  asc_modread(1, &m);
  ASSERT_TRUE(ModSlaveRequest(&s, &m).reply);
  asc_modwrite(1, &m);
  // The reply echoes the write but ends in LF alone, while the request ended in CR LF.
  EXPECT_EQ(std::string(modtest::writes[1].begin(), modtest::writes[1].end()), ":110600010102E5\n");
  EXPECT_EQ(aw[1], 0x0102);
}

}  // namespace
