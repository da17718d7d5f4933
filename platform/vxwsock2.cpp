/*
 * Implements the TCP and UDP socket devices as operations on a control block reached through the
 * device entry. Init allocates the block with its socket at -1; the UDP init then creates and
 * binds a socket of its own, while the TCP operations work on whatever descriptor the block holds.
 * The waiting loops poll, sleep a few milliseconds and read the socket field again, so a close by
 * another task ends the wait. Kill closes the socket and frees the block, after which the
 * operations answer an error. The end of the file opens listening sockets, once or with retries,
 * independently of any device.
 */
#include "platform/vxwsock2.h"

#include "platform/ztosfile.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

#include "host/console.h"
#include "host/platform_services.h"
#include "platform/ztosleep.h"
#include "platform/ztosmem.h"
#include "platform/ztossem.h"

// Peer address and port by device number, copied into a control block by configured_address. A UDP
// device whose address is zero accepts datagrams from any sender.
std::uint32_t PentEthPortIP[ndevs] = {};
std::uint32_t PentEthPortNum[ndevs] = {};

namespace {

constexpr std::size_t kHeaderBytes = 6;  // Modbus TCP frame header
constexpr int kUdpReceiveBuffer = 20000;
constexpr int kUdpSendBuffer = 1600;

bool own_slot(const DeviceEntry* dev) { return dev_slot(dev) == CpuSlot; }

SockParams* params_of(const DeviceEntry* dev) {
  return dev->control_block ? static_cast<SockParams*>(*dev->control_block) : nullptr;
}

// Null covers both a device of the other slot and one without a block, so most operations need one
// test. The receiving operations test the slot themselves because they answer it with a pause and
// ZTIO_OTHER_SLOT.
SockParams* usable(const DeviceEntry* dev) { return own_slot(dev) ? params_of(dev) : nullptr; }

void set_status(const DeviceEntry* dev, std::int32_t value) {
  if (std::int32_t* s = dev_status(dev)) *s = value;
}

void set_fault(const DeviceEntry* dev) {
  if (std::int32_t* f = dev_fault(dev)) *f = 1;
}

// Closes a descriptor of the device layer.
void close_socket(std::int32_t fd) { ZTOS_CloseSocket(fd); }

// A device number outside the tables gives address 0 and port 0 instead of an index past their
// ends.
host::NetAddr configured_address(const DeviceEntry* dev) {
  const std::int32_t n = dev_number(dev);
  if (n < 0 || n >= ndevs) return host::net_ipv4(0, 0);
  return host::net_ipv4(PentEthPortIP[n], static_cast<std::uint16_t>(PentEthPortNum[n]));
}

// Firewall rules are optional platform functions, looked up on every use.
ZTFirewallRuleFn find_rule(const char* name) {
  return reinterpret_cast<ZTFirewallRuleFn>(ZTOS_FindSymbol(name));
}

// A platform without the rule function counts as success; only an answer of -1 from an existing
// rule is an error.
std::uint32_t firewall(const char* name, std::intptr_t port) {
  const ZTFirewallRuleFn rule = find_rule(name);
  if (!rule) return 0;
  return rule(static_cast<int>(port)) == -1 ? ZTIO_ERROR : 0;
}

// Sends every byte on a stream socket, waiting through a full send buffer in
// 5 ms steps; stops at a hard failure or when another task took the socket.
void send_all(SockParams* p, const void* buf, std::int32_t len) {
  const auto* data = static_cast<const std::uint8_t*>(buf);
  std::size_t left = len > 0 ? static_cast<std::size_t>(len) : 0;
  // The descriptor is remembered so that a change of the socket field during a sleep ends the loop
  // instead of sending the rest of the data on another connection.
  const std::int32_t fd = p->socket;
  while (left > 0 && p->socket == fd) {
    const int n = host::net_send(fd, data, left);
    if (n == host::kNetFailed) return;
    // The send may take only part of the data, so the pointer and the remainder move by what was
    // accepted.
    if (n > 0) {
      data += n;
      left -= static_cast<std::size_t>(n);
    } else {
      ZTOS_SleepMillisec(5);
    }
  }
}

// Control codes shared by both kinds: the screen codes go out through the
// device's own putc. Answers false for a code handled elsewhere.
bool screen_code(const DeviceEntry* dev, DevPutcOp putc, std::int32_t code, std::intptr_t v, std::intptr_t v2) {
  auto put = [&](std::intptr_t b) { putc(dev, static_cast<std::int32_t>(static_cast<std::uint8_t>(b))); };
  switch (code) {
    // Everything travels in one byte: v = 5 and v2 = 1 give 128 + 5 + 64 = 197. Larger values are
    // cut to eight bits by put.
    case SOCK_CURSOR: put(128 + v + 64 * v2); return true;
    case SOCK_CLEAR_SCREEN: put(1); return true;
    case SOCK_CLEAR_LINE: put(11 + v); return true;
    case SOCK_LONG_CURSOR:
      // Two bytes are sent, v2 first, and the range of the first byte tells the two forms apart.
      // With v = 3, v2 = 49 sends 177 and 131, while v2 = 50 sends 192 and 195.
      if (v2 < 50) {
        put(128 + v2);
        put(128 + v);
      } else {
        put(142 + v2);
        put(192 + v);
      }
      return true;
    default: return false;
  }
}

// ---- TCP ----------------------------------------------------------------------

// Ends a connection whose byte stream can no longer be followed.
void drop_connection(const DeviceEntry* dev, SockParams* p) {
  sock_swap_close(p);
  set_status(dev, SOCK_NO_SOCKET);
}

// Receives into buf on the device's socket, retrying every 5 ms while nothing
// is there. A closed peer or a failed socket answers ZTIO_ERROR.
std::uint32_t tcp_receive(SockParams* p, void* buf, std::int32_t len, std::int32_t* count) {
  // Kept so that a pass without data puts the peer back to what it was on entry; only a successful
  // receive replaces it with the address of the connected peer.
  const host::NetAddr entry_peer = p->peer;
  for (;;) {
    const std::int32_t fd = p->socket;
    // The device's time-out plays no part here: the wait ends with data, a closed peer, a failure,
    // or another task setting the socket to -1.
    if (fd < 0) return ZTIO_ERROR;
    const int n = host::net_recvfrom(fd, buf, static_cast<std::size_t>(len), nullptr);
    if (n > 0) {
      host::net_peer_address(fd, &p->peer);
      *count = n;
      return 0;
    }
    p->peer = entry_peer;
    // Zero bytes on a stream means the peer has closed, which is why callers must not ask for zero
    // bytes. What remains after this test is an empty socket, worth another try.
    if (n == 0 || n == host::kNetFailed) return ZTIO_ERROR;
    ZTOS_SleepMillisec(5);
  }
}

// The pause keeps a caller that polls a device of the other slot from spinning.
std::uint32_t tcp_other_slot() {
  ZTOS_SleepSeconds(1);
  return ZTIO_OTHER_SLOT;
}

// A peer that closed shows as a readable socket with nothing to read.
bool peer_gone(std::int32_t fd) {
  if (host::net_readable(fd) != 1) return false;
  std::uint8_t b;
  const int n = host::net_recvfrom(fd, &b, 1, nullptr, true);
  // A would-block answer is neither case, so a connection that is merely idle counts as alive.
  return n == 0 || n == host::kNetFailed;
}

void store_peer(std::int32_t fd, void* addr, std::int32_t* addrlen) {
  // addrlen is both input and output: it must announce room for a whole NetAddr and is set to the
  // size written. If the room is too small or the peer unknown, both stay untouched and the
  // receive still succeeds.
  if (!addr || !addrlen || *addrlen < static_cast<std::int32_t>(sizeof(host::NetAddr))) return;
  host::NetAddr peer;
  if (host::net_peer_address(fd, &peer) != 0) return;
  std::memcpy(addr, &peer, sizeof peer);
  *addrlen = sizeof peer;
}

// ---- UDP ----------------------------------------------------------------------

// Waits until the socket is readable, in 5 ms steps up to the device's time-out
// (none: for ever); `steps` carries the steps already spent. 1 readable, 0 time
// out, -1 failed.
int udp_wait(SockParams* p, std::uint32_t* steps) {
  for (;;) {
    const std::int32_t fd = p->socket;
    if (fd < 0) return -1;
    const int r = host::net_readable(fd);
    if (r != 0) return r;
    // The socket is checked before the limit, so data that arrives during the last sleep is still
    // taken. With a time-out of 3, the loop sleeps three times, looks a fourth time and then
    // answers 0.
    if (p->timeout != 0 && *steps >= p->timeout) return 0;
    ZTOS_SleepMillisec(5);
    ++*steps;
  }
}

// True when a datagram from `from` is for this device: a device with a
// configured peer hears only that peer (or the loopback peer it is mapped to).
bool udp_sender_accepted(const SockParams* p, const host::NetAddr& from) {
  // Only addresses are compared, so the configured peer may send from any port.
  if (p->configured.addr == 0) return true;
  if (from.addr == p->configured.addr) return true;
  // Routing works on a copy because net_route changes the address it is given, and the configured
  // one must stay as it is.
  host::NetAddr routed = p->configured;
  return host::net_route(&routed) && from.addr == routed.addr;
}

// Receives one accepted datagram after the wait; foreign datagrams are read
// and dropped. Answers the receive result, or ZTIO_ERROR / ZTIO_TIMEOUT from
// the wait.
std::uint32_t udp_receive(SockParams* p, void* buf, std::int32_t len, host::NetAddr* from) {
  // Counted outside the loop so that foreign datagrams cannot restart the time-out. They do pass
  // through buf, so its contents mean nothing unless a datagram was accepted.
  std::uint32_t steps = 0;
  for (;;) {
    const int w = udp_wait(p, &steps);
    if (w < 0) return ZTIO_ERROR;
    if (w == 0) return ZTIO_TIMEOUT;
    host::NetAddr sender;
    const int n = host::net_recvfrom(p->socket, buf, static_cast<std::size_t>(len > 0 ? len : 0), &sender);
    // Readiness reported by the wait is no promise that a datagram can still be read, so an empty
    // receive goes back to waiting with the steps already spent.
    if (n == host::kNetWouldBlock) continue;
    // A failed receive answers -1 and an empty datagram answers 0, a valid result. Callers
    // therefore test for the three failure values rather than for zero.
    if (n < 0) return static_cast<std::uint32_t>(-1);
    if (!udp_sender_accepted(p, sender)) continue;
    *from = sender;
    return static_cast<std::uint32_t>(n);
  }
}

bool parse_ipv4(const char* text, std::uint32_t* addr) {
  unsigned a, b, c, d;
  char tail;
  if (!text || std::sscanf(text, "%u.%u.%u.%u%c", &a, &b, &c, &d, &tail) != 4) return false;
  if (a > 255 || b > 255 || c > 255 || d > 255) return false;
  *addr = (a << 24) | (b << 16) | (c << 8) | d;
  return true;
}

bool interface_address(std::int32_t interface_number, std::uint32_t* addr) {
  char text[32] = {};
  return ZTIPGet(interface_number, text) == 0 && parse_ipv4(text, addr);
}

// The interface is given by number and turned into its own address first; a bad group text or an
// interface without a usable address fails before the socket is touched.
std::uint32_t mcast_membership(std::int32_t sock, const char* group, std::int32_t interface_number, bool join) {
  std::uint32_t g = 0, i = 0;
  if (!parse_ipv4(group, &g) || !interface_address(interface_number, &i)) return ZTIO_ERROR;
  return host::net_mcast_membership(sock, g, i, join) == 0 ? 0 : ZTIO_ERROR;
}

}  // namespace

