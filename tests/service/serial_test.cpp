// The serial transport: CRC check values, the framing and transport rules over
// an in-memory line, and an independent Python client on the pseudo-terminal
// of the serial device.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <deque>
#include <string>
#include <thread>

#include "support/command.h"
#include "support/peers.h"
#include "executive/link.h"
#include "host/kernel.h"
#include "host/platform_services.h"
#include "host/serial_port.h"
#include "mem_session.h"
#include "platform/app_running.h"
#include "platform/ttyvxppc.h"
#include "platform/ztiodev.h"
#include "platform/ztosproc.h"
#include "service/Tarnwick.h"
#include "service/TarnwickSupport.h"
#include "service/TwDataTypeIO.h"
#include "service/TwSerial.h"
#include "service/crc16.h"
#include "service_app.h"

namespace {

using test_support::python;

std::deque<std::uint8_t> line_in;  // bytes the tool sent
Bytes line_out;                    // bytes the control put on the line
int flushes = 0;

std::uint8_t mem_getc(std::uint8_t* b) {
  if (line_in.empty()) return 254;
  *b = line_in.front();
  line_in.pop_front();
  return 0;
}
std::uint8_t mem_putc(std::uint8_t b) {
  line_out.push_back(b);
  return 0;
}
void mem_flush() { ++flushes; }

std::uint16_t crc_of(const Bytes& b, std::uint16_t (*step)(std::uint16_t, std::uint8_t), std::uint16_t crc) {
  for (std::uint8_t x : b) crc = step(crc, x);
  return crc;
}

Bytes stuffed(const Bytes& body) {
  Bytes out;
  for (std::uint8_t b : body) {
    if (PduNeedsStuffing(b)) {
      out.push_back(0x10);
      out.push_back(b ^ 0x20);
    } else {
      out.push_back(b);
    }
  }
  return out;
}

// A PDU as the tool frames it (crc_xor spoils the CRC).
Bytes pdu(std::uint8_t control, const Bytes& payload, int address = -1, std::uint16_t crc_xor = 0) {
  Bytes body{control};
  if (address >= 0) body.push_back(static_cast<std::uint8_t>(address));
  body.insert(body.end(), payload.begin(), payload.end());
  const auto crc = static_cast<std::uint16_t>(crc_of(body, Crc16RevNext, 0xFFFF) ^ crc_xor);
  Bytes out{0x01};
  const Bytes s = stuffed(body);
  out.insert(out.end(), s.begin(), s.end());
  out.push_back(0x03);
  const Bytes c = stuffed({static_cast<std::uint8_t>(crc >> 8), static_cast<std::uint8_t>(crc)});
  out.insert(out.end(), c.begin(), c.end());
  return out;
}

const Bytes kConnectReply{0x01, 0x60, 0x10, 0x21, 0x10, 0x21, 0x00, 0x10, 0x21, 0x00, 0x03, 0x17, 0x34};

// One port's record on the in-memory line, own address 3.
class SerialFraming : public ::testing::Test {
 protected:
  void SetUp() override {
    std::memset(&rec_, 0, sizeof rec_);
    line_in.clear();
    line_out.clear();
    flushes = 0;
    connects_ = 0;
    pCurSerialRecord = &rec_;
    pCurTWSerialPort = &rec_.session;
    InPduOpen(rec_.in, rec_.input, mem_getc);
    OutPduOpen(rec_.out, rec_.output, mem_putc, mem_flush);
    ASSERT_EQ(TwTransportInit(3), 0);
    ASSERT_EQ(TwTransportOpen([] { ++connects_; }), 0);
  }
  void TearDown() override {
    pCurSerialRecord = nullptr;
    pCurTWSerialPort = nullptr;
  }
  // The tool sends; answers what TwReceive answered, with what went out.
  std::int32_t receive(const Bytes& bytes) {
    line_out.clear();
    line_in.insert(line_in.end(), bytes.begin(), bytes.end());
    return TwReceive();
  }
  void connect() {
    ASSERT_EQ(receive(pdu(0x40, {})), 0);
    ASSERT_EQ(line_out, kConnectReply);
  }
  // Serves a received request with a reply payload.
  Bytes answer(const Bytes& payload) {
    for (std::uint8_t b : payload) PduInsert(rec_.out, b);
    line_out.clear();
    EXPECT_EQ(TwSend(), 1);
    return line_out;
  }

