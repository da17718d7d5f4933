/*
 * Checks Modbus framing at three levels: the mapping of device results to statuses, the frame
 * checks and codecs on plain buffers, and the readers and writers on top of a fake device.
 * Payloads are written without check bytes; with_crc adds them for raw RTU and UDP frames, and
 * message loads bytes into a ModbusMessage. Tests that reach the device keep a FakeWiring alive,
 * queue results in the order the reader will take them, call it, then look at what was recorded.
 */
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

// The low CRC byte goes first, as RTU sends it: 01 03 00 00 00 01 has CRC 0x0A84 and so ends in 84
// 0A. The argument is a copy, so the caller's frame stays bare.
Bytes with_crc(Bytes b) {
  const std::uint16_t crc = ModCrc16(b.data(), b.size());
  b.push_back(static_cast<std::uint8_t>(crc));
  b.push_back(static_cast<std::uint8_t>(crc >> 8));
  return b;
}

ModbusMessage message(const Bytes& frame) {
  ModbusMessage m{};
  // std::copy checks no bounds, so the bytes must fit in m.frame.
  std::copy(frame.begin(), frame.end(), m.frame);
  m.length = static_cast<std::uint32_t>(frame.size());
  return m;
}

TEST(ModFrame, DeviceResultsBecomeStatuses) {
  struct Case {
    std::uint32_t result;
    std::int32_t answer;
    std::uint32_t status;
  };
  // The 99 set beforehand shows whether the status was touched. Three codes answer -1 and replace
  // it; 0, 17 and even 0x80000003, which also has the top bit set, answer 0 and leave it alone.
  const Case cases[] = {{0x80000002u, -1, 14}, {0x80000000u, -1, 25}, {0x80000001u, -1, 23},
                        {0, 0, 99},            {17, 0, 99},           {0x80000003u, 0, 99}};
  for (const Case& c : cases) {
    ModbusMessage m{};
    m.status = 99;
    EXPECT_EQ(ZTSetModStatusValue(c.result, &m), c.answer) << std::hex << c.result;
    EXPECT_EQ(m.status, c.status) << std::hex << c.result;
  }
}

TEST(ModFrame, RtuFrameCheck) {
  struct Case {
    Bytes bytes;
    std::uint32_t status;
    std::uint32_t length;  // checked when the status is not 10
  };
  const Bytes req = {0x01, 0x03, 0x00, 0x00, 0x00, 0x01, 0x84, 0x0A};
  Bytes bad = req;
  // One flipped bit under the old CRC gives status 9, yet the length still comes out as 6: eight
  // bytes less two of CRC.
  bad[3] ^= 0x10;
  const Case cases[] = {
      {req, 0, 6},
      {bad, 9, 6},
      {with_crc({0x01, 0x07, 0x00}), 0, 3},  // five bytes with a good CRC
      {with_crc({0x01, 0x07}), 10, 0},        // four bytes
      {{0x01}, 10, 0},
      {{}, 10, 0},
  };
  for (const Case& c : cases) {
    ModbusMessage m = message(c.bytes);
    // Cleared so that the length compared below comes from the check and not from message().
    m.length = 0;
    rtu_frame_check(&m, static_cast<std::uint32_t>(c.bytes.size()));
    EXPECT_EQ(m.status, c.status) << c.bytes.size();
    if (c.status != 10) {
      EXPECT_EQ(m.length, c.length);
    }
  }
}

TEST(ModFrame, RtuReadTakesAFullSizeFrameWhole) {
  modtest::FakeWiring wiring;
  // 254 bytes plus two of CRC make 256, the size the reader must ask for to get the frame in one
  // read.
  Bytes big(254, 0);
  big[0] = 1;
  big[1] = 16;
  for (std::size_t i = 2; i < big.size(); ++i) big[i] = static_cast<std::uint8_t>(i);
  modtest::push_read(with_crc(big));
  ModbusMessage m{};
  rtu_modread(1, &m);
  EXPECT_EQ(modtest::asked.back(), 256);
  EXPECT_EQ(m.status, 0u);
  EXPECT_EQ(m.length, 254u);
  EXPECT_EQ(Bytes(m.frame, m.frame + 254), big);
}

TEST(ModFrame, ReadersMapDeviceErrorsAndShortReads) {
  modtest::FakeWiring wiring;
  using Reader = void (*)(std::int32_t, ModbusMessage*);
  for (Reader reader : {Reader{rtu_modread}, Reader{udp_modread}, Reader{asc_modread}}) {
    modtest::push_result(0x80000001u);
    modtest::push_result(0x80000000u);
    modtest::push_result(0x80000002u);
    modtest::push_read({0x01, 0x03, 0x00});
    // One message serves all four reads, so each call has to replace the status left by the one
    // before.
    ModbusMessage m{};
    for (std::uint32_t status : {23u, 25u, 14u, 10u}) {
      reader(1, &m);
      EXPECT_EQ(m.status, status);
    }
  }
  // A serial read cut short by a flush delivers nothing: nothing received, not
  // a short frame. An empty datagram is a short frame.
  for (auto [reader, status] : {std::pair{Reader{rtu_modread}, 14u}, {Reader{asc_modread}, 14u},
                                {Reader{udp_modread}, 10u}}) {
    modtest::push_read({});
    ModbusMessage m{};
    reader(1, &m);
    EXPECT_EQ(m.status, status);
  }
}

