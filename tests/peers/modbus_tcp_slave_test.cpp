// Two slave ports on TCP devices 2 and 5 (slave addresses 17 and 18, one set
// of tables) behind the listener on port 502 (shifted by the port offset),
// against mbpoll and a libmodbus client as masters and raw hostile frames.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <regex>
#include <string>
#include <thread>

#include "executive/app_memory.h"
#include "executive/appmain.h"
#include "host/net.h"
#include "modbus/mod_peer.h"
#include "modbus/scan_tcp.h"
#include "platform/ztosproc.h"
#include "support/controller_process.h"
#include "support/machine_address.h"

namespace {

using namespace modpeer;
using namespace std::chrono_literals;

// A port offset of this program's own, so that test programs side by side
// (two test commands on one machine) never share the ports.
const int kOffset = test_support::free_port_offset();
const int kPort = 502 + kOffset;
using Bytes = std::string;

class TcpSlave : public SlaveOnDevice {
 protected:
  // Integer memory of the ports: device and slave address of each.
  std::int32_t ints[4] = {2, kSlave, 5, 18};
  const TCPModEntry routes[3] = {{MEM_MR, 0, 1}, {MEM_MR, 2, 3}, {-1, -1, -1}};
  std::int32_t errors2 = 0, messages2 = 0, last_error2 = 0;
  std::int32_t* saved_mr_i = nullptr;
  std::int32_t saved_num = 0;
  std::uint32_t listen_address = host::kLoopback;  // where the listener binds

  void SetUp() override {
    SlaveOnDevice::SetUp();
    host::net_reset();
    host::set_port_offset(kOffset);
    host::set_listen_address(listen_address);
    saved_mr_i = mr_i;
    saved_num = NUM_mr_i;
    mr_i = ints;
    NUM_mr_i = 4;
    TCPMods = routes;
    time_out = 10.0f;
    // Each port clears its last error when its start delay is over.
    last_error = last_error2 = -1;
    in_task([] {
      for (std::int32_t dev : {2, 3, 5}) ZTIO_devInit(dev);
    });
    in_task([this] {
      modbus(&ints[0], &ints[1], &protocol, nullptr, bw, 0, kCoils, br, 0, kInputs, ar, 0, kInputRegs, aw, 0,
             kHolding, &errors, &messages, &last_error, 6, 0, &time_out, &coil_enable, &register_enable);
      modbus(&ints[2], &ints[3], &protocol, nullptr, bw, 0, kCoils, br, 0, kInputs, ar, 0, kInputRegs, aw, 0,
             kHolding, &errors2, &messages2, &last_error2, 7, 0, &time_out, &coil_enable, &register_enable);
      scan_tcp_start();
    });
    // Served once the listener listens and both ports are past their start
    // delay.
    const auto until = std::chrono::steady_clock::now() + 20s;
    while (!(listening(kPort) && locked([this] { return last_error == 0 && last_error2 == 0; })) &&
           std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(10ms);
    ASSERT_TRUE(listening(kPort)) << "the listener never listened";
    ASSERT_EQ(locked([this] { return last_error; }), 0) << "port 1 never started";
    ASSERT_EQ(locked([this] { return last_error2; }), 0) << "port 2 never started";
  }
  void TearDown() override {
    in_task([] {
      ZTOS_KillProcess(_scan_tcpPid);
      _scan_tcpPid = 0;
    });
    SlaveOnDevice::TearDown();
    TCPMods = nullptr;
    mr_i = saved_mr_i;
    NUM_mr_i = saved_num;
    host::net_reset();
  }

  // Whether a socket listens on the port, on any local address (the kernel's
  // table of TCP sockets: state LISTEN).
  static bool listening(int port) {
    FILE* f = std::fopen("/proc/net/tcp", "r");
    if (!f) return false;
    char line[256];
    bool found = false;
    while (!found && std::fgets(line, sizeof line, f)) {
      unsigned address = 0, local_port = 0, remote = 0, remote_port = 0, state = 0;
      if (std::sscanf(line, "%*d: %x:%x %x:%x %x", &address, &local_port, &remote, &remote_port, &state) == 5)
        found = state == 0x0A && local_port == static_cast<unsigned>(port);
    }
    std::fclose(f);
    return found;
  }

  static int connect_slave() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(kPort);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
      ::close(fd);
      return -1;
    }
    return fd;
  }
  static void send_bytes(int fd, const Bytes& b) { ::send(fd, b.data(), b.size(), MSG_NOSIGNAL); }
  // What arrives within ms (until the peer closes); "closed" when the peer
  // closed without sending anything.
  static Bytes receive(int fd, int ms) {
    Bytes got;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < until) {
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, 20) <= 0) continue;
      char buf[300];
      const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
      if (n <= 0) return got.empty() ? "closed" : got;
      got.append(buf, static_cast<std::size_t>(n));
      if (got.size() >= 6 && got.size() >= 6u + static_cast<unsigned char>(got[5])) return got;
    }
    return got;
  }
  static Bytes read_request(std::uint8_t tid, std::uint8_t unit) {
    return Bytes{'\0', static_cast<char>(tid), 0, 0, 0, 6, static_cast<char>(unit), 4, 0, 0, 0, 2};
  }
  static Bytes read_reply(std::uint8_t tid, std::uint8_t unit) {
    return Bytes{'\0', static_cast<char>(tid), 0, 0, 0, 7, static_cast<char>(unit), 4, 4, 3, static_cast<char>(0xE8), 3,
                 static_cast<char>(0xE9)};
  }
  static std::string client(const std::string& args) {
    return std::string(kPython) + " " + script("modbus_tcp_client.py") + " " + std::to_string(kPort) + " " + args;
  }
};

