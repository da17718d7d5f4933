// The master port on TCP device 9 polling a device at a plant address, which
// the loader's address map routes to a server on loopback: a libmodbus server
// as the device (its table read and written, a stop and a restart of the
// server), and a server of the test that answers badly.
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/controller_process.h"
#include "executive/send_evt.h"
#include "host/kernel.h"
#include "host/net.h"
#include "host/platform_services.h"
#include "modbus/mod_peer.h"
#include "modbus/modbus_support.h"
#include "modbus/modmstr.h"
#include "platform/app_running.h"
#include "platform/vxwsock2.h"
#include "platform/ztiodev.h"

namespace {

using namespace modpeer;
using namespace std::chrono_literals;

// The devices listen on ports of a port offset of this program's own (503 and
// 504 above it, which no offset's controller listens on), so that test programs
// side by side never share them.
const std::uint16_t kDevicePort = static_cast<std::uint16_t>(test_support::free_port_offset() + 503);
constexpr std::uint32_t kPlantAddress = 0x0A010203;  // 10.1.2.3

// Statuses offered for filing, recorded under the token.
std::vector<std::uint32_t> g_filed;
std::int32_t recording_hook(std::uint32_t kind, std::uint32_t, std::uint32_t status, std::uint32_t) {
  if (kind == 0x2221) g_filed.push_back(status);
  return 1;
}

// The device program; its output is read line by line. It serves for at most
// the seconds given in args, which leave a loaded machine ample time, and is
// stopped by finish() once the test has seen what it waits for.
class Device {
 public:
  explicit Device(const std::string& args)
      : stop_(std::filesystem::temp_directory_path() /
              ("modbus_tcp_device_stop." + std::to_string(::getpid()) + "." + std::to_string(++count_))) {
    std::filesystem::remove(stop_);
    const std::string cmd = "MODBUS_TCP_DEVICE_STOP=" + stop_.string() + " " + kPython + " -u " +
                            script("modbus_tcp_device.py") + " " + args + " 2>&1";
    f_ = ::popen(cmd.c_str(), "r");
  }
  ~Device() {
    stop();
    if (f_) ::pclose(f_);
    std::error_code ignored;
    std::filesystem::remove(stop_, ignored);
  }
  Device(const Device&) = delete;
  Device& operator=(const Device&) = delete;
  // The next line; "" at the end of the program.
  std::string line() {
    char buf[256];
    if (!f_ || !std::fgets(buf, sizeof buf, f_)) return "";
    std::string s(buf);
    while (!s.empty() && s.back() == '\n') s.pop_back();
    return s;
  }
  // Reads until a line equal to text (true) or the end of the program.
  bool wait_for(const std::string& text) {
    for (std::string s = line(); !s.empty(); s = line())
      if (s == text) return true;
    return false;
  }
  // Stops the device and reads its output to the end.
  void finish() {
    stop();
    while (!line().empty()) {
    }
  }

 private:
  void stop() { std::ofstream{stop_}; }

  static inline int count_ = 0;
  std::filesystem::path stop_;
  FILE* f_ = nullptr;
};

class TcpMaster : public ::testing::Test {
 protected:
  std::int32_t device = 9, protocol = 2, cycle_clock = 0, min_cycle = 80;
  std::int32_t slave = 1, time_out = 500, zero = 0;
  std::int32_t octets[4] = {10, 1, 2, 3};
  std::int32_t* octet_ptr[4] = {&octets[0], &octets[1], &octets[2], &octets[3]};
  std::int32_t* port_ptr = &zero;
  std::uint32_t bw[3] = {1, 0, 1}, br[1] = {};
  std::uint16_t ar[16] = {}, aw[2] = {11, 22};
  std::uint32_t stat[8] = {};
  std::vector<ModbusTransaction> table;
  ModSysMessageHook saved_hook = nullptr;

