#include "service/TwTrnspt.h"

#include "platform/byte_order.h"

std::uint8_t (*pTwExtract)() = nullptr;
void (*pTwInsert)(std::uint8_t) = nullptr;
bool (*pInsertWillOverflow)(std::uint32_t) = nullptr;
bool (*pDataAvailable)(std::uint32_t) = nullptr;
bool (*pCanTwExtractString)(std::uint32_t) = nullptr;
std::uint16_t (*pCurrentPortRef)() = nullptr;
bool (*pPortRefInUse)(std::uint16_t) = nullptr;
std::uint32_t (*pOutputBufferSpace)() = nullptr;
std::uint32_t (*pMaxDataPacketBytes)(std::uint32_t) = nullptr;

void TwInstallTransport(const TwTransportOps& ops) {
  pTwExtract = ops.extract;
  pTwInsert = ops.insert;
  pInsertWillOverflow = ops.insertWillOverflow;
  pDataAvailable = ops.dataAvailable;
  pCanTwExtractString = ops.canExtractString;
  pCurrentPortRef = ops.currentPortRef;
  pPortRefInUse = ops.portRefInUse;
  pOutputBufferSpace = ops.outputBufferSpace;
  pMaxDataPacketBytes = ops.maxDataPacketBytes;
}

std::uint8_t TwExtractUint8() { return pTwExtract ? pTwExtract() : 0; }

std::uint16_t TwExtractUint16() {
  const std::uint8_t bytes[2] = {TwExtractUint8(), TwExtractUint8()};
  return be_get16(bytes);
}

std::uint32_t TwExtractUint32() {
  const std::uint8_t bytes[4] = {TwExtractUint8(), TwExtractUint8(), TwExtractUint8(), TwExtractUint8()};
  return be_get32(bytes);
}

void TwExtractString(char* destination) {
  while (pDataAvailable && pDataAvailable(1)) {
    const char c = static_cast<char>(TwExtractUint8());
    *destination++ = c;
    if (c == '\0') return;
  }
  *destination = '\0';
}

bool TwExtractStringBounded(char* destination, std::uint32_t capacity) {
  if (pCanTwExtractString && pCanTwExtractString(capacity)) {
    TwExtractString(destination);
    return true;
  }
  while (pDataAvailable && pDataAvailable(1))
    if (TwExtractUint8() == 0) break;
  if (capacity > 0) destination[0] = '\0';
  return false;
}

void TwInsertUint8(std::uint8_t value) {
  if (pTwInsert) pTwInsert(value);
}

namespace {

void insert_bytes(const std::uint8_t* bytes, std::size_t n) {
  for (std::size_t k = 0; k < n; ++k) TwInsertUint8(bytes[k]);
}

}  // namespace

void TwInsertUint16(std::uint16_t value) {
  std::uint8_t bytes[2];
  be_put16(bytes, value);
  insert_bytes(bytes, sizeof bytes);
}

void TwInsertUint32(std::uint32_t value) {
  std::uint8_t bytes[4];
  be_put32(bytes, value);
  insert_bytes(bytes, sizeof bytes);
}

void TwInsertString(const char* text) {
  for (; *text != '\0'; ++text) {
    if (pInsertWillOverflow && pInsertWillOverflow(2)) break;
    TwInsertUint8(static_cast<std::uint8_t>(*text));
  }
  TwInsertUint8(0);
}