// The field is cleared before the descriptor is closed, so a task that reads it afterwards finds
// -1 and not a number the system may already have given to another socket. Calling this again with
// no socket does nothing.
void sock_swap_close(SockParams* p) {
  const std::int32_t fd = p->socket;
  p->socket = -1;
  if (fd >= 0) close_socket(fd);
}

// ---- TCP operations -------------------------------------------------------------

std::uint32_t vxtcpinit_WSock(const DeviceEntry* dev) {
  if (!dev->control_block) return ZTIO_ERROR;
  void* mem = ZTOS_GetMem(sizeof(SockParams));
  if (!mem) return ZTIO_ERROR;
  auto* p = new (mem) SockParams{};
  *dev->control_block = p;
  // Zero is a valid descriptor, so the cleared block needs -1 to say that there is no socket.
  p->socket = -1;
  if (!own_slot(dev)) return ZTIO_ERROR;
  p->configured = configured_address(dev);
  p->peer = p->configured;
  // A listener opens the firewall for the Modbus port, and vxtcpKill_WSock closes it again. The
  // call goes through the control operation, so the block must already be stored in the device
  // entry. Its result does not affect init.
  if (dev_kind(dev) == DEV_KIND_TCP_LISTEN)
    vxtcpcntl_WSock(dev, SOCK_FIREWALL_ADD, MODBUS_TCP_PORT, 0);
  else
    set_status(dev, SOCK_NO_SOCKET);
  return 0;
}

