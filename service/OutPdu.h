// Sending side of the serial PDU framing (framing and stuffing as InPdu.h).
//
// A reply is built unstuffed in the output buffer (control byte first) while
// the CRC and the count of bytes that need stuffing follow it; the stuffed PDU,
// from the start byte to the last CRC byte, never exceeds 256 bytes. Sending
// puts the whole stuffed PDU through the put-character operation and then
// writes the collected message; the PDU stays built, so that it can be sent
// again.
#pragma once
#include <cstdint>

#include "service/InPdu.h"

// Put-character operation: 0, or 254 when the byte was not taken.
using TwPutcFn = std::uint8_t (*)(std::uint8_t byte);
// Writes the collected message.
using TwFlushFn = void (*)();

struct OutPdu {
  std::uint32_t state;  // 0 nothing to send, 1 built, 2 ... 6 sending
  std::uint16_t crc;
  std::uint16_t count;    // bytes stored (control byte and payload)
  std::uint16_t stuffed;  // stored bytes that need stuffing
  std::uint16_t position;
  std::uint8_t* buffer;  // TW_PDU_BYTES bytes
  std::uint8_t escape_sent;
  TwPutcFn putc;
  TwFlushFn flush;
};

bool PduNeedsStuffing(std::uint8_t byte);
void OutPduOpen(OutPdu& pdu, std::uint8_t* buffer, TwPutcFn putc, TwFlushFn flush);
// Starts a reply: control byte = sequence | 0x20 | command bits.
void PduPrepare(OutPdu& pdu, std::uint8_t sequence, std::uint8_t command);
// Appends a payload byte when the stuffed PDU still fits; else drops it.
void PduInsert(OutPdu& pdu, std::uint8_t byte);
// Would n more payload bytes overflow the PDU?
bool PduInsertWillOverflow(const OutPdu& pdu, std::uint32_t n);
// 1 when the PDU went out (or there was none), 0 when it must be called again.
std::int32_t PduSend(OutPdu& pdu);
// 0, or 254 when the byte was not taken.
std::uint8_t PduPutc(OutPdu& pdu, std::uint8_t byte);
