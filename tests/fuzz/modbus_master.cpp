// Fuzz target: the replies a Modbus master port receives. A master port (RTU)
// walks a table of reads and writes of every function against a device whose
// replies are the input: records of a length byte and the reply bytes
// (address, function, data), each sent back with a good CRC so that it
// reaches the reply handling; a length of 0 is a time-out. The port runs on
// the kernel's manual clock until the input's replies are used up.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

#include "../modbus/mod_fake.h"
#include "executive/send_evt.h"
#include "host/kernel.h"
#include "host/platform_services.h"
#include "modbus/modbus_port.h"
#include "modbus/modmstr.h"
#include "modbus/modutil.h"
#include "platform/app_running.h"
#include "platform/ztosleep.h"

namespace {

const std::uint8_t* in_data = nullptr;
std::size_t in_size = 0;
std::size_t in_pos = 0;
std::int32_t cycle_clock = 0;

// The device's answer to each request: the next record of the input.
std::uint32_t respond_write(std::int32_t, const void*, std::int32_t len) {
  if (in_pos >= in_size) {
    modtest::push_result(0x80000001u);  // time-out
    return static_cast<std::uint32_t>(len);
  }
  std::size_t n = in_data[in_pos++];
  n = std::min(n, in_size - in_pos);
  if (n == 0) {
    modtest::push_result(0x80000001u);
    return static_cast<std::uint32_t>(len);
  }
  modtest::Bytes reply(in_data + in_pos, in_data + in_pos + n);
  in_pos += n;
  const std::uint16_t crc = ModCrc16(reply.data(), reply.size());
  reply.push_back(static_cast<std::uint8_t>(crc));
  reply.push_back(static_cast<std::uint8_t>(crc >> 8));
  modtest::push_read(reply);
  return static_cast<std::uint32_t>(len);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  in_data = data;
  in_size = size;
  in_pos = 0;
  cycle_clock = 0;
  host::reset_all();
  InitAppEventRing();
  ApplicationRunning = 1;
  std::fill(std::begin(_modMPid), std::end(_modMPid), -1);
  std::fill(std::begin(ModbusLooper), std::end(ModbusLooper), 0);
  {
    modtest::FakeWiring wiring;
    ModDevice.write = respond_write;
    std::int32_t device = 1, protocol = 2, min_cycle = 80;
    std::int32_t slave = 4, time_out = 100, zero = 0;
    std::int32_t octets[4] = {10, 1, 2, 3};
    std::int32_t* octet_ptr[4] = {&octets[0], &octets[1], &octets[2], &octets[3]};
    std::int32_t* port_ptr = &zero;
    std::uint32_t bw[64] = {}, br[64] = {};
    std::uint16_t ar[256] = {}, aw[64] = {};
    std::uint32_t stat[16] = {};
    std::vector<ModbusTransaction> table;
    int pair = 0;
    for (const auto& [fc, start, count] : {std::array<std::int32_t, 3>{3, 0, 120}, {4, 10, 8}, {1, 0, 40},
                                            {2, 5, 20}, {16, 0, 30}, {15, 0, 40}, {6, 3, 1}, {5, 2, 1}}) {
      table.push_back({&slave, static_cast<std::uint32_t>(fc) << 24, stat + 2 * (pair % 8), start, 0, count,
                       &time_out, {&octet_ptr[0], &octet_ptr[1], &octet_ptr[2], &octet_ptr[3]}, &port_ptr,
                       pair % 8});
      ++pair;
    }
    ModbusTransaction end{};
    end.slave_address = ModTabEnd();
    table.push_back(end);
    host::task_spawn("init_blks", 20, 0, 0, [&] {
      modmstr(&device, &protocol, nullptr, bw, br, ar, aw, table.data(), stat, &cycle_clock, &min_cycle, 1, 3, 0);
    });
    host::run_until_idle();
    // Cycles of the port until every reply of the input was taken (and one more).
    for (int k = 0; k < 40 && in_pos < in_size; ++k) {
      cycle_clock += 80;
      host::advance_ticks(20);
    }
    modmstr_stop();
  }
  host::reset_all();
  ApplicationRunning = 0;
  return 0;
}
