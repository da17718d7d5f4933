// Serial transport of the service protocol: one session record per serial
// port, the transport layer with its connect, sequence and repeat rules over
// the PDU framing (InPdu.h, OutPdu.h), the serial poll of "TW_SLAVE" and the
// serial byte operations of the application descriptor.
//
// Transport rules: a connect request (command bits 0x40, fewer than 3 payload
// bytes) is answered with sequence 0 and the payload 01 01 00 01 00; the next
// request is then expected with sequence 1, and the numbers alternate. A
// request with the other sequence number is a repeat of one whose reply got
// lost: it gets the last reply again and is not served twice. PDUs addressed
// to another slave, with the other addressing mode than the connect, before a
// connect, or with a bad CRC are dropped without a reply.
#pragma once
#include <cstdint>

#include "service/InPdu.h"
#include "service/OutPdu.h"
#include "service/TwSessions.h"

// Transport layer of one port.
struct TwSerialTransport {
  std::uint8_t open;
  std::uint8_t connected;
  std::uint32_t state;  // 0 receive, 1 received, 2 repeat, 3 connect reply
  std::uint8_t address;   // own slave address 0 ... 15
  std::uint8_t sequence;  // expected in the next request, used in the next reply
  std::uint8_t initialised;
  std::uint8_t connect_addressed;
  void (*connect)();
};

// Session record of one serial port; the engine's view of the session comes
// first.
struct TwSerialRecord {
  TWSerialPort session;
  std::uint8_t input[TW_PDU_BYTES];
  std::uint8_t output[TW_PDU_BYTES];
  std::uint8_t active;
  std::uint8_t channel_open;
  std::uint8_t port_initialised;
  std::uint16_t device;  // device number in use
  std::int32_t* device_variable;  // the application integer naming the device (0: not used)
  std::uint32_t reply_pending;
  InPdu in;
  OutPdu out;
  TwSerialTransport transport;
};

extern TwSerialRecord* pCurSerialRecord;

// Takes a port into service: the device number comes from *deviceNumberVariable,
// parameters[1] is the port's own slave address. 0, or 255 on failure.
std::uint8_t TarnwickInitSerialPort(std::int32_t* deviceNumberVariable, const std::uint16_t* parameters);
// The serial poll, run by "TW_SLAVE".
void serialTwSlave();

// Transport layer of the current record.
std::uint8_t TwTransportInit(std::uint8_t address);
std::int32_t TwTransportOpen(void (*connect)());
std::int32_t TwTransportClose();
std::int32_t TwReceive();
std::int32_t TwSend();

// Descriptor slots 27 to 29: append a byte to the serial message, take a
// received byte of the served port's device, write the message to it.
std::uint8_t SciPutc(std::uint8_t byte);
std::uint8_t SciGetc(std::uint8_t* byte);
void FlushMessage();

// Token hooks of the transport.
void SerialSetTokenForAll(std::uint8_t state);
bool SerialChangeExcluded();
