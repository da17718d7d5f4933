/*
 * Polls the serial ports, carrying requests to the engine and replies back. The poll first matches
 * each record to its application's device number, then makes the live records current one after
 * another and runs TwReceive, ProcessRequest and TwSend on them. The transport functions find
 * their port through pCurSerialRecord, so they need a current record. Receiving and sending can
 * span several polls: transport.state and reply_pending tell the next poll where to go on.
 */
#include "service/TwSerial.h"

#include <cstring>

#include "platform/console.h"
#include "platform/ttyvxppc.h"
#include "platform/ztiodev.h"
#include "service/Tarnwick.h"
#include "service/TwApiClassic.h"
#include "service/TwSecurity.h"
#include "service/TwTrnspt.h"

static_assert(sizeof(TwSerialRecord) <= TW_SERIAL_RECORD_BYTES, "serial session record outgrew its block");

TwSerialRecord* pCurSerialRecord = nullptr;

namespace {

// The message being collected for the device (descriptor slots 27 and 29).
std::uint8_t sci_message[TW_PDU_BYTES];
// Filled by SciPutc and emptied by FlushMessage. All ports share this one message, so it must be
// flushed before another record becomes current, or its bytes would go to the wrong device.
std::uint16_t sci_count = 0;

// The records lie back to back in the block. Valid only with a non-null block, which the init and
// the poll check first.
TwSerialRecord* records() { return static_cast<TwSerialRecord*>(TWSerialPortBlock); }

// Does not check for null: callers must run between make_current(record) and
// make_current(nullptr).
TwSerialRecord& cur() { return *pCurSerialRecord; }

// A transfer on a transport that is not open is refused with error 2201.
bool transport_open(const TwSerialTransport& t) {
  if (t.open) return true;
  ExceptionResError(2201, 2);
  return false;
}

// The slot of a record's deferred replies (login checks and saves).
int reply_slot(const TwSerialRecord& r) { return TwSerialReplySlot(static_cast<int>(&r - records())); }

// Both pointers move together: the transport uses the whole record, while the session helpers see
// only its session part.
void make_current(TwSerialRecord* r) {
  pCurSerialRecord = r;
  pCurTWSerialPort = r ? &r->session : nullptr;
}

// Without a descriptor or slot function the answer is 254, the same as SciGetc gives when no byte
// is waiting.
std::uint8_t slot_getc(std::uint8_t* byte) {
  const TarnwickDescriptor* d = TwapiDescriptorPtr;
  return d && d->SciGetc ? d->SciGetc(byte) : 254;
}

std::uint8_t slot_putc(std::uint8_t byte) {
  const TarnwickDescriptor* d = TwapiDescriptorPtr;
  return d && d->SciPutc ? d->SciPutc(byte) : 254;
}

// ---- The engine's operations over the current record -----------------------------

std::uint8_t serialTwExtract() {
  InPdu& in = cur().in;
  if (in.position >= TW_PDU_BYTES) return 0;
  // The count stays at 0 once it is spent, though the position still moves on up to the end of the
  // buffer.
  if (in.remaining > 0) --in.remaining;
  return in.buffer[in.position++];
}

void serialTwInsert(std::uint8_t byte) { PduInsert(cur().out, byte); }

bool serialInsertWillOverflow(std::uint32_t n) { return PduInsertWillOverflow(cur().out, n); }

bool serialCanExtract(std::uint32_t n) { return cur().in.remaining >= n; }

// Looks for the terminating zero without consuming anything. With capacity 200 and 150 bytes
// remaining, only the first 128 are searched, so a zero at offset 128 is not found and the answer
// is false. An empty rest also gives false.
bool serialCanTwExtractString(std::uint32_t capacity) {
  const InPdu& in = cur().in;
  std::uint32_t n = capacity < in.remaining ? capacity : in.remaining;
  if (n > 128) n = 128;
  for (std::uint32_t k = 0; k < n; ++k)
    if (in.buffer[in.position + k] == 0) return true;
  return false;
}

std::uint16_t serialCurrentPortRef() { return cur().device; }

bool serialPortRefInUse(std::uint16_t ref) {
  for (std::int32_t k = 0; k < numSerialTWPorts; ++k)
    if (records()[k].active && records()[k].device == ref) return true;
  return false;
}

std::uint32_t serialOutputBufferSpace() { return 247; }

std::uint32_t serialMaxDataPacketBytes(std::uint32_t handle) {
  const TarnwickDescriptor* d = TwapiDescriptorPtr;
  const std::uint32_t bytes = d && d->GetDataPacketBytes ? d->GetDataPacketBytes(handle) : 0;
  return (2 * bytes + 1) & ~1u;
}

const TwTransportOps kSerialOps = {serialTwExtract,      serialTwInsert,       serialInsertWillOverflow,
                                   serialCanExtract,     serialCanTwExtractString, serialCurrentPortRef,
                                   serialPortRefInUse,   serialOutputBufferSpace, serialMaxDataPacketBytes};

// Binary frame mode, with the PDU start byte as the first byte a frame must
// have, and nothing left over from before.
void set_up_device(std::uint16_t device) {
  ZTIO_devControl(device, TTY_PROTOCOL, 2, 0);
  ZTIO_devControl(device, TTY_UNIT_ADDRESS, PDU_START, 0);
  ZTIO_devControl(device, TTY_FLUSH, 0, 0);
}

// A session that starts or changes device gets the excluded or the allowed state here, never the
// holder state.
std::uint8_t token_from_exclusion() { return ChangeExcluded() ? TW_TOKEN_EXCLUDED : TW_TOKEN_ALLOWED; }

void serialTarnwickOpenChannel() {
  TwSerialRecord& r = cur();
  if (!r.port_initialised) {
    ExceptionResError(2200, 5);
    return;
  }
  if (r.channel_open) {
    ExceptionResError(2200, 4);
    return;
  }
  r.reply_pending = 0;
  r.channel_open = 1;
}

// Only builds the reply in the output PDU; state 3 of TwReceive sends it.
void send_connect_reply(TwSerialRecord& r) {
  PduPrepare(r.out, 0, PDU_COMMAND_CONNECT);
  PduInsert(r.out, 1);
  PduInsert(r.out, 1);
  PduInsert(r.out, 0);
  PduInsert(r.out, 1);
  PduInsert(r.out, 0);
}

}  // namespace

