// What the saved-value and log units take from the rest of the system, bound at
// start: the application's event report, the start gate of the file
// processes, the hand-over of the level passwords, and the loader's setting of
// the default level passwords.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The application's event report (level, text). Until the executive binds its
// own, the events are kept in memory (storage_recorded_events).
using StorageEventSender = std::int32_t (*)(std::uint32_t level, const char* text);
extern StorageEventSender storage_event_sender;

struct StorageEvent {
  std::uint32_t level;
  std::string text;
};
// The events kept by the default sender, oldest first, and their reset.
std::vector<StorageEvent> storage_recorded_events();
void storage_clear_events();

// Sends one event through the bound sender.
void storage_send_event(std::uint32_t level, const char* text);
// Prints `printed` and a line feed on the console and sends `sent` as an event.
void storage_report(std::uint32_t level, const char* printed, const char* sent);
inline void storage_report(std::uint32_t level, const char* text) { storage_report(level, text, text); }

// Waits on the application's start gate; unbound, the gate is open.
extern void (*storage_wait_app_inited)();
// Puts the level passwords in force after a load; unbound, nothing to do.
extern void (*storage_set_service_pwds)();

// The platform's target name (the controller's name on the network); unbound,
// the empty text.
extern const char* (*storage_target_name)();

// Default level passwords of a new application, in the order service, debug,
// configuration, fault, act_corr, ee_dnld: a loader setting. Never printed.
using EEDefaultPasswords = std::array<std::uint16_t, 6>;
void set_ee_default_passwords(const EEDefaultPasswords& passwords);
EEDefaultPasswords ee_default_passwords();