std::uint32_t vxtcpopen_WSock(const DeviceEntry* dev) {
  SockParams* p = usable(dev);
  if (!p) return ZTIO_ERROR;
  // Init creates no mutex for TCP, so this waits only if the block has been given one. It is then
  // held until vxtcpclose_WSock signals it. No connection is made here.
  if (p->mutex) ZTOS_WaitSemaphore(p->mutex, -1);
  return 0;
}

std::uint32_t vxtcpclose_WSock(const DeviceEntry* dev) {
  SockParams* p = usable(dev);
  if (!p) return ZTIO_ERROR;
  // The socket goes before the mutex is signalled, so the next task to open the device finds no
  // leftover connection.
  sock_swap_close(p);
  set_status(dev, SOCK_NO_SOCKET);
  if (p->mutex) ZTOS_SignalSemaphore(p->mutex);
  return 0;
}

std::uint32_t vxtcpread_WSock(const DeviceEntry* dev, void* buf, std::int32_t len) {
  if (!own_slot(dev)) return tcp_other_slot();
  SockParams* p = params_of(dev);
  if (!p) return ZTIO_ERROR;
  // Must come before the receive: a request for zero bytes would return zero and be taken for a
  // closed peer.
  if (len <= 0) return 0;
  std::int32_t n = 0;
  const std::uint32_t rc = tcp_receive(p, buf, len, &n);
  return rc != 0 ? rc : static_cast<std::uint32_t>(n);
}

