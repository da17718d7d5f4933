// Fuzz target: a whole service-protocol session, from the bytes a tool sends
// to the replies it reads, with the linked service application behind the
// request server.
// * TCP: a session record on one end of a local socket pair, as the listener
//   adds it; the test writes to the other end and runs the "TW_SLAVE" poll
//   (frame header, connect, refused frames, pipelining, a peer that closes).
// * Serial: one serial session record on an in-memory line, run by the serial
//   poll (PDU framing, addressing, connect, sequence numbers and repeats).
//
// Input: a first byte (bit 0: 0 TCP, 1 serial; TCP bit 1: the session is the
// front-panel display's; serial bits 4-7: the port's own slave address), then chunks [flags][n][n bytes] that go on the line in turn:
// * flags bit 7: run one poll after the chunk (and read what came back);
// * TCP, flags bit 0: the bytes are framed with a header [channel = bits 1-2]
//   [u16 length = n]; bit 4: n counts in fours (frames up to 1020 bytes);
// * serial, flags bit 0: the bytes (control byte first) are framed as a PDU
//   with its CRC and stuffing; bit 1: with the address byte bits 4-7 of the
//   input's first byte; bit 2: the CRC is spoiled.
// Without bit 0 the bytes go on the line as they are. After the last chunk the
// polls run until the line is served; the TCP peer then closes its side.
//
// Checked: every reply is a whole frame (TCP: its header's length, at most
// the reply buffer; serial: a PDU with a good CRC, at most 256 bytes on the
// line, one per written message), and a TCP session whose peer closed is
// freed in the next poll with its request area cleared.
#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <vector>

#include "../service/mem_transport.h"
#include "host/net.h"
#include "service/InPdu.h"
#include "service/OutPdu.h"
#include "service/Tarnwick.h"
#include "service/TwApiClassic.h"
#include "service/TwSerial.h"
#include "service/TwSessions.h"
#include "service/TwTcp.h"
#include "service/crc16.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

[[noreturn]] void fault() { __builtin_trap(); }

// Set up at the first input, once every static of the program is constructed.
void set_up_once() {
  static const bool ready = [] {
    memtw::setup();
    TW_SLAVEpid = 1;  // the polls run only while the service process exists
    return true;
  }();
  (void)ready;
}

// The input cut into chunks.
struct Chunk {
  std::uint8_t flags;
  Bytes bytes;
};
std::vector<Chunk> chunks_of(const std::uint8_t* data, std::size_t size, bool fours) {
  std::vector<Chunk> out;
  std::size_t at = 0;
  while (at + 2 <= size && out.size() < 256) {
    const std::uint8_t flags = data[at];
    std::size_t n = data[at + 1];
    if (fours && (flags & 0x10)) n *= 4;
    at += 2;
    if (n > size - at) n = size - at;
    out.push_back({flags, Bytes(data + at, data + at + n)});
    at += n;
  }
  return out;
}

// ---- TCP ---------------------------------------------------------------------

// Reads what the session sent and checks that it is whole frames.
void read_tcp_replies(int fd, Bytes& pending) {
  std::uint8_t buffer[8192];
  for (;;) {
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
    if (n <= 0) break;
    pending.insert(pending.end(), buffer, buffer + n);
  }
  std::size_t at = 0;
  while (pending.size() - at >= 3) {
    const std::size_t length = static_cast<std::size_t>(pending[at + 1]) << 8 | pending[at + 2];
    if (length > TW_TCP_REPLY_BYTES - 3u) fault();
    if (pending.size() - at < 3 + length) break;
    at += 3 + length;
  }
  pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(at));
}

void run_tcp(const std::uint8_t* data, std::size_t size, bool local_display) {
  int pair[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM, 0, pair) != 0) fault();
  for (TWTcpPort& p : TWTcpPorts) std::memset(&p, 0, sizeof p);
  pCurTWTcpPort = nullptr;
  // The front-panel display's own session, or a tool elsewhere on the plant
  // network (an address only: nothing is sent to it).
  const std::uint32_t peer = htonl(local_display ? TW_LOCAL_DISPLAY_PEER : 0x0A000002u);
  if (AddSocketToPortList(pair[0], peer) != 1) fault();
  TWTcpPort& port = TWTcpPorts[0];
  host::net_set_nonblocking(pair[0]);
  const int tool = pair[1];
  Bytes replies;
  auto poll = [&] {
    tcpTwSlave();
    read_tcp_replies(tool, replies);
  };
  auto waiting = [&] { return port.in_use ? host::net_bytes_waiting(port.socket) : 0; };

  for (const Chunk& c : chunks_of(data, size, true)) {
    Bytes wire;
    if (c.flags & 1) {
      wire = {static_cast<std::uint8_t>((c.flags >> 1) & 3), static_cast<std::uint8_t>(c.bytes.size() >> 8),
              static_cast<std::uint8_t>(c.bytes.size())};
    }
    wire.insert(wire.end(), c.bytes.begin(), c.bytes.end());
    if (!wire.empty() && ::send(tool, wire.data(), wire.size(), MSG_DONTWAIT | MSG_NOSIGNAL) !=
                             static_cast<ssize_t>(wire.size()))
      break;
    if (c.flags & 0x80) poll();
    if (!port.in_use) break;
  }
  // Served until no whole frame is left (a poll serves for at most 10 ms).
  for (int polls = 0; port.in_use && polls < 1200; ++polls) {
    const int before = waiting();
    poll();
    if (waiting() == before) break;
  }
  // The tool closes its side: what it left is served and the session ends.
  ::shutdown(tool, SHUT_WR);
  if (port.in_use) poll();
  if (port.in_use) fault();  // a session whose peer closed outlived the poll
  for (std::uint8_t b : port.request)
    if (b != 0) fault();  // a request stayed behind in a freed session
  ::close(tool);
  pCurTWTcpPort = nullptr;
}

