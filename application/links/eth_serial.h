// The blocks of the socket and serial devices. They hold the settings that
// the runtime brings to the device layer (board/VantaCommPorts.h) through
// their pins: the peer addresses of the UDP devices at start, the serial
// settings at start and then one changed setting per housekeeping call.
#pragma once
#include <array>
#include <cstdint>

#include "blocks/block_support.h"
#include "blocks/device_link.h"

// Declares a TCP socket device block (blocks/device_link.h) on sheet s, with
// no rate group (every group reads its pins directly), its pins named.
SocketDevicePins& declare_tcp_device(SheetDecl& s, const char* name, SrcLoc loc = SrcLoc::current());

// A UDP socket device: its device number and status, set by the start-up, its
// fault word, set by the device layer, and the four octets of its peer's IPv4
// address (hidden saved values, most significant first, initial 0), from which
// the start-up builds the device's peer address.
struct UdpDevicePins {
  static constexpr const char* type_name = "UDP_P";
  PinI UDP_P, P_STATUS, FAULT;
  std::array<PinI, 4> OCTET;
  int device = -1;  // device-table number this block stands for
  void pins(PinList& p) {
    p.in(TC_PINS(UDP_P, P_STATUS, FAULT));
    hidden_list(p, OCTET, "OCTET_");
  }
};

// Declares a UDP device block on sheet s for device-table entry `device`, with
// no rate group (every group reads its pins directly), named and saved as the
// start-up and the save file need it.
UdpDevicePins& declare_udp_device(SheetDecl& s, const char* name, int device, SrcLoc loc = SrcLoc::current());

// The serial port's settings: device-layer values of the tunables, each with
// the copy last applied beside it, and a flush request with its previous value.
struct SerialPortPins {
  static constexpr const char* type_name = "SIO_PORT";
  static constexpr int kSettings = 10;
  // Setting names in the order they are applied.
  static constexpr const char* kNames[kSettings] = {"BAUD", "BITS",    "STOP",  "PARITY", "MODE",
                                                    "FLOW", "ECHO", "ENDLINE", "IGNCR", "DRIVER"};
  PinI SIO_PORT, P_STATUS, FAULT;
  std::array<PinI, kSettings> SETTING, APPLIED;
  PinB P_FLUSH, FLUSH_PREV;
  void pins(PinList& p) {
    p.in(TC_PINS(SIO_PORT, P_STATUS, FAULT));
    for (int k = 0; k < kSettings; ++k) {
      p.in(SETTING[k], kNames[k]);
      p.hidden(APPLIED[k], numbered("APPLIED_", k + 1));
    }
    p.in(P_FLUSH, "P_FLUSH");
    p.hidden(FLUSH_PREV, "FLUSH_PREV");
  }
};

// Declares the serial port block whose settings the runtime applies.
SerialPortPins& declare_serial_port(SheetDecl& s, const char* name, SrcLoc loc = SrcLoc::current());