std::uint32_t vxtcpgetc_WSock(const DeviceEntry* dev) {
  if (!own_slot(dev)) return tcp_other_slot();
  SockParams* p = params_of(dev);
  if (!p) return ZTIO_ERROR;
  std::uint8_t ch = 0;
  std::int32_t n = 0;
  const std::uint32_t rc = tcp_receive(p, &ch, 1, &n);
  return rc != 0 ? rc : ch;
}

// An answer of 0 says that there was a socket when the write began, not that the peer received the
// bytes.
std::uint32_t vxtcpwrite_WSock(const DeviceEntry* dev, const void* buf, std::int32_t len) {
  SockParams* p = usable(dev);
  if (!p || p->socket < 0) return ZTIO_ERROR;
  send_all(p, buf, len);
  return 0;
}

std::uint32_t vxtcpputc_WSock(const DeviceEntry* dev, std::int32_t ch) {
  SockParams* p = usable(dev);
  if (!p) return ZTIO_ERROR;
  const auto byte = static_cast<std::uint8_t>(ch);
  // One attempt without waiting: unlike the write operation, a full send buffer is not retried,
  // and the answer is 0 either way.
  if (p->socket >= 0) host::net_send(p->socket, &byte, 1);
  return 0;
}

std::uint32_t vxtcpsend_WSock(const DeviceEntry* dev, const void* buf, std::int32_t len, std::int32_t,
                              const void*, std::int32_t) {
  // A stream already has its peer, so the flags and the destination address are ignored.
  return vxtcpwrite_WSock(dev, buf, len);
}

