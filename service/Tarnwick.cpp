/*
 * Starts, runs and stops the service protocol. InitializeTarnwick installs the command table and
 * the transport hooks, then creates the poll process TW_SLAVE and, for TCP, the accept process
 * TCP_LISTENER. The poll process calls the transports through the hooks, and ProcessRequest maps a
 * request's first byte to its handler in the table. TarnwickClose undoes the start: sockets first,
 * then the processes, then the serial records.
 */
#include "service/Tarnwick.h"

#include <cstring>

#include "executive/appmain.h"
#include "platform/console.h"
#include "platform/ztosmem.h"
#include "platform/ztosproc.h"
#include "platform/ztosleep.h"
#include "platform/ztossem.h"
#include "service/TarnwickSupport.h"
#include "service/TwApiClassic.h"
#include "service/TwDataTypeIO.h"
#include "service/TwSerial.h"
#include "service/TwSessions.h"
#include "service/TwSid.h"
#include "service/TwTrnspt.h"

const RequestMapRow* RequestMapEntry = nullptr;
std::uint8_t RequestMapSize = 0;

std::uint8_t SecurityReadControlInfo = 0;
std::uint8_t SecurityWriteControlInfo = 0;
std::uint8_t SecurityServiceUser = 0;

void (*pSerialTwSlave)() = nullptr;
void (*pTcpTwSlave)() = nullptr;
std::int32_t (*pTcpTwListener)() = nullptr;
std::int32_t (*pTcpTwClose)() = nullptr;
void (*pSerialSetTokenForAll)(std::uint8_t) = nullptr;
void (*pTcpSetTokenForAll)(std::uint8_t) = nullptr;
bool (*pSerialChangeExcluded)() = nullptr;
bool (*pTcpChangeExcluded)() = nullptr;

std::atomic<std::int32_t> TW_SLAVEpid{0};
std::atomic<std::int32_t> TCP_LISTENERpid{0};

void* TWSerialPortBlock = nullptr;
std::int32_t numSerialTWPorts = 0;

std::uint16_t ExceptionResId = 0;
std::uint16_t ExceptionResErrorType = 0;
void (*ExceptionRtosError)(std::uint16_t, std::uint16_t) = nullptr;

std::int32_t TarnwickOpen(const RequestMapRow* firstEntry, std::uint8_t count) {
  RequestMapEntry = firstEntry;
  RequestMapSize = count;
  return 0;
}

void* AllocZeroedMemory(std::int32_t bytes) {
  // Tested before the cast below, which would turn a negative count into a huge unsigned size.
  if (bytes <= 0) return nullptr;
  void* block = ZTOS_GetMem(static_cast<std::uint32_t>(bytes));
  if (block) std::memset(block, 0, static_cast<std::size_t>(bytes));
  return block;
}

void ExceptionResError(std::uint16_t id, std::uint16_t type) {
  ExceptionResErrorType = type;
  // An id of 0 updates the type alone and keeps the last id; the hook still receives the 0.
  if (id != 0) ExceptionResId = id;
  if (ExceptionRtosError) ExceptionRtosError(id, type);
}

// The count stays 0 until the block exists, so a failed allocation (error 2200, type 1, result -1)
// leaves no records counted.
std::int32_t TarnwickAllocSerialPorts(std::int32_t count) {
  numSerialTWPorts = 0;
  if (count <= 0) return 0;
  void* block = AllocZeroedMemory(count * TW_SERIAL_RECORD_BYTES);
  if (!block) {
    ExceptionResError(2200, 1);
    return -1;
  }
  TWSerialPortBlock = block;
  numSerialTWPorts = count;
  return 0;
}

void TW_SLAVE(std::intptr_t) {
  for (;;) {
    // Read anew on each turn, about every 10 ms, so serving starts and stops with the flag while
    // the process keeps running.
    if (tw_port.rate_groups_run && *tw_port.rate_groups_run != 0) {
      if (pSerialTwSlave) pSerialTwSlave();
      if (pTcpTwSlave) pTcpTwSlave();
    }
    ZTOS_SleepMillisec(10);
  }
}

void TwReportListener(ListenOutcome outcome, std::uint16_t port, const char* reason) {
  report_listener(kServiceListenerPending, "Service port", port, outcome, reason);
}

void TCP_LISTENER(std::intptr_t) {
  if (TwStartGateHandle != 0) ZTOS_WaitSemaphore(TwStartGateHandle, -1);
  ZTOS_SleepMillisec(1000);
  if (pTcpTwListener) pTcpTwListener();
  // The listener could not be set up at all, or its bind was refused: the
  // start waits no longer.
  listener_settled(kServiceListenerPending);
}