// The listener bound to the machine's own address serves a master there, and
// loopback no longer answers.
class TcpSlaveOnMachineAddress : public TcpSlave {
 protected:
  TcpSlaveOnMachineAddress() {
    in_addr a{};
    if (!machine.empty() && inet_pton(AF_INET, machine.c_str(), &a) == 1) listen_address = ntohl(a.s_addr);
  }
  const std::string machine = test_support::machine_address();
};

TEST_F(TcpSlaveOnMachineAddress, MbpollReadsThere) {
  if (machine.empty()) GTEST_SKIP() << "this machine has no IPv4 interface besides loopback: nothing to show";
  const Output o = run("mbpoll -m tcp -p " + std::to_string(kPort) + " -1 -o 10 -a 17 -t 3 -r 248 -c 2 " + machine);
  EXPECT_TRUE(std::regex_search(o.out, std::regex(R"(\[248\]:\s+1247\s+\[249\]:\s+1248)"))) << o.out;
  EXPECT_EQ(connect_slave(), -1);
}

TEST_F(TcpSlave, MbpollReadsAndWrites) {
  struct Case {
    std::string args;
    std::string expect;  // a pattern of mbpoll's output
  };
  const std::string base = "mbpoll -m tcp -p " + std::to_string(kPort) + " -1 -o 10 ";
  const Case cases[] = {
      {"-a 17 -t 3 -r 248 -c 2 127.0.0.1", R"(\[248\]:\s+1247\s+\[249\]:\s+1248)"},
      {"-a 18 -t 1 -r 541 -c 3 127.0.0.1", R"(\[541\]:\s+1\s+\[542\]:\s+0\s+\[543\]:\s+0)"},
      {"-a 17 -t 4 -r 4 127.0.0.1 4321", R"(Written 1 references)"},
      {"-a 18 -t 4 -r 7 127.0.0.1 7 8 9", R"(Written 3 references)"},
      {"-a 17 -t 0 -r 6 127.0.0.1 1", R"(Written 1 references)"},
      {"-a 18 -t 0 -r 11 127.0.0.1 1 0 1 1", R"(Written 4 references)"},
      {"-a 17 -t 4 -r 1 -c 9 127.0.0.1", R"(\[4\]:\s+4321[\s\S]*\[9\]:\s+9)"},
      {"-a 18 -t 0 -r 1 -c 16 127.0.0.1", R"(\[6\]:\s+1[\s\S]*\[11\]:\s+1\s+\[12\]:\s+0\s+\[13\]:\s+1\s+\[14\]:\s+1)"},
      {"-a 17 -t 4 -r 10 127.0.0.1", R"(Illegal data address)"},
  };
  for (const Case& c : cases) {
    const Output o = run(base + c.args);
    EXPECT_TRUE(std::regex_search(o.out, std::regex(c.expect))) << c.args << "\n" << o.out;
  }
  EXPECT_EQ(holding(), (std::vector<std::uint16_t>{100, 200, 300, 4321, 500, 600, 7, 8, 9}));
  std::vector<std::uint32_t> expected_coils(kCoils, 0);
  expected_coils[5] = expected_coils[10] = expected_coils[12] = expected_coils[13] = 1;
  EXPECT_EQ(coils(), expected_coils);
}

