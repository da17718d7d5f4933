// The device calls that the Modbus transports use, reached through one table
// so that the port start-up connects them to the device layer and a test can
// put a device of its own in their place.
#pragma once
#include <cstdint>

struct ModDeviceCalls {
  // Reads up to len bytes; answers the byte count or a device result word.
  std::uint32_t (*read)(std::int32_t dev, void* buf, std::int32_t len);
  // Writes len bytes; answers the byte count or a device result word.
  std::uint32_t (*write)(std::int32_t dev, const void* buf, std::int32_t len);
  // Receives one datagram (or one TCP frame) and the sender's socket address.
  std::uint32_t (*recvfrom)(std::int32_t dev, void* buf, std::int32_t len, std::int32_t flags, void* from,
                            std::int32_t* fromlen);
  // Sends one datagram (or TCP frame) to the socket address to.
  std::uint32_t (*sendto)(std::int32_t dev, const void* buf, std::int32_t len, std::int32_t flags,
                          const void* to, std::int32_t tolen);
};

// The device calls in use. An entry that is not connected answers a device
// error (0x80000000).
extern ModDeviceCalls ModDevice;

std::uint32_t ModDevRead(std::int32_t dev, void* buf, std::int32_t len);
std::uint32_t ModDevWrite(std::int32_t dev, const void* buf, std::int32_t len);
std::uint32_t ModDevRecvfrom(std::int32_t dev, void* buf, std::int32_t len, std::int32_t flags, void* from,
                             std::int32_t* fromlen);
std::uint32_t ModDevSendto(std::int32_t dev, const void* buf, std::int32_t len, std::int32_t flags,
                           const void* to, std::int32_t tolen);
