// The serial transport: CRC check values, the framing and transport rules over
// an in-memory line, an independent Python client on the pseudo-terminal of the
// serial device, and a login and a save answered at a later poll while a TCP
// session is served.
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <termios.h>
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
#include "service/TwSecurity.h"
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
    tw_port.rate_groups_run = &rate_groups_run_;
    TwStartGateHandle = 0;
    ASSERT_EQ(in_task([] { return static_cast<int>(ZTIO_devInit(1)); }), 0);
    path_ = host::serial_peer_path("/tyCo/0");
    ASSERT_FALSE(path_.empty());
    if (tcp_port_ != 0) TwTcpPortOffset = tcp_port_ - 666;
    InitializeTarnwick(tcp_port_ != 0, 1, 0, TW_LEVEL_WRITE_CONTROL_INFO, TW_LEVEL_SERVICE_USER);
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
    tw_port.rate_groups_run = nullptr;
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
  int tcp_port_ = 0;  // nonzero: the TCP service listens there too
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

namespace {

// An account function whose check lasts until the test lets one end ("eng"
// with "turbine" is level 15), and a save on the storage side that ends when
// the test says so.
std::atomic<int> checks_started{0}, checks_allowed{0}, checks_done{0};
std::atomic<bool> checked_in_a_task{false};
std::atomic<int> saves_started{0};
std::atomic<bool> save_may_end{false};

const char* gated_check(const char* user, const char* password, std::int32_t* level) {
  if (host::task_self() != 0) checked_in_a_task = true;
  const int mine = ++checks_started;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (checks_allowed.load() < mine && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  const char* answer = "8";
  if (std::strcmp(user, "eng") == 0) answer = std::strcmp(password, "turbine") == 0 ? "0" : "7";
  if (answer[0] == '0') *level = 15;
  ++checks_done;
  return answer;
}

template <class Pred>
bool await(Pred pred) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!pred()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// Up to `n` bytes of a descriptor, waiting at most `patience` for them.
Bytes read_up_to(int fd, std::size_t n, std::chrono::milliseconds patience) {
  Bytes out;
  const auto deadline = std::chrono::steady_clock::now() + patience;
  while (out.size() < n) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(std::max<std::int64_t>(left.count(), 0))) <= 0) {
      if (left.count() <= 0) break;
      continue;
    }
    std::uint8_t buf[256];
    const ssize_t got = read(fd, buf, std::min(sizeof buf, n - out.size()));
    if (got > 0) out.insert(out.end(), buf, buf + got);
  }
  return out;
}

Bytes login_payload(const char* user, const char* password) {
  Bytes b{0x61};
  b.insert(b.end(), user, user + std::strlen(user) + 1);
  b.insert(b.end(), password, password + std::strlen(password) + 1);
  return b;
}