std::uint32_t vxtcprecv_WSock(const DeviceEntry* dev, void* buf, std::int32_t len, std::int32_t, void* addr,
                              std::int32_t* addrlen) {
  if (!own_slot(dev)) return tcp_other_slot();
  SockParams* p = params_of(dev);
  if (!p) return ZTIO_ERROR;
  // The header alone must fit the caller's buffer.
  if (len < static_cast<std::int32_t>(kHeaderBytes)) return ZTIO_ERROR;
  auto* out = static_cast<std::uint8_t*>(buf);
  // The time-out is in milliseconds and each poll sleeps 10. A value of 100 allows 10, and the
  // test for more than that ends the wait after 11 sleeps, about 110 ms. Zero does not mean for
  // ever here: it gives one sleep and a second look.
  const std::uint32_t polls_allowed = p->timeout / 10;
  std::uint32_t polls = 0;
  std::int32_t expected = 0;  // bytes behind the header; 0 while no header is taken
  for (;;) {
    const std::int32_t fd = p->socket;
    if (fd < 0) return ZTIO_ERROR;
    std::int32_t waiting = host::net_bytes_waiting(fd);
    if (waiting < 0) return ZTIO_ERROR;
    // The peer is checked only when no bytes wait, so a complete frame sent just before a close is
    // still delivered.
    if (waiting == 0 && peer_gone(fd)) return ZTIO_ERROR;
    if (waiting > 0) {
      // The header is left in the socket until at least one byte follows it. Until then nothing is
      // consumed, and a later call can start cleanly.
      if (expected == 0 && waiting > static_cast<std::int32_t>(kHeaderBytes)) {
        if (host::net_recvfrom(fd, out, kHeaderBytes, nullptr) != static_cast<int>(kHeaderBytes)) return ZTIO_TIMEOUT;
        // The last two header bytes hold the length of the rest, high byte first: 0 and 6 give 6,
        // a frame of 12 bytes; 1 and 4 give 260, a frame of 266.
        expected = (out[4] << 8) | out[5];
        // The count was taken before the header was read. Without the subtraction, six bytes of
        // the body would seem present that have not arrived.
        waiting -= static_cast<std::int32_t>(kHeaderBytes);
        // A frame that announces no body or more than the caller can take
        // cannot be followed: the connection goes.
        if (expected == 0 || static_cast<std::int32_t>(kHeaderBytes) + expected > len) {
          drop_connection(dev, p);
          return ZTIO_ERROR;
        }
      }
      // Leaves the loop only when the whole body is waiting, so one receive can take it. Bytes
      // beyond it belong to the next frame and stay in the socket.
      if (expected > 0 && expected <= waiting) break;
    }
    if (polls > polls_allowed) {
      // Half a frame taken: the rest of the stream would be read out of step.
      if (expected > 0) drop_connection(dev, p);
      // If no header had been taken, the connection stays open and the next call resumes at the
      // same place in the stream.
      return ZTIO_TIMEOUT;
    }
    ++polls;
    ZTOS_SleepMillisec(10);
  }
  const std::int32_t fd = p->socket;
  if (fd < 0) return ZTIO_ERROR;
  const int n = host::net_recvfrom(fd, out + kHeaderBytes, static_cast<std::size_t>(expected), nullptr);
  // After a short read the start of the next frame is unknown, so the connection cannot be kept.
  if (n != expected) {
    drop_connection(dev, p);
    return ZTIO_TIMEOUT;
  }
  store_peer(fd, addr, addrlen);
  // The length counts the header, which stands in front of the body in the caller's buffer.
  return static_cast<std::uint32_t>(n + static_cast<int>(kHeaderBytes));
}

std::uint32_t vxtcpcntl_WSock(const DeviceEntry* dev, std::int32_t code, std::intptr_t value,
                              std::intptr_t value2) {
  SockParams* p = usable(dev);
  if (!p) return ZTIO_ERROR;
  if (screen_code(dev, vxtcpputc_WSock, code, value, value2)) return 0;
  switch (code) {
    case SOCK_NONBLOCKING:
      if (p->socket < 0) return ZTIO_ERROR;
      return host::net_set_nonblocking(p->socket) == 0 ? 0 : ZTIO_ERROR;
    // Stored in milliseconds and divided by the receive operations themselves; the UDP control
    // operation stores 5 ms steps in the same field. No socket is needed.
    case SOCK_TIMEOUT: p->timeout = static_cast<std::uint32_t>(value); return 0;
    case SOCK_FIREWALL_ADD: return firewall("ZTFirewallAddTCPPortRule", value);
    case SOCK_FIREWALL_REMOVE: return firewall("ZTFirewallRemoveTCPPortRule", value);
    default: return ZTIO_ERROR;
  }
}

std::uint32_t vxtcpKill_WSock(const DeviceEntry* dev) {
  SockParams* p = usable(dev);
  if (!p) return ZTIO_ERROR;
  sock_swap_close(p);
  set_status(dev, SOCK_NO_SOCKET);
  if (p->mutex) ZTOS_CloseSemaphore(p->mutex);
  ZTOS_FreeMem(p, sizeof *p);
  *dev->control_block = nullptr;
  // Calls the rule directly because the control operation needs the block, which has just been
  // freed.
  if (dev_kind(dev) == DEV_KIND_TCP_LISTEN) firewall("ZTFirewallRemoveTCPPortRule", MODBUS_TCP_PORT);
  return 0;
}

std::uint32_t vxtcpupdate_WSock(const DeviceEntry* dev) {
  SockParams* p = usable(dev);
  if (!p) return ZTIO_ERROR;
  // Only a link device gives up its connection on an update, and a task waiting on that socket
  // then ends with an error. Other kinds are left alone.
  if (dev_kind(dev) != DEV_KIND_TCP_LINK) return 0;
  sock_swap_close(p);
  set_status(dev, SOCK_NO_SOCKET);
  return 0;
}

