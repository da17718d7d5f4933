// Modbus frame readers: RTU and ASCII on the serial device, RTU frames in UDP
// datagrams, and the checks of a received frame.
#pragma once
#include <cstdint>

#include "modbus/modmsg.h"

// Bytes asked of the device for one RTU frame or datagram: a frame of the full
// 256 bytes (checksum included) is read whole.
inline constexpr std::int32_t kModRtuReadSize = 256;
// Characters asked of the serial device for one ASCII line.
inline constexpr std::int32_t kModAscReadSize = 252;

// Maps a device result to a receive status: 0x80000002 gives 14, 0x80000000
// 25 and 0x80000001 23, each answering -1 so that the reader stops; any other
// result answers 0 and leaves the status alone.
std::int32_t ZTSetModStatusValue(std::uint32_t result, ModbusMessage* msg);

// Checks the count bytes of an RTU frame already in msg->frame (checksum
// included): 4 bytes or fewer give status 10; otherwise length = count - 2 and
// a CRC over all bytes other than 0 gives status 9, else status 0.
void rtu_frame_check(ModbusMessage* msg, std::uint32_t count);

// Decodes one ASCII line of count characters (at most kModAscReadSize): from
// the first ':' on, n characters follow; n of 5 or fewer (or no ':') give
// status 10; otherwise length = (n - 3) / 2 hex pairs go into the frame and the
// next pair is the check byte; a character that is not a hex digit, or a sum of
// all decoded bytes whose low byte is not 0, gives status 9; else status 0.
void asc_frame_decode(const char* line, std::int32_t count, ModbusMessage* msg);

void rtu_modread(std::int32_t device, ModbusMessage* msg);
void udp_modread(std::int32_t device, ModbusMessage* msg);
void asc_modread(std::int32_t device, ModbusMessage* msg);
