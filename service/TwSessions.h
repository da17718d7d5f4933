// Session records of the service protocol's transports, and the session being
// served.
//
// A session carries the access level the tool logged in with and its state of
// the exclusive change token. While one session is served, pCurTWSerialPort or
// pCurTWTcpPort points to its record (the serial one is looked at first); at all
// other times both are null.
#pragma once
#include <cstdint>

// Change-token states of a session.
enum TwTokenState : std::uint8_t {
  TW_TOKEN_FREE = 0,      // record not in use
  TW_TOKEN_EXCLUDED = 1,  // another session holds the token
  TW_TOKEN_ALLOWED = 2,   // nobody holds it
  TW_TOKEN_HOLDER = 3,
};

inline constexpr int TW_TCP_PORTS = 8;
// Peer of the front-panel display, a client on the controller itself.
inline constexpr std::uint32_t TW_LOCAL_DISPLAY_PEER = 0x7F000001u;  // 127.0.0.1
inline constexpr int TW_TCP_REQUEST_BYTES = 1024;
inline constexpr int TW_TCP_REPLY_BYTES = 4096;

// One TCP session. Each session keeps its own request area, cleared after every
// request, so that a short request never reads bytes another session sent.
struct TWTcpPort {
  std::int32_t socket;
  std::uint32_t last_request_ms;  // kernel time of the last request (or the accept)
  std::uint32_t peer_address;     // IPv4, network order as the accept gave it
  std::uint16_t pending_length;   // payload length of a header whose payload is awaited
  std::uint8_t channel;           // channel byte of the pending frame
  std::uint8_t in_use;
  std::uint8_t connected;         // the connect request has been answered
  std::uint8_t access_level;
  std::uint8_t token_state;
  std::uint8_t last_error;        // last channel-error code sent
  std::uint8_t request[TW_TCP_REQUEST_BYTES];
};

// The fields of a serial session that the engine and the value operations read;
// the serial transport keeps the rest of its record behind them.
struct TWSerialPort {
  std::uint8_t access_level;
  std::uint8_t token_state;
};

extern TWTcpPort TWTcpPorts[TW_TCP_PORTS];
extern TWTcpPort* pCurTWTcpPort;
extern TWSerialPort* pCurTWSerialPort;

// Access level of the session being served (serial first, then TCP), 0 with none.
std::uint8_t TwSessionAccessLevel();
// Sets the served session's access level; nothing with no session.
void TwSetSessionAccessLevel(std::uint8_t level);
// Token state of the served session, TW_TOKEN_FREE with none.
std::uint8_t TwSessionTokenState();
void TwSetSessionTokenState(std::uint8_t state);
// The session has the change right: token state allowed or holder.
bool TwSessionMayChange();

// One TCP session record as read field by field, without a lock, for the
// display sheet's mirror; the peer address has its first octet in the most
// significant byte. n is 0 ... TW_TCP_PORTS - 1; any other n reads a free record.
struct TwSessionRecord {
  std::uint8_t in_use;
  std::uint32_t peer;
  std::uint8_t token_state;
  std::uint8_t level;
  std::uint8_t error;
};
TwSessionRecord TwReadSession(int n);

// Peer IPv4 address of the TCP session being served (first octet in the most
// significant byte); 0 while a serial session or none is served.
std::uint32_t TwSessionPeer();
// The session being served comes from the controller itself (127.0.0.1): the
// front-panel display's session.
bool TwSessionIsLocalDisplay();
