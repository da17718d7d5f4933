/*
 * Holds the protocol's port and forwards calls to its hooks, so that callers need no null tests;
 * the lock queries derive from one word, SYS_INFO_C_PWD.
 */
#include "service/TarnwickSupport.h"

#include "executive/app_memory.h"

TwPort tw_port{};
std::int32_t TwStartGateHandle = 0;
std::int32_t TwTcpPortOffset = 0;

std::uint32_t TwSendSysMessage(std::uint32_t code, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  return tw_port.sys_message ? tw_port.sys_message(code, a, b, c) : 1;
}

void TwSpecialCaseTune(void* address) {
  if (tw_port.special_case_tune) tw_port.special_case_tune(address, 0);
}

std::int32_t IsIOLockSet() { return SYS_INFO_C_PWD != 0 ? 1 : 0; }

std::int32_t IsControlRunning() { return IsIOLockSet() ? 0 : 1; }
