/*
 * Opens, binds, reads and writes IPv4 sockets for the emulated system and keeps its outgoing
 * traffic on the machine. Sockets start in new_socket; net_connect and net_sendto pass their
 * destination through net_route before the host sees it, and io_result folds host errors into the
 * result codes of the header. Port offset, address map and listen address are shared between
 * threads under one mutex. The kernel watch knows sockets by descriptor number, so it is told here
 * whenever a number is opened or closed.
 */
#include "host/net.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <mutex>

#include "host/kernel.h"
#include "host/kernel_watch.h"

namespace host {

namespace {

// The members are guarded by m, which is not recursive: code that holds it must not call
// port_offset or listen_address.
struct NetSettings {
  std::mutex m;
  int offset = 0;
  std::vector<AddressMapping> map;
  std::uint32_t listen = kLoopback;
};

// Allocated once and never destroyed, so a thread still running while the process exits can go on
// using it.
NetSettings& settings() {
  static NetSettings* s = new NetSettings;
  return *s;
}

// A peer that went away must never end the process.
void ignore_sigpipe() {
  static std::once_flag once;
  std::call_once(once, [] { std::signal(SIGPIPE, SIG_IGN); });
}

// Port and address are copied without swapping, because NetAddr already holds them in network byte
// order.
sockaddr_in to_sockaddr(const NetAddr& a) {
  sockaddr_in s{};
  s.sin_family = AF_INET;
  s.sin_port = a.port;
  s.sin_addr.s_addr = a.addr;
  return s;
}

NetAddr from_sockaddr(const sockaddr_in& s) {
  NetAddr a;
  a.family = kNetFamilyIPv4;
  a.port = s.sin_port;
  a.addr = s.sin_addr.s_addr;
  return a;
}

bool is_loopback(std::uint32_t addr_host) { return (addr_host >> 24) == 127; }

// EINTR counts as would-block, so an interrupted call is not mistaken for a dead connection.
// Relies on errno, so nothing may run between the socket call and this one.
int io_result(ssize_t n) {
  if (n >= 0) return static_cast<int>(n);
  if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return kNetWouldBlock;
  return kNetFailed;
}

int new_socket(int type) {
  ignore_sigpipe();
  const int fd = ::socket(AF_INET, type | SOCK_CLOEXEC, 0);
  // The host reuses the numbers of closed sockets. Without this, a new socket could inherit the
  // quiet mark of an old one and its first data would go unnoticed.
  detail::watch_forget(fd);
  return fd;
}

// A look at whether something waits to be read on `fd` (or a connection to be
// taken): 1 yes, 0 no, -1 failed. On the CPU thread, a socket known to be
// quiet is answered without asking the host (host/kernel_watch.h).
int look_readable(int fd) {
  if (detail::watch_quiet(fd)) return 0;
  pollfd p{fd, POLLIN, 0};
  const int r = ::poll(&p, 1, 0);
  if (r < 0) return -1;
  // Only an invalid descriptor is a failure here. Error and hang-up events count as readable, so
  // that the caller's next read or accept fetches the real result.
  if (r > 0 && (p.revents & POLLNVAL)) return -1;
  if (r == 0) detail::watch_found_empty(fd);
  return r > 0 ? 1 : 0;
}

}  // namespace

NetAddr net_ipv4(std::uint32_t addr, std::uint16_t port) {
  NetAddr a;
  a.family = kNetFamilyIPv4;
  a.port = htons(port);
  a.addr = htonl(addr);
  return a;
}

std::uint32_t net_addr_of(const NetAddr& a) { return ntohl(a.addr); }
std::uint16_t net_port_of(const NetAddr& a) { return ntohs(a.port); }

void set_port_offset(int offset) {
  std::lock_guard<std::mutex> lk(settings().m);
  settings().offset = offset;
}

int port_offset() {
  std::lock_guard<std::mutex> lk(settings().m);
  return settings().offset;
}

// With an offset of 10000, port 502 becomes 10502. Port 0 must not be shifted, or the host would
// be asked for port 10000 instead of picking a free one.
std::uint16_t net_system_port(std::uint16_t port) {
  if (port == 0) return 0;  // an ephemeral port stays ephemeral
  return static_cast<std::uint16_t>(port + port_offset());
}

void set_listen_address(std::uint32_t addr) {
  std::lock_guard<std::mutex> lk(settings().m);
  settings().listen = addr;
}

std::uint32_t listen_address() {
  std::lock_guard<std::mutex> lk(settings().m);
  return settings().listen;
}

void set_address_map(const std::vector<AddressMapping>& map) {
  std::lock_guard<std::mutex> lk(settings().m);
  settings().map = map;
}

bool net_route(NetAddr* dest) {
  const std::uint32_t addr = net_addr_of(*dest);
  const std::uint16_t port = net_port_of(*dest);
  if (is_loopback(addr)) return true;
  std::lock_guard<std::mutex> lk(settings().m);
  for (const AddressMapping& m : settings().map) {
    if (m.address != addr || (m.port != 0 && m.port != port)) continue;
    *dest = net_ipv4(kLoopback, m.loopback_port != 0 ? m.loopback_port : port);
    return true;
  }
  return false;
}

void net_reset() {
  std::lock_guard<std::mutex> lk(settings().m);
  settings().offset = 0;
  settings().map.clear();
  settings().listen = kLoopback;
}

int net_udp_socket() { return new_socket(SOCK_DGRAM); }
int net_tcp_socket() { return new_socket(SOCK_STREAM); }
int net_close(int fd) {
  if (fd < 0) return -1;
  // Comes before the close, because afterwards another thread may already own a new socket with
  // the same number.
  detail::watch_forget(fd);
  return ::close(fd);
}

int net_reset_close(int fd) {
  if (fd < 0) return -1;
  detail::watch_forget(fd);
  // Has to be set before the close: with linger on and time 0, closing drops unsent data and
  // resets the connection.
  const linger l{1, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &l, sizeof l);
  ::shutdown(fd, SHUT_RDWR);
  return ::close(fd);
}

int net_set_buffers(int fd, int receive_bytes, int send_bytes) {
  const int a = ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receive_bytes, sizeof receive_bytes);
  const int b = ::setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &send_bytes, sizeof send_bytes);
  return (a == 0 && b == 0) ? 0 : -1;
}