  void SetUp() override {
    host::reset_all();
    InitAppEventRing();
    host::set_clock_mode(host::ClockMode::real);
    ApplicationRunning = 1;
    host::net_reset();
    host::set_address_map({{kPlantAddress, 502, kDevicePort}});
    std::fill(std::begin(_modMPid), std::end(_modMPid), -1);
    saved_hook = mod_port.sys_message;
    mod_port.sys_message = recording_hook;
    g_filed.clear();
    in_task([] { ZTIO_devInit(9); });
  }
  void TearDown() override {
    in_task([] {
      modmstr_stop();
      DeleteDevs();
    });
    ApplicationRunning = 0;
    mod_port.sys_message = saved_hook;
    PentEthPortIP[9] = 0;
    host::net_reset();
    host::reset_all();
  }

  ModbusTransaction record(std::uint8_t fc, std::int32_t start, std::int32_t index, std::int32_t count, int pair) {
    return {&slave, static_cast<std::uint32_t>(fc) << 24, stat + 2 * pair, start, index, count, &time_out,
            {&octet_ptr[0], &octet_ptr[1], &octet_ptr[2], &octet_ptr[3]}, &port_ptr, pair};
  }
  void start() {
    ModbusTransaction end{};
    end.slave_address = ModTabEnd();
    table.push_back(end);
    in_task([this] {
      modmstr(&device, &protocol, nullptr, bw, br, ar, aw, table.data(), stat, &cycle_clock, &min_cycle, 1, 3, 0);
    });
  }
  std::vector<std::uint32_t> statuses() {
    return locked([this] { return std::vector<std::uint32_t>{stat[0], stat[2], stat[4], stat[6]}; });
  }
  std::vector<std::uint16_t> registers() {
    return locked([this] { return std::vector<std::uint16_t>(ar, ar + 12); });
  }
  std::vector<std::uint32_t> filed() {
    return locked([] { return g_filed; });
  }
  // Waits up to ms for a status word to read value.
  bool status_reaches(std::uint32_t value, int ms) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < until) {
      const auto s = statuses();
      if (std::find(s.begin(), s.end(), value) != s.end()) return true;
      std::this_thread::sleep_for(10ms);
    }
    return false;
  }
  // Waits up to ms for `done` to hold; answers whether it came.
  static bool eventually(const std::function<bool()>& done, int ms) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done()) {
      if (std::chrono::steady_clock::now() >= until) return false;
      std::this_thread::sleep_for(10ms);
    }
    return true;
  }
};

std::vector<std::uint16_t> expected_registers() {
  std::vector<std::uint16_t> v;
  for (std::uint16_t i = 0; i < 10; ++i) v.push_back(100 + i);
  v.push_back(11);
  v.push_back(22);
  return v;
}

TEST_F(TcpMaster, ReadsAndWritesTheDeviceAndReconnectsAfterItsRestart) {
  table.push_back(record(15, 0, 0, 3, 0));
  table.push_back(record(4, 0, 0, 10, 1));
  table.push_back(record(16, 2, 0, 2, 2));
  table.push_back(record(3, 2, 10, 2, 3));
  {
    Device server("libmodbus " + std::to_string(kDevicePort) + " 60");
    ASSERT_EQ(server.line(), "ready");
    start();
    EXPECT_TRUE(server.wait_for("coils 1 0 1"));
    EXPECT_TRUE(server.wait_for("holding 11 22"));
    // The replies filed, over a few cycles.
    eventually(
        [this] {
          return registers() == expected_registers() && statuses() == std::vector<std::uint32_t>(4, 0) &&
                 locked([] { return ModbusLooper[3]; }) > 4;
        },
        10000);
    EXPECT_EQ(registers(), expected_registers());
    EXPECT_EQ(statuses(), (std::vector<std::uint32_t>{0, 0, 0, 0}));
    EXPECT_GT(locked([] { return ModbusLooper[3]; }), 4);
    EXPECT_EQ(locked([] { return PentEthPortIP[9]; }), kPlantAddress) << "the transaction's address is kept";
    server.finish();
  }
  // The device is gone: the connection is lost and the status becomes 23.
  EXPECT_TRUE(status_reaches(23, 10000));

  // The device comes back: the master connects again and goes on.
  locked([this] {
    bw[0] = 0;
    bw[1] = 1;
    aw[1] = 33;
    std::fill(std::begin(ar), std::end(ar), std::uint16_t{0});
    return 0;
  });
  Device server("libmodbus " + std::to_string(kDevicePort) + " 60");
  ASSERT_EQ(server.line(), "ready");
  EXPECT_TRUE(server.wait_for("coils 0 1 1"));
  EXPECT_TRUE(server.wait_for("holding 11 33"));
  auto expected = expected_registers();
  expected[11] = 33;
  eventually([&] { return registers() == expected && statuses() == std::vector<std::uint32_t>(4, 0); }, 10000);
  EXPECT_EQ(registers(), expected);
  EXPECT_EQ(statuses(), (std::vector<std::uint32_t>{0, 0, 0, 0}));
  server.finish();
}

