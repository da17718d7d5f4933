// The service protocol engine: start and stop, the poll and accept processes,
// the command table and request dispatch, the change token, and the serial
// error record.
#pragma once
#include <atomic>
#include <cstdint>

#include "platform/vxwsock2.h"  // ListenOutcome

// One row of the command table: command code and handler. A handler takes its
// request through the extract operations and appends its whole reply, status
// byte first, through the insert operations.
struct RequestMapRow {
  std::uint8_t code;
  void (*handler)();
};

extern const RequestMapRow* RequestMapEntry;
extern std::uint8_t RequestMapSize;

// Session access levels needed to read identifiers, to write identifiers and
// to act as service user.
extern std::uint8_t SecurityReadControlInfo;
extern std::uint8_t SecurityWriteControlInfo;
extern std::uint8_t SecurityServiceUser;

// Transport hooks, each skipped while null.
extern void (*pSerialTwSlave)();
extern void (*pTcpTwSlave)();
extern std::int32_t (*pTcpTwListener)();
extern std::int32_t (*pTcpTwClose)();
extern void (*pSerialSetTokenForAll)(std::uint8_t state);
extern void (*pTcpSetTokenForAll)(std::uint8_t state);
extern bool (*pSerialChangeExcluded)();
extern bool (*pTcpChangeExcluded)();

// Task ids of "TW_SLAVE" and "TCP_LISTENER", 0 when not running.
// Written by the starting thread while the new process may already run.
extern std::atomic<std::int32_t> TW_SLAVEpid;
extern std::atomic<std::int32_t> TCP_LISTENERpid;

// Serial transport: session records and their count.
extern void* TWSerialPortBlock;
extern std::int32_t numSerialTWPorts;
// (608 bytes on the 32-bit controller; its addresses are pointer-sized here.)
inline constexpr std::int32_t TW_SERIAL_RECORD_BYTES = 672;

// Last error of the serial transport layers.
extern std::uint16_t ExceptionResId;
extern std::uint16_t ExceptionResErrorType;
extern void (*ExceptionRtosError)(std::uint16_t id, std::uint16_t type);

// Access levels the control's own interface definition names for its
// commands: writing the control's settings (saving values, setting the
// configuration identifier) and acting as service user (setting the control
// identifier, locking the I/O, resetting). The start passes them to
// InitializeTarnwick; reading needs no level.
inline constexpr std::uint8_t TW_LEVEL_WRITE_CONTROL_INFO = 7;
inline constexpr std::uint8_t TW_LEVEL_SERVICE_USER = 11;

// Starts the protocol: value dictionary and interface definition, descriptor
// and command table, thresholds, serial records, the poll process and
// (tcpEnabled) the accept process. Answers 0.
std::int32_t InitializeTarnwick(std::int32_t tcpEnabled, std::int32_t serialPortCount, std::uint8_t readControlLevel,
                                std::uint8_t writeControlLevel, std::uint8_t serviceUserLevel);
// Shuts the sockets, ends both processes, frees the serial records; 0.
std::int32_t TarnwickClose();
std::int32_t TarnwickOpen(const RequestMapRow* firstEntry, std::uint8_t count);

// Dispatches the request being served by its first byte; an unknown code is
// answered with the single byte 255.
std::int32_t ProcessRequest();

// Every open session becomes allowed (allow nonzero) or excluded.
void AllowChangeForAll(std::int32_t allow);
// 1 when an open session of any transport holds the change token.
std::int32_t ChangeExcluded();

void* AllocZeroedMemory(std::int32_t bytes);
std::int32_t TarnwickAllocSerialPorts(std::int32_t count);
void ExceptionResError(std::uint16_t id, std::uint16_t type);

// Reports an attempt of the service listener to bind its port (report_listener,
// "Service port P ..."): listening, held (the listener tries again until it
// binds) or refused (it gives up: this user may not bind the port).
void TwReportListener(ListenOutcome outcome, std::uint16_t port, const char* reason);

// Process entries.
void TW_SLAVE(std::intptr_t arg);
void TCP_LISTENER(std::intptr_t arg);
