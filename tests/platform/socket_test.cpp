// The socket devices on loopback against an independent peer (a python3
// socket script started by the test). The devices run in kernel tasks on the
// manual clock; the test steps the clock while the peer works in real time.
// Every port here is ephemeral.
#include <gtest/gtest.h>

#include "support/peer_harness.h"

#include <arpa/inet.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <netinet/in.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "host/kernel.h"
#include "host/net.h"
#include "host/platform_services.h"
#include "platform/app_running.h"
#include "platform/net.h"
#include "platform/vxwsock2.h"
#include "platform/ztiodev.h"

namespace {

using namespace std::chrono_literals;

using peer_harness::Async;
using peer_harness::Peer;
using peer_harness::pump;
using peer_harness::start;

std::uint32_t call(std::function<std::uint32_t()> fn) {
  Async a;
  start(a, [fn](std::string*) { return fn(); });
  EXPECT_TRUE(a.done);
  return a.result;
}

// ---- UDP ---------------------------------------------------------------------------

constexpr std::int32_t kUdp = 4;

// Sends "ping" from its own socket (or from a second one bound to another
// loopback address first, when given) and prints what comes back.
const char* kUdpPeer = R"(
import socket, sys
port = int(sys.argv[1])
first_from = sys.argv[2] if len(sys.argv) > 2 else ""
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
s.bind((sys.argv[3] if len(sys.argv) > 3 else "127.0.0.1", 0))
s.settimeout(60)
print(s.getsockname()[1])
sys.stdin = open("/dev/null")
if first_from:
    o = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    o.bind((first_from, 0))
    o.sendto(b"foreign", ("127.0.0.1", port))
if port:
    s.sendto(b"ping", ("127.0.0.1", port))
try:
    d, a = s.recvfrom(100)
    print(d.decode())
except Exception as e:
    print("none")
)";

class Udp : public ::testing::Test {
 protected:
  void SetUp() override {
    host::reset_all();
    host::net_reset();
    ApplicationRunning = 1;
    for (int i = 0; i < ndevs; ++i) table_[i] = devtab[i];
    table_[kUdp].port = 0;  // ephemeral
    table_[kUdp].control_block = &block_;
    table_[kUdp].fault = &fault_ptr_;
    ZTIO_useTable(table_);
  }
  void TearDown() override {
    if (block_) call([this] { return vxudpKill_WSock(&table_[kUdp]); });
    ZTIO_useTable(nullptr);
    PentEthPortIP[kUdp] = 0;
    ApplicationRunning = 0;
    host::net_reset();
    host::reset_all();
  }
  SockParams* p() { return static_cast<SockParams*>(block_); }
  std::uint16_t bound_port() {
    host::NetAddr a;
    host::net_local_address(p()->socket, &a);
    return host::net_port_of(a);
  }
  DeviceEntry table_[ndevs];
  void* block_ = nullptr;
  std::int32_t fault_ = 0;
  std::int32_t* fault_ptr_ = &fault_;
};

void start_read(Async& a, std::int32_t dev) {
  start(a, [dev](std::string* data) {
    char buf[100];
    const std::uint32_t n = ZTIO_devRead(dev, buf, sizeof buf);
    if (n <= sizeof buf) data->assign(buf, n);
    return n;
  });
}

TEST_F(Udp, ADeviceWithoutPeerAnswersTheLastSender) {
  ASSERT_EQ(call([] { return ZTIO_devInit(kUdp); }), 0u);
  EXPECT_EQ(fault_, 0);
  Peer peer(kUdpPeer, std::to_string(bound_port()));
  const int peer_port = std::stoi(peer.line());
  Async r;
  start_read(r, kUdp);
  pump(r, 100000);
  ASSERT_TRUE(r.done);
  EXPECT_EQ(r.data, "ping");
  EXPECT_EQ(host::net_port_of(p()->peer), peer_port);
  EXPECT_EQ(host::net_addr_of(p()->peer), host::kLoopback);
  EXPECT_EQ(call([] { return ZTIO_devWrite(kUdp, "pong", 4); }), 0u);
  EXPECT_EQ(peer.line(), "pong");
}