int net_set_broadcast(int fd) {
  const int on = 1;
  return ::setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
}

// 1500 ms becomes 1 s and 500000 us; 0 means no time-out. net_recvfrom is not affected, since it
// never waits.
int net_set_recv_timeout(int fd, std::int32_t ms) {
  timeval tv{};
  tv.tv_sec = ms / 1000;
  tv.tv_usec = (ms % 1000) * 1000;
  return ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
}

int net_set_reuse(int fd) {
  const int on = 1;
  return ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
}

int net_set_nonblocking(int fd) {
  // The present flags are read first so that setting O_NONBLOCK leaves the others as they were.
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0) return -1;
  return ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) < 0 ? -1 : 0;
}

int net_set_nodelay(int fd) {
  const int on = 1;
  return ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

// Neither the port offset nor the listen address is applied here; a caller that wants them builds
// `local` from net_system_port and listen_address.
int net_bind(int fd, const NetAddr& local) {
  const sockaddr_in s = to_sockaddr(local);
  return ::bind(fd, reinterpret_cast<const sockaddr*>(&s), sizeof s);
}

int net_local_address(int fd, NetAddr* local) {
  sockaddr_in s{};
  socklen_t n = sizeof s;
  if (::getsockname(fd, reinterpret_cast<sockaddr*>(&s), &n) != 0) return -1;
  *local = from_sockaddr(s);
  return 0;
}

int net_peer_address(int fd, NetAddr* peer) {
  sockaddr_in s{};
  socklen_t n = sizeof s;
  if (::getpeername(fd, reinterpret_cast<sockaddr*>(&s), &n) != 0) return -1;
  *peer = from_sockaddr(s);
  return 0;
}

int net_listen(int fd, int backlog) { return ::listen(fd, backlog); }

int net_accept(int fd, NetAddr* peer) {
  // Listeners are polled every few milliseconds and mostly find nobody. The
  // host's accept builds a whole socket before it finds the queue empty; a look
  // at the queue first costs a fraction of that.
  if (look_readable(fd) == 0) {
    // Gives the caller the same errno that an accept on an empty non-blocking queue would. A
    // failed look (-1) goes on to accept4, which then reports the actual error.
    errno = EAGAIN;
    return -1;
  }
  sockaddr_in s{};
  socklen_t n = sizeof s;
  const int c = ::accept4(fd, reinterpret_cast<sockaddr*>(&s), &n, SOCK_CLOEXEC);
  detail::watch_forget(c);
  if (c < 0) return (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) ? -1 : -2;
  if (peer) *peer = from_sockaddr(s);
  return c;
}

// A wake-up does not promise a connection, as it may be gone again by the time of the accept; -1
// therefore leads back to the wait, and only a descriptor or -2 leaves the loop.
int net_accept_wait(int fd, NetAddr* peer) {
  for (;;) {
    const int c = net_accept(fd, peer);
    if (c != -1) return c;
    if (wait_readable(fd, -1) < 0) return -2;
  }
}

// The route is applied to a copy, so the caller's address stays as it was, and a refused
// destination leaves the socket untouched. Otherwise the socket stays non-blocking afterwards, and
// 0 may mean that the handshake is still running and can yet fail.
int net_connect(int fd, const NetAddr& dest) {
  NetAddr d = dest;
  if (!net_route(&d)) {
    errno = ENETUNREACH;
    return -1;
  }
  if (net_set_nonblocking(fd) != 0) return -1;
  const sockaddr_in s = to_sockaddr(d);
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&s), sizeof s) == 0) return 0;
  return errno == EINPROGRESS ? 0 : -1;
}

