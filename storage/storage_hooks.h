// What the saved-value and log units take from the rest of the system: the
// storage side's port (the application's event report, the hand-over of the
// level passwords, the target name, the scheduler's frame count), the start
// gate of the file processes, and the loader's setting of the default level
// passwords.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The application's event report (level, text).
using StorageEventSender = std::int32_t (*)(std::uint32_t level, const char* text);

// The storage side's port, filled once by the loader (loader/module_bindings.cpp).
// A program that runs the storage side alone (the tests) leaves hooks as they
// start: each has the behaviour noted beside it.
struct StoragePort {
  StorageEventSender event_sender;  // at first the events are kept in memory (storage_recorded_events)
  void (*set_service_pwds)();       // puts the level passwords in force after a load; empty: nothing to do
  const char* (*target_name)();     // the platform's target name (the controller's name on the network);
                                    // empty: the empty text
  // The scheduler's 160 ms frame down-counter (32 in the first 10 ms frame of
  // every 160 ms frame). Empty, the 10 ms sampler counts its own frames: the
  // first call and every 16th after it start a 160 ms frame.
  const std::int32_t* R160_frame_count;
};
extern StoragePort storage_port;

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

// Waits on the application's start gate; unbound (as in this controller), the
// gate is open.
extern void (*storage_wait_app_inited)();

// Default level passwords of a new application, in the order service, debug,
// configuration, fault, act_corr, ee_dnld: a loader setting. Never printed.
using EEDefaultPasswords = std::array<std::uint16_t, 6>;
void set_ee_default_passwords(const EEDefaultPasswords& passwords);
EEDefaultPasswords ee_default_passwords();
