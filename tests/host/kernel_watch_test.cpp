// The CPU thread's wait and the polls of its tasks: a socket found empty is
// answered from the wait's notes until something arrives for it.
#include <chrono>
#include <cstdint>
#include <thread>

#include <gtest/gtest.h>

#include "host/kernel_watch.h"
#include "host/net.h"

using namespace host;
using namespace host::detail;

namespace {

// A UDP socket on a loopback port of the host's choosing, and its address.
struct Udp {
  int fd = net_udp_socket();
  NetAddr at{};
  Udp() {
    net_bind(fd, net_ipv4(kLoopback, 0));
    net_local_address(fd, &at);
  }
  ~Udp() { net_close(fd); }
};

void send_one(const NetAddr& to) {
  const Udp from;
  const char b = 'x';
  net_sendto(from.fd, &b, 1, to);
}

// Waits (in steps longer than the notes stay fresh) until `fd` is no longer
// answered as quiet.
bool news_seen(int fd) {
  for (int i = 0; i < 2500; ++i) {
    if (!watch_quiet(fd)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return false;
}

// Runs `body` on a thread that is the CPU thread as far as the notes go.
template <class F>
void on_cpu_thread(F body) {
  std::thread t([&] {
    watch_on_cpu_thread();
    body();
  });
  t.join();
}

}  // namespace

TEST(KernelWatch, AnEmptySocketIsQuietUntilSomethingArrivesAndAgainOnceRead) {
  on_cpu_thread([] {
    Udp u;
    EXPECT_FALSE(watch_quiet(u.fd)) << "never polled: asked for real";
    EXPECT_EQ(net_readable(u.fd), 0);
    EXPECT_TRUE(watch_quiet(u.fd));
    EXPECT_EQ(net_readable(u.fd), 0);

    send_one(u.at);
    ASSERT_TRUE(news_seen(u.fd));
    EXPECT_EQ(net_readable(u.fd), 1);
    char b = 0;
    EXPECT_EQ(net_recvfrom(u.fd, &b, 1, nullptr), 1);
    EXPECT_EQ(net_readable(u.fd), 0);
    EXPECT_TRUE(watch_quiet(u.fd));

    // Two arrivals before the next look: both are read.
    send_one(u.at);
    send_one(u.at);
    ASSERT_TRUE(news_seen(u.fd));
    EXPECT_EQ(net_recvfrom(u.fd, &b, 1, nullptr), 1);
    EXPECT_EQ(net_readable(u.fd), 1);
    EXPECT_EQ(net_recvfrom(u.fd, &b, 1, nullptr), 1);
    EXPECT_EQ(net_readable(u.fd), 0);
  });
}

TEST(KernelWatch, ANumberReusedByANewSocketIsNotTakenForQuiet) {
  on_cpu_thread([] {
    int number = -1;
    {
      Udp old;
      number = old.fd;
      EXPECT_EQ(net_readable(old.fd), 0);
      EXPECT_TRUE(watch_quiet(old.fd));
    }
    Udp fresh;
    ASSERT_EQ(fresh.fd, number) << "the host hands out the lowest free number";
    EXPECT_FALSE(watch_quiet(fresh.fd));
    send_one(fresh.at);
    EXPECT_TRUE(news_seen(fresh.fd));
    EXPECT_EQ(net_readable(fresh.fd), 1);
  });
}

TEST(KernelWatch, OtherThreadsAlwaysAskTheHost) {
  Udp u;
  on_cpu_thread([&] { EXPECT_EQ(net_readable(u.fd), 0); });
  EXPECT_FALSE(watch_quiet(u.fd));
  send_one(u.at);
  EXPECT_EQ(net_readable(u.fd), 1) << "seen at once, without waiting for a look at the set";
}
