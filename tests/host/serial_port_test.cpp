// The serial port's pseudo-terminal over the application's uses of it: a tool
// that holds the peer end open across the last close and the next open (a
// service reset) keeps its line, and the new use begins as at power-up.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <string>
#include <thread>

#include "host/console.h"
#include "host/platform_services.h"
#include "host/serial_port.h"
#include "host/serial_tool.h"
#include "support/command.h"

namespace {

using namespace std::chrono_literals;

std::atomic<int> g_hooked{0};
int count_hook(void*, int) {
  ++g_hooked;
  return 0;
}

class SerialPortLife : public ::testing::Test {
 protected:
  void SetUp() override {
    host::reset_all();
    g_hooked = 0;
  }
  void TearDown() override {
    if (peer_ >= 0) ::close(peer_);
    host::serial_reset();
    host::reset_all();
  }

  void send(const std::string& bytes) { ASSERT_TRUE(serial_tool::send(peer_, bytes)); }
  std::string receive(std::size_t want, std::chrono::milliseconds patience = 10000ms) {
    return serial_tool::receive(peer_, want, patience);
  }

  int peer_ = -1;
};

TEST_F(SerialPortLife, AToolHoldsTheLineAcrossAUseAndTheNextBeginsAsAtPowerUp) {
  const int first = host::serial_open("/tyCo/0");
  ASSERT_GE(first, 0);
  const std::string path = host::serial_peer_path("/tyCo/0");
  ASSERT_FALSE(path.empty());
  peer_ = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  ASSERT_GE(peer_, 0);

  // The first use: other settings, echo, a hook, and bytes left unread.
  ASSERT_EQ(host::serial_set_baud(first, 19200), 0);
  ASSERT_EQ(host::serial_set_hw_options(first, host::kSerCs7 | host::kSerStopb | host::kSerParenb | host::kSerParodd), 0);
  ASSERT_EQ(host::serial_set_options(first, host::kSerOptEcho | host::kSerOptTandem), 0);
  ASSERT_EQ(host::serial_install_rd_hook(first, count_hook, nullptr), 0);
  send("old");
  EXPECT_EQ(g_hooked, 3);
  EXPECT_EQ(receive(3), "old");  // echoed
  std::int32_t waiting = -1;
  ASSERT_EQ(host::serial_bytes_waiting(first, &waiting), 0);
  ASSERT_EQ(waiting, 3);

  // The stop: the last close. What the tool sends now is lost, whether the
  // receive thread reads it before the next open or the open finds it queued.
  ASSERT_EQ(host::serial_close(first), 0);
  EXPECT_EQ(host::serial_peer_path("/tyCo/0"), "");
  EXPECT_EQ(host::serial_baud(), 0u);
  ASSERT_EQ(::write(peer_, "gap", 3), 3);
  std::this_thread::sleep_for(100ms);
  ASSERT_EQ(::write(peer_, "late", 4), 4);

  // The restart: the same line, announced again, with the power-up state.
  const int second = host::serial_open("/tyCo/0");
  ASSERT_GE(second, 0);
  EXPECT_EQ(host::serial_peer_path("/tyCo/0"), path);
  const std::string announced = "Serial port /tyCo/0 is at " + path + "\n";
  const std::string console = host::console_text();
  ASSERT_NE(console.find(announced), std::string::npos) << console;
  EXPECT_NE(console.find(announced), console.rfind(announced)) << "announced at each use:\n" << console;
  ASSERT_EQ(host::serial_bytes_waiting(second, &waiting), 0);
  EXPECT_EQ(waiting, 0);
  std::uint32_t options = 0;
  ASSERT_EQ(host::serial_get_hw_options(second, &options), 0);
  EXPECT_EQ(options, host::kSerCs8);
  ASSERT_EQ(host::serial_get_options(second, &options), 0);
  EXPECT_EQ(options, 0u);
  EXPECT_EQ(host::serial_baud(), 9600u);
  const std::string stty = test_support::run_command("stty -F " + path + " -a").out;
  EXPECT_NE(stty.find("speed 9600 baud"), std::string::npos) << stty;
  for (const char* flag : {" -parodd", " -cstopb", " -ixon"}) EXPECT_NE(stty.find(flag), std::string::npos) << flag;
  // The old descriptor is gone.
  char byte = 0;
  EXPECT_EQ(host::serial_read(first, &byte, 1), -1);
  EXPECT_EQ(host::serial_write(first, "x", 1), -1);

  // The held tool is heard and answered on the line it has kept open; the old
  // hook and echo are gone with the old use.
  send("new");
  EXPECT_EQ(g_hooked, 3);
  char got[8] = {};
  ASSERT_EQ(host::serial_read(second, got, sizeof got), 3);
  EXPECT_EQ(std::string(got, 3), "new");
  ASSERT_EQ(host::serial_write(second, "answer", 6), 6);
  EXPECT_EQ(receive(6), "answer");
  EXPECT_EQ(receive(1, 100ms), "");
  ASSERT_EQ(host::serial_close(second), 0);
}

TEST_F(SerialPortLife, AResetOfTheHostEndsThePseudoTerminal) {
  const int fd = host::serial_open("/tyCo/0");
  ASSERT_GE(fd, 0);
  peer_ = ::open(host::serial_peer_path("/tyCo/0").c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  ASSERT_GE(peer_, 0);
  host::serial_reset();
  EXPECT_EQ(host::serial_peer_path("/tyCo/0"), "");
  EXPECT_EQ(host::serial_write(fd, "x", 1), -1);
  errno = 0;
  EXPECT_EQ(::write(peer_, "x", 1), -1);
  EXPECT_EQ(errno, EIO) << "the tool's line has hung up";
}

}  // namespace
