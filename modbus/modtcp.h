// The Modbus TCP transports: the server side, which reads requests from the
// connection the listener handed to a slave port's device and answers them
// with the request's MBAP header, and the client side of the master ports,
// which connects to its device on port 502 by itself. A TCP device's
// connection state lives in the device's status word.
//
// MBAP frame on the wire: transaction identifier (2 bytes), protocol identifier
// (2), length (2, big-endian: unit identifier plus PDU), unit identifier, PDU.
// In a ModbusMessage the frame holds the unit identifier and the PDU and the
// header field keeps the six header bytes of the last request.
#pragma once
#include <cstdint>

#include "modbus/modmsg.h"

// Status word of a TCP device (besides the values of the socket devices:
// 12 no connection, 16 handed over by the listener, 8 connecting, 10 connected).
inline constexpr std::int32_t kTcpServing = 6;  // server connection established

inline constexpr int kMbapHeaderSize = 6;
// Largest length field accepted: unit identifier plus the largest PDU.
inline constexpr int kMbapMaxLength = 254;
// Smallest: unit identifier and function code.
inline constexpr int kMbapMinLength = 2;
// The port the master ports connect to on their device.
inline constexpr std::uint16_t kModTcpDevicePort = 502;

// True when a received MBAP header may be followed: protocol identifier 0 and
// a length field of 2 to 254 (so its high byte is 0).
bool ModMbapHeaderValid(const std::uint8_t* header);

// The first frame the listener read from a new connection (header and PDU) and
// its byte count; the port that the connection is handed to takes it from here.
inline constexpr int kTcp502BufSize = 262;
extern std::uint8_t Tcp502Buf[kTcp502BufSize];
extern std::int32_t Tcp502ct;

// Closes the TCP connection of a device of kind 'f' with a reset: the socket
// becomes -1 and the status word 12; wait 1 then sleeps 200 ms so that the
// peer sees the close before anything else happens. Other devices are left
// alone.
void MOD_ShutdownTCPSocket(std::int32_t device, std::int32_t wait);

// Server read: takes the request handed over by the listener (status word 16)
// or receives the next frame of the connection (status word 6); waits up to
// 201 times 205 ms for a connection while the word is 12 (then status 23). A
// receive failure closes the connection: 14 (other CPU slot), 25 (device error
// or a malformed header), 23 (time-out).
void ZTtcp_server_modread(std::int32_t device, ModbusMessage* msg);
// Server write: the reply with the kept transaction and protocol identifiers
// and the reply's length, sent to the peer of the connection.
void ZTtcp_server_modwrite(std::int32_t device, ModbusMessage* msg);
// Client write: connects first when the status word is 12 or 8 (port 502 of the
// address in PentEthPortIP, through the host's outgoing rule; 202 attempts 100
// ms apart), then sends the frame with transaction identifier 0. A device in
// any other state sends nothing.
void ZTtcp_client_modwrite(std::int32_t device, ModbusMessage* msg);
// Client read: one reply frame without its header (the transaction identifier
// is not compared); 23 without a socket, 14/25/23 for the device results, 25
// and the connection closed for a malformed header.
void ZTtcp_client_modread(std::int32_t device, ModbusMessage* msg);

// The four TCP functions, reached through one descriptor.
struct ModbusDescriptor {
  ModReader server_read;
  ModReader client_read;
  ModWriter server_write;
  ModWriter client_write;
};
extern ModbusDescriptor ModbusClassicDescriptor;
extern ModbusDescriptor* ModbusDescriptorPtr;

// The calls the ports make. A missing read entry sleeps 1000 ms and reports
// nothing received; a missing write entry sends nothing.
void tcp_server_modread(std::int32_t device, ModbusMessage* msg);
void tcp_client_modread(std::int32_t device, ModbusMessage* msg);
void tcp_server_modwrite(std::int32_t device, ModbusMessage* msg);
void tcp_client_modwrite(std::int32_t device, ModbusMessage* msg);
