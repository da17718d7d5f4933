// The slave port on a UDP device of the system (port 5001, shifted by the
// port offset), against pymodbus as RTU-over-UDP master and raw datagrams.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "host/net.h"
#include "modbus/mod_peer.h"
#include "modbus/modutil.h"
#include "support/controller_process.h"

namespace {

using namespace modpeer;

// A port offset of this program's own, so that test programs side by side
// (two test commands on one machine) never share the ports.
const int kOffset = test_support::free_port_offset();
const int kPort = 5001 + kOffset;

class UdpSlave : public SlaveOnDevice {
 protected:
  void SetUp() override {
    SlaveOnDevice::SetUp();
    host::net_reset();
    host::set_port_offset(kOffset);
    in_task([] { ZTIO_devInit(4); });
    device = 4;
  }
  void TearDown() override {
    SlaveOnDevice::TearDown();
    host::net_reset();
  }

  // Sends one datagram from a socket of its own and answers the reply that
  // reaches that socket: within 10 s when one is due, within 300 ms when none
  // is (its absence holds at any speed).
  static std::string exchange(const std::string& datagram, bool reply_due) {
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(kPort);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    timeval tv = reply_due ? timeval{10, 0} : timeval{0, 300000};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    ::sendto(fd, datagram.data(), datagram.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
    char buf[300];
    const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    ::close(fd);
    return n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : "";
  }
};

std::string rtu(std::string frame) {
  const std::uint16_t crc =
      ModCrc16(reinterpret_cast<const std::uint8_t*>(frame.data()), static_cast<std::uint32_t>(frame.size()));
  frame += static_cast<char>(crc & 0xFF);
  frame += static_cast<char>(crc >> 8);
  return frame;
}

TEST_F(UdpSlave, PymodbusAsRtuOverUdpMaster) {
  REQUIRE_PYMODBUS();
  start_port();
  const Output o = run(std::string(kPython) + " " + script("modbus_master.py") + " udp " + std::to_string(kPort) +
                       " 17");
  EXPECT_EQ(o.status, 0) << o.out;
  EXPECT_EQ(o.out,
            std::string(kEveryFunctionTranscript) +
            "diagnostics 4660\n"
            "read_limit 118\n"
            "read_over_limit exception 3\n"
            "read_past_end exception 2\n"
            "read_coils_past_end exception 2\n"
            "write_past_end exception 2\n"
            "diagnostics_restart exception 1\n"
            "function_22 exception 1\n");
  std::vector<std::uint32_t> expected_coils(kCoils, 0);
  expected_coils[5] = expected_coils[10] = expected_coils[12] = expected_coils[13] = 1;
  EXPECT_EQ(coils(), expected_coils);
  EXPECT_EQ(holding(), (std::vector<std::uint16_t>{100, 200, 300, 4321, 500, 600, 7, 8, 9}));
  EXPECT_EQ(counters(), (std::array<std::int32_t, 3>{6, 18, 1}));
}

TEST_F(UdpSlave, MalformedDatagramsAreCountedAndNotAnswered) {
  start_port();
  std::string corrupted = rtu(std::string("\x11\x06\x00\x00\x00\x01", 6));
  corrupted.back() = static_cast<char>(corrupted.back() ^ 0x55);
  struct Case {
    const char* what;
    std::string datagram;
    std::string reply;
    std::array<std::int32_t, 3> counters;  // errors, messages, last error
  };
  const Case cases[] = {
      {"too short", std::string("\x11\x06\x00\x00", 4), "", {1, 0, 10}},
      {"bad CRC", corrupted, "", {2, 0, 9}},
      {"other slave", rtu(std::string("\x12\x06\x00\x00\x00\x01", 6)), "", {2, 0, 9}},
      {"short for its function", rtu(std::string("\x11\x06\x00", 3)), "", {3, 0, 10}},
      {"coil bytes not matching", rtu(std::string("\x11\x0F\x00\x00\x00\x09\x01\xFF", 8)),
       rtu(std::string("\x11\x8F\x03", 3)), {4, 1, 3}},
      {"served", rtu(std::string("\x11\x06\x00\x01\x00\x2A", 6)), rtu(std::string("\x11\x06\x00\x01\x00\x2A", 6)),
       {4, 2, 3}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(exchange(c.datagram, !c.reply.empty()), c.reply) << c.what;
    EXPECT_EQ(counters_when(c.counters), c.counters) << c.what;
  }
  EXPECT_EQ(coils(), std::vector<std::uint32_t>(kCoils, 0));
  EXPECT_EQ(holding(), (std::vector<std::uint16_t>{100, 42, 300, 400, 500, 600, 700, 800, 900}));
}

}  // namespace
