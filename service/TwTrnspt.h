// The transport operation set and the big-endian extract and insert operations.
//
// Every command handler takes its request and writes its reply only through the
// nine operations of the transport whose session is being served; each
// transport's poll installs its own set before it serves. Numbers travel most
// significant byte first; reals as the bits of their single-precision value.
#pragma once
#include <cstddef>
#include <cstdint>

struct TwTransportOps {
  std::uint8_t (*extract)();                       // next request byte
  void (*insert)(std::uint8_t byte);               // append one reply byte
  bool (*insertWillOverflow)(std::uint32_t n);     // would n more bytes overflow the reply
  bool (*dataAvailable)(std::uint32_t n);          // are n more request bytes there
  bool (*canExtractString)(std::uint32_t capacity);  // zero byte within the next capacity bytes
  std::uint16_t (*currentPortRef)();               // reference of the session being served
  bool (*portRefInUse)(std::uint16_t ref);         // is ref an open session of the transport
  std::uint32_t (*outputBufferSpace)();            // payload room of one reply
  std::uint32_t (*maxDataPacketBytes)(std::uint32_t handle);  // bytes one value takes here
};

extern std::uint8_t (*pTwExtract)();
extern void (*pTwInsert)(std::uint8_t byte);
extern bool (*pInsertWillOverflow)(std::uint32_t n);
extern bool (*pDataAvailable)(std::uint32_t n);
extern bool (*pCanTwExtractString)(std::uint32_t capacity);
extern std::uint16_t (*pCurrentPortRef)();
extern bool (*pPortRefInUse)(std::uint16_t ref);
extern std::uint32_t (*pOutputBufferSpace)();
extern std::uint32_t (*pMaxDataPacketBytes)(std::uint32_t handle);

// Makes `ops` the operation set of the session about to be served.
void TwInstallTransport(const TwTransportOps& ops);

// Extract operations: the missing bytes of a request read as 0.
std::uint8_t TwExtractUint8();
std::uint16_t TwExtractUint16();
std::uint32_t TwExtractUint32();
// Copies request bytes up to and including the first zero byte; stops at the
// end of the request and terminates the copy there. The caller makes sure the
// text fits (pCanTwExtractString).
void TwExtractString(char* destination);
// Takes a zero-terminated text into a buffer of `capacity` bytes. A text that is
// unterminated or does not fit is skipped up to its zero byte (or the end of the
// request), so the following fields stay in place, and the answer is false.
bool TwExtractStringBounded(char* destination, std::uint32_t capacity);

// Insert operations.
void TwInsertUint8(std::uint8_t value);
void TwInsertUint16(std::uint16_t value);
void TwInsertUint32(std::uint32_t value);
// Appends the text and its zero; a text that does not fit is cut so that the
// zero still fits.
void TwInsertString(const char* text);
