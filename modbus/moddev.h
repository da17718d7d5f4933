// The device calls that the Modbus transports and ports use, reached through
// one table: it is connected to the device layer, and a test can put a device
// of its own in its place.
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
  // Sends one control code with its value.
  std::uint32_t (*control)(std::int32_t dev, std::int32_t code, std::intptr_t value, std::intptr_t value2);
  // The kind letter of the device's table entry (0 for the null device).
  std::uint8_t (*kind)(std::int32_t dev);
  // The device's fault word, nullptr when it has none.
  const std::int32_t* (*fault)(std::int32_t dev);
};

// The device layer's calls.
ModDeviceCalls ModDeviceLayer();

// The device calls in use; the device layer unless a test replaced them. An
// entry that is missing answers a device error (0x80000000), kind 0 and no
// fault word.
extern ModDeviceCalls ModDevice;

std::uint32_t ModDevRead(std::int32_t dev, void* buf, std::int32_t len);
std::uint32_t ModDevWrite(std::int32_t dev, const void* buf, std::int32_t len);
std::uint32_t ModDevRecvfrom(std::int32_t dev, void* buf, std::int32_t len, std::int32_t flags, void* from,
                             std::int32_t* fromlen);
std::uint32_t ModDevSendto(std::int32_t dev, const void* buf, std::int32_t len, std::int32_t flags,
                           const void* to, std::int32_t tolen);
std::uint32_t ModDevControl(std::int32_t dev, std::int32_t code, std::intptr_t value);
std::uint8_t ModDevKind(std::int32_t dev);
const std::int32_t* ModDevFault(std::int32_t dev);