std::int32_t InitializeTarnwick(std::int32_t tcpEnabled, std::int32_t serialPortCount, std::uint8_t readControlLevel,
                                std::uint8_t writeControlLevel, std::uint8_t serviceUserLevel) {
  TwBuildValueDictionary();
  TwBuildInterfaceDefinition();
  TwApiClassicInit(&TarnwickClassicDescriptor);
  SecurityReadControlInfo = readControlLevel;
  SecurityWriteControlInfo = writeControlLevel;
  SecurityServiceUser = serviceUserLevel;
  TarnwickAllocSerialPorts(serialPortCount);

  // The transport's operations are in place before the processes that use
  // them exist. The serial transport installs its poll operation in
  // pSerialTwSlave when it takes a port into service; none is configured here.
  const TarnwickDescriptor* d = TwapiDescriptorPtr;
  // TCP needs both the poll and the listener operation; a descriptor without either runs with no
  // TCP at all. TcpTwClose may be null, as TarnwickClose tests it.
  const bool tcp = tcpEnabled && d->TcpTwSlave && d->TcpTwListener;
  if (tcp) {
    pTcpTwSlave = d->TcpTwSlave;
    pTcpTwListener = d->TcpTwListener;
    pTcpTwClose = d->TcpTwClose;
  }

  TW_SLAVEpid = ZTOS_CreateProcess(TW_SLAVE, 8192, 41, "TW_SLAVE", 0);
  ZTOS_ResumeProcess(TW_SLAVEpid);
  if (tcp) {
    // Marked pending before the process exists; marked afterwards, it could undo a result the
    // listener had already settled.
    listener_pending(kServiceListenerPending);
    TCP_LISTENERpid = ZTOS_CreateProcess(TCP_LISTENER, 8192, 36, "TCP_LISTENER", 0);
    // Without a process nobody else would settle the listener, and the start would go on waiting
    // for it.
    if (TCP_LISTENERpid == 0) listener_settled(kServiceListenerPending);
    ZTOS_ResumeProcess(TCP_LISTENERpid);
  }
  return 0;
}

std::int32_t TarnwickClose() {
  platform::console_printf("Closing Tarnwick ...\n");
  if (pTcpTwClose) pTcpTwClose();
  ZTOS_SleepMillisec(100);
  if (TW_SLAVEpid != 0 && ZTOS_GetProcessStatus(TW_SLAVEpid)) ZTOS_KillProcess(TW_SLAVEpid);
  TW_SLAVEpid = 0;
  if (TCP_LISTENERpid != 0 && ZTOS_GetProcessStatus(TCP_LISTENERpid)) {
    ZTOS_KillProcess(TCP_LISTENERpid);
    ZTOS_SleepMillisec(100);
  }
  TCP_LISTENERpid = 0;
  ZTOS_SleepMillisec(100);
  if (numSerialTWPorts > 0 && TWSerialPortBlock) {
    // The size is computed from numSerialTWPorts, so that count may be cleared only after this
    // call.
    ZTOS_FreeMem(TWSerialPortBlock, static_cast<std::uint32_t>(numSerialTWPorts * TW_SERIAL_RECORD_BYTES));
    TWSerialPortBlock = nullptr;
  }
  pSerialTwSlave = nullptr;
  pCurSerialRecord = nullptr;
  pCurTWSerialPort = nullptr;
  platform::console_printf(" Closed.\n");
  numSerialTWPorts = 0;
  return 0;
}

// The first row with the code wins, and its handler inserts the whole reply. With no table set,
// any code falls through to 255.
std::int32_t ProcessRequest() {
  const std::uint8_t code = TwExtractUint8();
  for (std::uint8_t k = 0; RequestMapEntry && k < RequestMapSize; ++k) {
    if (RequestMapEntry[k].code == code) {
      RequestMapEntry[k].handler();
      return 0;
    }
  }
  TwInsertUint8(255);
  return 0;
}

void AllowChangeForAll(std::int32_t allow) {
  const std::uint8_t state = allow ? TW_TOKEN_ALLOWED : TW_TOKEN_EXCLUDED;
  if (pSerialSetTokenForAll) pSerialSetTokenForAll(state);
  if (pTcpSetTokenForAll) pTcpSetTokenForAll(state);
}

// Asks the serial transport first and stops at the first yes; a null hook counts as holding no
// token.
std::int32_t ChangeExcluded() {
  if (pSerialChangeExcluded && pSerialChangeExcluded()) return 1;
  if (pTcpChangeExcluded && pTcpChangeExcluded()) return 1;
  return 0;
}
