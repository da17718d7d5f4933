// Hooks shared by the Modbus ports.
#include "modbus/modbus_support.h"

#include <cstdio>

#include "modbus/modbus_port.h"
#include "modbus/modbus_ports.h"
#include "platform/ztosleep.h"
#include "platform/ztosmem.h"

namespace {

std::int32_t accept_all(std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t) { return 1; }

constexpr std::uint32_t kStartPauseMs = 20;

}  // namespace

ModPort mod_port{.sys_message = accept_all};
const void* ModIntegerMemory = nullptr;
std::uint32_t RedundantCpusExpected = 0;
std::int32_t BackupCpuStatus = 0;

bool ModOffer(std::uint32_t kind, std::uint32_t a1, std::uint32_t a2, std::uint32_t a3) {
  return mod_port.sys_message(kind, a1, a2, a3) == 1;
}

std::uint32_t ModWordIndex(const void* variable) {
  const auto at = reinterpret_cast<std::uintptr_t>(variable);
  const auto base = reinterpret_cast<std::uintptr_t>(ModIntegerMemory);
  return static_cast<std::uint32_t>((at - base) / 4u);
}

void CheckRedundantCpusModbusSlave(std::int32_t* last_status, std::int32_t* force, std::int32_t* countdown,
                                   std::int32_t release) {
  if (RedundantCpusExpected != 1) return;
  if (BackupCpuStatus != *last_status) {
    *last_status = BackupCpuStatus;
    if (BackupCpuStatus == 0) {
      *force = 1;
      *countdown = 10;
    }
  }
  if (release == 1 && *countdown <= 0) *force = 0;
}

void ModTaskEnable() {}

bool ModPortInstanceInRange(const char* role, std::int32_t instance) {
  // A negative instance has no slot either.
  if (instance >= 0 && instance < kModPortInstances) return true;
  char text[80];
  std::snprintf(text, sizeof text, "Modbus %s exceeded %d port instances", role, kModPortInstances);
  ZTIO_SendAppSysError(text);
  return false;
}

void ModRunPortProcess(void* block, std::size_t size, ZTOS_ProcessEntry entry, std::int32_t stack,
                       std::int32_t priority, const char* name, std::int32_t& pid) {
  const std::int32_t id = ZTOS_CreateProcess(entry, stack, priority, name, reinterpret_cast<std::intptr_t>(block));
  if (id == 0) {
    ZTOS_FreeMem(block, size);
    return;
  }
  pid = id;
  ZTOS_ResumeProcess(id);
  ZTOS_SleepMillisec(kStartPauseMs);
}
