#include "service/TwTcp.h"

#include <chrono>
#include <cstring>

#include "platform/byte_order.h"
#include "platform/kernel.h"
#include "platform/net.h"
#include "platform/vxwsock2.h"
#include "platform/ztosleep.h"
#include "service/Tarnwick.h"
#include "service/TarnwickSupport.h"
#include "service/TwApiClassic.h"
#include "service/TwSecurity.h"
#include "service/TwTrnspt.h"

TwTcpBuffers TheTcpBuffers = {};
TwTcpBuffers* pTcpBuffers = &TheTcpBuffers;
std::int32_t listenerSocket = -1;
std::uint32_t TWRun = 1;

namespace {

constexpr std::int32_t kListenerFailed = static_cast<std::int32_t>(0x80000000u);
constexpr std::uint32_t kListenRetryMs = 10;
// Sessions with requests waiting are served in turns, one frame each in
// rotation, until each has been served this long in the turn (or has nothing
// left): a client that pipelines requests cannot starve the others, and a
// lone client gets as much as it asks for. The first session served rotates
// from poll to poll.
constexpr auto kSessionTurn = std::chrono::microseconds(1000);
// Serving time of one poll at least, while requests wait. Past it the poll
// goes on only while no task of lower priority than the service task is ready
// (the data logs, the saver): a client that keeps requests outstanding gets the
// CPU the rate groups and those tasks leave, and cannot hold them off for more
// than this. What is still waiting then is served at the next poll.
constexpr auto kPollServing = std::chrono::milliseconds(10);
// Tasks at this priority or below only count idle time (the free-running time
// task): they run when nothing else does, so they do not end a poll.
constexpr int kIdleCountPriority = 200;
using ServingClock = std::chrono::steady_clock;
int first_served = 0;

// Set by TWtcpRead when it took a frame's header off the socket (served,
// refused or still waiting for its body), by TWtcpWrite when a reply could not
// be sent.
bool frame_taken = false;
bool write_failed = false;

// Reply bytes a session's peer has not taken yet. The service task never waits
// on a socket: what the socket does not take at once waits here and goes out
// at the next polls, in order. A session with kUnsentBound bytes or more
// waiting is not served (its requests stay on its socket) until its peer reads;
// one whose peer takes nothing for TW_TCP_EXPIRY_MS is closed. A session is
// served only below the bound, and a poll of it adds at most one reply and one
// channel error, so the room always holds what it must.
constexpr std::uint32_t kUnsentBound = TW_TCP_REPLY_BYTES;
constexpr std::uint32_t kUnsentRoom = kUnsentBound + 2 * TW_TCP_REPLY_BYTES;
struct Unsent {
  std::uint8_t bytes[kUnsentRoom];
  std::uint32_t head;      // first byte not sent
  std::uint32_t size;      // bytes waiting from head
  std::uint32_t since_ms;  // kernel time the peer last took bytes (or the wait began)
};
Unsent unsent[TW_TCP_PORTS];

int slot_of(const TWTcpPort* p) { return static_cast<int>(p - TWTcpPorts); }

void forget_unsent(int slot) {
  unsent[slot].head = 0;
  unsent[slot].size = 0;
}

// Milliseconds of kernel time, as the session time stamps count them.
std::uint32_t now_ms() { return static_cast<std::uint32_t>(platform::kernel_time_us() / 1000); }

std::uint8_t tcpTwExtract() {
  TwTcpBuffers& b = *pTcpBuffers;
  if (!pCurTWTcpPort || b.read_position >= b.received) return 0;
  return pCurTWTcpPort->request[b.read_position++];
}

void tcpTwInsert(std::uint8_t byte) {
  TwTcpBuffers& b = *pTcpBuffers;
  if (b.insert_position < TW_TCP_REPLY_BYTES) b.reply[b.insert_position++] = byte;
}

bool tcpInsertWillOverflow(std::uint32_t n) { return pTcpBuffers->insert_position + n > TW_TCP_REPLY_BYTES; }

bool tcpDataAvailable(std::uint32_t n) { return pTcpBuffers->read_position + n <= pTcpBuffers->received; }

bool tcpCanTwExtractString(std::uint32_t capacity) {
  const TwTcpBuffers& b = *pTcpBuffers;
  if (!pCurTWTcpPort) return false;
  for (std::uint32_t k = b.read_position; k < b.received && k - b.read_position < capacity; ++k)
    if (pCurTWTcpPort->request[k] == 0) return true;
  return false;
}

std::uint16_t tcpCurrentPortRef() {
  return pCurTWTcpPort ? static_cast<std::uint16_t>(pCurTWTcpPort->socket + 4096) : 0;
}

bool tcpPortRefInUse(std::uint16_t ref) {
  for (const TWTcpPort& p : TWTcpPorts)
    if (p.in_use && static_cast<std::uint16_t>(p.socket + 4096) == ref) return true;
  return false;
}

std::uint32_t tcpOutputBufferSpace() { return TW_TCP_REPLY_BYTES - 3; }

std::uint32_t tcpMaxDataPacketBytes(std::uint32_t handle) {
  return TwapiDescriptorPtr && TwapiDescriptorPtr->GetDataPacketBytes ? TwapiDescriptorPtr->GetDataPacketBytes(handle)
                                                                      : 4;
}

const TwTransportOps kTcpOps = {
    tcpTwExtract,          tcpTwInsert,       tcpInsertWillOverflow, tcpDataAvailable,     tcpCanTwExtractString,
    tcpCurrentPortRef,     tcpPortRefInUse,   tcpOutputBufferSpace,  tcpMaxDataPacketBytes,
};

// Bytes waiting on the socket; negative when the count cannot be read.
int waiting_bytes(int socket) { return platform::net_bytes_waiting(socket); }

// The peer has closed its side (or the connection failed): nothing more can arrive.
bool peer_closed(int socket) { return platform::net_peer_closed(socket) != 0; }

// Milliseconds since `since`, either way round.
std::uint32_t ms_from(std::uint32_t since) {
  const std::uint32_t now = now_ms();
  return now >= since ? now - since : since - now;
}

// Sends what the session's socket takes now of its waiting replies. A failed
// connection drops them (write_failed).
void flush_unsent(int slot) {
  Unsent& u = unsent[slot];
  while (u.size > 0) {
    const int r = platform::net_send(TWTcpPorts[slot].socket, u.bytes + u.head, u.size);
    if (r == platform::kNetFailed) {
      write_failed = true;
      forget_unsent(slot);
      return;
    }
    if (r <= 0) return;
    u.head += static_cast<std::uint32_t>(r);
    u.size -= static_cast<std::uint32_t>(r);
    u.since_ms = now_ms();
  }
  u.head = 0;
}

// The peer left kUnsentBound bytes or more unread: the session waits.
bool replies_backed_up(int slot) { return unsent[slot].size >= kUnsentBound; }

// The peer has closed and nothing is left to send to it.
bool closed_and_sent(const TWTcpPort& p) { return unsent[slot_of(&p)].size == 0 && peer_closed(p.socket); }

void tcpInsertReplyHeader(std::uint8_t channel) {
  TwTcpBuffers& b = *pTcpBuffers;
  const std::uint16_t n = b.insert_position;
  const auto length = static_cast<std::uint16_t>(n - 3);
  b.reply[0] = channel;
  be_put16(b.reply + 1, length);
}

void tcpReplyChannelError(std::uint8_t code) {
  pCurTWTcpPort->last_error = code;
  pTcpBuffers->insert_position = 3;
  tcpInsertReplyHeader(static_cast<std::uint8_t>(code | pCurTWTcpPort->channel));
  TWtcpWrite();
}

void tcpReplyToConnectRequest() {
  TwCmd::Connect();
  pCurTWTcpPort->connected = 1;
  TwInsertUint16(TW_TCP_REQUEST_BYTES);
  TwInsertUint16(TW_TCP_REPLY_BYTES);
  tcpInsertReplyHeader(CHANNEL_TW_CONNECT);
  TWtcpWrite();
}

// The request area of the served session is cleared after every request.
void clear_request() {
  TwTcpBuffers& b = *pTcpBuffers;
  if (pCurTWTcpPort) std::memset(pCurTWTcpPort->request, 0, sizeof pCurTWTcpPort->request);
  b.read_position = 0;
  b.received = 0;
}

void refuse_frame(std::uint8_t code) {
  tcpReplyChannelError(code);
  tcpClearCurrentSocket();
}

}  // namespace