  TwSerialRecord rec_;
  static inline int connects_ = 0;
};

// A kernel with the real clock, the serial device on its pseudo-terminal, and
// the service protocol serving one serial port.
class SerialPeer : public ::testing::Test {
 protected:
  void SetUp() override {
    host::reset_all();
    host::set_clock_mode(host::ClockMode::real);
    svc::link_service_app();
    ApplicationRunning = 1;
    pAllRgExecutedwMMM = &rate_groups_run_;
    TwStartGateHandle = 0;
    ASSERT_EQ(in_task([] { return static_cast<int>(ZTIO_devInit(1)); }), 0);
    path_ = host::serial_peer_path("/tyCo/0");
    ASSERT_FALSE(path_.empty());
    InitializeTarnwick(0, 1, 0, TW_LEVEL_WRITE_CONTROL_INFO, TW_LEVEL_SERVICE_USER);
    ChangeTokenHandle = TwHandleOfName("TW.LOCK_WRITE.IN");
    ASSERT_EQ(in_task([] {
                static const std::uint16_t parameters[2] = {0, 0};
                return static_cast<int>(TarnwickInitSerialPort(&device_number_, parameters));
              }),
              0);
  }
  void TearDown() override {
    in_task([] { return TarnwickClose(); });
    in_task([] { return static_cast<int>(xttyKill_VxCpu(&devtab[1])); });
    host::serial_reset();
    pAllRgExecutedwMMM = nullptr;
    ApplicationRunning = 0;
    host::reset_all();
  }
  static int in_task(int (*fn)()) {
    std::atomic<bool> done{false};
    int result = -1;
    host::task_spawn("call", 30, 0, 0, [&] {
      result = fn();
      done = true;
    });
    while (!done) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return result;
  }

  std::string path_;
  static inline std::int32_t device_number_ = 1;
  static inline std::int32_t rate_groups_run_ = 1;
};

}  // namespace

TEST(SerialCrc, CheckValuesAndTables) {
  const Bytes digits{'1', '2', '3', '4', '5', '6', '7', '8', '9'};
  EXPECT_EQ(crc_of(digits, Crc16RevNext, 0xFFFF), 0x4B37);
  EXPECT_EQ(crc_of({0x60, 1, 1, 0, 1, 0}, Crc16RevNext, 0xFFFF), 0x1734) << "the connect reply";
  EXPECT_EQ(crc_of(digits, Crc16CcittNext, 0), 0x31C3);
  EXPECT_EQ(CrcRevTable[1], 0xC0C1);
  EXPECT_EQ(CrcRevTable[255], 0x4040);
  EXPECT_EQ(CrcCcittTable[1], 0x1021);
  EXPECT_EQ(CrcCcittTable[255], 0x1EF0);
}

TEST_F(SerialFraming, ConnectIsAnsweredWithSequenceZeroAndStuffedOnes) {
  connect();
  EXPECT_EQ(connects_, 1);
  EXPECT_EQ(flushes, 1) << "one device write per PDU";
  // A request with control byte 0x01 (sequence 1, no address) arrives stuffed.
  const Bytes request = pdu(0x01, {0x00});
  EXPECT_EQ(Bytes(request.begin(), request.begin() + 3), (Bytes{0x01, 0x10, 0x21}));
  EXPECT_EQ(receive(request), 1);
  EXPECT_EQ(rec_.in.remaining, 1);
  EXPECT_EQ(answer({0x00}), pdu(0x21, {0x00}));
}

