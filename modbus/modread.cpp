// Modbus frame readers.
#include "modbus/modread.h"

#include "modbus/moddev.h"
#include "modbus/modutil.h"
#include "platform/ztiodev.h"

namespace {

// A byte count answered by the device, never more than was asked for.
std::uint32_t bytes_read(std::uint32_t result, std::int32_t asked) {
  return result > static_cast<std::uint32_t>(asked) ? static_cast<std::uint32_t>(asked) : result;
}

// A serial read that delivered nothing was cut short by a flush of the port
// (the configuration of a link flushes it): nothing was received, and no frame
// error is counted for it.
bool serial_nothing(std::uint32_t result, ModbusMessage* msg) {
  if (result != 0) return false;
  msg->status = kModNothing;
  return true;
}

}  // namespace

std::int32_t ZTSetModStatusValue(std::uint32_t result, ModbusMessage* msg) {
  switch (result) {
    case ZTIO_OTHER_SLOT: msg->status = kModNothing; return -1;
    case ZTIO_ERROR: msg->status = kModDeviceError; return -1;
    case ZTIO_TIMEOUT: msg->status = kModTimeOut; return -1;
    default: return 0;
  }
}

void rtu_frame_check(ModbusMessage* msg, std::uint32_t count) {
  if (count > static_cast<std::uint32_t>(kModFrameSize)) count = kModFrameSize;
  if (count <= 4) {
    msg->status = kModTooShort;
    return;
  }
  msg->length = count - 2;
  msg->status = ModCrc16(msg->frame, count) == 0 ? kModReceived : kModChecksumError;
}

void asc_frame_decode(const char* line, std::int32_t count, ModbusMessage* msg) {
  if (count > kModAscReadSize) count = kModAscReadSize;
  std::int32_t colon = 0;
  while (colon < count && line[colon] != ':') ++colon;
  const std::int32_t n = count - colon - 1;
  if (colon == count || n <= 5) {
    msg->status = kModTooShort;
    return;
  }
  const std::int32_t length = (n - 3) / 2;
  const char* hex = line + colon + 1;
  // A character that is not a hex digit marks a corrupted line; it is refused
  // whatever the check byte says.
  for (std::int32_t i = 0; i < 2 * (length + 1); ++i) {
    if (!ModIsHex(hex[i])) {
      msg->status = kModChecksumError;
      return;
    }
  }
  std::uint32_t sum = 0;
  for (std::int32_t i = 0; i < length; ++i) msg->frame[i] = htob(hex + 2 * i, &sum);
  htob(hex + 2 * length, &sum);
  msg->length = static_cast<std::uint32_t>(length);
  msg->status = (sum & 0xFFu) == 0 ? kModReceived : kModChecksumError;
}

void rtu_modread(std::int32_t device, ModbusMessage* msg) {
  const std::uint32_t r = ModDevRead(device, msg->frame, kModRtuReadSize);
  if (ZTSetModStatusValue(r, msg) == -1 || serial_nothing(r, msg)) return;
  rtu_frame_check(msg, bytes_read(r, kModRtuReadSize));
}

void udp_modread(std::int32_t device, ModbusMessage* msg) {
  std::int32_t peer_length = kModPeerSize;
  const std::uint32_t r = ModDevRecvfrom(device, msg->frame, kModRtuReadSize, 0, msg->peer, &peer_length);
  if (ZTSetModStatusValue(r, msg) == -1) return;
  rtu_frame_check(msg, bytes_read(r, kModRtuReadSize));
}

void asc_modread(std::int32_t device, ModbusMessage* msg) {
  char line[kModAscReadSize];
  const std::uint32_t r = ModDevRead(device, line, kModAscReadSize);
  if (ZTSetModStatusValue(r, msg) == -1 || serial_nothing(r, msg)) return;
  asc_frame_decode(line, static_cast<std::int32_t>(bytes_read(r, kModAscReadSize)), msg);
}
