// Fuzz target: one received Modbus frame through the framing check of its
// transport (RTU with CRC, ASCII with LRC, MBAP header) into a slave port's
// request server, and its reply back through the transport's framing.
//
// Input: a mode byte, then the frame. Modes with a computed checksum wrap the
// fuzzed body in good framing so that it reaches the request server; the raw
// modes test the framing checks themselves.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "../modbus/mod_fake.h"
#include "modbus/modbus_slave.h"
#include "modbus/modbus_support.h"
#include "modbus/modread.h"
#include "modbus/modtcp.h"
#include "modbus/modwrite.h"

namespace {

enum : int { kDevice, kAddress, kProtocol, kErrors, kMessages, kLastError, kWords };

struct Port {
  std::int32_t mr_i[kWords] = {1, 0x11, 2, 0, 0, 0};
  std::uint32_t bw[2000] = {};
  std::uint32_t br[20] = {};
  std::uint16_t ar[200] = {};
  std::uint16_t aw[200] = {};
  float time_out = 1.0f;
  std::uint32_t coil_enable = 1;
  std::uint32_t register_enable = 1;
  ModSlaveState s{};

  explicit Port(char kind, std::int32_t protocol) {
    ModIntegerMemory = mr_i;
    for (int i = 0; i < 20; ++i) br[i] = (i % 3 == 0) ? 1u : 0u;
    for (int i = 0; i < 200; ++i) ar[i] = static_cast<std::uint16_t>(0x3000 + i);
    const ModbusSlavePort port = {
        &mr_i[kDevice], &mr_i[kAddress], &mr_i[kProtocol], nullptr,
        {bw, 0, 113}, {br, 0, 20}, {ar, 0, 120}, {aw, 0, 9},
        &mr_i[kErrors], &mr_i[kMessages], &mr_i[kLastError], &mr_i[kDevice],
        6, 0, &time_out, &coil_enable, &register_enable,
    };
    ModSlaveInit(&s, &port);
    s.link = ModSlaveChooseLink(static_cast<std::uint8_t>(kind), protocol, 1.0f);
  }
  ~Port() { ModIntegerMemory = nullptr; }
};

// Serves a message whose framing was accepted, and frames the reply.
void serve(Port& port, ModbusMessage& m, bool ascii) {
  const ModSlaveStep step = ModSlaveRequest(&port.s, &m);
  if (!step.reply) return;
  if (m.length > static_cast<std::uint32_t>(kModFrameSize)) __builtin_trap();  // reply past its frame
  if (ascii) {
    char line[2 * kModFrameSize + 8];
    asc_frame_encode(&m, line);
  } else {
    std::uint8_t out[kModFrameSize + 2];
    rtu_frame_build(&m, out);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::uint8_t mode = data[0] % 6;
  const std::uint8_t* body = data + 1;
  std::size_t n = size - 1;
  modtest::FakeWiring wiring;
  ModbusMessage m{};
  switch (mode) {
    case 0: {  // RTU, CRC computed over the fuzzed body
      if (n > static_cast<std::size_t>(kModFrameSize - 2)) n = kModFrameSize - 2;
      ModbusMessage src{};
      std::memcpy(src.frame, body, n);
      src.length = static_cast<std::uint32_t>(n);
      std::uint8_t framed[kModFrameSize + 2];
      const std::int32_t count = rtu_frame_build(&src, framed);
      std::memcpy(m.frame, framed, static_cast<std::size_t>(count) > sizeof m.frame ? sizeof m.frame : count);
      rtu_frame_check(&m, static_cast<std::uint32_t>(count));
      break;
    }
    case 1:  // RTU as received
      if (n > sizeof m.frame) n = sizeof m.frame;
      std::memcpy(m.frame, body, n);
      rtu_frame_check(&m, static_cast<std::uint32_t>(n));
      break;
    case 2: {  // ASCII, LRC computed
      if (n > static_cast<std::size_t>(kModAscReadSize - 5) / 2) n = (kModAscReadSize - 5) / 2;
      ModbusMessage src{};
      std::memcpy(src.frame, body, n);
      src.length = static_cast<std::uint32_t>(n);
      char line[2 * kModFrameSize + 8];
      const std::int32_t count = asc_frame_encode(&src, line);
      asc_frame_decode(line, count, &m);
      break;
    }
    case 3: {  // ASCII as received
      char line[kModAscReadSize];
      if (n > sizeof line) n = sizeof line;
      std::memcpy(line, body, n);
      asc_frame_decode(line, static_cast<std::int32_t>(n), &m);
      break;
    }
    case 4:  // MBAP header and its request
      if (n < 6 || !ModMbapHeaderValid(body)) return 0;
      std::memcpy(m.header, body, 6);
      n -= 6;
      if (n > sizeof m.frame) n = sizeof m.frame;
      std::memcpy(m.frame, body + 6, n);
      m.length = static_cast<std::uint32_t>(n);
      m.status = n >= 2 ? kModReceived : kModTooShort;
      break;
    default:  // a receive status other than a good frame
      m.status = n ? body[0] : kModNothing;
      m.length = 0;
      break;
  }
  const bool ascii = mode == 2 || mode == 3;
  Port port(mode == 4 ? 'd' : '1', ascii ? 1 : 2);
  serve(port, m, ascii);
  return 0;
}