// Claims the first inactive record and makes it current for the transport calls below. With no
// block or no free record it raises error 2200 and returns 255 before anything is changed.
std::uint8_t TarnwickInitSerialPort(std::int32_t* deviceNumberVariable, const std::uint16_t* parameters) {
  if (numSerialTWPorts <= 0 || !TWSerialPortBlock) {
    ExceptionResError(2200, 2);
    return 255;
  }
  TwSerialRecord* r = nullptr;
  for (std::int32_t k = 0; k < numSerialTWPorts && !r; ++k)
    if (!records()[k].active) r = &records()[k];
  if (!r) {
    ExceptionResError(2200, 2);
    return 255;
  }
  make_current(r);
  // A reply still pending from the record's earlier session is never sent.
  TwDropDeferredReply(reply_slot(*r));
  r->active = 1;
  r->session.token_state = token_from_exclusion();
  r->device = static_cast<std::uint16_t>(*deviceNumberVariable);
  r->device_variable = deviceNumberVariable;
  std::uint8_t answer = 0;
  if (!r->port_initialised) {
    set_up_device(r->device);
    // The order matters: TwTransportOpen refuses a transport whose address TwTransportInit has not
    // set.
    if (TwTransportInit(static_cast<std::uint8_t>(parameters[1])) != 0 ||
        TwTransportOpen(TwCmd::Connect) != 0) {
      answer = 255;
    } else {
      InPduOpen(r->in, r->input, slot_getc);
      OutPduOpen(r->out, r->output, slot_putc, TwCmd::FlushMessage);
      r->port_initialised = 1;
    }
  }
  if (answer == 0) serialTarnwickOpenChannel();
  pSerialTwSlave = serialTwSlave;
  make_current(nullptr);
  return answer;
}

