// Device calls of the Modbus transports.
#include "modbus/moddev.h"

#include "platform/ztiodev.h"

ModDeviceCalls ModDevice{};

std::uint32_t ModDevRead(std::int32_t dev, void* buf, std::int32_t len) {
  return ModDevice.read ? ModDevice.read(dev, buf, len) : ZTIO_ERROR;
}

std::uint32_t ModDevWrite(std::int32_t dev, const void* buf, std::int32_t len) {
  return ModDevice.write ? ModDevice.write(dev, buf, len) : ZTIO_ERROR;
}

std::uint32_t ModDevRecvfrom(std::int32_t dev, void* buf, std::int32_t len, std::int32_t flags, void* from,
                             std::int32_t* fromlen) {
  return ModDevice.recvfrom ? ModDevice.recvfrom(dev, buf, len, flags, from, fromlen) : ZTIO_ERROR;
}

std::uint32_t ModDevSendto(std::int32_t dev, const void* buf, std::int32_t len, std::int32_t flags,
                           const void* to, std::int32_t tolen) {
  return ModDevice.sendto ? ModDevice.sendto(dev, buf, len, flags, to, tolen) : ZTIO_ERROR;
}
