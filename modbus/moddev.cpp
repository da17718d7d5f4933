// Device calls of the Modbus transports and ports.
#include "modbus/moddev.h"

#include "platform/ztiodev.h"

namespace {

const DeviceEntry* entry_of(std::int32_t dev) { return dev >= 0 && dev < ndevs ? &devtab[dev] : nullptr; }

std::uint8_t layer_kind(std::int32_t dev) {
  const DeviceEntry* e = entry_of(dev);
  return e ? static_cast<std::uint8_t>(dev_kind(e)) : 0;
}

const std::int32_t* layer_fault(std::int32_t dev) {
  const DeviceEntry* e = entry_of(dev);
  return e ? dev_fault(e) : nullptr;
}

}  // namespace

ModDeviceCalls ModDeviceLayer() {
  return {ZTIO_devRead, ZTIO_devWrite, ZTIO_devRecvfrom, ZTIO_devSendto, ZTIO_devControl, layer_kind, layer_fault};
}

ModDeviceCalls ModDevice = ModDeviceLayer();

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

std::uint32_t ModDevControl(std::int32_t dev, std::int32_t code, std::intptr_t value) {
  return ModDevice.control ? ModDevice.control(dev, code, value, 0) : ZTIO_ERROR;
}

std::uint8_t ModDevKind(std::int32_t dev) { return ModDevice.kind ? ModDevice.kind(dev) : 0; }

const std::int32_t* ModDevFault(std::int32_t dev) { return ModDevice.fault ? ModDevice.fault(dev) : nullptr; }