void tcpClearCurrentSocket() {
  if (pCurTWTcpPort) pCurTWTcpPort->pending_length = 0;
  pTcpBuffers->received = 0;
  pTcpBuffers->insert_position = 0;
}

std::int32_t ShutdownSocket(std::int32_t socket) { return platform::net_reset_close(socket); }

std::int32_t AddSocketToPortList(std::int32_t socket, std::uint32_t peer_address) {
  for (TWTcpPort& p : TWTcpPorts) {
    if (p.in_use) continue;
    std::memset(&p, 0, sizeof p);
    p.socket = socket;
    p.last_request_ms = now_ms();
    p.peer_address = peer_address;
    p.token_state = ChangeExcluded() ? TW_TOKEN_EXCLUDED : TW_TOKEN_ALLOWED;
    p.in_use = 1;
    TwDropDeferredReply(slot_of(&p));
    forget_unsent(slot_of(&p));
    return 1;
  }
  return 0;
}

std::int32_t runTcpListener() {
  // Loopback unless the loader was told to serve the network. A port that is
  // taken is tried again at the listener's poll until it binds, reported once.
  const platform::NetAddr address =
      platform::net_ipv4(platform::listen_address(), static_cast<std::uint16_t>(TW_TCP_PORT + TwTcpPortOffset));
  const int s = vxTcpListenRetry(address, 8, kListenRetryMs, TwReportListener);
  if (s < 0) return kListenerFailed;
  // The accept waits for a connection without holding the CPU; the shutdown of
  // the listener at stop ends the wait.
  listenerSocket = s;
  TWRun = 1;
  for (;;) {
    if (TWRun == 0) {
      ZTOS_SleepMillisec(10);
      continue;
    }
    platform::NetAddr peer{};
    const int c = platform::net_accept_wait(listenerSocket, &peer);
    if (c < 0) {
      ZTOS_SleepMillisec(10);
      continue;
    }
    // With every record taken, the newcomer waits two polls of the session
    // task once: a session whose peer has just closed is freed at its next poll.
    bool added = AddSocketToPortList(c, peer.addr) != 0;
    if (!added) {
      ZTOS_SleepMillisec(20);
      added = AddSocketToPortList(c, peer.addr) != 0;
    }
    if (added) {
      platform::net_set_nonblocking(c);
    } else {
      ShutdownSocket(c);
    }
  }
}