TEST_F(Udp, ReadTimeOutsCountFiveMillisecondSteps) {
  ASSERT_EQ(call([] { return ZTIO_devInit(kUdp); }), 0u);
  struct Case {
    std::intptr_t ms;
    std::uint32_t steps;
  };
  for (const Case& c : {Case{7, 1}, Case{10, 1}, Case{11, 2}, Case{100, 20}}) {
    ASSERT_EQ(call([&] { return ZTIO_devControl(kUdp, SOCK_TIMEOUT, c.ms, 0); }), 0u);
    EXPECT_EQ(p()->timeout, c.steps);
    Async r;
    start_read(r, kUdp);
    const std::uint64_t begin = host::tick_count();
    for (int i = 0; i < 100 && !r.done; ++i) host::advance_ticks(1);
    ASSERT_TRUE(r.done);
    EXPECT_EQ(r.result, ZTIO_TIMEOUT);
    EXPECT_EQ(r.tick - begin, c.steps) << c.ms;
  }
  // No time-out: the read waits.
  ASSERT_EQ(call([] { return ZTIO_devControl(kUdp, SOCK_TIMEOUT, 0, 0); }), 0u);
  Async r;
  start_read(r, kUdp);
  host::advance_ticks(500);
  EXPECT_FALSE(r.done);
  call([this] {  // another task closing the socket ends it
    sock_swap_close(p());
    return 0u;
  });
  host::advance_ticks(1);
  ASSERT_TRUE(r.done);
  EXPECT_EQ(r.result, ZTIO_ERROR);
}

TEST_F(Udp, AConfiguredPeerIsTheOnlySenderHeard) {
  PentEthPortIP[kUdp] = 0x7F000002;  // 127.0.0.2
  ASSERT_EQ(call([] { return ZTIO_devInit(kUdp); }), 0u);
  // A datagram from 127.0.0.1 first, then one from the configured 127.0.0.2.
  Peer peer(kUdpPeer, std::to_string(bound_port()) + " 127.0.0.1 127.0.0.2");
  const int peer_port = std::stoi(peer.line());
  Async r;
  start(r, [](std::string* data) {
    char buf[100];
    host::NetAddr from;
    std::int32_t len = sizeof from;
    const std::uint32_t n = ZTIO_devRecvfrom(kUdp, buf, sizeof buf, 0, &from, &len);
    if (n <= sizeof buf) data->assign(buf, n);
    if (len == sizeof from) *data += "@" + std::to_string(host::net_addr_of(from) & 0xFF) + ":" +
                                     std::to_string(host::net_port_of(from));
    return n;
  });
  pump(r, 100000);
  ASSERT_TRUE(r.done);
  EXPECT_EQ(r.data, "ping@2:" + std::to_string(peer_port));
  // The reply goes to the sender the caller names.
  const host::NetAddr to = host::net_ipv4(0x7F000002, static_cast<std::uint16_t>(peer_port));
  EXPECT_EQ(call([&] { return ZTIO_devSendto(kUdp, "ok", 2, 0, &to, sizeof to); }), 0u);
  EXPECT_EQ(peer.line(), "ok");
}

