// The slave port process on the kernel's manual clock: its start and stop, the
// idle state while the application does not run, the device configuration per
// link, the link-lost condition, and the null device of the device layer.
#include "modbus/modbus_port.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "executive/send_evt.h"
#include "host/kernel.h"
#include "host/platform_services.h"
#include "mod_fake.h"
#include "modbus/modutil.h"
#include "modbus/modwrite.h"
#include "platform/app_running.h"

namespace {

using modtest::Bytes;
using modtest::Control;

constexpr int kTicksPerSecond = 200;

Bytes rtu(Bytes frame) {
  const std::uint16_t crc = ModCrc16(frame.data(), static_cast<std::uint32_t>(frame.size()));
  frame.push_back(static_cast<std::uint8_t>(crc));
  frame.push_back(static_cast<std::uint8_t>(crc >> 8));
  return frame;
}

std::vector<std::int32_t> g_shutdowns;
void record_shutdown(std::int32_t dev) { g_shutdowns.push_back(dev); }

class PortProcess : public ::testing::Test {
 protected:
  std::int32_t device = 1, address = 0x11, protocol = 2, errors = 0, messages = 0, last_error = 77;
  float time_out = 1.0f;
  std::uint32_t coil_enable = 1, register_enable = 1;
  std::uint32_t bw[16] = {}, br[16] = {};
  std::uint16_t ar[8] = {}, aw[8] = {0x1234, 0x5678};
  std::unique_ptr<modtest::FakeWiring> wiring;
  ModTcpServerCalls saved_tcp{};

  void SetUp() override {
    host::reset_all();
    InitAppEventRing();
    ApplicationRunning = 1;
    std::fill(std::begin(_modSPid), std::end(_modSPid), -1);
    g_shutdowns.clear();
    saved_tcp = ModTcpServer;
    ModTcpServer = {nullptr, nullptr, record_shutdown};
  }
  void TearDown() override {
    modbus_stop();
    host::reset_all();
    ApplicationRunning = 0;
    ModTcpServer = saved_tcp;
    wiring.reset();
  }
  // The fake device, quiet when it has nothing queued.
  void fake() {
    wiring = std::make_unique<modtest::FakeWiring>();
    modtest::empty_result = 0x80000002u;
  }

  // Starts the port from a task, as the start-up does.
  void start(std::int32_t instance = 6) {
    host::task_spawn("init_blks", 20, 0, 0, [this, instance] {
      modbus(&device, &address, &protocol, nullptr, bw, 0, 16, br, 0, 16, ar, 0, 8, aw, 0, 8, &errors, &messages,
             &last_error, instance, 0, &time_out, &coil_enable, &register_enable);
    });
    host::run_until_idle();
  }
  void seconds(double s) { host::advance_ticks(static_cast<std::uint64_t>(s * kTicksPerSecond)); }

