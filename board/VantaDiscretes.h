// Discrete inputs with millisecond edge stamps, and the relay outputs.
//
// The FPGA samples the twenty inputs every millisecond and keeps the current
// sample and the four before it. Every 5 ms clock interrupt the stamping looks
// at those five samples, oldest first, and latches the first falling and the
// first rising edge of each input since the application last re-armed it,
// with the time of the sample that showed it.
#pragma once
#include <cstdint>

#include "executive/app_types.h"

inline constexpr std::uint32_t VANTA_RELAYS = 0x8080F150u;
inline constexpr int VANTA_DISCRETE_INPUTS = 20;

// 1 while the discrete-input edges are stamped.
extern std::int32_t VantaTimeStampEn;
// Application clock at the start of the current 160 ms frame, and the
// milliseconds since then; the executive loads both at every frame under the
// interrupt lock, the stamping adds 5 ms per tick.
extern TimerValue TimeStampClockVanta;
extern std::uint32_t TimeStampMsCntrVanta;
// The last 20-bit input word seen and the time it was given.
extern std::uint32_t LastInputs;
extern TimerValue LastCaptureTime;
// Bit n: input n fell (Lo) / rose (Hi) since it was last re-armed. The
// application re-arms an input by clearing its bit under the interrupt lock.
extern std::uint32_t LoEventLatch;
extern std::uint32_t HiEventLatch;
// Time of the latched falling / rising edge of each input.
extern TimerValue DinTimeStampLo[VANTA_DISCRETE_INPUTS];
extern TimerValue DinTimeStampHi[VANTA_DISCRETE_INPUTS];

// Current sample of input 0..19, or of relay readback 24..31: 1 or 0.
std::int32_t ReadBooleanInput(std::int32_t input);
// Relay 0..7 on for state 1, off otherwise.
void WriteBooleanOutput(std::int32_t relay, std::int32_t state);
// Relay off.
void InitBooleanOutput(std::int32_t relay);
// Edge stamping of one 5 ms clock tick (interrupt context).
void UpdateVantaDITimeStamp();

// Load-time state of the stamping data (tests and restart).
void VantaDiscretesReset();
