// Modbus frame writers.
#include "modbus/modwrite.h"

#include <cstring>

#include "modbus/moddev.h"
#include "modbus/modutil.h"

namespace {

// The frame bytes a writer sends; a length beyond the frame is never read past it.
std::uint32_t frame_length(const ModbusMessage* msg) {
  return msg->length > static_cast<std::uint32_t>(kModFrameSize) ? kModFrameSize : msg->length;
}

}  // namespace

std::int32_t rtu_frame_build(const ModbusMessage* msg, std::uint8_t* out) {
  const std::uint32_t n = frame_length(msg);
  std::memcpy(out, msg->frame, n);
  const std::uint16_t crc = ModCrc16(msg->frame, n);
  out[n] = static_cast<std::uint8_t>(crc);
  out[n + 1] = static_cast<std::uint8_t>(crc >> 8);
  return static_cast<std::int32_t>(n + 2);
}

std::int32_t asc_frame_encode(const ModbusMessage* msg, char* out) {
  const std::uint32_t n = frame_length(msg);
  std::uint32_t sum = 0;
  out[0] = ':';
  for (std::uint32_t i = 0; i < n; ++i) btoh(out + 1 + 2 * i, &sum, msg->frame[i]);
  std::uint32_t ignored = 0;
  btoh(out + 1 + 2 * n, &ignored, static_cast<std::uint8_t>(0u - sum));
  out[3 + 2 * n] = '\n';
  return static_cast<std::int32_t>(2 * n + 4);
}

void rtu_modwrite(std::int32_t device, ModbusMessage* msg) {
  std::uint8_t out[kModRtuOutSize];
  ModDevWrite(device, out, rtu_frame_build(msg, out));
}

void udp_modwrite(std::int32_t device, ModbusMessage* msg) {
  std::uint8_t out[kModRtuOutSize];
  ModDevSendto(device, out, rtu_frame_build(msg, out), 0, msg->peer, kModPeerSize);
}

void asc_modwrite(std::int32_t device, ModbusMessage* msg) {
  char out[kModAscOutSize];
  ModDevWrite(device, out, asc_frame_encode(msg, out));
}
