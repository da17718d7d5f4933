// The device table as the system starts and stops it: every device set up by
// init_devs on the system's own ports (shifted by the port offset), driven by
// independent peers, and released again by DeleteDevs.
#include <gtest/gtest.h>

#include "support/controller_process.h"
#include "support/peer_harness.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "host/console.h"
#include "host/kernel.h"
#include "host/net.h"
#include "host/platform_services.h"
#include "host/serial_port.h"
#include "platform/app_running.h"
#include "platform/vxwsock2.h"
#include "platform/ztiodev.h"

namespace {

using namespace std::chrono_literals;

// A port offset of this program's own, so that test programs side by side
// (two test commands on one machine) never share the ports.
const int kOffset = test_support::free_port_offset();

using peer_harness::Async;
using peer_harness::Peer;
using peer_harness::pump;
using peer_harness::start;

std::uint32_t call(std::function<std::uint32_t()> fn) {
  Async a;
  start(a, [fn](std::string*) { return fn(); });
  pump(a, 1000);
  EXPECT_TRUE(a.done);
  return a.result;
}

// Prints its port, sends "ping" to the given port (0: none), prints the reply.
const char* kUdpPeer = R"(
import socket, sys
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
s.bind(("127.0.0.1", 0))
s.settimeout(60)
print(s.getsockname()[1])
port = int(sys.argv[1])
if port:
    s.sendto(b"ping", ("127.0.0.1", port))
try:
    print(s.recvfrom(100)[0].decode())
except Exception:
    print("none")
)";

std::vector<std::string> g_rules;
int rule(const char* what, int port) {
  g_rules.push_back(std::string(what) + " " + std::to_string(port));
  return 0;
}
int add_tcp(int port) { return rule("+tcp", port); }
int remove_tcp(int port) { return rule("-tcp", port); }
int add_udp(int port) { return rule("+udp", port); }
int remove_udp(int port) { return rule("-udp", port); }

bool port_free(std::uint16_t port) {
  const int fd = host::net_udp_socket();
  const bool ok = host::net_bind(fd, host::net_ipv4(0, port)) == 0;
  host::net_close(fd);
  return ok;
}

TEST(Devices, StartServeAndStopOnTheSystemsPorts) {
  host::reset_all();
  host::net_reset();
  host::set_port_offset(kOffset);
  host::sym_register("ZTFirewallAddTCPPortRule", reinterpret_cast<void*>(add_tcp));
  host::sym_register("ZTFirewallRemoveTCPPortRule", reinterpret_cast<void*>(remove_tcp));
  host::sym_register("ZTFirewallAddUDPPortRule", reinterpret_cast<void*>(add_udp));
  host::sym_register("ZTFirewallRemoveUDPPortRule", reinterpret_cast<void*>(remove_udp));
  g_rules.clear();
  std::int32_t sim_fault = 0;
  ZTIO_bindFault(7, &sim_fault);

  // The simulator link's peer sits at a plant address, mapped to a loopback peer.
  constexpr std::uint32_t kSim = 0xC0A80A07;  // 192.168.10.7
  Peer sim(kUdpPeer, "0");
  const int sim_port = std::stoi(sim.line());
  host::set_address_map({{kSim, 0, static_cast<std::uint16_t>(sim_port)}});
  PentEthPortIP[7] = kSim;

  ApplicationRunning = 1;
  EXPECT_EQ(call([] { return static_cast<std::uint32_t>(init_devs()); }), 0u);
  EXPECT_EQ(g_rules, (std::vector<std::string>{"+tcp 502", "+udp 5001", "+udp 5002", "+udp 5005"}));
  EXPECT_EQ(sim_fault, 0);
  for (std::uint16_t port : {5001, 5002, 5005}) EXPECT_FALSE(port_free(port + kOffset)) << port;
  const std::string tty = host::serial_peer_path("/tyCo/0");
  ASSERT_FALSE(tty.empty());
  EXPECT_NE(host::console_text().find(tty), std::string::npos);

  // Device 4 learns its peer from the first datagram and answers it.
  Peer plant(kUdpPeer, std::to_string(5001 + kOffset));
  plant.line();
  Async r;
  start(r, [](std::string* data) {
    char buf[64];
    const std::uint32_t n = ZTIO_devRead(4, buf, sizeof buf);
    if (n <= sizeof buf) data->assign(buf, n);
    return n;
  });
  pump(r, 100000);
  ASSERT_TRUE(r.done);
  EXPECT_EQ(r.data, "ping");
  EXPECT_EQ(call([] { return ZTIO_devWrite(4, "pong", 4); }), 0u);
  EXPECT_EQ(plant.line(), "pong");

  // Device 7 sends to its configured (mapped) peer.
  EXPECT_EQ(call([] { return ZTIO_devWrite(7, "sim", 3); }), 0u);
  EXPECT_EQ(sim.line(), "sim");

  // The stop releases every device, its ports and its rules.
  g_rules.clear();
  EXPECT_EQ(call([] { return static_cast<std::uint32_t>(DeleteDevs()); }), 0u);
  EXPECT_EQ(g_rules, (std::vector<std::string>{"-tcp 502", "-udp 5001", "-udp 5002", "-udp 5005"}));
  for (void* block : {VXpram1, Sockpram2, Sockpram3, Sockpram4, Sockpram5, Sockpram6, Sockpram7, Sockpram8,
                      Sockpram9})
    EXPECT_EQ(block, nullptr);
  for (std::uint16_t port : {5001, 5002, 5005}) EXPECT_TRUE(port_free(port + kOffset)) << port;
  EXPECT_TRUE(host::serial_peer_path("/tyCo/0").empty());

  ZTIO_bindFault(7, nullptr);
  PentEthPortIP[7] = 0;
  ApplicationRunning = 0;
  host::serial_reset();
  host::net_reset();
  host::reset_all();
}

}  // namespace