std::int32_t TWtcpRead() {
  TWTcpPort& p = *pCurTWTcpPort;
  TwTcpBuffers& b = *pTcpBuffers;
  int body_waiting = -1;  // known from the header's count, saving a second one
  if (p.pending_length == 0) {
    const int n = waiting_bytes(p.socket);
    if (n <= 2) {
      if (n < 0 || closed_and_sent(p)) FreeCurTcpSocket();
      return 0;
    }
    std::uint8_t header[3];
    frame_taken = true;
    if (platform::net_recvfrom(p.socket, header, sizeof header, nullptr) != static_cast<int>(sizeof header)) {
      tcpClearCurrentSocket();
      return 0;
    }
    b.read_position = 0;
    p.channel = header[0];
    const std::uint16_t length = be_get16(header + 1);
    if (p.channel > CHANNEL_TW_REQUEST) {
      refuse_frame(E_CHANNEL_NOT_SUPPORTED);
      return 0;
    }
    if (length == 0 || length > TW_TCP_REQUEST_BYTES) {
      refuse_frame(E_CHANNEL_MSG_TOO_LARGE);
      return 0;
    }
    p.pending_length = length;
    body_waiting = n - static_cast<int>(sizeof header);
  }

  const int n = body_waiting >= p.pending_length ? body_waiting : waiting_bytes(p.socket);
  if (n < 0) {
    tcpReplyChannelError(static_cast<std::uint8_t>(n));
    FreeCurTcpSocket();
    return 0;
  }
  if (n < p.pending_length) {
    if (closed_and_sent(p)) FreeCurTcpSocket();
    return 0;
  }
  int got = platform::net_recvfrom(p.socket, p.request, p.pending_length, nullptr);
  if (got >= 0 && got < p.pending_length) {
    const int more =
        platform::net_recvfrom(p.socket, p.request + got, static_cast<std::size_t>(p.pending_length - got), nullptr);
    if (more > 0) got += more;
  }
  if (got != p.pending_length) {
    refuse_frame(E_CHANNEL_MSG_INCOMPLETE);
    clear_request();
    return 0;
  }
  b.received = p.pending_length;
  p.pending_length = 0;
  b.insert_position = 3;

  if (p.channel == CHANNEL_TW_CONNECT) {
    if (!p.connected)
      tcpReplyToConnectRequest();
    else
      tcpReplyChannelError(E_CHANNEL_STATE);
    clear_request();
    return 0;
  }
  if (!p.connected) {
    tcpReplyChannelError(E_CHANNEL_STATE);
    clear_request();
    return 0;
  }
  b.read_position = 0;
  p.last_request_ms = now_ms();
  return b.received;
}