TEST_F(TcpMaster, FollowsAChangedDeviceAddress) {
  host::set_address_map({{kPlantAddress, 502, kDevicePort}, {kPlantAddress + 1, 502, static_cast<std::uint16_t>(kDevicePort + 1)}});
  table.push_back(record(15, 0, 0, 3, 0));
  Device first("libmodbus " + std::to_string(kDevicePort) + " 60");
  Device second("libmodbus " + std::to_string(kDevicePort + 1) + " 60");
  ASSERT_EQ(first.line(), "ready");
  ASSERT_EQ(second.line(), "ready");
  start();
  EXPECT_TRUE(first.wait_for("coils 1 0 1"));
  locked([this] {
    bw[1] = 1;
    return octets[3] = 4;
  });
  EXPECT_TRUE(second.wait_for("coils 1 1 1")) << "the next request goes to the new address";
  EXPECT_EQ(locked([] { return PentEthPortIP[9]; }), kPlantAddress + 1);
  first.finish();
  second.finish();
}

TEST_F(TcpMaster, BadRepliesAreRejected) {
  struct Case {
    const char* mode;
    std::uint32_t status;
  };
  for (const Case& c : {Case{"other_slave", 22}, Case{"byte_count", 10}, Case{"exception20", 23}}) {
    SCOPED_TRACE(c.mode);
    TearDown();
    SetUp();
    table.clear();
    std::fill(std::begin(ar), std::end(ar), std::uint16_t{0});
    std::fill(std::begin(stat), std::end(stat), 0u);
    table.push_back(record(4, 0, 0, 4, 0));
    Device server(std::string("raw ") + std::to_string(kDevicePort) + " 60 " + c.mode);
    ASSERT_EQ(server.line(), "ready");
    start();
    EXPECT_TRUE(server.wait_for("request"));
    // The reply is refused with its status filed.
    const auto until = std::chrono::steady_clock::now() + 20s;
    auto f = filed();
    while (std::find(f.begin(), f.end(), c.status) == f.end() && std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(10ms);
      f = filed();
    }
    EXPECT_NE(std::find(f.begin(), f.end(), c.status), f.end()) << ::testing::PrintToString(f);
    EXPECT_EQ(std::find(f.begin(), f.end(), 0u), f.end()) << "never accepted";
    EXPECT_EQ(registers(), std::vector<std::uint16_t>(12, 0)) << "nothing filed";
    server.finish();
  }
}

TEST_F(TcpMaster, NothingLeavesTheMachineWithoutTheAddressMap) {
  host::set_address_map({});
  table.push_back(record(4, 0, 0, 4, 0));
  Device server("libmodbus " + std::to_string(kDevicePort) + " 3");
  ASSERT_EQ(server.line(), "ready");
  start();
  std::this_thread::sleep_for(2500ms);
  EXPECT_EQ(registers(), std::vector<std::uint16_t>(12, 0));
  EXPECT_EQ(locked([] { return devtab[9].status ? **devtab[9].status : -1; }), SOCK_CONNECTING)
      << "still trying to connect";
  server.finish();
}

}  // namespace
