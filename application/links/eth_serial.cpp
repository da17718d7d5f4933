#include "application/links/eth_serial.h"

namespace {

// A device block with no rate group, its device number `number`, status and
// fault word named.
template <class T> T& device_block(SheetDecl& s, const char* name, PinI T::*number, SrcLoc loc) {
  auto& b = s.block<T>(name, RateGroup::None, loc);
  s.named(b.*number);
  s.named(b.P_STATUS);
  s.named(b.FAULT);
  return b;
}

}  // namespace

SocketDevicePins& declare_tcp_device(SheetDecl& s, const char* name, SrcLoc loc) {
  return device_block(s, name, &SocketDevicePins::TCP_P, loc);
}

UdpDevicePins& declare_udp_device(SheetDecl& s, const char* name, int device, SrcLoc loc) {
  auto& b = device_block(s, name, &UdpDevicePins::UDP_P, loc);
  for (PinI& octet : b.OCTET) s.saved(octet);
  b.device = device;
  return b;
}

SerialPortPins& declare_serial_port(SheetDecl& s, const char* name, SrcLoc loc) {
  return device_block(s, name, &SerialPortPins::SIO_PORT, loc);
}