TEST_F(Udp, PlantAddressesAreRefusedUnlessMappedToLoopback) {
  constexpr std::uint32_t kPlant = 0x0A010203;  // 10.1.2.3
  PentEthPortIP[kUdp] = kPlant;
  ASSERT_EQ(call([] { return ZTIO_devInit(kUdp); }), 0u);
  const host::NetAddr plant = host::net_ipv4(kPlant, 5001);
  EXPECT_EQ(call([&] { return ZTIO_devSendto(kUdp, "x", 1, 0, &plant, sizeof plant); }), ZTIO_ERROR);
  EXPECT_EQ(call([] { return ZTIO_devWrite(kUdp, "x", 1); }), 0u);  // result not reported
  call([this] { return vxudpKill_WSock(&table_[kUdp]); });

  // Mapped: the device's configured peer is a loopback listener.
  Peer peer(kUdpPeer, "0");
  const int peer_port = std::stoi(peer.line());
  host::set_address_map({{kPlant, 0, static_cast<std::uint16_t>(peer_port)}});
  ASSERT_EQ(call([] { return ZTIO_devInit(kUdp); }), 0u);
  EXPECT_EQ(call([] { return ZTIO_devWrite(kUdp, "hello", 5); }), 0u);
  EXPECT_EQ(peer.line(), "hello");
  EXPECT_EQ(call([&] { return ZTIO_devSendto(kUdp, "x", 1, 0, &plant, 8); }), ZTIO_ERROR);  // short address
}

// A UDP device binds the listen address, as the TCP listeners do: loopback
// unless the loader names another; a configured peer does not change it.
TEST_F(Udp, TheSocketBindsTheListenAddress) {
  struct Case {
    const char* what;
    std::optional<std::uint32_t> listen;  // none: the default
    std::uint32_t configured;             // the device's configured peer, 0 = none
    std::uint32_t bound;
  };
  const Case cases[] = {
      {"default", std::nullopt, 0, host::kLoopback},
      {"default, configured peer", std::nullopt, 0x7F000002, host::kLoopback},
      {"another address", 0x7F000002, 0, 0x7F000002},
      {"another address, configured peer", 0x7F000003, 0x7F000001, 0x7F000003},
      {"every address", 0, 0, 0},
  };
  for (const Case& c : cases) {
    host::net_reset();
    if (c.listen) host::set_listen_address(*c.listen);
    PentEthPortIP[kUdp] = c.configured;
    ASSERT_EQ(call([] { return ZTIO_devInit(kUdp); }), 0u) << c.what;
    host::NetAddr local;
    ASSERT_EQ(host::net_local_address(p()->socket, &local), 0) << c.what;
    EXPECT_EQ(host::net_addr_of(local), c.bound) << c.what;
    EXPECT_NE(host::net_port_of(local), 0) << c.what;
    call([this] { return vxudpKill_WSock(&table_[kUdp]); });
  }

  // Bound to another address, the device still reaches a mapped peer.
  constexpr std::uint32_t kPlant = 0x0A010203;  // 10.1.2.3
  Peer peer(kUdpPeer, "0");
  const int peer_port = std::stoi(peer.line());
  host::net_reset();
  host::set_listen_address(0x7F000002);
  host::set_address_map({{kPlant, 0, static_cast<std::uint16_t>(peer_port)}});
  PentEthPortIP[kUdp] = kPlant;
  ASSERT_EQ(call([] { return ZTIO_devInit(kUdp); }), 0u);
  EXPECT_EQ(call([] { return ZTIO_devWrite(kUdp, "hello", 5); }), 0u);
  EXPECT_EQ(peer.line(), "hello");
}

TEST_F(Udp, SetUpFailureRaisesTheFault) {
  ASSERT_EQ(call([] { return ZTIO_devInit(kUdp); }), 0u);
  const std::uint16_t taken = bound_port();
  void* first = block_;
  block_ = nullptr;
  table_[kUdp].port = taken;  // the port is in use
  EXPECT_EQ(call([] { return ZTIO_devInit(kUdp); }), ZTIO_ERROR);
  EXPECT_EQ(fault_, 1);
  EXPECT_EQ(p()->socket, -1);
  EXPECT_EQ(call([] { return ZTIO_devControl(kUdp, SOCK_TIMEOUT, 10, 0); }), ZTIO_ERROR);  // no socket
  call([this] { return vxudpKill_WSock(&table_[kUdp]); });
  block_ = first;
}

// ---- Firewall rules and control codes -------------------------------------------------

