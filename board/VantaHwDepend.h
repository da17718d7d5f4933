// The bring-up of the board I/O at application start (every driver's
// initialisation, in order), the LEDs of a stopped application and the
// chassis progress shown while the modules start. The register window, the
// output lock, the watchdog and the LEDs are board/VantaRegisters.h.
#pragma once
#include <cstdint>

#include "board/VantaRegisters.h"

// Chassis last reported by putModInitedStatus.
extern std::int32_t chassisNumber;

void Vanta_application_stop_tasks();
void putModInitedStatus(std::int32_t chassis);

std::int32_t init_io();
std::int32_t init_local();
