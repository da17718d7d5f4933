// Receiving side of the serial PDU framing.
//
// A PDU on the wire: 0x01, control byte, optional address byte, payload, 0x03,
// CRC high byte, CRC low byte. Every byte from the control byte to the last CRC
// byte whose value is 0x01, 0x03, 0x0D, 0x10, 0x11 or 0x13 travels as 0x10 and
// the byte XOR 0x20. The CRC covers the unstuffed control, address and payload
// bytes. Control byte: bits 7-6 command (0x40 connect), bit 5 set in replies,
// bit 4 an address byte follows, bits 3-0 the sequence number.
#pragma once
#include <cstdint>

inline constexpr std::uint16_t TW_PDU_BYTES = 256;
inline constexpr std::uint8_t PDU_START = 0x01;
inline constexpr std::uint8_t PDU_END = 0x03;
inline constexpr std::uint8_t PDU_ESCAPE = 0x10;
inline constexpr std::uint8_t PDU_COMMAND_CONNECT = 0x40;
inline constexpr std::uint8_t PDU_NO_ADDRESS = 0xFF;

// Get-character operation: 0 and the byte, or 254 when none waits.
using TwGetcFn = std::uint8_t (*)(std::uint8_t* byte);

struct InPdu {
  std::uint32_t state;    // 0 idle ... 6 CRC low byte
  std::uint32_t command;  // control AND 0xC0
  std::uint8_t sequence;  // control AND 0x0F
  std::uint8_t address;   // PDU_NO_ADDRESS when none came
  std::uint16_t crc;
  std::uint16_t remaining;  // payload bytes not yet taken (after reception)
  std::uint16_t position;   // write position while receiving, read position while serving
  std::uint8_t* buffer;     // TW_PDU_BYTES bytes of payload
  std::uint8_t escape;
  TwGetcFn getc;
};

void InPduOpen(InPdu& pdu, std::uint8_t* buffer, TwGetcFn getc);
// Takes the waiting bytes; 1 when they complete a PDU with a good CRC (its
// payload is then at the buffer's start), else 0 (the state stays for the
// next call).
std::int32_t PduReceive(InPdu& pdu);
bool IsAddressed(const InPdu& pdu);
bool IsAddressedToMe(const InPdu& pdu, std::uint8_t own_address);
std::uint8_t GetSequenceNumber(const InPdu& pdu);
bool IsConnectRequest(const InPdu& pdu);
