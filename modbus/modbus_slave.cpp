// Request-serving core of a slave port.
#include "modbus/modbus_slave.h"

#include <cmath>
#include <limits>

#include "modbus/modbus_support.h"
#include "modbus/modutil.h"
#include "platform/numeric.h"

namespace {

constexpr std::uint32_t kPauseAfterError = 100;
constexpr std::uint32_t kPauseNothing = 1000;
constexpr std::int32_t kMismatchesBeforeClose = 9;

void exception(ModSlaveState* s, ModbusMessage* msg, std::int32_t code) {
  set_error_exception(s->port.error_counter, s->port.last_error, code, s->port.instance);
  msg->frame[1] = static_cast<std::uint8_t>(msg->frame[1] | 0x80);
  msg->frame[2] = static_cast<std::uint8_t>(code);
  msg->length = 3;
}

bool index_in(std::int32_t index, std::int32_t count) { return index >= 0 && index < count; }

// A read of coils or discrete inputs (`fetch` fetchdig) or of registers
// (fetchreg): the start must lie in the table and the quantity within the
// link's limit for its kind; the answer carries its byte count in byte 2.
template <class Table, class Fetch>
void read_table(ModSlaveState* s, ModbusMessage* msg, const Table& t, std::int32_t index, std::int32_t quantity,
                std::int32_t limit, Fetch fetch) {
  if (!index_in(index, t.count)) return exception(s, msg, kModIllegalAddress);
  if (quantity > limit) return exception(s, msg, kModIllegalValue);
  const std::int32_t n = fetch(t.table + index, quantity, msg->frame + 3, t.count - index);
  msg->frame[2] = static_cast<std::uint8_t>(n);
  msg->length = static_cast<std::uint32_t>(n + 3);
}

void read_bits(ModSlaveState* s, ModbusMessage* msg, const ModbusBitTable& t, std::int32_t index,
               std::int32_t quantity) {
  read_table(s, msg, t, index, quantity, s->link.bit_limit, fetchdig);
}

void read_registers(ModSlaveState* s, ModbusMessage* msg, const ModbusRegTable& t, std::int32_t index,
                    std::int32_t quantity) {
  read_table(s, msg, t, index, quantity, s->link.reg_limit, fetchreg);
}

void write_coil(ModSlaveState* s, ModbusMessage* msg, std::int32_t index, std::uint16_t value) {
  const ModbusBitTable& t = s->port.bw;
  if (*s->port.coil_write_enable != 1u) return;
  if (!index_in(index, t.count)) return exception(s, msg, kModIllegalAddress);
  if (value != 0xFF00 && value != 0x0000) return exception(s, msg, kModIllegalValue);
  const std::uint32_t on = value == 0xFF00 ? 1u : 0u;
  if (ModOffer(kModMsgElement, static_cast<std::uint32_t>(s->port.instance), 0x50000u + on,
               static_cast<std::uint32_t>(index)))
    t.table[index] = on;
}

void write_register(ModSlaveState* s, ModbusMessage* msg, std::int32_t index) {
  const ModbusRegTable& t = s->port.aw;
  if (*s->port.register_write_enable != 1u) return;
  if (!index_in(index, t.count)) return exception(s, msg, kModIllegalAddress);
  storereg(t.table + index, 1, msg->frame + 4, s->port.instance, index, s->force);
}

// Functions 15 and 16: the quantity must lie within 1 and the write limit and
// the data received from byte 7 on must hold all it needs. The byte-count
// field (byte 6) is not compared: the data are taken from the frame as received.
bool write_fields_valid(const ModbusMessage* msg, std::int32_t quantity, std::int32_t limit,
                        std::int32_t bytes_needed) {
  return quantity >= 1 && quantity <= limit &&
         msg->length >= 7u + static_cast<std::uint32_t>(bytes_needed);
}

void write_coils(ModSlaveState* s, ModbusMessage* msg, std::int32_t index, std::int32_t quantity) {
  const ModbusBitTable& t = s->port.bw;
  if (index < 0 || index + quantity > t.count) return exception(s, msg, kModIllegalAddress);
  if (!write_fields_valid(msg, quantity, kModWriteBitLimit, (quantity + 7) / 8))
    return exception(s, msg, kModIllegalValue);
  if (*s->port.coil_write_enable == 1u)
    storedig(t.table + index, quantity, msg->frame + 7, s->port.instance, index, s->force);
  msg->length = 6;
}

void write_registers(ModSlaveState* s, ModbusMessage* msg, std::int32_t index, std::int32_t quantity) {
  const ModbusRegTable& t = s->port.aw;
  if (index < 0 || index + quantity > t.count) return exception(s, msg, kModIllegalAddress);
  if (!write_fields_valid(msg, quantity, kModWriteRegLimit, 2 * quantity))
    return exception(s, msg, kModIllegalValue);
  if (*s->port.register_write_enable == 1u)
    storereg(t.table + index, quantity, msg->frame + 7, s->port.instance, index, s->force);
  msg->length = 6;
}

}  // namespace

ModSlaveLink ModSlaveChooseLink(std::uint8_t kind, std::int32_t protocol, float time_out_s) {
  if (kind & 0x40) {
    if ((kind & 0x65) == 0x64)
      return {ModTransport::tcp_server, sat_f2i(time_out_s * 1000.0f), kModBitLimit, kModRegLimit};
    return {ModTransport::udp, 0, kModBitLimit, kModRegLimit};
  }
  if (protocol == 2) return {ModTransport::rtu, 0, kModBitLimit, kModRegLimit};
  return {ModTransport::ascii, 0, kModAscBitLimit, kModAscRegLimit};
}

