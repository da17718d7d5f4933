#include "executive/send_evt.h"

#include <cstring>

#include "executive/appmain.h"
#include "platform/console.h"
#include "platform/byte_order.h"
#include "platform/ztosfile.h"
#include "platform/ztosleep.h"
#include "platform/ztosproc.h"
#include "platform/ztossem.h"

AppEventRecord EventSharedMem[kAppEventRingSize];
std::int32_t HeadEvent = 0;
std::int32_t TailEvent = 0;
std::int32_t hAppEvent = 0;
std::uint32_t AppEventDrops = 0;

void* phVxServiceMutex = nullptr;
void* phVxServiceEvent = nullptr;
void* pVxSharedMem = nullptr;

namespace {

// A pause after a failed wait on the platform's mutex, so that a mutex that
// stays unusable does not keep the monitor spinning at its priority.
constexpr std::uint32_t kMutexRetryMs = 100;

std::int32_t next_index(std::int32_t i) { return i + 1 >= kAppEventRingSize ? 0 : i + 1; }

// Choosing the entry, filling it and advancing HeadEvent run under the
// interrupt lock, so appenders in processes and interrupt handlers never
// interleave. A full ring refuses the newest record: the entry at TailEvent is
// never overwritten.
std::int32_t append(std::uint32_t level, std::uint32_t state, const char* text) {
  std::int32_t key = 0;
  disableTMR(&key);
  const std::int32_t head = HeadEvent;
  if (next_index(head) == TailEvent) {
    ++AppEventDrops;
    restoreTMR(key);
    return 0;
  }
  AppEventRecord& r = EventSharedMem[head];
  r.level = level;
  r.state = state;
  std::size_t n = text ? std::strlen(text) : 0;
  if (n > kAppEventTextBytes) n = kAppEventTextBytes;
  if (n) std::memcpy(r.text, text, n);
  if (n < kAppEventTextBytes) r.text[n] = '\0';
  HeadEvent = next_index(head);
  restoreTMR(key);
  return ZTOS_SignalSemaphore(hAppEvent);
}

std::int32_t word_at(void* address) { return *static_cast<std::int32_t*>(address); }

// Copies the record at TailEvent into the platform's list, unless the list is
// full (then the record is dropped). Runs with the platform's mutex held.
void hand_over(const AppEventRecord& r) {
  auto* list = static_cast<unsigned char*>(pVxSharedMem);
  const std::uint32_t count = be_get32(list);
  if (count >= kAppEventListRecords) return;
  unsigned char* rec = list + 4 + kAppEventRecordBytes * count;
  be_put32(rec, r.state);
  be_put32(rec + 4, r.level);
  // The text up to its terminator or its 80th character. The rest of the field
  // is cleared so that no part of an older record shows behind a shorter text.
  std::size_t n = 0;
  while (n < kAppEventTextBytes && r.text[n] != '\0') ++n;
  std::memcpy(rec + 8, r.text, n);
  std::memset(rec + 8 + n, 0, kAppEventTextBytes - n);
  be_put32(list + kAppEventListStateOffset, static_cast<std::uint32_t>(CurrentAppState));
  be_put32(list, count + 1);
}

}  // namespace

void InitAppEventRing() {
  if (hAppEvent) ZTOS_CloseSemaphore(hAppEvent);
  hAppEvent = ZTOS_CreateSemaphore("hAppEvent", 0, 1);
  HeadEvent = 0;
  TailEvent = 0;
  AppEventDrops = 0;
}

std::int32_t SendAppState(std::uint32_t state, const char* text) { return append(2, state, text); }

std::int32_t SendAppEvent(std::uint32_t level, const char* text) { return append(level, 2, text); }

std::int32_t AppEventEmpty(std::int32_t kick) {
  if (HeadEvent == TailEvent) return 1;
  if (kick == 1) ZTOS_SignalSemaphore(hAppEvent);
  return 0;
}

std::int32_t GetMemorySymbols() {
  phVxServiceMutex = ZTOS_FindSymbol("_hVxServiceMutex");
  if (phVxServiceMutex) phVxServiceEvent = ZTOS_FindSymbol("_hVxServiceEvent");
  if (phVxServiceMutex && phVxServiceEvent) pVxSharedMem = ZTOS_FindSymbol("_VxSharedMem");
  if (phVxServiceMutex && phVxServiceEvent && pVxSharedMem) return 1;
  platform::console_printf("Error finding Task Entry point\n");
  return 0;
}

std::int32_t AppEventMonitor() {
  if (!GetMemorySymbols()) {
    platform::console_printf("AppEventMonitorProcess - GetMemorySymbols failed\n");
    return 0;
  }
  ZTOS_SleepMillisec(500);
  for (;;) {
    ZTOS_WaitSemaphore(hAppEvent, -1);
    if (TailEvent == HeadEvent) continue;
    if (ZTOS_WaitSemaphore(word_at(phVxServiceMutex), -1) != 0) {
      // The record stays queued; its wake-up is given again so it goes out
      // without waiting for the next append.
      ZTOS_SignalSemaphore(word_at(phVxServiceEvent));
      ZTOS_SignalSemaphore(hAppEvent);
      ZTOS_SleepMillisec(kMutexRetryMs);
      continue;
    }
    hand_over(EventSharedMem[TailEvent]);
    ZTOS_SignalSemaphore(word_at(phVxServiceMutex));
    TailEvent = next_index(TailEvent);
    ZTOS_SignalSemaphore(word_at(phVxServiceEvent));
  }
}

void AppEventMonitorProcess(std::intptr_t) { AppEventMonitor(); }
