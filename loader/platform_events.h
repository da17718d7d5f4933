// The platform's side of the application's event reports: the shared event
// list "_VxSharedMem" with its mutex "_hVxServiceMutex" and its service event
// "_hVxServiceEvent" (each a word holding a semaphore id), offered to the module
// through the by-name registry, and the platform's reader that takes the
// records out and writes each one as an event line.
//
// List layout (big-endian words): record count at 0, 20 records of 88 bytes at
// 4 + 88 i (state, level, 80-byte text), application state word at 1764.
#pragma once
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "host/console.h"
#include "host/kernel.h"
#include "host/platform_services.h"

namespace loader {

inline constexpr std::size_t kEventListBytes = 1768;
inline constexpr std::uint32_t kEventListRecords = 20;
inline constexpr std::size_t kEventRecordBytes = 88;
inline constexpr std::size_t kEventStateOffset = 1764;

struct PlatformEventList {
  alignas(8) unsigned char mem[kEventListBytes] = {};
  std::int32_t mutex_word = 0;  // semaphore id of the list's mutex
  std::int32_t event_word = 0;  // semaphore id of the service event
};

// One record as the platform reads it.
struct PlatformEvent {
  std::uint32_t level = 0;
  std::uint32_t state = 0;
  std::string text;
  std::uint32_t app_state = 0;  // the application state word at the time of reading
};

inline std::uint32_t list_be32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
         static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

// Creates the mutex (count 1) and the service event (count 0) and registers the
// three symbols. Call from a non-task thread before the module starts.
inline bool offer_event_list(PlatformEventList& list) {
  std::memset(list.mem, 0, sizeof list.mem);
  list.mutex_word = host::sem_create(1);
  list.event_word = host::sem_create(0);
  if (!list.mutex_word || !list.event_word) return false;
  host::sym_register("_VxSharedMem", list.mem);
  host::sym_register("_hVxServiceMutex", &list.mutex_word);
  host::sym_register("_hVxServiceEvent", &list.event_word);
  return true;
}

// The records of the list, count and application state decoded (no lock).
inline std::vector<PlatformEvent> read_event_list(const PlatformEventList& list) {
  std::vector<PlatformEvent> out;
  std::uint32_t count = list_be32(list.mem);
  if (count > kEventListRecords) count = kEventListRecords;
  const std::uint32_t app_state = list_be32(list.mem + kEventStateOffset);
  for (std::uint32_t i = 0; i < count; ++i) {
    const unsigned char* rec = list.mem + 4 + kEventRecordBytes * i;
    PlatformEvent e;
    e.state = list_be32(rec);
    e.level = list_be32(rec + 4);
    const char* text = reinterpret_cast<const char*>(rec + 8);
    e.text.assign(text, strnlen(text, 80));
    e.app_state = app_state;
    out.push_back(std::move(e));
  }
  return out;
}

// "state 9: Application is running" for a state message, "event 6: ..." for an event.
inline std::string format_platform_event(const PlatformEvent& e) {
  if (e.level == 2) return "state " + std::to_string(e.state) + ": " + e.text;
  return "event " + std::to_string(e.level) + ": " + e.text;
}

// From a task: takes the records out of the list under its mutex.
inline std::vector<PlatformEvent> take_event_list(PlatformEventList& list) {
  std::vector<PlatformEvent> out;
  if (host::sem_take(list.mutex_word, host::kWaitForever) != host::SemResult::taken) return out;
  out = read_event_list(list);
  list.mem[0] = list.mem[1] = list.mem[2] = list.mem[3] = 0;
  host::sem_give(list.mutex_word);
  return out;
}

// The application's request to the platform to restart it.
inline bool is_reset_request(const PlatformEvent& e) { return e.level == 4 && e.text == "Resetting Control"; }

// Spawns the platform's reader: on every service event it takes the records out
// and writes one event line each, then hands each record to `on_event` (when
// given). Answers the task id (0 on failure).
inline host::TaskId start_event_reader(PlatformEventList& list, int priority,
                                       std::function<void(const PlatformEvent&)> on_event = {}) {
  PlatformEventList* l = &list;
  return host::task_spawn("tPlatformEvents", priority, 0, 0, [l, on_event] {
    for (;;) {
      if (host::sem_take(l->event_word, host::kWaitForever) != host::SemResult::taken) return;
      for (const PlatformEvent& e : take_event_list(*l)) {
        host::event_line(format_platform_event(e));
        if (on_event) on_event(e);
      }
    }
  });
}

}  // namespace loader