void serialTwSlave() {
  if (TW_SLAVEpid == 0) {
    platform::console_printf("ERROR:  Attempt to run Serial TW Slave process after it was closed!\n");
    return;
  }
  if (numSerialTWPorts <= 0 || !TWSerialPortBlock) return;
  bool any_active = false;
  for (std::int32_t k = 0; k < numSerialTWPorts; ++k) {
    TwSerialRecord& r = records()[k];
    if (!r.device_variable || *r.device_variable == 0) {
      // The token is given back before the session is cleared, since the clearing erases the state
      // that shows this session held it.
      if (r.session.token_state == TW_TOKEN_HOLDER) AllowChangeForAll(1);
      // The session ends: a login check or save it waits for answers nobody.
      if (r.reply_pending && TwReplyPending(reply_slot(r))) {
        TwDropDeferredReply(reply_slot(r));
        r.reply_pending = 0;
      }
      r.session = {};
      // With 0 here, a later non-zero device number counts as a change, so the device is set up
      // again and the token state taken afresh.
      r.device = 0;
      r.active = 0;
      continue;
    }
    r.active = 1;
    any_active = true;
    if (*r.device_variable != r.device) {
      r.device = static_cast<std::uint16_t>(*r.device_variable);
      set_up_device(r.device);
      r.session.token_state = token_from_exclusion();
    }
  }
  if (!any_active) return;
  TwInstallTransport(kSerialOps);
  pSerialSetTokenForAll = SerialSetTokenForAll;
  pSerialChangeExcluded = SerialChangeExcluded;
  for (std::int32_t k = 0; k < numSerialTWPorts; ++k) {
    TwSerialRecord& r = records()[k];
    if (!r.active || !r.port_initialised) continue;
    make_current(&r);
    const int slot = reply_slot(r);
    if (r.reply_pending && TwReplyPending(slot)) {
      // A login check or a save runs beside the service task: the reply goes
      // out at the poll after its result, and until then nothing more of the
      // port is read (what the tool sends meanwhile waits in the device).
      if (!TwDeferredReplyReady(slot)) continue;
      TwPutDeferredReply(slot);
    } else if (!r.reply_pending && TwReceive() == 1) {
      r.reply_pending = 1;
      bool deferred = false;
      // A request without payload skips the engine and is answered with the empty reply TwReceive
      // prepared.
      if (r.in.remaining >= 1) {
        TwDeferReplies(slot);
        ProcessRequest();
        deferred = TwReplyDeferred();
        TwDeferReplies(-1);
      }
      // Like a TCP session's request area, the request (a login's password
      // among others) does not stay behind once it is served.
      std::memset(r.input, 0, sizeof r.input);
      if (deferred) {
        // The reply is put at a later poll, on an empty reply of this sequence.
        PduPrepare(r.out, r.transport.sequence, 0);
        continue;
      }
    }
    // An unfinished send leaves reply_pending set, so the next poll goes on sending and reads no
    // new request over the reply.
    if (r.reply_pending && TwSend() == 1) r.reply_pending = 0;
  }
  // The session helpers look at the serial session first; a pointer left set would give a TCP
  // session this port's access level and token state.
  make_current(nullptr);
}

std::uint8_t TwTransportInit(std::uint8_t address) {
  if (address > 15) {
    ExceptionResError(2201, 7);
    return 255;
  }
  cur().transport.address = address;
  cur().transport.initialised = 1;
  return 0;
}

std::int32_t TwTransportOpen(void (*connect)()) {
  TwSerialTransport& t = cur().transport;
  if (!t.initialised) {
    ExceptionResError(2201, 5);
    return -1;
  }
  if (t.open) {
    ExceptionResError(2201, 4);
    return -1;
  }
  // Opening starts unconnected, so requests are dropped until a connect request arrives.
  t.connect = connect;
  t.sequence = 0;
  t.state = 0;
  t.open = 1;
  t.connected = 0;
  return 0;
}

// The address and the initialised mark stay, so the transport can be opened again without
// TwTransportInit.
std::int32_t TwTransportClose() {
  TwSerialTransport& t = cur().transport;
  if (!transport_open(t)) return -1;
  t.open = 0;
  return 0;
}

