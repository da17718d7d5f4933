// Front panel and processor lines: keypad, port-expander LEDs, emergency stop
// and its reset, debug LEDs, the RS-485 driver and USB enables.
#pragma once
#include <cstdint>

inline constexpr int VANTA_KEYS = 34;
inline constexpr std::uint32_t VANTA_DEBUG_LEDS = 0x8080F00Au;

// Raw key words of the keypad block, in key-map order; filled by the
// application's start-up.
extern std::int32_t* vantaKeypad[VANTA_KEYS];
// Key repeat setting; kept for the keypad block, nothing here reads it.
extern std::int32_t AutoRepeatTicks;

// Key map: entry n of the table receives this bit of this key register.
struct VantaKeyBit {
  std::uint32_t reg;
  std::uint8_t bit;
};
extern const VantaKeyBit VantaKeyMap[VANTA_KEYS];

// Reads the three key registers once and writes 1 (pressed) or 0 to each word
// the table points to.
void ReadKeypad(std::int32_t* const* table);
void InitKeypad(std::int32_t ticks);

// Lights (on = 1) or darkens (on = 0) the LED of an expander port; 0.
std::int32_t SetVantaGPIOExpLeds(std::int32_t port, std::int32_t on);
// 1 while the emergency stop is active.
std::int32_t ReadVantaEstop();
// On = 1 sets the emergency-stop reset bit, any other value clears it.
void ResetVantaEstop(std::int32_t on);

void DriveVantaDBugLED(std::int32_t led, std::int32_t on);
std::int32_t ReadVantaDBugLED(std::int32_t led);
void ToggleVantaDBugLED(std::int32_t led);

std::int32_t VantaRS485Enable(std::int32_t value);
std::int32_t SetUSBEnable(std::int32_t value);
std::int32_t InitUSBEnable();
