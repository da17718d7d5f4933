// What the Modbus TCP device links (IFACE_TRAX2, IFACE_VELMO) declare alike:
// the link-reset commands and the master block's address, device and reset.
// The sheet names the blocks they read: ADDR_IP (slave address, then the
// device's IPv4 octets), TCP_P (the socket device) and TCP_RSET (the reset).
// The declarations record the place of the call.
#pragma once
#include <cstddef>
#include <string>

#include "blocks/hmi.h"
#include "blocks/names.h"
#include "executive/declare.h"

namespace tcp_master_link {

// The reset commands: the service tool's one-pass command `command` and the
// saved setting RSET_LINK (off as shipped).
inline void reset_commands(SheetDecl& s, PassSeq& q, const char* command, SrcLoc loc = SrcLoc::current()) {
  auto& cmd = s.add<HmiVal<1, 1>>(command, q, {}, loc);
  s.named(cmd.IN[0]);
  auto& rset = s.add<BName>("RSET_LINK", q, {}, loc);
  s.tunable(rset.IN, false, {}, loc);
}

// The master's slave address, device, IPv4 octets and reset.
template <class Master> void wire_master(SheetDecl& s, Master& m, SrcLoc loc = SrcLoc::current()) {
  s.wire(m.SLV_ADDR, "ADDR_IP.LIST_1", loc);
  s.wire(m.DEVICE, "TCP_P.TCP_P", loc);
  for (std::size_t k = 0; k < 4; ++k) s.wire(m.IP[k], "ADDR_IP.LIST_" + std::to_string(k + 2), loc);
  s.wire(m.TCP_RSET, "TCP_RSET.OR", loc);
}

}  // namespace tcp_master_link
