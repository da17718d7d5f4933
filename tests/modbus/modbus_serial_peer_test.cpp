// The slave port on the serial device's pseudo-terminal, against independent
// masters: mbpoll as RTU master, pymodbus as ASCII master, and raw frames
// written to the line.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "host/serial_port.h"
#include "mod_peer.h"
#include "modbus/modutil.h"

namespace {

using namespace modpeer;

class SerialSlave : public SlaveOnDevice {
 protected:
  std::string tty;

  void SetUp() override {
    SlaveOnDevice::SetUp();
    // The device as the application's serial settings leave it: 115200 baud,
    // lines ended by LF, CR dropped on receive, CR LF sent.
    in_task([] {
      ZTIO_devInit(1);
      for (auto [code, value] : {std::pair{0, 12}, {4, 1}, {7, 3}, {8, 2}, {15, 1}})
        ZTIO_devControl(1, code, value, 0);
    });
    tty = host::serial_peer_path("/tyCo/0");
    ASSERT_FALSE(tty.empty());
  }
  void TearDown() override {
    SlaveOnDevice::TearDown();
    host::serial_reset();
  }

  // What the port counted for requests whose answer mbpoll never saw: a
  // request it gave up on may still reach the port, whole or broken, and be
  // counted there (errors, messages).
  std::array<std::int32_t, 2> unanswered{};

  // One mbpoll request as RTU master of slave 17; verbose, so that the frames
  // on the line show. mbpoll waits its longest time-out, 10 s, for the answer
  // and has no retry of its own: a request it gave up on is made once more,
  // after the line is cleared of an answer that came too late, and what the
  // port counted for it is kept apart.
  // Values to write follow the "--" in args, after the device.
  Output mbpoll(const std::string& args) {
    const std::size_t dashes = args.find("--");
    const std::string options = args.substr(0, dashes);
    const std::string values = dashes == std::string::npos ? "" : args.substr(dashes + 2);
    for (int attempt = 0;; ++attempt) {
      drain();
      const auto before = counters();
      Output o = run("mbpoll -v -m rtu -a 17 -b 115200 -P none -1 -o 10 " + options + " " + tty + values);
      if (attempt == 1 || !has(o, "timed out")) return o;
      const auto after = counters();
      unanswered[0] += after[0] - before[0];
      unanswered[1] += after[1] - before[1];
    }
  }
  static bool has(const Output& o, const std::string& text) { return o.out.find(text) != std::string::npos; }

