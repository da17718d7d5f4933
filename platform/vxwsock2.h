// Socket devices: the drivers behind devices 2-9. TCP devices (kind 'f' links,
// kind 'q' the Modbus TCP listener) carry a socket that the Modbus TCP code
// creates, connects or accepts and keeps in the device's control block; the
// status variable tells the connection state. UDP devices (kind 'c') bind their
// own socket at start-up. The devices also open and close the platform
// firewall for the ports they serve.
#pragma once
#include <sys/socket.h>

#include <cstdint>

#include "host/net.h"
#include "platform/ztiodev.h"

// Socket control block (allocated by init).
struct SockParams {
  std::int32_t mutex;          // UDP: "devMutex%d"; TCP: 0 (none)
  std::int32_t socket;         // -1 when there is none
  host::NetAddr peer;          // destination of UDP write/putc; sender of the last read
  host::NetAddr configured;    // from PentEthPortIP / PentEthPortNum
  std::uint32_t timeout;       // TCP: ms; UDP: 5 ms steps; 0 = none
};

// Peer addresses and ports per device number (host order), set by the Ethernet
// settings before the devices start.
extern std::uint32_t PentEthPortIP[ndevs];
extern std::uint32_t PentEthPortNum[ndevs];

// Status values of a TCP device.
inline constexpr std::int32_t SOCK_NO_SOCKET = 12;
inline constexpr std::int32_t SOCK_CONNECTING = 8;
inline constexpr std::int32_t SOCK_CONNECTED = 10;
inline constexpr std::int32_t SOCK_ACCEPTED = 16;

// Control codes.
inline constexpr std::int32_t SOCK_CURSOR = 11;
inline constexpr std::int32_t SOCK_CLEAR_SCREEN = 12;
inline constexpr std::int32_t SOCK_CLEAR_LINE = 13;
inline constexpr std::int32_t SOCK_NONBLOCKING = 16;
inline constexpr std::int32_t SOCK_LONG_CURSOR = 19;
inline constexpr std::int32_t SOCK_TIMEOUT = 20;
inline constexpr std::int32_t SOCK_FIREWALL_ADD = 24;
inline constexpr std::int32_t SOCK_FIREWALL_REMOVE = 25;

// The Modbus TCP listener's port (firewall rule of the 'q' device).
inline constexpr std::int32_t MODBUS_TCP_PORT = 502;

// Firewall rule functions of the platform, looked up by name on every use.
using ZTFirewallRuleFn = int (*)(int port);

// Takes the descriptor out of the block (-1 stays behind) and only then closes
// it, so a task that reads the word afterwards can never reach a descriptor
// number that the system has handed to another connection.
void sock_swap_close(SockParams* p);

// TCP operations.
std::uint32_t vxtcpinit_WSock(const DeviceEntry* dev);
std::uint32_t vxtcpopen_WSock(const DeviceEntry* dev);
std::uint32_t vxtcpclose_WSock(const DeviceEntry* dev);
std::uint32_t vxtcpread_WSock(const DeviceEntry* dev, void* buf, std::int32_t len);
std::uint32_t vxtcpwrite_WSock(const DeviceEntry* dev, const void* buf, std::int32_t len);
std::uint32_t vxtcpgetc_WSock(const DeviceEntry* dev);
std::uint32_t vxtcpputc_WSock(const DeviceEntry* dev, std::int32_t ch);
std::uint32_t vxtcprecv_WSock(const DeviceEntry* dev, void* buf, std::int32_t len, std::int32_t flags, void* addr,
                              std::int32_t* addrlen);
std::uint32_t vxtcpsend_WSock(const DeviceEntry* dev, const void* buf, std::int32_t len, std::int32_t flags,
                              const void* addr, std::int32_t addrlen);
std::uint32_t vxtcpcntl_WSock(const DeviceEntry* dev, std::int32_t code, std::intptr_t value,
                              std::intptr_t value2);
