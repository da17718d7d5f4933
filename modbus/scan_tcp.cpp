// The Modbus TCP listener.
//
// New connections are polled without waiting: each one collects its first
// frame as its bytes arrive, so a client that connects and stays silent (or
// sends its header in pieces) holds up nobody; it is closed when its time is
// up. Every connection waiting in the backlog is taken at once: when all
// places are held, the connection that has waited longest gives up its place,
// so that silent connections, however many, never keep a master's request
// unread. One connection is handed over at a time, followed by a pause that
// gives the receiving port time to take the request out of Tcp502Buf.
#include "modbus/scan_tcp.h"

#include <cstring>
#include <memory>

#include "executive/app_memory.h"
#include "executive/appmain.h"
#include "platform/net.h"
#include "modbus/moddev.h"
#include "modbus/modtcp.h"
#include "modbus/modutil.h"
#include "platform/app_running.h"
#include "platform/vxwsock2.h"
#include "platform/ztiodev.h"
#include "platform/ztosleep.h"
#include "platform/ztosproc.h"

namespace {

constexpr TCPModEntry kNoRoutes[] = {{-1, -1, -1}};

constexpr std::uint32_t kIdleMs = 100;
constexpr std::uint32_t kRetryMs = 1000;
constexpr std::uint32_t kAcceptStepMs = 10;
constexpr std::uint32_t kHandOverPauseMs = 200;
constexpr std::uint32_t kStopPauseMs = 5;
constexpr int kBacklog = 5;

// The listening socket when the listener's device has no control block.
std::int32_t g_listen_fallback = -1;

std::int32_t listener_device() {
  if (CpuSlot == 1) return TCPModPort;
  return CpuSlot == 7 || CpuSlot == 14 ? TCPModPortB : TCPModPortC;
}

SockParams* params_of(std::int32_t dev) {
  if (dev < 0 || dev >= ndevs || !devtab[dev].control_block) return nullptr;
  return static_cast<SockParams*>(*devtab[dev].control_block);
}

// Where the listening socket is kept: in the listener device, so that the
// device's release at the stop closes it.
std::int32_t* listen_slot() {
  SockParams* p = params_of(listener_device());
  return p ? &p->socket : &g_listen_fallback;
}

void close_listener() {
  std::int32_t* slot = listen_slot();
  const std::int32_t fd = *slot;
  *slot = -1;
  if (fd >= 0) platform::net_close(fd);
}

// The host port of the listener: 502 plus the port offset.
std::uint16_t listener_port() { return platform::net_system_port(MODBUS_TCP_PORT); }

// A non-blocking listening socket on the listener's port, bound to the host's
// listen address (loopback unless the loader was told otherwise), kept in the
// listener device once it listens.
ListenAttempt open_listener() {
  close_listener();
  const ListenAttempt a =
      vxTcpListenOnce(platform::net_ipv4(platform::listen_address(), listener_port()), kBacklog, true);
  if (a.outcome == ListenOutcome::listening) *listen_slot() = a.fd;
  return a;
}

// A connection waiting for its first frame.
struct Pending {
  int fd = -1;
  std::int32_t age_ms = 0;
  std::int32_t have = 0;
  std::uint8_t buf[kTcp502BufSize];
};

struct PendingSet {
  Pending conn[kScanPending];
  PendingSet() = default;
  PendingSet(const PendingSet&) = delete;
  PendingSet& operator=(const PendingSet&) = delete;
  // The listener may be deleted in any wait: its connections go with it.
  ~PendingSet() { close_all(); }
  void close(Pending& c) {
    if (c.fd >= 0) platform::net_close(c.fd);
    c.fd = -1;
  }
  void close_all() {
    for (Pending& c : conn) close(c);
  }
  void age(std::int32_t ms) {
    for (Pending& c : conn)
      if (c.fd >= 0) c.age_ms += ms;
  }
};

// A free place, or else the place of the connection that has waited longest,
// which is closed.
Pending& place_for_new(PendingSet* set) {
  Pending* oldest = &set->conn[0];
  for (Pending& c : set->conn) {
    if (c.fd < 0) return c;
    if (c.age_ms > oldest->age_ms) oldest = &c;
  }
  set->close(*oldest);
  return *oldest;
}

// Takes the connections waiting in the backlog, at most one set's worth per
// step, so that those taken now are polled before any of them gives way.
void accept_new(int listen_fd, PendingSet* set) {
  for (int taken = 0; taken < kScanPending; ++taken) {
    const int fd = platform::net_accept(listen_fd, nullptr);
    if (fd < 0) return;
    if (platform::net_set_nonblocking(fd) != 0 || platform::net_set_nodelay(fd) != 0) {
      platform::net_close(fd);
      continue;
    }
    Pending& c = place_for_new(set);
    c.fd = fd;
    c.age_ms = 0;
    c.have = 0;
  }
}

enum class Fill { waiting, complete, bad };

// Reads what has arrived of the first frame: the header, then exactly the
// bytes it announces, so that a request sent behind it stays in the socket
// for the port. A header that is not Modbus is refused before its body is read.
Fill fill(Pending& c) {
  for (;;) {
    const std::int32_t want = c.have < kMbapHeaderSize ? kMbapHeaderSize
                                                       : kMbapHeaderSize + ModGet16(c.buf + 4);
    if (c.have == want) return Fill::complete;
    const int n = platform::net_recvfrom(c.fd, c.buf + c.have, static_cast<std::size_t>(want - c.have), nullptr);
    if (n == platform::kNetWouldBlock) return Fill::waiting;
    if (n <= 0) return Fill::bad;
    c.have += n;
    if (c.have == kMbapHeaderSize && !ModMbapHeaderValid(c.buf)) return Fill::bad;
  }
}

// Hands a connection with its first frame to the port its unit identifier
// names; answers true when a port took it.
bool hand_over(Pending& c) {
  std::memcpy(Tcp502Buf, c.buf, static_cast<std::size_t>(c.have));
  Tcp502ct = c.have;
  const std::int32_t dev = TCPModRoute(Tcp502Buf[kMbapHeaderSize]);
  SockParams* p = params_of(dev);
  if (!p) return false;
  const std::int32_t old = p->socket;
  p->socket = -1;
  if (old >= 0) platform::net_close(old);
  p->socket = c.fd;
  c.fd = -1;
  if (std::int32_t* status = dev_status(&devtab[dev])) *status = SOCK_ACCEPTED;
  return true;
}

// One look at every waiting connection; stops after a hand-over, since the
// next one would overwrite Tcp502Buf before its port has read it.
bool poll_pending(PendingSet* set) {
  for (Pending& c : set->conn) {
    if (c.fd < 0) continue;
    const Fill f = fill(c);
    if (f == Fill::complete) {
      if (hand_over(c)) return true;
      set->close(c);
    } else if (f == Fill::bad || c.age_ms >= TCP_scan_timeout) {
      set->close(c);
    }
  }
  return false;
}

}  // namespace

