// The Modbus TCP listener on the kernel's manual clock with loopback sockets:
// connections that connect and send nothing do not keep a master's first
// request waiting, however many they are; each is closed when its time is up
// or when a newer connection needs its place.
#include "modbus/scan_tcp.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

#include "executive/app_memory.h"
#include "executive/appmain.h"
#include "host/kernel.h"
#include "host/net.h"
#include "host/platform_services.h"
#include "modbus/modtcp.h"
#include "platform/app_running.h"
#include "platform/vxwsock2.h"
#include "platform/ztiodev.h"
#include "platform/ztosproc.h"
#include "support/controller_process.h"

namespace {

constexpr std::int32_t kPortDevice = 2;  // a TCP device of the default table
constexpr std::uint8_t kUnit = 17;

class Listener : public ::testing::Test {
 protected:
  std::int32_t ints[2] = {kPortDevice, kUnit};
  const TCPModEntry routes[2] = {{MEM_MR, 0, 1}, {-1, -1, -1}};
  std::int32_t* saved_mr_i = nullptr;
  std::int32_t saved_count = 0;
  std::uint16_t port = 0;
  std::vector<int> clients;

  void SetUp() override {
    host::reset_all();
    host::net_reset();
    const int offset = test_support::free_port_offset();
    host::set_port_offset(offset);
    host::set_listen_address(host::kLoopback);
    port = static_cast<std::uint16_t>(502 + offset);
    saved_mr_i = mr_i;
    saved_count = NUM_mr_i;
    mr_i = ints;
    NUM_mr_i = 2;
    TCPMods = routes;
    ApplicationRunning = 1;
    host::task_spawn("start", 10, 0, 0, [] {
      ZTIO_devInit(kPortDevice);
      ZTIO_devInit(TCPModPort);
      scan_tcp_start();
    });
    host::run_until_idle();
    milliseconds(20);
  }
  void TearDown() override {
    for (int fd : clients) close(fd);
    host::task_spawn("stop", 10, 0, 0, [] {
      if (_scan_tcpPid > 0) ZTOS_KillProcess(_scan_tcpPid);
      _scan_tcpPid = 0;
      DeleteDevs();
    });
    host::run_until_idle();
    ApplicationRunning = 0;
    TCPMods = nullptr;
    mr_i = saved_mr_i;
    NUM_mr_i = saved_count;
    host::reset_all();
    host::net_reset();
  }

  static void milliseconds(int ms) { host::advance_ticks(static_cast<std::uint64_t>(ms / 5)); }
  // A loopback connection to the listener, taken off the backlog before the
  // next; -1 when it cannot be made (a full backlog holds a connect up: it
  // gives up after 10 s).
  int connect_client() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    const timeval limit{10, 0};
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    clients.push_back(fd);
    if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) return -1;
    let_news_in();
    milliseconds(10);
    return fd;
  }
  // The kernel's CPU thread looks at its sockets afresh once its last look is
  // a millisecond old: on the manual clock, ticks can come faster than that.
  static void let_news_in() { std::this_thread::sleep_for(std::chrono::milliseconds(2)); }
  static bool closed_by_peer(int fd) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 0) != 1) return false;
    char c;
    const ssize_t r = recv(fd, &c, 1, MSG_DONTWAIT);
    return r == 0 || (r < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
  }
  static std::int32_t port_status() { return *dev_status(&devtab[kPortDevice]); }
  // Kernel milliseconds until the port's device holds a handed-over
  // connection, at most `limit_ms`; -1 when it never does.
  static int ms_until_handed_over(int limit_ms) {
    for (int ms = 0; ms <= limit_ms; ms += 5) {
      if (port_status() == SOCK_ACCEPTED) return ms;
      host::advance_ticks(1);
    }
    return -1;
  }
};

TEST_F(Listener, AMasterIsServedAtOnceBehindMoreSilentConnectionsThanItHasPlaces) {
  for (int silent_count : {20, kScanPending + 20}) {
    SCOPED_TRACE(silent_count);
    if (silent_count != 20) {
      TearDown();
      clients.clear();
      SetUp();
    }
    ASSERT_EQ(port_status(), SOCK_NO_SOCKET);
    for (int i = 0; i < silent_count; ++i) ASSERT_GE(connect_client(), 0) << i;
    milliseconds(1000);
    const int master = connect_client();
    ASSERT_GE(master, 0);
    const std::uint8_t request[12] = {0, 7, 0, 0, 0, 6, kUnit, 4, 0, 0, 0, 10};
    ASSERT_EQ(send(master, request, sizeof request, 0), static_cast<ssize_t>(sizeof request));
    let_news_in();
    const int took = ms_until_handed_over(30000);
    ASSERT_GE(took, 0) << "the master's request was never read";
    EXPECT_LT(took, 1000);
    EXPECT_EQ(Tcp502ct, static_cast<std::int32_t>(sizeof request));
    EXPECT_EQ(std::memcmp(Tcp502Buf, request, sizeof request), 0);
    EXPECT_FALSE(closed_by_peer(master));
    // Beyond the listener's places the oldest silent connections gave theirs up.
    const int evicted = silent_count + 1 > kScanPending ? silent_count + 1 - kScanPending : 0;
    for (int i = 0; i < silent_count; ++i)
      EXPECT_EQ(closed_by_peer(clients[static_cast<std::size_t>(i)]), i < evicted) << i;
  }
}

TEST_F(Listener, ASilentConnectionIsClosedWhenItsTimeIsUp) {
  const int silent = connect_client();
  ASSERT_GE(silent, 0);
  milliseconds(TCP_scan_timeout - 500);
  EXPECT_FALSE(closed_by_peer(silent));
  milliseconds(1000);
  EXPECT_TRUE(closed_by_peer(silent));
  EXPECT_EQ(port_status(), SOCK_NO_SOCKET);
}

}  // namespace
