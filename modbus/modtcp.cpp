// Modbus TCP transports.
#include "modbus/modtcp.h"

#include <algorithm>
#include <cstring>

#include "platform/net.h"
#include "modbus/moddev.h"
#include "modbus/modread.h"
#include "modbus/modutil.h"
#include "platform/vxwsock2.h"
#include "platform/ztiodev.h"
#include "platform/ztosleep.h"

std::uint8_t Tcp502Buf[kTcp502BufSize];
std::int32_t Tcp502ct = 0;

ModbusDescriptor ModbusClassicDescriptor{ZTtcp_server_modread, ZTtcp_client_modread, ZTtcp_server_modwrite,
                                         ZTtcp_client_modwrite};
ModbusDescriptor* ModbusDescriptorPtr = &ModbusClassicDescriptor;

namespace {

constexpr int kServerWaits = 201;
constexpr std::uint32_t kNoConnectionMs = 200;
constexpr std::uint32_t kServerStepMs = 5;
constexpr std::uint32_t kOtherSlotMs = 200;
constexpr std::uint32_t kShutdownPauseMs = 200;
constexpr int kConnectAttempts = 202;
constexpr std::uint32_t kConnectStepMs = 100;
constexpr std::uint32_t kMissingReadMs = 1000;

const DeviceEntry* entry_of(std::int32_t dev) { return dev >= 0 && dev < ndevs ? &devtab[dev] : nullptr; }

bool own_slot(std::int32_t dev) {
  const DeviceEntry* e = entry_of(dev);
  return e && dev_slot(e) == CpuSlot;
}

SockParams* params_of(std::int32_t dev) {
  const DeviceEntry* e = entry_of(dev);
  return e && e->control_block ? static_cast<SockParams*>(*e->control_block) : nullptr;
}

std::int32_t* status_word(std::int32_t dev) {
  const DeviceEntry* e = entry_of(dev);
  return e ? dev_status(e) : nullptr;
}

void set_status_word(std::int32_t dev, std::int32_t value) {
  if (std::int32_t* w = status_word(dev)) *w = value;
}

// Takes the socket out of the device before it is reset and closed, so that
// no task can reach a descriptor number the system has handed on.
void drop_socket(SockParams* p) {
  if (!p) return;
  const std::int32_t fd = p->socket;
  p->socket = -1;
  if (fd >= 0) platform::net_reset_close(fd);
}

void close_connection(std::int32_t dev) {
  drop_socket(params_of(dev));
  set_status_word(dev, SOCK_NO_SOCKET);
}

enum class Received { frame, device_result, malformed };

// Receives one whole MBAP frame from the device into msg. The device delivers
// the header and then as many bytes as its length field announces, never more
// than the buffer holds; a header that is not Modbus (protocol identifier other
// than 0, length below 2 or above 254) is refused, so nothing is ever copied
// past the message's frame.
Received receive_frame(std::int32_t dev, ModbusMessage* msg) {
  std::uint8_t buf[kTcp502BufSize];
  std::int32_t peer_length = kModPeerSize;
  const std::uint32_t r = ModDevRecvfrom(dev, buf, kTcp502BufSize, 0, msg->peer, &peer_length);
  if (ZTSetModStatusValue(r, msg) == -1) return Received::device_result;
  if (r < static_cast<std::uint32_t>(kMbapHeaderSize + kMbapMinLength) ||
      r > static_cast<std::uint32_t>(kMbapHeaderSize + kMbapMaxLength) || !ModMbapHeaderValid(buf) ||
      ModGet16(buf + 4) != r - kMbapHeaderSize) {
    msg->status = kModDeviceError;
    return Received::malformed;
  }
  std::memcpy(msg->header, buf, kMbapHeaderSize);
  msg->length = r - kMbapHeaderSize;
  std::memcpy(msg->frame, buf + kMbapHeaderSize, msg->length);
  msg->status = kModReceived;
  return Received::frame;
}

// The request the listener read from the connection it handed over.
void take_handed_request(std::int32_t dev, ModbusMessage* msg) {
  const std::int32_t n = Tcp502ct - kMbapHeaderSize;
  if (n < kMbapMinLength || n > kMbapMaxLength) {
    close_connection(dev);
    msg->status = kModDeviceError;
    return;
  }
  std::memcpy(msg->header, Tcp502Buf, kMbapHeaderSize);
  std::memcpy(msg->frame, Tcp502Buf + kMbapHeaderSize, static_cast<std::size_t>(n));
  msg->length = static_cast<std::uint32_t>(n);
  set_status_word(dev, kTcpServing);
  msg->status = kModReceived;
}

// Sends the frame behind an MBAP header whose first five bytes are given.
void send_frame(std::int32_t dev, ModbusMessage* msg, const std::uint8_t* head) {
  std::uint8_t out[kMbapHeaderSize + kModFrameSize];
  const std::uint32_t n = std::min<std::uint32_t>(msg->length, kModFrameSize);
  std::memcpy(out, head, kMbapHeaderSize - 1);
  out[kMbapHeaderSize - 1] = static_cast<std::uint8_t>(n);
  std::memcpy(out + kMbapHeaderSize, msg->frame, n);
  ModDevSendto(dev, out, static_cast<std::int32_t>(n) + kMbapHeaderSize, 0, msg->peer, kModPeerSize);
}

// A new client socket for the device: non-blocking, without send delay and
// with its address reusable; status word 8.
bool open_client_socket(std::int32_t dev) {
  SockParams* p = params_of(dev);
  if (!p) return false;
  drop_socket(p);
  const int fd = platform::net_tcp_socket();
  if (fd < 0) return false;
  if (platform::net_set_nonblocking(fd) != 0 || platform::net_set_nodelay(fd) != 0 || platform::net_set_reuse(fd) != 0) {
    platform::net_close(fd);
    return false;
  }
  p->socket = fd;
  set_status_word(dev, SOCK_CONNECTING);
  return true;
}

// Connects the device's socket to port 502 of its peer address: status word
// 10, or 12 and the socket closed after the last attempt.
bool connect_client(std::int32_t dev) {
  SockParams* p = params_of(dev);
  if (!p) return false;
  const platform::NetAddr dest = platform::net_ipv4(PentEthPortIP[dev], kModTcpDevicePort);
  for (int attempt = 0; attempt < kConnectAttempts && p->socket >= 0; ++attempt) {
    platform::net_connect(p->socket, dest);
    platform::NetAddr peer;
    if (platform::net_peer_address(p->socket, &peer) == 0) {
      set_status_word(dev, SOCK_CONNECTED);
      return true;
    }
    ZTOS_SleepMillisec(kConnectStepMs);
  }
  close_connection(dev);
  return false;
}

}  // namespace

