// TCP transport of the service protocol: eight sessions on port 666 (plus the
// port offset), frames [u8 channel][u16 length][payload] in both directions.
//
// "TCP_LISTENER" accepts connections into free session records; "TW_SLAVE"
// polls every session, answers the connect request itself, hands each request
// to the engine and sends the reply as one frame. A session that sends no
// request for 22 s of kernel time, or whose peer closed the connection, is
// freed.
//
// "TW_SLAVE" never waits on a socket: what a socket does not take at once is
// kept for the session and sent at the next polls. A session whose peer leaves
// a reply buffer's worth unread is not served until it reads, and one whose
// peer takes nothing for 22 s is closed.
#pragma once
#include <cstdint>

#include "service/TwSessions.h"

inline constexpr std::uint16_t TW_TCP_PORT = 666;

inline constexpr std::uint8_t CHANNEL_TW_CONNECT = 0x00;
inline constexpr std::uint8_t CHANNEL_TW_REQUEST = 0x01;
inline constexpr std::uint8_t E_CHANNEL_MSG_INCOMPLETE = 0xC0;
inline constexpr std::uint8_t E_CHANNEL_MSG_TOO_LARGE = 0xD0;
inline constexpr std::uint8_t E_CHANNEL_STATE = 0xE0;
inline constexpr std::uint8_t E_CHANNEL_NOT_SUPPORTED = 0xF0;

inline constexpr std::uint32_t TW_TCP_EXPIRY_MS = 22000;

// The reply buffer shared by all sessions (only "TW_SLAVE" serves), with the
// read position and received count of the request being served.
struct TwTcpBuffers {
  std::uint8_t reply[TW_TCP_REPLY_BYTES];
  std::uint16_t read_position;
  std::uint16_t insert_position;
  std::uint16_t received;
};
extern TwTcpBuffers TheTcpBuffers;
extern TwTcpBuffers* pTcpBuffers;

extern std::int32_t listenerSocket;
extern std::uint32_t TWRun;

// The accept loop: answers 0x80000000 when the listening socket cannot be set
// up, else it does not return.
std::int32_t runTcpListener();
// One poll over all sessions.
void tcpTwSlave();
// Stops accepting and ends every session; the result of the last close.
std::int32_t CloseAllSockets();
// Ends a connection with a reset; the result of the close.
std::int32_t ShutdownSocket(std::int32_t socket);

// Steps of the transport.
std::int32_t AddSocketToPortList(std::int32_t socket, std::uint32_t peer_address);
std::int32_t TWtcpRead();
void TWtcpWrite();
std::int32_t CurTcpPortExpired();
void FreeCurTcpSocket();
void tcpClearCurrentSocket();

// Token hooks of the transport.
void TcpSetTokenForAll(std::uint8_t state);
bool TcpChangeExcluded();