  static std::vector<Control> setup(std::int32_t dev, std::int32_t bits, std::int32_t framing) {
    return {{dev, 1, bits}, {dev, 16, 0}, {dev, 15, framing}, {dev, 20, 0}, {dev, 26, 0x11}};
  }
};

TEST_F(PortProcess, StartsUpToInstance199AndStops) {
  fake();
  start(199);
  const std::int32_t pid = _modSPid[199];
  ASSERT_GT(pid, 0);
  EXPECT_EQ(host::task_name(pid), "do_modbus");
  EXPECT_EQ(host::task_priority_get(pid), 39);

  const std::size_t tasks = host::task_list().size();
  for (std::int32_t instance : {200, -1}) {
    const std::int32_t head = HeadEvent;
    start(instance);
    ASSERT_EQ(HeadEvent, head + 1) << instance;
    EXPECT_EQ(EventSharedMem[head].level, 6u);
    EXPECT_STREQ(EventSharedMem[head].text, "Modbus Slave exceeded 200 port instances");
  }
  EXPECT_EQ(host::task_list().size(), tasks);
  EXPECT_EQ(std::count_if(std::begin(_modSPid), std::end(_modSPid), [](std::int32_t p) { return p > 0; }), 1);

  modbus_stop();
  EXPECT_FALSE(host::task_exists(pid));
  EXPECT_EQ(_modSPid[199], -1);
}

TEST_F(PortProcess, IdlesWhileNotRunningThenConfiguresAndServes) {
  fake();
  ApplicationRunning = 0;
  start();
  seconds(5);
  EXPECT_TRUE(modtest::controls.empty());
  EXPECT_TRUE(modtest::read_devices.empty());
  EXPECT_EQ(last_error, 0) << "zeroed once at start";

  modtest::push_read(rtu({0x11, 0x03, 0x00, 0x00, 0x00, 0x02}));
  ApplicationRunning = 1;
  seconds(0.45);
  EXPECT_TRUE(modtest::read_devices.empty()) << "the RTU framing waits 500 ms for the line";
  seconds(0.2);
  std::vector<Control> expected = setup(1, 2, 2);
  expected.push_back({1, 26, 0x11});  // and again after the read
  EXPECT_EQ(modtest::controls, expected);
  ASSERT_EQ(modtest::writes.size(), 1u);
  EXPECT_EQ(modtest::writes[0], rtu({0x11, 0x03, 0x04, 0x12, 0x34, 0x56, 0x78}));
  EXPECT_EQ(messages, 1);
  EXPECT_EQ(errors, 0);

  // Nothing received: one read a second, nothing counted.
  const std::size_t reads = modtest::read_devices.size();
  seconds(3);
  EXPECT_NEAR(static_cast<double>(modtest::read_devices.size() - reads), 3.0, 1.0);
  EXPECT_EQ(errors, 0);
  EXPECT_EQ(modtest::controls.size(), expected.size());
}

TEST_F(PortProcess, LinkLostUntilTheFaultWordClears) {
  struct Case {
    std::uint32_t result;
    std::int32_t first_count;  // errors counted by the first failed read
    bool counted_again;        // the status is counted on every 300 ms while the fault lasts
  };
  for (const Case& c : {Case{0x80000001u, 1, true}, Case{0x80000000u, 0, false}}) {
    SCOPED_TRACE(c.result);
    TearDown();
    SetUp();
    fake();
    std::int32_t fault = 1;
    modtest::fault = &fault;
    modtest::push_result(c.result);
    errors = 0;
    start();
    seconds(2.6);
    ASSERT_EQ(modtest::read_devices.size(), 1u);
    EXPECT_EQ(errors, c.first_count);
    EXPECT_EQ(last_error, c.first_count ? 23 : 0);

    const std::int32_t before = errors;
    seconds(3);
    EXPECT_EQ(modtest::read_devices.size(), 1u) << "nothing is read while the fault word is set";
    if (c.counted_again)
      EXPECT_NEAR(errors - before, 10, 1);
    else
      EXPECT_EQ(errors, 0);

    // The fault clears: the device is configured again and read.
    const std::size_t controls = modtest::controls.size();
    fault = 0;
    seconds(1);
    std::vector<Control> again = {{1, 15, 1}};
    for (const Control& k : setup(1, 2, 2)) again.push_back(k);
    const auto from = modtest::controls.begin() + static_cast<std::ptrdiff_t>(controls);
    EXPECT_NE(std::search(from, modtest::controls.end(), again.begin(), again.end()), modtest::controls.end());
    EXPECT_GE(modtest::read_devices.size(), 2u);
  }
}

TEST_F(PortProcess, FollowsDeviceProtocolAndTimeOutChanges) {
  fake();
  start();
  seconds(3);
  modtest::controls.clear();

  protocol = 1;  // ASCII: the old framing is left for line mode first
  seconds(1.5);
  std::vector<Control> expected = {{1, 15, 1}};
  for (const Control& c : setup(1, 1, 1)) expected.push_back(c);
  EXPECT_EQ(modtest::controls, expected);
  EXPECT_TRUE(g_shutdowns.empty()) << "same device: its connection stays";

  // An out-of-range device number selects the null device 0.
  modtest::controls.clear();
  modtest::read_devices.clear();
  device = 15;
  seconds(1.5);
  expected = {{1, 15, 1}};
  for (const Control& c : setup(0, 1, 1)) expected.push_back(c);
  EXPECT_EQ(modtest::controls, expected);
  EXPECT_EQ(g_shutdowns, std::vector<std::int32_t>{1});
  ASSERT_FALSE(modtest::read_devices.empty());
  EXPECT_EQ(modtest::read_devices.back(), 0);

  // A UDP device gets no serial settings; a TCP device the time-out in ms.
  modtest::controls.clear();
  modtest::kind = 'c';
  device = 4;
  seconds(1.5);
  EXPECT_EQ(modtest::controls, (std::vector<Control>{{0, 15, 1}, {4, 20, 0}, {4, 26, 0x11}}));
  modtest::controls.clear();
  modtest::kind = 'f';
  device = 5;
  time_out = 2.5f;
  seconds(1.5);
  ASSERT_GE(modtest::controls.size(), 2u);
  EXPECT_EQ(modtest::controls[1], (Control{5, 20, 2500}));
}

// The device layer's null device answers every call after 100 ms with a
// time-out: a port on it counts error 23 about once a second.
TEST_F(PortProcess, NullDeviceCountsTimeOutsAboutOnceASecond) {
  device = 0;
  start();
  seconds(2);
  errors = 0;
  seconds(10);
  EXPECT_GE(errors, 6);
  EXPECT_LE(errors, 13);
  EXPECT_EQ(last_error, 23);
  EXPECT_EQ(messages, 0);
}

}  // namespace
