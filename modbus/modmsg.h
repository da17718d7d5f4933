// The message record that every Modbus transport reads into and writes from,
// the receive statuses it carries, and the reader/writer pair of a transport.
#pragma once
#include <cstdint>

// Receive statuses, shared by all transports and both port kinds.
inline constexpr std::uint32_t kModReceived = 0;
inline constexpr std::uint32_t kModChecksumError = 9;
inline constexpr std::uint32_t kModTooShort = 10;
inline constexpr std::uint32_t kModNothing = 14;
inline constexpr std::uint32_t kModTimeOut = 23;   // time-out or connection lost
inline constexpr std::uint32_t kModDeviceError = 25;
// Statuses a master files in addition.
inline constexpr std::uint32_t kModOtherFunction = 21;
inline constexpr std::uint32_t kModOtherSlave = 22;
inline constexpr std::uint32_t kModNotSupported = 24;

inline constexpr int kModFrameSize = 256;
inline constexpr int kModPeerSize = 16;

struct ModbusMessage {
  std::uint32_t status;   // set by the reader
  std::uint32_t length;   // frame bytes without checksum or header: address, function, data
  std::uint32_t reserved;
  // IPv4 socket address of the peer: length byte, family byte (2), port and
  // address in network order, 8 zero bytes. Filled by the UDP and TCP readers,
  // used by their writers as destination.
  std::uint8_t peer[kModPeerSize];
  std::uint8_t frame[kModFrameSize];  // slave address (unit identifier on TCP), function code, data
  std::uint8_t header[6];             // MBAP header of the last TCP request
};

// A transport: the reader fills status, length, frame (and peer) from one
// received frame; the writer sends the frame's length bytes with the framing
// of the transport.
using ModReader = void (*)(std::int32_t device, ModbusMessage* msg);
using ModWriter = void (*)(std::int32_t device, ModbusMessage* msg);
