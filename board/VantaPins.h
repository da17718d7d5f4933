// What the board processes share: their start and pass rhythm. The pins of
// the application they read and write are runtime pins, declared in the file
// of each process (executive/runtime_pins.h).
#pragma once
#include <cstdint>

// Start of a board process: waits on the start gate, sleeps 1 s and answers
// whether the application is running (the process ends when not).
bool VantaProcessStarted();
// Sleep between two passes of a board process; answers whether the
// application is still running.
bool VantaProcessNextPass(std::uint32_t ms);
