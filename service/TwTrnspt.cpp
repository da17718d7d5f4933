#include "service/TwTrnspt.h"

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
  const std::uint16_t hi = TwExtractUint8();
  const std::uint16_t lo = TwExtractUint8();
  return static_cast<std::uint16_t>((hi << 8) | lo);
}

std::uint32_t TwExtractUint32() {
  const std::uint32_t hi = TwExtractUint16();
  const std::uint32_t lo = TwExtractUint16();
  return (hi << 16) + lo;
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

void TwInsertUint16(std::uint16_t value) {
  TwInsertUint8(static_cast<std::uint8_t>(value >> 8));
  TwInsertUint8(static_cast<std::uint8_t>(value));
}

void TwInsertUint32(std::uint32_t value) {
  TwInsertUint16(static_cast<std::uint16_t>(value >> 16));
  TwInsertUint16(static_cast<std::uint16_t>(value));
}

void TwInsertString(const char* text) {
  for (; *text != '\0'; ++text) {
    if (pInsertWillOverflow && pInsertWillOverflow(2)) break;
    TwInsertUint8(static_cast<std::uint8_t>(*text));
  }
  TwInsertUint8(0);
}