// ---- Serial ------------------------------------------------------------------

std::deque<std::uint8_t> line_in;  // bytes the tool sent, not yet taken
Bytes line_out;                    // bytes the session put on the line
int messages = 0;                  // messages written

std::uint8_t line_getc(std::uint8_t* byte) {
  if (line_in.empty()) return 254;
  *byte = line_in.front();
  line_in.pop_front();
  return 0;
}
std::uint8_t line_putc(std::uint8_t byte) {
  line_out.push_back(byte);
  return 0;
}
void line_flush() { ++messages; }

void put_stuffed(Bytes& out, std::uint8_t byte) {
  if (PduNeedsStuffing(byte)) {
    out.push_back(PDU_ESCAPE);
    out.push_back(byte ^ 0x20);
  } else {
    out.push_back(byte);
  }
}

// A PDU as a tool frames it: control byte and payload from the chunk.
Bytes framed_pdu(const Chunk& c, std::uint8_t address) {
  Bytes body;
  if (c.bytes.empty()) return body;
  body.push_back(c.bytes[0]);
  if (c.flags & 2) body.push_back(address);
  body.insert(body.end(), c.bytes.begin() + 1, c.bytes.end());
  std::uint16_t crc = 0xFFFF;
  for (std::uint8_t b : body) crc = Crc16RevNext(crc, b);
  if (c.flags & 4) crc ^= 0x5A5A;
  Bytes out{PDU_START};
  for (std::uint8_t b : body) put_stuffed(out, b);
  out.push_back(PDU_END);
  put_stuffed(out, static_cast<std::uint8_t>(crc >> 8));
  put_stuffed(out, static_cast<std::uint8_t>(crc));
  return out;
}

// The replies on the line are whole PDUs with good CRCs, one per message, each
// at most 256 bytes on the line.
const Bytes* decode_line = nullptr;
std::size_t decode_pos = 0;
std::uint8_t decode_getc(std::uint8_t* byte) {
  if (decode_pos >= decode_line->size()) return 254;
  *byte = (*decode_line)[decode_pos++];
  return 0;
}
void check_serial_replies() {
  decode_line = &line_out;
  decode_pos = 0;
  std::uint8_t buffer[TW_PDU_BYTES];
  InPdu pdu{};
  InPduOpen(pdu, buffer, decode_getc);
  int whole = 0;
  std::size_t start = 0;
  while (decode_pos < line_out.size()) {
    if (PduReceive(pdu) != 1) continue;
    if (decode_pos - start > 256) fault();
    if (pdu.remaining > TW_PDU_BYTES) fault();
    start = decode_pos;
    ++whole;
    InPduOpen(pdu, buffer, decode_getc);
  }
  if (start != line_out.size() || whole != messages) fault();  // a reply that does not decode
}

TwSerialRecord serial_record;
std::int32_t serial_device = 1;

void run_serial(const std::uint8_t* data, std::size_t size) {
  const auto address = static_cast<std::uint8_t>(data[0] >> 4);
  // One port, as its initialisation leaves it: transport open, channel open.
  TwSerialRecord& r = serial_record;
  std::memset(&r, 0, sizeof r);
  TWSerialPortBlock = &r;
  numSerialTWPorts = 1;
  r.active = 1;
  r.device = 1;
  r.device_variable = &serial_device;
  r.session.token_state = TW_TOKEN_ALLOWED;
  pCurSerialRecord = &r;
  if (TwTransportInit(address) != 0 || TwTransportOpen(TwCmd::Connect) != 0) fault();
  InPduOpen(r.in, r.input, line_getc);
  OutPduOpen(r.out, r.output, line_putc, line_flush);
  r.port_initialised = 1;
  r.channel_open = 1;
  pCurSerialRecord = nullptr;
  line_in.clear();
  line_out.clear();
  messages = 0;

  for (const Chunk& c : chunks_of(data + 1, size - 1, false)) {
    const Bytes wire = (c.flags & 1) ? framed_pdu(c, address) : c.bytes;
    line_in.insert(line_in.end(), wire.begin(), wire.end());
    if (c.flags & 0x80) serialTwSlave();
  }
  // One request is served per poll: polled until the line is taken and
  // nothing is left to send.
  for (int polls = 0; polls < 600; ++polls) {
    const std::size_t before = line_in.size() + line_out.size();
    serialTwSlave();
    if (line_in.empty() && line_in.size() + line_out.size() == before) break;
  }
  check_serial_replies();
  // Every port's session ends with the line's device.
  serial_device = 0;
  serialTwSlave();
  serial_device = 1;
  TWSerialPortBlock = nullptr;
  numSerialTWPorts = 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  set_up_once();
  if (data[0] & 1)
    run_serial(data, size);
  else
    run_tcp(data + 1, size - 1, (data[0] & 2) != 0);
  return 0;
}
