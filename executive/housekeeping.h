// The housekeeping process "ttytask": every 400 ms it re-applies changed
// serial-port settings, publishes the stop permissive to the platform, saves
// the tunables on request, turns the application's I/O-lock command into an
// I/O lock (rising edge) or a restart request (falling edge), and writes the
// battery-backed clock after the time was set.
#pragma once
#include <cstdint>

// The platform's "ApplicationShutdownPermissive" word; null when it has none.
extern std::int32_t* ApplicationSDPermissive;
// Save request of the platform (1 = save now); registered name "_TWCommandUpdateEE".
extern std::int32_t TWCommandUpdateEE;
// Progress of the loop (2 to 6).
extern std::int32_t ttyStatus;
// Fault words cleared once by the process (registered names "_SYS_INFO_PS1_FLT",
// "_SYS_INFO_FAN_FLT", "_SYS_INFO_PS2_FLT").
extern std::int32_t SYS_INFO_PS1_FLT, SYS_INFO_FAN_FLT, SYS_INFO_PS2_FLT;

// Body of "ttytask"; never returns.
void ttytask();
