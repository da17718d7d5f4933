#include "service/TwSessions.h"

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