TEST_F(SerialFraming, RepeatedSequenceNumberGetsTheLastReplyAgain) {
  connect();
  EXPECT_EQ(receive(pdu(0x00, {0x00})), 0) << "sequence 0 right after the connect";
  EXPECT_EQ(line_out, kConnectReply);
  EXPECT_EQ(receive(pdu(0x01, {0x23, 0, 0, 0, 1})), 1);
  const Bytes reply = answer({0x00, 0x11, 0x13, 0x0D});
  EXPECT_EQ(reply, pdu(0x21, {0x00, 0x11, 0x13, 0x0D}));
  EXPECT_EQ(receive(pdu(0x01, {0x00})), 0) << "the old sequence number is not served again";
  EXPECT_EQ(line_out, reply);
  EXPECT_EQ(receive(pdu(0x00, {0x00})), 1);
}

TEST_F(SerialFraming, FaultyPdusAreDroppedWithoutReply) {
  const struct {
    const char* what;
    Bytes bytes;
    bool connect_first;
  } cases[] = {
      {"request before the connect", pdu(0x01, {0x00}), false},
      {"connect with three payload bytes", pdu(0x40, {1, 2, 3}), false},
      {"connect to another slave", pdu(0x50, {}, 5), false},
      {"bad CRC", pdu(0x01, {0x00}, -1, 0x0100), true},
      {"payload of 257 bytes", pdu(0x01, Bytes(257, 0x00)), true},
      {"addressed to another slave", pdu(0x11, {0x00}, 4), true},
      {"other addressing mode than the connect", pdu(0x11, {0x00}, 3), true},
  };
  for (const auto& c : cases) {
    SetUp();
    if (c.connect_first) connect();
    EXPECT_EQ(receive(c.bytes), 0) << c.what;
    EXPECT_TRUE(line_out.empty()) << c.what;
    EXPECT_EQ(receive(pdu(0x01, {0x00})), c.connect_first ? 1 : 0) << c.what << ": the next PDU";
  }
  SetUp();
  EXPECT_EQ(receive(pdu(0x50, {}, 3)), 0);
  EXPECT_EQ(line_out, kConnectReply) << "a connect to this slave";
  EXPECT_EQ(receive(pdu(0x11, {0x00}, 3)), 1) << "addressed like the connect";
}

TEST_F(SerialFraming, ReplyWithAllItsStuffingNeverExceeds256Bytes) {
  connect();
  ASSERT_EQ(receive(pdu(0x01, {0x00})), 1);
  int taken = 0;
  for (int k = 0; k < 300; ++k) {
    if (!PduInsertWillOverflow(rec_.out, 1)) ++taken;
    PduInsert(rec_.out, k % 2 ? 0x10 : 0x41);
  }
  line_out.clear();
  ASSERT_EQ(TwSend(), 1);
  EXPECT_LE(line_out.size(), 256u);
  EXPECT_GE(line_out.size(), 250u);
  EXPECT_GT(taken, 150);
}

TEST_F(SerialPeer, PythonClientConnectsReadsWritesAndRepeats) {
  REQUIRE_PEER(python() + " -c 'import serial'", "pyserial", "python3-serial");
  char args[128];
  std::snprintf(args, sizeof args, " speed=0x%08X mode=0x%08X", TwHandleOfName("TW.SPEED.IN"),
                TwHandleOfName("TW.MODE.IN"));
  const std::string cmd =
      python() + " " + TC_SOURCE_DIR + "/tests/service/serial_client.py " + path_ + args + " 2>&1";
  const test_support::CommandOutput r = test_support::run_command(cmd);
  EXPECT_EQ(r.status, 0) << r.out;
  CellRef mode{};
  ASSERT_TRUE(find_cell("TW.MODE.IN", mode));
  const int key = host::int_lock();
  const std::int32_t value = *static_cast<std::int32_t*>(mode.address);
  host::int_unlock(key);
  EXPECT_EQ(value, 7);
}
