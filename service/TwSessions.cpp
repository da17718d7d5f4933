/*
 * Keeps the TCP session records and answers questions about the session being served. The
 * transports set the current pointers around each request, and the getters and setters here follow
 * them, serial before TCP. With neither set, reads give neutral values and writes do nothing.
 */
#include "service/TwSessions.h"

namespace {

// The accept gives the peer address in network byte order, as it stands in
// memory: its first byte is the first octet.
std::uint32_t be_to_host32(std::uint32_t network) {
  // Shifting byte by byte gives the same value on any host byte order: 7F 00 00 01 in memory
  // becomes 0x7F000001, the form TW_LOCAL_DISPLAY_PEER has.
  const auto* b = reinterpret_cast<const unsigned char*>(&network);
  return (std::uint32_t{b[0]} << 24) | (std::uint32_t{b[1]} << 16) | (std::uint32_t{b[2]} << 8) | b[3];
}

}  // namespace

TWTcpPort TWTcpPorts[TW_TCP_PORTS] = {};
TWTcpPort* pCurTWTcpPort = nullptr;
TWSerialPort* pCurTWSerialPort = nullptr;

std::uint8_t TwSessionAccessLevel() {
  if (pCurTWSerialPort) return pCurTWSerialPort->access_level;
  if (pCurTWTcpPort) return pCurTWTcpPort->access_level;
  return 0;
}

void TwSetSessionAccessLevel(std::uint8_t level) {
  if (pCurTWSerialPort)
    pCurTWSerialPort->access_level = level;
  else if (pCurTWTcpPort)
    pCurTWTcpPort->access_level = level;
}

std::uint8_t TwSessionTokenState() {
  if (pCurTWSerialPort) return pCurTWSerialPort->token_state;
  if (pCurTWTcpPort) return pCurTWTcpPort->token_state;
  return TW_TOKEN_FREE;
}

void TwSetSessionTokenState(std::uint8_t state) {
  if (pCurTWSerialPort)
    pCurTWSerialPort->token_state = state;
  else if (pCurTWTcpPort)
    pCurTWTcpPort->token_state = state;
}

bool TwSessionMayChange() {
  const std::uint8_t s = TwSessionTokenState();
  return s == TW_TOKEN_ALLOWED || s == TW_TOKEN_HOLDER;
}

TwSessionRecord TwReadSession(int n) {
  if (n < 0 || n >= TW_TCP_PORTS) return {};
  const volatile TWTcpPort& p = TWTcpPorts[n];
  TwSessionRecord r{};
  r.in_use = p.in_use;
  r.peer = be_to_host32(p.peer_address);
  r.token_state = p.token_state;
  r.level = p.access_level;
  r.error = p.last_error;
  return r;
}

std::uint32_t TwSessionPeer() {
  // A serial session hides any TCP one here, so it never passes for the local display.
  if (pCurTWSerialPort || !pCurTWTcpPort) return 0;
  return be_to_host32(pCurTWTcpPort->peer_address);
}

bool TwSessionIsLocalDisplay() { return TwSessionPeer() == TW_LOCAL_DISPLAY_PEER; }