void TWtcpWrite() {
  TwTcpBuffers& b = *pTcpBuffers;
  const int slot = slot_of(pCurTWTcpPort);
  Unsent& u = unsent[slot];
  const std::uint32_t total = b.insert_position;
  b.insert_position = 0;
  flush_unsent(slot);
  if (write_failed) return;  // a connection that failed takes no more bytes
  std::uint32_t done = 0;
  if (u.size == 0) {
    const int r = platform::net_send(pCurTWTcpPort->socket, b.reply, total);
    if (r == platform::kNetFailed) {
      write_failed = true;
      return;
    }
    if (r > 0) done = static_cast<std::uint32_t>(r);
    if (done == total) return;
    u.since_ms = now_ms();  // the peer's wait begins
  }
  // The rest goes out at later polls. A whole reply that finds no room is
  // dropped (it never does while sessions past the bound are not served).
  const std::uint32_t rest = total - done;
  if (u.head + u.size + rest > kUnsentRoom) {
    std::memmove(u.bytes, u.bytes + u.head, u.size);
    u.head = 0;
  }
  if (u.size + rest > kUnsentRoom) return;
  std::memcpy(u.bytes + u.head + u.size, b.reply + done, rest);
  u.size += rest;
}

std::int32_t CurTcpPortExpired() {
  if (!pCurTWTcpPort || !pCurTWTcpPort->in_use) return 0;
  const std::uint32_t now = now_ms();
  const std::uint32_t last = pCurTWTcpPort->last_request_ms;
  const std::uint32_t idle = now >= last ? now - last : last - now;
  return idle > TW_TCP_EXPIRY_MS ? 1 : 0;
}

void FreeCurTcpSocket() {
  TWTcpPort* p = pCurTWTcpPort;
  if (!p || !p->in_use) return;
  TwDropDeferredReply(slot_of(p));
  forget_unsent(slot_of(p));
  ShutdownSocket(p->socket);
  p->connected = 0;
  p->last_request_ms = 0;
  p->access_level = 0;
  if (p->token_state == TW_TOKEN_HOLDER) AllowChangeForAll(1);
  p->token_state = TW_TOKEN_FREE;
  p->in_use = 0;
  p->socket = 0;
  tcpClearCurrentSocket();
  clear_request();
}

namespace {

// Serves the current session's next frame. False when the session has no more
// to be served in this poll: nothing complete is waiting, its reply waits for
// an account check or a save, or the session ended.
bool serve_frame(TWTcpPort& port, int slot, bool closed) {
  if (closed && write_failed) {
    FreeCurTcpSocket();
    return false;
  }
  // Its peer is not reading: its requests wait until it does.
  if (replies_backed_up(slot)) return false;
  frame_taken = false;
  const std::int32_t n = TWtcpRead();
  if (!port.in_use) return false;
  if (n < 1) {
    if (frame_taken && port.pending_length == 0) return true;  // a refused frame: the next one
    if ((closed && unsent[slot].size == 0) || CurTcpPortExpired()) FreeCurTcpSocket();
    return false;
  }
  TwDeferReplies(slot);
  ProcessRequest();
  const bool deferred = TwReplyDeferred();
  TwDeferReplies(-1);
  if (deferred) {
    // The reply follows when the check is done, at a later poll.
    pTcpBuffers->insert_position = 0;
    clear_request();
    return false;
  }
  tcpInsertReplyHeader(CHANNEL_TW_REQUEST);
  TWtcpWrite();
  clear_request();
  if (!port.in_use) return false;
  // Higher-priority work that became ready meanwhile runs first.
  platform::preempt_point();
  return true;
}

}  // namespace