  // Reads away what waits on the line for a master.
  void drain() {
    const int fd = ::open(tty.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return;
    char buf[256];
    while (::read(fd, buf, sizeof buf) > 0) {
    }
    ::close(fd);
  }

  // Writes raw bytes to the line as a master would and answers what comes
  // back: a reply of reply_size bytes is awaited for up to 10 s, and the line
  // is watched 300 ms more (300 ms only when no reply is due), so that
  // anything sent beyond it shows.
  std::string exchange(const std::string& bytes, std::size_t reply_size) {
    const int fd = ::open(tty.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    EXPECT_GE(fd, 0);
    if (fd < 0) return "";
    EXPECT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    std::string got;
    const auto start = std::chrono::steady_clock::now();
    auto until = start + (reply_size > 0 ? 10s : 300ms);
    bool complete = reply_size == 0;
    while (std::chrono::steady_clock::now() < until) {
      char buf[256];
      const ssize_t n = ::read(fd, buf, sizeof buf);
      if (n > 0) got.append(buf, static_cast<std::size_t>(n));
      if (!complete && got.size() >= reply_size) {
        complete = true;
        until = std::chrono::steady_clock::now() + 300ms;
      }
      std::this_thread::sleep_for(2ms);
    }
    ::close(fd);
    return got;
  }
};

std::string rtu(std::string frame) {
  const std::uint16_t crc =
      ModCrc16(reinterpret_cast<const std::uint8_t*>(frame.data()), static_cast<std::uint32_t>(frame.size()));
  frame += static_cast<char>(crc & 0xFF);
  frame += static_cast<char>(crc >> 8);
  return frame;
}

TEST_F(SerialSlave, MbpollAsRtuMasterReadsAndWritesEveryTable) {
  REQUIRE_PEER("command -v mbpoll", "mbpoll", "mbpoll");
  start_port();
  ASSERT_EQ(counters(), (std::array<std::int32_t, 3>{0, 0, 0}));

  struct Case {
    const char* args;
    const char* request;          // frame the master sent (function byte shown)
    std::vector<std::string> shown;  // values mbpoll prints
  };
  const Case reads[] = {
      {"-t 0 -r 1 -c 3", "[11][01]", {"[1]: \t0", "[2]: \t0", "[3]: \t0"}},
      {"-t 1 -r 541 -c 4", "[11][02]", {"[541]: \t1", "[542]: \t0", "[543]: \t0", "[544]: \t1"}},
      {"-t 3 -r 248 -c 2", "[11][04]", {"[248]: \t1247", "[249]: \t1248"}},
      {"-t 4 -r 9 -c 3", "[11][03]", {"[9]: \t900", "[10]: \t0", "[11]: \t0"}},
      {"-t 3 -r 1 -c 118", "[11][04]", {"[118]: \t1117"}},
  };
  for (const Case& c : reads) {
    const Output o = mbpoll(c.args);
    EXPECT_EQ(o.status, 0) << c.args << "\n" << o.out;
    EXPECT_TRUE(has(o, c.request)) << c.args;
    for (const std::string& v : c.shown) EXPECT_TRUE(has(o, v)) << c.args << ": " << v << "\n" << o.out;
  }

  // One value: functions 5 and 6; several: 15 and 16.
  const Case writes[] = {
      {"-t 0 -r 2 -- 1", "[11][05][00][01][FF][00]", {}},
      {"-t 0 -r 111 -- 1 0 1", "[11][0F][00][6E][00][03][01][05]", {}},
      {"-t 4 -r 4 -- 4321", "[11][06][00][03][10][E1]", {}},
      {"-t 4 -r 7 -- 7 8 9", "[11][10][00][06][00][03][06]", {}},
  };
  for (const Case& c : writes) {
    const Output o = mbpoll(c.args);
    EXPECT_EQ(o.status, 0) << c.args << "\n" << o.out;
    EXPECT_TRUE(has(o, c.request)) << c.args << "\n" << o.out;
  }
  std::vector<std::uint32_t> expected_coils(kCoils, 0);
  expected_coils[1] = expected_coils[110] = expected_coils[112] = 1;
  EXPECT_EQ(coils(), expected_coils);
  EXPECT_EQ(holding(), (std::vector<std::uint16_t>{100, 200, 300, 4321, 500, 600, 7, 8, 9}));

  // Refused requests: bad addresses and quantities.
  const Case refused[] = {
      {"-t 4 -r 10 -c 1", "Illegal data address", {}},
      {"-t 0 -r 114 -c 1", "Illegal data address", {}},
      {"-t 4 -r 9 -- 1 2", "Illegal data address", {}},
      {"-t 3 -r 1 -c 119", "Illegal data value", {}},
  };
  for (const Case& c : refused) {
    const Output o = mbpoll(c.args);
    EXPECT_TRUE(has(o, c.request)) << c.args << "\n" << o.out;
  }
  EXPECT_EQ(holding(), (std::vector<std::uint16_t>{100, 200, 300, 4321, 500, 600, 7, 8, 9}));
  const auto [errors_now, messages_now, last] = counters();
  EXPECT_EQ(errors_now - unanswered[0], 4) << "one per exception";
  EXPECT_EQ(messages_now - unanswered[1], 13);
  EXPECT_EQ(last, 3);
}

TEST_F(SerialSlave, PymodbusAsAsciiMaster) {
  REQUIRE_PYMODBUS();
  protocol = 1;
  start_port();
  const Output o = run(std::string(kPython) + " " + script("modbus_master.py") + " ascii " + tty + " 17");
  EXPECT_EQ(o.status, 0) << o.out;
  EXPECT_EQ(o.out,
            std::string(kEveryFunctionTranscript) +
            "diagnostics 4660\n"
            "read_limit 59\n"
            "read_over_limit exception 3\n"
            "read_past_end exception 2\n"
            "read_coils_past_end exception 2\n"
            "write_past_end exception 2\n"
            "diagnostics_restart exception 1\n"
            "function_22 exception 1\n"
            "function_7 exception 1\n");
  std::vector<std::uint32_t> expected_coils(kCoils, 0);
  expected_coils[5] = expected_coils[10] = expected_coils[12] = expected_coils[13] = 1;
  EXPECT_EQ(coils(), expected_coils);
  EXPECT_EQ(holding(), (std::vector<std::uint16_t>{100, 200, 300, 4321, 500, 600, 7, 8, 9}));
  EXPECT_EQ(counters(), (std::array<std::int32_t, 3>{7, 19, 1}));
}

TEST_F(SerialSlave, MalformedRtuFramesAreCountedAndNotAnswered) {
  start_port();
  const std::string corrupted = [] {
    std::string f = rtu(std::string("\x11\x03\x00\x00\x00\x01", 6));
    f.back() = static_cast<char>(f.back() ^ 0x55);
    return f;
  }();
  struct Case {
    const char* what;
    std::string frame;
    std::string reply;  // empty: none is due
    std::array<std::int32_t, 3> counters;  // errors, messages, last error after the frame
  };
  const Case cases[] = {
      {"too short", std::string("\x11\x03\x00", 3), "", {1, 0, 10}},
      {"bad CRC", corrupted, "", {2, 0, 9}},
      {"other slave", rtu(std::string("\x12\x06\x00\x00\x00\x01", 6)), "", {2, 0, 9}},
      {"short for its function", rtu(std::string("\x11\x03\x00\x00", 4)), "", {3, 0, 10}},
      {"data short of the quantity", rtu(std::string("\x11\x10\x00\x00\x00\x02\x06\x00\x01\x00", 10)),
       rtu(std::string("\x11\x90\x03", 3)), {4, 1, 3}},
      {"more registers than the table", rtu(std::string("\x11\x10\x00\x00\x00\x7C\xF8\x00\x01", 9)),
       rtu(std::string("\x11\x90\x02", 3)), {5, 2, 2}},
      {"coil value", rtu(std::string("\x11\x05\x00\x00\x12\x34", 6)), rtu(std::string("\x11\x85\x03", 3)),
       {6, 3, 3}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(exchange(c.frame, c.reply.size()), c.reply) << c.what;
    EXPECT_EQ(counters_when(c.counters), c.counters) << c.what;
  }
  EXPECT_EQ(coils(), std::vector<std::uint32_t>(kCoils, 0));
  EXPECT_EQ(holding(), (std::vector<std::uint16_t>{100, 200, 300, 400, 500, 600, 700, 800, 900}));
}

TEST_F(SerialSlave, MalformedAsciiLinesAreCountedAndNotAnswered) {
  protocol = 1;
  start_port();
  // Read holding register 0: 11 03 00 00 00 01, check byte EB.
  const std::string answer = ":110302006486\r\n";
  EXPECT_EQ(exchange(":110300000001EB\r\n", answer.size()), answer);
  EXPECT_EQ(exchange(":110300000001EC\r\n", 0), "") << "bad check byte";
  EXPECT_EQ(counters_when({1, 1, 9}), (std::array<std::int32_t, 3>{1, 1, 9}));
  EXPECT_EQ(exchange("110300000001EB\r\n", 0), "") << "no colon";
  EXPECT_EQ(exchange(":1103\r\n", 0), "") << "too short";
  EXPECT_EQ(counters_when({3, 1, 10}), (std::array<std::int32_t, 3>{3, 1, 10}));
}

}  // namespace
