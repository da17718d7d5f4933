#include "service/TwControl.h"

#include <cstdio>
#include <cstring>

#include "executive/app_memory.h"
#include "executive/appmain.h"
#include "executive/runtime_pins.h"
#include "executive/send_evt.h"
#include "platform/accounts.h"
#include "platform/console.h"
#include "platform/ztiobus.h"
#include "platform/ztosleep.h"
#include "service/Tarnwick.h"
#include "service/TarnwickSupport.h"
#include "service/TarnwickVersion.h"
#include "service/TwSessions.h"

namespace {

char own_config_id[TW_ID_BYTES];
char own_control_id[TW_ID_BYTES];

// This control accepts no access code: the table holds only its end entry.
const TwSecurityItem kNoAccessCodes[] = {{-1, 0}};

constexpr int kSecurityItems = 16;
constexpr int kOutBytes = 128;

bool below(std::uint8_t threshold) { return threshold > TwSessionAccessLevel(); }

// Copies at most 31 characters and always terminates the 32-byte identifier.
void copy_id(char* id, const char* text) {
  std::strncpy(id, text, TW_ID_BYTES - 1);
  id[TW_ID_BYTES - 1] = '\0';
}

bool fits_id(const char* text) { return strnlen(text, TW_ID_BYTES) < TW_ID_BYTES; }

void copy_out(char* out, const char* text) {
  std::strncpy(out, text, kOutBytes - 1);
  out[kOutBytes - 1] = '\0';
}

const char kStopPermissiveText[] = "Can not unlock because SYS_INFO->STOP_PER field is FALSE.";

}  // namespace

char* pee_ConfigID = own_config_id;
char* pee_ControlID = own_control_id;
char ram_ControlID[TW_ID_BYTES];
const TwSecurityItem* locSecurity = kNoAccessCodes;

std::uint8_t GetProductIdentifier(char* out) {
  if (below(SecurityReadControlInfo)) return 254;
  copy_out(out, TwProductName);
  return 0;
}

std::uint8_t GetSystemIdentifier(char* out) {
  if (below(SecurityReadControlInfo)) return 254;
  copy_out(out, "RTOS ");
  std::strncat(out, OSVersionNumber, kOutBytes - 1 - std::strlen(out));
  return 0;
}

std::uint8_t GetApplicationIdentifier(char* out) {
  copy_out(out, uvAppName);
  std::strcat(out, " ");
  std::strcat(out, CdrDate);
  return 0;
}

std::uint8_t GetConfigIdentifier(char* out) {
  if (below(SecurityReadControlInfo)) return 254;
  copy_id(out, pee_ConfigID);
  return 0;
}

std::uint8_t GetControlIdentifier(char* out) {
  char id[TW_ID_BYTES];
  copy_id(id, pee_ControlID);
  if (id[0] == '\0' || std::strcmp(id, TwDefaultControlId) == 0)
    GetTargetName(out);
  else
    copy_out(out, id);
  return 0;
}

std::uint8_t SetConfigIdentifier(const char* text) {
  if (below(SecurityWriteControlInfo) || !TwSessionMayChange()) return 254;
  if (!fits_id(text)) return 1;
  copy_id(pee_ConfigID, text);
  return 0;
}

std::uint8_t SetControlIdentifier(const char* text) {
  if (below(SecurityServiceUser) || !TwSessionMayChange()) return 254;
  if (std::strcmp(text, TwDeleteIdentifier) == 0) text = TwDefaultControlId;
  if (!fits_id(text)) return 1;
  copy_id(ram_ControlID, text);
  copy_id(pee_ControlID, text);
  return 0;
}

