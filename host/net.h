// The host's network: real BSD sockets on this machine, with the rules that
// keep a controller run on a development machine to itself.
//
// * The system's own port numbers (666, 502, 5001, 5002, 5005) are defaults:
//   a port offset shifts every port the system listens on, so that several
//   runs (or tests) can share one machine.
// * The system's listening sockets bind loopback unless the listen address
//   says otherwise (the loader's setting): serving the network is a choice.
// * Nothing leaves the machine unless told to: a datagram or connection to an
//   address other than loopback is refused, unless the address map routes that
//   address to a peer listening on loopback.
// * No call ever raises SIGPIPE, and no call blocks: sockets are read and
//   written without waiting, so the task that calls them keeps the emulated CPU
//   only for the call itself and waits, where it must, through the kernel.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace host {

// An IPv4 socket address as the system keeps it: 16 bytes, family 2, port and
// address in network byte order, eight zero bytes.
struct NetAddr {
  std::uint16_t family = 0;
  std::uint16_t port = 0;  // network byte order
  std::uint32_t addr = 0;  // network byte order
  std::uint8_t zero[8] = {};
};
static_assert(sizeof(NetAddr) == 16);

inline constexpr std::uint16_t kNetFamilyIPv4 = 2;
inline constexpr std::uint32_t kLoopback = 0x7F000001u;  // 127.0.0.1, host order

// Builds an IPv4 address from host-order address and port.
NetAddr net_ipv4(std::uint32_t addr, std::uint16_t port);
// Host-order views of an address.
std::uint32_t net_addr_of(const NetAddr& a);
std::uint16_t net_port_of(const NetAddr& a);

// ---- Settings ---------------------------------------------------------------

// Shift of every port the system listens on (the loader's setting; default 0).
void set_port_offset(int offset);
int port_offset();
// The host port for one of the system's own listening ports.
std::uint16_t net_system_port(std::uint16_t port);

// The local address the system's TCP listeners and UDP ports bind (host
// order): loopback by default; 0 (any) or one of the machine's addresses serves
// the network.
void set_listen_address(std::uint32_t addr);
std::uint32_t listen_address();

// One route of the address map: traffic to `address` (and `port`, 0 = any
// port) goes to 127.0.0.1 at `loopback_port` (0 = the same port). Host order.
struct AddressMapping {
  std::uint32_t address = 0;
  std::uint16_t port = 0;
  std::uint16_t loopback_port = 0;
};
void set_address_map(const std::vector<AddressMapping>& map);

// Applies the outgoing rule to a destination: loopback passes unchanged, a
// mapped address is rewritten to its loopback peer; anything else is refused
// (false, destination unchanged).
bool net_route(NetAddr* dest);

// Port offset 0, an empty address map and the loopback listen address.
void net_reset();

// ---- Sockets ------------------------------------------------------------------
// Descriptors are the host's. Calls answer -1 on failure unless said otherwise.

int net_udp_socket();
int net_tcp_socket();
int net_close(int fd);
// Ends a TCP connection with a reset (linger on, time 0), shuts the socket down
// in both directions and closes it; answers the close result.
int net_reset_close(int fd);

// Socket options; 0 done.
int net_set_buffers(int fd, int receive_bytes, int send_bytes);
int net_set_broadcast(int fd);
int net_set_recv_timeout(int fd, std::int32_t ms);
int net_set_reuse(int fd);
int net_set_nonblocking(int fd);
// TCP: segments go out at once, without waiting to be joined (TCP_NODELAY).
int net_set_nodelay(int fd);

// Binds the socket to the local address (port as given, host order in the
// address's fields is not assumed: the address is taken as it stands).
int net_bind(int fd, const NetAddr& local);
// The local address of a socket / the address of its connected peer.
int net_local_address(int fd, NetAddr* local);
int net_peer_address(int fd, NetAddr* peer);

int net_listen(int fd, int backlog);
// Accepts a waiting connection without waiting: the new descriptor, -1 when
// none waits, -2 on failure.
int net_accept(int fd, NetAddr* peer);
// Waits off the CPU for a connection and accepts it: the new descriptor, or -2
// on failure, including a listener shut down or closed meanwhile (which ends
// the wait at once).
int net_accept_wait(int fd, NetAddr* peer);
// Starts a connection to a routed destination without waiting: 0 connected or
// in progress, -1 refused by the outgoing rule or failed.
int net_connect(int fd, const NetAddr& dest);

// Results of the receive and send calls below: a byte count (0 for a TCP peer
// that closed), kNetWouldBlock when nothing can be done now, kNetFailed on a
// hard failure.
inline constexpr int kNetWouldBlock = -1;
inline constexpr int kNetFailed = -2;

// Receives without waiting; the sender goes to *from when given. `peek` leaves
// the data queued.
int net_recvfrom(int fd, void* buf, std::size_t len, NetAddr* from, bool peek = false);
// Sends on a connected socket without waiting and without SIGPIPE.
int net_send(int fd, const void* buf, std::size_t len);
// Sends a datagram to a destination after applying the outgoing rule; a
// refused destination answers kNetFailed and sends nothing.
int net_sendto(int fd, const void* buf, std::size_t len, const NetAddr& dest);

// Bytes waiting to be read; -1 on failure.
int net_bytes_waiting(int fd);
// 1 when a read would not wait (data, end of stream or error), 0 when it would.
int net_readable(int fd);

// Multicast membership of a socket on the interface with the given local
// address. Groups may only be joined on the loopback interface. 0 done.
int net_mcast_membership(int fd, std::uint32_t group, std::uint32_t interface_addr, bool join);
int net_mcast_set_if(int fd, std::uint32_t interface_addr);
// Text of the last failure of the calling thread.
const char* net_error_text();

}  // namespace host
