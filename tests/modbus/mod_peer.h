// A slave port on the real device layer with the kernel's real clock, driven by
// independent Modbus masters that the tests start: the tables of link 1 (113
// coils, 545 discrete inputs, 249 input registers, 9 holding registers), the
// port's variables, and the running of a peer program.
#pragma once
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "support/command.h"
#include "support/peers.h"
#include "executive/send_evt.h"
#include "host/kernel.h"
#include "host/platform_services.h"
#include "modbus/modbus_port.h"
#include "platform/app_running.h"
#include "platform/ztiodev.h"

namespace modpeer {

using namespace std::chrono_literals;

// A copy of something a port writes, taken while no task runs.
template <class F>
auto locked(F f) {
  const int key = host::int_lock();
  auto v = f();
  host::int_unlock(key);
  return v;
}

// Runs fn in a task of high priority and waits for it.
inline void in_task(std::function<void()> fn) {
  std::atomic<bool> done{false};
  host::task_spawn("test", 10, 0, 0, [&] {
    fn();
    done = true;
  });
  const auto until = std::chrono::steady_clock::now() + 20s;
  while (!done && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(2ms);
  ASSERT_TRUE(done);
}

// What the peer masters print for the exchanges every master makes against
// the tables of link 1 (unit 17), before the lines that depend on the
// transport.
inline constexpr const char* kEveryFunctionTranscript =
    "read_coils 0 0 0 0 0 0 0 0 0 0\n"
    "read_inputs 1 0 0 1 0\n"
    "read_input_registers 1247 1248\n"
    "read_holding 800 900\n"
    "write_coil ok\n"
    "write_coils ok\n"
    "write_register ok\n"
    "write_registers ok\n"
    "read_coils_after 0 0 0 0 0 1 0 0 0 0 1 0 1 1 0 0\n"
    "read_holding_after 100 200 300 4321 500 600 7 8 9\n";

inline constexpr std::int32_t kSlave = 17;
inline constexpr int kCoils = 113, kInputs = 545, kInputRegs = 249, kHolding = 9;

// Output and exit status of a command (standard error included).
using Output = test_support::CommandOutput;
inline Output run(const std::string& command) { return test_support::run_command(command + " 2>&1"); }

// The system's own interpreter, where the Debian Modbus package lives.
inline constexpr const char* kPython = "/usr/bin/python3";

// Fails the calling test when the Modbus package or the serial module of the
// system's interpreter is missing.
#define REQUIRE_PYMODBUS()                                                                            \
  do {                                                                                                \
    REQUIRE_PEER(std::string(kPython) + " -c 'import pymodbus.client'", "pymodbus", "python3-pymodbus"); \
    REQUIRE_PEER(std::string(kPython) + " -c 'import serial'", "pyserial", "python3-serial");          \
  } while (0)

inline std::string script(const char* name) { return std::string(TC_SOURCE_DIR) + "/tests/peers/" + name; }

class SlaveOnDevice : public ::testing::Test {
 protected:
  std::int32_t device = 1, address = kSlave, protocol = 2, errors = 0, messages = 0, last_error = 0;
  float time_out = 1.0f;
  std::uint32_t coil_enable = 1, register_enable = 1;
  std::uint32_t bw[kCoils] = {}, br[kInputs] = {};
  std::uint16_t ar[kInputRegs] = {}, aw[kHolding] = {};

  void SetUp() override {
    host::reset_all();
    InitAppEventRing();
    std::fill(std::begin(_modSPid), std::end(_modSPid), -1);
    for (int i = 0; i < kInputs; ++i) br[i] = (i % 3 == 0) ? 1u : 0u;
    for (int i = 0; i < kInputRegs; ++i) ar[i] = static_cast<std::uint16_t>(1000 + i);
    for (int i = 0; i < kHolding; ++i) aw[i] = static_cast<std::uint16_t>(100 * (i + 1));
    host::set_clock_mode(host::ClockMode::real);
    ApplicationRunning = 1;
  }
  void TearDown() override {
    in_task([] {
      modbus_stop();
      DeleteDevs();
    });
    ApplicationRunning = 0;
    host::reset_all();
  }

  // Runs fn in a task of high priority and waits for it.
  static void in_task(std::function<void()> fn) { modpeer::in_task(std::move(fn)); }

  // Starts the port (instance 6) and waits out its start delay, the
  // configuration of its device and the first read, which the flush of the
  // configuration cuts short.
  void start_port() {
    in_task([this] {
      modbus(&device, &address, &protocol, nullptr, bw, 0, kCoils, br, 0, kInputs, ar, 0, kInputRegs, aw, 0,
             kHolding, &errors, &messages, &last_error, 6, 0, &time_out, &coil_enable, &register_enable);
    });
    std::this_thread::sleep_for(3800ms);
  }

  std::vector<std::uint32_t> coils() {
    return locked([this] { return std::vector<std::uint32_t>(bw, bw + kCoils); });
  }
  std::vector<std::uint16_t> holding() {
    return locked([this] { return std::vector<std::uint16_t>(aw, aw + kHolding); });
  }
  std::array<std::int32_t, 3> counters() {
    return locked([this] { return std::array<std::int32_t, 3>{errors, messages, last_error}; });
  }
  // The counters once they show `expected`, or as they stand after 10 s: a
  // frame that is not answered is counted when the port has read it, which a
  // loaded machine can delay well beyond the short wait for the absent answer.
  std::array<std::int32_t, 3> counters_when(const std::array<std::int32_t, 3>& expected) {
    const auto until = std::chrono::steady_clock::now() + 10s;
    std::array<std::int32_t, 3> now = counters();
    while (now != expected && std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(5ms);
      now = counters();
    }
    return now;
  }
};

}  // namespace modpeer