bool ModMbapHeaderValid(const std::uint8_t* header) {
  const std::uint16_t length = ModGet16(header + 4);
  return ModGet16(header + 2) == 0 && length >= kMbapMinLength && length <= kMbapMaxLength;
}

void MOD_ShutdownTCPSocket(std::int32_t device, std::int32_t wait) {
  if (ModDevKind(device) != static_cast<std::uint8_t>(DEV_KIND_TCP_LINK)) return;
  close_connection(device);
  if (wait == 1) ZTOS_SleepMillisec(kShutdownPauseMs);
}

void ZTtcp_server_modread(std::int32_t device, ModbusMessage* msg) {
  if (!own_slot(device)) {
    close_connection(device);
    ZTOS_SleepMillisec(kOtherSlotMs);
    msg->status = kModNothing;
    return;
  }
  for (int i = 0; i < kServerWaits; ++i) {
    const std::int32_t* w = status_word(device);
    const std::int32_t state = w ? *w : SOCK_NO_SOCKET;
    if (state == kTcpServing) {
      if (receive_frame(device, msg) != Received::frame) close_connection(device);
      return;
    }
    if (state == SOCK_ACCEPTED) return take_handed_request(device, msg);
    if (state == SOCK_NO_SOCKET)
      ZTOS_SleepMillisec(kNoConnectionMs);
    else
      close_connection(device);
    ZTOS_SleepMillisec(kServerStepMs);
  }
  msg->status = kModTimeOut;
}

void ZTtcp_server_modwrite(std::int32_t device, ModbusMessage* msg) { send_frame(device, msg, msg->header); }

void ZTtcp_client_modwrite(std::int32_t device, ModbusMessage* msg) {
  if (!own_slot(device)) {
    close_connection(device);
    msg->status = kModNothing;
    return;
  }
  const std::int32_t* w = status_word(device);
  if (!w) return;
  switch (*w) {
    case SOCK_CONNECTED: break;
    case SOCK_NO_SOCKET:
      if (!open_client_socket(device)) return;
      [[fallthrough]];
    case SOCK_CONNECTING:
      if (!connect_client(device)) return;
      break;
    default: return;
  }
  static constexpr std::uint8_t kRequestHead[kMbapHeaderSize - 1] = {0, 0, 0, 0, 0};
  send_frame(device, msg, kRequestHead);
}

void ZTtcp_client_modread(std::int32_t device, ModbusMessage* msg) {
  if (!own_slot(device)) {
    close_connection(device);
    msg->status = kModNothing;
    return;
  }
  const SockParams* p = params_of(device);
  if (p && p->socket < 0) {
    msg->status = kModTimeOut;
    return;
  }
  // A reply whose header cannot be followed leaves the stream out of step: the
  // connection goes, and the master connects again for its next request.
  if (receive_frame(device, msg) == Received::malformed) close_connection(device);
}

namespace {

void read_through(ModReader read, std::int32_t device, ModbusMessage* msg) {
  if (read) return read(device, msg);
  ZTOS_SleepMillisec(kMissingReadMs);
  msg->status = kModNothing;
}

void write_through(ModWriter write, std::int32_t device, ModbusMessage* msg) {
  if (write) write(device, msg);
}

}  // namespace

void tcp_server_modread(std::int32_t device, ModbusMessage* msg) {
  read_through(ModbusDescriptorPtr ? ModbusDescriptorPtr->server_read : nullptr, device, msg);
}

void tcp_client_modread(std::int32_t device, ModbusMessage* msg) {
  read_through(ModbusDescriptorPtr ? ModbusDescriptorPtr->client_read : nullptr, device, msg);
}

void tcp_server_modwrite(std::int32_t device, ModbusMessage* msg) {
  write_through(ModbusDescriptorPtr ? ModbusDescriptorPtr->server_write : nullptr, device, msg);
}

void tcp_client_modwrite(std::int32_t device, ModbusMessage* msg) {
  write_through(ModbusDescriptorPtr ? ModbusDescriptorPtr->client_write : nullptr, device, msg);
}