std::uint32_t Voxvxtcprecv_WSock(const DeviceEntry* dev, void* buf, std::int32_t len) {
  if (!own_slot(dev)) return tcp_other_slot();
  SockParams* p = params_of(dev);
  if (!p || p->socket < 0) return ZTIO_ERROR;
  // Counts 5 ms per sleep: a time-out of 12 sleeps at 0, 5 and 10 and gives up at 15, while 0
  // gives up after one look. Unlike vxtcprecv_WSock this knows no frames and returns whatever one
  // receive delivers.
  for (std::uint32_t waited = 0; host::net_readable(p->socket) == 0; waited += 5) {
    if (waited >= p->timeout) return ZTIO_TIMEOUT;
    ZTOS_SleepMillisec(5);
    if (p->socket < 0) return ZTIO_ERROR;
  }
  const int n = host::net_recvfrom(p->socket, buf, static_cast<std::size_t>(len > 0 ? len : 0), nullptr);
  // A closed peer makes the socket readable with nothing in it, so it too is answered as a
  // time-out, and the socket stays in the block.
  return n > 0 ? static_cast<std::uint32_t>(n) : ZTIO_TIMEOUT;
}

// ---- UDP operations -------------------------------------------------------------

std::uint32_t vxudpinit_WSock(const DeviceEntry* dev) {
  if (!own_slot(dev) || !dev->control_block) return ZTIO_ERROR;
  void* mem = ZTOS_GetMem(sizeof(SockParams));
  if (!mem) {
    set_fault(dev);
    return ZTIO_ERROR;
  }
  auto* p = new (mem) SockParams{};
  *dev->control_block = p;
  p->socket = -1;

  char name[32];
  std::snprintf(name, sizeof name, "devMutex%d", dev_number(dev));
  p->mutex = ZTOS_CreateSemaphore(name, 1, 1);
  if (!p->mutex) {
    set_fault(dev);
    return ZTIO_ERROR;
  }
  // Held while the socket is set up, so a task that opens the device meanwhile waits until it is
  // bound or has failed.
  ZTOS_WaitSemaphore(p->mutex, -1);
  // Every failure from here on must release the mutex, or the next open would wait for ever. The
  // block stays in the device entry with its socket at -1 and is freed by vxudpKill_WSock.
  auto fail = [&] {
    sock_swap_close(p);
    ZTOS_SignalSemaphore(p->mutex);
    set_fault(dev);
    return ZTIO_ERROR;
  };

  p->socket = host::net_udp_socket();
  if (p->socket < 0) return fail();
  host::net_set_buffers(p->socket, kUdpReceiveBuffer, kUdpSendBuffer);
  if (host::net_set_broadcast(p->socket) != 0) {
    host::console_printf("setsockopt failed \n");
    return fail();
  }
  p->configured = configured_address(dev);
  p->peer = p->configured;

  // The port binds the system's listen address, as the TCP listeners do:
  // loopback unless the loader was told otherwise. A datagram to a device
  // writes served values, so the network is not served by default.
  const host::NetAddr local = host::net_ipv4(
      host::listen_address(), host::net_system_port(static_cast<std::uint16_t>(dev->port & 0xFFFF)));
  if (host::net_bind(p->socket, local) != 0) return fail();

  ZTOS_SignalSemaphore(p->mutex);
  // Must follow the creation of the socket, since the control operation refuses every code without
  // one. A firewall failure does not fail init.
  vxudpcntl_WSock(dev, SOCK_FIREWALL_ADD, dev->port & 0xFFFF, 0);
  return 0;
}

std::uint32_t vxudpopen_WSock(const DeviceEntry* dev) {
  SockParams* p = usable(dev);
  if (!p || !p->mutex) return ZTIO_ERROR;
  ZTOS_WaitSemaphore(p->mutex, -1);
  return 0;
}

std::uint32_t vxudpclose_WSock(const DeviceEntry* dev) {
  SockParams* p = usable(dev);
  if (!p || !p->mutex) return ZTIO_ERROR;
  // The socket stays open, unlike in the TCP close: init creates it once and it serves every later
  // open until kill.
  ZTOS_SignalSemaphore(p->mutex);
  return 0;
}

std::uint32_t vxudpread_WSock(const DeviceEntry* dev, void* buf, std::int32_t len) {
  if (!own_slot(dev)) return tcp_other_slot();
  SockParams* p = params_of(dev);
  if (!p) return ZTIO_ERROR;
  host::NetAddr from;
  const std::uint32_t rc = udp_receive(p, buf, len, &from);
  // The last accepted sender becomes the target of vxudpwrite_WSock and vxudpputc_WSock, so a read
  // followed by a write answers the one who asked. A failure or time-out leaves the previous peer.
  if (rc != ZTIO_ERROR && rc != ZTIO_TIMEOUT && rc != static_cast<std::uint32_t>(-1)) p->peer = from;
  return rc;
}

