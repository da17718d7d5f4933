// Analog inputs (converter set-up, scaling, loop power, converter fault), the
// display backlight and the board supply monitors.
#pragma once
#include <cstdint>

inline constexpr std::uint32_t VANTA_SPI_CONTROL = 0x8080F080u;
inline constexpr std::uint32_t VANTA_ANALOG_IN = 0x8080F100u;  // + 4 x channel, signed
inline constexpr std::uint32_t VANTA_LOOP_POWER = 0x8080F120u;
inline constexpr std::uint32_t VANTA_BACKLIGHT_DUTY = 0x8080F1F0u;
inline constexpr std::uint16_t VANTA_BACKLIGHT_PERIOD = 6400;

// Last supply-monitor reading of channel 3 (the 3.3 V supply); the negative
// supply of channel 6 is computed against it. 0 until the first reading.
extern float ps3_3Value;

// Sets the analog-input converter up through the SPI engine.
void InitVantaAnalogInsFpga(std::int32_t setting);
// Backlight dark: duty 0, period 6400.
void InitVantaBackLight();
// Backlight at full brightness; 0.
std::int32_t InitVantaPSMon();
// Backlight brightness in percent (above 100: 100; below 0: dark).
void SetVantaDisplayBrightness(std::int32_t percent);
// Bit 4 of the board status word.
std::int32_t GetBacklightFault();

// Current of input 0..7 in mA; clears *fault. Another channel sets *fault to 1,
// prints a message and answers 0.
float ReadVantaAnalogIn(std::int32_t channel, std::int32_t* fault);
// Type 2 powers the input's loop, any other type switches it off.
void SetVantaAnalogInsLoopPower(std::int32_t channel, std::int32_t type);
// 1 when either converter fault bit of the board status word is set.
std::int32_t GetFpgaAdcFault();
// Converter interface held in reset / restarted (0).
void ResetFpgaAdcSpi();
std::int32_t GetDataRate();

// Supply monitor 0..7 in volts into *value; always 0. The converter answers the
// conversion that the previous call named, so the channels are read in the
// order 0, 1, ..., 7, 0, ...
std::int32_t ReadVantaPSMon(std::int32_t channel, float* value);
