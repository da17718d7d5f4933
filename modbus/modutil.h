// Modbus utilities shared by every transport and both port kinds: the CRC-16
// of RTU frames, the hex pairs of ASCII frames, and the packing of exchange
// table elements into and out of frame bytes.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

// CRC-16 table (reflected polynomial 0xA001).
extern const std::array<std::uint16_t, 256> crctab;

// CRC-16 of n bytes, starting from 0xFFFF. A frame followed by its CRC (low
// byte first) gives 0.
std::uint16_t ModCrc16(const std::uint8_t* bytes, std::size_t n);

// Writes the two upper-case hex characters of byte (high nibble first) and
// adds byte to *sum.
void btoh(char* dest, std::uint32_t* sum, std::uint8_t byte);
// Decodes two hex characters (either case) into a byte, adds it to *sum and
// answers it. Callers check the characters with ModIsHex first.
std::uint8_t htob(const char* src, std::uint32_t* sum);
bool ModIsHex(char c);

// Big-endian 16-bit field of a frame.
inline std::uint16_t ModGet16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>((p[0] << 8) | p[1]);
}
inline void ModPut16(std::uint8_t* p, std::uint16_t v) {
  p[0] = static_cast<std::uint8_t>(v >> 8);
  p[1] = static_cast<std::uint8_t>(v);
}

// Writes quantity registers from first, high byte first; registers beyond the
// left words of the table are written as 0. Answers 2 x quantity (0 for a
// quantity below 1).
std::int32_t fetchreg(const std::uint16_t* first, std::int32_t quantity, std::uint8_t* dest, std::int32_t left);

// Packs quantity bits, eight table words to a byte, least significant bit
// first: byte k takes words 8k to 8k+7 as far as the left words reach (a bit is
// set when the word is exactly 1), so the high bits of the last byte carry the
// following words. Answers the byte count (quantity + 7) / 8, 0 for a quantity
// below 1.
std::int32_t fetchdig(const std::uint32_t* first, std::int32_t quantity, std::uint8_t* dest, std::int32_t left);

// Stores quantity registers (two bytes each, high first) from src. A register
// equal to the table word is left alone unless force is 1; a changed one is
// offered to the system-message hook (0x60000 + value, table index) and stored
// when accepted. first_index is the table index of first.
void storereg(std::uint16_t* first, std::int32_t quantity, const std::uint8_t* src, std::int32_t instance,
              std::int32_t first_index, std::int32_t force);

// Stores quantity bits from src, least significant bit of each byte first: a 0
// bit stores 0 where the word is not 0, a 1 bit stores 1 where the word is not
// 1 (every word when force is 1), each after the hook accepted it.
void storedig(std::uint32_t* first, std::int32_t quantity, const std::uint8_t* src, std::int32_t instance,
              std::int32_t first_index, std::int32_t force);
