#include "application/links/eth_serial.h"

#include "platform/vxwsock2.h"
#include "platform/ztiodev.h"
#include "platform/ztosleep.h"

namespace {

// The blocks of the linked application, by device number (serial: entry 1).
UdpDevicePins* udp_blocks[ndevs] = {};
SerialPortPins* serial_block = nullptr;

}  // namespace

UdpDevicePins::~UdpDevicePins() {
  if (device >= 0 && device < ndevs && udp_blocks[device] == this) udp_blocks[device] = nullptr;
}

SerialPortPins::~SerialPortPins() {
  if (serial_block == this) serial_block = nullptr;
}

UdpDevicePins& declare_udp_device(SheetDecl& s, const char* name, int device, SrcLoc loc) {
  auto& b = s.block<UdpDevicePins>(name, RateGroup::None, loc);
  s.named(b.UDP_P);
  s.named(b.P_STATUS);
  s.named(b.FAULT);
  for (PinI& octet : b.OCTET) s.saved(octet);
  b.device = device;
  udp_blocks[device] = &b;
  return b;
}

SerialPortPins& declare_serial_port(SheetDecl& s, const char* name, SrcLoc loc) {
  auto& b = s.block<SerialPortPins>(name, RateGroup::None, loc);
  s.named(b.SIO_PORT);
  s.named(b.P_STATUS);
  s.named(b.FAULT);
  serial_block = &b;
  return b;
}

void InitEthPorts() {
  for (std::int32_t dev : kTcpDevices) PentEthPortIP[dev] = 0;
  for (std::int32_t dev : kUdpDevices) {
    std::uint32_t address = 0;
    if (const UdpDevicePins* b = udp_blocks[dev]; b != nullptr && b->OCTET[0].get() != nullptr)
      for (const PinI& o : b->OCTET) address = (address << 8) + static_cast<std::uint32_t>(*o);
    PentEthPortIP[dev] = address;
    PentEthPortNum[dev] = 0;
  }
}

void sio_control(std::int32_t mode) {
  ZTOS_SleepMillisec(100);
  const SerialPortPins* p = serial_block;
  if (mode != 1 || p == nullptr || p->SETTING[0].get() == nullptr) return;
  for (int k = 0; k < SerialPortPins::kSettings; ++k)
    ZTIO_devControl(kSerialDevice, SerialPortPins::kCodes[k], *p->SETTING[k], 0);
  ZTIO_devControl(kSerialDevice, 15, 1, 0);
}

void CheckTTYControlPrams() {
  const SerialPortPins* p = serial_block;
  if (p == nullptr || p->P_FLUSH.get() == nullptr) return;
  if (*p->P_FLUSH != *p->FLUSH_PREV) {
    if (on(*p->P_FLUSH)) ZTIO_devControl(kSerialDevice, 16, 0, 0);
    *p->FLUSH_PREV = *p->P_FLUSH;
    return;
  }
  for (int k = 0; k < SerialPortPins::kSettings; ++k) {
    if (*p->SETTING[k] == *p->APPLIED[k]) continue;
    *p->APPLIED[k] = *p->SETTING[k];
    ZTIO_devControl(kSerialDevice, SerialPortPins::kCodes[k], *p->SETTING[k], 0);
    return;
  }
}
