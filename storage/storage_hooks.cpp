#include "storage/storage_hooks.h"

#include <mutex>

#include "platform/console.h"

namespace {

std::mutex recorded_mutex;
std::vector<StorageEvent> recorded;

std::int32_t record_event(std::uint32_t level, const char* text) {
  std::lock_guard<std::mutex> lock(recorded_mutex);
  recorded.push_back({level, text ? text : ""});
  return 1;
}

EEDefaultPasswords default_passwords = {8053, 8054, 8055, 8056, 8057, 8058};

}  // namespace

StoragePort storage_port{
    .event_sender = record_event,
    .set_service_pwds = nullptr,
    .target_name = nullptr,
    .R160_frame_count = nullptr,
};
void (*storage_wait_app_inited)() = nullptr;

std::vector<StorageEvent> storage_recorded_events() {
  std::lock_guard<std::mutex> lock(recorded_mutex);
  return recorded;
}

void storage_clear_events() {
  std::lock_guard<std::mutex> lock(recorded_mutex);
  recorded.clear();
}

void storage_send_event(std::uint32_t level, const char* text) {
  if (storage_port.event_sender) storage_port.event_sender(level, text);
}

void storage_report(std::uint32_t level, const char* printed, const char* sent) {
  platform::console_printf("%s\n", printed);
  storage_send_event(level, sent);
}

void set_ee_default_passwords(const EEDefaultPasswords& passwords) { default_passwords = passwords; }
EEDefaultPasswords ee_default_passwords() { return default_passwords; }