TEST(ModFrame, AsciiDecode) {
  struct Case {
    std::string line;
    std::uint32_t status;
    Bytes frame;  // checked for status 0
  };
  // The check byte is the two's complement of the byte sum: 11+03+00+6B+00+03 is 0x82, which gives
  // 7E. The character counts noted below leave out the ':', so "01FF" with CR and LF is six.
  const Case cases[] = {
      {":1103006B00037E\r\n", 0, {0x11, 0x03, 0x00, 0x6B, 0x00, 0x03}},
      {":1103006b00037e\r\n", 0, {0x11, 0x03, 0x00, 0x6B, 0x00, 0x03}},  // lower case
      {std::string(1, '\0') + "\xFFnoise:1103006B00037E\r", 0, {0x11, 0x03, 0x00, 0x6B, 0x00, 0x03}},
      {":1103006B00037F\r\n", 9, {}},                                    // wrong check byte
      {":1103006G00036F\r\n", 9, {}},                                    // not a hex digit
      {":0101FE\r\n", 0, {0x01, 0x01}},
      {":01FF\r\n", 0, {0x01}},                                          // six characters: one byte
      {":01FF\r", 10, {}},                                               // five characters
      {"1103006B00037E\r\n", 10, {}},                                    // no ':'
      {"", 10, {}},
  };
  for (const Case& c : cases) {
    ModbusMessage m{};
    asc_frame_decode(c.line.data(), static_cast<std::int32_t>(c.line.size()), &m);
    EXPECT_EQ(m.status, c.status) << c.line;
    if (c.status == 0) {
      EXPECT_EQ(Bytes(m.frame, m.frame + m.length), c.frame) << c.line;
    }
  }
}

TEST(ModFrame, WritersFrameTheMessage) {
  modtest::FakeWiring wiring;
  ModbusMessage m = message({0x01, 0x03, 0x00, 0x00, 0x00, 0x01});
  rtu_modwrite(1, &m);
  m = message({0x11, 0x03, 0x00, 0x6B, 0x00, 0x03});
  asc_modwrite(1, &m);
  m = message({0x01, 0x0A});
  asc_modwrite(1, &m);
  // With no payload the CRC keeps its starting value 0xFFFF, so just FF FF is written.
  m.length = 0;
  rtu_modwrite(1, &m);
  ASSERT_EQ(modtest::writes.size(), 4u);
  EXPECT_EQ(modtest::writes[0], (Bytes{0x01, 0x03, 0x00, 0x00, 0x00, 0x01, 0x84, 0x0A}));
  EXPECT_EQ(std::string(modtest::writes[1].begin(), modtest::writes[1].end()), ":1103006B00037E\n");
  EXPECT_EQ(std::string(modtest::writes[2].begin(), modtest::writes[2].end()), ":010AF5\n");
  EXPECT_EQ(modtest::writes[3], (Bytes{0xFF, 0xFF}));
}

TEST(ModFrame, AsciiRoundTripOfEveryByteValue) {
  ModbusMessage out{};
  for (int i = 0; i < 120; ++i) out.frame[i] = static_cast<std::uint8_t>(i * 37 + 11);
  out.length = 120;
  char line[kModAscOutSize];
  const std::int32_t n = asc_frame_encode(&out, line);
  // One ':' plus 240 digits, two check digits and a newline make 244.
  EXPECT_EQ(n, 244);
  ModbusMessage in{};
  asc_frame_decode(line, n, &in);
  EXPECT_EQ(in.status, 0u);
  EXPECT_EQ(Bytes(in.frame, in.frame + in.length), Bytes(out.frame, out.frame + 120));
}

TEST(ModFrame, UdpAnswersTheSender) {
  modtest::FakeWiring wiring;
  const Bytes sender = {16, 2, 0x13, 0x8D, 127, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0};  // port 5005
  modtest::push_read(with_crc({0x01, 0x03, 0x00, 0x00, 0x00, 0x01}), sender);
  ModbusMessage m{};
  udp_modread(7, &m);
  EXPECT_EQ(m.status, 0u);
  EXPECT_EQ(m.length, 6u);
  EXPECT_EQ(Bytes(m.peer, m.peer + 16), sender);
  // Reusing the received message keeps its peer, which is how the answer finds its way back to the
  // sender.
  m.frame[2] = 2;
  m.length = 5;
  udp_modwrite(7, &m);
  ASSERT_EQ(modtest::write_peers.size(), 1u);
  EXPECT_EQ(modtest::write_peers[0], sender);
  EXPECT_EQ(modtest::writes[0], with_crc({0x01, 0x03, 0x02, 0x00, 0x00}));
}

}  // namespace
