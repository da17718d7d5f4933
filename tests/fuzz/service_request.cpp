// Fuzz target: one service-protocol request (command byte first) served by the
// request server of the linked service application, through a memory
// transport. The first input byte chooses the reply room: the TCP reply (no
// reply may exceed it), or a room of a serial PDU's size, which drops what
// does not fit as the serial transport does, so that the handlers' paths for
// a full reply are reached too.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "../service/mem_transport.h"
#include "service/TwSessions.h"

namespace {

[[noreturn]] void overflow() { __builtin_trap(); }  // a handler wrote past its reply room

// Set up at the first input, once every static of the program is constructed.
void set_up_once() {
  static const bool ready = [] {
    memtw::setup();
    return true;
  }();
  (void)ready;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  set_up_once();
  // Both sessions open again, at the state a login leaves them in or not.
  for (TWTcpPort* p : {&TWTcpPorts[0], &TWTcpPorts[1]}) {
    std::memset(p, 0, sizeof *p);
    p->in_use = 1;
    p->connected = 1;
    p->token_state = TW_TOKEN_ALLOWED;
  }
  pCurTWTcpPort = &TWTcpPorts[0];
  const bool tcp = data[0] < 0xF0;
  memtw::on_overflow = tcp ? overflow : nullptr;
  memtw::set_reply_room(tcp ? TW_TCP_REPLY_BYTES - 3 : 128 + static_cast<std::size_t>(data[0] & 0x0F) * 8);
  memtw::serve(memtw::Bytes(data + 1, data + size));
  return 0;
}
