#include "service/TwSecurity.h"

#include "platform/ztosfile.h"
#include "service/Tarnwick.h"
#include "service/TarnwickSupport.h"
#include "service/TwSessions.h"

namespace {

ZTPMGetAccountLevelFn account_level = nullptr;

}  // namespace

std::uint32_t TwAccountQueries = 0;

void TwForgetAccountFunction() { account_level = nullptr; }

void Connect() { TwSetSessionAccessLevel(0); }

std::uint8_t GetSessionSecurityLevel() { return TwSessionAccessLevel(); }

std::uint8_t QueryAccountSecurityLevel(const char* user, const char* password, std::uint8_t* level) {
  *level = 0;
  if (!account_level) {
    account_level = reinterpret_cast<ZTPMGetAccountLevelFn>(ZTOS_FindSymbol("ZTPMGetAccountLevel"));
  }
  if (!account_level) return 255;
  std::int32_t word = 0;
  ++TwAccountQueries;
  const char* result = account_level(user, password, &word);
  if (!result) return 1;
  switch (result[0]) {
    case '0': *level = static_cast<std::uint8_t>(word); return 0;
    // A wrong password and an unknown user answer alike, so that a login
    // never tells which accounts exist.
    case '7':
    case '8': return 254;
    default: return 1;
  }
}

std::uint8_t AccountSecurityLogin(const char* user, const char* password, std::uint8_t* level) {
  const std::uint8_t status = QueryAccountSecurityLevel(user, password, level);
  if (status == 0) TwSetSessionAccessLevel(*level);
  return status;
}

std::uint8_t SaveValues() {
  if (SecurityWriteControlInfo > TwSessionAccessLevel()) return 254;
  if (!TwSessionMayChange()) return 254;
  if (TwSendSysMessage(0x7710, 0x1211, 0, 0) && pTwUpdateEE) pTwUpdateEE();
  return 0;
}
