// Start-up of the analog-input converter and of the display backlight.
#pragma once
#include <cstdint>

inline constexpr std::uint32_t VANTA_SPI_CONTROL = 0x8080F080u;

// Sets the analog-input converter up through the SPI engine.
void InitVantaAnalogInsFpga(std::int32_t setting);
// Backlight dark: duty 0, period 6400.
void InitVantaBackLight();
