#include "application/links/eth_serial.h"

SocketDevicePins& declare_tcp_device(SheetDecl& s, const char* name, SrcLoc loc) {
  auto& b = s.block<SocketDevicePins>(name, RateGroup::None, loc);
  s.named(b.TCP_P);
  s.named(b.P_STATUS);
  s.named(b.FAULT);
  return b;
}

UdpDevicePins& declare_udp_device(SheetDecl& s, const char* name, int device, SrcLoc loc) {
  auto& b = s.block<UdpDevicePins>(name, RateGroup::None, loc);
  s.named(b.UDP_P);
  s.named(b.P_STATUS);
  s.named(b.FAULT);
  for (PinI& octet : b.OCTET) s.saved(octet);
  b.device = device;
  return b;
}

SerialPortPins& declare_serial_port(SheetDecl& s, const char* name, SrcLoc loc) {
  auto& b = s.block<SerialPortPins>(name, RateGroup::None, loc);
  s.named(b.SIO_PORT);
  s.named(b.P_STATUS);
  s.named(b.FAULT);
  return b;
}