namespace {

// Whether the session in `slot` takes its turns in this poll. A session whose
// account check or save runs is not served until the result is there (its later
// requests stay queued on the socket, in order); then that reply goes first. A
// peer that has closed gets what it left served now (a peer that closed only
// its sending side still reads the replies) and its session ends once they are
// out; a reply that cannot be sent ends it at once. A peer that closes while
// its account check runs, with nothing sent behind it, ends its session at
// once: the check is given up (its derivation ended), so that it does not hold
// the next session's check for the rest of its time. (Closing only its sending
// side, such a peer loses the check's reply; one that left requests behind the
// check keeps it, as they may need the login's level.)
bool admit(int slot) {
  TWTcpPort& port = TWTcpPorts[slot];
  if (!port.in_use) return false;
  pCurTWTcpPort = &port;
  write_failed = false;
  // Replies left unsent go first. A connection that failed, or a peer that has
  // taken none of them for the time-out, ends the session; a peer that left
  // too many unread is not served until it reads.
  if (unsent[slot].size > 0) {
    flush_unsent(slot);
    if (write_failed || (unsent[slot].size > 0 && ms_from(unsent[slot].since_ms) > TW_TCP_EXPIRY_MS)) {
      FreeCurTcpSocket();
      return false;
    }
    if (replies_backed_up(slot)) return false;
  }
  if (TwReplyPending(slot)) {
    if (!TwDeferredReplyReady(slot)) {
      if (TwAccountCheckPending(slot) && peer_closed(port.socket) && waiting_bytes(port.socket) <= 0)
        FreeCurTcpSocket();
      return false;
    }
    pTcpBuffers->insert_position = 3;
    TwPutDeferredReply(slot);
    tcpInsertReplyHeader(CHANNEL_TW_REQUEST);
    TWtcpWrite();
    port.last_request_ms = now_ms();
  }
  if (peer_closed(port.socket)) {
    while (serve_frame(port, slot, true)) {
    }
    return false;
  }
  return true;
}

}  // namespace

void tcpTwSlave() {
  if (TW_SLAVEpid == 0) return;
  TwInstallTransport(kTcpOps);
  pTcpSetTokenForAll = TcpSetTokenForAll;
  pTcpChangeExcluded = TcpChangeExcluded;
  const int first = first_served;
  first_served = (first_served + 1) % TW_TCP_PORTS;
  bool waiting[TW_TCP_PORTS] = {};  // to be served in turns
  for (int k = 0; k < TW_TCP_PORTS; ++k) {
    const int slot = (first + k) % TW_TCP_PORTS;
    waiting[slot] = admit(slot);
  }

  const ServingClock::time_point poll_end = ServingClock::now() + kPollServing;
  ServingClock::duration served[TW_TCP_PORTS] = {};
  const auto poll_open = [&] {
    return ServingClock::now() < poll_end || platform::ready_priority() >= kIdleCountPriority;
  };
  for (bool turn_open = true; turn_open && poll_open();) {
    turn_open = false;
    bool any = false;
    for (int k = 0; k < TW_TCP_PORTS; ++k) {
      const int slot = (first + k) % TW_TCP_PORTS;
      if (!waiting[slot]) continue;
      any = true;
      if (served[slot] >= kSessionTurn) continue;
      TWTcpPort& port = TWTcpPorts[slot];
      turn_open = true;
      // A stop may have ended the session while higher-priority work ran.
      if (!port.in_use) {
        waiting[slot] = false;
        continue;
      }
      pCurTWTcpPort = &port;
      write_failed = false;
      const ServingClock::time_point start = ServingClock::now();
      waiting[slot] = serve_frame(port, slot, false);
      served[slot] += ServingClock::now() - start;
    }
    // Every session still waiting has had its turn: the next turn begins, and
    // the sessions that had nothing waiting (or are new) take part again, so a
    // long poll keeps answering them within a turn.
    if (!turn_open && any) {
      for (auto& d : served) d = {};
      for (int k = 0; k < TW_TCP_PORTS; ++k) {
        const int slot = (first + k) % TW_TCP_PORTS;
        if (!waiting[slot]) waiting[slot] = admit(slot);
      }
      turn_open = true;
    }
  }
  pCurTWTcpPort = nullptr;
}

std::int32_t CloseAllSockets() {
  TWRun = 0;
  TwDropDeferredReplies();
  std::int32_t result = 0;
  if (listenerSocket >= 0) result = ShutdownSocket(listenerSocket);
  listenerSocket = -1;
  for (TWTcpPort& p : TWTcpPorts) {
    forget_unsent(slot_of(&p));
    if (!p.in_use) continue;
    result = ShutdownSocket(p.socket);
    p.in_use = 0;
    p.access_level = 0;
    p.token_state = TW_TOKEN_FREE;
    p.pending_length = 0;
    p.connected = 0;
  }
  return result;
}

void TcpSetTokenForAll(std::uint8_t state) {
  for (TWTcpPort& p : TWTcpPorts)
    if (p.in_use) p.token_state = state;
}

bool TcpChangeExcluded() {
  for (const TWTcpPort& p : TWTcpPorts)
    if (p.in_use && p.token_state == TW_TOKEN_HOLDER) return true;
  return false;
}