std::uint8_t ValidateSecurityItem(std::uint8_t level, std::uint32_t code) {
  if (level == 0) {
    TwSetSessionAccessLevel(0);
    return 0;
  }
  const auto grant = [level] {
    TwSetSessionAccessLevel(level);
    return std::uint8_t{0};
  };
  const auto wanted = static_cast<std::int32_t>(level);
  const auto given = static_cast<std::int32_t>(code);
  for (int k = 0; k < kSecurityItems && locSecurity[k].level != -1; ++k) {
    if (locSecurity[k].level != wanted) continue;
    if (locSecurity[k].code == given) return grant();
    // Lowering the level needs no code.
    if (level <= TwSessionAccessLevel()) return grant();
    // A code of a higher level opens the lower ones too.
    for (int m = 0; m < kSecurityItems && locSecurity[m].level != -1; ++m)
      if (locSecurity[m].level >= wanted && locSecurity[m].code == given) return grant();
  }
  return 254;
}

std::uint8_t ShutdownAllowed() {
  if (below(SecurityServiceUser)) return 254;
  if (SYS_INFO_LOCK_PER == 0) return 1;
  return TwSessionMayChange() ? 0 : 1;
}

std::uint8_t ShutdownControl() {
  const std::uint8_t allowed = ShutdownAllowed();
  if (allowed != 0) return allowed;
  if (TwSendSysMessage(0x7710, 0x1212, 0, 0)) SetIoLock(1);
  return 0;
}

std::uint8_t ResetAllowed() {
  if (below(SecurityServiceUser)) return 254;
  if (!IsIOLockSet()) return 1;
  if (SYS_INFO_STOP_PER == 0) return 1;
  return TwSessionMayChange() ? 0 : 1;
}

std::uint8_t ResetControl() {
  if (!TwSendSysMessage(0x7710, 0x1213, 0, 0)) return 1;
  RestartControl();
  return 0;
}

void SetIoLock(std::int32_t lock) {
  if (lock) {
    if (!IsIOLockSet()) Assert_IOLOCK();
    return;
  }
  if (IsIOLockSet()) SendAppEvent(3, "UnLock I/O is not allowed, you must Stop and reStart the application.");
}

void SetIOLock() { SetIoLock(1); }

void RestartControl() {
  if (!IsIOLockSet()) return;
  if (SYS_INFO_STOP_PER == 0) {
    SendAppState(3, kStopPermissiveText);
    platform::console_printf("%s\n", kStopPermissiveText);
    return;
  }
  ZTOS_SleepMillisec(1000);
  SendAppEvent(4, "Resetting Control");
}

void GetTargetName(char* out) {
  char name[TW_ID_BYTES] = {};
  ZTGetTargetName(name);
  name[TW_ID_BYTES - 1] = '\0';
  copy_out(out, name);
}

char sys_control_name[40];

namespace {

constexpr const char* kIdWho = "identification texts";
const AppWriter<VarType::Text> app_id_pin{"IFACE_MODE.TARNWICK.APP_ID", kIdWho};
const AppWriter<VarType::Text> product_id_pin{"IFACE_MODE.TARNWICK.PRODUCT_ID", kIdWho};
const AppWriter<VarType::Text> protocol_id_pin{"IFACE_MODE.TARNWICK.PROTOCOL_ID", kIdWho};
const AppWriter<VarType::Text> system_id_pin{"IFACE_MODE.TARNWICK.SYSTEM_ID", kIdWho};

// Copies a text into a text pin with the 40-byte limit.
void set_text_pin(const AppWriter<VarType::Text>& pin, const char* text) {
  Text40& t = *pin;
  std::strncpy(t.c, text, TEXT_LEN - 1);
  t.c[TEXT_LEN - 1] = '\0';
}

}  // namespace

void TwSetIdentificationTexts() {
  std::strncpy(sys_control_name, TwProductName, sizeof sys_control_name - 1);
  sys_control_name[sizeof sys_control_name - 1] = '\0';
  char app_id[80];
  std::snprintf(app_id, sizeof app_id, "%s %s", uvAppName, CdrDate);
  set_text_pin(app_id_pin, app_id);
  set_text_pin(product_id_pin, sys_control_name);
  set_text_pin(protocol_id_pin, TarnwickVersion());
  set_text_pin(system_id_pin, OSVersionNumber);
}