// The serial service port beside the TCP one, with the gated account function
// and save; the tool's end of the serial line is `line_`.
class SerialDeferred : public SerialPeer {
 protected:
  void SetUp() override {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    do {
      a.sin_port = 0;
      bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
      socklen_t len = sizeof a;
      getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    } while (ntohs(a.sin_port) <= 666);
    close(s);
    tcp_port_ = ntohs(a.sin_port);
    SerialPeer::SetUp();
    checks_started = 0;
    checks_allowed = 0;
    checks_done = 0;
    checked_in_a_task = false;
    saves_started = 0;
    save_may_end = false;
    // In a task: the service task runs already and reads these.
    in_task([] {
      TwForgetAccountFunction();
      host::sym_register("ZTPMGetAccountLevel", reinterpret_cast<void*>(&gated_check));
      tw_port.start_save = [] { return static_cast<std::uint32_t>(++saves_started); };
      tw_port.save_done = [](std::uint32_t) { return save_may_end.load(); };
      return 0;
    });
    line_ = open(path_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(line_, 0);
    termios t{};
    tcgetattr(line_, &t);
    cfmakeraw(&t);
    tcsetattr(line_, TCSANOW, &t);
  }
  void TearDown() override {
    checks_allowed = 1 << 20;  // a check still waiting ends at once
    SerialPeer::TearDown();
    if (line_ >= 0) close(line_);
    if (tcp_ >= 0) close(tcp_);
    tw_port.start_save = nullptr;
    tw_port.save_done = nullptr;
    host::sym_unregister("ZTPMGetAccountLevel");
    TwForgetAccountFunction();
  }
  void send_line(const Bytes& b) { ASSERT_EQ(write(line_, b.data(), b.size()), static_cast<ssize_t>(b.size())); }
  // The next `expected.size()` bytes of the serial line.
  Bytes line_reply(const Bytes& expected) { return read_up_to(line_, expected.size(), std::chrono::seconds(10)); }
  // A TCP session, connected once the listener listens (it waits a second first).
  void open_tcp() {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<std::uint16_t>(tcp_port_));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_TRUE(await([&] {
      tcp_ = socket(AF_INET, SOCK_STREAM, 0);
      if (connect(tcp_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) return true;
      close(tcp_);
      tcp_ = -1;
      return false;
    }));
    const int one = 1;
    setsockopt(tcp_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    const Bytes hello{0x00, 0x00, 0x01, 0x00};
    ASSERT_EQ(send(tcp_, hello.data(), hello.size(), MSG_NOSIGNAL), 4);
    const Bytes answer{0x00, 0x00, 0x04, 0x04, 0x00, 0x10, 0x00};
    ASSERT_EQ(read_up_to(tcp_, answer.size(), std::chrono::seconds(10)), answer);
  }
  // The TCP session's ping and its answer (empty when none came in 10 s).
  Bytes tcp_ping() {
    const Bytes ping{0x01, 0x00, 0x01, 0x00};
    if (send(tcp_, ping.data(), ping.size(), MSG_NOSIGNAL) != 4) return {};
    return read_up_to(tcp_, ping.size(), std::chrono::seconds(10));
  }
  // The serial session's level.
  static std::uint8_t serial_level() {
    const int key = host::int_lock();
    const std::uint8_t l = static_cast<TwSerialRecord*>(TWSerialPortBlock)[0].session.access_level;
    host::int_unlock(key);
    return l;
  }


  int line_ = -1;
  int tcp_ = -1;
};

}  // namespace

// A serial session's login check and its save run beside the service task: a
// TCP session's ping is answered while they run, the serial reply (framed and
// sequenced as ever) comes once each has ended, and the login's level is the
// serial session's.
TEST_F(SerialDeferred, LoginAndSaveAnsweredLaterWhileTcpSessionIsServed) {
  open_tcp();
  send_line(pdu(0x40, {}));
  ASSERT_EQ(line_reply(kConnectReply), kConnectReply);

  send_line(pdu(0x01, login_payload("eng", "turbine")));
  ASSERT_TRUE(await([] { return checks_started.load() == 1; }));
  EXPECT_EQ(tcp_ping(), (Bytes{0x01, 0x00, 0x01, 0x00})) << "the TCP session is served during the check";
  EXPECT_TRUE(read_up_to(line_, 1, std::chrono::milliseconds(0)).empty()) << "no serial reply before the check ends";
  ++checks_allowed;
  const Bytes logged_in = pdu(0x21, {0x00, 0x0F});
  EXPECT_EQ(line_reply(logged_in), logged_in);
  EXPECT_EQ(serial_level(), 15);
  EXPECT_FALSE(checked_in_a_task) << "the check held no task";

  send_line(pdu(0x00, {0x26}));
  ASSERT_TRUE(await([] { return saves_started.load() == 1; }));
  EXPECT_EQ(tcp_ping(), (Bytes{0x01, 0x00, 0x01, 0x00})) << "the TCP session is served during the save";
  EXPECT_TRUE(read_up_to(line_, 1, std::chrono::milliseconds(0)).empty()) << "no serial reply before the save ends";
  save_may_end = true;
  const Bytes saved = pdu(0x20, {0x00});
  EXPECT_EQ(line_reply(saved), saved);
}

// The serial session ends (its device number becomes 0) while its login is
// checked: the result is discarded, and the line's next session hears nothing
// of it.
TEST_F(SerialDeferred, SessionEndDropsThePendingLogin) {
  send_line(pdu(0x40, {}));
  ASSERT_EQ(line_reply(kConnectReply), kConnectReply);
  send_line(pdu(0x01, login_payload("eng", "turbine")));
  ASSERT_TRUE(await([] { return checks_started.load() == 1; }));
  const auto set_device = [](std::int32_t n) {
    const int key = host::int_lock();
    device_number_ = n;
    host::int_unlock(key);
  };
  set_device(0);
  EXPECT_TRUE(await([] {
    const int key = host::int_lock();
    const bool pending = TwReplyPending(TwSerialReplySlot(0));
    host::int_unlock(key);
    return !pending;
  }));
  ++checks_allowed;
  ASSERT_TRUE(await([] { return checks_done.load() == 1; }));
  set_device(1);
  // Taking the device again empties its input: the tool connects until it is
  // answered, for up to a minute on a loaded machine.
  Bytes first;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (first.empty() && std::chrono::steady_clock::now() < until) {
    send_line(pdu(0x40, {}));
    first = read_up_to(line_, kConnectReply.size(), std::chrono::seconds(1));
  }
  EXPECT_EQ(first, kConnectReply) << "the connect reply, and no login reply before it";
  EXPECT_EQ(serial_level(), 0);
}