std::vector<std::string> g_rules;
int g_rule_answer = 0;
int add_tcp(int port) { g_rules.push_back("+tcp " + std::to_string(port)); return g_rule_answer; }
int remove_tcp(int port) { g_rules.push_back("-tcp " + std::to_string(port)); return g_rule_answer; }
int add_udp(int port) { g_rules.push_back("+udp " + std::to_string(port)); return g_rule_answer; }

TEST_F(Udp, FirewallRulesAreOptionalPlatformFunctions) {
  ASSERT_EQ(call([] { return ZTIO_devInit(kUdp); }), 0u);
  // Absent: nothing happens and the codes succeed.
  EXPECT_EQ(call([] { return ZTIO_devControl(kUdp, SOCK_FIREWALL_ADD, 5001, 0); }), 0u);

  g_rules.clear();
  g_rule_answer = 0;
  host::sym_register("ZTFirewallAddTCPPortRule", reinterpret_cast<void*>(add_tcp));
  host::sym_register("ZTFirewallRemoveTCPPortRule", reinterpret_cast<void*>(remove_tcp));
  host::sym_register("ZTFirewallAddUDPPortRule", reinterpret_cast<void*>(add_udp));
  ASSERT_EQ(call([] { return ZTIO_devInit(3); }), 0u);  // the Modbus TCP listener device
  EXPECT_EQ(call([] { return ZTIO_devControl(kUdp, SOCK_FIREWALL_ADD, 5002, 0); }), 0u);
  g_rule_answer = -1;
  EXPECT_EQ(call([] { return ZTIO_devControl(kUdp, SOCK_FIREWALL_ADD, 5005, 0); }), ZTIO_ERROR);
  g_rule_answer = 0;
  EXPECT_EQ(call([] { return vxtcpKill_WSock(&devtab[3]); }), 0u);
  EXPECT_EQ(g_rules, (std::vector<std::string>{"+tcp 502", "+udp 5002", "+udp 5005", "-tcp 502"}));

  // Codes the socket drivers do not know answer failure.
  for (std::int32_t code : {0, 10, 14, 15, 17, 21, 23, 26, 27})
    EXPECT_EQ(call([&] { return ZTIO_devControl(kUdp, code, 1, 0); }), ZTIO_ERROR) << code;
}

// ---- TCP ---------------------------------------------------------------------------

constexpr std::int32_t kTcp = 2;

// A listener that accepts one connection and then behaves as its mode says;
// it ends when the device closes the connection.
const char* kTcpPeer = R"(
import socket, sys, time
mode = sys.argv[1]
srv = socket.socket()
srv.bind(("127.0.0.1", 0))
srv.listen(1)
print(srv.getsockname()[1])
c, _ = srv.accept()
c.settimeout(60)
hdr = lambda n: bytes([0x12, 0x34, 0, 0, n >> 8, n & 0xFF])
if mode == "split":
    c.sendall(hdr(5) + b"\x01\x03")
    time.sleep(0.3)
    c.sendall(b"\x00\x10\x00")
    c.sendall(hdr(2) + b"\x07\x08")
elif mode == "oversize":
    c.sendall(hdr(300) + bytes(300))
elif mode == "half":
    c.sendall(hdr(5) + b"\x01\x03")
elif mode == "close":
    c.close()
    sys.exit(0)
elif mode == "echo":
    d = c.recv(100)
    c.sendall(d)
    c.close()
    sys.exit(0)
try:
    while c.recv(100):
        pass
except Exception:
    pass
)";

class Tcp : public ::testing::Test {
 protected:
  void SetUp() override {
    host::reset_all();
    host::net_reset();
    ApplicationRunning = 1;
    ZTIO_bindStatus(kTcp, &status_);
    ASSERT_EQ(call([] { return ZTIO_devInit(kTcp); }), 0u);
    EXPECT_EQ(status_, SOCK_NO_SOCKET);
  }
  void TearDown() override {
    call([] { return vxtcpKill_WSock(&devtab[kTcp]); });
    ZTIO_bindStatus(kTcp, nullptr);
    ApplicationRunning = 0;
    host::reset_all();
  }
  SockParams* p() { return static_cast<SockParams*>(Sockpram2); }