int ModSlaveSetupSteps(const ModSlaveLink& link, ModDevSetupStep* steps) {
  int n = 0;
  switch (link.transport) {
    case ModTransport::ascii:
      steps[n++] = {1, 1, 0};   // seven data bits
      steps[n++] = {16, 0, 0};  // flush the input
      steps[n++] = {15, 1, 0};  // line mode
      break;
    case ModTransport::rtu:
      steps[n++] = {1, 2, 0};    // eight data bits
      steps[n++] = {16, 0, 0};
      steps[n++] = {15, 2, 500}; // frames ended by a silence, after the line has settled
      break;
    case ModTransport::tcp_server:
    case ModTransport::udp:
      break;
  }
  steps[n++] = {20, link.time_out_ms, 0};
  return n;
}

void ModSlaveInit(ModSlaveState* s, const ModbusSlavePort* port) {
  s->port = *port;
  s->link = ModSlaveChooseLink(0, 1, 0.0f);
  s->device = -1;
  s->in_use = -1;
  s->protocol = 0;
  s->time_out = 0.0f;
  s->link_lost = false;
  s->mismatches = 0;
  s->last_status = kModReceived;
  s->message_counter_index = ModWordIndex(port->message_counter);
  s->redundant_last = -1;
  s->force = 0;
  s->countdown = 10;
}

std::int32_t set_error_exception(std::int32_t* error_counter, std::int32_t* last_error, std::int32_t code,
                                 std::int32_t instance) {
  const auto count = static_cast<std::int32_t>(static_cast<std::uint32_t>(*error_counter) + 1u);
  std::int32_t answer = mod_port.sys_message(kModMsgCounter, ModWordIndex(error_counter),
                                          static_cast<std::uint32_t>(count), 0);
  if (answer == 1) *error_counter = count;
  answer = mod_port.sys_message(kModMsgCounter, ModWordIndex(last_error), static_cast<std::uint32_t>(code), 0);
  if (answer == 1) *last_error = code;
  return answer;
}

std::uint32_t ModMinRequestLength(std::uint8_t fc) {
  switch (fc) {
    case 1: case 2: case 3: case 4: case 5: case 6: case 8: return 6;
    case 15: case 16: return 7;
    default: return 2;
  }
}

ModSlaveStep ModSlaveRequest(ModSlaveState* s, ModbusMessage* msg) {
  ModSlaveStep step{false, false, 0};
  // Without an address and a function byte there is nothing to serve.
  if (msg->status == kModReceived && msg->length < 2) msg->status = kModTooShort;
  s->last_status = msg->status;

  switch (msg->status) {
    case kModReceived: break;
    case kModNothing: step.pause_ms = kPauseNothing; return step;
    case kModTimeOut:
      set_error_exception(s->port.error_counter, s->port.last_error, kModTimeOut, s->port.instance);
      s->link_lost = true;
      step.close_tcp = true;
      step.pause_ms = kPauseAfterError;
      return step;
    case kModDeviceError:
      s->link_lost = true;
      step.pause_ms = kPauseAfterError;
      return step;
    default:
      set_error_exception(s->port.error_counter, s->port.last_error, static_cast<std::int32_t>(msg->status),
                          s->port.instance);
      step.pause_ms = kPauseAfterError;
      return step;
  }

  if (msg->frame[0] != *s->port.slave_address) {
    // Ten or more in a row on TCP: the master is connected to the wrong slave
    // and reconnects once the connection is closed.
    if (++s->mismatches > kMismatchesBeforeClose) step.close_tcp = true;
    return step;
  }
  s->mismatches = 0;

  // A request shorter than its function needs is never served from the bytes
  // of an earlier one.
  if (msg->length < ModMinRequestLength(msg->frame[1])) {
    s->last_status = msg->status = kModTooShort;
    set_error_exception(s->port.error_counter, s->port.last_error, kModTooShort, s->port.instance);
    step.pause_ms = kPauseAfterError;
    return step;
  }

  if (ModOffer(kModMsgRequest, s->message_counter_index, 0, 0))
    *s->port.message_counter = static_cast<std::int32_t>(static_cast<std::uint32_t>(*s->port.message_counter) + 1u);
  ModSlaveServe(s, msg);
  step.reply = true;
  return step;
}

void ModSlaveServe(ModSlaveState* s, ModbusMessage* msg) {
  const std::uint8_t fc = msg->frame[1];
  const std::int32_t start = ModGet16(msg->frame + 2);
  const std::int32_t quantity = ModGet16(msg->frame + 4);
  const ModbusSlavePort& p = s->port;
  switch (fc) {
    case 1: return read_bits(s, msg, p.bw, start - p.bw.first, quantity);
    case 2: return read_bits(s, msg, p.br, start - p.br.first, quantity);
    case 3: return read_registers(s, msg, p.aw, start - p.aw.first, quantity);
    case 4: return read_registers(s, msg, p.ar, start - p.ar.first, quantity);
    case 5: return write_coil(s, msg, start - p.bw.first, static_cast<std::uint16_t>(quantity));
    case 6: return write_register(s, msg, start - p.aw.first);
    case 8:
      if (start != 0) exception(s, msg, kModIllegalFunction);
      return;
    case 15: return write_coils(s, msg, start - p.bw.first, quantity);
    case 16: return write_registers(s, msg, start - p.aw.first, quantity);
    default: return exception(s, msg, kModIllegalFunction);
  }
}