std::uint32_t vxtcpKill_WSock(const DeviceEntry* dev);
std::uint32_t vxtcpupdate_WSock(const DeviceEntry* dev);

// UDP operations.
std::uint32_t vxudpinit_WSock(const DeviceEntry* dev);
std::uint32_t vxudpopen_WSock(const DeviceEntry* dev);
std::uint32_t vxudpclose_WSock(const DeviceEntry* dev);
std::uint32_t vxudpread_WSock(const DeviceEntry* dev, void* buf, std::int32_t len);
std::uint32_t vxudpwrite_WSock(const DeviceEntry* dev, const void* buf, std::int32_t len);
std::uint32_t vxudpgetc_WSock(const DeviceEntry* dev);
std::uint32_t vxudpputc_WSock(const DeviceEntry* dev, std::int32_t ch);
std::uint32_t vxudprecvfrom_WSock(const DeviceEntry* dev, void* buf, std::int32_t len, std::int32_t flags,
                                  void* addr, std::int32_t* addrlen);
std::uint32_t vxudpsendto_WSock(const DeviceEntry* dev, const void* buf, std::int32_t len, std::int32_t flags,
                                const void* addr, std::int32_t addrlen);
std::uint32_t vxudpcntl_WSock(const DeviceEntry* dev, std::int32_t code, std::intptr_t value,
                              std::intptr_t value2);
std::uint32_t vxudpKill_WSock(const DeviceEntry* dev);
std::uint32_t xudpupdate_WSock(const DeviceEntry* dev);

// Multicast on a socket (interface by number, group as dotted text); 0 or
// ZTIO_ERROR.
std::uint32_t vxMCastAddMembership(std::int32_t sock, const char* group, std::int32_t interface_number);
std::uint32_t vxMCastDropMembership(std::int32_t sock, const char* group, std::int32_t interface_number);
std::uint32_t vxMCastSetIF(std::int32_t sock, std::int32_t interface_number);
// A TCP receive that waits up to the time-out (ms) for the socket to become
// readable, then receives once: the count, or 0x80000001.
std::uint32_t Voxvxtcprecv_WSock(const DeviceEntry* dev, void* buf, std::int32_t len);

// How an attempt to open a listening TCP socket ended: listening; held (the
// port is taken by another program or a connection in the way, or the address
// is not there now: a later attempt may bind); refused (this user lacks the
// privilege to bind the port, or a security policy forbids the bind: no later
// attempt can cure that).
enum class ListenOutcome { listening, held, refused };

// One attempt at a non-blocking listening TCP socket on `local`, address
// reuse on (and TCP_NODELAY when `nodelay`): the descriptor (-1 unless
// listening), the outcome and, for a failure, the system's reason; `no_socket`
// when no socket could be made at all (held then).
struct ListenAttempt {
  std::int32_t fd;
  ListenOutcome outcome;
  const char* reason;
  bool no_socket;
};
ListenAttempt vxTcpListenOnce(const host::NetAddr& local, std::int32_t backlog, bool nodelay);

// What a user can do about a refused listener, for its report.
inline constexpr const char* kListenRefusedRemedy =
    "run the controller with the privilege to bind it (as root, or with CAP_NET_BIND_SERVICE), or give "
    "--port-offset N to move every port N up, out of the privileged range (e.g. --port-offset 20000); where "
    "a security policy refuses the bind, have it permit this program the port";

// A listening TCP socket on `local` (address reuse on, non-blocking) that
// binds however long it takes: while the port is held it tries again every
// `retry_ms`. `report` hears of the first failure (held or refused, the port
// and the system's reason) and of the bind (listening), at once or after the
// failures. Answers the descriptor, or -1 when the bind is refused or no
// socket can be made at all.
using ListenReportFn = void (*)(ListenOutcome outcome, std::uint16_t port, const char* reason);
std::int32_t vxTcpListenRetry(const host::NetAddr& local, std::int32_t backlog, std::uint32_t retry_ms,
                              ListenReportFn report);
