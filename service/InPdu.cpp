/*
 * Unpacks serial PDUs from the bytes that a get-character operation delivers. PduReceive is a
 * state machine whose whole progress lives in InPdu, so one PDU may arrive over many calls;
 * InPduOpen has to set the buffer and the operation first. The small queries then read the control
 * and address fields that reception left behind.
 */
#include "service/InPdu.h"

#include "service/crc16.h"

void InPduOpen(InPdu& pdu, std::uint8_t* buffer, TwGetcFn getc) {
  pdu = {};
  pdu.buffer = buffer;
  pdu.getc = getc;
  pdu.address = PDU_NO_ADDRESS;
}

std::int32_t PduReceive(InPdu& p) {
  std::uint8_t raw = 0;
  while (p.getc && p.getc(&raw) == 0) {
    if (raw == PDU_ESCAPE) {
      p.escape = 1;
      continue;
    }
    // Stuffing sends a data byte 0x01 as 0x10 0x21, so a raw 0x01 means a new start whatever the
    // state.
    if (raw == PDU_START) p.state = 1;
    const auto byte = static_cast<std::uint8_t>(p.escape ? raw ^ 0x20 : raw);
    p.escape = 0;
    switch (p.state) {
      case 1:
        p.crc = 0xFFFF;
        p.position = 0;
        p.remaining = 0;
        p.state = 2;
        break;
      case 2:
        p.crc = Crc16RevNext(p.crc, byte);
        p.sequence = byte & 0x0F;
        p.command = byte & 0xC0;
        if (byte & 0x10) {
          p.state = 3;
        } else {
          p.address = PDU_NO_ADDRESS;
          p.state = 4;
        }
        break;
      case 3:
        p.crc = Crc16RevNext(p.crc, byte);
        p.address = byte & 0x0F;
        p.state = 4;
        break;
      case 4:
        if (raw == PDU_END) {
          p.state = 5;
        } else if (p.position >= TW_PDU_BYTES) {
          p.state = 0;  // too long: wait for the next start
          return 0;
        } else {
          p.crc = Crc16RevNext(p.crc, byte);
          p.buffer[p.position++] = byte;
        }
        break;
      case 5: p.state = byte == (p.crc >> 8) ? 6 : 0; break;
      case 6:
        // position changes here from write to read position; remaining takes over the payload
        // length.
        p.remaining = p.position;
        p.position = 0;
        p.state = 0;
        if (byte == (p.crc & 0xFF)) return 1;
        break;
      default: break;
    }
  }
  return 0;
}

bool IsAddressed(const InPdu& p) { return p.address != PDU_NO_ADDRESS; }

bool IsAddressedToMe(const InPdu& p, std::uint8_t own_address) {
  return !IsAddressed(p) || p.address == own_address;
}

std::uint8_t GetSequenceNumber(const InPdu& p) { return p.sequence; }

bool IsConnectRequest(const InPdu& p) { return p.command == PDU_COMMAND_CONNECT; }
