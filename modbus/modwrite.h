// Modbus frame writers: RTU and ASCII on the serial device and RTU frames in
// UDP datagrams.
#pragma once
#include <cstdint>

#include "modbus/modmsg.h"

// Largest encodings of one frame.
inline constexpr int kModRtuOutSize = kModFrameSize + 2;
inline constexpr int kModAscOutSize = 2 * kModFrameSize + 4;

// Copies the frame to out with its CRC-16 appended low byte first (a length of
// 0 appends 0xFF 0xFF); answers the byte count, length + 2.
std::int32_t rtu_frame_build(const ModbusMessage* msg, std::uint8_t* out);

// Encodes the frame as ':', two upper-case hex characters per byte, the check
// byte (two's complement of the low byte of the sum of the frame bytes) and one
// line feed; answers the character count, 2 x length + 4.
std::int32_t asc_frame_encode(const ModbusMessage* msg, char* out);

void rtu_modwrite(std::int32_t device, ModbusMessage* msg);
void udp_modwrite(std::int32_t device, ModbusMessage* msg);
void asc_modwrite(std::int32_t device, ModbusMessage* msg);
