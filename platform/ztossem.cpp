#include "platform/ztossem.h"

#include "host/kernel.h"

std::int32_t ZTOS_CreateSemaphore(const char*, std::int32_t initial, std::int32_t) {
  return host::sem_create(initial);
}

std::int32_t ZTOS_WaitTicks(std::int32_t timeout_ms, std::int32_t ticks_per_second) {
  const std::int64_t ticks = static_cast<std::int64_t>(ticks_per_second) * timeout_ms / 1000;
  return static_cast<std::int32_t>(ticks);
}

std::int32_t ZTOS_WaitSemaphore(std::int32_t handle, std::int32_t timeout_ms) {
  const std::int32_t ticks =
      timeout_ms == -1 ? host::kWaitForever : ZTOS_WaitTicks(timeout_ms, host::clock_rate());
  return host::sem_take(handle, ticks) == host::SemResult::taken ? 0 : -1;
}

std::int32_t ZTOS_SignalSemaphore(std::int32_t handle) { return host::sem_give(handle) ? 1 : 0; }

std::int32_t ZTOS_SignalnSemaphore(std::int32_t handle, std::int32_t n) {
  for (std::int32_t i = 0; i < n; ++i)
    if (!host::sem_give(handle)) return 0;
  return 1;
}

std::int32_t ZTOS_FlushSemaphore(std::int32_t handle) { return host::sem_flush(handle) ? 1 : 0; }

std::int32_t ZTOS_SemaphoreCount(std::int32_t handle) {
  int count = 0;
  bool waiting = false;
  if (!host::sem_info(handle, &count, &waiting)) return 0;
  if (count > 0) return count;
  return waiting ? -1 : 0;
}

std::int32_t ZTOS_CloseSemaphore(std::int32_t handle) {
  host::sem_delete(handle);
  return 1;
}

std::int32_t ZTOS_OpenSemaphore(const char*) { return 0; }
std::int32_t ZTOS_OpenAndSignalSemaphore(const char*) { return -1; }
std::int32_t ZTOS_OpenAndSignalnSemaphore(const char*, std::int32_t) { return -1; }
std::int32_t ZTOS_OpenAndWaitSemaphore(const char*, std::int32_t) { return -1; }
