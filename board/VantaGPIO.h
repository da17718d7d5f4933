// Port-expander LEDs and the emergency stop input.
#pragma once
#include <cstdint>

// Lights (on = 1) or darkens (on = 0) the LED of an expander port; 0.
std::int32_t SetVantaGPIOExpLeds(std::int32_t port, std::int32_t on);
// 1 while the emergency stop is active.
std::int32_t ReadVantaEstop();
