// The rest of the platform's part that the loader plays: the platform's copy of
// the stop permissive, the board's factory calibration, and the reset the
// application asks of the platform.
#pragma once
#include <csignal>

namespace loader {

// The signal with which the platform's event reader asks the loader's main
// thread to reset the application (stop it, then start it again).
inline constexpr int kResetSignal = SIGUSR1;

// Asks the loader's main thread for a reset (callable from any thread or task).
void request_reset();

// Registers the platform word "ApplicationShutdownPermissive" and starts a
// platform process that logs every change of it (the first publication
// included; it keeps its value across a reset). Call once, from a non-task
// thread, before the module starts. False when the process cannot be created.
bool offer_stop_permissive(int priority);

}  // namespace loader
