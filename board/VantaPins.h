// What the board processes share: the pins of the application they read and
// write, found by their full names in the application's symbol table, and
// their start and pass rhythm. A pin the linked application does not have is
// replaced by a private cell of its own, so the process still runs (reading 0,
// its writes going nowhere).
#pragma once
#include <cstdint>

float* VantaRealPin(const char* name);
std::int32_t* VantaIntPin(const char* name);
std::int32_t* VantaBoolPin(const char* name);

// Start of a board process: waits on the start gate, sleeps 1 s and answers
// whether the application is running (the process ends when not).
bool VantaProcessStarted();
// Sleep between two passes of a board process; answers whether the
// application is still running.
bool VantaProcessNextPass(std::uint32_t ms);