  // Starts a peer and connects the device to it as the Modbus TCP client
  // would. The peer ends once the device has closed the connection.
  void connect_to(const char* mode) {
    peer_.emplace(kTcpPeer, mode);
    const int port = std::stoi(peer_->line());
    const int fd = host::net_tcp_socket();
    ASSERT_GE(fd, 0);
    ASSERT_EQ(host::net_connect(fd, host::net_ipv4(host::kLoopback, static_cast<std::uint16_t>(port))), 0);
    host::NetAddr peer_addr;
    const auto until = std::chrono::steady_clock::now() + 10s;
    while (host::net_peer_address(fd, &peer_addr) != 0 && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(1ms);
    p()->socket = fd;
    status_ = SOCK_CONNECTED;
  }

  // Waits (in real time) until the peer's first bytes are in the socket.
  void wait_for_peer(std::int32_t min_bytes) {
    const auto until = std::chrono::steady_clock::now() + 30s;
    while (std::chrono::steady_clock::now() < until) {
      const int fd = p()->socket;
      if (host::net_readable(fd) == 1 && host::net_bytes_waiting(fd) >= min_bytes) return;
      std::this_thread::sleep_for(1ms);
    }
    ADD_FAILURE() << "the peer sent nothing";
  }

  std::uint32_t frame_timeout(std::intptr_t ms) {
    return call([=] { return ZTIO_devControl(kTcp, SOCK_TIMEOUT, ms, 0); });
  }

  void start_frame(Async& a, std::int32_t len = 260) {
    start(a, [len](std::string* data) {
      char buf[400];
      host::NetAddr from;
      std::int32_t alen = sizeof from;
      const std::uint32_t n = ZTIO_devRecvfrom(kTcp, buf, len, 0, &from, &alen);
      if (n <= sizeof buf) data->assign(buf, n);
      return n;
    });
  }

  std::int32_t status_ = -1;
  std::optional<Peer> peer_;  // outlives the test body: ends after TearDown closed the socket
};

TEST_F(Tcp, AFrameSentInTwoSegmentsArrivesWhole) {
  connect_to("split");
  ASSERT_EQ(frame_timeout(10000), 0u);
  wait_for_peer(8);
  Async a;
  start_frame(a);
  pump(a, 100000);
  ASSERT_TRUE(a.done);
  EXPECT_EQ(a.result, 11u);
  EXPECT_EQ(a.data, std::string("\x12\x34\x00\x00\x00\x05\x01\x03\x00\x10\x00", 11));
  // The next frame follows in step.
  Async b;
  start_frame(b);
  pump(b, 100000);
  ASSERT_TRUE(b.done);
  EXPECT_EQ(b.data, std::string("\x12\x34\x00\x00\x00\x02\x07\x08", 8));
  EXPECT_GE(p()->socket, 0);
}

TEST_F(Tcp, NothingWithinTheTimeOutAnswersAfterElevenPolls) {
  connect_to("idle");
  ASSERT_EQ(frame_timeout(100), 0u);
  Async a;
  start_frame(a);
  const std::uint64_t begin = host::tick_count();
  for (int i = 0; i < 100 && !a.done; ++i) host::advance_ticks(1);
  ASSERT_TRUE(a.done);
  EXPECT_EQ(a.result, ZTIO_TIMEOUT);
  EXPECT_EQ(a.tick - begin, 22u);  // 11 polls of 10 ms
  EXPECT_GE(p()->socket, 0);       // nothing was taken: the connection stays
}

TEST_F(Tcp, BrokenFramesEndTheConnection) {
  struct Case {
    const char* mode;
    std::int32_t len;
    std::uint32_t result;
    bool dropped;
    std::int32_t waiting;  // bytes the peer has sent before the receive starts
  };
  const Case cases[] = {
      {"oversize", 260, ZTIO_ERROR, true, 7},  // announced length beyond the caller's buffer
      {"half", 260, ZTIO_TIMEOUT, true, 8},    // time-out in the middle of a frame
      {"close", 260, ZTIO_ERROR, false, 0},    // the peer went away
  };
  for (const Case& c : cases) {
    connect_to(c.mode);
    ASSERT_EQ(frame_timeout(300), 0u);
    wait_for_peer(c.waiting);
    Async a;
    start_frame(a, c.len);
    pump(a, 100000);
    ASSERT_TRUE(a.done) << c.mode;
    EXPECT_EQ(a.result, c.result) << c.mode;
    EXPECT_EQ(p()->socket < 0, c.dropped) << c.mode;
    EXPECT_EQ(status_, c.dropped ? SOCK_NO_SOCKET : SOCK_CONNECTED) << c.mode;
    call([] { return ZTIO_devClose(kTcp); });
    EXPECT_EQ(p()->socket, -1);
    EXPECT_EQ(status_, SOCK_NO_SOCKET);
  }
}

TEST_F(Tcp, StreamReadsWritesAndAClosedPeer) {
  EXPECT_EQ(call([] { return ZTIO_devWrite(kTcp, "x", 1); }), ZTIO_ERROR);  // no socket
  char small[4];
  EXPECT_EQ(call([&] {
              std::int32_t n = 0;
              return ZTIO_devRecvfrom(kTcp, small, 4, 0, nullptr, &n);
            }),
            ZTIO_ERROR);  // not even a header fits

  connect_to("echo");
  EXPECT_EQ(call([] { return ZTIO_devWrite(kTcp, "abc", 3); }), 0u);
  Async r;
  start_read(r, kTcp);
  pump(r, 100000);
  ASSERT_TRUE(r.done);
  EXPECT_EQ(r.data, "abc");
  // The peer has closed: reads report it instead of retrying for ever.
  Async g;
  start(g, [](std::string*) { return ZTIO_devGetc(kTcp); });
  pump(g, 100000);
  ASSERT_TRUE(g.done);
  EXPECT_EQ(g.result, ZTIO_ERROR);
  // A write to the closed peer neither fails nor raises SIGPIPE.
  EXPECT_EQ(call([] { return ZTIO_devWrite(kTcp, "more", 4); }), 0u);
  EXPECT_EQ(call([] { return ZTIO_devWrite(kTcp, "more", 4); }), 0u);
}

TEST_F(Tcp, AReaderEndsWhenAnotherTaskClosesTheSocket) {
  connect_to("idle");
  Async r;
  start_read(r, kTcp);
  pump(r, 50);
  EXPECT_FALSE(r.done);
  call([] { return ZTIO_devClose(kTcp); });
  host::advance_ticks(1);
  ASSERT_TRUE(r.done);
  EXPECT_EQ(r.result, ZTIO_ERROR);
}

// ---- Blocking accept ------------------------------------------------------------

// Waits until the condition holds, for at most 10 s of real time.
bool eventually(const std::function<bool()>& cond) {
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (!cond()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

int loopback_listener(std::uint16_t* port) {
  const int fd = host::net_tcp_socket();
  host::NetAddr a;
  a.family = host::kNetFamilyIPv4;
  a.addr = htonl(INADDR_LOOPBACK);
  EXPECT_EQ(host::net_bind(fd, a), 0);
  EXPECT_EQ(host::net_listen(fd, 4), 0);
  EXPECT_EQ(host::net_set_nonblocking(fd), 0);
  host::net_local_address(fd, &a);
  *port = host::net_port_of(a);
  return fd;
}

// The accept of a listener task waits without the CPU (a lower-priority task runs
// meanwhile), takes each connection as it comes, and ends at once when the
// listener is shut down or the waiting task is deleted.
TEST(AcceptWait, WaitsOffTheCpuAndEndsAtShutdownOrDeletion) {
  host::reset_all();
  static std::atomic<int> accepted, rounds;
  static std::atomic<bool> low_ran, ended;
  accepted = -5;
  rounds = 0;
  low_ran = false;
  ended = false;
  static int listener;
  std::uint16_t port = 0;
  listener = loopback_listener(&port);
  host::task_spawn("listener", 10, 0, 0, [] {
    for (;;) {
      platform::NetAddr peer{};
      int c = platform::net_accept_wait(listener, &peer);
      if (c < 0) c = -1;
      accepted = c >= 0 && peer.addr == htonl(INADDR_LOOPBACK) ? 1 : c;
      ++rounds;
      if (c < 0) return;
      ::close(c);
    }
  });
  host::task_spawn("low", 200, 0, 0, [] { low_ran = true; });
  host::run_until_idle();
  EXPECT_TRUE(low_ran);
  EXPECT_EQ(rounds, 0);

  for (int n = 1; n <= 2; ++n) {
    const int client = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::connect(client, reinterpret_cast<sockaddr*>(&to), sizeof to), 0);
    EXPECT_TRUE(eventually([n] { return rounds == n; }));
    EXPECT_EQ(accepted, 1);
    ::close(client);
  }
  ::shutdown(listener, SHUT_RDWR);
  EXPECT_TRUE(eventually([] { return rounds == 3; }));
  EXPECT_EQ(accepted, -1);
  ::close(listener);

  // A deleted waiter unwinds at once.
  listener = loopback_listener(&port);
  const host::TaskId waiter = host::task_spawn("waiter", 10, 0, 0, [] {
    struct End {
      ~End() { ended = true; }
    } end;
    platform::net_accept_wait(listener, nullptr);
  });
  host::run_until_idle();
  EXPECT_FALSE(ended);
  host::task_delete(waiter);
  EXPECT_TRUE(eventually([] { return ended.load(); }));
  ::close(listener);
  host::reset_all();
}

// One listening attempt whose bind the system answers with `error` (0: the
// bind as it is): made on a thread of its own under a filter that fails that
// thread's binds, as a security module or a held port does. False when the
// system takes no filter.
bool listen_once_failing_bind(int error, ListenAttempt* out, std::string* reason) {
  bool filtered = true;
  std::thread([&] {
    if (error != 0) {
      sock_filter filter[] = {
          BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
          BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_bind, 0, 1),
          BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (static_cast<unsigned>(error) & SECCOMP_RET_DATA)),
          BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
      };
      sock_fprog program{static_cast<unsigned short>(sizeof filter / sizeof filter[0]), filter};
      // This thread only (no synchronisation flag), which ends after the attempt.
      if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ||
          syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, 0, &program) != 0) {
        filtered = false;
        return;
      }
    }
    *out = vxTcpListenOnce(host::net_ipv4(host::kLoopback, 0), 1, false);
    *reason = out->reason ? out->reason : "";
  }).join();
  return filtered;
}

// A bind refused for want of a privilege or by a security policy is refused
// for good (no retry can cure it); a port held or an address not there now is
// tried again.
TEST(ListenOnce, ABindNoRetryCanCureIsRefusedTheOthersHeld) {
  struct Case {
    int error;
    ListenOutcome outcome;
  };
  const Case cases[] = {{0, ListenOutcome::listening},
                        {EACCES, ListenOutcome::refused},
                        {EPERM, ListenOutcome::refused},
                        {EADDRINUSE, ListenOutcome::held},
                        {EADDRNOTAVAIL, ListenOutcome::held}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error ? std::strerror(c.error) : "no failure");
    ListenAttempt a{-1, ListenOutcome::held, nullptr, false};
    std::string reason;
    if (!listen_once_failing_bind(c.error, &a, &reason)) GTEST_SKIP() << "this system takes no system-call filter";
    EXPECT_EQ(a.outcome, c.outcome);
    EXPECT_FALSE(a.no_socket);
    if (c.error) {
      EXPECT_EQ(a.fd, -1);
      EXPECT_EQ(reason, std::strerror(c.error));
    } else {
      EXPECT_GE(a.fd, 0);
      ::close(a.fd);
    }
  }
}

}  // namespace
