// Relay outputs and the discrete-input time-stamp enable.
#pragma once
#include <cstdint>

inline constexpr std::uint32_t VANTA_RELAYS = 0x8080F150u;

// 1 while the discrete-input edges are stamped.
extern std::int32_t VantaTimeStampEn;

// Relay 0..7 on for state 1, off otherwise.
void WriteBooleanOutput(std::int32_t relay, std::int32_t state);
// Relay off.
void InitBooleanOutput(std::int32_t relay);
