// Fuzz target: the serial service PDU decoder (start and end bytes, stuffing,
// CRC). Mode 0 feeds the bytes as received; mode 1 builds a PDU from the
// fuzzed payload with the sending side (control byte, stuffing, CRC) and
// checks that the decoder gives back exactly that payload.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "service/InPdu.h"
#include "service/OutPdu.h"

namespace {

const std::uint8_t* in_data = nullptr;
std::size_t in_size = 0;
std::size_t in_pos = 0;
std::uint8_t take(std::uint8_t* byte) {
  if (in_pos >= in_size) return 254;
  *byte = in_data[in_pos++];
  return 0;
}

std::vector<std::uint8_t> wire;
std::uint8_t put(std::uint8_t byte) {
  wire.push_back(byte);
  return 0;
}
void flush() {}

// Feeds bytes to a fresh decoder; answers each complete payload's bytes.
std::vector<std::vector<std::uint8_t>> decode(const std::uint8_t* bytes, std::size_t n) {
  in_data = bytes;
  in_size = n;
  in_pos = 0;
  std::uint8_t buffer[TW_PDU_BYTES];
  InPdu pdu{};
  InPduOpen(pdu, buffer, take);
  std::vector<std::vector<std::uint8_t>> got;
  while (in_pos < in_size) {
    if (PduReceive(pdu) == 1) {
      if (pdu.remaining > TW_PDU_BYTES) __builtin_trap();  // payload longer than its buffer
      got.emplace_back(buffer, buffer + pdu.remaining);
      (void)IsAddressed(pdu);
      (void)GetSequenceNumber(pdu);
      (void)IsConnectRequest(pdu);
      InPduOpen(pdu, buffer, take);
    }
  }
  return got;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  if ((data[0] & 1) == 0) {
    decode(data + 1, size - 1);
    return 0;
  }
  // Mode 1: a payload through the sending side and back.
  std::uint8_t buffer[TW_PDU_BYTES];
  OutPdu out{};
  wire.clear();
  OutPduOpen(out, buffer, put, flush);
  PduPrepare(out, data[1] & 0x0F, data[1] & 0xC0);
  std::vector<std::uint8_t> sent;
  for (std::size_t k = 2; k < size; ++k) {
    // A byte that no longer fits (stuffed, it takes two) is dropped.
    const std::uint16_t before = out.count;
    PduInsert(out, data[k]);
    if (out.count != before) sent.push_back(data[k]);
  }
  while (PduSend(out) == 0) {
  }
  if (wire.size() > 256) __builtin_trap();  // the stuffed PDU must fit 256 bytes
  const auto got = decode(wire.data(), wire.size());
  if (got.size() != 1 || got[0] != sent) __builtin_trap();  // not what was sent
  return 0;
}