std::uint32_t vxudpgetc_WSock(const DeviceEntry* dev) {
  if (!own_slot(dev)) return tcp_other_slot();
  SockParams* p = params_of(dev);
  if (!p) return ZTIO_ERROR;
  for (;;) {
    const std::int32_t fd = p->socket;
    if (fd < 0) return ZTIO_ERROR;
    std::uint8_t ch = 0;
    host::NetAddr from;
    // Asking for one byte consumes the whole datagram; the rest of it is lost. The device's
    // time-out is not used.
    const int n = host::net_recvfrom(fd, &ch, 1, &from);
    if (n > 0 && udp_sender_accepted(p, from)) {
      p->peer = from;
      return ch;
    }
    // Sleeps only when nothing was received, so a queue of foreign datagrams is emptied without
    // pauses. An empty datagram counts as nothing.
    if (n <= 0) ZTOS_SleepMillisec(5);
  }
}

std::uint32_t vxudpwrite_WSock(const DeviceEntry* dev, const void* buf, std::int32_t len) {
  SockParams* p = usable(dev);
  if (!p) return ZTIO_ERROR;
  // Goes to the last accepted sender, or to the configured peer if none has been heard since init
  // or update.
  if (p->socket >= 0 && len >= 0) host::net_sendto(p->socket, buf, static_cast<std::size_t>(len), p->peer);
  return 0;
}

std::uint32_t vxudpputc_WSock(const DeviceEntry* dev, std::int32_t ch) {
  const auto byte = static_cast<std::uint8_t>(ch);
  return vxudpwrite_WSock(dev, &byte, 1);
}

std::uint32_t vxudpsendto_WSock(const DeviceEntry* dev, const void* buf, std::int32_t len, std::int32_t,
                                const void* addr, std::int32_t addrlen) {
  SockParams* p = usable(dev);
  if (!p || p->socket < 0 || !addr || len < 0 || addrlen < static_cast<std::int32_t>(sizeof(host::NetAddr)))
    return ZTIO_ERROR;
  host::NetAddr dest;
  // Copied because the caller's pointer is untyped and need not be aligned for a NetAddr. The
  // stored peer is not changed by this send.
  std::memcpy(&dest, addr, sizeof dest);
  return host::net_sendto(p->socket, buf, static_cast<std::size_t>(len), dest) < 0 ? ZTIO_ERROR : 0;
}

std::uint32_t vxudprecvfrom_WSock(const DeviceEntry* dev, void* buf, std::int32_t len, std::int32_t, void* addr,
                                  std::int32_t* addrlen) {
  if (!own_slot(dev)) return tcp_other_slot();
  SockParams* p = params_of(dev);
  if (!p) return ZTIO_ERROR;
  host::NetAddr from;
  const std::uint32_t rc = udp_receive(p, buf, len, &from);
  // Unlike vxudpread_WSock, the sender is only handed to the caller; the stored peer stays, so
  // plain writes keep their target.
  if (rc == ZTIO_ERROR || rc == ZTIO_TIMEOUT || rc == static_cast<std::uint32_t>(-1)) return rc;
  if (addr && addrlen && *addrlen >= static_cast<std::int32_t>(sizeof from)) {
    std::memcpy(addr, &from, sizeof from);
    *addrlen = sizeof from;
  }
  return rc;
}

std::uint32_t vxudpcntl_WSock(const DeviceEntry* dev, std::int32_t code, std::intptr_t value,
                              std::intptr_t value2) {
  SockParams* p = usable(dev);
  if (!p || p->socket < 0) return ZTIO_ERROR;
  if (screen_code(dev, vxudpputc_WSock, code, value, value2)) return 0;
  switch (code) {
    case SOCK_NONBLOCKING: return host::net_set_nonblocking(p->socket) == 0 ? 0 : ZTIO_ERROR;
    case SOCK_TIMEOUT:
      host::net_set_recv_timeout(p->socket, static_cast<std::int32_t>(value));
      // Converts milliseconds to the 5 ms steps of udp_wait: 100 gives 20, 11 gives 2. Values up
      // to 10 give one step, because 1 to 4 would divide to 0, which means wait for ever.
      p->timeout = value == 0 ? 0 : value <= 10 ? 1 : static_cast<std::uint32_t>(value / 5);
      return 0;
    case SOCK_FIREWALL_ADD: return firewall("ZTFirewallAddUDPPortRule", value);
    case SOCK_FIREWALL_REMOVE: return firewall("ZTFirewallRemoveUDPPortRule", value);
    default: return ZTIO_ERROR;
  }
}

