// Board register window: the registers and control-word bits that several
// drivers share, the control word's one writer, the output lock, the watchdog
// and the run and fault LEDs. The drivers build on this; the bring-up of them
// all (board/VantaHwDepend.h) comes on top.
#pragma once
#include <cstdint>

// Registers shared by several drivers.
inline constexpr std::uint32_t VANTA_WATCHDOG = 0x8080A000u;
inline constexpr std::uint32_t VANTA_CONTROL = 0x8080F040u;
inline constexpr std::uint32_t VANTA_STATUS = 0x8080F042u;
inline constexpr std::uint32_t VANTA_SCAN_CONTROL = 0x8080F044u;

// Board control word bits.
inline constexpr std::uint16_t VANTA_CTRL_ACT1_ENABLE = 0x0001;
inline constexpr std::uint16_t VANTA_CTRL_ACT1_200MA = 0x0002;
inline constexpr std::uint16_t VANTA_CTRL_ACT2_ENABLE = 0x0004;
inline constexpr std::uint16_t VANTA_CTRL_ACT2_200MA = 0x0008;
inline constexpr std::uint16_t VANTA_CTRL_MPU10K1 = 0x0010;       // channel 2: 0x0020
inline constexpr std::uint16_t VANTA_CTRL_PROX1 = 0x0040;         // channel 2: 0x0080
inline constexpr std::uint16_t VANTA_CTRL_OPENWIRE_OFF1 = 0x0100;  // channel 2: 0x0200
inline constexpr std::uint16_t VANTA_CTRL_ESTOP_RESET = 0x0800;
inline constexpr std::uint16_t VANTA_CTRL_RELEASED = 0x8000;

// Period of every current output's PWM, in counts.
inline constexpr std::uint16_t VANTA_PWM_PERIOD = 14222;

// 1 while the outputs are locked (the writers then put out 0).
extern volatile std::uint8_t IoLock;
// Clears the bits of `clear`, then sets those of `set`, in one change of the
// board control word that no other task or interrupt can split. Every driver
// changes the word only through this.
void VantaCtrlWordModify(std::uint16_t clear, std::uint16_t set);

// 0x8000 releases the outputs, any other request (0x7FFF) locks them.
void io_lock(std::int32_t request);
void WatchdogDisable();
void WatchdogEnable();
void DriveVantaGreenLED(std::int32_t state);
void DriveVantaRedLED(std::int32_t state);
