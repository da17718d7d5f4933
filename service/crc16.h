// CRC-16 steps of the serial transport: the reflected polynomial 0xA001
// (initial value 0xFFFF, no final XOR) that frames the PDUs, and the CCITT
// polynomial 0x1021.
#pragma once
#include <cstdint>

extern const std::uint16_t CrcRevTable[256];
extern const std::uint16_t CrcCcittTable[256];

inline std::uint16_t Crc16RevNext(std::uint16_t crc, std::uint8_t byte) {
  return static_cast<std::uint16_t>((crc >> 8) ^ CrcRevTable[(crc ^ byte) & 0xFF]);
}

inline std::uint16_t Crc16CcittNext(std::uint16_t crc, std::uint8_t byte) {
  return static_cast<std::uint16_t>((crc << 8) ^ CrcCcittTable[((crc >> 8) ^ byte) & 0xFF]);
}
