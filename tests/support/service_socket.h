// The service protocol at the socket level, for the tests that watch the
// controller's listeners themselves: a connection, and bytes exchanged on it
// within a time.
#pragma once
#include <cstddef>
#include <string>

namespace test_support {

using Bytes = std::string;

// The connect request on the session channel and its answer, and a ping (an
// empty request frame) as it is answered.
inline const Bytes kServiceConnect{0x00, 0x00, 0x01, 0x00};
inline const Bytes kServiceConnected{0x00, 0x00, 0x04, 0x04, 0x00, 0x10, 0x00};
inline const Bytes kServicePing{0x01, 0x00, 0x01, 0x00};

// A TCP connection to address:port (dotted IPv4), or -1 when it is refused.
int connect_to(const std::string& address, int port);

// Sends `request`, then reads until `want` bytes came, the peer closed or `ms`
// passed: what came ("closed" when the peer closed without sending anything).
Bytes exchange(int fd, const Bytes& request, std::size_t want, int ms);

// One request frame on the request channel.
inline Bytes service_request(const Bytes& body) { return Bytes{0x01, 0x00, static_cast<char>(body.size())} + body; }

// A session that made its connect request, or -1 when the service does not
// answer within `ms` (connections retried meanwhile; each connect request is
// awaited for 10 s).
int service_session(int port, int ms);

}  // namespace test_support