int net_recvfrom(int fd, void* buf, std::size_t len, NetAddr* from, bool peek) {
  sockaddr_in s{};
  socklen_t n = sizeof s;
  const int flags = MSG_DONTWAIT | (peek ? MSG_PEEK : 0);
  const ssize_t r = ::recvfrom(fd, buf, len, flags, reinterpret_cast<sockaddr*>(&s), &n);
  // A TCP socket gives no sender address; s then keeps its zero family and *from is left
  // unchanged.
  if (r >= 0 && from && n >= sizeof s && s.sin_family == AF_INET) *from = from_sockaddr(s);
  return io_result(r);
}

// No route check is needed, as net_connect has already applied it to the peer. On TCP the count
// may be smaller than len, and the caller has to send the rest.
int net_send(int fd, const void* buf, std::size_t len) {
  return io_result(::send(fd, buf, len, MSG_DONTWAIT | MSG_NOSIGNAL));
}

int net_sendto(int fd, const void* buf, std::size_t len, const NetAddr& dest) {
  NetAddr d = dest;
  if (!net_route(&d)) {
    errno = ENETUNREACH;
    return kNetFailed;
  }
  const sockaddr_in s = to_sockaddr(d);
  return io_result(
      ::sendto(fd, buf, len, MSG_DONTWAIT | MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&s), sizeof s));
}

int net_bytes_waiting(int fd) {
  int n = 0;
  return ::ioctl(fd, FIONREAD, &n) == 0 ? n : -1;
}

int net_readable(int fd) { return look_readable(fd); }

// Group and interface address are in host order. Leaving a group is bound to the loopback
// interface just as joining is.
int net_mcast_membership(int fd, std::uint32_t group, std::uint32_t interface_addr, bool join) {
  if (!is_loopback(interface_addr)) {
    errno = EPERM;  // joining elsewhere would announce the group off the machine
    return -1;
  }
  ip_mreq m{};
  m.imr_multiaddr.s_addr = htonl(group);
  m.imr_interface.s_addr = htonl(interface_addr);
  return ::setsockopt(fd, IPPROTO_IP, join ? IP_ADD_MEMBERSHIP : IP_DROP_MEMBERSHIP, &m, sizeof m);
}

int net_mcast_set_if(int fd, std::uint32_t interface_addr) {
  in_addr a{};
  a.s_addr = htonl(interface_addr);
  return ::setsockopt(fd, IPPROTO_IP, IP_MULTICAST_IF, &a, sizeof a);
}

// Reads errno, so it must be called before another library call on the same thread overwrites it.
const char* net_error_text() { return std::strerror(errno); }

}  // namespace host