// Returns 1 only for a new request, with an empty reply already prepared. Repeats and connects are
// handled inside the loop; 0 means that the current state must be resumed at a later call.
std::int32_t TwReceive() {
  TwSerialRecord& r = cur();
  TwSerialTransport& t = r.transport;
  if (!transport_open(t)) return 0;
  for (;;) {
    switch (t.state) {
      case 0:
        if (PduReceive(r.in) != 1) return 0;
        t.state = 1;
        break;
      case 1:
        // Set first, so that each plain break below drops the PDU and returns to receiving.
        t.state = 0;
        if (!IsAddressedToMe(r.in, t.address)) break;
        if (IsConnectRequest(r.in)) {
          if (r.in.remaining >= 3) break;
          if (t.connect) t.connect();
          send_connect_reply(r);
          t.connected = 1;
          t.connect_addressed = IsAddressed(r.in) ? 1 : 0;
          t.state = 3;
          break;
        }
        if (!t.connected || (IsAddressed(r.in) ? 1 : 0) != t.connect_addressed) break;
        // After a connect, sequence 1 is expected, so a request with 1 is new. Once its reply is
        // sent, TwSend flips the value to 0; the same request arriving again with 1 no longer
        // matches and goes to state 2, which sends the reply still held in r.out.
        if (GetSequenceNumber(r.in) == t.sequence) {
          PduPrepare(r.out, t.sequence, 0);
          return 1;
        }
        t.state = 2;
        break;
      case 2:
        if (PduSend(r.out) != 1) return 0;
        t.state = 0;
        break;
      case 3:
        if (PduSend(r.out) != 1) return 0;
        // Set only once the connect reply is out.
        t.sequence = 1;
        t.state = 0;
        break;
      default: t.state = 0; break;
    }
  }
}

std::int32_t TwSend() {
  TwSerialRecord& r = cur();
  TwSerialTransport& t = r.transport;
  if (!transport_open(t)) return 0;
  if (PduSend(r.out) != 1) return 0;
  // Flipped only after the whole reply is sent, because the reply carries the request's number.
  t.sequence = static_cast<std::uint8_t>(1 - t.sequence);
  return 1;
}

std::uint8_t SciPutc(std::uint8_t byte) {
  // One framed message never exceeds the buffer; a byte beyond it is dropped.
  if (sci_count < TW_PDU_BYTES) sci_message[sci_count++] = byte;
  return 0;
}

std::uint8_t SciGetc(std::uint8_t* byte) {
  if (!pCurSerialRecord) return 254;
  const std::int32_t dev = cur().device;
  std::int32_t waiting = 0;
  // Asking for the count first keeps ZTIO_devGetc from being called on an empty device.
  if (ZTIO_devControl(dev, TTY_BYTES_WAITING, reinterpret_cast<std::intptr_t>(&waiting), 0) != 0 || waiting <= 0)
    return 254;
  // A result above 0xFF is not a byte and leaves *byte untouched.
  const std::uint32_t ch = ZTIO_devGetc(dev);
  if (ch > 0xFF) return 254;
  *byte = static_cast<std::uint8_t>(ch);
  return 0;
}

void FlushMessage() {
  if (sci_count > 0 && pCurSerialRecord) ZTIO_devWrite(cur().device, sci_message, sci_count);
  // Reset even when nothing was written, so that a message without a current record is dropped and
  // cannot run into the next one.
  sci_count = 0;
}

// Sets every active record, a holder's included; inactive ones keep their state.
void SerialSetTokenForAll(std::uint8_t state) {
  for (std::int32_t k = 0; k < numSerialTWPorts; ++k)
    if (records()[k].active) records()[k].session.token_state = state;
}

// The session being served counts too: true also when it holds the token itself.
bool SerialChangeExcluded() {
  for (std::int32_t k = 0; k < numSerialTWPorts; ++k)
    if (records()[k].active && records()[k].session.token_state == TW_TOKEN_HOLDER) return true;
  return false;
}
