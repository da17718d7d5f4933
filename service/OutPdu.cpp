/*
 * Builds one reply PDU in memory and sends it stuffed. OutPduOpen comes first, then PduPrepare,
 * which restarts the CRC and the counts, then PduInsert for the payload, then PduSend. When the
 * put-character operation refuses a byte, PduSend returns 0 with its state kept, and the next call
 * resumes at that byte.
 */
#include "service/OutPdu.h"

#include "service/crc16.h"

namespace {

// Start and end bytes, and both CRC bytes as if stuffed.
constexpr std::uint32_t kFrameBytes = 6;

}  // namespace

bool PduNeedsStuffing(std::uint8_t b) {
  return b == 0x01 || b == 0x03 || b == 0x0D || b == 0x10 || b == 0x11 || b == 0x13;
}

void OutPduOpen(OutPdu& pdu, std::uint8_t* buffer, TwPutcFn putc, TwFlushFn flush) {
  pdu = {};
  pdu.buffer = buffer;
  pdu.putc = putc;
  pdu.flush = flush;
}

void PduPrepare(OutPdu& p, std::uint8_t sequence, std::uint8_t command) {
  const auto control = static_cast<std::uint8_t>(sequence | 0x20 | command);
  p.state = 1;
  p.crc = Crc16RevNext(0xFFFF, control);
  p.buffer[0] = control;
  p.count = 1;
  p.stuffed = PduNeedsStuffing(control) ? 1 : 0;
}

void PduInsert(OutPdu& p, std::uint8_t byte) {
  const std::uint32_t extra = PduNeedsStuffing(byte) ? 2 : 1;
  // With count 200 and stuffed 49, a plain byte gives 200 + 49 + 1 + 6 = 256 and fits; one that
  // needs stuffing gives 257 and is dropped before it reaches the CRC.
  if (p.count + p.stuffed + extra + kFrameBytes > TW_PDU_BYTES) return;
  p.crc = Crc16RevNext(p.crc, byte);
  p.buffer[p.count++] = byte;
  if (extra == 2) ++p.stuffed;
}

bool PduInsertWillOverflow(const OutPdu& p, std::uint32_t n) {
  return p.count + p.stuffed + 5u + n > TW_PDU_BYTES;
}

std::uint8_t PduPutc(OutPdu& p, std::uint8_t byte) {
  if (PduNeedsStuffing(byte)) {
    // A retry after the second byte was refused must not send the escape again.
    if (!p.escape_sent) {
      if (p.putc(PDU_ESCAPE) != 0) return 254;
      p.escape_sent = 1;
    }
    // Setting bit 5 equals the receiver's XOR, as no stuffed value has that bit: 0x13 travels as
    // 0x10 0x33.
    if (p.putc(static_cast<std::uint8_t>(byte | 0x20)) != 0) return 254;
    p.escape_sent = 0;
    return 0;
  }
  return p.putc(byte);
}

std::int32_t PduSend(OutPdu& p) {
  for (;;) {
    switch (p.state) {
      case 0: return 1;
      case 1:
        p.position = 0;
        p.escape_sent = 0;
        p.state = 2;
        break;
      case 2:
        if (p.putc(PDU_START) != 0) return 0;
        p.state = 3;
        break;
      case 3:
        while (p.position < p.count) {
          if (PduPutc(p, p.buffer[p.position]) != 0) return 0;
          ++p.position;
        }
        p.state = 4;
        break;
      case 4:
        if (p.putc(PDU_END) != 0) return 0;
        p.state = 5;
        break;
      case 5:
        if (PduPutc(p, static_cast<std::uint8_t>(p.crc >> 8)) != 0) return 0;
        p.state = 6;
        break;
      case 6:
        if (PduPutc(p, static_cast<std::uint8_t>(p.crc & 0xFF)) != 0) return 0;
        p.state = 1;
        if (p.flush) p.flush();
        return 1;
      default: p.state = 0; return 1;
    }
  }
}
