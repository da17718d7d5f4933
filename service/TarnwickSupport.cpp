#include "service/TarnwickSupport.h"

#include "executive/app_memory.h"

TwSysMessageFn pTwSysMessageHook = nullptr;
TwSpecialCaseTuneFn pTwSpecialCaseTune = nullptr;
TwUpdateEEFn pTwUpdateEE = nullptr;
TwStartSaveFn pTwStartSave = nullptr;
TwSaveDoneFn pTwSaveDone = nullptr;
TwLatchSizeFn pGetLatchAESize = nullptr;
TwLatchItemFn pGetNextLatchAEInfo = nullptr;
TwEventListsFn pTwEventLists = nullptr;
const volatile std::int32_t* pAllRgExecutedwMMM = nullptr;
std::int32_t TwStartGateHandle = 0;
std::int32_t TwTcpPortOffset = 0;

std::uint32_t TwSendSysMessage(std::uint32_t code, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  return pTwSysMessageHook ? pTwSysMessageHook(code, a, b, c) : 1;
}

void TwSpecialCaseTune(void* address) {
  if (pTwSpecialCaseTune) pTwSpecialCaseTune(address, 0);
}

std::int32_t IsIOLockSet() { return SYS_INFO_C_PWD != 0 ? 1 : 0; }

std::int32_t IsControlRunning() { return IsIOLockSet() ? 0 : 1; }