std::uint32_t vxudpKill_WSock(const DeviceEntry* dev) {
  SockParams* p = usable(dev);
  if (!p) return ZTIO_ERROR;
  // Comes first because the control operation needs both the block and an open socket.
  vxudpcntl_WSock(dev, SOCK_FIREWALL_REMOVE, dev->port & 0xFFFF, 0);
  sock_swap_close(p);
  if (p->mutex) ZTOS_CloseSemaphore(p->mutex);
  ZTOS_FreeMem(p, sizeof *p);
  *dev->control_block = nullptr;
  return 0;
}

std::uint32_t xudpupdate_WSock(const DeviceEntry* dev) {
  SockParams* p = usable(dev);
  if (!p) return ZTIO_ERROR;
  // An update also returns the device to waiting for ever and forgets the last sender. The socket
  // and its bound port are kept.
  p->timeout = 0;
  p->configured = configured_address(dev);
  p->peer = p->configured;
  return 0;
}

// ---- Multicast --------------------------------------------------------------------

std::uint32_t vxMCastAddMembership(std::int32_t sock, const char* group, std::int32_t interface_number) {
  return mcast_membership(sock, group, interface_number, true);
}

std::uint32_t vxMCastDropMembership(std::int32_t sock, const char* group, std::int32_t interface_number) {
  return mcast_membership(sock, group, interface_number, false);
}

std::uint32_t vxMCastSetIF(std::int32_t sock, std::int32_t interface_number) {
  std::uint32_t i = 0;
  if (!interface_address(interface_number, &i) || host::net_mcast_set_if(sock, i) != 0) {
    host::console_printf("setsockopt IP_MULTICAST_IF error: %s\n", host::net_error_text());
    return ZTIO_ERROR;
  }
  return 0;
}

// ---- Listening sockets ------------------------------------------------------------

ListenAttempt vxTcpListenOnce(const host::NetAddr& local, std::int32_t backlog, bool nodelay) {
  const int fd = host::net_tcp_socket();
  // Marked apart from other failures because vxTcpListenRetry gives up when no socket can be
  // created, whereas an address in use is tried again.
  if (fd < 0) return {-1, ListenOutcome::held, host::net_error_text(), true};
  // Any option that fails skips the bind and ends at the common exit below, which closes the
  // descriptor and answers held.
  if (host::net_set_nonblocking(fd) == 0 && (!nodelay || host::net_set_nodelay(fd) == 0) &&
      host::net_set_reuse(fd) == 0) {
    if (host::net_bind(fd, local) != 0) {
      // Read before the close, which may change them. A port below the
      // system's unprivileged range answers EACCES to a user without the
      // privilege to bind it; a security module's refusal answers EPERM (or
      // EACCES). Neither changes by trying again.
      const bool refused = errno == EACCES || errno == EPERM;
      const char* reason = host::net_error_text();
      close_socket(fd);
      return {-1, refused ? ListenOutcome::refused : ListenOutcome::held, reason, false};
    }
    // On success the open descriptor belongs to the caller; every other path closes it and answers
    // -1.
    if (host::net_listen(fd, backlog) == 0) return {fd, ListenOutcome::listening, "", false};
  }
  // Taken before the close, which could replace the error being reported.
  const char* reason = host::net_error_text();
  close_socket(fd);
  return {-1, ListenOutcome::held, reason, false};
}

std::int32_t vxTcpListenRetry(const host::NetAddr& local, std::int32_t backlog, std::uint32_t retry_ms,
                              ListenReportFn report) {
  bool failed = false;
  for (;;) {
    const ListenAttempt a = vxTcpListenOnce(local, backlog, false);
    // Ends without a report, unlike a refusal, which is reported if no failure was reported before
    // it.
    if (a.no_socket) return -1;
    // The bind is reported always, a failure once.
    if (report && (a.outcome == ListenOutcome::listening || !failed)) report(a.outcome, ntohs(local.port), a.reason);
    if (a.outcome == ListenOutcome::listening) return a.fd;
    if (a.outcome == ListenOutcome::refused) return -1;
    // Silences further failures: two held attempts and then a success produce one held report and
    // one listening report. Held attempts repeat without limit.
    failed = true;
    ZTOS_SleepMillisec(retry_ms);
  }
}