const TCPModEntry* TCPMods = kNoRoutes;
std::int32_t TCPModPort = 3;
std::int32_t TCPModPortB = 0;
std::int32_t TCPModPortC = 0;
std::int32_t TCP_scan_timeout = 21000;

std::int32_t* TCPModVariable(std::int32_t kind, std::int32_t index) {
  std::int32_t* base = nullptr;
  std::int32_t count = 0;
  switch (kind) {
    case MEM_MR: base = mr_i; count = NUM_mr_i; break;
    case MEM_DN: base = dn_i; count = NUM_dn_i; break;
    case MEM_UP: base = up_i; count = NUM_up_i; break;
    case MEM_MW: base = mw_i; count = NUM_mw_int; break;
    default: return nullptr;
  }
  return base && index >= 0 && index < count ? base + index : nullptr;
}

std::int32_t TCPModRoute(std::uint8_t unit) {
  for (const TCPModEntry* e = TCPMods; e && e->device_index >= 0; ++e) {
    const std::int32_t* address = TCPModVariable(e->kind, e->address_index);
    const std::int32_t* device = TCPModVariable(e->kind, e->device_index);
    if (!address || !device || (*address & 0xFF) != unit) continue;
    const std::int32_t dev = *device;
    if (dev < 0 || dev >= ndevs || ModDevKind(dev) != static_cast<std::uint8_t>(DEV_KIND_TCP_LINK)) continue;
    const std::int32_t* status = dev_status(&devtab[dev]);
    if (status && *status == SOCK_NO_SOCKET) return dev;
  }
  return -1;
}

void scan_tcp(std::intptr_t) {
  // The connections' buffers are the listener's own, made once at its start;
  // they go with it when it is deleted.
  const std::unique_ptr<PendingSet> owned = std::make_unique<PendingSet>();
  PendingSet& pending = *owned;
  bool failed = false;  // the last attempt to listen failed and was reported
  for (;;) {
    while (ApplicationRunning != 1) ZTOS_SleepMillisec(kIdleMs);
    const ListenAttempt a = open_listener();
    // Every bind is reported, a run of failures once.
    if (a.outcome == ListenOutcome::listening || !failed)
      report_listener(kModbusTcpListenerPending, "Modbus TCP port", listener_port(), a.outcome, a.reason);
    if (a.outcome == ListenOutcome::refused) {
      // No retry can give this user the privilege: the listener waits for
      // the next run of the application.
      failed = false;
      while (ApplicationRunning == 1) ZTOS_SleepMillisec(kIdleMs);
      continue;
    }
    failed = a.outcome != ListenOutcome::listening;
    if (failed) {
      ZTOS_SleepMillisec(kRetryMs);
      continue;
    }
    while (ApplicationRunning == 1) {
      const std::int32_t listen_fd = *listen_slot();
      if (listen_fd < 0) break;
      accept_new(listen_fd, &pending);
      if (poll_pending(&pending)) {
        ZTOS_SleepMillisec(kHandOverPauseMs);
        ZTOS_SleepMillisec(kHandOverPauseMs);
        pending.age(static_cast<std::int32_t>(2 * kHandOverPauseMs));
      } else {
        ZTOS_SleepMillisec(kAcceptStepMs);
        pending.age(static_cast<std::int32_t>(kAcceptStepMs));
      }
    }
    pending.close_all();
    ZTOS_SleepMillisec(kStopPauseMs);
  }
}

void scan_tcp_start() {
  listener_pending(kModbusTcpListenerPending);
  const std::int32_t pid =
      ZTOS_CreateProcess(scan_tcp, kScanTcpStack, kScanTcpPriority, kScanTcpProcessName, 0);
  if (pid == 0) {
    listener_settled(kModbusTcpListenerPending);
    return;
  }
  _scan_tcpPid = pid;
  ZTOS_ResumeProcess(pid);
}