TEST_F(TcpSlave, LibmodbusClientEveryFunctionAndException) {
  const Output o = run(client("17 all"));
  EXPECT_EQ(o.status, 0) << o.out;
  EXPECT_EQ(o.out,
            std::string(kEveryFunctionTranscript) +
            "diagnostics 08 00 00 12 34\n"
            "read_limit_last 118 1131 1248\n"
            "read_over_limit exception 3\n"
            "read_past_end exception 2\n"
            "read_coils_past_end exception 2\n"
            "write_past_end exception 2\n"
            "diagnostics_restart 88 01\n"
            "function_7 87 01\n");
  const auto c = counters();
  EXPECT_EQ(c[1], 18) << "every request counted";
  EXPECT_EQ(c[0], 6) << "every exception counted";
}

TEST_F(TcpSlave, SeveralClientsAtOnce) {
  // One client per port at a time: a third connection for a busy port is closed.
  FILE* a = ::popen(client("17 hold 3").c_str(), "r");
  FILE* b = ::popen(client("18 hold 3").c_str(), "r");
  auto line = [](FILE* f) {
    char buf[128] = {};
    if (!std::fgets(buf, sizeof buf, f)) buf[0] = 0;
    return std::string(buf);
  };
  EXPECT_EQ(line(a), "first ok\n");
  EXPECT_EQ(line(b), "first ok\n");
  const Output third = run(client("17 reads 5"));
  EXPECT_EQ(line(a), "held ok\n");
  EXPECT_EQ(line(b), "held ok\n");
  ::pclose(a);
  ::pclose(b);
  EXPECT_EQ(third.out, "reads ok 0\n");
  // Both ports served once the clients are gone.
  EXPECT_EQ(run(client("18 reads 3")).out, "reads ok 3\n");
  EXPECT_EQ(run(client("17 reads 3")).out, "reads ok 3\n");
}

TEST_F(TcpSlave, HostileFramesAreRefusedAndOthersStillServed) {
  struct Case {
    const char* what;
    Bytes first;
  };
  const Case first_frames[] = {
      {"length 300", Bytes{0, 1, 0, 0, 1, 0x2C, 17, 4, 0, 0, 0, 2}},
      {"length 0", Bytes{0, 1, 0, 0, 0, 0, 17, 4}},
      {"length 1", Bytes{0, 1, 0, 0, 0, 1, 17}},
      {"protocol 1", Bytes{0, 1, 0, 1, 0, 6, 17, 4, 0, 0, 0, 2}},
      {"no such unit", read_request(1, 99)},
  };
  for (const Case& c : first_frames) {
    const int fd = connect_slave();
    ASSERT_GE(fd, 0);
    send_bytes(fd, c.first);
    EXPECT_EQ(receive(fd, 10000), "closed") << c.what;
    ::close(fd);
  }

  // A slow client holds up nobody; a header sent in pieces is still served.
  const int slow = connect_slave();
  const int split = connect_slave();
  const Bytes request = read_request(9, 17);
  send_bytes(split, request.substr(0, 3));
  std::this_thread::sleep_for(300ms);
  send_bytes(split, request.substr(3, 5));
  std::this_thread::sleep_for(300ms);
  send_bytes(split, request.substr(8));
  EXPECT_EQ(receive(split, 10000), read_reply(9, 17));

  // On an established connection a frame that is not Modbus ends it.
  send_bytes(split, Bytes{0, 2, 0, 0, 1, 0x2C, 17, 4, 0, 0, 0, 2});
  EXPECT_EQ(receive(split, 10000), "closed");
  ::close(split);

  // Another client is answered while the silent one is still connected: had
  // the listener waited on the silent client, the answer would come only
  // after the listener's 21 s wait for a first frame closed it. The 15 s
  // window stays below that wait, with room for a busy machine.
  const int good = connect_slave();
  send_bytes(good, read_request(3, 18));
  EXPECT_EQ(receive(good, 15000), read_reply(3, 18)) << "not held up by the silent client";
  pollfd silent{slow, POLLIN, 0};
  EXPECT_EQ(::poll(&silent, 1, 0), 0) << "the silent client is still connected, nothing sent to it";
  ::close(good);
  ::close(slow);
  EXPECT_EQ(run(client("17 reads 3")).out, "reads ok 3\n");
}

}  // namespace
