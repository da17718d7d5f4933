// CPU request interrupt: external watchdog time-out, power fail and the
// one-millisecond tick, each counted and acknowledged; the first two are
// reported as events, the tick calls an optional callback.
#pragma once
#include <cstdint>

inline constexpr std::uint32_t VANTA_CPU_RQST_MASTER = 0x8080F030u;
inline constexpr std::uint32_t VANTA_CPU_RQST_CAUSE = 0x8080F032u;
inline constexpr std::uint32_t VANTA_CPU_RQST_ENABLE = 0x8080F034u;
inline constexpr std::uint32_t VANTA_CPU_RQST_ACK = 0x8080F036u;

using CpuIntrCallback = void (*)(std::intptr_t arg);

// [0] every interrupt, [1] watchdog time-outs, [2] power fails, [3] ticks.
extern std::uint32_t CpuIntrCount[6];
extern CpuIntrCallback pCpuIntrCallbackRoutine;
extern std::intptr_t CpuIntrCallbackArg;

// The handler connected to the CPU request interrupt (interrupt context); 0.
int CpuIntrHandler(std::intptr_t arg);
void CpuIntrCallbackConnect(CpuIntrCallback routine, std::intptr_t arg);
void CpuIntrCallbackDisconnect();
void EnableOneMsIntr();
void InitDiscreteIns();
void CpuIntrHandlerInit();

// Load-time state (tests and restart).
void VantaCpuIntrReset();
